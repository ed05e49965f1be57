#include "backends/qt/QtSystemSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <memory>

#include "backends/qt/QtTheme.h"
#include "base/ThreadCheck.h"
#include "platform/Platform.h"
#include "platform/ReduceMotionSetting.h"

namespace tavlo {

namespace {

// A dark window background means a dark appearance.
Appearance systemAppearance() {
    QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

// Follows the application's palette: each change sets the theme's appearance.
class PaletteWatcher final : public QObject {
  public:
    explicit PaletteWatcher(QtTheme& theme) : theme_(theme) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationPaletteChange) {
            theme_.setAppearance(systemAppearance());
        }
        return false;
    }

  private:
    QtTheme& theme_;
};

}  // namespace

Connection followSystemSettings(Platform& platform, QtTheme& theme) {
    TAVLO_CHECK_MAIN_THREAD("followSystemSettings");
    QtTheme* followed = &theme;
    std::shared_ptr<ReduceMotionSetting> reduceMotion = platform.reduceMotion;
    followed->setAppearance(systemAppearance());
    followed->setReduceMotion(reduceMotion->isEnabled());
    auto palette = std::make_shared<PaletteWatcher>(*followed);
    auto motion = std::make_shared<Connection>(reduceMotion->observe(
        [followed](const bool& enabled) { followed->setReduceMotion(enabled); }));
    return Connection([palette, motion, reduceMotion]() mutable {
        palette.reset();
        motion->disconnect();
    });
}

}  // namespace tavlo
