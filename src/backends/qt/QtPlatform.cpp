#include "backends/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "backends/qt/QtEventMonitors.h"
#include "backends/qt/QtImageDecoder.h"
#include "backends/qt/QtReduceMotionSetting.h"
#include "backends/qt/QtScreenGeometry.h"
#include "backends/qt/QtStatusBar.h"
#include "backends/qt/QtWindowFactory.h"
#include "platform/Platform.h"
#include "platform/RecentImageDecoder.h"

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

void installQtServices(Platform& platform, QtUiEngine& ui) {
    platform.statusBar = std::make_shared<QtStatusBar>();
    platform.windows = std::make_shared<QtWindowFactory>(ui);
    platform.eventMonitors = std::make_shared<QtEventMonitors>();
    platform.screens = std::make_shared<QtScreenGeometry>();
    platform.reduceMotion = std::make_shared<QtReduceMotionSetting>();
    platform.imageDecoder =
        std::make_shared<RecentImageDecoder>(std::make_shared<QtImageDecoder>());
}

Connection followSystemSettings(Platform& platform, QtTheme& theme) {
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

Connection installQtPlatform(Platform& platform, QtUiEngine& ui) {
    installQtServices(platform, ui);
    return followSystemSettings(platform, ui.theme());
}

}  // namespace tavlo
