#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavlo {

// A menu to show: titled items in order, each with its action. Actions and
// onClose run on the main thread.
struct Menu {
    struct Item {
        std::string title;
        std::function<void()> action;  // none for a disabled item
        std::string keyEquivalent;     // empty for none
        bool isChecked = false;
        bool isSeparator = false;
    };

    static Item separator() {
        Item item;
        item.isSeparator = true;
        return item;
    }

    std::vector<Item> items;
    // Runs when the menu has closed, whether or not an item was chosen.
    std::function<void()> onClose;
};

}  // namespace tavlo
