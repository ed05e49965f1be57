// The search service's answer, as the artwork lookup reads it: the first
// result that fits the track and artist, and its cover address. The input's
// first line is "track|artist", the rest the answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzContext.h"
#include "base/UrlComponents.h"
#include "nowplaying/NowPlaying.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto lineEnd = input.find('\n');
    std::string_view wanted = input.substr(0, lineEnd);
    std::string_view answer = lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1);
    auto bar = wanted.find('|');
    std::string_view track = wanted.substr(0, bar);
    std::string_view artist = bar == std::string_view::npos ? "" : wanted.substr(bar + 1);

    NowPlaying::strippingFeatureSuffix(track);
    NowPlaying::lookupRequestURL(track, artist);
    if (auto cover = NowPlaying::lookupArtworkURL(answer, track, artist)) {
        // What comes back is always an address, and never a small cover.
        if (!UrlComponents::parse(*cover) || cover->find("100x100") != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
