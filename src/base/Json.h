#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/JsonFwd.h"

namespace tavlo {

// Parses `text` as JSON; none when it is not valid JSON, or when it nests
// arrays and objects deeper than kJsonDepthLimit. Never throws.
std::optional<Json> parseJson(std::string_view text);
// Parses `text` as a JSON object; none for any other JSON value or bad input.
std::optional<Json> parseJsonObject(std::string_view text);

// How deep any JSON this system reads (files, a helper's output, a web
// service's answer) may nest arrays and objects. The library writes, copies
// and compares nested values recursively, so a deeper document is refused
// before it is parsed.
inline constexpr std::size_t kJsonDepthLimit = 64;

// The deepest nesting of arrays and objects in `text` (0 for a bare value),
// counted from its brackets outside strings, without building anything: one
// linear pass, no recursion. For text that is not JSON the figure is only an
// estimate; the parser rejects such text anyway.
std::size_t jsonNestingDepth(std::string_view text);

}  // namespace tavlo
