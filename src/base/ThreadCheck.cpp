#include "base/ThreadCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Context.h"
#include "base/Runtime.h"

namespace tavlo::ThreadCheck {

namespace {

thread_local int blockingAllowed = 0;

}  // namespace

bool onMainThread() {
    return !Context::hasCurrent() || MainQueue::isCurrent();
}

bool offMainThread() {
    return blockingAllowed > 0 || !Context::hasCurrent() || !MainQueue::isCurrent();
}

bool onQueue(const SerialQueue& queue) {
    return queue.isCurrent();
}

ScopedAllowBlocking::ScopedAllowBlocking() {
    ++blockingAllowed;
}

ScopedAllowBlocking::~ScopedAllowBlocking() {
    --blockingAllowed;
}

void failed(const char* owner, const char* rule, const char* file, int line) {
    std::string thread = Runtime::currentThreadName();
    if (thread.empty()) {
        thread = "unnamed";
    }
    std::fprintf(stderr,
                 "tavlo: thread check failed: %s runs %s; called on thread \"%s\" (%s:%d)\n", owner,
                 rule, thread.c_str(), file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tavlo::ThreadCheck
