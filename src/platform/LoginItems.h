#pragma once

#include <string>

namespace tavlo {

// The main application's login-item status, with the platform's values.
enum class LoginItemStatus : int {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,
    notFound = 3
};

// The system's login items, for this application's own bundle. Main thread.
class LoginItems {
  public:
    virtual ~LoginItems() = default;
    // The application's current status as the system reports it.
    virtual LoginItemStatus status() = 0;
    // Registers the application to open at login. False on failure, with the
    // platform's localized description of the reason in `error`.
    virtual bool registerMainApp(std::string& error) = 0;
    // Removes the registration. False on failure, with the reason in `error`.
    virtual bool unregisterMainApp(std::string& error) = 0;
    // Opens the Login Items page of the system's settings.
    virtual void openSystemSettingsLoginItems() = 0;
};

}  // namespace tavlo
