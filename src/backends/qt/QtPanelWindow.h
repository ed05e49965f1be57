#pragma once

#include <QQuickWindow>
#include <QVariantAnimation>

#include <memory>

#include "backends/qt/QtHostedContent.h"
#include "backends/qt/QtUiEngine.h"
#include "platform/PanelWindow.h"
#include "platform/WindowContent.h"

namespace tavlo {

// The drop-down panel as a frameless Qt Quick window that stays on top, does
// not show in the task bar, is translucent outside its rounded background
// and leaves the shadow to the window system. Escape calls the cancel
// handler; a key with a modifier goes to the key-equivalent handler first;
// losing the focus calls the resign-key handler. Main thread.
class QtPanelWindow final : public PanelWindow {
  public:
    QtPanelWindow(QtUiEngine& ui, const Rect& contentRect, const WindowContent& content);
    ~QtPanelWindow() override;

    WindowID id() const override { return id_; }
    bool isVisible() override;
    Rect frame() override;
    void setFrame(const Rect& frame, bool display) override;
    void animateFrame(const Rect& frame, Duration duration,
                      std::function<void()> completion) override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;
    void invalidateShadow() override;
    void setOnCancel(std::function<void()> handler) override;
    void setOnResignKey(std::function<void()> handler) override;
    void setKeyEquivalentHandler(std::function<bool(const InputEvent&)> handler) override;

    QQuickWindow& window();
    // The root of the hosted view tree; null when it did not load.
    QQuickItem* root() { return content_->root(); }

  private:
    class Window;
    std::unique_ptr<Window> window_;
    std::unique_ptr<QtHostedContent> content_;
    std::unique_ptr<QVariantAnimation> animation_;
    WindowID id_ = 0;
};

}  // namespace tavlo
