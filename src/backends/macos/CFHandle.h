#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <utility>

namespace tavlo {

// Owns one reference to a Core Foundation object (a created or copied one) and
// releases it when it goes. Null is allowed and released by nobody.
template <class Ref>
class CFHandle {
  public:
    CFHandle() = default;
    // Takes over a reference the caller owns (from a Create or Copy call).
    explicit CFHandle(Ref ref) : ref_(ref) {}
    // Adds a reference to an object the caller does not own.
    static CFHandle retain(Ref ref) {
        if (ref != nullptr) {
            CFRetain(ref);
        }
        return CFHandle(ref);
    }
    CFHandle(const CFHandle&) = delete;
    CFHandle& operator=(const CFHandle&) = delete;
    CFHandle(CFHandle&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    CFHandle& operator=(CFHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.ref_, nullptr));
        }
        return *this;
    }
    ~CFHandle() { reset(); }

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Gives up ownership without releasing.
    Ref release() { return std::exchange(ref_, nullptr); }
    void reset(Ref ref = nullptr) {
        if (ref_ != nullptr) {
            CFRelease(ref_);
        }
        ref_ = ref;
    }

  private:
    Ref ref_ = nullptr;
};

}  // namespace tavlo
