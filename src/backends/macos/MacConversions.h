#pragma once

// Conversions between the frameworks' strings and the standard library's, for
// the backend's Objective-C++ sources only.
#ifndef __OBJC__
#error "MacConversions.h is for Objective-C++ sources"
#endif

#import <Foundation/Foundation.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavlo::mac {

// A UTF-8 text as a string object; invalid UTF-8 gives an empty string, never nil.
inline NSString* toNSString(std::string_view text) {
    NSString* string = [[NSString alloc] initWithBytes:text.data()
                                                length:text.size()
                                              encoding:NSUTF8StringEncoding];
    return string != nil ? string : @"";
}

// A string object as UTF-8; none for nil.
inline std::optional<std::string> toOptionalString(NSString* string) {
    if (string == nil) {
        return std::nullopt;
    }
    const char* utf8 = string.UTF8String;
    return std::string(utf8 != nullptr ? utf8 : "");
}

// A string object as UTF-8; empty for nil.
inline std::string toString(NSString* string) {
    return toOptionalString(string).value_or(std::string());
}

// A Core Foundation string as UTF-8; empty for null.
inline std::string toString(CFStringRef string) {
    return toString((__bridge NSString*)string);
}

}  // namespace tavlo::mac
