#include "catalogue/KeyStroke.h"

#include "base/Json.h"

namespace tavlo {

void to_json(Json& json, const KeyStroke& stroke) {
    json = Json{{"keyCode", stroke.keyCode}, {"flags", stroke.flags}};
}

void from_json(const Json& json, KeyStroke& stroke) {
    json.at("keyCode").get_to(stroke.keyCode);
    json.at("flags").get_to(stroke.flags);
}

}  // namespace tavlo
