#pragma once

// What every defaults store promises. A backend's test instantiates the suite
// with a fixture type that has `store` (a std::shared_ptr<DefaultsStore>) and
// `reopen()` (a restart: a new store over the same stored values):
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, DefaultsStoreContract, Types<Fixture>);

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/Context.h"
#include "platform/DefaultsStore.h"

namespace tavlo {

template <class Backend>
class DefaultsStoreContract : public ::testing::Test {
  protected:
    DefaultsStore& store() { return *backend.store; }

    ScopedContext context{Runtime::Mode::virtualTime};
    Backend backend;
};

TYPED_TEST_SUITE_P(DefaultsStoreContract);

TYPED_TEST_P(DefaultsStoreContract, EveryTypeReadsBackAsItWasStoredAfterAReopen) {
    struct Case {
        std::string key;
        DefaultsValue value;
    };
    const std::vector<Case> cases = {
        {"text", std::string("Tavlo \xe2\x96\xb6 \"quoted\" \\ {json}\nsecond line")},
        {"empty text", std::string()},
        {"true", true},
        {"false", false},
        {"zero", 0LL},
        {"negative", -42LL},
        {"largest", LLONG_MAX},
        {"smallest", LLONG_MIN},
        {"fraction", 0.1},
        {"whole double", 2.0},  // stays a double
        {"smallest double", 5e-324},
        {"largest double", -1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        this->store().setObject(c.key, c.value);
        EXPECT_EQ(this->store().object(c.key), c.value) << c.key;
    }
    this->backend.reopen();
    for (const auto& c : cases) {
        EXPECT_EQ(this->store().object(c.key), c.value) << c.key;
    }
}

TYPED_TEST_P(DefaultsStoreContract, AbsentUntilStoredAndAfterRemoval) {
    EXPECT_EQ(this->store().object("selectedTargetAppID"), std::nullopt);
    this->store().removeObject("selectedTargetAppID");  // harmless when absent
    this->store().setObject("selectedTargetAppID", std::string("tidal"));
    this->store().setObject("hasCompletedOnboarding", true);
    this->store().removeObject("selectedTargetAppID");
    EXPECT_EQ(this->store().object("selectedTargetAppID"), std::nullopt);
    this->backend.reopen();
    EXPECT_EQ(this->store().object("selectedTargetAppID"), std::nullopt);
    EXPECT_EQ(this->store().object("hasCompletedOnboarding"), DefaultsValue(true));
}

TYPED_TEST_P(DefaultsStoreContract, StoringAgainReplacesTheValueAndItsType) {
    this->store().setObject("key", std::string("text"));
    this->store().setObject("key", 7LL);
    EXPECT_EQ(this->store().object("key"), DefaultsValue(7LL));
    this->store().setObject("key", false);
    this->backend.reopen();
    EXPECT_EQ(this->store().object("key"), DefaultsValue(false));
}

REGISTER_TYPED_TEST_SUITE_P(DefaultsStoreContract, EveryTypeReadsBackAsItWasStoredAfterAReopen,
                            AbsentUntilStoredAndAfterRemoval,
                            StoringAgainReplacesTheValueAndItsType);

}  // namespace tavlo
