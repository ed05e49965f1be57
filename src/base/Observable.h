#pragma once

#include <utility>

#include "base/Signal.h"
#include "base/ThreadCheck.h"

namespace tavlo {

// A value that tells its observers when it changes. Written on the main thread
// only; observers are called there, synchronously, after the new value is in
// place. Setting an equal value notifies nobody.
template <class T>
class Observable {
  public:
    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    // Returns whether the value changed.
    bool set(T value) {
        TAVLO_CHECK_MAIN_THREAD("Observable");
        if (value_ == value) {
            return false;
        }
        value_ = std::move(value);
        changed_.emit(value_);
        return true;
    }

    // Stores `value` even when it compares equal to the current one (for a
    // type whose equality leaves out a part, such as a picture); notifies
    // only when it differs. Returns whether it differed.
    bool replace(T value) {
        TAVLO_CHECK_MAIN_THREAD("Observable");
        bool changed = !(value_ == value);
        value_ = std::move(value);
        if (changed) {
            changed_.emit(value_);
        }
        return changed;
    }

    [[nodiscard]] Connection observe(typename Signal<T>::Listener listener) {
        return changed_.connect(std::move(listener));
    }

  private:
    T value_{};
    Signal<T> changed_;
};

}  // namespace tavlo
