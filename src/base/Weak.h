#pragma once

#include <memory>
#include <utility>

namespace tavlo {

// The weak-owner idiom: wraps `body(owner, args...)` in a callable that holds
// `owner` weakly and does nothing once the owner is gone. Use it for every
// callback, timer and queued job that refers back to the object that made it.
template <class T, class F>
auto weakly(const std::shared_ptr<T>& owner, F body) {
    return [weak = std::weak_ptr<T>(owner), body = std::move(body)](auto&&... args) mutable {
        if (auto strong = weak.lock()) {
            body(*strong, std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace tavlo
