#include "backends/macos/MacSoftwareUpdater.h"

#import <Foundation/Foundation.h>

#if __has_include(<Sparkle/Sparkle.h>)
#import <Sparkle/Sparkle.h>
#define TAVLO_HAS_UPDATE_FRAMEWORK 1
#else
#define TAVLO_HAS_UPDATE_FRAMEWORK 0
#endif

#if TAVLO_HAS_UPDATE_FRAMEWORK
// Answers the framework's user-interface questions with the application's delegate.
@interface TavloUserDriverDelegate : NSObject <SPUStandardUserDriverDelegate>
- (instancetype)initWithDelegate:(tavlo::SoftwareUpdaterDelegate)delegate;
@end

@implementation TavloUserDriverDelegate {
    tavlo::SoftwareUpdaterDelegate _delegate;
}

- (instancetype)initWithDelegate:(tavlo::SoftwareUpdaterDelegate)delegate {
    if ((self = [super init])) {
        _delegate = std::move(delegate);
    }
    return self;
}

- (BOOL)supportsGentleScheduledUpdateReminders {
    return _delegate.supportsGentleScheduledUpdateReminders;
}

- (void)standardUserDriverWillHandleShowingUpdate:(BOOL)handleShowingUpdate
                                        forUpdate:(SUAppcastItem*)update
                                            state:(SPUUserUpdateState*)state {
    (void)update;
    (void)state;
    if (_delegate.willHandleShowingUpdate) {
        _delegate.willHandleShowingUpdate(handleShowingUpdate);
    }
}
@end
#endif

namespace tavlo {

struct MacSoftwareUpdater::Controller {
#if TAVLO_HAS_UPDATE_FRAMEWORK
    TavloUserDriverDelegate* userDriverDelegate = nil;
    SPUStandardUpdaterController* controller = nil;
#endif
};

MacSoftwareUpdater::MacSoftwareUpdater() : controller_(std::make_unique<Controller>()) {}

MacSoftwareUpdater::~MacSoftwareUpdater() = default;

bool MacSoftwareUpdater::isBuiltWithFramework() {
    return TAVLO_HAS_UPDATE_FRAMEWORK != 0;
}

std::string MacSoftwareUpdater::feedAddressKey() const {
    return "SUFeedURL";
}

bool MacSoftwareUpdater::start(SoftwareUpdaterDelegate delegate) {
#if TAVLO_HAS_UPDATE_FRAMEWORK
    if (started_) {
        return controller_->controller != nil;
    }
    started_ = true;
    controller_->userDriverDelegate =
        [[TavloUserDriverDelegate alloc] initWithDelegate:std::move(delegate)];
    controller_->controller = [[SPUStandardUpdaterController alloc]
        initWithStartingUpdater:NO
                updaterDelegate:nil
             userDriverDelegate:controller_->userDriverDelegate];
    NSError* failure = nil;
    if (![controller_->controller.updater startUpdater:&failure]) {
        controller_->controller = nil;
        return false;
    }
    return true;
#else
    (void)delegate;
    started_ = true;
    return false;
#endif
}

bool MacSoftwareUpdater::automaticallyChecksForUpdates() {
#if TAVLO_HAS_UPDATE_FRAMEWORK
    return controller_->controller != nil &&
           controller_->controller.updater.automaticallyChecksForUpdates;
#else
    return false;
#endif
}

void MacSoftwareUpdater::setAutomaticallyChecksForUpdates(bool enabled) {
#if TAVLO_HAS_UPDATE_FRAMEWORK
    if (controller_->controller != nil) {
        controller_->controller.updater.automaticallyChecksForUpdates = enabled;
    }
#else
    (void)enabled;
#endif
}

void MacSoftwareUpdater::checkForUpdates() {
#if TAVLO_HAS_UPDATE_FRAMEWORK
    if (controller_->controller != nil) {
        [controller_->controller checkForUpdates:nil];
    }
#endif
}

}  // namespace tavlo
