#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "platform/Platform.h"
#include "platform/qt/QtEventMonitors.h"
#include "platform/qt/QtReduceMotionSetting.h"
#include "platform/qt/QtScreenGeometry.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/QtWindowFactory.h"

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

Connection installQtPlatform(Platform& platform, QtUiEngine& ui) {
    platform.statusBar = std::make_shared<QtStatusBar>();
    platform.windows = std::make_shared<QtWindowFactory>(ui);
    platform.eventMonitors = std::make_shared<QtEventMonitors>();
    platform.screens = std::make_shared<QtScreenGeometry>();
    auto reduceMotion = std::make_shared<QtReduceMotionSetting>();
    platform.reduceMotion = reduceMotion;

    QtTheme* theme = &ui.theme();
    theme->setAppearance(systemAppearance());
    theme->setReduceMotion(reduceMotion->isEnabled());
    auto palette = std::make_shared<PaletteWatcher>(*theme);
    auto motion = std::make_shared<Connection>(
        reduceMotion->observe([theme](const bool& enabled) { theme->setReduceMotion(enabled); }));
    return Connection([palette, motion]() mutable {
        palette.reset();
        motion->disconnect();
    });
}

}  // namespace tavlo
