#include "ui/onboarding/OnboardingWindowController.h"

#include <utility>

#include "base/MainQueue.h"
#include "base/Weak.h"
#include "platform/ApplicationShell.h"
#include "platform/Platform.h"
#include "platform/TitledWindow.h"
#include "platform/WindowContent.h"
#include "platform/WindowFactory.h"
#include "ui/onboarding/OnboardingHostedView.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {

OnboardingWindowController::Services OnboardingWindowController::Services::of(
    const Platform& platform) {
    return {OnboardingModel::Services::of(platform), *platform.windows};
}

std::shared_ptr<OnboardingWindowController> OnboardingWindowController::make(
    Services services, std::function<bool()> onPermissionGranted,
    std::function<void()> onFinished) {
    auto controller = std::make_shared<OnboardingWindowController>(Key{}, std::move(services));
    controller->build(std::move(onPermissionGranted), std::move(onFinished));
    return controller;
}

void OnboardingWindowController::build(std::function<bool()> onPermissionGranted,
                                       std::function<void()> onFinished) {
    model_ = OnboardingModel::make(services_.model, std::move(onFinished));
    model_->onPermissionGranted = std::move(onPermissionGranted);

    TitledWindowOptions options;
    options.contentRect = Rect{{0, 0}, kContentSize};
    options.title = kTitle;
    options.closable = true;
    options.fullSizeContentView = true;
    options.titleHidden = true;
    options.movableByWindowBackground = true;
    WindowContent content;
    content.view = std::make_shared<OnboardingHostedView>(model_);
    content.background = WindowContent::Background::glassEffect;
    content.cornerRadius = kCornerRadius;
    window_ = services_.windows.makeTitledWindow(options, content);
    window_->center();
    window_->setContentSize(kContentSize);
    window_->setOnWillClose(weakly(
        shared_from_this(), [](OnboardingWindowController& self) { self.windowWillClose(); }));

    dismissRequested_ = model_->dismissRequested().connect(weakly(
        shared_from_this(), [](OnboardingWindowController& self) { self.window_->close(); }));
    isTrustedCancellable_ = model_->isTrusted().observe(
        weakly(shared_from_this(), [](OnboardingWindowController& self, const bool& trusted) {
            if (trusted) {
                self.services_.model.recovery.shell.activate();
                self.window_->orderFrontRegardless();
            }
        }));
    model_->begin();
}

void OnboardingWindowController::show() {
    window_->center();
    services_.model.recovery.shell.activate();
    window_->makeKeyAndOrderFront();
    window_->orderFrontRegardless();
}

void OnboardingWindowController::windowWillClose() {
    // Finishing ends the coordinator's hold on this controller, while the
    // window is still inside its own close: the controller, and the window
    // with it, go only once that is over, on a later turn of the main queue.
    auto keep = shared_from_this();
    model_->finish();
    MainQueue::shared().async([keep] {});
}

}  // namespace tavlo
