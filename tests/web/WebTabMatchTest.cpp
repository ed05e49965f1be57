#include "web/WebTabMatch.h"

#include "backends/sim/SimWorkspace.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class WebTabMatchTest : public SimFixture {};

TEST_F(WebTabMatchTest, BrowserRunningIsAskedAfreshEachTime) {
    WebTabMatch match{"youtube-web", "com.google.Chrome", "Google Chrome",
                      "https://www.youtube.com/watch?v=1", "Song - YouTube"};
    EXPECT_FALSE(match.isBrowserRunning(mac->workspace()));
    mac->workspace().launch("com.google.Chrome", "Google Chrome");
    EXPECT_TRUE(match.isBrowserRunning(mac->workspace()));
    mac->workspace().quit("com.google.Chrome");
    EXPECT_FALSE(match.isBrowserRunning(mac->workspace()));
}

TEST_F(WebTabMatchTest, EqualWhenAllFiveFieldsAre) {
    WebTabMatch a{"youtube-web", "com.apple.Safari", "Safari", "https://youtu.be/x", "T"};
    WebTabMatch b = a;
    EXPECT_EQ(a, b);
    b.title = "Other";
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tavlo
