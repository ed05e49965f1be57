#pragma once

#include "base/MainQueue.h"
#include "base/SerialQueue.h"

// Checks of the thread rules that headers state. A failed check writes which
// class broke which rule, and on which thread, to the standard error and
// aborts. On in every build but Release (the dev, asan and tsan builds run
// with them); TAVLO_THREAD_CHECKS=0 turns them off. Without an installed
// context there is no main thread to compare with, and a check passes.
//
//   TAVLO_CHECK_MAIN_THREAD("WebTabDetection");       // "Main thread."
//   TAVLO_CHECK_ON_QUEUE(queue_, "NowPlaying");       // "on the queue"
//   TAVLO_CHECK_OFF_MAIN_THREAD("CollectedRun::run"); // a blocking call
#ifndef TAVLO_THREAD_CHECKS
#define TAVLO_THREAD_CHECKS 1
#endif

namespace tavlo::ThreadCheck {

// Whether the caller runs on the main thread; true without a context.
bool onMainThread();
// Whether the caller runs off the main thread; true without a context, and
// on a thread that holds a ScopedAllowBlocking.
bool offMainThread();
// Whether the caller runs on `queue`'s thread.
bool onQueue(const SerialQueue& queue);
// Reports the broken rule and aborts.
[[noreturn]] void failed(const char* owner, const char* rule, const char* file, int line);

// While one lives, the thread that made it may make blocking calls even when
// it is the main thread. Tests only, where the test's own thread drives a
// service the way a worker would (it starts a child and waits for it); the
// product never blocks its main thread. Nests.
class ScopedAllowBlocking {
  public:
    ScopedAllowBlocking();
    ~ScopedAllowBlocking();
    ScopedAllowBlocking(const ScopedAllowBlocking&) = delete;
    ScopedAllowBlocking& operator=(const ScopedAllowBlocking&) = delete;
};

}  // namespace tavlo::ThreadCheck

#if TAVLO_THREAD_CHECKS
#define TAVLO_THREAD_CHECK_(holds, owner, rule)                            \
    do {                                                                   \
        if (!(holds)) {                                                    \
            ::tavlo::ThreadCheck::failed(owner, rule, __FILE__, __LINE__); \
        }                                                                  \
    } while (false)
#else
#define TAVLO_THREAD_CHECK_(holds, owner, rule) \
    do {                                        \
    } while (false)
#endif

#define TAVLO_CHECK_MAIN_THREAD(owner) \
    TAVLO_THREAD_CHECK_(::tavlo::ThreadCheck::onMainThread(), owner, "on the main thread only")
#define TAVLO_CHECK_ON_QUEUE(queue, owner) \
    TAVLO_THREAD_CHECK_(::tavlo::ThreadCheck::onQueue(queue), owner, "on its own serial queue only")
#define TAVLO_CHECK_OFF_MAIN_THREAD(owner)                            \
    TAVLO_THREAD_CHECK_(::tavlo::ThreadCheck::offMainThread(), owner, \
                        "off the main thread only (it blocks)")
