#include "web/WebSessionOwnership.h"

#include <algorithm>

#include "base/UnicodeText.h"

namespace tavlo {

namespace {
// A normalised title must be longer than this, in user-perceived characters.
constexpr std::size_t kMinimumExclusiveLength = 3;
}  // namespace

std::string_view WebSessionOwnership::name() const {
    switch (value_) {
        case mine:
            return "mine";
        case other:
            return "other";
        case unknown:
            return "unknown";
    }
    return "unknown";
}

std::optional<std::string> WebSessionOwnership::normalized(std::string_view text) {
    // Composed after lower-casing, which can leave marks out of canonical
    // order, so that equivalent spellings compare as equal bytes.
    std::string lower = composed(lowercased(text));
    std::string joined;
    joined.reserve(lower.size());
    for (std::string_view piece : splitAtWhitespace(lower)) {
        if (!joined.empty()) {
            joined.push_back(' ');
        }
        joined.append(piece);
    }
    if (graphemeCount(joined) <= kMinimumExclusiveLength) {
        return std::nullopt;
    }
    return joined;
}

bool WebSessionOwnership::titleMatches(std::string_view tabTitle, std::string_view sessionTitle) {
    auto session = normalized(sessionTitle);
    auto tab = normalized(tabTitle);
    return session && tab && tab->find(*session) != std::string::npos;
}

WebSessionOwnership WebSessionOwnership::judge(const std::optional<std::string>& sessionTitle,
                                               const std::optional<WebTabMatch>& myTab,
                                               const std::vector<WebTabMatch>& siblings) {
    if (siblings.empty()) {
        return mine;
    }
    if (!sessionTitle) {
        return unknown;
    }
    auto session = normalized(*sessionTitle);
    if (!session) {
        return unknown;
    }
    auto contains = [&](const WebTabMatch& tab) {
        auto title = normalized(tab.title);
        return title && title->find(*session) != std::string::npos;
    };
    if (myTab && contains(*myTab)) {
        return mine;
    }
    if (std::any_of(siblings.begin(), siblings.end(), contains)) {
        return other;
    }
    return unknown;
}

}  // namespace tavlo
