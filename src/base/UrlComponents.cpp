#include "base/UrlComponents.h"

#include <boost/url.hpp>

namespace tavlo {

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
    auto parsed = boost::urls::parse_uri_reference(text);
    if (!parsed || !parsed->has_authority() || parsed->encoded_host().empty()) {
        return std::nullopt;
    }
    return HostAndPath{parsed->host(), parsed->path()};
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
