#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tavlo {

// Another X client that grabs a media key (XF86AudioPlay, no modifiers) before
// Tavlo does.
class OtherKeyGrabber {
  public:
    explicit OtherKeyGrabber(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {}
    // Lets the keys go and waits until the server has done so: a disconnection
    // alone ends the grabs in the server's own time, which may come after the
    // next request of another client.
    ~OtherKeyGrabber() {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, XCB_GRAB_ANY,
                                                                        root, XCB_MOD_MASK_ANY)));
        xcb_disconnect(connection_);
    }
    OtherKeyGrabber(const OtherKeyGrabber&) = delete;
    OtherKeyGrabber& operator=(const OtherKeyGrabber&) = delete;

    static constexpr std::uint32_t kPlayKeysym = 0x1008ff14;
    static constexpr std::uint32_t kNextKeysym = 0x1008ff17;

    // Whether the server granted the grab on every keycode of XF86AudioPlay.
    bool grabPlay() { return grab(kPlayKeysym); }
    // The same for any keysym (no modifiers).
    bool grab(std::uint32_t keysym) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        bool granted = codes != nullptr;
        for (xcb_keycode_t* code = codes; code && *code != XCB_NO_SYMBOL; ++code) {
            xcb_generic_error_t* error = xcb_request_check(
                connection_, xcb_grab_key_checked(connection_, 1, root, 0, *code,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            granted = granted && error == nullptr;
            std::free(error);
        }
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return granted;
    }

  private:
    xcb_connection_t* connection_;
};

}  // namespace tavlo
