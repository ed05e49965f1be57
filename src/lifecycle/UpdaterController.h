#pragma once

namespace tavlo {

// The software updater behind the gear menu's "Check for Updates…" and
// "Update Automatically". One instance per process (shared()), made on first
// use: when the application's information carries an update feed address it
// starts the platform's updater, which then runs its scheduled checks;
// without one (as on Linux) the feature is absent and the menu hides it.
// Main thread.
class UpdaterController {
  public:
    static UpdaterController& shared();

    // Made by shared(); public for the process-wide slot.
    UpdaterController();
    UpdaterController(const UpdaterController&) = delete;
    UpdaterController& operator=(const UpdaterController&) = delete;

    // Whether the updater runs.
    bool isAvailable() const { return available_; }
    // The updater's flag; false, and writes ignored, when unavailable.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);
    // Brings the application to the front, then asks the updater to check
    // with its own interface; only the activation when unavailable.
    void checkForUpdates();

    // Answered to the updater's interface.
    bool supportsGentleScheduledUpdateReminders() const { return true; }
    // The updater is about to show an update; when it shows the window
    // itself, the application comes to the front so the window is not hidden.
    static void standardUserDriverWillHandleShowingUpdate(bool handleShowingUpdate);

  private:
    bool available_ = false;
};

}  // namespace tavlo
