#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

#include "ui/onboarding/OnboardingViewContent.h"
#include "ui/onboarding/OnboardingViewFeed.h"

namespace tavlo {

class OnboardingModel;
class QtImageStore;

// The onboarding model as the views read it (the `onboarding` property of
// OnboardingView and the views in it): each published property with a
// change signal, the texts of both steps, and the model's actions. It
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
    Q_PROPERTY(
        QString automationPrimer READ automationPrimer NOTIFY automationPrimerPlayerNameChanged)
    // A step's form: {title, subline, primaryTitle, trayName, facts: [{symbol, text}]}.
    // Only the done step's follows the model.
    Q_PROPERTY(QVariant waiting READ waiting CONSTANT)
    Q_PROPERTY(QVariant tapFailed READ tapFailed CONSTANT)
    Q_PROPERTY(QVariant done READ done NOTIFY doneChanged)
    Q_PROPERTY(QString waitingLine READ waitingLine CONSTANT)
    Q_PROPERTY(QString laterTitle READ laterTitle CONSTANT)
    Q_PROPERTY(QString reopenSettingsTitle READ reopenSettingsTitle CONSTANT)
    Q_PROPERTY(QString fixAndRetryTitle READ fixAndRetryTitle CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The interface makes the onboarding window's adaptor.")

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
    // The done step's quiet line; empty when there is none.
    QString automationPrimer() const;
    QVariant waiting() const;
    QVariant tapFailed() const;
    QVariant done() const;
    QString waitingLine() const;
    QString laterTitle() const;
    QString reopenSettingsTitle() const;
    QString fixAndRetryTitle() const;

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
    void doneChanged();

  private:
    void update(const OnboardingViewContent& content);

    std::shared_ptr<QtImageStore> images_;
    OnboardingViewContent content_;
    OnboardingViewFeed feed_;
};

}  // namespace tavlo
