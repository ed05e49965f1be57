#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tavlo {

// The JSON value, declared only: for headers that name it in declarations.
// Code that builds, reads or copies one includes base/Json.h.
using Json = nlohmann::json;

}  // namespace tavlo
