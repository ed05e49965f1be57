#include "web/ScriptTemplate.h"

namespace tavlo {

std::string ScriptTemplate::fill(std::string_view text, const Values& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool filled = false;
        if (text[i] == '{') {
            for (const auto& [name, value] : values) {
                std::string_view rest = text.substr(i + 1);
                if (rest.size() > name.size() && rest.substr(0, name.size()) == name &&
                    rest[name.size()] == '}') {
                    out += value;
                    i += name.size() + 2;
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) {
            out += text[i];
            ++i;
        }
    }
    return out;
}

}  // namespace tavlo
