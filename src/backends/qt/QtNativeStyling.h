#pragma once

#include <QObject>
#include <QWindow>

#include <cstdint>
#include <functional>

namespace tavlo {

// Applies a native window style to a Qt window whenever Qt may have made or
// reset its native window: at once, when its platform surface is created,
// and on each showing, before and after Qt orders it front (Qt makes a new
// native window while showing when the old one no longer fits the window's
// kind). Not on painting: a style may itself ask for a repaint. The style is
// given the window's native view (winId()). Lives as long as the window,
// which owns it. Main thread.
class QtNativeStyling final : public QObject {
  public:
    using Style = std::function<void(std::uintptr_t nativeView)>;

    // Creates the native window if there is none yet, styles it, and keeps
    // styling `window` until it goes away.
    static void attach(QWindow& window, Style style);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QtNativeStyling(QWindow& window, Style style);
    void apply();

    QWindow& window_;
    Style style_;
};

}  // namespace tavlo
