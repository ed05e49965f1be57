#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/qt/PanelRowListModel.h"
#include "backends/qt/QtImageStore.h"
#include "platform/Geometry.h"
#include "ui/panel/PanelViewContent.h"

namespace tavlo {

// What the panel's views hand back: the user's choices and the measured size.
// Each runs on the main thread; an unset one is skipped.
struct PanelViewActions {
    std::function<void(const std::optional<std::string>&)> selectTarget;
    std::function<void()> clearKeyboardHighlight;
    std::function<void(PanelViewContent::PermissionAction)> permission;
    std::function<void()> openAutomationSettings;
    std::function<void(const std::string& bundleID)> allowBrowser;
    std::function<void()> dismissBrowserPrimer;
    // The gear button was clicked; the point is where its menu goes, in the
    // window's top-down coordinates.
    std::function<void(Point)> showGearMenu;
    std::function<void()> quit;
    std::function<void(Size)> sizeChanged;
};

// The panel's content for QML (the `panel` property of PanelView and the
// views in it): properties with change signals over a PanelViewContent, and
// the invokable actions the views call. Holds no rule of its own. Main thread.
class PanelViewAdaptor final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString cardSubtitle READ cardSubtitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString cardArtwork READ cardArtwork NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool showsEqualizer READ showsEqualizer NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool equalizerAnimates READ equalizerAnimates NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString permissionText READ permissionText NOTIFY permissionChanged FINAL)
    Q_PROPERTY(bool hasAutomationWarning READ hasAutomationWarning NOTIFY automationChanged FINAL)
    Q_PROPERTY(QString automationTitle READ automationTitle NOTIFY automationChanged FINAL)
    Q_PROPERTY(QString automationExplanation READ automationExplanation NOTIFY automationChanged FINAL)
    Q_PROPERTY(QString automationHelp READ automationHelp NOTIFY automationChanged FINAL)
    Q_PROPERTY(bool hasPrimer READ hasPrimer NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString primerBundleID READ primerBundleID NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString primerBody READ primerBody NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString primerAllowTitle READ primerAllowTitle NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString primerQuestion READ primerQuestion NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString primerDismissTitle READ primerDismissTitle NOTIFY primerChanged FINAL)
    Q_PROPERTY(QString playersHeader READ playersHeader NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString playingChip READ playingChip NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString quitTitle READ quitTitle NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString quitHelp READ quitHelp NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString optionsName READ optionsName NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString keyCaptureLine READ keyCaptureLine NOTIFY labelsChanged FINAL)
    Q_PROPERTY(tavlo::PanelRowListModel* rows READ rows CONSTANT FINAL)
    QML_ELEMENT
    QML_UNCREATABLE("The interface makes the panel's adaptor.")

  public:
    explicit PanelViewAdaptor(std::shared_ptr<QtImageStore> images, QObject* parent = nullptr);

    // Shows `content`; each group of properties that changed signals once.
    void setContent(const PanelViewContent& content);
    const PanelViewContent& content() const { return content_; }
    void setActions(PanelViewActions actions) { actions_ = std::move(actions); }

    QString cardTitle() const;
    QString cardSubtitle() const;
    QString cardArtwork() const { return cardArtwork_; }
    bool showsEqualizer() const { return content_.card.showsEqualizer; }
    bool equalizerAnimates() const { return content_.card.equalizerAnimates; }
    QString permissionText() const;
    bool hasAutomationWarning() const { return content_.automationRow.has_value(); }
    QString automationTitle() const;
    QString automationExplanation() const;
    QString automationHelp() const;
    bool hasPrimer() const { return content_.primerRow.has_value(); }
    QString primerBundleID() const;
    QString primerBody() const;
    QString primerAllowTitle() const;
    QString primerQuestion() const;
    QString primerDismissTitle() const;
    QString playersHeader() const;
    QString playingChip() const;
    QString quitTitle() const;
    QString quitHelp() const;
    QString keyCaptureLine() const;
    QString optionsName() const;
    PanelRowListModel* rows() { return &rows_; }

    Q_INVOKABLE void activateRow(const QString& rowID);
    Q_INVOKABLE void clearKeyboardHighlight();
    Q_INVOKABLE void activatePermissionWarning();
    Q_INVOKABLE void openAutomationSettings();
    Q_INVOKABLE void allowBrowser();
    Q_INVOKABLE void dismissBrowserPrimer();
    Q_INVOKABLE void showGearMenu(qreal x, qreal y);
    Q_INVOKABLE void quit();
    Q_INVOKABLE void reportSize(qreal width, qreal height);

  Q_SIGNALS:
    void cardChanged();
    void permissionChanged();
    void automationChanged();
    void primerChanged();
    void labelsChanged();

  private:
    std::shared_ptr<QtImageStore> images_;
    PanelViewContent content_;
    QString cardArtwork_;
    PanelRowListModel rows_;
    PanelViewActions actions_;
};

}  // namespace tavlo
