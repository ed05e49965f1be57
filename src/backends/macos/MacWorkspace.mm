#include "backends/macos/MacWorkspace.h"

#import <AppKit/AppKit.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/MacRunningApplications.h"

namespace tavlo {

std::optional<std::string> MacWorkspace::urlForApplication(const std::string& bundleID) {
    @autoreleasepool {
        NSURL* url = [[NSWorkspace sharedWorkspace]
            URLForApplicationWithBundleIdentifier:mac::toNSString(bundleID)];
        if (url == nil || !url.isFileURL) {
            return std::nullopt;
        }
        return mac::toOptionalString(url.path);
    }
}

std::vector<RunningApplication> MacWorkspace::runningApplications(const std::string& bundleID) {
    @autoreleasepool {
        std::vector<RunningApplication> running;
        for (NSRunningApplication* application in [NSRunningApplication
                 runningApplicationsWithBundleIdentifier:mac::toNSString(bundleID)]) {
            running.push_back(mac::toRunningApplication(application));
        }
        return running;
    }
}

std::optional<RunningApplication> MacWorkspace::runningApplication(std::int32_t pid) {
    @autoreleasepool {
        NSRunningApplication* application =
            [NSRunningApplication runningApplicationWithProcessIdentifier:static_cast<pid_t>(pid)];
        if (application == nil || application.terminated) {
            return std::nullopt;
        }
        return mac::toRunningApplication(application);
    }
}

std::optional<RunningApplication> MacWorkspace::frontmostApplication() {
    @autoreleasepool {
        NSRunningApplication* application = [NSWorkspace sharedWorkspace].frontmostApplication;
        if (application == nil) {
            return std::nullopt;
        }
        return mac::toRunningApplication(application);
    }
}

bool MacWorkspace::openURL(const std::string& url) {
    @autoreleasepool {
        NSURL* location = [NSURL URLWithString:mac::toNSString(url)];
        if (location == nil || location.scheme == nil) {
            return false;
        }
        return [[NSWorkspace sharedWorkspace] openURL:location];
    }
}

void MacWorkspace::openApplication(const std::string& appURL,
                                   const OpenConfiguration& configuration,
                                   std::function<void(bool launched)> completion) {
    @autoreleasepool {
        NSURL* location = [NSURL fileURLWithPath:mac::toNSString(appURL)];
        NSWorkspaceOpenConfiguration* open = [NSWorkspaceOpenConfiguration configuration];
        open.createsNewApplicationInstance = configuration.createsNewApplicationInstance;
        auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
        [[NSWorkspace sharedWorkspace]
            openApplicationAtURL:location
                   configuration:open
               completionHandler:^(NSRunningApplication* application, NSError* error) {
                 if (*done) {
                     (*done)(application != nil && error == nil);
                 }
               }];
    }
}

std::shared_ptr<const Image> MacWorkspace::iconForFile(const std::string& path) {
    @autoreleasepool {
        NSString* location = mac::toNSString(path);
        if (location.length == 0 || ![NSFileManager.defaultManager fileExistsAtPath:location]) {
            return nullptr;
        }
        NSImage* icon = [[NSWorkspace sharedWorkspace] iconForFile:location];
        NSRect rect = NSMakeRect(0, 0, kIconPixels, kIconPixels);
        CGImageRef picture = [icon CGImageForProposedRect:&rect context:nil hints:nil];
        if (picture == nullptr) {
            return nullptr;
        }
        NSBitmapImageRep* bitmap = [[NSBitmapImageRep alloc] initWithCGImage:picture];
        NSData* png = [bitmap representationUsingType:NSBitmapImageFileTypePNG properties:@{}];
        if (png == nil) {
            return nullptr;
        }
        auto image = std::make_shared<Image>();
        image->width = static_cast<int>(bitmap.pixelsWide);
        image->height = static_cast<int>(bitmap.pixelsHigh);
        image->data.assign(static_cast<const char*>(png.bytes),
                           static_cast<std::size_t>(png.length));
        return image;
    }
}

}  // namespace tavlo
