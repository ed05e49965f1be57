#include "backends/qt/QtInterface.h"

#include <QApplication>

#include "backends/qt/QtApplicationLoop.h"
#include "backends/qt/QtEventMonitors.h"
#include "backends/qt/QtImageDecoder.h"
#include "backends/qt/QtReduceMotionSetting.h"
#include "backends/qt/QtScreenGeometry.h"
#include "backends/qt/QtStatusBar.h"
#include "backends/qt/QtSystemSettings.h"
#include "backends/qt/QtUiEngine.h"
#include "backends/qt/QtWindowFactory.h"
#include "base/Signal.h"
#include "base/ThreadCheck.h"
#include "platform/Platform.h"
#include "platform/RecentImageDecoder.h"

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo {

std::shared_ptr<ApplicationLoop> makeQtApplicationLoop(int& argc, char** argv) {
    return std::make_shared<QtApplicationLoop>(argc, argv,
                                               QtApplicationLoop::MainQueue::pumpedByOwner);
}

void installQtInterface(Platform& platform, const std::function<void(Platform&)>& native) {
    TAVLO_CHECK_MAIN_THREAD("installQtInterface");
    QtUiEngine::configureApplication(*qApp);
    // Lives as long as the process: the windows it draws do.
    auto* ui = new QtUiEngine();
    platform.statusBar = std::make_shared<QtStatusBar>();
    platform.eventMonitors = std::make_shared<QtEventMonitors>();
    platform.screens = std::make_shared<QtScreenGeometry>();
    platform.reduceMotion = std::make_shared<QtReduceMotionSetting>();
    platform.imageDecoder =
        std::make_shared<RecentImageDecoder>(std::make_shared<QtImageDecoder>());
    if (native) {
        native(platform);
    }
    platform.windows = std::make_shared<QtWindowFactory>(*ui, platform.nativeWindowStyle);
    // A native window style puts the system's material behind the views.
    ui->theme().setNativeMaterial(platform.nativeWindowStyle != nullptr);
    static Connection themeFollows = followSystemSettings(platform, ui->theme());
}

}  // namespace tavlo
