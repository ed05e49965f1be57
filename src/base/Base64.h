#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlo {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string encodeBase64(std::string_view bytes);
// Strict decoding: the length is a multiple of four, padding only at the end,
// nothing outside the alphabet (no white space, no line breaks). None otherwise.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace tavlo
