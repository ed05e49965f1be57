#include "ui/onboarding/OnboardingViewFeed.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {
namespace {

using Step = OnboardingViewContent::Step;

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
    EXPECT_EQ(last.step, Step::done);
    EXPECT_TRUE(last.showReopenHelper);
    EXPECT_EQ(last.routedPlayerName, "Spotify");
    EXPECT_TRUE(last.routedPlayerIcon);
    EXPECT_EQ(last.automationPrimerPlayerName, "Spotify");
}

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
        EXPECT_EQ(seen.back().step, Step::done);
        feed.perform(OnboardingViewFeed::Action::finish);
        EXPECT_EQ(finishes, 1);
    }
    seen.clear();
    model->showTapFailed().set(true);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace tavlo
