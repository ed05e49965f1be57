#pragma once

#include <memory>

namespace tavlo {

class StatusItem;

// The system status bar (the right end of the menu bar). Main thread.
class StatusBar {
  public:
    virtual ~StatusBar() = default;
    // A new item as wide as its content; none when there is no status bar to
    // put it in. The item leaves the bar when the last reference goes.
    virtual std::shared_ptr<StatusItem> makeStatusItem() = 0;
};

}  // namespace tavlo
