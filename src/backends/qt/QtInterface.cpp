#include "backends/qt/QtInterface.h"

#include <QApplication>

#include "backends/qt/QtApplicationLoop.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtUiEngine.h"
#include "base/Signal.h"
#include "platform/Platform.h"

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo {

std::shared_ptr<ApplicationLoop> makeQtApplicationLoop(int& argc, char** argv) {
    return std::make_shared<QtApplicationLoop>(argc, argv,
                                               QtApplicationLoop::MainQueue::pumpedByOwner);
}

void installQtInterface(Platform& platform, const std::function<void(Platform&)>& native) {
    QtUiEngine::configureApplication(*qApp);
    // Lives as long as the process: the windows it draws do.
    auto* ui = new QtUiEngine();
    installQtServices(platform, *ui);
    if (native) {
        native(platform);
    }
    // A native window style puts the system's material behind the views.
    ui->theme().setNativeMaterial(platform.nativeWindowStyle != nullptr);
    static Connection themeFollows = followSystemSettings(platform, ui->theme());
}

}  // namespace tavlo
