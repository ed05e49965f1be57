#include "base/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo {
namespace {

TEST(Signal, ListenersRunInTheOrderTheyConnected) {
    Signal<std::string, int> signal;
    std::vector<std::string> calls;
    Connection a = signal.connect(
        [&](const std::string& s, const int& n) { calls.push_back("a:" + s + std::to_string(n)); });
    Connection b = signal.connect(
        [&](const std::string& s, const int& n) { calls.push_back("b:" + s + std::to_string(n)); });
    signal.emit("x", 1);
    signal.emit("y", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x1", "b:x1", "a:y2", "b:y2"}));
}

TEST(Signal, DestroyingTheConnectionDisconnects) {
    Signal<int> signal;
    std::vector<int> seen;
    Connection kept = signal.connect([&](const int& n) { seen.push_back(n); });
    {
        Connection scoped = signal.connect([&](const int& n) { seen.push_back(-n); });
        signal.emit(1);
    }
    signal.emit(2);
    EXPECT_EQ(seen, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST(Signal, MovingAConnectionKeepsItAndAssigningOverOneEndsIt) {
    Signal<int> signal;
    int first = 0;
    int second = 0;
    Connection a = signal.connect([&](const int&) { ++first; });
    Connection moved = std::move(a);
    a.disconnect();  // the moved-from connection no longer owns anything
    signal.emit(0);
    EXPECT_EQ(first, 1);

    moved = signal.connect([&](const int&) { ++second; });
    signal.emit(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    moved.disconnect();
    moved.disconnect();
    signal.emit(0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(signal.listenerCount(), 0u);
}

TEST(Signal, ChangesDuringAnEmitTakeEffectFromTheNextOne) {
    Signal<int> signal;
    std::vector<std::string> calls;
    std::optional<Connection> late;
    std::optional<Connection> doomed;
    Connection first = signal.connect([&](const int& n) {
        calls.push_back("first" + std::to_string(n));
        if (n == 1) {
            late =
                signal.connect([&](const int& m) { calls.push_back("late" + std::to_string(m)); });
            doomed.reset();
        }
    });
    doomed = signal.connect([&](const int& n) { calls.push_back("doomed" + std::to_string(n)); });

    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "doomed1", "first2", "late2"}));
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
    Connection connection;
    {
        Signal<int> signal;
        connection = signal.connect([](const int&) {});
    }
    connection.disconnect();
}

// Holds a connection of the same signal and ends it when released.
class EndsConnectionOnRelease {
  public:
    explicit EndsConnectionOnRelease(Connection& other) : other_(other) {}
    EndsConnectionOnRelease(const EndsConnectionOnRelease&) = delete;
    EndsConnectionOnRelease& operator=(const EndsConnectionOnRelease&) = delete;
    ~EndsConnectionOnRelease() { other_.disconnect(); }

  private:
    Connection& other_;
};

TEST(Signal, AListenerReleasedOnDisconnectMayEndAnotherConnection) {
    Signal<int> signal;
    int otherCalls = 0;
    Connection other = signal.connect([&](const int&) { ++otherCalls; });
    auto holder = std::make_shared<EndsConnectionOnRelease>(other);
    Connection owner = signal.connect([holder](const int&) {});
    holder.reset();
    signal.emit(0);
    EXPECT_EQ(otherCalls, 1);

    owner.disconnect();  // releases the holder, which ends `other`

    signal.emit(0);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(signal.listenerCount(), 0u);
}

}  // namespace
}  // namespace tavlo
