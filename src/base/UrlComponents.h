#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

// The parts of a URL as RFC 3986 parses it, with percent-encoding removed from
// the host, path and fragment. Parsing follows the standard strictly: a text
// that is not a URI reference yields none.
struct UrlComponents {
    std::optional<std::string> scheme;
    std::optional<std::string> host;  // none when the reference has no authority
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;  // without the "?", still encoded
    std::optional<std::string> fragment;

    static std::optional<UrlComponents> parse(std::string_view text);

    // Only the host and the decoded path, parsed by the same rules, for code
    // that tests many URLs and needs nothing else: none for a text that is
    // not a URI reference, or that has no authority or an empty host.
    struct HostAndPath {
        std::string host;
        std::string path;
    };
    static std::optional<HostAndPath> parseHostAndPath(std::string_view text);
    // The same into `out`, whose buffers are reused from one URL to the next;
    // false where the other gives none (`out` then holds anything).
    static bool parseHostAndPath(std::string_view text, HostAndPath& out);

    // "https://host/path?a=b&c=d": the query items are percent-encoded here.
    static std::string build(std::string_view scheme, std::string_view host, std::string_view path,
                             const std::vector<std::pair<std::string, std::string>>& queryItems);
    // The same with a port: "http://host:port/path?a=b".
    static std::string build(std::string_view scheme, std::string_view host,
                             std::optional<int> port, std::string_view path,
                             const std::vector<std::pair<std::string, std::string>>& queryItems);

    bool operator==(const UrlComponents&) const = default;
};

}  // namespace tavlo
