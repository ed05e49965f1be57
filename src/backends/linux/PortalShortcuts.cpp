#include "backends/linux/PortalShortcuts.h"

#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "backends/linux/MediaKeyTapEvent.h"
#include "backends/linux/RunLoopTapPort.h"
#include "base/Logger.h"
#include "base/RunLoop.h"

namespace tavlo {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
constexpr const char* kRequestPathPrefix = "/org/freedesktop/portal/desktop/request/";

constexpr const char* kBound = "Key capture: the desktop portal's global shortcuts";
constexpr const char* kRefused = "Key capture: the desktop portal %{public}s";

using Options = std::map<std::string, sdbus::Variant>;
using Shortcut = sdbus::Struct<std::string, Options>;

struct BoundShortcut {
    const char* id;
    const char* description;
    const char* trigger;
    MediaKey key;
};

constexpr std::array<BoundShortcut, 3> kShortcuts{{
    {"play-pause", "Play or pause", "XF86AudioPlay", MediaKey::playPause},
    {"next", "Next track", "XF86AudioNext", MediaKey::next},
    {"previous", "Previous track", "XF86AudioPrev", MediaKey::previous},
}};

std::optional<MediaKey> keyForShortcut(const std::string& id) {
    for (const BoundShortcut& shortcut : kShortcuts) {
        if (id == shortcut.id) {
            return shortcut.key;
        }
    }
    return std::nullopt;
}

// A portal request's answer: its response code and results.
struct Answer {
    std::uint32_t code = 0;
    Options results;
};

// The path the portal gives the request made with `token`, known before the
// call so that its answer cannot come before the subscription.
std::string requestPath(const std::string& uniqueName, const std::string& token) {
    std::string sender = uniqueName.substr(uniqueName.rfind(':') == 0 ? 1 : 0);
    std::replace(sender.begin(), sender.end(), '.', '_');
    return kRequestPathPrefix + sender + "/" + token;
}

// How long the binding thread waits at a time before it looks whether its
// port was invalidated.
constexpr std::chrono::milliseconds kCancelCheck{50};

// Processes the connection on the calling thread until `done` or the
// deadline; no other thread runs it meanwhile.
bool processUntil(sdbus::IConnection& connection, const std::function<bool()>& done,
                  std::chrono::steady_clock::time_point deadline) {
    while (!done()) {
        if (connection.processPendingRequest()) {
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        sdbus::IConnection::PollData data = connection.getEventLoopPollData();
        pollfd fd{data.fd, data.events, 0};
        ::poll(&fd, 1, static_cast<int>(std::min(left, kCancelCheck).count()));
    }
    return true;
}

}  // namespace

// One portal session with its bound shortcuts, on a connection of its own
// whose thread first binds them and then hears them.
class PortalShortcuts::Port final : public RunLoopTapPort {
  public:
    Port(std::unique_ptr<sdbus::IConnection> connection, Callback callback,
         std::chrono::milliseconds limit)
        : RunLoopTapPort(std::move(callback)), connection_(std::move(connection)), limit_(limit) {
        portal_ = sdbus::createProxy(*connection_, kPortalName, kPortalPath);
    }
    ~Port() override {
        invalidate();
        portal_.reset();
    }

    // Whether a portal owns its name on the bus; the bus itself answers.
    bool portalOnBus() {
        try {
            auto bus =
                sdbus::createProxy(*connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
            bool owned = false;
            bus->callMethod("NameHasOwner")
                .onInterface("org.freedesktop.DBus")
                .withTimeout(limit_)
                .withArguments(std::string(kPortalName))
                .storeResultsTo(owned);
            return owned;
        } catch (const sdbus::Error&) {
            return false;
        }
    }

    // Binds the shortcuts on the port's thread, reports the outcome there,
    // and then hears the shortcuts on it until invalidate().
    void begin(std::shared_ptr<Refusal> refusal, Outcome outcome) {
        loop_ = std::thread([this, refusal = std::move(refusal), outcome = std::move(outcome)] {
            std::optional<std::string> reason = bind();
            if (cancelled_) {
                // Invalidated before the answer: nothing to log or to hear.
                if (outcome) {
                    outcome(false);
                }
                return;
            }
            if (reason) {
                Logger("keys").info(kRefused, *reason);
                refusal->set(*reason);
            } else {
                Logger("keys").info(kBound);
                refusal->set({});
            }
            if (outcome) {
                outcome(!reason);
            }
            if (reason) {
                return;
            }
            try {
                connection_->enterEventLoop();
            } catch (const sdbus::Error&) {
                // The bus went away: no shortcut comes any more.
            }
        });
    }

  protected:
    void release() override {
        cancelled_ = true;
        connection_->leaveEventLoop();
        if (loop_.joinable() && loop_.get_id() != std::this_thread::get_id()) {
            loop_.join();
        }
        if (session_.empty()) {
            return;
        }
        try {
            auto session = sdbus::createProxy(*connection_, kPortalName, session_);
            session->callMethod("Close").onInterface(kSessionInterface).withTimeout(limit());
        } catch (const sdbus::Error&) {
            // The session ends with the connection anyway.
        }
    }

  private:
    std::chrono::milliseconds limit() const { return limit_; }

    // Creates the session and binds the shortcuts; the reason in words when
    // the portal does not.
    std::optional<std::string> bind() {
        try {
            sdbus::Variant version;
            portal_->callMethod("Get")
                .onInterface("org.freedesktop.DBus.Properties")
                .withTimeout(limit())
                .withArguments(std::string(kShortcutsInterface), std::string("version"))
                .storeResultsTo(version);
        } catch (const sdbus::Error&) {
            return "offers no global shortcuts";
        }
        portal_->uponSignal("Activated")
            .onInterface(kShortcutsInterface)
            .call([this](const sdbus::ObjectPath& session, const std::string& id, std::uint64_t,
                         const Options&) { shortcutChanged(session, id, true); });
        portal_->uponSignal("Deactivated")
            .onInterface(kShortcutsInterface)
            .call([this](const sdbus::ObjectPath& session, const std::string& id, std::uint64_t,
                         const Options&) { shortcutChanged(session, id, false); });
        portal_->finishRegistration();

        std::optional<Answer> created = request("CreateSession", [&](const std::string& token) {
            sdbus::ObjectPath requestHandle;
            portal_->callMethod("CreateSession")
                .onInterface(kShortcutsInterface)
                .withTimeout(limit())
                .withArguments(Options{{"handle_token", sdbus::Variant(token)},
                                       {"session_handle_token", sdbus::Variant(token)}})
                .storeResultsTo(requestHandle);
        });
        if (!created || created->code != 0 || created->results.count("session_handle") == 0) {
            return created ? "refused a session" : "did not answer";
        }
        const sdbus::Variant& session = created->results.at("session_handle");
        session_ = session.containsValueOfType<sdbus::ObjectPath>()
                       ? std::string(session.get<sdbus::ObjectPath>())
                       : session.get<std::string>();

        std::vector<Shortcut> shortcuts;
        for (const BoundShortcut& shortcut : kShortcuts) {
            shortcuts.push_back(Shortcut{
                shortcut.id,
                Options{{"description", sdbus::Variant(std::string(shortcut.description))},
                        {"preferred_trigger", sdbus::Variant(std::string(shortcut.trigger))}}});
        }
        std::optional<Answer> bound = request("BindShortcuts", [&](const std::string& token) {
            sdbus::ObjectPath requestHandle;
            portal_->callMethod("BindShortcuts")
                .onInterface(kShortcutsInterface)
                .withTimeout(limit())
                .withArguments(sdbus::ObjectPath(session_), shortcuts, std::string(),
                               Options{{"handle_token", sdbus::Variant(token)}})
                .storeResultsTo(requestHandle);
        });
        if (!bound || bound->code != 0) {
            return bound ? "refused the shortcuts" : "did not answer";
        }
        return std::nullopt;
    }

    // Makes one portal request and waits for its Response; none when the
    // call failed or no answer came in time.
    std::optional<Answer> request(const char* method,
                                  const std::function<void(const std::string&)>& call) {
        const std::string token = std::string("tavlo_") + method + std::to_string(++requests_);
        auto answer = std::make_shared<std::optional<Answer>>();
        auto requestProxy = sdbus::createProxy(*connection_, kPortalName,
                                               requestPath(connection_->getUniqueName(), token));
        requestProxy->uponSignal("Response")
            .onInterface(kRequestInterface)
            .call([answer](std::uint32_t code, const Options& results) {
                *answer = Answer{code, results};
            });
        requestProxy->finishRegistration();
        try {
            call(token);
        } catch (const sdbus::Error&) {
            return std::nullopt;
        }
        processUntil(
            *connection_, [&] { return answer->has_value() || cancelled_; },
            std::chrono::steady_clock::now() + limit());
        return *answer;
    }

    // On the connection's thread.
    void shortcutChanged(const sdbus::ObjectPath& session, const std::string& id, bool isDown) {
        std::optional<MediaKey> key = keyForShortcut(id);
        if (!key || session != session_) {
            return;
        }
        // A shortcut held down is announced once; the tap sees no repeats.
        deliver(mediaKeyTapEvent(*key, isDown, false));
    }

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> portal_;
    const std::chrono::milliseconds limit_;
    std::string session_;  // on the port's thread, then read after it ended
    int requests_ = 0;
    std::atomic<bool> cancelled_{false};
    std::thread loop_;
};

void PortalShortcuts::Refusal::set(std::string why) {
    std::lock_guard<std::mutex> guard(mutex);
    reason = std::move(why);
}

PortalShortcuts::PortalShortcuts(std::string busAddress, std::chrono::milliseconds answerLimit)
    : busAddress_(std::move(busAddress)), answerLimit_(answerLimit) {}

std::string PortalShortcuts::refusal() const {
    std::lock_guard<std::mutex> guard(refusal_->mutex);
    return refusal_->reason;
}

std::shared_ptr<EventTapPort> PortalShortcuts::createTap(const EventTapParameters& parameters,
                                                         Callback callback) {
    return createTap(parameters, std::move(callback), {});
}

std::shared_ptr<EventTapPort> PortalShortcuts::createTap(const EventTapParameters&,
                                                         Callback callback, Outcome outcome) {
    auto refuse = [this](std::string reason) {
        Logger("keys").info(kRefused, reason);
        refusal_->set(std::move(reason));
        return nullptr;
    };
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = busAddress_.empty()
                         ? sdbus::createSessionBusConnection()
                         : sdbus::createSessionBusConnectionWithAddress(busAddress_);
    } catch (const sdbus::Error&) {
        return refuse("has no session bus to answer on");
    }
    auto port = std::make_shared<Port>(std::move(connection), std::move(callback), answerLimit_);
    if (!port->portalOnBus()) {
        return refuse("offers no global shortcuts");
    }
    refusal_->set({});
    port->begin(refusal_, std::move(outcome));
    return port;
}

void PortalShortcuts::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    if (auto portal = std::dynamic_pointer_cast<Port>(port)) {
        portal->attach(RunLoop::current());
    }
}

}  // namespace tavlo
