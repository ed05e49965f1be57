#include "backends/linux/PortalShortcuts.h"

#include <gtest/gtest.h>
#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/linux/LinuxKeyCapture.h"
#include "backends/linux/LinuxKeyCaptureTrust.h"
#include "backends/linux/X11KeyGrab.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "support/MediaKeyRecorder.h"
#include "support/PrivateSessionBus.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using DecodedKey = MediaKeyTap::DecodedKey;
using Options = std::map<std::string, sdbus::Variant>;
using Shortcut = sdbus::Struct<std::string, Options>;

constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kSession = "org.freedesktop.portal.Session";

// A desktop portal on the private bus that offers global shortcuts: it
// answers each request with a Response on the request's own path (with
// `bindAnswer` as the code of BindShortcuts, or never without one), records
// what was bound, and presses a shortcut on demand.
class FakePortal {
  public:
    FakePortal(const std::string& address, std::optional<std::uint32_t> bindAnswer)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)),
          bindAnswer_(bindAnswer) {
        connection_->requestName("org.freedesktop.portal.Desktop");
        portal_ = sdbus::createObject(*connection_, "/org/freedesktop/portal/desktop");
        portal_->registerProperty("version").onInterface(kShortcuts).withGetter([] {
            return std::uint32_t{1};
        });
        portal_->registerMethod("CreateSession")
            .onInterface(kShortcuts)
            .implementedAs([this](const Options& options) { return createSession(options); });
        portal_->registerMethod("BindShortcuts")
            .onInterface(kShortcuts)
            .implementedAs([this](const sdbus::ObjectPath&, const std::vector<Shortcut>& shortcuts,
                                  const std::string&, const Options& options) {
                return bindShortcuts(shortcuts, options);
            });
        portal_->registerSignal("Activated")
            .onInterface(kShortcuts)
            .withParameters<sdbus::ObjectPath, std::string, std::uint64_t, Options>();
        portal_->registerSignal("Deactivated")
            .onInterface(kShortcuts)
            .withParameters<sdbus::ObjectPath, std::string, std::uint64_t, Options>();
        portal_->finishRegistration();
        connection_->enterEventLoopAsync();
    }
    ~FakePortal() { connection_->leaveEventLoop(); }

    void press(const std::string& id, bool isDown) {
        portal_->emitSignal(isDown ? "Activated" : "Deactivated")
            .onInterface(kShortcuts)
            .withArguments(sdbus::ObjectPath(sessionPath()), id, std::uint64_t{0}, Options{});
    }
    // Each bound shortcut's id with its preferred trigger.
    std::vector<std::pair<std::string, std::string>> bound() {
        std::lock_guard<std::mutex> guard(mutex_);
        return bound_;
    }
    bool sessionClosed() {
        std::lock_guard<std::mutex> guard(mutex_);
        return closed_;
    }
    // Whether the session is closed within five seconds.
    bool awaitClosed() {
        std::unique_lock<std::mutex> lock(mutex_);
        return closedChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return closed_; });
    }

  private:
    std::string sessionPath() {
        std::lock_guard<std::mutex> guard(mutex_);
        return session_;
    }
    // The request's path, by the portal's rule, with its answer on it.
    sdbus::ObjectPath answer(const Options& options, std::optional<std::uint32_t> code,
                             Options results) {
        std::string sender = portal_->getCurrentlyProcessedMessage()->getSender().substr(1);
        std::replace(sender.begin(), sender.end(), '.', '_');
        std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                           options.at("handle_token").get<std::string>();
        if (!code) {
            return sdbus::ObjectPath(path);
        }
        auto request = sdbus::createObject(*connection_, path);
        request->registerSignal("Response")
            .onInterface(kRequest)
            .withParameters<std::uint32_t, Options>();
        request->finishRegistration();
        request->emitSignal("Response").onInterface(kRequest).withArguments(*code, results);
        return sdbus::ObjectPath(path);
    }
    sdbus::ObjectPath createSession(const Options& options) {
        std::string path = "/org/freedesktop/portal/desktop/session/tavlo/" +
                           options.at("session_handle_token").get<std::string>();
        {
            std::lock_guard<std::mutex> guard(mutex_);
            session_ = path;
        }
        sessionObject_ = sdbus::createObject(*connection_, path);
        sessionObject_->registerMethod("Close").onInterface(kSession).implementedAs([this] {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                closed_ = true;
            }
            closedChanged_.notify_all();
        });
        sessionObject_->finishRegistration();
        return answer(options, 0, {{"session_handle", sdbus::Variant(path)}});
    }
    sdbus::ObjectPath bindShortcuts(const std::vector<Shortcut>& shortcuts,
                                    const Options& options) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            for (const Shortcut& shortcut : shortcuts) {
                bound_.emplace_back(shortcut.get<0>(),
                                    shortcut.get<1>().at("preferred_trigger").get<std::string>());
            }
        }
        return answer(options, bindAnswer_, {});
    }

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> portal_;
    std::unique_ptr<sdbus::IObject> sessionObject_;
    const std::optional<std::uint32_t> bindAnswer_;
    std::mutex mutex_;
    std::string session_;
    std::vector<std::pair<std::string, std::string>> bound_;
    bool closed_ = false;
    std::condition_variable closedChanged_;
};

constexpr std::uint32_t kAccepted = 0;
constexpr std::uint32_t kCancelled = 1;
constexpr std::optional<std::uint32_t> kNeverAnswers = std::nullopt;

// The capture as the program makes it, with the portal first.
class PortalShortcutsTest : public ::testing::Test {
  protected:
    void makeCapture(std::string display) {
        capture = std::make_shared<LinuxKeyCapture>(
            portal, display.empty() ? nullptr : std::make_shared<X11KeyGrab>(display));
        capture->reportTo(trust);
        tap = std::make_shared<MediaKeyTap>(*capture);
        tap->setDelegate(recorder);
    }
    ~PortalShortcutsTest() override {
        if (tap) {
            tap->stop();
        }
    }

    // The main queue runs until the capture settles: the portal's outcome
    // reaches it there.
    bool awaitOutcome() {
        return context->runtime().runUntil([&] { return !capture->isPending(); },
                                           std::chrono::seconds(5));
    }

    std::vector<std::string> keyLines() {
        std::vector<std::string> lines;
        for (const auto& record : context->log().memory().records()) {
            if (record.category == "keys") {
                lines.push_back(record.message);
            }
        }
        return lines;
    }

    ScopedContext context{Runtime::Mode::real};
    PrivateSessionBus bus;
    std::shared_ptr<PortalShortcuts> portal =
        std::make_shared<PortalShortcuts>(bus.address(), std::chrono::milliseconds(300));
    std::shared_ptr<LinuxKeyCaptureTrust> trust = std::make_shared<LinuxKeyCaptureTrust>();
    std::shared_ptr<LinuxKeyCapture> capture;
    std::shared_ptr<MediaKeyTap> tap;
    std::shared_ptr<MediaKeyRecorder> recorder = std::make_shared<MediaKeyRecorder>();
};

TEST_F(PortalShortcutsTest, BoundShortcutsReachTheTapAsKeys) {
    FakePortal fake(bus.address(), kAccepted);
    makeCapture({});
    ASSERT_TRUE(tap->start());
    ASSERT_TRUE(awaitOutcome());
    EXPECT_EQ(capture->capture(), LinuxKeyCapture::Capture::portal);
    EXPECT_TRUE(trust->isProcessTrusted());
    EXPECT_EQ(keyLines().back(), "Key capture: the desktop portal's global shortcuts");
    EXPECT_EQ(fake.bound(),
              (std::vector<std::pair<std::string, std::string>>{{"play-pause", "XF86AudioPlay"},
                                                                {"next", "XF86AudioNext"},
                                                                {"previous", "XF86AudioPrev"}}));
    fake.press("play-pause", true);
    fake.press("play-pause", false);
    fake.press("previous", true);
    fake.press("previous", false);
    EXPECT_EQ(recorder->await(4), (std::vector<DecodedKey>{{MediaKey::playPause, true, false},
                                                           {MediaKey::playPause, false, false},
                                                           {MediaKey::previous, true, false},
                                                           {MediaKey::previous, false, false}}));
    for (const std::string& thread : recorder->threads()) {
        EXPECT_EQ(thread, MediaKeyTap::threadName());
    }
}

TEST_F(PortalShortcutsTest, StoppingTheTapClosesTheSession) {
    FakePortal fake(bus.address(), kAccepted);
    makeCapture({});
    ASSERT_TRUE(tap->start());
    ASSERT_TRUE(awaitOutcome());
    EXPECT_FALSE(fake.sessionClosed());
    tap->stop();
    EXPECT_TRUE(fake.awaitClosed());
}

// A portal that refuses the shortcuts (the user cancelled its dialogue) and
// a bus without a portal: Tavlo falls back to the X11 grab, or to the
// commands alone without a display, and says so.
TEST_F(PortalShortcutsTest, WithoutThePortalTheCaptureFallsBack) {
    struct Case {
        bool portalRuns;
        bool display;
        std::vector<std::string> lines;
        LinuxKeyCapture::Capture capture;
    };
    const std::vector<Case> cases{
        {true,
         true,
         {"Key capture: the desktop portal refused the shortcuts", "Key capture: X11 key grabs"},
         LinuxKeyCapture::Capture::x11},
        {false,
         false,
         {"Key capture: the desktop portal offers no global shortcuts",
          "Key capture: none; the media keys reach Tavlo through the commands bound to them"},
         LinuxKeyCapture::Capture::commandsOnly},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FakePortal> fake =
            c.portalRuns ? std::make_unique<FakePortal>(bus.address(), kCancelled) : nullptr;
        std::unique_ptr<VirtualDisplay> display =
            c.display ? std::make_unique<VirtualDisplay>() : nullptr;
        context->log().memory().clear();
        makeCapture(display ? display->name() : "");
        EXPECT_EQ(tap->start(), c.capture != LinuxKeyCapture::Capture::commandsOnly);
        ASSERT_TRUE(awaitOutcome());
        EXPECT_EQ(capture->capture(), c.capture);
        // A refusal known at the start is the refused tap, not a lost grant.
        EXPECT_TRUE(trust->isProcessTrusted());
        std::vector<std::string> lines = keyLines();
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        tap->stop();
    }
}

// The portal's answer never holds up the tap's start: with a portal that
// refuses or one that never answers, the start returns before the answer is
// known, and the fallback comes later on the main queue, through the same
// port. A capture left with the commands alone says the keys are not
// captured.
TEST_F(PortalShortcutsTest, TheStartNeverWaitsForThePortalsAnswer) {
    struct Case {
        std::optional<std::uint32_t> answer;
        bool display;
        std::string refusal;
        LinuxKeyCapture::Capture capture;
    };
    const std::vector<Case> cases{
        {kCancelled, true, "Key capture: the desktop portal refused the shortcuts",
         LinuxKeyCapture::Capture::x11},
        {kNeverAnswers, true, "Key capture: the desktop portal did not answer",
         LinuxKeyCapture::Capture::x11},
        {kNeverAnswers, false, "Key capture: the desktop portal did not answer",
         LinuxKeyCapture::Capture::commandsOnly},
    };
    for (const Case& c : cases) {
        FakePortal fake(bus.address(), c.answer);
        std::unique_ptr<VirtualDisplay> display =
            c.display ? std::make_unique<VirtualDisplay>() : nullptr;
        context->log().memory().clear();
        recorder = std::make_shared<MediaKeyRecorder>();
        makeCapture(display ? display->name() : "");
        ASSERT_TRUE(tap->start());
        EXPECT_TRUE(capture->isPending());
        ASSERT_TRUE(awaitOutcome());
        EXPECT_EQ(capture->capture(), c.capture);
        EXPECT_EQ(trust->isProcessTrusted(), c.capture != LinuxKeyCapture::Capture::commandsOnly);
        std::vector<std::string> expected{c.refusal};
        expected.push_back(c.capture == LinuxKeyCapture::Capture::x11
                               ? "Key capture: X11 key grabs"
                               : "Key capture: none; the media keys reach Tavlo through the "
                                 "commands bound to them");
        std::vector<std::string> captureLines;
        for (const std::string& line : keyLines()) {
            if (line.rfind("Key capture: ", 0) == 0) {
                captureLines.push_back(line);
            }
        }
        EXPECT_EQ(captureLines, expected);
        if (display) {
            // The grab took the portal's place behind the tap's port.
            ASSERT_EQ(display->xdotool({"key", "XF86AudioNext"}), 0);
            EXPECT_EQ(recorder->await(2),
                      (std::vector<DecodedKey>{{MediaKey::next, true, false},
                                               {MediaKey::next, false, false}}));
        }
        tap->stop();
    }
}

// A tap stopped while the portal has not answered yet: the capture settles
// without taking the keys, and no grab is made for a tap that is gone.
TEST_F(PortalShortcutsTest, ATapStoppedBeforeTheAnswerTakesNoKeys) {
    FakePortal fake(bus.address(), kNeverAnswers);
    VirtualDisplay display;
    makeCapture(display.name());
    ASSERT_TRUE(tap->start());
    tap->stop();
    ASSERT_TRUE(awaitOutcome());
    EXPECT_EQ(capture->capture(), LinuxKeyCapture::Capture::commandsOnly);
    EXPECT_EQ(keyLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavlo
