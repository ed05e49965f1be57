#include "backends/macos/MacNotificationCenter.h"

#import <AppKit/AppKit.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/MacNotificationObservers.h"
#include "backends/macos/MacObserverList.h"
#include "backends/macos/MacRunningApplications.h"

namespace tavlo {

namespace {

NSString* const kPostedApplicationKey = @"app.tavlo.Tavlo.application";

NSDictionary* userInfoFor(const std::optional<RunningApplication>& application) {
    if (!application) {
        return nil;
    }
    return @{
        kPostedApplicationKey : @{
            @"processIdentifier" : @(application->processIdentifier),
            @"bundleIdentifier" : mac::toNSString(application->bundleIdentifier),
            @"localizedName" : mac::toNSString(application->localizedName),
        }
    };
}

std::optional<RunningApplication> applicationOf(NSNotification* note) {
    id running = note.userInfo[NSWorkspaceApplicationKey];
    if ([running isKindOfClass:[NSRunningApplication class]]) {
        return mac::toRunningApplication(static_cast<NSRunningApplication*>(running));
    }
    id posted = note.userInfo[kPostedApplicationKey];
    if ([posted isKindOfClass:[NSDictionary class]]) {
        NSDictionary* fields = posted;
        RunningApplication application;
        application.processIdentifier = [fields[@"processIdentifier"] intValue];
        application.bundleIdentifier = mac::toString(fields[@"bundleIdentifier"]);
        application.localizedName = mac::toString(fields[@"localizedName"]);
        return application;
    }
    return std::nullopt;
}

}  // namespace

struct MacNotificationCenter::Observers {
    explicit Observers(NSNotificationCenter* center) : system(center) {}
    MacObserverList<Notification> handlers;
    mac::NotificationObservers system;
};

namespace {

NSNotificationCenter* centerOf(MacNotificationCenter::Kind kind) {
    return kind == MacNotificationCenter::Kind::workspace
               ? [NSWorkspace sharedWorkspace].notificationCenter
               : [NSNotificationCenter defaultCenter];
}

}  // namespace

MacNotificationCenter::MacNotificationCenter(Kind kind)
    : observers_(std::make_unique<Observers>(centerOf(kind))) {}

MacNotificationCenter::~MacNotificationCenter() = default;

NotificationCenter::Token MacNotificationCenter::addObserver(const std::string& name,
                                                             Handler handler) {
    Token token = observers_->handlers.add(std::move(handler));
    // The block keeps its own reference to the handlers: it may still run on
    // another thread while this centre goes away.
    MacObserverList<Notification> handlers = observers_->handlers;
    std::string copy = name;
    observers_->system.add(token, mac::toNSString(name), ^(NSNotification* note) {
      handlers.deliver(token, Notification{copy, applicationOf(note)});
    });
    return token;
}

void MacNotificationCenter::removeObserver(Token token) {
    observers_->handlers.remove(token);
    observers_->system.remove(token);
}

void MacNotificationCenter::post(const Notification& notification) {
    @autoreleasepool {
        [observers_->system.center() postNotificationName:mac::toNSString(notification.name)
                                                   object:nil
                                                 userInfo:userInfoFor(notification.application)];
    }
}

}  // namespace tavlo
