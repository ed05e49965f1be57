#include "base/Identity.h"

#include <cctype>

namespace tavlo {

std::string queueLabel(std::string_view suffix) {
    std::string label;
    label.reserve(kAppIdentifier.size() + suffix.size());
    for (char c : kAppIdentifier) {
        label.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    label.append(suffix);
    return label;
}

}  // namespace tavlo
