#include "ui/onboarding/OnboardingViewFeed.h"

#include <utility>
#include <vector>

#include "base/Signal.h"
#include "ui/AppIconCache.h"
#include "ui/KeyCaptureWording.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {

namespace {
constexpr char kRoutedFact[] = "Your keys route here now";
constexpr char kAutomationPrimerPrefix[] = "macOS will ask once to let Tavlo talk to ";
constexpr char kAutomationPrimerSuffix[] = ".";

// Where the desktop has several ways in for the media keys, the done step
// says which one took them, in place of the menu bar's fact.
using Fact = OnboardingViewContent::Fact;
constexpr char kAlmostTitle[] = "Almost.";
constexpr char kPortalFact[] = "Your desktop approved Tavlo's media keys";
constexpr char kX11Fact[] = "Media keys taken on the X display";
constexpr char kCommandsSubline[] = "Bind the media keys to Tavlo's commands.";
constexpr char kCommandsFact[] = "tavlo play-pause, tavlo next, tavlo previous";
constexpr char kKeyboardSettingsFact[] = "In your desktop's keyboard settings";
constexpr char kHeldSublinePrefix[] = "Another program holds ";
constexpr char kHeldSublineSuffix[] = ".";
constexpr char kHeldFact[] = "The desktop's media keys, or a player's helper";
constexpr char kBindInsteadFact[] = "Or bind tavlo play-pause, next, previous";
constexpr char kMusicSymbol[] = "music.note";
constexpr char kCheckSymbol[] = "checkmark.circle";
constexpr char kArrowSymbol[] = "arrow.right";
constexpr char kWarningSymbol[] = "exclamationmark.triangle";

void describeKeyCapture(const KeyCaptureStatus::Report& report, OnboardingViewContent& content) {
    using Way = KeyCaptureStatus::Way;
    OnboardingViewContent::Form& done = content.done;
    if (report.way == Way::portal) {
        done.facts.back() = {kCheckSymbol, kPortalFact};
        return;
    }
    if (report.way == Way::x11) {
        done.facts.back() = {kMusicSymbol, kX11Fact};
        return;
    }
    done.title = kAlmostTitle;
    if (!report.heldKey.empty()) {
        done.subline = kHeldSublinePrefix + report.heldKey + kHeldSublineSuffix;
        done.facts = {{kWarningSymbol, kHeldFact}, {kArrowSymbol, kBindInsteadFact}};
        return;
    }
    done.subline = kCommandsSubline;
    done.facts = {{kArrowSymbol, kCommandsFact}, {kArrowSymbol, kKeyboardSettingsFact}};
}
}  // namespace

struct OnboardingViewFeed::State {
    std::shared_ptr<OnboardingModel> model;
    std::function<void(const OnboardingViewContent&)> onChange;
    std::vector<Connection> connections;
};

OnboardingViewFeed::OnboardingViewFeed(std::shared_ptr<OnboardingModel> model,
                                       std::function<void(const OnboardingViewContent&)> onChange)
    : state_(std::make_unique<State>()) {
    state_->model = std::move(model);
    state_->onChange = std::move(onChange);
    OnboardingModel& m = *state_->model;
    auto changed = [state = state_.get(), this](const auto&) {
        if (state->onChange) {
            state->onChange(content());
        }
    };
    state_->connections.push_back(m.step().observe(changed));
    state_->connections.push_back(m.showReopenHelper().observe(changed));
    state_->connections.push_back(m.showTapFailed().observe(changed));
    state_->connections.push_back(m.routedPlayer().observe(changed));
    state_->connections.push_back(m.automationPrimerPlayerName().observe(changed));
}

OnboardingViewFeed::~OnboardingViewFeed() = default;

OnboardingViewContent OnboardingViewFeed::content() const {
    OnboardingModel& m = *state_->model;
    OnboardingViewContent content;
    content.step = m.step().get() == OnboardingModel::Step::done
                       ? OnboardingViewContent::Step::done
                       : OnboardingViewContent::Step::permission;
    content.showReopenHelper = m.showReopenHelper().get();
    content.showTapFailed = m.showTapFailed().get();
    if (const auto& routed = m.routedPlayer().get()) {
        content.routedPlayerName = routed->displayName;
        content.routedPlayerIcon = AppIconCache::icon(*routed);
        content.done.trayName = routed->displayName;
        content.done.facts.front().text = kRoutedFact;
    }
    if (const std::optional<KeyCaptureStatus::Report> report = m.keyCaptureReport()) {
        describeKeyCapture(*report, content);
    }
    content.automationPrimerPlayerName = m.automationPrimerPlayerName().get();
    if (const auto& name = content.automationPrimerPlayerName) {
        content.automationPrimer = kAutomationPrimerPrefix + *name + kAutomationPrimerSuffix;
    }
    return content;
}

void OnboardingViewFeed::perform(Action action) {
    OnboardingModel& m = *state_->model;
    switch (action) {
        case Action::openSystemSettings:
            m.openSystemSettings();
            break;
        case Action::fixAndRetry:
            m.fixAndRetry();
            break;
        case Action::skipPermission:
            m.skipPermission();
            break;
        case Action::quitAndReopen:
            m.quitAndReopen();
            break;
        case Action::finish:
            m.finish();
            break;
    }
}

}  // namespace tavlo
