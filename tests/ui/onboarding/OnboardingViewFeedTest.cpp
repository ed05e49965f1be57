#include "ui/onboarding/OnboardingViewFeed.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "platform/KeyCaptureStatus.h"
#include "support/SimFixture.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {
namespace {

using ViewStep = OnboardingViewContent::Step;

class OnboardingViewFeedTest : public SimFixture {
  protected:
    std::shared_ptr<OnboardingModel> model =
        OnboardingModel::make(OnboardingModel::Services::of(platform()), [this] { ++finishes; });
    std::vector<OnboardingViewContent> seen;
    int finishes = 0;
};

TEST_F(OnboardingViewFeedTest, HandsOverEveryChangeAsPlainContent) {
    mac->workspace().install("com.spotify.client", "Spotify");
    OnboardingViewFeed feed(model, [this](const OnboardingViewContent& c) { seen.push_back(c); });
    EXPECT_EQ(feed.content(), OnboardingViewContent{});

    model->showReopenHelper().set(true);
    model->routedPlayer().set(TargetAppRegistry::app("spotify"));
    model->automationPrimerPlayerName().set("Spotify");
    model->step().set(OnboardingModel::Step::done);

    ASSERT_EQ(seen.size(), 4u);
    const OnboardingViewContent& last = seen.back();
    EXPECT_EQ(last.step, ViewStep::done);
    EXPECT_TRUE(last.showReopenHelper);
    EXPECT_EQ(last.routedPlayerName, "Spotify");
    EXPECT_TRUE(last.routedPlayerIcon);
    EXPECT_EQ(last.automationPrimerPlayerName, "Spotify");
}

// The texts the views draw, in the forms of both steps.
TEST_F(OnboardingViewFeedTest, TextsOfEveryForm) {
    OnboardingViewFeed feed(model, {});
    using Fact = OnboardingViewContent::Fact;
    OnboardingViewContent content = feed.content();
    EXPECT_EQ(content.waiting.title, "One switch.");
    EXPECT_EQ(content.waiting.subline, "macOS makes you flip this one yourself.");
    EXPECT_EQ(content.waiting.primaryTitle, "Open System Settings");
    EXPECT_EQ(content.waiting.trayName, "Tavlo");
    EXPECT_EQ(content.waiting.facts,
              (std::vector<Fact>{{"music.note", "Catches your media keys"},
                                 {"eye.slash", "Can't read your screen or files"}}));
    EXPECT_EQ(content.tapFailed.title, "Almost.");
    EXPECT_EQ(content.tapFailed.subline,
              "Access is granted, but Tavlo's key listener didn't come up.");
    EXPECT_EQ(content.tapFailed.primaryTitle, "Quit & Reopen Tavlo");
    EXPECT_EQ(content.tapFailed.trayName, "Tavlo");
    EXPECT_EQ(content.tapFailed.facts,
              (std::vector<Fact>{{"checkmark.circle", "Accessibility access granted"},
                                 {"arrow.clockwise", "A quick relaunch sorts it out"}}));
    EXPECT_EQ(content.done.title, "Done.");
    EXPECT_EQ(content.done.subline, "Play/pause now plays and pauses.");
    EXPECT_EQ(content.done.primaryTitle, "Start listening");
    EXPECT_EQ(content.waitingLine, "Waiting for the switch.");
    EXPECT_EQ(content.laterTitle, "Later");
    EXPECT_EQ(content.reopenSettingsTitle, "Can't find it? Reopen System Settings");
    EXPECT_EQ(content.fixAndRetryTitle, "Still stuck? Fix and retry");
}

// The done step's tray and quiet line follow the routed player and the
// Automation question.
struct DoneCase {
    const char* name;
    const char* player;  // none: no routed player
    const char* primer;  // none: no question to ask
    std::string trayName;
    std::string firstFact;
    std::string automationPrimer;
};

class OnboardingDoneTextsTest : public OnboardingViewFeedTest,
                                public ::testing::WithParamInterface<DoneCase> {};

TEST_P(OnboardingDoneTextsTest, TrayAndQuietLine) {
    const DoneCase& c = GetParam();
    if (c.player != nullptr) {
        model->routedPlayer().set(TargetAppRegistry::app(c.player));
    }
    if (c.primer != nullptr) {
        model->automationPrimerPlayerName().set(std::string(c.primer));
    }
    OnboardingViewFeed feed(model, {});
    OnboardingViewContent content = feed.content();
    EXPECT_EQ(content.done.trayName, c.trayName);
    ASSERT_EQ(content.done.facts.size(), 2u);
    EXPECT_EQ(content.done.facts[0].symbol, "arrow.right");
    EXPECT_EQ(content.done.facts[0].text, c.firstFact);
    EXPECT_EQ(content.done.facts[1].symbol, "slider.horizontal.3");
    EXPECT_EQ(content.done.facts[1].text, "Change it anytime from the menu bar");
    EXPECT_EQ(content.automationPrimer, c.automationPrimer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnboardingDoneTextsTest,
    ::testing::Values(
        DoneCase{"NoPlayer", nullptr, nullptr, "No player yet", "Install one and Tavlo finds it",
                 ""},
        DoneCase{"RoutedPlayer", "tidal", nullptr, "TIDAL", "Your keys route here now", ""},
        DoneCase{"RoutedPlayerToAsk", "spotify", "Spotify", "Spotify", "Your keys route here now",
                 "macOS will ask once to let Tavlo talk to Spotify."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OnboardingViewFeedTest, RoutedPlayerWithoutALocationHasANameAndNoIcon) {
    OnboardingViewFeed feed(model, {});
    model->routedPlayer().set(TargetAppRegistry::app("tidal"));  // not installed
    EXPECT_EQ(feed.content().routedPlayerName, "TIDAL");
    EXPECT_FALSE(feed.content().routedPlayerIcon);
}

TEST_F(OnboardingViewFeedTest, ActionsReachTheModelAndAGoneFeedHearsNothing) {
    {
        OnboardingViewFeed feed(model,
                                [this](const OnboardingViewContent& c) { seen.push_back(c); });
        feed.perform(OnboardingViewFeed::Action::skipPermission);
        EXPECT_EQ(seen.back().step, ViewStep::done);
        feed.perform(OnboardingViewFeed::Action::finish);
        EXPECT_EQ(finishes, 1);
    }
    seen.clear();
    model->showTapFailed().set(true);
    EXPECT_TRUE(seen.empty());
}

// Where the desktop has several ways in for the media keys, the done step
// says which one took them; where none did, it names the commands to bind,
// and the program that holds the keys when one does. The first player found
// keeps the tray.
struct KeyCaptureCase {
    const char* name;
    KeyCaptureStatus::Report report;
    std::string title;
    std::string subline;
    std::vector<OnboardingViewContent::Fact> facts;
};

class OnboardingKeyCaptureTextsTest : public SimFixture,
                                      public ::testing::WithParamInterface<KeyCaptureCase>,
                                      public KeyCaptureStatus {
  protected:
    Report keyCaptureReport() const override { return GetParam().report; }
};

TEST_P(OnboardingKeyCaptureTextsTest, DoneStepSaysHowTheKeysComeIn) {
    OnboardingModel::Services services = OnboardingModel::Services::of(platform());
    services.keyCapture = this;
    auto model = OnboardingModel::make(services, [] {});
    model->routedPlayer().set(TargetAppRegistry::app("tidal"));
    OnboardingViewFeed feed(model, {});
    const OnboardingViewContent::Form done = feed.content().done;
    EXPECT_EQ(done.title, GetParam().title);
    EXPECT_EQ(done.subline, GetParam().subline);
    EXPECT_EQ(done.trayName, "TIDAL");
    EXPECT_EQ(done.facts, GetParam().facts);
    // The other forms keep their words.
    EXPECT_EQ(feed.content().waiting, OnboardingViewContent{}.waiting);
}

using Way = KeyCaptureStatus::Way;
constexpr const char* kPlays = "Play/pause now plays and pauses.";
INSTANTIATE_TEST_SUITE_P(
    Ways, OnboardingKeyCaptureTextsTest,
    ::testing::Values(
        KeyCaptureCase{"Portal",
                       {Way::portal, ""},
                       "Done.",
                       kPlays,
                       {{"arrow.right", "Your keys route here now"},
                        {"checkmark.circle", "Your desktop approved Tavlo's media keys"}}},
        KeyCaptureCase{"X11",
                       {Way::x11, ""},
                       "Done.",
                       kPlays,
                       {{"arrow.right", "Your keys route here now"},
                        {"music.note", "Media keys taken on the X display"}}},
        KeyCaptureCase{"CommandsOnly",
                       {Way::commandsOnly, ""},
                       "Almost.",
                       "Bind the media keys to Tavlo's commands.",
                       {{"arrow.right", "tavlo play-pause, tavlo next, tavlo previous"},
                        {"arrow.right", "In your desktop's keyboard settings"}}},
        KeyCaptureCase{
            "KeyHeldElsewhere",
            {Way::commandsOnly, "XF86AudioPlay"},
            "Almost.",
            "Another program holds XF86AudioPlay.",
            {{"exclamationmark.triangle", "The desktop's media keys, or a player's helper"},
             {"arrow.right", "Or bind tavlo play-pause, next, previous"}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
