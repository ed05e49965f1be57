#include "base/SerialQueue.h"

#include <deque>

#include "base/Context.h"
#include "base/CurrentThread.h"
#include "base/Semaphore.h"

namespace tavlo {

struct SerialQueue::State {
    Runtime* runtime = nullptr;
    std::string label;
    std::deque<Task> tasks;  // under the runtime's lock, as are the flags below
    Runtime::Waiter* waiter = nullptr;
    Runtime::Waiter* joiner = nullptr;
    bool stopping = false;
    bool exited = false;
    std::thread::id threadID;
    std::thread thread;

    void run(const std::shared_ptr<State>& self) {
        Runtime& rt = *runtime;
        Runtime::Waiter& me = rt.self();
        auto lk = rt.lock();
        waiter = &me;
        threadID = std::this_thread::get_id();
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
                break;
            }
            rt.wait(
                lk, me, [this] { return !tasks.empty() || stopping; }, std::nullopt);
        }
        exited = true;
        waiter = nullptr;
        if (joiner != nullptr) {
            rt.wake(*joiner);
        }
        (void)self;
    }
};

SerialQueue::SerialQueue(std::string label, QualityOfService qos)
    : qos_(qos), state_(std::make_shared<State>()) {
    state_->runtime = &runtime();
    state_->label = std::move(label);
    auto state = state_;
    state_->thread =
        state_->runtime->spawn(state_->label, qos, [state]() mutable { state->run(state); });
}

SerialQueue::~SerialQueue() {
    Runtime& rt = *state_->runtime;
    if (isCurrent()) {
        auto lk = rt.lock();
        state_->stopping = true;
        lk.unlock();
        rt.adopt(std::move(state_->thread));
        return;
    }
    // Waiting through the runtime keeps virtual time moving while the queue
    // finishes what it holds.
    Runtime::Waiter& me = rt.self();
    {
        auto lk = rt.lock();
        state_->stopping = true;
        state_->joiner = &me;
        if (state_->waiter != nullptr) {
            rt.wake(*state_->waiter);
        }
        State* state = state_.get();
        rt.wait(
            lk, me, [state] { return state->exited; }, std::nullopt);
        state_->joiner = nullptr;
    }
    state_->thread.join();
}

const std::string& SerialQueue::label() const {
    return state_->label;
}

void SerialQueue::async(Task task) {
    Runtime& rt = *state_->runtime;
    auto lk = rt.lock();
    state_->tasks.push_back(std::move(task));
    if (state_->waiter != nullptr) {
        rt.wake(*state_->waiter);
    }
}

void SerialQueue::sync(Task task) {
    auto done = std::make_shared<Semaphore>(0);
    async([task = std::move(task), done] {
        task();
        done->signal();
    });
    done->wait();
}

bool SerialQueue::isCurrent() const {
    auto lk = state_->runtime->lock();
    return state_->threadID == std::this_thread::get_id();
}

}  // namespace tavlo
