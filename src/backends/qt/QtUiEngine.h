#pragma once

#include <QQmlEngine>

#include <memory>

#include "backends/qt/QtImageStore.h"
#include "backends/qt/QtTheme.h"

class QGuiApplication;

namespace tavlo {

// The QML engine the views run in, with what every view reaches: the
// `Theme` singleton (QtTheme), the "image://tavlo" provider and the Tavlo.Ui
// module. Main thread; one per process is enough.
class QtUiEngine {
  public:
    QtUiEngine();
    QtUiEngine(const QtUiEngine&) = delete;
    QtUiEngine& operator=(const QtUiEngine&) = delete;

    QQmlEngine& engine() { return engine_; }
    QtTheme& theme() { return theme_; }
    const std::shared_ptr<QtImageStore>& images() { return images_; }

    // Gives `engine` what the views reach: the module's import path, `theme`
    // as `Theme` and the image provider over `images`. For an engine made
    // elsewhere (a test runner's).
    static void prepare(QQmlEngine& engine, QtTheme& theme, std::shared_ptr<QtImageStore> images);
    // Sets the application font: on macOS the system's own, elsewhere Inter
    // where it is installed, standing in for it. Call once the application
    // exists.
    static void configureApplication(QGuiApplication& application);
    // Prepares the environment for QML under the offscreen platform before the
    // application is made: the software renderer, 96 dots per inch, and
    // `scale` device pixels per point.
    static void prepareOffscreen(double scale);

  private:
    QQmlEngine engine_;
    QtTheme theme_{nullptr};
    std::shared_ptr<QtImageStore> images_ = std::make_shared<QtImageStore>();
};

}  // namespace tavlo
