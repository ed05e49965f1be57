#include "backends/macos/MacMetadataIndex.h"

#import <Foundation/Foundation.h>

#include <chrono>

#include "backends/macos/MacConversions.h"
#include "base/ThreadCheck.h"

namespace tavlo {

std::optional<MetadataValue> MacMetadataIndex::valueForAttribute(const std::string& path,
                                                                 const std::string& attribute) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacMetadataIndex::valueForAttribute");
    @autoreleasepool {
        NSURL* location = [NSURL fileURLWithPath:mac::toNSString(path)];
        NSMetadataItem* item = [[NSMetadataItem alloc] initWithURL:location];
        if (item == nil) {
            return std::nullopt;
        }
        id value = [item valueForAttribute:mac::toNSString(attribute)];
        if (value == nil) {
            return std::nullopt;
        }
        if ([value isKindOfClass:[NSDate class]]) {
            double seconds = static_cast<NSDate*>(value).timeIntervalSince1970;
            return WallTime(std::chrono::duration_cast<WallTime::duration>(
                std::chrono::duration<double>(seconds)));
        }
        if ([value isKindOfClass:[NSString class]]) {
            return mac::toString(static_cast<NSString*>(value));
        }
        if ([value isKindOfClass:[NSNumber class]]) {
            return static_cast<NSNumber*>(value).doubleValue;
        }
        return std::monostate{};
    }
}

}  // namespace tavlo
