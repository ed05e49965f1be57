#include "base/Context.h"

#include <gtest/gtest.h>

#include "base/ConcurrentQueue.h"
#include "base/QualityOfService.h"
#include "base/Semaphore.h"

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavlo {
namespace {

struct Counter {
    int value = 0;
};

// How often a slot type was made, across contexts.
struct Made {
    static inline std::atomic<int> count{0};
    Made() { ++count; }
};

TEST(ContextSlots, GetMakesTheSlotOnceAndKeepsIt) {
    ScopedContext context;
    Made::count = 0;
    Counter& first = Context::current().get<Counter>();
    first.value = 7;
    EXPECT_EQ(&Context::current().get<Counter>(), &first);
    EXPECT_EQ(Context::current().get<Counter>().value, 7);

    Context::current().get<Made>();
    Context::current().get<Made>();
    EXPECT_EQ(Made::count, 1);
    EXPECT_NE(Context::current().find<Made>(), nullptr);
}

TEST(ContextSlots, FindDoesNotMake) {
    ScopedContext context;
    EXPECT_EQ(context->find<Counter>(), nullptr);
    context->get<Counter>();
    EXPECT_NE(context->find<Counter>(), nullptr);
}

TEST(ContextSlots, SetReplacesTheSlot) {
    ScopedContext context;
    Made::count = 0;
    context->get<Counter>().value = 1;
    auto replacement = std::make_shared<Counter>();
    replacement->value = 2;
    context->set(replacement);
    EXPECT_EQ(&context->get<Counter>(), replacement.get());
    EXPECT_EQ(context->find<Counter>(), replacement);

    context->set(std::make_shared<Made>());
    context->get<Made>();
    EXPECT_EQ(Made::count, 1);  // the one set, nothing made on top
}

TEST(ContextSlots, AFreshScopedContextSharesNothing) {
    ScopedContext outer;
    Counter& outerCounter = Context::current().get<Counter>();
    outerCounter.value = 5;
    {
        ScopedContext inner;
        EXPECT_EQ(&Context::current(), &*inner);
        EXPECT_EQ(Context::current().find<Counter>(), nullptr);
        EXPECT_EQ(Context::current().get<Counter>().value, 0);
    }
    EXPECT_EQ(&Context::current(), &*outer);
    EXPECT_EQ(&Context::current().get<Counter>(), &outerCounter);
    EXPECT_EQ(outerCounter.value, 5);
}

// Slots whose construction and destruction use each other.
struct Events {
    std::mutex mutex;
    std::vector<std::string> list;
    void add(std::string event) {
        std::lock_guard<std::mutex> guard(mutex);
        list.push_back(std::move(event));
    }
};
std::shared_ptr<Events> gEvents;

struct Base {
    Base() { gEvents->add("base made"); }
    ~Base() { gEvents->add("base released"); }
    int value = 41;
};
struct Dependent {
    Dependent() : base(Context::current().get<Base>()) { gEvents->add("dependent made"); }
    ~Dependent() { gEvents->add("dependent released, base " + std::to_string(base.value)); }
    Base& base;
};

TEST(ContextSlots, ASlotMayUseAnotherWhileItIsMadeAndReleased) {
    gEvents = std::make_shared<Events>();
    {
        ScopedContext context;
        EXPECT_EQ(context->get<Dependent>().base.value, 41);
        EXPECT_EQ(&context->get<Dependent>().base, &context->get<Base>());
    }
    // Released newest first: what a slot's constructor used outlives it.
    EXPECT_EQ(gEvents->list,
              (std::vector<std::string>{"base made", "dependent made",
                                        "dependent released, base 41", "base released"}));
    gEvents.reset();
}

TEST(ContextShutdown, HooksRunNewestFirstBeforeSlotsAreReleased) {
    gEvents = std::make_shared<Events>();
    {
        Context context(Runtime::Mode::virtualTime);
        context.get<Base>();
        for (int i = 1; i <= 3; ++i) {
            context.onShutdown([&context, i] {
                gEvents->add("hook " + std::to_string(i) + " sees base " +
                             std::to_string(context.get<Base>().value));
            });
        }
    }
    EXPECT_EQ(gEvents->list,
              (std::vector<std::string>{"base made", "hook 3 sees base 41", "hook 2 sees base 41",
                                        "hook 1 sees base 41", "base released"}));
    gEvents.reset();
}

// A job on a global queue that is still running at teardown, as the start-up's
// clean-up of a leftover helper can be, reaches a service held in a slot.
TEST(ContextShutdown, GlobalQueueJobsFinishBeforeTheSlotsAreReleased) {
    gEvents = std::make_shared<Events>();
    {
        ScopedContext scope(Runtime::Mode::virtualTime);
        Context::current().get<Base>();
        auto started = std::make_shared<Semaphore>();
        globalQueue(QualityOfService::utility).async([started] {
            started->signal();
            // Still busy when the context starts to go away.
            Semaphore never;
            never.waitFor(std::chrono::seconds(1));
            gEvents->add("job sees base " + std::to_string(Context::current().get<Base>().value));
        });
        started->wait();
    }
    EXPECT_EQ(gEvents->list,
              (std::vector<std::string>{"base made", "job sees base 41", "base released"}));
    gEvents.reset();
}

// Registers a shutdown hook that refers back to itself, as services do.
struct Service {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> hooksRun{0};
    Service() {
        ++made;
        std::this_thread::yield();
        Context::current().onShutdown([this] { hooksRun += alive ? 1 : 1000; });
    }
    ~Service() { alive = false; }
    bool alive = true;
};

TEST(ContextSlots, ConcurrentFirstAccessMakesTheSlotOnce) {
    constexpr int kThreads = 4;
    for (int round = 0; round < 50; ++round) {
        Service::made = 0;
        Service::hooksRun = 0;
        {
            ScopedContext context;
            std::latch start(kThreads);
            std::vector<Service*> seen(kThreads);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    start.arrive_and_wait();
                    seen[t] = &context->get<Service>();
                });
            }
            for (auto& thread : threads) {
                thread.join();
            }
            for (Service* s : seen) {
                EXPECT_EQ(s, seen[0]);
            }
            ASSERT_EQ(Service::made, 1) << "round " << round;
        }
        ASSERT_EQ(Service::hooksRun, 1) << "round " << round;
    }
}

// A queue slot finishes its last jobs as it is released, and those jobs read
// slots made before it: they must still find them, not fresh empty ones.
struct Settings {
    int value = 0;
};
struct ReadsSettingsWhenReleased {
    static inline int seen = -1;
    ~ReadsSettingsWhenReleased() {
        std::shared_ptr<Settings> settings = Context::current().find<Settings>();
        seen = settings ? settings->value : -1;
    }
};

TEST(ContextSlots, ANewerSlotStillSeesTheOlderOnesWhileItIsReleased) {
    {
        ScopedContext context;
        Context::current().get<Settings>().value = 7;
        Context::current().get<ReadsSettingsWhenReleased>();
    }
    EXPECT_EQ(ReadsSettingsWhenReleased::seen, 7);
}

}  // namespace
}  // namespace tavlo
