#include "ui/onboarding/OnboardingWindowController.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimTitledWindow.h"
#include "backends/sim/SimWindowFactory.h"
#include "platform/WindowContent.h"
#include "support/SimFixture.h"
#include "ui/onboarding/OnboardingHostedView.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {
namespace {

class OnboardingWindowControllerTest : public SimFixture {
  protected:
    void make() {
        controller = OnboardingWindowController::make(
            OnboardingWindowController::Services::of(platform()),
            [this] {
                ++grants;
                return true;
            },
            [this] { ++finishes; });
        window = mac->windows().titledWindows().back();
    }

    std::shared_ptr<OnboardingWindowController> controller;
    std::shared_ptr<SimTitledWindow> window;
    int grants = 0;
    int finishes = 0;
};

TEST_F(OnboardingWindowControllerTest, BuildsTheWindowOverItsModelAndBeginsTheFlow) {
    make();
    const TitledWindowOptions& options = window->options();
    EXPECT_EQ(options.title, "Welcome to Tavlo");
    EXPECT_TRUE(options.closable);
    EXPECT_TRUE(options.fullSizeContentView);
    EXPECT_TRUE(options.titleHidden);
    EXPECT_TRUE(options.movableByWindowBackground);
    EXPECT_EQ(window->contentSize(), (Size{400, 352}));
    EXPECT_EQ(window->content().cornerRadius, 16);
    EXPECT_EQ(window->content().background, WindowContent::Background::glassEffect);
    auto view = std::dynamic_pointer_cast<OnboardingHostedView>(window->content().view);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model(), controller->model());
    EXPECT_TRUE(controller->model()->pollTimer()) << "begun";
    EXPECT_FALSE(window->isVisible());

    controller->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isCentered());
    EXPECT_EQ(mac->shell().activationCount(), 1);
}

TEST_F(OnboardingWindowControllerTest, GrantBringsTheApplicationAndTheWindowToTheFront) {
    make();
    controller->show();
    int orderings = window->frontOrderings();
    mac->accessibility().grant();
    rt().advance(seconds(1));
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(mac->shell().activationCount(), 2);
    EXPECT_GT(window->frontOrderings(), orderings);
}

TEST_F(OnboardingWindowControllerTest, StartListeningFinishesOnceAndClosesTheWindow) {
    make();
    controller->show();
    controller->model()->finish();
    controller->model()->finish();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(finishes, 1);
}

// The coordinator lets the controller go as onboarding finishes, which the
// close button does from inside the window's own close: the controller and
// its window stay until that close is over.
TEST_F(OnboardingWindowControllerTest, ControllerReleasedByTheCloseButtonLivesUntilTheCloseIsOver) {
    std::shared_ptr<OnboardingWindowController> held = OnboardingWindowController::make(
        OnboardingWindowController::Services::of(platform()), [] { return true; },
        [&] {
            ++finishes;
            held.reset();
        });
    std::weak_ptr<OnboardingWindowController> weak = held;
    window = mac->windows().titledWindows().back();
    held->show();
    window->userCloses();

    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(weak.expired());
    rt().runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace tavlo
