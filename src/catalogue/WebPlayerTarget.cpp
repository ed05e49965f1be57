#include "catalogue/WebPlayerTarget.h"

#include <algorithm>

#include "base/UnicodeText.h"
#include "base/UrlComponents.h"

namespace tavlo {

namespace {

// Equal to an entry, or a subdomain of it; "notyoutube.com" is not on "youtube.com".
bool isOnHosts(std::string_view host, const std::vector<std::string>& entries) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        if (host == entry) {
            return true;
        }
        return host.size() > entry.size() && host.ends_with(entry) &&
               host[host.size() - entry.size() - 1] == '.';
    });
}

}  // namespace

std::optional<WebPlayerTarget::PageAddress> WebPlayerTarget::PageAddress::of(std::string_view url) {
    PageAddress address;
    if (!read(url, address)) {
        return std::nullopt;
    }
    return address;
}

bool WebPlayerTarget::PageAddress::read(std::string_view url, PageAddress& address) {
    // Moved through, so that their buffers stay with `address`.
    UrlComponents::HostAndPath parts{std::move(address.host), std::move(address.path)};
    bool parsed = UrlComponents::parseHostAndPath(url, parts);
    address.host = std::move(parts.host);
    address.path = std::move(parts.path);
    if (parsed) {
        lowercase(address.host);
    }
    return parsed;
}

bool WebPlayerTarget::matches(std::string_view url) const {
    auto address = PageAddress::of(url);
    return address && matches(*address);
}

bool WebPlayerTarget::isPlayerPage(std::string_view url) const {
    auto address = PageAddress::of(url);
    return address && isPlayerPage(*address);
}

bool WebPlayerTarget::matches(const PageAddress& address) const {
    return isOnHosts(address.host, hosts);
}

bool WebPlayerTarget::isPlayerPage(const PageAddress& address) const {
    if (!matches(address)) {
        return false;
    }
    if (playerPathPrefixes.empty() || isOnHosts(address.host, alwaysPlayerHosts)) {
        return true;
    }
    return std::any_of(playerPathPrefixes.begin(), playerPathPrefixes.end(),
                       [&](const std::string& prefix) { return address.path.starts_with(prefix); });
}

const std::string& WebPlayerTarget::js(WebCommand command) const {
    switch (command) {
        case WebCommand::toggle:
            return script.toggle;
        case WebCommand::next:
            return script.next;
        case WebCommand::previous:
            return script.previous;
    }
    return script.toggle;
}

}  // namespace tavlo
