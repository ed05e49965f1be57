#pragma once

namespace tavlo {

// The two AppleScript vocabularies that supported browsers speak. They differ
// in the tab's title property (`name` or `title`), in how JavaScript runs in a
// tab (`do JavaScript ... in` or `execute ... javascript`) and in how a tab is
// selected in its window (`current tab` or `active tab index`).
enum class BrowserDialect {
    safari,
    chromium,
};

}  // namespace tavlo
