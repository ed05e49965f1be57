#include "BuiltinTour.h"

namespace tavlo::sim {

std::string_view builtinTour() {
    static constexpr std::string_view kTour = R"json({
  "name": "Tavlo tour",
  "world": {
    "installed": ["spotify", "tidal", "vlc"],
    "running": ["tidal"],
    "accessibility": "trusted",
    "preferences": {"selectedTargetAppID": "tidal"}
  },
  "steps": [
    {"note": "Pinned to TIDAL, which runs: each press becomes one command, posted to TIDAL."},
    {"expect": {"routing": "tidal"}},
    {"expect": {"tapRunning": true}},
    {"press": "next"},
    {"expect": {"event": "next down", "outcome": "swallowed"}},
    {"expect": {"event": "next up", "outcome": "swallowed"}},
    {"expect": {"log": "media key: next down", "category": "coordinator"}},
    {"expect": {"keyStroke": 124, "to": "tidal", "flags": "0x100000", "count": 2}},
    {"press": "playPause"},
    {"expect": {"keyStroke": 49, "to": "tidal", "flags": 0, "count": 2}},

    {"note": "Fast-forward and rewind act as next and previous."},
    {"press": "rewind"},
    {"expect": {"log": "TIDAL received key 123 down flags 0x100000"}},

    {"note": "A held key: every repeat is swallowed, and only the first press is a command."},
    {"hold": "previous", "repeats": 4},
    {"expect": {"event": "previous down repeat", "outcome": "swallowed", "count": 4}},
    {"expect": {"log": "media key: previous down", "count": 1}},
    {"expect": {"log": "TIDAL received key 123 down flags 0x100000", "count": 1}},

    {"note": "Pinned to VLC, which does not run: next is swallowed and does nothing; play/pause opens VLC."},
    {"select": "vlc"},
    {"expect": {"log": "Routing media keys to VLC"}},
    {"press": "next"},
    {"expect": {"event": "next down", "outcome": "swallowed"}},
    {"expect": {"log": "Launching VLC", "absent": true}},
    {"press": "playPause"},
    {"expect": {"log": "Launching VLC"}},
    {"expect": {"running": "vlc"}},
    {"expect": {"keyStroke": 49, "to": "vlc", "count": 0}},

    {"note": "A selection the catalogue does not know turns routing off: every key passes."},
    {"select": "winamp"},
    {"expect": {"log": "No target selected; media keys pass through"}},
    {"expect": {"routing": null}},
    {"press": "playPause"},
    {"expect": {"event": "playPause down", "outcome": "passed"}},
    {"expect": {"event": "playPause up", "outcome": "passed"}},
    {"expect": {"log": "media key: playPause down", "absent": true}},

    {"note": "The old routing-off value \"none\" now means automatic."},
    {"select": "none"},
    {"expect": {"log": "Routing media keys automatically (follows what is playing)"}},
    {"expect": {"routing": "auto"}},

    {"note": "The system disables the tap; the next key is captured again without help."},
    {"select": "tidal"},
    {"disableTap": "timeout"},
    {"press": "next"},
    {"expect": {"event": "next down", "outcome": "swallowed"}},
    {"expect": {"log": "TIDAL received key 124 down flags 0x100000"}},

    {"note": "Other special keys, such as volume, always pass."},
    {"pressOther": "volumeUp"},
    {"expect": {"event": "special key 0 down", "outcome": "passed"}}
  ]
})json";
    return kTour;
}

}  // namespace tavlo::sim
