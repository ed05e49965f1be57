#include "base/Observable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavlo {
namespace {

TEST(Observable, ObserversSeeTheNewValueAlreadyInPlace) {
    Observable<std::optional<std::string>> selected;
    std::vector<std::string> seen;
    Connection connection = selected.observe([&](const std::optional<std::string>& value) {
        seen.push_back(value.value_or("absent") + "/" + selected.get().value_or("absent"));
    });
    EXPECT_TRUE(selected.set("spotify"));
    EXPECT_TRUE(selected.set(std::nullopt));
    EXPECT_EQ(seen, (std::vector<std::string>{"spotify/spotify", "absent/absent"}));
}

TEST(Observable, AnEqualValueNotifiesNobody) {
    Observable<int> count(3);
    int notified = 0;
    Connection connection = count.observe([&](const int&) { ++notified; });
    EXPECT_FALSE(count.set(3));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(count.set(4));
    EXPECT_FALSE(count.set(4));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(static_cast<const int&>(count), 4);
}

TEST(Observable, ObserversRunInOrderUntilTheirConnectionEnds) {
    Observable<int> value;
    std::vector<std::string> calls;
    // Appended rather than "a" + text: GCC 12 at -O3 reports a false overlap there.
    Connection a = value.observe(
        [&](const int& n) { calls.push_back(std::string("a").append(std::to_string(n))); });
    std::optional<Connection> b = value.observe(
        [&](const int& n) { calls.push_back(std::string("b").append(std::to_string(n))); });
    value.set(1);
    b.reset();
    value.set(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
}

}  // namespace
}  // namespace tavlo
