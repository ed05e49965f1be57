#include "backends/sim/SimImageDecoder.h"

#include <cstdint>
#include <optional>

namespace tavlo {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);
constexpr std::string_view kPngHeaderChunk = "IHDR";
constexpr std::string_view kJpegSignature("\xFF\xD8\xFF", 3);
constexpr std::string_view kGif87 = "GIF87a";
constexpr std::string_view kGif89 = "GIF89a";

struct PixelSize {
    int width;
    int height;
};

std::uint32_t byteAt(std::string_view data, std::size_t i) {
    return static_cast<unsigned char>(data[i]);
}

std::uint32_t bigEndian32(std::string_view data, std::size_t i) {
    return byteAt(data, i) << 24 | byteAt(data, i + 1) << 16 | byteAt(data, i + 2) << 8 |
           byteAt(data, i + 3);
}

std::uint32_t bigEndian16(std::string_view data, std::size_t i) {
    return byteAt(data, i) << 8 | byteAt(data, i + 1);
}

std::uint32_t littleEndian16(std::string_view data, std::size_t i) {
    return byteAt(data, i) | byteAt(data, i + 1) << 8;
}

// Signature, then the first chunk: length, "IHDR", width, height.
std::optional<PixelSize> pngSize(std::string_view data) {
    constexpr std::size_t kChunkType = 12;
    constexpr std::size_t kWidth = 16;
    constexpr std::size_t kHeight = 20;
    if (data.size() < kHeight + 4 || data.substr(kChunkType, 4) != kPngHeaderChunk) {
        return std::nullopt;
    }
    std::uint32_t width = bigEndian32(data, kWidth);
    std::uint32_t height = bigEndian32(data, kHeight);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Walks the marker segments to the first start-of-frame header.
PixelSize jpegSize(std::string_view data) {
    std::size_t i = 2;
    while (i + 4 <= data.size() && byteAt(data, i) == 0xFF) {
        std::uint32_t marker = byteAt(data, i + 1);
        std::uint32_t length = bigEndian16(data, i + 2);
        bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && i + 9 <= data.size()) {
            return PixelSize{static_cast<int>(bigEndian16(data, i + 7)),
                             static_cast<int>(bigEndian16(data, i + 5))};
        }
        if (length < 2) {
            break;
        }
        i += 2 + length;
    }
    return PixelSize{0, 0};
}

std::optional<PixelSize> gifSize(std::string_view data) {
    if (data.size() < 10) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(littleEndian16(data, 6)),
                     static_cast<int>(littleEndian16(data, 8))};
}

}  // namespace

std::shared_ptr<const Image> SimImageDecoder::image(std::string_view data) {
    ++decodes_;
    std::optional<PixelSize> size;
    if (data.starts_with(kPngSignature)) {
        size = pngSize(data);
    } else if (data.starts_with(kJpegSignature)) {
        size = jpegSize(data);
    } else if (data.starts_with(kGif87) || data.starts_with(kGif89)) {
        size = gifSize(data);
    }
    if (!size) {
        return nullptr;
    }
    return std::make_shared<const Image>(Image{size->width, size->height, std::string(data)});
}

std::string SimImageDecoder::pngBytes(std::uint32_t width, std::uint32_t height,
                                      std::size_t padding) {
    constexpr std::uint32_t kHeaderLength = 13;
    std::string png(kPngSignature);
    auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<char>(v >> shift & 0xFF));
        }
    };
    put32(kHeaderLength);
    png.append(kPngHeaderChunk);
    put32(width);
    put32(height);
    png.append("\x08\x06\x00\x00\x00", 5);  // depth, colour type, methods
    put32(0);                               // checksum, not checked
    png.append(padding, '\x5A');
    return png;
}

}  // namespace tavlo
