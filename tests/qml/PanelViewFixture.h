#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtUiEngine.h"

namespace tavlo {

// What the QML tests reach as `fixture`: puts the panel's adaptor into a
// named state and records what the views hand back.
class PanelViewFixture final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int highlightClears READ highlightClears NOTIFY recorded)
    Q_PROPERTY(QString lastSelection READ lastSelection NOTIFY recorded)
    Q_PROPERTY(int selections READ selections NOTIFY recorded)
    Q_PROPERTY(int permissionActions READ permissionActions NOTIFY recorded)
    Q_PROPERTY(QString allowedBrowser READ allowedBrowser NOTIFY recorded)
    Q_PROPERTY(int primerDismissals READ primerDismissals NOTIFY recorded)
    Q_PROPERTY(int quits READ quits NOTIFY recorded)
    Q_PROPERTY(tavlo::PanelViewAdaptor* panel READ panel CONSTANT)

  public:
    explicit PanelViewFixture(PanelViewAdaptor& adaptor);

    // "routingOff", "pinnedIdle", "following", "runningNoInfo", "playing",
    // "playingFollowing" (Spotify plays, nothing pinned), "playingArtwork",
    // "paused" (the track, paused, with the panel open),
    // "highlighted", "needsGrant", "automation", "primer".
    Q_INVOKABLE void show(const QString& state);

    PanelViewAdaptor* panel() { return &adaptor_; }
    int highlightClears() const { return highlightClears_; }
    QString lastSelection() const { return lastSelection_; }
    int selections() const { return selections_; }
    int permissionActions() const { return permissionActions_; }
    QString allowedBrowser() const { return allowedBrowser_; }
    int primerDismissals() const { return primerDismissals_; }
    int quits() const { return quits_; }

  Q_SIGNALS:
    void recorded();

  private:
    PanelViewAdaptor& adaptor_;
    int highlightClears_ = 0;
    QString lastSelection_;
    int selections_ = 0;
    int permissionActions_ = 0;
    QString allowedBrowser_;
    int primerDismissals_ = 0;
    int quits_ = 0;
};

}  // namespace tavlo
