#pragma once

#include "platform/LoginItems.h"

namespace tavlo {

// The main application's login item through Service Management
// (SMAppService mainAppService). Main thread.
class MacLoginItems final : public LoginItems {
  public:
    LoginItemStatus status() override;
    bool registerMainApp(std::string& error) override;
    bool unregisterMainApp(std::string& error) override;
    void openSystemSettingsLoginItems() override;
};

}  // namespace tavlo
