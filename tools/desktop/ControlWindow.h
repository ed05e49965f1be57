#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tavlo {

class SerialQueue;
class SimulatedMac;

// The desktop program's window onto the simulated Mac: it presses media keys,
// makes a running player or a web player's tab play, grants or revokes
// Accessibility, opens the panel (for desktops without a system tray), and
// lists what the simulated players received. Main thread.
class ControlWindow final : public QWidget {
    Q_OBJECT

  public:
    // `openPanel` clicks the status item, as the user would.
    ControlWindow(SimulatedMac& mac, std::function<void()> openPanel, QWidget* parent = nullptr);
    ~ControlWindow() override;

    // Moves the window to the right edge of its screen.
    void placeBesideOnboarding();
    // Adds a line to the list of what the players received. Any thread.
    void appendReceived(const QString& line);

  private:
    // Presses and lets go of `key` from the keyboard's own thread: the tap
    // answers each event before the next comes, and the window never waits
    // for it.
    void press(int key);
    void refreshPlayers();
    void play();
    void stopPlaying();
    void refreshTabs();
    void playTab(bool playing);

    SimulatedMac& mac_;
    std::function<void()> openPanel_;
    QComboBox* players_ = nullptr;
    QComboBox* tabs_ = nullptr;
    QPushButton* playTab_ = nullptr;
    QPushButton* stopTab_ = nullptr;
    QPlainTextEdit* received_ = nullptr;
    std::unique_ptr<SerialQueue> keyboard_;
};

}  // namespace tavlo
