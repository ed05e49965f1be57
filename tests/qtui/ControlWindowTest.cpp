#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>

#include "ControlWindow.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimWorkspace.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using ControlWindowTest = SimFixture;

QPushButton* buttonNamed(ControlWindow& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The tab buttons act on the chosen tab: without one they are disabled, and
// a refresh that finds a tab enables them.
TEST_F(ControlWindowTest, TheTabButtonsWaitForATab) {
    ControlWindow window(*mac, {});
    QPushButton* play = buttonNamed(window, QStringLiteral("Make the tab play"));
    QPushButton* stop = buttonNamed(window, QStringLiteral("Stop the tab"));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(stop->isEnabled());

    mac->browsers().addBrowser("com.google.Chrome", "Google Chrome");
    mac->workspace().launch("com.google.Chrome", "Google Chrome");
    mac->browsers().openTab("com.google.Chrome",
                            {"https://www.youtube.com/watch?v=b1", "Blue Monday", false});
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Refresh")) {
            button->click();
        }
    }
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
}

}  // namespace
}  // namespace tavlo
