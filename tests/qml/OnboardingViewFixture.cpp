#include "OnboardingViewFixture.h"

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {

OnboardingViewFixture::OnboardingViewFixture(std::shared_ptr<QtImageStore> images,
                                             SimWorkspace& workspace)
    : images_(std::move(images)), workspace_(workspace) {
    show(QStringLiteral("permission"));
}

OnboardingViewFixture::~OnboardingViewFixture() = default;

void OnboardingViewFixture::show(const QString& state) {
    model_ = OnboardingModel::make(OnboardingModel::Services::of(platform()), [this] {
        ++finishes_;
        Q_EMIT finished();
    });
    using Step = OnboardingModel::Step;
    if (state == "reopenHelper") {
        model_->showReopenHelper().set(true);
    } else if (state == "tapFailed") {
        model_->isTrusted().set(true);
        model_->showTapFailed().set(true);
    } else if (state == "done") {
        model_->routedPlayer().set(TargetAppRegistry::app("spotify"));
        model_->automationPrimerPlayerName().set(std::string("Spotify"));
        model_->step().set(Step::done);
    } else if (state == "doneNoPlayer") {
        model_->step().set(Step::done);
    }
    // The old adaptor goes once the views have the new one.
    auto previous = std::move(adaptor_);
    adaptor_ = std::make_unique<OnboardingViewAdaptor>(model_, images_);
    Q_EMIT reset();
}

int OnboardingViewFixture::openings() const {
    return static_cast<int>(workspace_.opened().size());
}

QString OnboardingViewFixture::step() const {
    return model_->step().get() == OnboardingModel::Step::done ? QStringLiteral("done")
                                                               : QStringLiteral("permission");
}

}  // namespace tavlo
