#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tavlo {

// Keeps a signal connection alive; destroying it (or disconnect()) ends it.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) {
            std::exchange(disconnect_, {})();
        }
    }

  private:
    std::function<void()> disconnect_;
};

// A list of listeners called in the order they connected. emit() may run on
// any thread; listeners connected or disconnected during an emit take effect
// from the next one.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(const Args&...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Listener listener) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        std::uint64_t id = state_->nextID++;
        state_->listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            auto state = weak.lock();
            if (!state) {
                return;
            }
            // Released after the lock: what the listener holds may end other
            // connections of this signal as it goes.
            std::shared_ptr<Listener> removed;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                auto it = std::find_if(state->listeners.begin(), state->listeners.end(),
                                       [id](const auto& l) { return l.first == id; });
                if (it != state->listeners.end()) {
                    removed = std::move(it->second);
                    state->listeners.erase(it);
                }
            }
        });
    }

    void emit(const Args&... args) const {
        std::vector<std::shared_ptr<Listener>> listeners;
        {
            std::lock_guard<std::mutex> guard(state_->mutex);
            for (const auto& l : state_->listeners) {
                listeners.push_back(l.second);
            }
        }
        for (const auto& l : listeners) {
            (*l)(args...);
        }
    }

    std::size_t listenerCount() const {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->listeners.size();
    }

  private:
    struct State {
        std::mutex mutex;
        std::uint64_t nextID = 1;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> listeners;
    };
    std::shared_ptr<State> state_;
};

}  // namespace tavlo
