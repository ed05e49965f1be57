#include "backends/macos/MacScriptingBridge.h"

#import <AppKit/AppKit.h>
#include <objc/message.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/ScriptingBridgeDeclarations.h"
#include "base/Json.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

std::string base64Of(NSData* data) {
    return mac::toString([data base64EncodedStringWithOptions:0]);
}

// What a conversion does with a reference it meets: evaluate it (one Apple
// Event), or leave it out. Only the reply itself is evaluated; references
// nested in it (a track's playlist, its playlist's source...) would each
// cost an event of up to the reply timeout, on every poll, and no reader
// uses them.
enum class References { evaluate, leaveOut };

constexpr const char* kProperties = "properties";
// The elements an element's properties record does not carry, read as a
// list holding their first element's member: a track's artworks, as the
// picture of the first.
constexpr const char* kArtworks = "artworks";
constexpr const char* kArtworkData = "data";

Json toJson(id value, References references);

// The element's properties record, one event, without its references.
Json propertiesOf(SBObject* element) {
    @try {
        id properties = [element valueForKey:mac::toNSString(kProperties)];
        if ([properties isKindOfClass:[NSDictionary class]]) {
            return toJson(properties, References::leaveOut);
        }
    } @catch (NSException*) {
        // An element without a properties record.
    }
    return Json::object();
}

// The first of the element's artworks as a list of one object with its
// picture; an empty list when it has none. Asks for the count and the first
// one's picture: two events, whatever the number of artworks.
Json firstArtworkOf(SBObject* element) {
    Json list = Json::array();
    @try {
        id elements = [element valueForKey:mac::toNSString(kArtworks)];
        if (![elements isKindOfClass:[NSArray class]]) {
            return list;
        }
        NSArray* artworks = elements;
        if (artworks.count == 0) {
            return list;
        }
        id picture = [[artworks objectAtIndex:0] valueForKey:mac::toNSString(kArtworkData)];
        if ([picture isKindOfClass:[SBObject class]]) {
            picture = [static_cast<SBObject*>(picture) get];
        }
        Json data = toJson(picture, References::leaveOut);
        if (data.is_string()) {
            list.push_back(Json{{kArtworkData, std::move(data)}});
        }
    } @catch (NSException*) {
        // No artworks, or a picture that cannot be read.
    }
    return list;
}

Json elementRecord(SBObject* element) {
    Json record = propertiesOf(element);
    if ([element respondsToSelector:NSSelectorFromString(mac::toNSString(kArtworks))]) {
        record[kArtworks] = firstArtworkOf(element);
    }
    return record;
}

Json toJson(id value, References references) {
    if (value == nil || value == [NSNull null]) {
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
    if ([value isKindOfClass:[SBObject class]]) {
        if (references == References::leaveOut) {
            return Json();
        }
        // The reply's reference: evaluated; an element is its record.
        SBObject* reference = value;
        id resolved = [reference get];
        if (resolved != nil && ![resolved isKindOfClass:[SBObject class]]) {
            return toJson(resolved, References::leaveOut);
        }
        return elementRecord(resolved != nil ? static_cast<SBObject*>(resolved) : reference);
    }
    if ([value isKindOfClass:[NSArray class]]) {
        Json list = Json::array();
        for (id item in static_cast<NSArray*>(value)) {
            list.push_back(toJson(item, References::leaveOut));
        }
        return list;
    }
    if ([value isKindOfClass:[NSDictionary class]]) {
        Json object = Json::object();
        NSDictionary* entries = value;
        for (id key in entries) {
            id entry = entries[key];
            if ([key isKindOfClass:[NSString class]] && ![entry isKindOfClass:[SBObject class]]) {
                object[mac::toString(static_cast<NSString*>(key))] =
                    toJson(entry, References::leaveOut);
            }
        }
        return object;
    }
    return Json::object();
}

class MacScriptableApplication final : public ScriptableApplication {
  public:
    explicit MacScriptableApplication(SBApplication* application) : application_(application) {}

    void setTimeout(int ticks) override { application_.timeout = ticks; }

    bool respondsTo(const std::string& member) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::respondsTo");
        @autoreleasepool {
            SEL selector = NSSelectorFromString(mac::toNSString(member));
            return [application_ respondsToSelector:selector];
        }
    }

    void send(const std::string& selector) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::send");
        @autoreleasepool {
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
    }

    // The reply and everything its conversion makes are autoreleased: each
    // read drains its own pool, whichever thread it runs on.
    std::optional<Json> property(const std::string& path) override {
        TAVLO_CHECK_OFF_MAIN_THREAD("ScriptableApplication::property");
        @autoreleasepool {
            @try {
                id value = [application_ valueForKeyPath:mac::toNSString(path)];
                if (value == nil) {
                    return std::nullopt;
                }
                return toJson(value, References::evaluate);
            } @catch (NSException*) {
                return std::nullopt;
            }
        }
    }

    std::optional<std::string> lastError() override {
        @autoreleasepool {
            NSError* error = application_.lastError;
            if (error == nil) {
                return std::nullopt;
            }
            return mac::toString(error.localizedDescription);
        }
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
