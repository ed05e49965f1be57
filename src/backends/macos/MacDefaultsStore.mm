#include "backends/macos/MacDefaultsStore.h"

#include <CoreFoundation/CoreFoundation.h>

#include <type_traits>

#include "backends/macos/CFHandle.h"

namespace tavlo {

namespace {

CFHandle<CFStringRef> makeCFString(const std::string& text) {
    return CFHandle<CFStringRef>(
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false));
}

std::optional<std::string> readCFString(CFStringRef string) {
    CFIndex length = CFStringGetLength(string);
    CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8);
    std::string text(static_cast<std::size_t>(size), '\0');
    CFIndex used = 0;
    CFStringGetBytes(string, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                     reinterpret_cast<UInt8*>(text.data()), size, &used);
    text.resize(static_cast<std::size_t>(used));
    return text;
}

std::optional<DefaultsValue> toValue(CFPropertyListRef value) {
    CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID()) {
        return readCFString(static_cast<CFStringRef>(value));
    }
    // Booleans first: a Boolean is no number here, whatever a bridge says.
    if (type == CFBooleanGetTypeID()) {
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0;
    }
    if (type == CFNumberGetTypeID()) {
        auto number = static_cast<CFNumberRef>(value);
        if (CFNumberIsFloatType(number)) {
            double real = 0;
            CFNumberGetValue(number, kCFNumberDoubleType, &real);
            return real;
        }
        long long whole = 0;
        CFNumberGetValue(number, kCFNumberLongLongType, &whole);
        return whole;
    }
    return std::nullopt;
}

CFHandle<CFPropertyListRef> toPropertyList(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> CFHandle<CFPropertyListRef> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return CFHandle<CFPropertyListRef>(makeCFString(v).release());
            } else if constexpr (std::is_same_v<V, bool>) {
                return CFHandle<CFPropertyListRef>::retain(v ? kCFBooleanTrue : kCFBooleanFalse);
            } else if constexpr (std::is_same_v<V, long long>) {
                return CFHandle<CFPropertyListRef>(
                    CFNumberCreate(kCFAllocatorDefault, kCFNumberLongLongType, &v));
            } else {
                return CFHandle<CFPropertyListRef>(
                    CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &v));
            }
        },
        value);
}

}  // namespace

MacDefaultsStore::MacDefaultsStore(std::string domain) : domain_(std::move(domain)) {}

std::optional<DefaultsValue> MacDefaultsStore::object(const std::string& key) {
    CFHandle<CFStringRef> cfKey = makeCFString(key);
    CFHandle<CFStringRef> cfDomain = makeCFString(domain_);
    if (!cfKey || !cfDomain) {
        return std::nullopt;
    }
    CFHandle<CFPropertyListRef> value(CFPreferencesCopyAppValue(cfKey.get(), cfDomain.get()));
    if (!value) {
        return std::nullopt;
    }
    return toValue(value.get());
}

void MacDefaultsStore::setObject(const std::string& key, const DefaultsValue& value) {
    CFHandle<CFStringRef> cfKey = makeCFString(key);
    CFHandle<CFStringRef> cfDomain = makeCFString(domain_);
    CFHandle<CFPropertyListRef> cfValue = toPropertyList(value);
    if (!cfKey || !cfDomain || !cfValue) {
        return;
    }
    CFPreferencesSetAppValue(cfKey.get(), cfValue.get(), cfDomain.get());
    CFPreferencesAppSynchronize(cfDomain.get());
}

void MacDefaultsStore::removeObject(const std::string& key) {
    CFHandle<CFStringRef> cfKey = makeCFString(key);
    CFHandle<CFStringRef> cfDomain = makeCFString(domain_);
    if (!cfKey || !cfDomain) {
        return;
    }
    CFPreferencesSetAppValue(cfKey.get(), nullptr, cfDomain.get());
    CFPreferencesAppSynchronize(cfDomain.get());
}

}  // namespace tavlo
