// The defaults over CFPreferences: the shared contract, and what another
// writer (the defaults tool, an older version) may have left in the domain.

#include "backends/macos/MacDefaultsStore.h"

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "backends/macos/CFHandle.h"
#include "platform/DefaultsStoreContract.h"

namespace tavlo {
namespace {

CFHandle<CFStringRef> cfString(const std::string& text) {
    return CFHandle<CFStringRef>(
        CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
}

// A domain of its own per fixture, emptied when the fixture goes.
struct TestDomain {
    std::string name =
        "app.tavlo.Tavlo.tests." + std::to_string(getpid()) + "." + std::to_string(next()++);

    ~TestDomain() {
        CFHandle<CFStringRef> domain = cfString(name);
        CFHandle<CFArrayRef> keys(CFPreferencesCopyKeyList(domain.get(), kCFPreferencesCurrentUser,
                                                           kCFPreferencesAnyHost));
        if (keys) {
            CFPreferencesSetMultiple(nullptr, keys.get(), domain.get(), kCFPreferencesCurrentUser,
                                     kCFPreferencesAnyHost);
        }
        CFPreferencesAppSynchronize(domain.get());
    }

    // Stores a value as another program would.
    void write(const std::string& key, CFPropertyListRef value) const {
        CFPreferencesSetAppValue(cfString(key).get(), value, cfString(name).get());
        CFPreferencesAppSynchronize(cfString(name).get());
    }

    static std::atomic<int>& next() {
        static std::atomic<int> counter{0};
        return counter;
    }
};

struct MacDefaults {
    TestDomain domain;
    std::shared_ptr<DefaultsStore> store = std::make_shared<MacDefaultsStore>(domain.name);
    // A restart: what was written is flushed, and a new store reads the domain.
    void reopen() {
        CFPreferencesAppSynchronize(cfString(domain.name).get());
        store = std::make_shared<MacDefaultsStore>(domain.name);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Mac, DefaultsStoreContract, ::testing::Types<MacDefaults>);

struct ForeignValue {
    const char* name;
    std::function<CFHandle<CFPropertyListRef>()> make;
    std::optional<DefaultsValue> expected;
};

class MacDefaultsForeignValues : public ::testing::TestWithParam<ForeignValue> {
  protected:
    ScopedContext context{Runtime::Mode::virtualTime};
    TestDomain domain;
    MacDefaultsStore store{domain.name};
};

// Values are read as stored: no text becomes a Boolean, no Boolean a number,
// and types the application never stores read as absent.
TEST_P(MacDefaultsForeignValues, ReadAsStoredOrAbsent) {
    const ForeignValue& c = GetParam();
    CFHandle<CFPropertyListRef> value = c.make();
    domain.write("key", value.get());
    EXPECT_EQ(store.object("key"), c.expected);
}

template <class T>
CFHandle<CFPropertyListRef> number(CFNumberType type, T value) {
    return CFHandle<CFPropertyListRef>(CFNumberCreate(kCFAllocatorDefault, type, &value));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacDefaultsForeignValues,
    ::testing::Values(
        ForeignValue{"TextOfADigit",
                     [] { return CFHandle<CFPropertyListRef>(cfString("1").release()); },
                     DefaultsValue(std::string("1"))},
        ForeignValue{"BooleanTrue",
                     [] { return CFHandle<CFPropertyListRef>::retain(kCFBooleanTrue); },
                     DefaultsValue(true)},
        ForeignValue{"ShortInteger", [] { return number<SInt32>(kCFNumberSInt32Type, 1); },
                     DefaultsValue(1LL)},
        ForeignValue{"Float", [] { return number<Float32>(kCFNumberFloat32Type, 0.5F); },
                     DefaultsValue(0.5)},
        ForeignValue{"Date",
                     [] {
                         return CFHandle<CFPropertyListRef>(
                             CFDateCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent()));
                     },
                     std::nullopt},
        ForeignValue{"List",
                     [] {
                         return CFHandle<CFPropertyListRef>(CFArrayCreate(
                             kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks));
                     },
                     std::nullopt}),
    [](const ::testing::TestParamInfo<ForeignValue>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace tavlo
