#pragma once

#include "platform/AboutPanel.h"

namespace tavlo {

// Counts the times the About panel was shown.
class SimAboutPanel final : public AboutPanel {
  public:
    void orderFrontStandardAboutPanel() override { ++shown_; }
    int shownCount() const { return shown_; }

  private:
    int shown_ = 0;
};

}  // namespace tavlo
