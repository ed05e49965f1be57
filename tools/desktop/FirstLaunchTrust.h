#pragma once

namespace tavlo {

class DefaultsStore;
class SimAccessibility;

// The built-in world grants Accessibility, as its tour needs. The desktop
// program's first launch (the user's settings never recorded a completed
// onboarding) takes it back, so that onboarding asks for it; later launches
// keep the grant. Main thread, before the application starts.
void withholdTrustOnFirstLaunch(SimAccessibility& accessibility, DefaultsStore& userSettings);

}  // namespace tavlo
