#include "backends/linux/X11KeyGrab.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// The XKB header names a field `explicit`, which C++ reserves.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit xkbExplicit
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "backends/linux/MediaKeyTapEvent.h"
#include "backends/linux/RunLoopTapPort.h"
#include "base/Identity.h"
#include "base/Logger.h"
#include "base/RunLoop.h"
#include "base/Thread.h"

namespace tavlo {

namespace {

constexpr const char* kNoDisplay = "X11 key grab: cannot open the display %{public}s";
constexpr const char* kKeyTaken =
    "X11 key grab: %{public}s is grabbed by another program; the media keys stay with it";
constexpr const char* kKeysGrabbed = "X11 key grab: %d media keys grabbed on %d keycodes";
constexpr const char* kMappingChanged = "X11 key grab: keyboard mapping changed, grabbing again";
constexpr std::string_view kThreadSuffix = ".x11-key-grab";

// X's error code for a grab another client holds.
constexpr std::uint8_t kBadAccess = 10;
constexpr std::uint32_t kNumLockKeysym = 0xff7f;

struct GrabbedKeysym {
    std::uint32_t keysym;
    const char* name;
    MediaKey key;
};

constexpr std::array<GrabbedKeysym, 6> kGrabbedKeysyms{{
    {0x1008ff14, "XF86AudioPlay", MediaKey::playPause},
    {0x1008ff31, "XF86AudioPause", MediaKey::playPause},
    {0x1008ff17, "XF86AudioNext", MediaKey::next},
    {0x1008ff16, "XF86AudioPrev", MediaKey::previous},
    {0x1008ff97, "XF86AudioForward", MediaKey::fast},
    {0x1008ff3e, "XF86AudioRewind", MediaKey::rewind},
}};

template <class T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

}  // namespace

namespace {

// The connection and the reader's wake-up pipe, closed once the port and its
// reader are both done with them: a reader still waiting never polls a
// descriptor number that was closed and reused.
struct X11Channel {
    explicit X11Channel(xcb_connection_t* c) : connection(c) {}
    ~X11Channel() {
        xcb_disconnect(connection);
        if (wake[0] >= 0) {
            ::close(wake[0]);
            ::close(wake[1]);
        }
    }
    X11Channel(const X11Channel&) = delete;
    X11Channel& operator=(const X11Channel&) = delete;

    xcb_connection_t* const connection;
    int wake[2] = {-1, -1};
};

}  // namespace

// One connection with its grabs, and the thread that reads its events.
class X11KeyGrab::Port final : public RunLoopTapPort {
  public:
    Port(xcb_connection_t* connection, Callback callback)
        : RunLoopTapPort(std::move(callback)),
          channel_(std::make_shared<X11Channel>(connection)),
          connection_(connection) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        symbols_ = xcb_key_symbols_alloc(connection_);
        useDetectableAutoRepeat();
    }
    ~Port() override {
        // The reader sees the port gone and ends; the wake-up byte gets it out
        // of its wait.
        invalidate();
        xcb_key_symbols_free(symbols_);
    }

    // Grabs every media key; on a refusal releases them all and returns the
    // key that was refused.
    std::optional<std::string> grabAll() {
        std::lock_guard<std::mutex> guard(grabLock_);
        return grabAllLocked();
    }

    // Starts the reader once the port has a run loop.
    void startReading(std::shared_ptr<RunLoop> loop) {
        attach(std::move(loop));
        if (::pipe(channel_->wake) != 0) {
            return;
        }
        Thread::detach(
            queueLabel(kThreadSuffix), QualityOfService::userInteractive,
            [weak = weak_from_this(), channel = channel_] { readEvents(weak, *channel); });
    }

  protected:
    void release() override {
        {
            std::lock_guard<std::mutex> guard(grabLock_);
            ungrabAllLocked();
        }
        if (channel_->wake[1] >= 0) {
            char byte = 0;
            [[maybe_unused]] ssize_t written = ::write(channel_->wake[1], &byte, 1);
        }
    }

  private:
    struct Grab {
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
        bool operator==(const Grab&) const = default;
    };

    static void readEvents(const std::weak_ptr<RunLoopTapPort>& weak, const X11Channel& channel) {
        std::array<pollfd, 2> fds{{{xcb_get_file_descriptor(channel.connection), POLLIN, 0},
                                   {channel.wake[0], POLLIN, 0}}};
        for (;;) {
            {
                auto self = std::static_pointer_cast<Port>(weak.lock());
                if (!self || self->isInvalidated()) {
                    return;
                }
                if (!self->drain()) {
                    return;
                }
            }
            if (::poll(fds.data(), fds.size(), -1) < 0 || (fds[1].revents & POLLIN) != 0) {
                return;
            }
        }
    }

    // Handles every event the connection holds; false once it broke.
    bool drain() {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            Reply<xcb_generic_event_t> event(raw);
            handle(*event);
        }
        return xcb_connection_has_error(connection_) == 0;
    }

    void handle(const xcb_generic_event_t& event) {
        // A client of XKB hears of mapping changes through its events, not
        // the core MappingNotify.
        if (xkbEventBase_ != 0 && (event.response_type & 0x7f) == xkbEventBase_) {
            const auto& xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event);
            if (xkb.xkbType == XCB_XKB_MAP_NOTIFY || xkb.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
                grabAgain();
            }
            return;
        }
        switch (event.response_type & 0x7f) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
                handleKey(reinterpret_cast<const xcb_key_press_event_t&>(event));
                break;
            case XCB_MAPPING_NOTIFY: {
                const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
                if (mapping.request == XCB_MAPPING_KEYBOARD ||
                    mapping.request == XCB_MAPPING_MODIFIER) {
                    grabAgain();
                }
                break;
            }
            default:
                break;
        }
    }

    // The keys may sit on other keycodes now: fresh symbols, fresh grabs.
    // The new grabs come first and only the old ones left over are released
    // after them: a key pressed meanwhile is never without its grab.
    void grabAgain() {
        Logger("keys").info(kMappingChanged);
        std::lock_guard<std::mutex> guard(grabLock_);
        std::vector<Grab> previous = std::exchange(grabs_, {});
        xcb_key_symbols_free(symbols_);
        symbols_ = xcb_key_symbols_alloc(connection_);
        std::optional<std::string> taken = grabAllLocked();
        if (taken) {
            Logger("keys").error(kKeyTaken, *taken);
        }
        std::vector<Grab> kept = std::exchange(grabs_, {});
        for (const Grab& grab : previous) {
            if (std::find(kept.begin(), kept.end(), grab) == kept.end()) {
                grabs_.push_back(grab);
            }
        }
        ungrabAllLocked();
        grabs_ = std::move(kept);
    }

    void handleKey(const xcb_key_press_event_t& event) {
        bool isPress = (event.response_type & 0x7f) == XCB_KEY_PRESS;
        std::optional<MediaKey> key;
        {
            std::lock_guard<std::mutex> guard(grabLock_);
            // The second column is the shifted level (XF86AudioPause on the
            // play key's keycode).
            int column = (event.state & XCB_MOD_MASK_SHIFT) != 0 ? 1 : 0;
            key = mediaKeyForKeysym(xcb_key_symbols_get_keysym(symbols_, event.detail, column));
        }
        if (!key) {
            return;
        }
        bool isRepeat = false;
        if (isPress) {
            isRepeat = !held_.insert(event.detail).second;
        } else {
            held_.erase(event.detail);
        }
        deliver(mediaKeyTapEvent(*key, isPress, isRepeat));
    }

    // Without it the server repeats a held key as a release and a press; with
    // it, as presses alone, which the held keys turn into repeats.
    void useDetectableAutoRepeat() {
        Reply<xcb_xkb_use_extension_reply_t> extension(xcb_xkb_use_extension_reply(
            connection_,
            xcb_xkb_use_extension(connection_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr));
        if (!extension || !extension->supported) {
            return;
        }
        xkbEventBase_ = xcb_get_extension_data(connection_, &xcb_xkb_id)->first_event;
        constexpr std::uint16_t kEvents =
            XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        constexpr std::uint16_t kParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
        xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, kEvents, 0, kEvents, kParts,
                              kParts, nullptr);
        constexpr std::uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        Reply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
            connection_,
            xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable,
                                     0, 0, 0),
            nullptr));
    }

    std::uint16_t numLockMask() {
        Reply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr));
        Reply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(symbols_, kNumLockKeysym));
        if (!mapping || !numLock) {
            return XCB_MOD_MASK_2;
        }
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                xcb_keycode_t code = codes[modifier * perModifier + i];
                for (const xcb_keycode_t* n = numLock.get(); *n != XCB_NO_SYMBOL; ++n) {
                    if (code != 0 && code == *n) {
                        return static_cast<std::uint16_t>(1u << modifier);
                    }
                }
            }
        }
        return XCB_MOD_MASK_2;
    }

    std::optional<std::string> grabAllLocked() {
        const std::uint16_t numLock = numLockMask();
        const std::array<std::uint16_t, 4> lockCombinations{
            0, XCB_MOD_MASK_LOCK, numLock, static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK)};
        struct Pending {
            xcb_void_cookie_t cookie;
            const char* name;
            Grab grab;
        };
        std::vector<Pending> pending;
        for (const GrabbedKeysym& keysym : kGrabbedKeysyms) {
            Reply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(symbols_, keysym.keysym));
            for (const xcb_keycode_t* code = keycodes.get(); code && *code != XCB_NO_SYMBOL;
                 ++code) {
                // A keysym on the shifted level is grabbed with Shift held.
                const std::uint16_t level =
                    xcb_key_symbols_get_keysym(symbols_, *code, 0) == keysym.keysym
                        ? 0
                        : XCB_MOD_MASK_SHIFT;
                for (std::uint16_t locks : lockCombinations) {
                    const auto modifiers = static_cast<std::uint16_t>(level | locks);
                    pending.push_back(
                        {xcb_grab_key_checked(connection_, 1, root_, modifiers, *code,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                         keysym.name, Grab{*code, modifiers}});
                }
            }
        }
        std::optional<std::string> taken;
        std::set<std::string> keys;
        std::set<xcb_keycode_t> keycodes;
        for (const Pending& request : pending) {
            Reply<xcb_generic_error_t> error(xcb_request_check(connection_, request.cookie));
            if (error) {
                if (error->error_code == kBadAccess && !taken) {
                    taken = request.name;
                }
                continue;
            }
            grabs_.push_back(request.grab);
            keys.insert(request.name);
            keycodes.insert(request.grab.keycode);
        }
        if (taken) {
            ungrabAllLocked();
            return taken;
        }
        Logger("keys").info(kKeysGrabbed, static_cast<int>(keys.size()),
                            static_cast<int>(keycodes.size()));
        return std::nullopt;
    }

    // Returns once the server has let the keys go. A flush alone leaves the
    // ungrabs waiting among this connection's requests, and the server may
    // serve another client first: a grab of Tavlo's next connection, or of
    // another program, would then be refused for a key nobody means to hold.
    void ungrabAllLocked() {
        if (grabs_.empty()) {
            return;
        }
        for (const Grab& grab : grabs_) {
            xcb_ungrab_key(connection_, grab.keycode, root_, grab.modifiers);
        }
        grabs_.clear();
        // A round trip: its reply comes after every request before it.
        Reply<xcb_get_input_focus_reply_t> synced(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    const std::shared_ptr<X11Channel> channel_;
    xcb_connection_t* const connection_;
    xcb_window_t root_ = 0;
    // The first event code of XKB's events; 0 without the extension.
    std::uint8_t xkbEventBase_ = 0;

    // Guards the grabs and the key symbols, which the reader and invalidate()
    // both touch.
    std::mutex grabLock_;
    xcb_key_symbols_t* symbols_ = nullptr;
    std::vector<Grab> grabs_;

    // Reader thread only.
    std::set<xcb_keycode_t> held_;
};

X11KeyGrab::X11KeyGrab(std::string display) : display_(std::move(display)) {}

std::optional<MediaKey> X11KeyGrab::mediaKeyForKeysym(std::uint32_t keysym) {
    for (const GrabbedKeysym& grabbed : kGrabbedKeysyms) {
        if (grabbed.keysym == keysym) {
            return grabbed.key;
        }
    }
    return std::nullopt;
}

std::optional<X11KeyGrab::Refusal> X11KeyGrab::refusal() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return refusal_;
}

std::shared_ptr<EventTapPort> X11KeyGrab::createTap(const EventTapParameters&, Callback callback) {
    auto refuse = [this](Refusal refusal) {
        std::lock_guard<std::mutex> guard(mutex_);
        refusal_ = std::move(refusal);
        return nullptr;
    };
    xcb_connection_t* connection =
        xcb_connect(display_.empty() ? nullptr : display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        const char* shown = display_.empty() ? std::getenv("DISPLAY") : display_.c_str();
        Logger("keys").error(kNoDisplay, std::string(shown ? shown : ""));
        return refuse({Refusal::Reason::noDisplay, {}});
    }
    auto port = std::make_shared<Port>(connection, std::move(callback));
    if (std::optional<std::string> taken = port->grabAll()) {
        Logger("keys").error(kKeyTaken, *taken);
        return refuse({Refusal::Reason::keyTaken, *taken});
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        refusal_.reset();
    }
    return port;
}

void X11KeyGrab::attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) {
    if (auto grab = std::dynamic_pointer_cast<Port>(port)) {
        grab->startReading(RunLoop::current());
    }
}

}  // namespace tavlo
