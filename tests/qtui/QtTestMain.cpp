// Runs the Qt backend's tests inside one offscreen application.
#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>

#include "backends/qt/QtUiEngine.h"

Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

int main(int argc, char** argv) {
    tavlo::QtUiEngine::prepareOffscreen(1);
    QApplication application(argc, argv);
    tavlo::QtUiEngine::configureApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
