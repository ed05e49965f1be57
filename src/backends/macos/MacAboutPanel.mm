#include "backends/macos/MacAboutPanel.h"

#import <AppKit/AppKit.h>

namespace tavlo {

void MacAboutPanel::orderFrontStandardAboutPanel() {
    [NSApplication.sharedApplication activate];
    [NSApplication.sharedApplication orderFrontStandardAboutPanel:nil];
}

}  // namespace tavlo
