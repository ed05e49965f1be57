#pragma once

#include <QImage>

#include <functional>

class QQuickItem;

#include "backends/qt/QtUiEngine.h"
#include "ui/Appearance.h"
#include "ui/panel/PanelViewContent.h"

namespace tavlo {

// Draws the real panel for `content` the way a user sees it: under a menu
// bar with the status item pressed, on a desktop backdrop, with the window's
// shadow. Main thread; needs the application (offscreen is enough).
namespace PanelPicture {

// Runs on the loaded tree before the picture is taken (to open a fold, say);
// it may wait for animations by running the event loop.
using Prepare = std::function<void(QQuickItem& root)>;

// The panel window's own pixels: the view tree on its glass background.
QImage renderPanel(QtUiEngine& ui, const PanelViewContent& content, const Prepare& prepare = {});
// renderPanel() in the appearance, composed onto a backdrop.
QImage renderScene(QtUiEngine& ui, const PanelViewContent& content, Appearance appearance,
                   const Prepare& prepare = {});

}  // namespace PanelPicture

}  // namespace tavlo
