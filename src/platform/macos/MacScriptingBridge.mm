#include "platform/macos/MacScriptingBridge.h"

#import <Foundation/Foundation.h>
#include <objc/message.h>

#include "platform/macos/MacConversions.h"
#include "platform/macos/ScriptingBridgeDeclarations.h"

namespace tavlo {

namespace {

Json toJson(id value, int depth = 0) {
    constexpr int kMaxDepth = 8;
    if (value == nil || value == [NSNull null] || depth > kMaxDepth) {
        return Json();
    }
    if ([value isKindOfClass:[NSString class]]) {
        return mac::toString(static_cast<NSString*>(value));
    }
    if ([value isKindOfClass:[NSNumber class]]) {
        NSNumber* number = value;
        if (CFGetTypeID((__bridge CFTypeRef)number) == CFBooleanGetTypeID()) {
            return static_cast<bool>(number.boolValue);
        }
        if (CFNumberIsFloatType((__bridge CFNumberRef)number)) {
            return number.doubleValue;
        }
        return number.longLongValue;
    }
    if ([value isKindOfClass:[NSArray class]]) {
        Json list = Json::array();
        for (id item in static_cast<NSArray*>(value)) {
            list.push_back(toJson(item, depth + 1));
        }
        return list;
    }
    if ([value isKindOfClass:[SBObject class]]) {
        id resolved = [static_cast<SBObject*>(value) get];
        if (resolved != nil && ![resolved isKindOfClass:[SBObject class]]) {
            return toJson(resolved, depth + 1);
        }
    }
    return Json::object();
}

class MacScriptableApplication final : public ScriptableApplication {
  public:
    explicit MacScriptableApplication(SBApplication* application) : application_(application) {}

    void setTimeout(int ticks) override { application_.timeout = ticks; }

    bool respondsTo(const std::string& member) override {
        SEL selector = NSSelectorFromString(mac::toNSString(member));
        return [application_ respondsToSelector:selector];
    }

    void send(const std::string& selector) override {
        SEL sel = NSSelectorFromString(mac::toNSString(selector));
        if (![application_ respondsToSelector:sel]) {
            return;
        }
        @try {
            // A command without arguments whose reply is not used.
            auto perform = reinterpret_cast<void (*)(id, SEL)>(objc_msgSend);
            perform(application_, sel);
        } @catch (NSException*) {
            // The bridge records the failure in lastError.
        }
    }

    std::optional<Json> property(const std::string& path) override {
        @try {
            id value = [application_ valueForKeyPath:mac::toNSString(path)];
            if (value == nil) {
                return std::nullopt;
            }
            return toJson(value);
        } @catch (NSException*) {
            return std::nullopt;
        }
    }

    std::optional<std::string> lastError() override {
        NSError* error = application_.lastError;
        if (error == nil) {
            return std::nullopt;
        }
        return mac::toString(error.localizedDescription);
    }

  private:
    SBApplication* const application_;
};

}  // namespace

std::shared_ptr<ScriptableApplication> MacScriptingBridge::application(
    const std::string& bundleID) {
    @autoreleasepool {
        SBApplication* application =
            [[SBApplication alloc] initWithBundleIdentifier:mac::toNSString(bundleID)];
        if (application == nil) {
            return nullptr;
        }
        return std::make_shared<MacScriptableApplication>(application);
    }
}

}  // namespace tavlo
