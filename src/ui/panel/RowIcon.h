#pragma once

#include <string>
#include <variant>

#include "catalogue/TargetApp.h"

namespace tavlo {

// What a player row shows at its left: the player application's own icon, an
// image of the application's resources, or a system symbol, by name.
struct RowIcon {
    struct App {
        TargetApp app;
        bool operator==(const App&) const = default;
    };
    struct Asset {
        std::string name;
        bool operator==(const Asset&) const = default;
    };
    struct Symbol {
        std::string name;
        bool operator==(const Symbol&) const = default;
    };
    std::variant<App, Asset, Symbol> value = Symbol{};
    bool operator==(const RowIcon&) const = default;
};

}  // namespace tavlo
