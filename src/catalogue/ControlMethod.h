#pragma once

#include <optional>
#include <variant>

#include "catalogue/KeyMap.h"
#include "catalogue/WebPlayerTarget.h"

namespace tavlo {

// How a player is driven: key strokes posted to its process, a web player in a
// browser tab, Apple Events through the scripting bridge, or the desktop's
// media-player interface (a player found there at run time).
class ControlMethod {
  public:
    struct ScriptingBridge {
        bool operator==(const ScriptingBridge&) const = default;
    };
    struct MediaPlayer {
        bool operator==(const MediaPlayer&) const = default;
    };

    static ControlMethod keystrokes(KeyMap map) { return ControlMethod(std::move(map)); }
    static ControlMethod web(WebPlayerTarget target) { return ControlMethod(std::move(target)); }
    static ControlMethod scriptingBridge() { return ControlMethod(ScriptingBridge{}); }
    static ControlMethod mediaPlayer() { return ControlMethod(MediaPlayer{}); }

    bool isKeystrokes() const { return std::holds_alternative<KeyMap>(value_); }
    bool isWeb() const { return std::holds_alternative<WebPlayerTarget>(value_); }
    bool isScriptingBridge() const { return std::holds_alternative<ScriptingBridge>(value_); }
    bool isMediaPlayer() const { return std::holds_alternative<MediaPlayer>(value_); }
    // The payloads; none for another case.
    const KeyMap* keyMap() const { return std::get_if<KeyMap>(&value_); }
    const WebPlayerTarget* webTarget() const { return std::get_if<WebPlayerTarget>(&value_); }

    bool operator==(const ControlMethod&) const = default;

  private:
    using Value = std::variant<KeyMap, WebPlayerTarget, ScriptingBridge, MediaPlayer>;
    explicit ControlMethod(Value value) : value_(std::move(value)) {}
    Value value_;
};

}  // namespace tavlo
