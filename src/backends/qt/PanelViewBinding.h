#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtUiEngine.h"
#include "base/Signal.h"

namespace tavlo {

class PanelHostedView;

// Feeds a PanelViewAdaptor from the core's PanelHostedView: the content is
// computed afresh once per turn of the event loop after any of the observed
// objects changed (and when the appearance or reduce motion change), and the
// views' actions go back to the hosted view's callbacks. The gear's menu
// pops up under the gear in `window`. Main thread.
class PanelViewBinding final : public QObject {
    Q_OBJECT
  public:
    PanelViewBinding(QtUiEngine& ui, PanelHostedView& view, QWindow* window);
    ~PanelViewBinding() override;

    PanelViewAdaptor& adaptor() { return adaptor_; }
    // Computes the content now.
    void refresh();

  private:
    void refreshSoon();

    QtUiEngine& ui_;
    PanelHostedView& view_;
    QPointer<QWindow> window_;
    PanelViewAdaptor adaptor_;
    std::vector<Connection> connections_;
    bool refreshQueued_ = false;
};

}  // namespace tavlo
