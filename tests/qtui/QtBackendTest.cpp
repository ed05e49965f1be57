#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QScreen>
#include <QWindow>

#include "backends/qt/QtEventMonitors.h"
#include "backends/qt/QtInputEvents.h"
#include "backends/qt/QtPanelWindow.h"
#include "backends/qt/QtReduceMotionSetting.h"
#include "backends/qt/QtScreenCoordinates.h"
#include "backends/qt/QtSystemSettings.h"
#include "backends/qt/QtUiEngine.h"
#include "backends/qt/QtWindowFactory.h"
#include "backends/sim/SimReduceMotionSetting.h"
#include "backends/sim/SimStatusBar.h"
#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "platform/NativeWindowStyle.h"
#include "platform/TitledWindow.h"
#include "support/SimFixture.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/TavloPanel.h"

namespace tavlo {
namespace {

void processEvents() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

TEST(QtScreenCoordinatesTest, FlipsAroundThePrimaryScreen) {
    double height = QGuiApplication::primaryScreen()->geometry().height();
    Rect screen{{100, 50}, {300, 200}};
    QRectF qt = QtScreenCoordinates::toQt(screen);
    EXPECT_DOUBLE_EQ(qt.y(), height - 250);
    EXPECT_EQ(QtScreenCoordinates::toScreen(qt), screen);
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
    std::uint64_t flags;
    std::string characters;
};

class QtInputEventsTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(QtInputEventsTest, KeysAsThePlatformsEvents) {
    const KeyCase& c = GetParam();
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromStdString(c.characters));
    auto input = QtInputEvents::translate(event, nullptr);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->type, InputEventType::keyDown);
    EXPECT_EQ(input->keyCode, c.code);
    EXPECT_EQ(input->modifierFlags, c.flags);
    EXPECT_EQ(input->charactersIgnoringModifiers, c.characters);
}

constexpr std::uint64_t kArrow = ModifierFlags::kNumericPad | ModifierFlags::kFunction;
INSTANTIATE_TEST_SUITE_P(
    Keys, QtInputEventsTest,
    ::testing::Values(
        KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, 125, kArrow, ""},
        KeyCase{"Up", Qt::Key_Up, Qt::NoModifier, 126, kArrow, ""},
        KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, 48, 0, "\t"},
        KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, 36, ModifierFlags::kShift, "\r"},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 76, ModifierFlags::kNumericPad,
                "\r"},
        KeyCase{"CommandQ", Qt::Key_Q, Qt::MetaModifier, 12, ModifierFlags::kCommand, "q"}),
    [](const auto& param) { return std::string(param.param.name); });

// The real views in a Qt window, driven by the core's panel controller.
class QtPanelTest : public SimFixture {
  protected:
    QtPanelTest() {
        mac->workspace().install("com.spotify.client", "Spotify");
        platform().windows = std::make_shared<QtWindowFactory>(ui, nullptr);
        platform().eventMonitors = monitors;
        controller = PanelController::create(PanelController::Services::of(platform()));
        rt().runUntilIdle();
        processEvents();
    }
    ~QtPanelTest() override {
        controller.reset();
        processEvents();
    }

    QtPanelWindow& window() { return dynamic_cast<QtPanelWindow&>(controller->panel()->window()); }

    QtUiEngine ui;
    std::shared_ptr<QtEventMonitors> monitors = std::make_shared<QtEventMonitors>();
    std::shared_ptr<PanelController> controller;
};

TEST_F(QtPanelTest, ViewsLoadAndTheWindowFollowsTheirSize) {
    ASSERT_NE(controller->panel(), nullptr);
    ASSERT_NE(window().root(), nullptr);
    EXPECT_TRUE(window().window().flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window().window().flags().testFlag(Qt::WindowStaysOnTopHint));
    // The content measured itself and the panel took that size: 300 wide, as
    // high as its content (less than the first 360).
    Rect frame = window().frame();
    EXPECT_DOUBLE_EQ(frame.size.width, 300);
    EXPECT_GT(frame.size.height, 100);
    EXPECT_LT(frame.size.height, 360);
}

TEST_F(QtPanelTest, AnotherPlayerGrowsTheOpenPanelByARow) {
    // Without motion the resize lands at once (an animation would run on
    // the real clock).
    mac->reduceMotion().setEnabled(true);
    auto item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    controller->toggle(item->button());
    processEvents();
    double before = window().frame().size.height;
    mac->workspace().install("com.apple.Music", "Music");
    controller->viewModel().detectedPlayers.set(
        {*TargetAppRegistry::app("spotify"), *TargetAppRegistry::app("music")});
    // Qt lays the views out at its next frame: wait for that, as QTRY_COMPARE
    // does, bounded.
    QElapsedTimer frame;
    frame.start();
    while (window().frame().size.height == before && frame.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_DOUBLE_EQ(window().frame().size.height, before + 37);
}

TEST_F(QtPanelTest, OpensAndClosesAsTheControllerSays) {
    auto item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    controller->toggle(item->button());
    processEvents();
    EXPECT_TRUE(window().isVisible());
    controller->toggle(item->button());
    processEvents();
    EXPECT_FALSE(window().isVisible());
}

TEST_F(QtPanelTest, LocalKeyMonitorSwallowsBeforeTheWindow) {
    int seen = 0;
    auto token = monitors->addLocalMonitor({InputEventType::keyDown}, [&](const InputEvent& e) {
        ++seen;
        EXPECT_EQ(e.keyCode, 48);
        EXPECT_EQ(e.window, window().id());
        return MonitorDisposition::swallow;
    });
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    bool delivered = QCoreApplication::sendEvent(&window().window(), &tab);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(delivered);
    monitors->removeMonitor(token);
    QCoreApplication::sendEvent(&window().window(), &tab);
    EXPECT_EQ(seen, 1);
}

TEST_F(QtPanelTest, EscapeInTheWindowCancels) {
    auto item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    controller->toggle(item->button());
    processEvents();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window().window(), &escape);
    processEvents();
    EXPECT_FALSE(window().isVisible());
}

// Where a native backend installs its own reduce-motion setting over the
// interface's, the views' theme follows the one the platform ends up with,
// until the returned connection ends.
using QtThemeTest = SimFixture;

TEST_F(QtThemeTest, FollowsTheReduceMotionSettingInstalledLast) {
    QtUiEngine ui;
    platform().reduceMotion = std::make_shared<QtReduceMotionSetting>();
    auto native = std::make_shared<SimReduceMotionSetting>();
    native->setEnabled(true);
    platform().reduceMotion = native;
    Connection follows = followSystemSettings(platform(), ui.theme());
    EXPECT_TRUE(ui.theme().reduceMotion());
    native->setEnabled(false);
    EXPECT_FALSE(ui.theme().reduceMotion());
    follows.disconnect();
    native->setEnabled(true);
    EXPECT_FALSE(ui.theme().reduceMotion());
}

// The views' Theme is the engine's own theme, so the appearance set on it
// reaches them (a theme QML made for itself would stay light).
TEST(QtUiEngineTest, ViewsSeeTheEnginesTheme) {
    QtUiEngine ui;
    ui.theme().setAppearance(Appearance::dark);
    QQmlComponent component(&ui.engine());
    component.setData(
        "import QtQuick\nimport Tavlo.Ui\nQtObject { property bool dark: Theme.dark }",
        QUrl(QStringLiteral("qrc:/tavlo/ThemeProbe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_NE(probe, nullptr) << component.errorString().toStdString();
    EXPECT_TRUE(probe->property("dark").toBool());
    ui.theme().setAppearance(Appearance::light);
    EXPECT_FALSE(probe->property("dark").toBool());
}

// Over a native window style, the views' background is clear so the
// system's material shows; without one they paint their own near-opaque one.
TEST_F(QtThemeTest, GlassIsClearOverTheNativeMaterial) {
    QtUiEngine ui;
    int changed = 0;
    QObject::connect(&ui.theme(), &QtTheme::appearanceChanged, [&] { ++changed; });
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        ui.theme().setAppearance(appearance);
        ui.theme().setNativeMaterial(false);
        EXPECT_GT(ui.theme().glass().alphaF(), 0.9f);
        ui.theme().setNativeMaterial(true);
        EXPECT_EQ(ui.theme().glass().alpha(), 0);
    }
    int before = changed;
    ui.theme().setNativeMaterial(true);
    EXPECT_EQ(changed, before) << "no change, no signal";
    ui.theme().setNativeMaterial(false);
    EXPECT_EQ(changed, before + 1);
}

// Records each styling: which native view, panel or titled.
class RecordingWindowStyle final : public NativeWindowStyle {
  public:
    void stylePanel(std::uintptr_t nativeView, int level, const WindowContent& content) override {
        views.push_back(nativeView);
        EXPECT_EQ(level, WindowFactory::kPopUpMenuWindowLevel);
        EXPECT_EQ(content.view, nullptr) << "the style is given the look, not the tree";
    }
    void styleTitledWindow(std::uintptr_t nativeView, const TitledWindowOptions& options,
                           const WindowContent&) override {
        views.push_back(nativeView);
        EXPECT_EQ(options.title, "Styled");
    }
    std::vector<std::uintptr_t> views;
};

// The native style reaches a window once Qt has made its native window, and
// again on each showing, when Qt may have made it anew or reset it; the
// style is given the window's own native view each time.
class QtNativeStylingTest : public SimFixture {
  protected:
    QtNativeStylingTest() { platform().nativeWindowStyle = style; }

    std::shared_ptr<RecordingWindowStyle> style = std::make_shared<RecordingWindowStyle>();
    QtUiEngine ui;
    QtWindowFactory factory{ui, style};
};

TEST_F(QtNativeStylingTest, PanelStyledWhenMadeAndOnEachShowing) {
    auto panel = std::dynamic_pointer_cast<QtPanelWindow>(factory.makePanel(
        Rect{{0, 0}, {300, 200}}, WindowFactory::kPopUpMenuWindowLevel, WindowContent{}));
    ASSERT_TRUE(panel);
    auto native = static_cast<std::uintptr_t>(panel->window().winId());
    ASSERT_EQ(style->views.size(), 1u) << "styled once the native window exists";
    EXPECT_EQ(style->views[0], native);
    for (int showing = 0; showing < 2; ++showing) {
        std::size_t before = style->views.size();
        panel->makeKeyAndOrderFront();
        processEvents();
        EXPECT_GT(style->views.size(), before);
        panel->orderOut();
        processEvents();
    }
    for (std::uintptr_t view : style->views) {
        EXPECT_EQ(view, native);
    }
}

TEST_F(QtNativeStylingTest, TitledWindowStyledWhenMadeAndWhenShown) {
    TitledWindowOptions options;
    options.title = "Styled";
    options.contentRect = Rect{{0, 0}, {200, 100}};
    auto window = factory.makeTitledWindow(options, WindowContent{});
    ASSERT_EQ(style->views.size(), 1u);
    window->makeKeyAndOrderFront();
    processEvents();
    EXPECT_GT(style->views.size(), 1u);
    window->close();
    processEvents();
}

// Another window of the application taking the focus, or a click in it,
// dismisses the panel; a menu (a popup window, as the gear's menu is) does
// not.
struct FocusCase {
    const char* name;
    Qt::WindowType type;
    bool staysOpen;
};

class QtPanelFocusTest : public QtPanelTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(QtPanelFocusTest, AClickInAnotherWindow) {
    auto item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    controller->toggle(item->button());
    processEvents();
    ASSERT_TRUE(window().isVisible());
    QWindow other;
    other.setFlags(GetParam().type);
    other.resize(40, 40);
    QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, other.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &press);
    processEvents();
    EXPECT_EQ(window().isVisible(), GetParam().staysOpen);
}

TEST_P(QtPanelFocusTest, FocusLeavingForAnotherWindow) {
    auto item = std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
    controller->toggle(item->button());
    window().window().requestActivate();
    processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), &window().window());
    QWindow other;
    other.setFlags(GetParam().type);
    other.resize(40, 40);
    other.show();
    other.requestActivate();
    processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), &other);
    EXPECT_EQ(window().isVisible(), GetParam().staysOpen);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtPanelFocusTest,
                         ::testing::Values(FocusCase{"Window", Qt::Window, false},
                                           FocusCase{"Popup", Qt::Popup, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
