#include "backends/qt/QtWindowFactory.h"

#include "base/ThreadCheck.h"
#include "ui/onboarding/OnboardingHostedView.h"

#include "backends/qt/OnboardingViewAdaptor.h"
#include "backends/qt/QtHostedView.h"
#include "backends/qt/QtNativeStyling.h"
#include "backends/qt/QtPanelWindow.h"
#include "backends/qt/QtTitledWindow.h"
#include "platform/NativeWindowStyle.h"

namespace tavlo {

namespace {

// What the native style needs of a window's content: its background, not
// the view tree, which the window keeps.
WindowContent lookOf(const WindowContent& content) {
    WindowContent look = content;
    look.view.reset();
    return look;
}

}  // namespace

// Qt has no window levels; the panel stays on top of other windows instead,
// and the native window style, where there is one, sets the level and the rest.
std::shared_ptr<PanelWindow> QtWindowFactory::makePanel(const Rect& contentRect, int level,
                                                        const WindowContent& content) {
    TAVLO_CHECK_MAIN_THREAD("QtWindowFactory");
    auto panel = std::make_shared<QtPanelWindow>(ui_, contentRect, content);
    if (auto style = style_) {
        QtNativeStyling::attach(panel->window(),
                                [style, level, look = lookOf(content)](std::uintptr_t view) {
                                    style->stylePanel(view, level, look);
                                });
    }
    return panel;
}

std::shared_ptr<TitledWindow> QtWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                const WindowContent& content) {
    TAVLO_CHECK_MAIN_THREAD("QtWindowFactory");
    // The core describes the onboarding tree over its model; here it becomes
    // the QML view over the model's adaptor.
    WindowContent hosted = content;
    if (auto onboarding = std::dynamic_pointer_cast<OnboardingHostedView>(content.view)) {
        hosted.view = std::make_shared<QtHostedView>(
            QStringLiteral("OnboardingView"), QStringLiteral("onboarding"),
            std::make_shared<OnboardingViewAdaptor>(onboarding->model(), ui_.images()));
    }
    auto window = std::make_shared<QtTitledWindow>(ui_, options, hosted);
    if (auto style = style_) {
        QtNativeStyling::attach(window->window(),
                                [style, options, look = lookOf(hosted)](std::uintptr_t view) {
                                    style->styleTitledWindow(view, options, look);
                                });
    }
    return window;
}

}  // namespace tavlo
