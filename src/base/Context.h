#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/QualityOfService.h"
#include "base/Runtime.h"

namespace tavlo {

class ConcurrentQueue;
class LogRouter;

// The process-wide state: the runtime (clock, queues, timers), the log sinks,
// the global queues, the platform services and the caches that the system keeps
// process-wide. Everything that would otherwise be a static lives in a slot here,
// so a test installs a fresh context and shares nothing with the test before it.
//
// current() is set once at start-up (or per test) while no other thread runs.
class Context {
  public:
    explicit Context(Runtime::Mode mode);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The installed context. Aborts with a message when none is installed.
    static Context& current();
    static bool hasCurrent();
    // Installs `context` and returns the one it replaces.
    static std::shared_ptr<Context> install(std::shared_ptr<Context> context);
    // Destroys the installed context while it is still current (its services
    // log and wait through it as they stop), then installs `next`.
    static void teardownAndInstall(std::shared_ptr<Context> next);

    Runtime& runtime() { return *runtime_; }
    LogRouter& log() { return *log_; }
    // One concurrent queue per quality of service, made on first use.
    ConcurrentQueue& globalQueue(QualityOfService qos);

    // The slot of type T: made with `T()` on first use unless set() put one.
    // Made once, also when several threads ask first at the same time: the
    // others wait for it. A slot's constructor may use other slots, but must
    // not wait for work that needs this slot, nor on the runtime's clock.
    template <class T>
    T& get() {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard<std::mutex> guard(slotsMutex_);
            auto& entry = slots_[typeid(T)];
            if (!entry) {
                entry = std::make_shared<Slot>();
            }
            if (entry->value) {
                return *static_cast<T*>(entry->value.get());
            }
            slot = entry;
        }
        // Made outside the slots' lock, so the constructor can reach other slots.
        std::lock_guard<std::mutex> making(slot->making);
        {
            std::lock_guard<std::mutex> guard(slotsMutex_);
            if (slot->value) {
                return *static_cast<T*>(slot->value.get());
            }
        }
        auto made = std::make_shared<T>();
        std::lock_guard<std::mutex> guard(slotsMutex_);
        slot->value = made;
        order_.push_back(std::move(made));
        return *static_cast<T*>(slot->value.get());
    }
    template <class T>
    void set(std::shared_ptr<T> value) {
        std::lock_guard<std::mutex> guard(slotsMutex_);
        auto& entry = slots_[typeid(T)];
        if (!entry) {
            entry = std::make_shared<Slot>();
        }
        entry->value = value;
        order_.push_back(std::move(value));
    }
    template <class T>
    std::shared_ptr<T> find() {
        std::lock_guard<std::mutex> guard(slotsMutex_);
        auto it = slots_.find(typeid(T));
        if (it == slots_.end() || !it->second->value) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second->value);
    }

    // Called at teardown, newest first, before the slots are released: services
    // stop their threads here. Teardown then lets the global queues finish their
    // jobs, and only then releases the slots, newest first.
    void onShutdown(std::function<void()> hook);

  private:
    // Ends the global queues after their queued jobs have run.
    void shutDownGlobalQueues();

    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<LogRouter> log_;
    struct Slot {
        std::mutex making;  // held while the value is made
        std::shared_ptr<void> value;
    };
    std::mutex slotsMutex_;
    std::unordered_map<std::type_index, std::shared_ptr<Slot>> slots_;
    std::vector<std::shared_ptr<void>> order_;
    std::vector<std::function<void()>> shutdownHooks_;
    std::mutex queuesMutex_;
    std::unordered_map<int, std::shared_ptr<ConcurrentQueue>> globalQueues_;
};

// Shorthands for the installed context's runtime.
inline Runtime& runtime() {
    return Context::current().runtime();
}
inline TimePoint now() {
    return Context::current().runtime().now();
}

// A fresh context for the lifetime of the object, the previous one restored after.
class ScopedContext {
  public:
    explicit ScopedContext(Runtime::Mode mode = Runtime::Mode::virtualTime);
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    Context& operator*() { return *context_; }
    Context* operator->() { return context_.get(); }

  private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<Context> previous_;
};

}  // namespace tavlo
