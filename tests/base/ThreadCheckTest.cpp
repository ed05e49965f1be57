#include "base/ThreadCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/Context.h"
#include "base/Identity.h"
#include "base/SerialQueue.h"
#include "support/RunOffMain.h"

namespace tavlo {
namespace {

class ThreadCheckTest : public ::testing::Test {
  protected:
    // Death tests re-run the test in a fresh process, since the runtime has
    // threads of its own.
    ThreadCheckTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    ScopedContext context{Runtime::Mode::virtualTime};
    Runtime& rt = context->runtime();
    SerialQueue queue{queueLabel(".checked")};

    // Runs `check` on the checked queue and waits for it.
    void onQueue(const std::function<void()>& check) { queue.sync(check); }
};

TEST_F(ThreadCheckTest, AKeptRulePasses) {
    TAVLO_CHECK_MAIN_THREAD("Checked");
    onQueue([this] {
        TAVLO_CHECK_ON_QUEUE(queue, "Checked");
        TAVLO_CHECK_OFF_MAIN_THREAD("Checked::blockingCall");
    });
    runOffMain(rt, [] { TAVLO_CHECK_OFF_MAIN_THREAD("Checked::blockingCall"); });
}

#if TAVLO_THREAD_CHECKS

// Each broken rule aborts, naming the class, the rule and the thread.
TEST_F(ThreadCheckTest, AMainThreadRuleBrokenOnAQueueAborts) {
    EXPECT_DEATH(onQueue([] { TAVLO_CHECK_MAIN_THREAD("Checked"); }),
                 "thread check failed: Checked runs on the main thread only; called on thread "
                 "\"[^\"]*checked\"");
}

TEST_F(ThreadCheckTest, AQueueRuleBrokenOnTheMainThreadAborts) {
    EXPECT_DEATH(TAVLO_CHECK_ON_QUEUE(queue, "Checked"),
                 "thread check failed: Checked runs on its own serial queue only; called on "
                 "thread \"main\"");
}

TEST_F(ThreadCheckTest, ABlockingCallOnTheMainThreadAborts) {
    EXPECT_DEATH(TAVLO_CHECK_OFF_MAIN_THREAD("Checked::blockingCall"),
                 "thread check failed: Checked::blockingCall runs off the main thread only \\(it "
                 "blocks\\); called on thread \"main\"");
}

// A test's thread that drives a service as a worker would may block while it
// says so, and only then.
TEST_F(ThreadCheckTest, TheMainThreadMayBlockOnlyWhileAllowed) {
    {
        ThreadCheck::ScopedAllowBlocking allowed;
        { ThreadCheck::ScopedAllowBlocking nested; }
        TAVLO_CHECK_OFF_MAIN_THREAD("Checked::blockingCall");
    }
    EXPECT_DEATH(TAVLO_CHECK_OFF_MAIN_THREAD("Checked::blockingCall"),
                 "Checked::blockingCall runs off the main thread only");
}

#endif

}  // namespace
}  // namespace tavlo
