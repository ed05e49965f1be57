#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "platform/HttpClient.h"

namespace tavlo {

class SerialQueue;

// The simulated network: answers GET requests by their address. A route
// matches an address exactly, or, when it ends with "*", every address that
// begins with the text before it (the longest such route wins). A route
// answers with a status and a body, fails with an error text, or never
// answers (a server that accepts and stays silent). An address no route
// knows fails with kCannotConnect. Answers arrive on the simulated network's
// own queue after the route's delay on the runtime's clock. Every request is
// recorded and written to the transcript (category "sim"). Any thread.
class SimHttpResponder final : public HttpClient,
                               public std::enable_shared_from_this<SimHttpResponder> {
  public:
    static constexpr const char* kCannotConnect = "Could not connect to the server.";

    struct Response {
        int status = 200;
        std::string body;
        std::optional<std::string> error;  // a failure instead of a response
        bool answers = true;
        Duration delay{};
    };

    SimHttpResponder();
    ~SimHttpResponder() override;

    void route(const std::string& address, Response response);
    void removeRoute(const std::string& address);
    // The addresses requested, in order.
    std::vector<std::string> requests() const;
    std::size_t requestCount(const std::string& address) const;

    // HttpClient
    void dataTask(const std::string& url, Completion completion) override;

  private:
    std::optional<Response> responseFor(const std::string& url) const;

    std::shared_ptr<SerialQueue> queue_;
    mutable std::mutex mutex_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
    // Requests that are never answered keep their completion here.
    std::vector<Completion> unanswered_;
};

}  // namespace tavlo
