#include "base/Json.h"

namespace tavlo {

std::optional<Json> parseJson(std::string_view text) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Json> parseJsonObject(std::string_view text) {
    auto value = parseJson(text);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tavlo
