#pragma once

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

#include "backends/qt/PanelViewBinding.h"
#include "backends/qt/QtUiEngine.h"
#include "platform/WindowContent.h"

namespace tavlo {

// A window's view tree on its glass background, loaded into a window's
// content item and sized with the window: the panel's views over a
// PanelHostedView, or any Tavlo.Ui type over a QtHostedView. Main thread.
class QtHostedContent {
  public:
    QtHostedContent(QtUiEngine& ui, QQuickWindow& window, const WindowContent& content);
    ~QtHostedContent();
    QtHostedContent(const QtHostedContent&) = delete;
    QtHostedContent& operator=(const QtHostedContent&) = delete;

    // The root item; null when the tree did not load (the reason is on stderr).
    QQuickItem* root() { return root_; }

  private:
    // The tree's description holds the object its views reach.
    std::shared_ptr<HostedView> view_;
    std::unique_ptr<PanelViewBinding> panelBinding_;
    std::unique_ptr<QObject> object_;
    QQuickItem* root_ = nullptr;
};

}  // namespace tavlo
