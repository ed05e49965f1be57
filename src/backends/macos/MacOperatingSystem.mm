#include "backends/macos/MacOperatingSystem.h"

#import <Foundation/Foundation.h>

namespace tavlo {

bool MacOperatingSystem::isOperatingSystemAtLeast(const OperatingSystemVersion& version) {
    NSOperatingSystemVersion wanted{version.major, version.minor, version.patch};
    return [NSProcessInfo.processInfo isOperatingSystemAtLeastVersion:wanted];
}

}  // namespace tavlo
