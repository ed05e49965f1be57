#pragma once

#include "base/JsonFwd.h"
#include "catalogue/KeyStroke.h"

namespace tavlo {

// The three shortcuts of a player driven by key strokes.
struct KeyMap {
    KeyStroke playPause;
    KeyStroke next;
    KeyStroke previous;

    bool operator==(const KeyMap&) const = default;
};

// Keyed-record form: "playPause", "next" and "previous", each a KeyStroke record.
void to_json(Json& json, const KeyMap& map);
void from_json(const Json& json, KeyMap& map);

}  // namespace tavlo
