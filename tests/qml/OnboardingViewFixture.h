#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "backends/qt/OnboardingViewAdaptor.h"
#include "backends/qt/QtImageStore.h"

namespace tavlo {

class OnboardingModel;
class SimWorkspace;

// What the onboarding QML tests reach as `onboardingFixture`: a real
// onboarding model in a named state, its adaptor for the views, how often
// the model finished, and what the simulated Mac was asked to open.
class OnboardingViewFixture final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavlo::OnboardingViewAdaptor* onboarding READ onboarding NOTIFY reset)
    Q_PROPERTY(int finishes READ finishes NOTIFY finished)

  public:
    OnboardingViewFixture(std::shared_ptr<QtImageStore> images, SimWorkspace& workspace);
    ~OnboardingViewFixture() override;

    // A fresh model in the state named: "permission", "reopenHelper",
    // "tapFailed", "done" (routed to Spotify, with the Automation question)
    // or "doneNoPlayer".
    Q_INVOKABLE void show(const QString& state);
    // The model's step now: "permission" or "done".
    Q_INVOKABLE QString step() const;
    // How many addresses and applications the simulated workspace opened
    // (System Settings among them).
    Q_INVOKABLE int openings() const;

    OnboardingViewAdaptor* onboarding() { return adaptor_.get(); }
    int finishes() const { return finishes_; }

  Q_SIGNALS:
    void reset();
    void finished();

  private:
    std::shared_ptr<QtImageStore> images_;
    SimWorkspace& workspace_;
    std::shared_ptr<OnboardingModel> model_;
    std::unique_ptr<OnboardingViewAdaptor> adaptor_;
    int finishes_ = 0;
};

}  // namespace tavlo
