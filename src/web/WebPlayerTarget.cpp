#include "web/WebPlayerTarget.h"

#include <algorithm>

#include "base/UnicodeText.h"
#include "base/UrlComponents.h"

namespace tavlo {

namespace {

struct ParsedURL {
    std::string host;  // lower case
    std::string path;  // decoded
};

std::optional<ParsedURL> parseURL(std::string_view url) {
    auto components = UrlComponents::parse(url);
    if (!components || !components->host || components->host->empty()) {
        return std::nullopt;
    }
    return ParsedURL{lowercased(*components->host), std::move(components->path)};
}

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

bool WebPlayerTarget::matches(std::string_view url) const {
    auto parsed = parseURL(url);
    return parsed && isOnHosts(parsed->host, hosts);
}

bool WebPlayerTarget::isPlayerPage(std::string_view url) const {
    auto parsed = parseURL(url);
    if (!parsed || !isOnHosts(parsed->host, hosts)) {
        return false;
    }
    if (playerPathPrefixes.empty() || isOnHosts(parsed->host, alwaysPlayerHosts)) {
        return true;
    }
    return std::any_of(playerPathPrefixes.begin(), playerPathPrefixes.end(),
                       [&](const std::string& prefix) { return parsed->path.starts_with(prefix); });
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
