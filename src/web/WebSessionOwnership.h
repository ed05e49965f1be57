#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/WebTabMatch.h"

namespace tavlo {

// Whether the system's playing session belongs to one particular player tab
// of a browser, judged by titles: the session's title against the tab's and
// against the other player tabs' of the same browser (its siblings). A value:
// `mine`, `other` or `unknown`. The judgement is pure and safe from any thread.
//
// Titles are compared normalised: lower case, runs of white space and line
// breaks collapsed to one space, trimmed; a title of three user-perceived
// characters or fewer normalises to nothing and matches nothing.
class WebSessionOwnership {
  public:
    enum Value {
        mine,     // the session belongs to the tab (or nothing else could own it)
        other,    // the session's title belongs to a sibling tab
        unknown,  // the evidence decides neither way
    };

    constexpr WebSessionOwnership(Value value) : value_(value) {}  // NOLINT: a value
    constexpr Value value() const { return value_; }
    // The case name ("mine"), as log lines show it.
    std::string_view name() const;

    // mine with no siblings; unknown without a usable session title; mine when
    // the own tab's title contains the session's; other when a sibling's does;
    // unknown otherwise.
    static WebSessionOwnership judge(const std::optional<std::string>& sessionTitle,
                                     const std::optional<WebTabMatch>& myTab,
                                     const std::vector<WebTabMatch>& siblings);
    // Whether the normalised tab title contains the normalised session title;
    // false when either normalises to nothing.
    static bool titleMatches(std::string_view tabTitle, std::string_view sessionTitle);

    constexpr bool operator==(const WebSessionOwnership&) const = default;

  private:
    static std::optional<std::string> normalized(std::string_view text);

    Value value_;
};

}  // namespace tavlo

template <>
struct std::hash<tavlo::WebSessionOwnership> {
    std::size_t operator()(const tavlo::WebSessionOwnership& ownership) const noexcept {
        return std::hash<int>()(ownership.value());
    }
};
