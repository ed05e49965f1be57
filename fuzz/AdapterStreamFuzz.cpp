// The helper's now-playing stream, as it reaches AdapterStreamParser: bytes
// in arbitrary pieces. The first input byte chooses the size of the pieces,
// so lines also arrive split across reads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzContext.h"
#include "adapter/AdapterStreamParser.h"
#include "backends/sim/SimImageDecoder.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    static const bool decoderInstalled = [] {
        platform().imageDecoder = std::make_shared<SimImageDecoder>();
        return true;
    }();
    (void)decoderInstalled;
    if (size == 0) {
        return 0;
    }
    std::size_t piece = data[0] == 0 ? size : data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    AdapterStreamParser parser;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        parser.consume(bytes.substr(at, piece), [](std::optional<AdapterNowPlayingSnapshot>) {});
    }
    parser.reset();
    if (parser.bufferedBytes() != 0) {
        __builtin_trap();  // reset() forgets any partial line
    }
    return 0;
}
