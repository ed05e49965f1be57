#include "DemoCovers.h"

#include <string>

#include "SongSearchService.h"

namespace tavlo {

namespace {

// A square cover: a sky from `top` to `bottom`, a sun or moon, and two
// layers of hills or roofs below.
std::string cover(const char* top, const char* bottom, const char* disc, const char* near,
                  const char* far) {
    return std::string(
               "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300' "
               "viewBox='0 0 300 300'><defs><linearGradient id='sky' x1='0' y1='0' "
               "x2='0.3' y2='1'><stop offset='0' stop-color='") +
           top + "'/><stop offset='1' stop-color='" + bottom +
           "'/></linearGradient></defs><rect width='300' height='300' fill='url(#sky)'/>"
           "<circle cx='196' cy='118' r='54' fill='" +
           disc + "' opacity='0.9'/><path d='M0 205 Q80 160 150 200 T300 185 V300 H0 Z' fill='" +
           far + "'/><path d='M0 238 Q95 212 175 236 T300 228 V300 H0 Z' fill='" + near +
           "'/></svg>";
}

}  // namespace

void serveDemoCovers(SimHttpResponder& http) {
    sim::serveSongSearch(
        http,
        {
            {"Midnight City", "M83", "https://is1.example/desktop/midnight-city/100x100bb.jpg",
             cover("#3A2F7A", "#E0709A", "#FFE3A3", "#160F33", "#2C1F5C")},
            {"Blue Monday", "New Order", "https://is1.example/desktop/blue-monday/100x100bb.jpg",
             cover("#1C4F9C", "#7FC4E8", "#F4F7FF", "#0B2347", "#1D3E74")},
            {"Karma Police", "Radiohead", "https://is1.example/desktop/karma-police/100x100bb.jpg",
             cover("#F2A65A", "#C2412D", "#FFF1C9", "#3B1410", "#6E2419")},
        });
}

}  // namespace tavlo
