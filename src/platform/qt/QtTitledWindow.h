#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "platform/TitledWindow.h"

class QQmlContext;
class QQuickItem;
class QQuickWindow;

namespace tavlo {

class QtUiEngine;

// A titled window on a Qt Quick window: the system draws its frame and title
// bar; the view tree fills the content on the rounded glass background.
// Closing by the system's close button or by close() runs the will-close
// handler first, then hides the window. Main thread.
class QtTitledWindow final : public TitledWindow {
  public:
    // Shows `rootQml` (a QML document importing Tavlo.Ui) with the context
    // properties the caller put into `context`, which the window then owns.
    QtTitledWindow(QtUiEngine& ui, const QString& title, Size contentSize,
                   const QByteArray& rootQml, QQmlContext* context);
    ~QtTitledWindow() override;
    QtTitledWindow(const QtTitledWindow&) = delete;
    QtTitledWindow& operator=(const QtTitledWindow&) = delete;

    void setContentSize(Size size) override;
    void center() override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void close() override;
    void setOnWillClose(std::function<void()> handler) override {
        onWillClose_ = std::move(handler);
    }

  private:
    void willClose();

    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQmlContext> context_;
    std::unique_ptr<QObject> root_;
    std::function<void()> onWillClose_;
    bool closing_ = false;
};

}  // namespace tavlo
