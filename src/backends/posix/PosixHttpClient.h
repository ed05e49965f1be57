#pragma once

#include <cstddef>
#include <string>

#include "base/Clock.h"
#include "base/Logger.h"
#include "platform/HttpClient.h"

namespace tavlo {

// The real HTTP(S) client, over libcurl. Each request runs on a thread of the
// global utility queue and completes there:
// - HTTPS only (plain HTTP only when the limits allow it, for loopback tests),
//   certificate and host verification on;
// - at most `maxRedirects` redirects, never from HTTPS to plain HTTP;
// - connecting may take `connectTimeout`, the whole request `totalTimeout`;
// - a body over `maxBodyBytes` ends the request with an error;
// - the User-Agent is userAgent() ("Tavlo/<version>").
// A response with any status is a response (data and status, no error).
// Every request ends with exactly one log line (category "now-playing"):
// debug for a response, info for a failure. Any thread.
class PosixHttpClient final : public HttpClient {
  public:
    struct Limits {
        Duration connectTimeout = std::chrono::seconds(10);
        Duration totalTimeout = std::chrono::seconds(30);
        std::size_t maxBodyBytes = 8 * 1024 * 1024;
        long maxRedirects = 5;
        bool allowsPlainHttp = false;
    };

    PosixHttpClient();
    explicit PosixHttpClient(Limits limits);

    static std::string userAgent();
    const Limits& limits() const { return limits_; }

    void dataTask(const std::string& url, Completion completion) override;

  private:
    static void perform(const Limits& limits, const Logger& log, const std::string& url,
                        const Completion& completion);

    Limits limits_;
    Logger log_{"now-playing"};
};

}  // namespace tavlo
