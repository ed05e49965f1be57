#pragma once

#include <functional>
#include <memory>

#include "platform/TitledWindow.h"
#include "platform/WindowContent.h"
#include "platform/WindowFactory.h"

namespace tavlo {

// A titled window of the simulated Mac: it remembers how it was made and
// what was done to it, and logs when it comes on screen and when it closes
// (category "sim"). Main thread.
class SimTitledWindow final : public TitledWindow {
  public:
    SimTitledWindow(TitledWindowOptions options, WindowContent content);

    const TitledWindowOptions& options() const { return options_; }
    const WindowContent& content() const { return content_; }
    Size contentSize() const { return contentSize_; }
    bool isVisible() const { return visible_; }
    bool isCentered() const { return centered_; }
    // How often it was brought to the front, by either call.
    int frontOrderings() const { return frontOrderings_; }
    // The user presses the close button: the will-close handler runs, then
    // the window hides.
    void userCloses() { close(); }

    // TitledWindow
    void setContentSize(Size size) override { contentSize_ = size; }
    void center() override { centered_ = true; }
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void close() override;
    void setOnWillClose(std::function<void()> handler) override {
        onWillClose_ = std::move(handler);
    }

  private:
    void show();

    TitledWindowOptions options_;
    WindowContent content_;
    Size contentSize_;
    bool visible_ = false;
    bool centered_ = false;
    int frontOrderings_ = 0;
    std::function<void()> onWillClose_;
};

}  // namespace tavlo
