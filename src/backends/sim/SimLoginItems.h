#pragma once

#include <mutex>
#include <string>

#include "platform/LoginItems.h"

namespace tavlo {

// The simulated Mac's login items for this application: its status, and
// what registering and unregistering do. Registering succeeds (enabled)
// unless set to fail (the status unchanged) or to need the user's approval
// (the status becomes requires approval and the call fails, as the system
// does). Each request and each opening of the settings page is logged
// (category "sim"). Any thread.
class SimLoginItems final : public LoginItems {
  public:
    enum class Outcome { succeeds, fails, needsApproval };
    static constexpr const char* kFailure = "The operation couldn't be completed.";
    static constexpr const char* kNeedsApproval = "Operation not permitted";

    void setStatus(LoginItemStatus status);
    void setRegisterOutcome(Outcome outcome);
    // needsApproval acts as fails here.
    void setUnregisterOutcome(Outcome outcome);
    int registerCount() const;
    int unregisterCount() const;
    int settingsOpenCount() const;

    LoginItemStatus status() override;
    bool registerMainApp(std::string& error) override;
    bool unregisterMainApp(std::string& error) override;
    void openSystemSettingsLoginItems() override;

  private:
    mutable std::mutex mutex_;
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    Outcome registerOutcome_ = Outcome::succeeds;
    Outcome unregisterOutcome_ = Outcome::succeeds;
    int registers_ = 0;
    int unregisters_ = 0;
    int settingsOpens_ = 0;
};

}  // namespace tavlo
