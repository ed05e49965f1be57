#include "backends/sim/SimImageDecoder.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

TEST(SimImageDecoder, ReadsThePngHeaderSize) {
    SimImageDecoder decoder;
    std::string png = SimImageDecoder::pngBytes(640, 480, 100);
    auto image = decoder.image(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_EQ(image->data, png);
}

TEST(SimImageDecoder, ReadsJpegFrameAndGifScreenSizes) {
    SimImageDecoder decoder;
    // SOI, an APP0 segment of length 4, then a baseline frame header.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\x2C\x01\x90", 17);
    auto image = decoder.image(jpeg);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 400);
    EXPECT_EQ(image->height, 300);

    auto gif = decoder.image(std::string("GIF89a\x20\x00\x10\x00", 10));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 32);
    EXPECT_EQ(gif->height, 16);
}

TEST(SimImageDecoder, AnythingElseIsNoImage) {
    SimImageDecoder decoder;
    std::string png = SimImageDecoder::pngBytes(10, 10);
    for (std::string bytes : {std::string(), std::string("hello"), std::string("GIF89a"),
                              png.substr(0, 20), SimImageDecoder::pngBytes(0, 10),
                              std::string("\x89PNG\r\n\x1A\nxxxxXXXX\0\0\0\1\0\0\0\1", 24)}) {
        EXPECT_FALSE(decoder.image(bytes)) << bytes.size();
    }
}

}  // namespace
}  // namespace tavlo
