#include "backends/qt/OnboardingViewAdaptor.h"

#include <utility>

#include "backends/qt/QtImageStore.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {
// The tray's mark is 26 points square.
constexpr const char* kIconSourceFormat = "image://tavlo/image/%1/0/26";

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QVariantMap formFor(const OnboardingViewContent::Form& form) {
    QVariantList facts;
    for (const OnboardingViewContent::Fact& fact : form.facts) {
        facts.push_back(QVariantMap{{QStringLiteral("symbol"), text(fact.symbol)},
                                    {QStringLiteral("text"), text(fact.text)}});
    }
    return {{QStringLiteral("title"), text(form.title)},
            {QStringLiteral("subline"), text(form.subline)},
            {QStringLiteral("primaryTitle"), text(form.primaryTitle)},
            {QStringLiteral("trayName"), text(form.trayName)},
            {QStringLiteral("facts"), facts}};
}
}  // namespace

OnboardingViewAdaptor::OnboardingViewAdaptor(std::shared_ptr<OnboardingModel> model,
                                             std::shared_ptr<QtImageStore> images, QObject* parent)
    : QObject(parent),
      images_(std::move(images)),
      feed_(std::move(model), [this](const OnboardingViewContent& c) { update(c); }) {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    content_ = feed_.content();
}

void OnboardingViewAdaptor::update(const OnboardingViewContent& content) {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    OnboardingViewContent old = std::exchange(content_, content);
    if (old.step != content.step) {
        Q_EMIT stepChanged();
    }
    if (old.showReopenHelper != content.showReopenHelper) {
        Q_EMIT showReopenHelperChanged();
    }
    if (old.showTapFailed != content.showTapFailed) {
        Q_EMIT showTapFailedChanged();
    }
    if (old.routedPlayerName != content.routedPlayerName ||
        old.routedPlayerIcon != content.routedPlayerIcon) {
        Q_EMIT routedPlayerChanged();
    }
    if (old.automationPrimerPlayerName != content.automationPrimerPlayerName ||
        old.automationPrimer != content.automationPrimer) {
        Q_EMIT automationPrimerPlayerNameChanged();
    }
    if (!(old.done == content.done)) {
        Q_EMIT doneChanged();
    }
}

QString OnboardingViewAdaptor::step() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return content_.step == OnboardingViewContent::Step::done ? QStringLiteral("done")
                                                              : QStringLiteral("permission");
}

QString OnboardingViewAdaptor::routedPlayerName() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.routedPlayerName);
}

QString OnboardingViewAdaptor::routedPlayerIcon() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    QString key = images_->keyFor(content_.routedPlayerIcon);
    return key.isEmpty() ? QString() : QString::fromLatin1(kIconSourceFormat).arg(key);
}

QString OnboardingViewAdaptor::automationPrimerPlayerName() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.automationPrimerPlayerName);
}

QString OnboardingViewAdaptor::automationPrimer() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.automationPrimer);
}
QVariant OnboardingViewAdaptor::waiting() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return formFor(content_.waiting);
}
QVariant OnboardingViewAdaptor::tapFailed() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return formFor(content_.tapFailed);
}
QVariant OnboardingViewAdaptor::done() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return formFor(content_.done);
}
QString OnboardingViewAdaptor::waitingLine() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.waitingLine);
}
QString OnboardingViewAdaptor::laterTitle() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.laterTitle);
}
QString OnboardingViewAdaptor::reopenSettingsTitle() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.reopenSettingsTitle);
}
QString OnboardingViewAdaptor::fixAndRetryTitle() const {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    return text(content_.fixAndRetryTitle);
}

void OnboardingViewAdaptor::openSystemSettings() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    feed_.perform(OnboardingViewFeed::Action::openSystemSettings);
}

void OnboardingViewAdaptor::fixAndRetry() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    feed_.perform(OnboardingViewFeed::Action::fixAndRetry);
}

void OnboardingViewAdaptor::skipPermission() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    feed_.perform(OnboardingViewFeed::Action::skipPermission);
}

void OnboardingViewAdaptor::quitAndReopen() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    feed_.perform(OnboardingViewFeed::Action::quitAndReopen);
}

void OnboardingViewAdaptor::finish() {
    TAVLO_CHECK_MAIN_THREAD("OnboardingViewAdaptor");
    feed_.perform(OnboardingViewFeed::Action::finish);
}

}  // namespace tavlo
