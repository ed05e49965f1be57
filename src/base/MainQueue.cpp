#include "base/MainQueue.h"

#include "base/Context.h"

namespace tavlo {

MainQueue& MainQueue::shared() {
    static MainQueue queue;
    return queue;
}

const std::string& MainQueue::label() const {
    static const std::string kLabel = "main";
    return kLabel;
}

void MainQueue::async(Task task) {
    runtime().postMain(std::move(task));
}

bool MainQueue::isCurrent() {
    return runtime().isMainThread();
}

}  // namespace tavlo
