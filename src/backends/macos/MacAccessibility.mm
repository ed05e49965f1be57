#include "backends/macos/MacAccessibility.h"

#include <ApplicationServices/ApplicationServices.h>
#import <Foundation/Foundation.h>

#include "backends/macos/CFHandle.h"
#include "backends/macos/MacConversions.h"

namespace tavlo {

bool MacAccessibility::isProcessTrusted() {
    return AXIsProcessTrusted();
}

bool MacAccessibility::isProcessTrustedWithOptions(bool prompt) {
    @autoreleasepool {
        NSDictionary* options = @{(__bridge NSString*)kAXTrustedCheckOptionPrompt : @(prompt)};
        return AXIsProcessTrustedWithOptions((__bridge CFDictionaryRef)options);
    }
}

std::optional<std::vector<std::string>> MacAccessibility::windowTitles(std::int32_t pid) {
    CFHandle<AXUIElementRef> application(AXUIElementCreateApplication(static_cast<pid_t>(pid)));
    if (!application) {
        return std::nullopt;
    }
    CFTypeRef windowsValue = nullptr;
    if (AXUIElementCopyAttributeValue(application.get(), CFSTR("AXWindows"), &windowsValue) !=
            kAXErrorSuccess ||
        windowsValue == nullptr) {
        return std::nullopt;
    }
    CFHandle<CFTypeRef> windows(windowsValue);
    if (CFGetTypeID(windows.get()) != CFArrayGetTypeID()) {
        return std::nullopt;
    }
    auto list = static_cast<CFArrayRef>(windows.get());
    std::vector<std::string> titles;
    for (CFIndex i = 0, n = CFArrayGetCount(list); i < n; ++i) {
        auto window =
            static_cast<AXUIElementRef>(const_cast<void*>(CFArrayGetValueAtIndex(list, i)));
        CFTypeRef titleValue = nullptr;
        std::string title;
        if (AXUIElementCopyAttributeValue(window, CFSTR("AXTitle"), &titleValue) ==
                kAXErrorSuccess &&
            titleValue != nullptr) {
            CFHandle<CFTypeRef> owned(titleValue);
            if (CFGetTypeID(owned.get()) == CFStringGetTypeID()) {
                title = mac::toString(static_cast<CFStringRef>(owned.get()));
            }
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

}  // namespace tavlo
