#include "base/Context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/ConcurrentQueue.h"
#include "base/Identity.h"
#include "base/LogRouter.h"

namespace tavlo {

namespace {
std::mutex gInstallMutex;
std::shared_ptr<Context> gInstalled;
std::atomic<Context*> gCurrent{nullptr};
}  // namespace

Context::Context(Runtime::Mode mode)
    : runtime_(std::make_unique<Runtime>(mode)), log_(std::make_unique<LogRouter>()) {}

Context::~Context() {
    for (auto it = shutdownHooks_.rbegin(); it != shutdownHooks_.rend(); ++it) {
        (*it)();
    }
    shutdownHooks_.clear();
    // The global queues' jobs finish while every service they may call still
    // exists (the clean-up of a leftover helper, say, launches a process).
    shutDownGlobalQueues();
    // Newest first, one at a time, while the older slots stay reachable: a
    // queue slot finishes its last jobs as it goes, and those jobs may still
    // read the platform services or a cache made before the queue.
    for (;;) {
        std::shared_ptr<void> newest;
        {
            std::lock_guard<std::mutex> guard(slotsMutex_);
            if (order_.empty()) {
                break;
            }
            newest = std::move(order_.back());
            order_.pop_back();
            for (auto& entry : slots_) {
                if (entry.second->value == newest) {
                    entry.second->value.reset();
                }
            }
        }
        newest.reset();
    }
    {
        std::unordered_map<std::type_index, std::shared_ptr<Slot>> slots;
        {
            std::lock_guard<std::mutex> guard(slotsMutex_);
            slots.swap(slots_);
        }
    }
    // A slot's last jobs may have reached for a global queue again.
    shutDownGlobalQueues();
    log_.reset();
    // The runtime joins the threads it adopted while this still points at it:
    // a thread ending then (a key tap's, after its stop) may still read the
    // pointer, and the join orders that read before the pointer is cleared.
    delete runtime_.get();
    static_cast<void>(runtime_.release());
}

void Context::shutDownGlobalQueues() {
    std::unordered_map<int, std::shared_ptr<ConcurrentQueue>> queues;
    {
        std::lock_guard<std::mutex> guard(queuesMutex_);
        queues.swap(globalQueues_);
    }
    // Each queue lets its queued jobs finish before its threads end.
    queues.clear();
}

Context& Context::current() {
    Context* context = gCurrent.load(std::memory_order_acquire);
    if (context == nullptr) {
        std::fputs("tavlo: no context installed\n", stderr);
        std::abort();
    }
    return *context;
}

bool Context::hasCurrent() {
    return gCurrent.load(std::memory_order_acquire) != nullptr;
}

std::shared_ptr<Context> Context::install(std::shared_ptr<Context> context) {
    std::lock_guard<std::mutex> guard(gInstallMutex);
    std::shared_ptr<Context> previous = std::move(gInstalled);
    gInstalled = std::move(context);
    gCurrent.store(gInstalled.get(), std::memory_order_release);
    return previous;
}

void Context::teardownAndInstall(std::shared_ptr<Context> next) {
    std::shared_ptr<Context> doomed;
    {
        std::lock_guard<std::mutex> guard(gInstallMutex);
        doomed = std::move(gInstalled);
    }
    doomed.reset();
    install(std::move(next));
}

ConcurrentQueue& Context::globalQueue(QualityOfService qos) {
    std::lock_guard<std::mutex> guard(queuesMutex_);
    auto& slot = globalQueues_[static_cast<int>(qos)];
    if (!slot) {
        slot = std::make_shared<ConcurrentQueue>(
            queueLabel(".global." + std::to_string(static_cast<int>(qos))), qos);
    }
    return *slot;
}

void Context::onShutdown(std::function<void()> hook) {
    std::lock_guard<std::mutex> guard(slotsMutex_);
    shutdownHooks_.push_back(std::move(hook));
}

ScopedContext::ScopedContext(Runtime::Mode mode) : context_(std::make_shared<Context>(mode)) {
    previous_ = Context::install(context_);
}

ScopedContext::~ScopedContext() {
    // The context stays installed while it tears down: its services still log
    // and wait through it.
    context_.reset();
    Context::teardownAndInstall(std::move(previous_));
}

}  // namespace tavlo
