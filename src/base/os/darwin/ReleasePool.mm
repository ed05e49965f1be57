#include "base/CurrentThread.h"

namespace tavlo {

void runInReleasePool(const std::function<void()>& task) {
    @autoreleasepool {
        task();
    }
}

}  // namespace tavlo
