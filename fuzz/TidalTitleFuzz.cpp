// TIDAL's window title, as the per-application reader splits it into a track
// and an artist.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContext.h"
#include "nowplaying/NowPlaying.h"

namespace {

bool isPadded(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    std::string_view title(reinterpret_cast<const char*>(data), size);
    auto parsed = NowPlaying::parseTidalTitle(title);
    if (parsed) {
        // Both parts come from the title, trimmed of spaces and tabs.
        const auto& [track, artist] = *parsed;
        if (track.size() + artist.size() > title.size() ||
            title.find(track) == std::string_view::npos ||
            title.find(artist) == std::string_view::npos || isPadded(track) || isPadded(artist)) {
            __builtin_trap();
        }
    }
    return 0;
}
