#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

// An AppleScript text with named places, written "{NAME}", filled in one pass:
// a value is inserted as it is and never searched for places again, so text
// that came from outside (a tab's URL, say) cannot pull another value in.
// Braces that do not spell one of the given names stay as they are.
class ScriptTemplate {
  public:
    using Values = std::vector<std::pair<std::string_view, std::string_view>>;

    ScriptTemplate() = delete;
    static std::string fill(std::string_view text, const Values& values);
};

}  // namespace tavlo
