#pragma once

#include "platform/AboutPanel.h"

namespace tavlo {

// The shared application's standard About panel, brought to the front with
// the application (an agent application is otherwise never active). Main
// thread.
class MacAboutPanel final : public AboutPanel {
  public:
    void orderFrontStandardAboutPanel() override;
};

}  // namespace tavlo
