#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavlo {

using Json = nlohmann::json;

// Parses `text` as JSON; none when it is not valid JSON. Never throws.
std::optional<Json> parseJson(std::string_view text);
// Parses `text` as a JSON object; none for any other JSON value or bad input.
std::optional<Json> parseJsonObject(std::string_view text);

}  // namespace tavlo
