#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace tavlo {

class SimulatedMac;

// The desktop program's window onto the simulated Mac: it presses media keys,
// makes a running player play, grants or revokes Accessibility, and lists
// what the simulated players received. Main thread.
class ControlWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit ControlWindow(SimulatedMac& mac, QWidget* parent = nullptr);

    // Moves the window to the right edge of its screen.
    void placeBesideOnboarding();
    // Adds a line to the list of what the players received. Any thread.
    void appendReceived(const QString& line);

  private:
    void press(int key);
    void refreshPlayers();
    void play();
    void stopPlaying();

    SimulatedMac& mac_;
    QComboBox* players_ = nullptr;
    QPlainTextEdit* received_ = nullptr;
};

}  // namespace tavlo
