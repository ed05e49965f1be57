#include "base/Base64.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavlo {
namespace {

struct Pair {
    std::string bytes;
    std::string text;
};

void PrintTo(const Pair& p, std::ostream* os) {
    *os << '"' << p.text << '"';
}

class Base64Valid : public ::testing::TestWithParam<Pair> {};

TEST_P(Base64Valid, EncodesAndDecodesBothWays) {
    EXPECT_EQ(encodeBase64(GetParam().bytes), GetParam().text);
    EXPECT_EQ(decodeBase64(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Valid,
                         ::testing::Values(Pair{"", ""}, Pair{"f", "Zg=="}, Pair{"fo", "Zm8="},
                                           Pair{"foo", "Zm9v"}, Pair{"foob", "Zm9vYg=="},
                                           Pair{"fooba", "Zm9vYmE="}, Pair{"foobar", "Zm9vYmFy"},
                                           Pair{"\xFB\xFF\xBF", "+/+/"},
                                           Pair{std::string("\0\0\0", 3), "AAAA"}));

class Base64Rejected : public ::testing::TestWithParam<std::string> {};

TEST_P(Base64Rejected, DecodesToNothing) {
    EXPECT_EQ(decodeBase64(GetParam()), std::nullopt) << "input: \"" << GetParam() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Malformed, Base64Rejected,
                         ::testing::Values(
                             // Lengths that are no multiple of four.
                             "Z", "Zg", "Zg=", "Zm9vY", "Zm9vYmFy=",
                             // White space and line breaks, anywhere.
                             "Zm9v\nYmFy", "Zm9vYmF\n", "\nZm9vYmF", "Zm 9", " Zm9", "Zm9v\r\n",
                             "Zm9\t",
                             // Characters outside the alphabet, including the URL-safe ones.
                             "Zm9-", "Zm9_", "Zm9.", "Zm9*", "Zm\xC3\xA9", std::string("Zm9\0", 4),
                             // Padding anywhere but at the end, or too much of it.
                             "Zg==Zm9v", "Zm=v", "Z=9v", "Zg=A", "Z===", "====", "=Zm9"));

TEST(Base64, AllByteValuesSurviveARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // Every length modulo three, so each padding form carries every byte.
    for (std::size_t skip = 0; skip < 3; ++skip) {
        std::string bytes = all.substr(skip);
        std::string text = encodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(decodeBase64(text), bytes) << "length " << bytes.size();
    }
}

}  // namespace
}  // namespace tavlo
