#pragma once

namespace tavlo {

// A view tree that the core describes (the panel's content, the onboarding
// steps) over its observable models, for a window to host. The user-interface
// backend knows each kind of tree and draws it; the core draws nothing.
class HostedView {
  public:
    virtual ~HostedView() = default;
};

}  // namespace tavlo
