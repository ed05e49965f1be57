#pragma once

namespace tavlo {

// FIXME: a stand-in with the one setting the Accessibility monitor needs,
// kept in the context; replaced by the defaults-backed preferences.
class Preferences {
  public:
    static bool hasBeenAccessibilityTrusted();
    static void setHasBeenAccessibilityTrusted(bool value);
};

}  // namespace tavlo
