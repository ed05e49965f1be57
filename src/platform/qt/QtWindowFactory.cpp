#include "platform/qt/QtWindowFactory.h"

#include "ui/onboarding/OnboardingHostedView.h"

#include "platform/qt/OnboardingViewAdaptor.h"
#include "platform/qt/QtHostedView.h"
#include "platform/qt/QtPanelWindow.h"
#include "platform/qt/QtTitledWindow.h"

namespace tavlo {

// Qt has no window levels; the panel stays on top of other windows instead.
std::shared_ptr<PanelWindow> QtWindowFactory::makePanel(const Rect& contentRect, int,
                                                        const WindowContent& content) {
    return std::make_shared<QtPanelWindow>(ui_, contentRect, content);
}

std::shared_ptr<TitledWindow> QtWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                const WindowContent& content) {
    // The core describes the onboarding tree over its model; here it becomes
    // the QML view over the model's adaptor.
    if (auto onboarding = std::dynamic_pointer_cast<OnboardingHostedView>(content.view)) {
        WindowContent hosted = content;
        hosted.view = std::make_shared<QtHostedView>(
            QStringLiteral("OnboardingView"), QStringLiteral("onboarding"),
            std::make_shared<OnboardingViewAdaptor>(onboarding->model(), ui_.images()));
        return std::make_shared<QtTitledWindow>(ui_, options, hosted);
    }
    return std::make_shared<QtTitledWindow>(ui_, options, content);
}

}  // namespace tavlo
