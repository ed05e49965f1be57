#include "backends/posix/PosixHttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>

#include "base/ConcurrentQueue.h"

#ifndef TAVLO_VERSION
#error "TAVLO_VERSION names the program's version"
#endif

namespace tavlo {

namespace {

constexpr const char* kAnswered = "HTTP GET %{public}s: status %ld, %ld bytes";
constexpr const char* kFailed = "HTTP GET %{public}s failed: %{public}s";
constexpr const char* kOverTheLimit = "response body over the limit of %ld bytes";
constexpr const char* kHeadersOverTheLimit = "response headers over the limit of %ld bytes";

struct Body {
    std::string bytes;
    std::size_t limit = 0;
    bool overTheLimit = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    std::size_t length = size * count;
    if (body->bytes.size() + length > body->limit) {
        body->overTheLimit = true;
        return 0;  // ends the transfer
    }
    body->bytes.append(data, length);
    return length;
}

struct Headers {
    std::size_t bytes = 0;
    std::size_t limit = 0;
    bool overTheLimit = false;
};

// Every header line, of each response of a redirect chain and the trailers
// after a chunked body alike.
std::size_t countHeader(char* /*data*/, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<Headers*>(user);
    std::size_t length = size * count;
    headers->bytes += length;
    if (headers->bytes > headers->limit) {
        headers->overTheLimit = true;
        return 0;  // ends the transfer
    }
    return length;
}

// The address as a log line may show it: without its query or fragment.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(Duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

PosixHttpClient::PosixHttpClient() : PosixHttpClient(Limits{}) {}

PosixHttpClient::PosixHttpClient(Limits limits) : limits_(limits) {
    initialiseOnce();
}

std::string PosixHttpClient::userAgent() {
    return std::string("Tavlo/") + TAVLO_VERSION;
}

void PosixHttpClient::dataTask(const std::string& url, Completion completion) {
    globalQueue(QualityOfService::utility)
        .async([limits = limits_, log = log_, url, completion = std::move(completion)] {
            perform(limits, log, url, completion);
        });
}

void PosixHttpClient::perform(const Limits& limits, const Logger& log, const std::string& url,
                              const Completion& completion) {
    auto fail = [&](const std::string& error) {
        log.debug(kFailed, withoutQuery(url), error);
        completion(std::nullopt, std::nullopt, error);
    };
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        fail("the HTTP client could not be created");
        return;
    }
    bool secure = url.starts_with("https://");
    const char* protocols = limits.allowsPlainHttp ? "http,https" : "https";
    Body body;
    body.limit = limits.maxBodyBytes;
    Headers headers;
    headers.limit = limits.maxHeaderBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string agent = userAgent();
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols);
    // Once on HTTPS, a redirect may not leave it.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : protocols);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectTimeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(limits.totalTimeout));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, countHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headers);
    if (!limits.trustedAuthoritiesFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, limits.trustedAuthoritiesFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    CURLcode result = curl_easy_perform(handle);
    if (body.overTheLimit || result == CURLE_FILESIZE_EXCEEDED) {
        fail(renderLogFormat(kOverTheLimit, {static_cast<std::int64_t>(limits.maxBodyBytes)}));
        return;
    }
    if (headers.overTheLimit) {
        fail(renderLogFormat(kHeadersOverTheLimit,
                             {static_cast<std::int64_t>(limits.maxHeaderBytes)}));
        return;
    }
    if (result != CURLE_OK) {
        fail(errorText[0] != 0 ? std::string(errorText) : std::string(curl_easy_strerror(result)));
        return;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    log.debug(kAnswered, withoutQuery(url), status, body.bytes.size());
    completion(std::move(body.bytes), static_cast<int>(status), std::nullopt);
}

}  // namespace tavlo
