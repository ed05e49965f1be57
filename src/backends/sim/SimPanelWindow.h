#pragma once

#include <functional>

#include "platform/PanelWindow.h"

namespace tavlo {

// A simulated drop-down panel: remembers its frame, whether it shows and what
// was asked of it, and lets a test play the user (Escape, a key equivalent,
// another window taking the focus). Animations end at once. Main thread.
class SimPanelWindow final : public PanelWindow {
  public:
    SimPanelWindow(WindowID id, Rect frame) : id_(id), frame_(frame) {}

    // The user presses Escape while the panel is key.
    void pressEscape();
    // A key-down with modifiers reaches the panel: the handler's answer.
    bool pressKeyEquivalent(const InputEvent& event);
    // Another window becomes key.
    void resignKey();

    int frameChanges() const { return frameChanges_; }
    int animatedFrameChanges() const { return animated_; }
    int shadowInvalidations() const { return shadows_; }
    int orderFrontCount() const { return fronts_; }
    int orderOutCount() const { return outs_; }

    WindowID id() const override { return id_; }
    bool isVisible() override { return visible_; }
    Rect frame() override { return frame_; }
    void setFrame(const Rect& frame, bool display) override;
    void animateFrame(const Rect& frame, Duration duration,
                      std::function<void()> completion) override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;
    void invalidateShadow() override { ++shadows_; }
    void setOnCancel(std::function<void()> handler) override { onCancel_ = std::move(handler); }
    void setOnResignKey(std::function<void()> handler) override {
        onResignKey_ = std::move(handler);
    }
    void setKeyEquivalentHandler(std::function<bool(const InputEvent&)> handler) override {
        keyEquivalent_ = std::move(handler);
    }

  private:
    WindowID id_;
    Rect frame_;
    bool visible_ = false;
    int frameChanges_ = 0;
    int animated_ = 0;
    int shadows_ = 0;
    int fronts_ = 0;
    int outs_ = 0;
    std::function<void()> onCancel_;
    std::function<void()> onResignKey_;
    std::function<bool(const InputEvent&)> keyEquivalent_;
};

}  // namespace tavlo
