#include "catalogue/BundleOwnership.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavlo {
namespace {

constexpr const char* kChrome = "com.google.Chrome";
constexpr const char* kSpotify = "com.spotify.client";

struct BelongsCase {
    const char* name;
    const char* identifier;
    const char* bundleID;
    bool belongs;
    friend void PrintTo(const BelongsCase& c, std::ostream* os) { *os << c.name; }
};

class BelongsTo : public ::testing::TestWithParam<BelongsCase> {};

TEST_P(BelongsTo, FollowsTheEqualOrDottedPrefixRule) {
    EXPECT_EQ(belongsTo(GetParam().identifier, GetParam().bundleID), GetParam().belongs);
}

INSTANTIATE_TEST_SUITE_P(
    BundleOwnership, BelongsTo,
    ::testing::Values(BelongsCase{"Equal", kChrome, kChrome, true},
                      BelongsCase{"HelperProcess", "com.google.Chrome.helper", kChrome, true},
                      BelongsCase{"DeepHelper", "com.google.Chrome.helper.Renderer", kChrome, true},
                      BelongsCase{"NearMiss", "com.google.Chromeium", kChrome, false},
                      BelongsCase{"TrailingDotOnly", "com.google.Chrome.", kChrome, true},
                      BelongsCase{"OtherCase", "com.google.chrome", kChrome, false},
                      BelongsCase{"ShorterOwner", "com.google", kChrome, false},
                      BelongsCase{"Unrelated", kSpotify, kChrome, false},
                      BelongsCase{"EqualPlayer", kSpotify, kSpotify, true},
                      BelongsCase{"OneMoreComponent", "com.spotify.client.helper", kSpotify, true},
                      BelongsCase{"PrefixWithoutDot", "com.spotify.clientX", kSpotify, false},
                      BelongsCase{"OwnerLonger", "com.spotify", kSpotify, false},
                      BelongsCase{"OnlyTheDot", "com.spotify.client.", kSpotify, true},
                      BelongsCase{"UnrelatedPlayer", "com.apple.Music", kSpotify, false},
                      // A record without a bundle identifier (a web player's) owns nothing,
                      // not even an identifier that is empty too.
                      BelongsCase{"NoBundleID", kSpotify, "", false},
                      BelongsCase{"BothEmpty", "", "", false},
                      BelongsCase{"DotUnderNoBundleID", ".helper", "", false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavlo
