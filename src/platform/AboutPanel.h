#pragma once

namespace tavlo {

// The platform's standard About panel, showing the application's own name,
// version and credits. Main thread.
class AboutPanel {
  public:
    virtual ~AboutPanel() = default;
    // Shows the panel in front, or brings it forward when it is already shown.
    virtual void orderFrontStandardAboutPanel() = 0;
};

}  // namespace tavlo
