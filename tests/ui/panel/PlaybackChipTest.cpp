#include "ui/panel/PlaybackChip.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

struct NativeCase {
    const char* name;
    std::string appBundleID;
    std::optional<std::string> sessionOwner;
    bool sessionIsPlaying;
    std::set<std::string> audible;
    bool expected;
};

class PlaybackChipNativeTest : public ::testing::TestWithParam<NativeCase> {};

TEST_P(PlaybackChipNativeTest, DecidesTheChip) {
    const NativeCase& c = GetParam();
    EXPECT_EQ(PlaybackChip::isPlaying(c.appBundleID, c.sessionOwner, c.sessionIsPlaying, c.audible),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackChipNativeTest,
    ::testing::Values(
        NativeCase{"OwnerPlaying", "com.spotify.client", "com.spotify.client", true, {}, true},
        // A known owner that is paused wins over the audible set.
        NativeCase{"OwnerPausedIgnoresAudible",
                   "com.spotify.client",
                   "com.spotify.client",
                   false,
                   {"com.spotify.client"},
                   false},
        NativeCase{"OtherOwnerIgnoresAudible",
                   "com.spotify.client",
                   "com.apple.Music",
                   true,
                   {"com.spotify.client"},
                   false},
        NativeCase{"OwnerHelperBelongs",
                   "com.spotify.client",
                   "com.spotify.client.helper",
                   true,
                   {},
                   true},
        NativeCase{"NoOwnerAudibleExact",
                   "com.spotify.client",
                   std::nullopt,
                   false,
                   {"com.spotify.client"},
                   true},
        NativeCase{"NoOwnerAudibleHelper",
                   "com.spotify.client",
                   std::nullopt,
                   false,
                   {"com.spotify.client.helper.Renderer"},
                   true},
        // A longer identifier without the dot is another application.
        NativeCase{"NoOwnerPrefixWithoutDot",
                   "com.spotify.client",
                   std::nullopt,
                   false,
                   {"com.spotify.clientele"},
                   false},
        NativeCase{"NoOwnerSilent", "com.spotify.client", std::nullopt, true, {}, false},
        NativeCase{"EmptyBundleNeverPlays", "", std::nullopt, true, {"", "com.x"}, false},
        NativeCase{"EmptyBundleWithEmptyOwner", "", std::string(), true, {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

WebTabMatch tab(const std::string& target, const std::string& browser, const std::string& url,
                const std::string& title) {
    return WebTabMatch{target, browser, "Browser", url, title};
}

struct WebCase {
    const char* name;
    std::optional<std::string> sessionOwner;
    std::optional<std::string> sessionTitle;
    bool sessionIsPlaying;
    std::vector<WebTabMatch> siblings;
    bool expected;
};

class PlaybackChipWebTest : public ::testing::TestWithParam<WebCase> {};

const WebTabMatch kMine = tab("youtube-web", "com.google.Chrome", "https://youtube.com/watch?v=1",
                              "Lofi Radio - YouTube");
const WebTabMatch kSibling = tab("soundcloud-web", "com.google.Chrome",
                                 "https://soundcloud.com/a/b", "Deep House Mix | SoundCloud");

TEST_P(PlaybackChipWebTest, DecidesTheChip) {
    const WebCase& c = GetParam();
    EXPECT_EQ(PlaybackChip::isPlaying(kMine, c.sessionOwner, c.sessionTitle, c.sessionIsPlaying,
                                      c.siblings),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackChipWebTest,
    ::testing::Values(
        WebCase{"BrowserPlayingNoSiblings", "com.google.Chrome", "Anything", true, {}, true},
        WebCase{"Paused", "com.google.Chrome", "Lofi Radio", false, {}, false},
        WebCase{"NoOwner", std::nullopt, "Lofi Radio", true, {}, false},
        WebCase{"OtherBrowser", "com.apple.Safari", "Lofi Radio", true, {}, false},
        WebCase{"BrowserHelperOwns", "com.google.Chrome.helper", "Lofi Radio", true, {}, true},
        WebCase{"TitleIsMine", "com.google.Chrome", "Lofi Radio", true, {kSibling}, true},
        WebCase{"TitleIsSiblings", "com.google.Chrome", "Deep House Mix", true, {kSibling}, false},
        // Neither title matches: unknown counts as playing.
        WebCase{"TitleUnknown", "com.google.Chrome", "Something Else", true, {kSibling}, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
