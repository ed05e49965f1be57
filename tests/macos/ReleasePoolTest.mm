// What the frameworks autorelease on the runtime's threads is freed after
// each task, not when the thread ends: the scripting bridge's replies, read
// every two seconds on long-lived queues, would otherwise pile up.

#import <Foundation/Foundation.h>
#include <gtest/gtest.h>
#include <mach/mach.h>

#include <cstdint>
#include <memory>

#include "MainThreadWait.h"
#include "base/ConcurrentQueue.h"
#include "base/Json.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "platform/Platform.h"
#include "platform/ScriptingBridge.h"

namespace tavlo {
namespace {

// The task's object is freed once the task has returned; the thread lives on.
void expectDrainedAfterEachTask(DispatchQueue& queue) {
    __weak id seen = nil;
    bool heldDuringTask = false;
    Semaphore ran(0);
    queue.async([&] {
        // An object only the task's autorelease pool holds on to.
        CFTypeRef object = CFBridgingRetain([[NSObject alloc] init]);
        CFAutorelease(object);
        seen = (__bridge id)object;
        heldDuringTask = seen != nil;
        ran.signal();
    });
    ran.wait();
    EXPECT_TRUE(heldDuringTask);
    EXPECT_TRUE(macos_suite::runMainUntil([&] { return seen == nil; }, 2.0))
        << "freed when the task returned";
}

TEST(ReleasePool, DrainedAroundEachTaskOfASerialQueue) {
    SerialQueue queue("app.tavlo.tavlo.suite.serial");
    expectDrainedAfterEachTask(queue);
}

TEST(ReleasePool, DrainedAroundEachTaskOfAConcurrentQueue) {
    ConcurrentQueue queue("app.tavlo.tavlo.suite.concurrent", QualityOfService::utility);
    expectDrainedAfterEachTask(queue);
}

std::int64_t footprint() {
    task_vm_info_data_t info{};
    mach_msg_type_number_t count = TASK_VM_INFO_COUNT;
    if (task_info(mach_task_self(), TASK_VM_INFO, reinterpret_cast<task_info_t>(&info), &count) !=
        KERN_SUCCESS) {
        return 0;
    }
    return static_cast<std::int64_t>(info.phys_footprint);
}

// Reads a property of a running application the way the now-playing
// readers do (a new scripting object each time, on a queue). Finder always
// runs; a runner that has not granted Automation for it skips the test.
TEST(ScriptingBridge, MemoryStaysFlatWhileAPropertyIsReadInALoop) {
    constexpr const char* kFinder = "com.apple.finder";
    constexpr int kTimeoutTicks = 120;
    constexpr int kWarmUp = 50;
    constexpr int kReads = 2000;
    constexpr std::int64_t kAllowedGrowth = 2 * 1024 * 1024;
    SerialQueue queue("app.tavlo.tavlo.suite.reads");
    auto read = [&] {
        bool ok = false;
        queue.sync([&] {
            auto finder = platform().scriptingBridge->application(kFinder);
            if (finder) {
                finder->setTimeout(kTimeoutTicks);
                auto name = finder->property("name");
                ok = name && name->is_string();
            }
        });
        return ok;
    };
    if (!read()) {
        GTEST_SKIP() << "Finder's name cannot be read here (Automation not granted?)";
    }
    for (int i = 0; i < kWarmUp; ++i) {
        read();
    }
    std::int64_t before = footprint();
    int failures = 0;
    for (int i = 0; i < kReads; ++i) {
        failures += read() ? 0 : 1;
    }
    std::int64_t growth = footprint() - before;
    EXPECT_EQ(failures, 0);
    EXPECT_LT(growth, kAllowedGrowth) << "bytes kept after " << kReads << " reads";
}

}  // namespace
}  // namespace tavlo
