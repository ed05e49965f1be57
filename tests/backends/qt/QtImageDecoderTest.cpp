#include "backends/qt/QtImageDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestPaths.h"

namespace tavlo {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(fixturesFolder() + "/images/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DecodesPicture : public ::testing::TestWithParam<const char*> {};
TEST_P(DecodesPicture, WithItsSizeAndBytes) {
    std::string bytes = fixture(GetParam());
    ASSERT_FALSE(bytes.empty());
    auto image = QtImageDecoder().image(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->data, bytes);
}
INSTANTIATE_TEST_SUITE_P(QtImageDecoder, DecodesPicture,
                         ::testing::Values("cover.png", "cover.jpg", "cover.gif"),
                         [](const auto& p) {
                             std::string name = p.param;
                             return name.substr(name.find('.') + 1);
                         });

TEST(QtImageDecoder, BytesThatAreNoPictureAreNoImage) {
    QtImageDecoder decoder;
    EXPECT_FALSE(decoder.image(""));
    EXPECT_FALSE(decoder.image("just some text"));
    EXPECT_FALSE(decoder.image(fixture("not-an-image.gif")));
    EXPECT_FALSE(decoder.image(fixture("truncated.png")));
}

}  // namespace
}  // namespace tavlo
