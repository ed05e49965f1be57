#include "BuiltinTour.h"

namespace tavlo::sim {

std::string_view builtinTour() {
    static constexpr std::string_view kTour = R"json({
  "name": "Tavlo tour",
  "world": {
    "installed": ["spotify", "tidal", "vlc"],
    "running": ["tidal"],
    "accessibility": "trusted",
    "preferences": {"selectedTargetAppID": "tidal"},
    "browsers": [
      {"bundleID": "com.google.Chrome", "name": "Google Chrome", "tabs": [
        {"url": "https://www.youtube.com/watch?v=FTQbiNvZqaY", "title": "Blue Monday - New Order - YouTube", "playing": true}
      ]}
    ]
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
    {"expect": {"event": "special key 0 down", "outcome": "passed"}},

    {"note": "Automatic mode: the keys follow whoever owns the system's now-playing session."},
    {"select": "auto"},
    {"expect": {"log": "Routing media keys automatically (follows what is playing)"}},

    {"note": "YouTube plays in Chrome, its only player tab: the tab owns the session whatever the titles say. No scan has seen the tab yet, so the key rescans first."},
    {"setNowPlaying": {"owner": "com.google.Chrome", "title": "Blue Monday", "artist": "New Order"}},
    {"press": "playPause"},
    {"expect": {"log": "auto: routing to YouTube (owner=com.google.Chrome)", "category": "coordinator"}},
    {"expect": {"tab": "https://www.youtube.com/watch?v=FTQbiNvZqaY", "in": "com.google.Chrome", "received": ["toggle by now playing"]}},

    {"note": "A SoundCloud tab opens beside it and the panel's scan sees it. Two player tabs in one browser are told apart by the session's title. (The session owner recorded by the last reading is trusted for 15 s, so time passes first.)"},
    {"openTab": "https://soundcloud.com/radiohead/karma-police", "in": "com.google.Chrome", "title": "Karma Police by Radiohead"},
    {"scanTabs": true},
    {"setNowPlaying": {"owner": "com.google.Chrome", "title": "Karma Police", "artist": "Radiohead"}},
    {"advance": 16},
    {"press": "next"},
    {"expect": {"log": "auto: routing to SoundCloud (owner=com.google.Chrome)"}},
    {"expect": {"tab": "https://soundcloud.com/radiohead/karma-police", "in": "com.google.Chrome", "received": ["next by now playing"]}},
    {"expect": {"tab": "https://www.youtube.com/watch?v=FTQbiNvZqaY", "in": "com.google.Chrome", "received": ["toggle by now playing"]}},

    {"note": "TIDAL, a native player, owns the session now and gets the keys."},
    {"setNowPlaying": {"owner": "tidal", "title": "Midnight City", "artist": "M83"}},
    {"advance": 16},
    {"press": "next"},
    {"expect": {"log": "auto: routing to TIDAL (owner=com.tidal.desktop)"}},
    {"expect": {"log": "TIDAL received key 124 down flags 0x100000"}},
    {"expect": {"preference": "lastResolvedTargetID", "equals": "tidal"}},

    {"note": "A burst of presses within 2 s reuses that decision: no new resolution."},
    {"advance": 0.5},
    {"press": "previous"},
    {"expect": {"log": "auto: routing to TIDAL (owner=com.tidal.desktop)", "absent": true}},
    {"expect": {"log": "TIDAL received key 123 down flags 0x100000"}},
    {"advance": 0.5},
    {"press": "next"},
    {"expect": {"log": "auto: routing to TIDAL (owner=com.tidal.desktop)", "absent": true}},
    {"expect": {"log": "TIDAL received key 124 down flags 0x100000"}},

    {"note": "Nothing plays any more: the keys stay with the last resolved player while it runs."},
    {"setNowPlaying": null},
    {"advance": 16},
    {"press": "next"},
    {"expect": {"log": "auto: routing to TIDAL (owner=none)"}},
    {"expect": {"log": "TIDAL received key 124 down flags 0x100000"}},

    {"note": "TIDAL quits: the keys fall back to the first installed player, Spotify, which does not run. Next does nothing; play/pause opens it."},
    {"quit": "tidal"},
    {"advance": 2.5},
    {"press": "next"},
    {"expect": {"log": "auto: routing to Spotify (owner=none)"}},
    {"expect": {"running": "spotify", "is": false}},
    {"press": "playPause"},
    {"expect": {"log": "Launching Spotify"}},
    {"expect": {"running": "spotify"}},
    {"expect": {"appleEvent": "playpause", "to": "spotify", "count": 0}}
  ]
})json";
    return kTour;
}

}  // namespace tavlo::sim
