// A browser's answer to the tab-list script, as WebTabScanner parses it, and
// the choice of the best tab per web player made from what it found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzContext.h"
#include "web/WebPlayerRegistry.h"
#include "web/WebTabScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    std::string_view output(reinterpret_cast<const char*>(data), size);
    const std::string browser = "com.google.Chrome";
    auto matches = WebTabScanner::parse(output, browser, "Google Chrome");
    for (const auto& match : matches) {
        // Every match is a player page of the player it names.
        auto target = WebPlayerRegistry::targetWithID(match.targetID);
        if (!target || !target->isPlayerPage(match.url)) {
            __builtin_trap();
        }
    }
    std::optional<std::string> title;
    if (!matches.empty()) {
        title = matches.back().title;
    }
    auto best = WebTabScanner::bestPerTarget(matches, browser, std::nullopt, title);
    if (best.size() > WebPlayerRegistry::all().size()) {
        __builtin_trap();
    }
    return 0;
}
