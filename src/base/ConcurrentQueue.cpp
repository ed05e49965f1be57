#include "base/ConcurrentQueue.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "base/Context.h"
#include "base/CurrentThread.h"
#include "base/Semaphore.h"

namespace tavlo {

namespace {
// Enough for one blocking task per supported browser and then some.
constexpr std::size_t kMaxThreads = 64;
}  // namespace

struct ConcurrentQueue::State {
    Runtime* runtime = nullptr;
    std::string label;
    QualityOfService qos = QualityOfService::defaultQoS;
    // Under the runtime's lock:
    std::deque<Task> tasks;
    std::vector<Runtime::Waiter*> idle;
    std::vector<std::thread> threads;
    int alive = 0;  // workers that have not returned yet
    Runtime::Waiter* joiner = nullptr;
    bool stopping = false;

    void work() {
        Runtime& rt = *runtime;
        Runtime::Waiter& me = rt.self();
        auto lk = rt.lock();
        for (;;) {
            if (!tasks.empty()) {
                Task task = std::move(tasks.front());
                tasks.pop_front();
                lk.unlock();
                runInReleasePool(task);
                task = nullptr;
                lk.lock();
                continue;
            }
            if (stopping) {
                --alive;
                if (joiner != nullptr) {
                    rt.wake(*joiner);
                }
                return;
            }
            idle.push_back(&me);
            // async() takes a worker off the idle list when it wakes it. Another
            // worker may take the task first; this one must then come back
            // here and list itself again, or it would sleep unlisted and never
            // be woken, not even to stop.
            auto listed = [this, &me] {
                return std::find(idle.begin(), idle.end(), &me) != idle.end();
            };
            rt.wait(
                lk, me, [&] { return !tasks.empty() || stopping || !listed(); }, std::nullopt);
            std::erase(idle, &me);
        }
    }
};

ConcurrentQueue::ConcurrentQueue(std::string label, QualityOfService qos)
    : state_(std::make_shared<State>()) {
    state_->runtime = &runtime();
    state_->label = std::move(label);
    state_->qos = qos;
}

ConcurrentQueue::~ConcurrentQueue() {
    // Waiting through the runtime keeps virtual time moving while the workers
    // finish what they hold (a task may wait for a deadline on the clock).
    Runtime& rt = *state_->runtime;
    Runtime::Waiter& me = rt.self();
    std::vector<std::thread> threads;
    {
        auto lk = rt.lock();
        state_->stopping = true;
        for (Runtime::Waiter* w : state_->idle) {
            rt.wake(*w);
        }
        state_->joiner = &me;
        State* state = state_.get();
        rt.wait(
            lk, me, [state] { return state->alive == 0; }, std::nullopt);
        state_->joiner = nullptr;
        threads.swap(state_->threads);
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

const std::string& ConcurrentQueue::label() const {
    return state_->label;
}

void ConcurrentQueue::async(Task task) {
    // The task's log lines are ordered by who queued it, not by which of the
    // pool's threads happens to run it.
    task = [source = Runtime::nextTaskSource(), task = std::move(task)] {
        Runtime::SourceScope scope(source);
        task();
    };
    Runtime& rt = *state_->runtime;
    auto lk = rt.lock();
    state_->tasks.push_back(std::move(task));
    // Each waiting task gets an idle thread of its own, or a new one.
    if (!state_->idle.empty()) {
        Runtime::Waiter* worker = state_->idle.back();
        state_->idle.pop_back();
        rt.wake(*worker);
        return;
    }
    if (state_->threads.size() < kMaxThreads) {
        auto state = state_;
        std::string name = state_->label + "." + std::to_string(state_->threads.size());
        ++state_->alive;
        lk.unlock();
        std::thread thread = rt.spawn(name, state_->qos, [state] { state->work(); });
        lk.lock();
        state_->threads.push_back(std::move(thread));
    }
}

void concurrentPerform(std::size_t n, const std::function<void(std::size_t)>& task,
                       QualityOfService qos) {
    if (n == 0) {
        return;
    }
    auto done = std::make_shared<Semaphore>(0);
    DispatchQueue& queue = globalQueue(qos);
    // Each index has a key of its own, whichever thread runs it.
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < n; ++i) {
        sources.push_back(Runtime::nextTaskSource());
    }
    for (std::size_t i = 1; i < n; ++i) {
        queue.async([&task, &sources, i, done] {
            Runtime::SourceScope scope(sources[i]);
            task(i);
            done->signal();
        });
    }
    {
        Runtime::SourceScope scope(sources[0]);
        task(0);
    }
    for (std::size_t i = 1; i < n; ++i) {
        done->wait();
    }
}

DispatchQueue& globalQueue(QualityOfService qos) {
    return Context::current().globalQueue(qos);
}

}  // namespace tavlo
