#include "base/UrlComponents.h"

#include <boost/url.hpp>

#include <array>
#include <cstdint>

namespace tavlo {

namespace {

// What a character may be, unencoded, in the one shape of URL that is read
// without the full parser: "http://" or "https://", a host of letters, digits,
// "-" and ".", then a path of pchar and "/", a query and a fragment of pchar,
// "/" and "?" (RFC 3986's characters that stand for themselves there).
enum CharacterClass : std::uint8_t { kHostChar = 1, kPathChar = 2, kQueryChar = 4 };

constexpr std::array<std::uint8_t, 256> characterClasses() {
    std::array<std::uint8_t, 256> classes{};
    auto mark = [&](std::string_view characters, int cls) {
        for (char c : characters) {
            classes[static_cast<unsigned char>(c)] |= static_cast<std::uint8_t>(cls);
        }
    };
    mark("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.",
         kHostChar | kPathChar | kQueryChar);
    // The rest of unreserved, the sub-delims, and ":" "@" "/".
    mark("_~!$&'()*+,;=:@/", kPathChar | kQueryChar);
    mark("?", kQueryChar);
    return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = characterClasses();

// Where the run of characters of `cls` that starts at `from` ends.
std::size_t endOfRun(std::string_view text, std::size_t from, std::uint8_t cls) {
    while (from < text.size() && (kClasses[static_cast<unsigned char>(text[from])] & cls) != 0) {
        ++from;
    }
    return from;
}

// The host and path of a URL of that shape, which the full parser would give
// alike (no userinfo, port, IP literal or percent-encoding to undo), read in
// one pass over the bytes into `out`; false, with `out` untouched, for any
// other text, which the full parser then reads.
bool readPlainHostAndPath(std::string_view text, UrlComponents::HostAndPath& out) {
    constexpr std::string_view kHttps = "https://";
    constexpr std::string_view kHttp = "http://";
    std::size_t hostStart = 0;
    if (text.starts_with(kHttps)) {
        hostStart = kHttps.size();
    } else if (text.starts_with(kHttp)) {
        hostStart = kHttp.size();
    } else {
        return false;
    }
    auto at = [&](std::size_t i, char c) { return i < text.size() && text[i] == c; };
    std::size_t hostEnd = endOfRun(text, hostStart, kHostChar);
    if (hostEnd == hostStart ||
        !(hostEnd == text.size() || at(hostEnd, '/') || at(hostEnd, '?') || at(hostEnd, '#'))) {
        return false;
    }
    std::size_t pathEnd = endOfRun(text, hostEnd, kPathChar);
    std::size_t end = pathEnd;
    if (at(end, '?')) {
        end = endOfRun(text, end + 1, kQueryChar);
    }
    if (at(end, '#')) {
        end = endOfRun(text, end + 1, kQueryChar);
    }
    // Anything else (a space, a "%", a second "#") is for the full parser.
    if (end != text.size()) {
        return false;
    }
    out.host.assign(text.substr(hostStart, hostEnd - hostStart));
    out.path.assign(text.substr(hostEnd, pathEnd - hostEnd));
    return true;
}

}  // namespace

std::optional<UrlComponents> UrlComponents::parse(std::string_view text) {
    auto parsed = boost::urls::parse_uri_reference(text);
    if (!parsed) {
        return std::nullopt;
    }
    const boost::urls::url_view& url = *parsed;
    UrlComponents out;
    if (url.has_scheme()) {
        out.scheme = std::string(url.scheme());
    }
    if (url.has_authority()) {
        out.host = std::string(url.host());
        if (url.has_port() && !url.port().empty()) {
            out.port = static_cast<int>(url.port_number());
        }
    }
    out.path = std::string(url.path());
    if (url.has_query()) {
        out.query = std::string(url.encoded_query());
    }
    if (url.has_fragment()) {
        out.fragment = std::string(url.fragment());
    }
    return out;
}

std::optional<UrlComponents::HostAndPath> UrlComponents::parseHostAndPath(std::string_view text) {
    HostAndPath out;
    if (!parseHostAndPath(text, out)) {
        return std::nullopt;
    }
    return out;
}

bool UrlComponents::parseHostAndPath(std::string_view text, HostAndPath& out) {
    // Most tabs' addresses: one pass over the bytes, no parser state.
    if (readPlainHostAndPath(text, out)) {
        return true;
    }
    auto parsed = boost::urls::parse_uri_reference(text);
    if (!parsed || !parsed->has_authority() || parsed->encoded_host().empty()) {
        return false;
    }
    out.host = parsed->host();
    out.path = parsed->path();
    return true;
}

std::string UrlComponents::build(
    std::string_view scheme, std::string_view host, std::string_view path,
    const std::vector<std::pair<std::string, std::string>>& queryItems) {
    return build(scheme, host, std::nullopt, path, queryItems);
}

std::string UrlComponents::build(
    std::string_view scheme, std::string_view host, std::optional<int> port, std::string_view path,
    const std::vector<std::pair<std::string, std::string>>& queryItems) {
    boost::urls::url url;
    url.set_scheme(scheme);
    url.set_host(host);
    if (port) {
        url.set_port_number(static_cast<std::uint16_t>(*port));
    }
    url.set_path(path);
    for (const auto& [name, value] : queryItems) {
        url.params().append({name, value});
    }
    return std::string(url.buffer());
}

}  // namespace tavlo
