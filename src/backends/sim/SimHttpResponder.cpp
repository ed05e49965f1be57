#include "backends/sim/SimHttpResponder.h"

#include <algorithm>

#include "backends/sim/SimLog.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/SerialQueue.h"

namespace tavlo {

namespace {

constexpr const char* kAnswered = "HTTP GET %{public}s: %d (%d bytes)";
constexpr const char* kFailed = "HTTP GET %{public}s failed: %{public}s";
constexpr const char* kSilent = "HTTP GET %{public}s: no answer";

}  // namespace

SimHttpResponder::SimHttpResponder()
    : queue_(std::make_shared<SerialQueue>(queueLabel(".sim-network"))) {}

SimHttpResponder::~SimHttpResponder() = default;

void SimHttpResponder::route(const std::string& address, Response response) {
    std::lock_guard<std::mutex> guard(mutex_);
    routes_[address] = std::move(response);
}

void SimHttpResponder::removeRoute(const std::string& address) {
    std::lock_guard<std::mutex> guard(mutex_);
    routes_.erase(address);
}

std::vector<std::string> SimHttpResponder::requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
}

std::size_t SimHttpResponder::requestCount(const std::string& address) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<std::size_t>(std::count(requests_.begin(), requests_.end(), address));
}

std::optional<SimHttpResponder::Response> SimHttpResponder::responseFor(
    const std::string& url) const {
    if (auto exact = routes_.find(url); exact != routes_.end()) {
        return exact->second;
    }
    const Response* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [address, response] : routes_) {
        if (address.ends_with('*') && url.starts_with(address.substr(0, address.size() - 1)) &&
            (best == nullptr || address.size() > bestLength)) {
            best = &response;
            bestLength = address.size();
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return *best;
}

void SimHttpResponder::dataTask(const std::string& url, Completion completion) {
    std::optional<Response> response;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        requests_.push_back(url);
        response = responseFor(url);
        if (response && !response->answers) {
            unanswered_.push_back(std::move(completion));
        }
    }
    if (!response) {
        response = Response{0, {}, kCannotConnect};
    }
    if (!response->answers) {
        simLog().info(kSilent, url);
        return;
    }
    auto answer = [url, response = *response, completion = std::move(completion)] {
        if (response.error) {
            simLog().info(kFailed, url, *response.error);
            completion(std::nullopt, std::nullopt, response.error);
            return;
        }
        simLog().info(kAnswered, url, response.status, response.body.size());
        completion(response.body, response.status, std::nullopt);
    };
    if (response->delay <= Duration::zero()) {
        queue_->async(std::move(answer));
        return;
    }
    // Held weakly: an answer still due when the network goes is dropped, and
    // nothing keeps the queue's thread past the runtime.
    Runtime& rt = runtime();
    rt.schedule(rt.now() + response->delay,
                [queue = std::weak_ptr<SerialQueue>(queue_), answer = std::move(answer)]() mutable {
                    if (auto q = queue.lock()) {
                        q->async(std::move(answer));
                    }
                });
}

}  // namespace tavlo
