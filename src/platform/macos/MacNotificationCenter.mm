#include "platform/macos/MacNotificationCenter.h"

#import <AppKit/AppKit.h>

#include <map>

#include "platform/macos/MacConversions.h"
#include "platform/macos/MacObserverList.h"
#include "platform/macos/MacRunningApplications.h"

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
    NSNotificationCenter* center = nil;
    MacObserverList<Notification> handlers;
    std::mutex mutex;
    std::map<Token, id> systemObservers;
};

MacNotificationCenter::MacNotificationCenter(Kind kind)
    : observers_(std::make_unique<Observers>()) {
    observers_->center = kind == Kind::workspace ? [NSWorkspace sharedWorkspace].notificationCenter
                                                 : [NSNotificationCenter defaultCenter];
}

MacNotificationCenter::~MacNotificationCenter() {
    std::lock_guard<std::mutex> guard(observers_->mutex);
    for (auto& [token, observer] : observers_->systemObservers) {
        [observers_->center removeObserver:observer];
    }
}

NotificationCenter::Token MacNotificationCenter::addObserver(const std::string& name,
                                                             Handler handler) {
    Token token = observers_->handlers.add(std::move(handler));
    // The block keeps its own reference to the handlers: it may still run on
    // another thread while this centre goes away.
    MacObserverList<Notification> handlers = observers_->handlers;
    std::string copy = name;
    id observer = [observers_->center
        addObserverForName:mac::toNSString(name)
                    object:nil
                     queue:nil
                usingBlock:^(NSNotification* note) {
                  handlers.deliver(token, Notification{copy, applicationOf(note)});
                }];
    std::lock_guard<std::mutex> guard(observers_->mutex);
    observers_->systemObservers.emplace(token, observer);
    return token;
}

void MacNotificationCenter::removeObserver(Token token) {
    observers_->handlers.remove(token);
    id observer = nil;
    {
        std::lock_guard<std::mutex> guard(observers_->mutex);
        auto found = observers_->systemObservers.find(token);
        if (found == observers_->systemObservers.end()) {
            return;
        }
        observer = found->second;
        observers_->systemObservers.erase(found);
    }
    [observers_->center removeObserver:observer];
}

void MacNotificationCenter::post(const Notification& notification) {
    @autoreleasepool {
        [observers_->center postNotificationName:mac::toNSString(notification.name)
                                          object:nil
                                        userInfo:userInfoFor(notification.application)];
    }
}

}  // namespace tavlo
