#include "platform/RecentImageDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/sim/SimImageDecoder.h"

namespace tavlo {
namespace {

class RecentImageDecoderTest : public ::testing::Test {
  protected:
    std::shared_ptr<SimImageDecoder> inner = std::make_shared<SimImageDecoder>();
    RecentImageDecoder decoder{inner};
    static std::string png(int side) { return SimImageDecoder::pngBytes(side, side); }
};

// A poll that reads the same artwork again gets the same picture, without
// decoding it again; other bytes are another picture.
TEST_F(RecentImageDecoderTest, TheSameBytesGiveTheSamePictureDecodedOnce) {
    auto first = decoder.image(png(10));
    auto again = decoder.image(png(10));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(inner->decodeCount(), 1);

    auto other = decoder.image(png(20));
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->width, 20);
    EXPECT_EQ(inner->decodeCount(), 2);
}

// Only the last few pictures are remembered (the least recently asked goes
// first), and bytes that are no picture are asked every time.
TEST_F(RecentImageDecoderTest, RemembersOnlyTheLastFewAndNeverAFailure) {
    auto kept = decoder.image(png(1));
    for (int side = 2; side <= static_cast<int>(RecentImageDecoder::kRemembered); ++side) {
        decoder.image(png(side));
    }
    EXPECT_EQ(decoder.image(png(1)), kept);  // asked again: now the newest
    long decodes = inner->decodeCount();
    decoder.image(png(100));  // pushes out the oldest, which is png(2)
    EXPECT_EQ(decoder.image(png(1)), kept);
    EXPECT_EQ(inner->decodeCount(), decodes + 1);
    decoder.image(png(2));
    EXPECT_EQ(inner->decodeCount(), decodes + 2);

    EXPECT_FALSE(decoder.image("not a picture"));
    EXPECT_FALSE(decoder.image("not a picture"));
    EXPECT_EQ(inner->decodeCount(), decodes + 4);
}

}  // namespace
}  // namespace tavlo
