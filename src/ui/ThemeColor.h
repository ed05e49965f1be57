#pragma once

#include <cstdint>

#include "ui/Appearance.h"

namespace tavlo {

// An sRGB colour with full opacity, 8 bits a channel.
struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RgbColor&) const = default;
};

// The product's accent colour, chosen afresh for the appearance of each
// drawing: #8B7CF6 in light, #9B8EFF in dark.
namespace ThemeColor {
inline constexpr RgbColor kTavloLight{0x8B, 0x7C, 0xF6};
inline constexpr RgbColor kTavloDark{0x9B, 0x8E, 0xFF};
constexpr RgbColor tavlo(Appearance appearance) {
    return appearance == Appearance::dark ? kTavloDark : kTavloLight;
}
}  // namespace ThemeColor

}  // namespace tavlo
