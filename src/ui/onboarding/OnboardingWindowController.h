#pragma once

#include <functional>
#include <memory>

#include "base/Signal.h"
#include "platform/Geometry.h"

#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {

class WindowFactory;
struct Platform;
class TitledWindow;

// The first-run window: a titled, closable window of 400 by 352 points,
// "Welcome to Tavlo", whose content runs under a transparent title bar on a
// translucent background with corners of radius 16, showing the onboarding
// view over its model. Main thread.
//
// - Made, it builds model and window and begins the model's flow; show()
//   puts the window on screen.
// - Closing the window, by the model's finish() or the close button, ends
//   onboarding: onFinished runs once either way.
// - When the model sees the grant, the application comes to the front with
//   the window (the user is usually in System Settings then).
// - Services (Services): all required.
class OnboardingWindowController : public std::enable_shared_from_this<OnboardingWindowController> {
  public:
    static constexpr Size kContentSize{400, 352};
    static constexpr double kCornerRadius = 16;
    static constexpr const char* kTitle = "Welcome to Tavlo";

    // What the controller uses: the model's services (the application shell
    // among them, which it activates) and the window factory. All required.
    struct Services {
        OnboardingModel::Services model;
        WindowFactory& windows;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    // `onPermissionGranted` answers whether the key tap runs after the grant.
    static std::shared_ptr<OnboardingWindowController> make(
        Services services, std::function<bool()> onPermissionGranted,
        std::function<void()> onFinished);
    OnboardingWindowController(const OnboardingWindowController&) = delete;
    OnboardingWindowController& operator=(const OnboardingWindowController&) = delete;

    // Centres the window, activates the application and brings the window to
    // the front as the key window.
    void show();

    const std::shared_ptr<OnboardingModel>& model() const { return model_; }
    TitledWindow& window() { return *window_; }

    struct Key {};
    OnboardingWindowController(Key, Services services) : services_(std::move(services)) {}

  private:
    void build(std::function<bool()> onPermissionGranted, std::function<void()> onFinished);
    void windowWillClose();

    const Services services_;
    std::shared_ptr<OnboardingModel> model_;
    std::shared_ptr<TitledWindow> window_;
    Connection isTrustedCancellable_;
    Connection dismissRequested_;
};

}  // namespace tavlo
