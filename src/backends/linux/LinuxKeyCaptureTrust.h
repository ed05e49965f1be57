#pragma once

#include <atomic>

#include "platform/AccessibilityService.h"

namespace tavlo {

// On Linux the Accessibility grant stands for "the media keys are captured":
// trusted while a key capture holds the keys. Until a capture reports, the
// keys count as captured. No window titles are offered. Any thread.
class LinuxKeyCaptureTrust final : public AccessibilityService {
  public:
    void setKeysCaptured(bool captured) { captured_ = captured; }

    bool isProcessTrusted() override { return captured_; }
    bool isProcessTrustedWithOptions(bool) override { return captured_; }
    std::optional<std::vector<std::string>> windowTitles(std::int32_t) override {
        return std::nullopt;
    }

  private:
    std::atomic<bool> captured_{true};
};

}  // namespace tavlo
