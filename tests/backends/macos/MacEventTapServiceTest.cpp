// A Quartz event tap that starts on a thread of its own and stops again.
// Without Accessibility trust (most build machines) the system refuses the
// tap, which is what createTap() must then say.

#include "backends/macos/MacEventTapService.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "backends/macos/MacAccessibility.h"
#include "base/Context.h"
#include "base/RunLoop.h"
#include "base/Semaphore.h"

namespace tavlo {
namespace {

EventTapParameters systemDefinedTap() {
    EventTapParameters parameters;
    parameters.eventMask = 1ULL << EventTapConstants::kSystemDefinedEventType;
    return parameters;
}

TEST(MacEventTapService, RefusedWithoutAccessibilityTrust) {
    if (MacAccessibility().isProcessTrusted()) {
        GTEST_SKIP() << "this process is trusted";
    }
    ScopedContext context(Runtime::Mode::real);
    MacEventTapService taps;
    EXPECT_EQ(
        taps.createTap(systemDefinedTap(), [](const TapEvent&) { return TapDisposition::pass; }),
        nullptr);
}

TEST(MacEventTapService, StartsOnItsThreadAndStopsForGood) {
    if (!MacAccessibility().isProcessTrusted()) {
        GTEST_SKIP() << "needs Accessibility trust";
    }
    ScopedContext context(Runtime::Mode::real);
    auto taps = std::make_shared<MacEventTapService>();
    auto attached = std::make_shared<Semaphore>(0);
    std::shared_ptr<EventTapPort> port;
    std::shared_ptr<RunLoop> loop;
    std::thread tapThread = runtime().spawn("test.tap", QualityOfService::userInteractive, [&] {
        port = taps->createTap(systemDefinedTap(),
                               [](const TapEvent&) { return TapDisposition::pass; });
        if (port) {
            loop = RunLoop::current();
            taps->attachToCurrentRunLoop(port);
        }
        attached->signal();
        if (port) {
            loop->run();
        }
    });
    ASSERT_TRUE(attached->waitFor(seconds(10)));
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->isEnabled());
    port->setEnabled(false);
    EXPECT_FALSE(port->isEnabled());
    port->setEnabled(true);
    EXPECT_TRUE(port->isEnabled());

    loop->perform([port] {
        port->invalidate();
        RunLoop::current()->stop();
    });
    tapThread.join();
    EXPECT_FALSE(port->isEnabled());
    port->setEnabled(true);  // harmless once invalidated
    EXPECT_FALSE(port->isEnabled());
}

}  // namespace
}  // namespace tavlo
