#include <gtest/gtest.h>

#include <QSize>

#include "backends/qt/QtTitledWindow.h"
#include "backends/qt/QtUiEngine.h"
#include "platform/WindowFactory.h"

namespace tavlo {
namespace {

// A titled window keeps the size its content was laid out for: the window
// manager can neither drag its edges nor maximise it, before or after the
// content sets its size.
TEST(QtTitledWindowTest, KeepsItsSizeAndCannotBeMaximised) {
    QtUiEngine ui;
    TitledWindowOptions options;
    options.contentRect = Rect{{0, 0}, Size{560, 420}};
    options.title = "Welcome to Tavlo";
    QtTitledWindow window(ui, options, WindowContent{});
    QWindow& shown = window.window();

    EXPECT_TRUE(shown.flags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(shown.flags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(shown.flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(shown.minimumSize(), QSize(560, 420));
    EXPECT_EQ(shown.maximumSize(), QSize(560, 420));

    window.setContentSize(Size{600, 480});
    EXPECT_EQ(shown.minimumSize(), QSize(600, 480));
    EXPECT_EQ(shown.maximumSize(), QSize(600, 480));
    EXPECT_EQ(shown.size(), QSize(600, 480));
}

}  // namespace
}  // namespace tavlo
