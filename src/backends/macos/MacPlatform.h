#pragma once

namespace tavlo {

struct Platform;

// Fills `platform` with the macOS backend's services: the workspace and its
// notification centre, the default notification centre, event taps, key
// events, the scripting bridge, Automation consent, Accessibility,
// distributed notifications, the application shell, the defaults in the
// application's domain, child processes and HTTP (posix), the operating system, the
// now-playing framework bridge, the audio process objects, the metadata
// index, login items, the software updater, haptics, the About panel, the
// reduce-motion setting, the status bar (NSStatusItem), the native style
// of the toolkit's windows, and event monitors that add global ones to the
// local monitors already installed (the user-interface backend's, which
// must be there). The windows themselves, screens and image decoding are
// the user-interface backend's and are left as they are. Main thread, once a
// context is installed.
void installMacPlatform(Platform& platform);

}  // namespace tavlo
