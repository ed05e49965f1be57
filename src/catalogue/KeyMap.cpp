#include "catalogue/KeyMap.h"

#include "base/Json.h"

namespace tavlo {

void to_json(Json& json, const KeyMap& map) {
    json = Json{{"playPause", map.playPause}, {"next", map.next}, {"previous", map.previous}};
}

void from_json(const Json& json, KeyMap& map) {
    json.at("playPause").get_to(map.playPause);
    json.at("next").get_to(map.next);
    json.at("previous").get_to(map.previous);
}

}  // namespace tavlo
