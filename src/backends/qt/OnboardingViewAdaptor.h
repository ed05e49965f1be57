#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "ui/onboarding/OnboardingViewContent.h"
#include "ui/onboarding/OnboardingViewFeed.h"

namespace tavlo {

class OnboardingModel;
class QtImageStore;

// The onboarding model as the views read it (QML: `onboarding`): each
// published property with a change signal, and the model's actions. It
// follows the model for as long as both live. Main thread.
class OnboardingViewAdaptor final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool showReopenHelper READ showReopenHelper NOTIFY showReopenHelperChanged)
    Q_PROPERTY(bool showTapFailed READ showTapFailed NOTIFY showTapFailedChanged)
    Q_PROPERTY(bool hasRoutedPlayer READ hasRoutedPlayer NOTIFY routedPlayerChanged)
    Q_PROPERTY(QString routedPlayerName READ routedPlayerName NOTIFY routedPlayerChanged)
    Q_PROPERTY(QString routedPlayerIcon READ routedPlayerIcon NOTIFY routedPlayerChanged)
    Q_PROPERTY(QString automationPrimerPlayerName READ automationPrimerPlayerName NOTIFY
                   automationPrimerPlayerNameChanged)

  public:
    OnboardingViewAdaptor(std::shared_ptr<OnboardingModel> model,
                          std::shared_ptr<QtImageStore> images, QObject* parent = nullptr);

    // "permission" or "done".
    QString step() const;
    bool showReopenHelper() const { return content_.showReopenHelper; }
    bool showTapFailed() const { return content_.showTapFailed; }
    bool hasRoutedPlayer() const { return content_.routedPlayerName.has_value(); }
    QString routedPlayerName() const;
    // The routed player's application icon as an image source; empty when
    // there is no player or it has no location.
    QString routedPlayerIcon() const;
    // Empty when there is no primer to show.
    QString automationPrimerPlayerName() const;

    Q_INVOKABLE void openSystemSettings();
    Q_INVOKABLE void fixAndRetry();
    Q_INVOKABLE void skipPermission();
    Q_INVOKABLE void quitAndReopen();
    Q_INVOKABLE void finish();

  Q_SIGNALS:
    void stepChanged();
    void showReopenHelperChanged();
    void showTapFailedChanged();
    void routedPlayerChanged();
    void automationPrimerPlayerNameChanged();

  private:
    void update(const OnboardingViewContent& content);

    std::shared_ptr<QtImageStore> images_;
    OnboardingViewContent content_;
    OnboardingViewFeed feed_;
};

}  // namespace tavlo
