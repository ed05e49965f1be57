#include "catalogue/WebPlayerTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "web/WebPlayerRegistry.h"

namespace tavlo {
namespace {

struct UrlCase {
    const char* url;
    bool onYouTube;
    bool youTubePlayerPage;
    bool onSoundCloud;
};

// Each row: is the URL on YouTube's hosts, a YouTube player page, on SoundCloud's hosts.
const UrlCase kUrlCases[] = {
    {"https://www.youtube.com/watch?v=abc", true, true, false},
    {"https://youtube.com/watch?v=abc", true, true, false},
    {"https://m.youtube.com/watch?v=abc", true, true, false},
    {"HTTPS://WWW.YOUTUBE.COM/watch?v=abc", true, true, false},
    {"https://WwW.YouTube.Com/watch?v=abc", true, true, false},
    {"https://www.youtube.com/", true, false, false},
    {"https://www.youtube.com", true, false, false},
    {"https://www.youtube.com/results?search_query=watch", true, false, false},
    {"https://www.youtube.com/feed/watch", true, false, false},
    // A path that merely begins like a prefix still counts, as the prefix rule says.
    {"https://www.youtube.com/watchlater", true, true, false},
    {"https://www.youtube.com/watch/", true, true, false},
    // The path is compared case-sensitively.
    {"https://www.youtube.com/WATCH?v=abc", true, false, false},
    {"https://www.youtube.com/playlist?list=PL1", true, true, false},
    {"https://www.youtube.com/shorts/xyz", true, true, false},
    {"https://www.youtube.com/shorts", true, false, false},
    {"https://www.youtube.com/embed/xyz", true, true, false},
    {"https://www.youtube.com/live/xyz", true, true, false},
    {"https://www.youtube.com/channel/UC1#/watch", true, false, false},
    {"https://www.youtube.com/%77atch?v=abc", true, true, false},  // decoded path
    // The Music host: every page is a player page, the root too.
    {"https://music.youtube.com/", true, true, false},
    {"https://music.youtube.com/library", true, true, false},
    {"https://MUSIC.youtube.com/explore", true, true, false},
    // The short-link domain: every page is a player page.
    {"https://youtu.be/dQw4w9WgXcQ", true, true, false},
    {"https://youtu.be", true, true, false},
    {"https://www.youtu.be/abc", true, true, false},
    // Hosts that only end with an entry, or contain it elsewhere.
    {"https://notyoutube.com/watch?v=abc", false, false, false},
    {"https://youtube.com.evil.example/watch?v=abc", false, false, false},
    {"https://evil.example/youtube.com/watch", false, false, false},
    {"https://xyoutu.be/abc", false, false, false},
    {"https://music.youtube.co/watch", false, false, false},
    {"https://soundcloud.com/artist/track", false, false, true},
    {"https://soundcloud.com/", false, false, true},
    {"https://m.soundcloud.com/discover", false, false, true},
    {"https://SoundCloud.COM/artist", false, false, true},
    {"https://notsoundcloud.com/artist", false, false, false},
    {"https://user:pass@soundcloud.com:8443/x", false, false, true},
    // Texts that are not URLs, or have no host.
    {"", false, false, false},
    {"youtube.com/watch?v=abc", false, false, false},
    {"www.youtube.com", false, false, false},
    {"/Users/me/Music/watch.html", false, false, false},
    {"file:///Users/me/youtube.com/watch", false, false, false},
    {"about:blank", false, false, false},
    {"https://www.youtube.com/watch?v=a b", false, false, false},
    {"https://www.you tube.com/watch", false, false, false},
    {"not a url at all", false, false, false},
    {"https://", false, false, false},
};

class UrlRules : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlRules, FollowTheHostAndPlayerPageRules) {
    const UrlCase& c = GetParam();
    const auto& youTube = WebPlayerRegistry::youTube();
    const auto& soundCloud = WebPlayerRegistry::soundCloud();
    EXPECT_EQ(youTube.matches(c.url), c.onYouTube);
    EXPECT_EQ(youTube.isPlayerPage(c.url), c.youTubePlayerPage);
    EXPECT_EQ(soundCloud.matches(c.url), c.onSoundCloud);
    // SoundCloud has no path prefixes: every page on its hosts is a player page.
    EXPECT_EQ(soundCloud.isPlayerPage(c.url), c.onSoundCloud);

    auto found = WebPlayerRegistry::targetForURL(c.url);
    if (c.onYouTube) {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, "youtube-web");
    } else if (c.onSoundCloud) {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, "soundcloud-web");
    } else {
        EXPECT_FALSE(found) << "matched " << found->id;
    }
}

INSTANTIATE_TEST_SUITE_P(WebPlayerTarget, UrlRules, ::testing::ValuesIn(kUrlCases),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// A player whose always-player hosts lie outside its hosts gets no pages there.
TEST(WebPlayerTarget, AlwaysPlayerHostsCountOnlyOnThePlayersHosts) {
    WebPlayerTarget target = WebPlayerRegistry::youTube();
    target.hosts = {"youtube.com"};
    EXPECT_FALSE(target.isPlayerPage("https://youtu.be/abc"));
    EXPECT_TRUE(target.isPlayerPage("https://music.youtube.com/"));
}

TEST(WebPlayerTarget, JsPicksTheSnippetOfTheCommand) {
    const auto& soundCloud = WebPlayerRegistry::soundCloud();
    EXPECT_EQ(soundCloud.js(WebCommand::next),
              "var e=document.querySelector('.skipControl__next'); if(e){e.click();} 'ok'");
    EXPECT_EQ(soundCloud.js(WebCommand::toggle),
              "var e=document.querySelector('.playControl'); if(e){e.click();} 'ok'");
    EXPECT_EQ(soundCloud.js(WebCommand::previous),
              "var e=document.querySelector('.skipControl__previous'); if(e){e.click();} 'ok'");
    const auto& youTube = WebPlayerRegistry::youTube();
    EXPECT_EQ(youTube.js(WebCommand::toggle),
              "var b=document.querySelector('.ytp-play-button'); "
              "var v=document.querySelector('video'); if(b){b.click();} "
              "else if(v){if(v.paused){v.play();}else{v.pause();}} 'ok'");
    EXPECT_EQ(youTube.js(WebCommand::next),
              "var b=document.querySelector('.ytp-next-button'); "
              "if(b&&b.getAttribute('aria-disabled')!=='true'){b.click();} 'ok'");
    EXPECT_EQ(youTube.js(WebCommand::previous),
              "var b=document.querySelector('.ytp-prev-button'); "
              "var v=document.querySelector('video'); "
              "if(b&&b.getAttribute('aria-disabled')!=='true'){b.click();} "
              "else if(v){v.currentTime=0;} 'ok'");
}

TEST(WebCommand, CarriesTheNowPlayingCommandNumbers) {
    EXPECT_EQ(mediaRemoteID(WebCommand::toggle), 2);
    EXPECT_EQ(mediaRemoteID(WebCommand::next), 4);
    EXPECT_EQ(mediaRemoteID(WebCommand::previous), 5);
    EXPECT_EQ(toString(WebCommand::previous), "previous");
    EXPECT_EQ(static_cast<int>(WebCommand::next), 1);
}

TEST(WebTransportScript, ClickInsertsTheSelectorUnchanged) {
    EXPECT_EQ(WebTransportScript::click("a[href='x']"),
              "var e=document.querySelector('a[href='x']'); if(e){e.click();} 'ok'");
    auto script = WebTransportScript::clicking("#a", "#b", "#c");
    EXPECT_EQ(script.toggle, WebTransportScript::click("#a"));
    EXPECT_EQ(script.next, WebTransportScript::click("#b"));
    EXPECT_EQ(script.previous, WebTransportScript::click("#c"));
}

}  // namespace
}  // namespace tavlo
