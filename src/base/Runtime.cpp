#include "base/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "base/CurrentThread.h"

namespace tavlo {

namespace {

struct ThreadBinding {
    Runtime* runtime = nullptr;
    Runtime::Waiter* waiter = nullptr;
    std::string name;
};
thread_local ThreadBinding tlsBinding;

// The log ordering key of the code running on this thread (empty: the
// thread's name) and how many task keys it has handed out.
struct SourceBinding {
    std::string source;
    std::uint64_t handedOut = 0;
};
thread_local SourceBinding tlsSource;

}  // namespace

Runtime::Runtime(Mode mode) : mode_(mode), mainThread_(std::this_thread::get_id()) {
    if (mode_ == Mode::virtualTime) {
        auto clock = std::make_unique<VirtualClock>();
        virtualClock_ = clock.get();
        clock_ = std::move(clock);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    auto main = std::make_unique<Waiter>();
    main->name = "main";
    main->counted = isVirtual();
    mainWaiter_ = main.get();
    ownedWaiters_.push_back(std::move(main));
    if (isVirtual()) {
        runnable_ = 1;  // the main thread itself
    }
    tlsBinding = ThreadBinding{this, mainWaiter_, "main"};
    tlsSource = SourceBinding{};
    if (!isVirtual()) {
        timerThread_ = std::thread([this] { timerThreadBody(); });
    }
}

Runtime::~Runtime() {
    {
        auto lk = lock();
        stopping_ = true;
        timerCv_.notify_all();
    }
    if (timerThread_.joinable()) {
        timerThread_.join();
    }
    std::vector<std::thread> adopted;
    {
        auto lk = lock();
        adopted.swap(adopted_);
    }
    for (auto& thread : adopted) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    if (tlsBinding.runtime == this) {
        tlsBinding = ThreadBinding{};
    }
}

bool Runtime::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

std::string Runtime::currentThreadName() {
    return tlsBinding.runtime != nullptr ? tlsBinding.name : std::string();
}

std::string Runtime::currentSource() {
    return tlsSource.source.empty() ? currentThreadName() : tlsSource.source;
}

std::string Runtime::nextTaskSource() {
    char number[24];
    std::snprintf(number, sizeof number, "/%06llu",
                  static_cast<unsigned long long>(tlsSource.handedOut++));
    return currentSource() + number;
}

Runtime::SourceScope::SourceScope(std::string source)
    : source_(std::move(tlsSource.source)), handedOut_(tlsSource.handedOut) {
    tlsSource = SourceBinding{std::move(source), 0};
}

Runtime::SourceScope::~SourceScope() {
    tlsSource = SourceBinding{std::move(source_), handedOut_};
}

Runtime::Waiter& Runtime::self() {
    if (tlsBinding.runtime == this && tlsBinding.waiter != nullptr) {
        return *tlsBinding.waiter;
    }
    // A thread the runtime did not start: it may wait, but is never counted.
    auto waiter = std::make_unique<Waiter>();
    waiter->name = "foreign";
    Waiter* raw = waiter.get();
    {
        auto lk = lock();
        ownedWaiters_.push_back(std::move(waiter));
    }
    tlsBinding = ThreadBinding{this, raw, "foreign"};
    return *raw;
}

void Runtime::postMain(Task task) {
    std::shared_ptr<const Task> observer;
    {
        auto lk = lock();
        mainTasks_.push_back(std::move(task));
        if (mainWaiter_->pumpsMain) {
            wake(*mainWaiter_);
        }
        observer = mainQueueObserver_;
    }
    if (observer) {
        (*observer)();
    }
}

void Runtime::setMainQueueObserver(Task observer) {
    auto lk = lock();
    mainQueueObserver_ = observer ? std::make_shared<const Task>(std::move(observer)) : nullptr;
}

std::uint64_t Runtime::schedule(TimePoint when, Task action) {
    auto lk = lock();
    std::uint64_t id = nextID_++;
    timed_.insert(Timed{when, id});
    actions_.emplace(id, std::make_pair(when, std::move(action)));
    if (!isVirtual()) {
        timerCv_.notify_all();
    }
    return id;
}

void Runtime::cancel(std::uint64_t id) {
    Task doomed;
    auto lk = lock();
    auto it = actions_.find(id);
    if (it == actions_.end()) {
        return;
    }
    timed_.erase(Timed{it->second.first, id});
    doomed = std::move(it->second.second);
    actions_.erase(it);
    lk.unlock();  // the action's captures are released outside the lock
}

void Runtime::wake(Waiter& waiter) {
    if (!isVirtual()) {
        waiter.cv.notify_all();
        return;
    }
    if (waiter.blocked && !waiter.woken) {
        waiter.woken = true;
        if (waiter.counted) {
            ++runnable_;
        }
        waiter.cv.notify_all();
    }
}

bool Runtime::wait(std::unique_lock<std::mutex>& lk, Waiter& waiter,
                   const std::function<bool()>& ready, std::optional<TimePoint> deadline) {
    if (ready()) {
        return true;
    }
    if (!isVirtual()) {
        while (!ready()) {
            if (stopping_) {
                return false;
            }
            if (deadline) {
                if (waiter.cv.wait_until(lk, *deadline) == std::cv_status::timeout) {
                    return ready();
                }
            } else {
                waiter.cv.wait(lk);
            }
        }
        return true;
    }
    for (;;) {
        if (ready()) {
            return true;
        }
        if (deadline && now() >= *deadline) {
            return false;
        }
        waiter.blocked = true;
        waiter.woken = false;
        waiter.deadline = deadline;
        waiters_.insert(&waiter);
        if (waiter.counted) {
            --runnable_;
        }
        settle(lk);
        while (!waiter.woken) {
            waiter.cv.wait(lk);
        }
        waiter.blocked = false;
        waiter.woken = false;
        waiter.deadline.reset();
        waiters_.erase(&waiter);
        if (waiter.deadlocked) {
            waiter.deadlocked = false;
            std::string blocked = describeBlockedLocked();
            throw DeadlockError("deadlock: the main thread waits for work that cannot run (" +
                                blocked + ")");
        }
    }
}

bool Runtime::fireDue(std::unique_lock<std::mutex>& lk, TimePoint t) {
    std::vector<Task> due;
    while (!timed_.empty() && timed_.begin()->when <= t) {
        std::uint64_t id = timed_.begin()->id;
        timed_.erase(timed_.begin());
        auto it = actions_.find(id);
        due.push_back(std::move(it->second.second));
        actions_.erase(it);
    }
    if (due.empty()) {
        return false;
    }
    // Holding a runnable token keeps time still while the actions post work.
    ++runnable_;
    lk.unlock();
    for (auto& action : due) {
        runInReleasePool(action);
    }
    due.clear();
    lk.lock();
    --runnable_;
    return true;
}

void Runtime::settle(std::unique_lock<std::mutex>& lk) {
    while (isVirtual() && runnable_ == 0 && !stopping_) {
        TimePoint current = now();
        if (!timed_.empty() && timed_.begin()->when <= current) {
            fireDue(lk, current);
            continue;
        }
        bool wokeAny = false;
        for (Waiter* w : waiters_) {
            if (!w->woken && w->deadline && *w->deadline <= current) {
                wake(*w);
                wokeAny = true;
            }
        }
        if (wokeAny) {
            continue;
        }
        if (mainWaiter_->blocked && !mainWaiter_->woken && mainWaiter_->wantsIdle) {
            mainWaiter_->sawIdle = true;
            wake(*mainWaiter_);
            return;
        }
        std::optional<TimePoint> earliest;
        if (!timed_.empty()) {
            earliest = timed_.begin()->when;
        }
        for (Waiter* w : waiters_) {
            if (!w->woken && w->deadline && (!earliest || *w->deadline < *earliest)) {
                earliest = w->deadline;
            }
        }
        if (!earliest) {
            if (mainWaiter_->blocked && !mainWaiter_->woken) {
                mainWaiter_->deadlocked = true;
                wake(*mainWaiter_);
            }
            return;
        }
        virtualClock_->set(*earliest);
    }
}

std::string Runtime::describeBlockedLocked() const {
    std::ostringstream out;
    bool first = true;
    for (const Waiter* w : waiters_) {
        out << (first ? "" : ", ") << w->name << (w->deadline ? " with a deadline" : " forever");
        first = false;
    }
    if (first) {
        out << "no other thread is waiting";
    }
    return out.str();
}

void Runtime::pumpMain(Pump pump, std::optional<TimePoint> deadline,
                       const std::function<bool()>* done) {
    Waiter& w = *mainWaiter_;
    auto lk = lock();
    for (;;) {
        if (!mainTasks_.empty()) {
            Task task = std::move(mainTasks_.front());
            mainTasks_.pop_front();
            lk.unlock();
            runInReleasePool(task);
            task = nullptr;
            lk.lock();
            continue;
        }
        if (done != nullptr) {
            lk.unlock();
            bool holds = (*done)();
            lk.lock();
            if (holds) {
                return;
            }
            if (!mainTasks_.empty()) {
                continue;
            }
        }
        if (pump == Pump::untilQuit && quit_) {
            quit_ = false;
            return;
        }
        if (deadline && now() >= *deadline) {
            return;
        }
        if (pump == Pump::untilIdle && !isVirtual()) {
            return;
        }
        w.pumpsMain = true;
        w.wantsIdle = pump == Pump::untilIdle;
        w.sawIdle = false;
        try {
            wait(
                lk, w,
                [&] {
                    return !mainTasks_.empty() || (pump == Pump::untilQuit && quit_) || w.sawIdle;
                },
                deadline);
        } catch (...) {
            w.pumpsMain = false;
            w.wantsIdle = false;
            throw;
        }
        w.pumpsMain = false;
        w.wantsIdle = false;
        if (w.sawIdle && mainTasks_.empty()) {
            w.sawIdle = false;
            return;
        }
        w.sawIdle = false;
    }
}

void Runtime::advance(Duration d) {
    TimePoint target = now() + d;
    pumpMain(Pump::untilDeadline, target);
    pumpMain(Pump::untilIdle, std::nullopt);
}

void Runtime::runUntilIdle() {
    pumpMain(Pump::untilIdle, std::nullopt);
}

bool Runtime::runUntil(const std::function<bool()>& done, Duration limit) {
    TimePoint deadline = now() + limit;
    pumpMain(Pump::untilDeadline, deadline, &done);
    return done();
}

void Runtime::runMainLoop() {
    pumpMain(Pump::untilQuit, std::nullopt);
}

void Runtime::quitMainLoop() {
    auto lk = lock();
    quit_ = true;
    wake(*mainWaiter_);
}

std::thread Runtime::spawn(std::string name, QualityOfService qos, Task body) {
    auto waiter = std::make_unique<Waiter>();
    waiter->name = name;
    waiter->counted = isVirtual();
    Waiter* raw = waiter.get();
    {
        auto lk = lock();
        ownedWaiters_.push_back(std::move(waiter));
        if (isVirtual()) {
            ++runnable_;
        }
    }
    return std::thread([this, raw, qos, name = std::move(name), body = std::move(body)]() mutable {
        setCurrentThreadName(name);
        setCurrentThreadQualityOfService(qos);
        tlsBinding = ThreadBinding{this, raw, name};
        tlsSource = SourceBinding{};
        runInReleasePool(body);
        body = nullptr;
        auto lk = lock();
        if (isVirtual()) {
            --runnable_;
            settle(lk);
        }
        tlsBinding = ThreadBinding{};
    });
}

void Runtime::adopt(std::thread thread) {
    auto lk = lock();
    adopted_.push_back(std::move(thread));
}

void Runtime::timerThreadBody() {
    setCurrentThreadName("timers");
    auto lk = lock();
    while (!stopping_) {
        if (timed_.empty()) {
            timerCv_.wait(lk);
            continue;
        }
        TimePoint when = timed_.begin()->when;
        if (when > now()) {
            timerCv_.wait_until(lk, when);
            continue;
        }
        fireDue(lk, now());
    }
}

}  // namespace tavlo
