#include "backends/macos/MacScriptingBridge.h"

#import <AppKit/AppKit.h>
#include <objc/message.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/ScriptingBridgeDeclarations.h"

namespace tavlo {

namespace {

std::string base64Of(NSData* data) {
    return mac::toString([data base64EncodedStringWithOptions:0]);
}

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
    if ([value isKindOfClass:[NSData class]]) {
        return base64Of(static_cast<NSData*>(value));
    }
    if ([value isKindOfClass:[NSImage class]]) {
        // A picture: its bytes, encoded as PNG.
        NSData* tiff = static_cast<NSImage*>(value).TIFFRepresentation;
        NSBitmapImageRep* bitmap = tiff != nil ? [NSBitmapImageRep imageRepWithData:tiff] : nil;
        NSData* png = [bitmap representationUsingType:NSBitmapImageFileTypePNG properties:@{}];
        return png != nil ? Json(base64Of(png)) : Json();
    }
    if ([value isKindOfClass:[NSArray class]]) {
        Json list = Json::array();
        for (id item in static_cast<NSArray*>(value)) {
            list.push_back(toJson(item, depth + 1));
        }
        return list;
    }
    if ([value isKindOfClass:[NSDictionary class]]) {
        Json object = Json::object();
        NSDictionary* entries = value;
        for (id key in entries) {
            if ([key isKindOfClass:[NSString class]]) {
                object[mac::toString(static_cast<NSString*>(key))] =
                    toJson(entries[key], depth + 1);
            }
        }
        return object;
    }
    if ([value isKindOfClass:[SBObject class]]) {
        // A reference: evaluated first; an element is the object of its properties.
        SBObject* reference = value;
        id resolved = [reference get];
        if (resolved != nil && ![resolved isKindOfClass:[SBObject class]]) {
            return toJson(resolved, depth + 1);
        }
        @try {
            id properties = [reference valueForKey:@"properties"];
            if ([properties isKindOfClass:[NSDictionary class]]) {
                return toJson(properties, depth + 1);
            }
        } @catch (NSException*) {
            // An element without a properties record.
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
