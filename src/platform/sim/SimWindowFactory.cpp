#include "platform/sim/SimWindowFactory.h"

#include <utility>

#include "platform/PanelWindow.h"
#include "platform/sim/SimTitledWindow.h"

namespace tavlo {

namespace {

// A drop-down panel that only remembers where it is and whether it shows.
class SimPanelWindow final : public PanelWindow {
  public:
    SimPanelWindow(WindowID id, Rect frame) : id_(id), frame_(frame) {}

    WindowID id() const override { return id_; }
    bool isVisible() override { return visible_; }
    Rect frame() override { return frame_; }
    void setFrame(const Rect& frame, bool /*display*/) override { frame_ = frame; }
    void animateFrame(const Rect& frame, Duration /*duration*/,
                      std::function<void()> completion) override {
        frame_ = frame;
        if (completion) {
            completion();
        }
    }
    void makeKeyAndOrderFront() override { visible_ = true; }
    void orderOut() override { visible_ = false; }
    void invalidateShadow() override {}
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
    std::function<void()> onCancel_;
    std::function<void()> onResignKey_;
    std::function<bool(const InputEvent&)> keyEquivalent_;
};

}  // namespace

std::shared_ptr<SimTitledWindow> SimWindowFactory::visibleTitledWindow() const {
    for (auto it = titled_.rbegin(); it != titled_.rend(); ++it) {
        if ((*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

std::shared_ptr<PanelWindow> SimWindowFactory::makePanel(const Rect& contentRect, int /*level*/,
                                                         const WindowContent& /*content*/) {
    return std::make_shared<SimPanelWindow>(nextID_++, contentRect);
}

std::shared_ptr<TitledWindow> SimWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                 const WindowContent& content) {
    auto window = std::make_shared<SimTitledWindow>(options, content);
    ++nextID_;
    titled_.push_back(window);
    return window;
}

}  // namespace tavlo
