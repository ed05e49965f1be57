#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavlo {

// The process's shared HTTP(S) session, with the default configuration and
// time limits. Any thread.
class HttpClient {
  public:
    // Called once per request, on a network thread: the body (none when no
    // response arrived), the response's status code (none without a response)
    // and the error's description (none on success; a status such as 404 is
    // no error).
    using Completion =
        std::function<void(std::optional<std::string> data, std::optional<int> statusCode,
                           std::optional<std::string> error)>;
    virtual ~HttpClient() = default;
    // Starts a GET of `url` at once and returns. A URL that cannot be fetched
    // (malformed, unsupported scheme) completes with an error, never silently.
    virtual void dataTask(const std::string& url, Completion completion) = 0;
};

}  // namespace tavlo
