#include "backends/macos/MacApplicationShell.h"

#import <AppKit/AppKit.h>

#include "backends/macos/MacConversions.h"

namespace tavlo {

std::optional<std::string> MacApplicationShell::bundleURL() {
    @autoreleasepool {
        return mac::toOptionalString(NSBundle.mainBundle.bundleURL.path);
    }
}

std::optional<std::string> MacApplicationShell::bundleIdentifier() {
    @autoreleasepool {
        return mac::toOptionalString(NSBundle.mainBundle.bundleIdentifier);
    }
}

std::optional<std::string> MacApplicationShell::resourcePath(const std::string& name,
                                                             const std::string& extension) {
    @autoreleasepool {
        NSString* resources = NSBundle.mainBundle.resourcePath;
        if (resources == nil) {
            return std::nullopt;
        }
        std::string file = extension.empty() ? name : name + "." + extension;
        return mac::toString([resources stringByAppendingPathComponent:mac::toNSString(file)]);
    }
}

std::optional<std::string> MacApplicationShell::privateFrameworksPath() {
    @autoreleasepool {
        return mac::toOptionalString(NSBundle.mainBundle.privateFrameworksPath);
    }
}

std::optional<std::string> MacApplicationShell::infoDictionaryValue(const std::string& key) {
    @autoreleasepool {
        id value = [NSBundle.mainBundle objectForInfoDictionaryKey:mac::toNSString(key)];
        if ([value isKindOfClass:[NSString class]]) {
            return mac::toString(static_cast<NSString*>(value));
        }
        if ([value isKindOfClass:[NSNumber class]]) {
            return mac::toString(static_cast<NSNumber*>(value).stringValue);
        }
        return std::nullopt;
    }
}

bool MacApplicationShell::fileExists(const std::string& path) {
    @autoreleasepool {
        return [NSFileManager.defaultManager fileExistsAtPath:mac::toNSString(path)];
    }
}

void MacApplicationShell::activate() {
    [NSApplication.sharedApplication activate];
}

void MacApplicationShell::terminate() {
    [NSApplication.sharedApplication terminate:nil];
}

}  // namespace tavlo
