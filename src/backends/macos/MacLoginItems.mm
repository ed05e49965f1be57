#include "backends/macos/MacLoginItems.h"

#import <Foundation/Foundation.h>

#include "backends/macos/MacConversions.h"
#include "backends/macos/ServiceManagementDeclarations.h"

namespace tavlo {

namespace {

// The failure's localized description; a generic text when the system gave none.
std::string describe(NSError* failure) {
    if (failure == nil) {
        return "The operation could not be completed.";
    }
    return mac::toString(failure.localizedDescription);
}

}  // namespace

LoginItemStatus MacLoginItems::status() {
    switch (SMAppService.mainAppService.status) {
        case SMAppServiceStatusNotRegistered:
            return LoginItemStatus::notRegistered;
        case SMAppServiceStatusEnabled:
            return LoginItemStatus::enabled;
        case SMAppServiceStatusRequiresApproval:
            return LoginItemStatus::requiresApproval;
        case SMAppServiceStatusNotFound:
            return LoginItemStatus::notFound;
    }
    return LoginItemStatus::notFound;
}

bool MacLoginItems::registerMainApp(std::string& error) {
    NSError* failure = nil;
    if ([SMAppService.mainAppService registerAndReturnError:&failure]) {
        return true;
    }
    error = describe(failure);
    return false;
}

bool MacLoginItems::unregisterMainApp(std::string& error) {
    NSError* failure = nil;
    if ([SMAppService.mainAppService unregisterAndReturnError:&failure]) {
        return true;
    }
    error = describe(failure);
    return false;
}

void MacLoginItems::openSystemSettingsLoginItems() {
    [SMAppService openSystemSettingsLoginItems];
}

}  // namespace tavlo
