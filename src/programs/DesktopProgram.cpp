// The desktop program on Linux: the application, with its Qt windows. By
// default it runs for real: the players of the session bus and the sound
// server, the media keys through the desktop portal, the X11 grab or the
// bound commands (backends/linux), with an empty simulated Mac under the
// rest. `tavlo --world FILE` runs it against a
// simulated Mac set up from a scenario's world, `--simulated` against the
// built-in tour's world, each beside a control window for that Mac. Logs go
// to standard error; the settings are the user's file, as without the
// interface.

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "BuiltinTour.h"
#include "ControlWindow.h"
#include "DemoCovers.h"
#include "DesktopApplicationShell.h"
#include "DesktopArguments.h"
#include "DesktopStatusBar.h"
#include "FirstLaunchTrust.h"
#include "PlayerReceipts.h"
#include "RelaunchingLoop.h"
#include "Scenario.h"
#include "ScenarioError.h"
#include "ScenarioRunner.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "backends/linux/CommandMode.h"
#include "backends/linux/LinuxKeyCapture.h"
#include "backends/linux/LinuxPlayerServices.h"
#include "backends/linux/PackagedUpdates.h"
#include "backends/linux/PortalShortcuts.h"
#include "backends/linux/X11KeyGrab.h"
#include "backends/linux/XdgAutostart.h"
#include "backends/posix/FileDefaultsStore.h"
#include "backends/posix/PosixHttpClient.h"
#include "backends/posix/UserDefaultsLocation.h"
#include "backends/qt/QtApplicationLoop.h"
#include "backends/qt/QtInterface.h"
#include "backends/qt/QtWindowIDs.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimulatedMac.h"
#include "base/LogRecord.h"
#include "base/LogRouter.h"
#include "base/LogSink.h"
#include "base/Logger.h"
#include "base/SerialQueue.h"
#include "base/StderrLogSink.h"
#include "catalogue/MediaKey.h"
#include "platform/Platform.h"
#include "platform/StatusBarButton.h"
#include "programs/ApplicationMain.h"

namespace tavlo {

namespace {

constexpr const char* kOpeningPanel = "Opening the panel, as TAVLO_OPEN_PANEL asks";
constexpr const char* kPressingKey = "Pressing %{public}s, as TAVLO_PRESS_KEY asks";
// The real desktop's start: nothing simulated but the keys' way in.
constexpr const char* kEmptyWorld = R"({"world": {}, "steps": []})";
constexpr const char* kOpeningPanelForSecond = "Opening the panel, as another tavlo asks";

// A stream that keeps nothing: the session's own transcript is not wanted
// here; standard error gets the log.
class NullBuffer final : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// What the simulated players received, for the control window.
class ReceivedSink final : public LogSink {
  public:
    explicit ReceivedSink(ControlWindow* window) : window_(window) {}
    void write(const LogRecord& record) override {
        if (record.category == "sim" && isPlayerReceipt(record.message)) {
            window_->appendReceived(QString::fromStdString(record.message));
        }
    }

  private:
    ControlWindow* window_;
};

// What the command line asks for; the usage ends the process with status 0,
// a line it refuses with status 2.
DesktopArguments readArguments(const std::vector<std::string>& commandLine) {
    DesktopArguments arguments =
        DesktopArguments::parse({commandLine.begin() + 1, commandLine.end()});
    if (arguments.action == DesktopArguments::Action::showUsage) {
        std::fputs(DesktopArguments::usage(), stdout);
        std::exit(0);
    }
    if (arguments.action == DesktopArguments::Action::fail) {
        std::fprintf(stderr, "tavlo: %s\n%s", arguments.error.c_str(), DesktopArguments::usage());
        std::exit(2);
    }
    return arguments;
}

// The scenario whose world the Mac starts from (an empty one on the real
// desktop); exits with status 2 when it cannot be read, as tavlo-sim does.
sim::Scenario worldScenario(const DesktopArguments& start) {
    try {
        const sim::StepRegistry& words = sim::StepRegistry::builtin();
        if (!start.simulated) {
            return sim::Scenario::parse(kEmptyWorld, words);
        }
        return start.worldPath.empty() ? sim::Scenario::parse(sim::builtinTour(), words)
                                       : sim::Scenario::load(start.worldPath, words);
    } catch (const sim::ScenarioError& error) {
        std::fprintf(stderr, "tavlo: %s\n", error.what());
        std::exit(2);
    }
}

// The media keys on this desktop, tried in this order when the tap starts:
// the portal's global shortcuts where the session bus offers them, the X11
// grab where DISPLAY names an X server, and the bound commands always.
std::shared_ptr<LinuxKeyCapture> makeKeyCapture() {
    const QString display = qEnvironmentVariable("DISPLAY");
    return std::make_shared<LinuxKeyCapture>(
        std::make_shared<PortalShortcuts>(),
        display.isEmpty() ? nullptr : std::make_shared<X11KeyGrab>(display.toStdString()));
}

// The players of the session bus and the sound server, artwork over the
// network, and the keys through `capture`, which the status item, the panel
// and onboarding report.
void installRealDesktop(sim::ScenarioSession& session,
                        const std::shared_ptr<LinuxKeyCapture>& capture) {
    platform().http = std::make_shared<PosixHttpClient>();
    session.mac().accessibility().setTrusted(true);
    static std::shared_ptr<LinuxPlayerServices> services =
        LinuxPlayerServices::install(platform(), {});
    if (services) {
        capture->reportTo(services->keyCapture);
    }
    platform().eventTaps = capture;
    platform().keyCapture = capture;
    // TAVLO_PRESS_KEY=play-pause|next|previous presses that key once, a
    // moment after the start, for checks and pictures where no key reaches
    // the program.
    const QString key = qEnvironmentVariable("TAVLO_PRESS_KEY");
    const std::optional<MediaKey> mediaKey =
        key == QStringLiteral("play-pause") ? std::optional(MediaKey::playPause)
        : key == QStringLiteral("next")     ? std::optional(MediaKey::next)
        : key == QStringLiteral("previous") ? std::optional(MediaKey::previous)
                                            : std::nullopt;
    if (!mediaKey) {
        return;
    }
    QTimer::singleShot(
        qEnvironmentVariableIntValue("TAVLO_PRESS_KEY_AFTER_MS"), [capture, mediaKey, key] {
            Logger("desktop").info(kPressingKey, key.toStdString());
            static SerialQueue keyboard("app.tavlo.tavlo.desktop-keys");
            keyboard.async([capture, mediaKey] { capture->sendCommandKey(*mediaKey); });
        });
}

// Installs the context with the world's simulated Mac and the interface's
// services, shows the control window, and returns the loop.
std::shared_ptr<ApplicationLoop> startDesktopProgram(int argc, char** argv) {
    // First, while this is the only thread: every later thread inherits the
    // loop's signal mask, Qt's own among them.
    // Qt Quick draws in software unless told otherwise: a desktop without
    // working OpenGL (a virtual display) still shows the windows.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    // Qt takes its own options out of argv: a relaunch gets the line as given.
    const std::vector<std::string> commandLine(argv, argv + argc);
    DesktopArguments arguments = readArguments(commandLine);
    static int qtArgc = argc;
    auto loop = std::make_shared<QtApplicationLoop>(qtArgc, argv);
    const DesktopArguments& start = arguments;
    sim::Scenario scenario = worldScenario(start);

    static NullBuffer nothing;
    static std::ostream discarded(&nothing);
    // Lives as long as the process: its context is the application's.
    auto* session = new sim::ScenarioSession(discarded, Runtime::Mode::real);
    session->context().log().add(std::make_shared<StderrLogSink>());
    try {
        sim::applyWorld(scenario, *session);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavlo: world setup: %s\n", error.what());
        std::exit(2);
    }
    if (start.simulated) {
        // The demo's tracks have covers to find.
        serveDemoCovers(session->mac().http());
    }

    // The interface's services, with the program's own over them: the user's
    // settings, not the world's, so a choice survives a restart; and a status
    // bar that always gives the application an item: a desktop without a tray
    // gets one the control window clicks. The shell ends Qt's loop when the
    // application terminates, and the program starts again after a relaunch.
    auto statusBar = std::make_shared<DesktopStatusBar>();
    auto shell = std::make_shared<DesktopApplicationShell>(
        session->mac().shell(), session->mac().workspace(), [] { QCoreApplication::quit(); });
    installQtInterface(platform(), [statusBar, shell](Platform& services) {
        services.defaults = std::make_shared<FileDefaultsStore>(userDefaultsPath());
        services.statusBar = statusBar;
        // The user's login too (XDG autostart, starting this program); the
        // system's packages bring its updates.
        services.loginItems = std::make_shared<XdgAutostart>(
            std::filesystem::read_symlink("/proc/self/exe").string());
        services.softwareUpdater = std::make_shared<PackagedUpdates>();
        services.shell = shell;
    });
    // The built-in world's grant waits for onboarding on a first launch.
    if (start.simulated && start.worldPath.empty()) {
        withholdTrustOnFirstLaunch(session->mac().accessibility(), *platform().defaults);
    }
    std::weak_ptr<DesktopStatusBar> bar = statusBar;
    auto clickStatusItem = [bar] {
        auto live = bar.lock();
        if (auto button = live ? live->button() : nullptr) {
            button->performClick();
        }
    };

    // Tavlo's name on the session bus: a second tavlo opens this one's panel
    // and ends; the bound commands hand their keys to the capture, on the
    // name's own thread (the simulated Mac's keys under a world).
    QApplication* application = &loop->application();
    bool anotherInstance = false;
    const std::shared_ptr<LinuxKeyCapture> capture = start.simulated ? nullptr : makeKeyCapture();
    static std::unique_ptr<CommandMode> commands = CommandMode::serve(
        {[session, capture](MediaKey key) {
             if (capture) {
                 capture->sendCommandKey(key);
                 return;
             }
             using Taps = SimEventTapService;
             session->mac().eventTaps().inject(Taps::mediaKeyEvent(key, Taps::KeyPhase::down));
             session->mac().eventTaps().inject(Taps::mediaKeyEvent(key, Taps::KeyPhase::up));
         },
         [application, clickStatusItem] {
             QMetaObject::invokeMethod(
                 application,
                 [clickStatusItem] {
                     Logger("desktop").info(kOpeningPanelForSecond);
                     clickStatusItem();
                 },
                 Qt::QueuedConnection);
         }},
        anotherInstance);
    if (anotherInstance) {
        std::exit(0);
    }

    if (start.simulated) {
        auto* control = new ControlWindow(session->mac(), clickStatusItem);
        session->context().log().add(std::make_shared<ReceivedSink>(control));
        control->placeBesideOnboarding();
        control->show();
        // Its "Open panel" stands for the missing item: its clicks toggle the
        // panel rather than dismiss it first.
        statusBar->setClickingWindow(QtWindowIDs::idOf(*control->windowHandle()));
    } else {
        installRealDesktop(*session, capture);
    }
    // TAVLO_OPEN_PANEL=1 clicks the status item once the application has
    // started, for checks and pictures on a display without a tray. The
    // loop's own first call (the start) is queued when it runs; a call queued
    // from a call queued now comes after it.
    if (qEnvironmentVariable("TAVLO_OPEN_PANEL") == QStringLiteral("1")) {
        QTimer::singleShot(0, [clickStatusItem] {
            QTimer::singleShot(0, [clickStatusItem] {
                Logger("desktop").info(kOpeningPanel);
                clickStatusItem();
            });
        });
    }
    return std::make_shared<RelaunchingLoop>(loop, shell, commandLine);
}

}  // namespace

}  // namespace tavlo

int main(int argc, char** argv) {
    // `tavlo play-pause|next|previous` hands its key to the running instance
    // and ends, before anything else is set up.
    if (std::optional<int> status = tavlo::CommandMode::runClient(argc, argv)) {
        return *status;
    }
    tavlo::runApplication(tavlo::startDesktopProgram(argc, argv), argc, argv);
}
