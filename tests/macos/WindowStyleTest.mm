// The panel and the onboarding window as the bundle makes them: Qt's windows
// with the native style over them, shown and moved the way the core does.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainThreadWait.h"
#include "platform/EventMonitors.h"
#include "platform/PanelWindow.h"
#include "platform/Platform.h"
#include "platform/TitledWindow.h"
#include "platform/WindowFactory.h"
#include "ui/onboarding/OnboardingHostedView.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {
namespace {

using macos_suite::runMainUntil;

constexpr double kWait = 5;
// The name Qt's panel window gives itself.
NSString* const kPanelTitle = @"Tavlo panel";
constexpr const char* kTitledTitle = "Tavlo suite window";

NSWindow* windowTitled(NSString* title) {
    for (NSWindow* window in NSApp.windows) {
        if ([window.title isEqualToString:title]) {
            return window;
        }
    }
    return nil;
}

// The background the style put behind Qt's view: its sibling just below it.
NSView* backgroundBehind(NSView* view) {
    NSArray<NSView*>* siblings = view.superview.subviews;
    NSUInteger index = [siblings indexOfObject:view];
    if (index == NSNotFound || index == 0) {
        return nil;
    }
    return siblings[index - 1];
}

bool isEffectView(NSView* view) {
    return [view isKindOfClass:[NSVisualEffectView class]] ||
           [view isKindOfClass:NSClassFromString(@"NSGlassEffectView")];
}

WindowContent onboardingContent(double cornerRadius) {
    WindowContent content;
    content.view = std::make_shared<OnboardingHostedView>(
        OnboardingModel::make(OnboardingModel::Services::of(platform()), [] {}));
    content.background = WindowContent::Background::glassEffect;
    content.cornerRadius = cornerRadius;
    return content;
}

TEST(WindowStyle, PanelStaysQtsWindowShownAtItsLevelNonactivatingOverTheMaterial) {
    WindowContent content = onboardingContent(17);
    content.acceptsFirstMouse = true;
    std::shared_ptr<PanelWindow> panel = platform().windows->makePanel(
        Rect{{200, 200}, {300, 240}}, WindowFactory::kPopUpMenuWindowLevel, content);
    NSWindow* made = windowTitled(kPanelTitle);
    ASSERT_NE(made, nil) << "Qt made the native window";
    NSView* qtView = made.contentView;

    panel->makeKeyAndOrderFront();
    ASSERT_TRUE(runMainUntil([&] { return panel->isVisible() && made.isVisible; }, kWait));

    EXPECT_EQ(windowTitled(kPanelTitle), made) << "the same window, not one Qt made anew";
    EXPECT_EQ(made.contentView, qtView) << "Qt's view is still the content view";
    EXPECT_TRUE([made isKindOfClass:[NSPanel class]]);
    EXPECT_EQ(made.level, WindowFactory::kPopUpMenuWindowLevel);
    EXPECT_NE(made.styleMask & NSWindowStyleMaskNonactivatingPanel, 0u);
    EXPECT_FALSE(made.hidesOnDeactivate);
    EXPECT_FALSE(made.opaque);
    EXPECT_TRUE(made.hasShadow);
    EXPECT_TRUE(isEffectView(backgroundBehind(qtView))) << "the material behind Qt's view";
    EXPECT_TRUE(NSEqualSizes(backgroundBehind(qtView).frame.size, qtView.frame.size));
    EXPECT_TRUE([qtView acceptsFirstMouse:nil]);

    // Shown again after hiding: Qt may reset the window; the style holds.
    panel->orderOut();
    ASSERT_TRUE(runMainUntil([&] { return !made.isVisible; }, kWait));
    panel->makeKeyAndOrderFront();
    ASSERT_TRUE(runMainUntil([&] { return made.isVisible; }, kWait));
    EXPECT_EQ(made.level, WindowFactory::kPopUpMenuWindowLevel);
    EXPECT_NE(made.styleMask & NSWindowStyleMaskNonactivatingPanel, 0u);
    EXPECT_TRUE(isEffectView(backgroundBehind(made.contentView)));

    // A new frame moves the window itself, and the material follows its size.
    Rect frame{{260, 220}, {300, 320}};
    panel->setFrame(frame, true);
    ASSERT_TRUE(runMainUntil([&] { return made.frame.size.height == 320; }, kWait));
    EXPECT_EQ(made.frame.origin.x, 260);
    EXPECT_TRUE(
        NSEqualSizes(backgroundBehind(made.contentView).frame.size, made.contentView.frame.size));
    panel->orderOut();
}

TEST(WindowStyle, OnboardingWindowComesOnScreenAndFollowsItsGeometry) {
    TitledWindowOptions options;
    options.contentRect = Rect{{0, 0}, {400, 352}};
    options.title = kTitledTitle;
    options.closable = true;
    options.fullSizeContentView = true;
    options.titleHidden = true;
    options.movableByWindowBackground = true;
    std::shared_ptr<TitledWindow> window =
        platform().windows->makeTitledWindow(options, onboardingContent(16));
    NSWindow* made = windowTitled(@(kTitledTitle));
    ASSERT_NE(made, nil);
    window->center();
    window->makeKeyAndOrderFront();
    ASSERT_TRUE(runMainUntil([&] { return made.isVisible && made.isOnActiveSpace; }, kWait))
        << "show() brings the window itself on screen";
    EXPECT_NE(made.styleMask & NSWindowStyleMaskFullSizeContentView, 0u);
    EXPECT_TRUE(isEffectView(backgroundBehind(made.contentView)));

    window->setContentSize(Size{420, 380});
    ASSERT_TRUE(runMainUntil(
        [&] {
            NSRect content = [made contentRectForFrameRect:made.frame];
            return content.size.width == 420 && content.size.height == 380;
        },
        kWait))
        << "the window, not a view inside it, takes the new size";
    EXPECT_TRUE(
        NSEqualSizes(backgroundBehind(made.contentView).frame.size, made.contentView.frame.size));
    window->close();
    EXPECT_TRUE(runMainUntil([&] { return !made.isVisible; }, kWait));
}

// The panel closes on clicks in other applications: the system gives the
// monitor for them (clicks there cannot be made from here without
// Accessibility, so their delivery is not shown).
TEST(EventMonitors, GlobalMouseMonitorIsGivenAndRemoved) {
    auto token = platform().eventMonitors->addGlobalMonitor(
        {InputEventType::leftMouseDown, InputEventType::rightMouseDown}, [](const InputEvent&) {});
    ASSERT_TRUE(token.has_value());
    platform().eventMonitors->removeMonitor(*token);
    auto local = platform().eventMonitors->addLocalMonitor(
        {InputEventType::keyDown}, [](const InputEvent&) { return MonitorDisposition::pass; });
    EXPECT_NE(local, *token) << "local and global monitors share one set of tokens";
    platform().eventMonitors->removeMonitor(local);
}

}  // namespace
}  // namespace tavlo
