#pragma once

#include <QQuickWindow>
#include <QSize>

#include <memory>

#include "backends/qt/QtHostedContent.h"
#include "platform/TitledWindow.h"
#include "platform/WindowFactory.h"

namespace tavlo {

// An ordinary Qt Quick window with a title bar; closing hides it and runs the
// will-close handler first. Main thread.
class QtTitledWindow final : public TitledWindow {
  public:
    QtTitledWindow(QtUiEngine& ui, const TitledWindowOptions& options,
                   const WindowContent& content);
    ~QtTitledWindow() override;

    void setContentSize(Size size) override;
    void center() override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void close() override;
    void setOnWillClose(std::function<void()> handler) override;

    QQuickWindow& window();

  private:
    class Window;
    // Fixes the window's size at `size`.
    void keepSize(QSize size);
    std::unique_ptr<Window> window_;
    std::unique_ptr<QtHostedContent> content_;
};

}  // namespace tavlo
