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
// - a body over `maxBodyBytes` ends the request with an error, and so do
//   headers and trailers over `maxHeaderBytes` together (libcurl bounds each
//   header line, not how many a server sends after a chunked body);
// - the User-Agent is userAgent() ("Tavlo/<version>").
// A response with any status is a response (data and status, no error).
// Every request ends with exactly one debug line (category "now-playing"),
// with the address without its query: a search address holds the track and
// the artist, and a failure is the caller's to report. Any thread.
class PosixHttpClient final : public HttpClient {
  public:
    struct Limits {
        Duration connectTimeout = std::chrono::seconds(10);
        Duration totalTimeout = std::chrono::seconds(30);
        std::size_t maxBodyBytes = 8 * 1024 * 1024;
        std::size_t maxHeaderBytes = 256 * 1024;
        long maxRedirects = 5;
        bool allowsPlainHttp = false;
        // The certificate authorities to trust instead of the system's (a
        // test's own authority); empty: the system's.
        std::string trustedAuthoritiesFile;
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
