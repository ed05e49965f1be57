#include "backends/sim/SimWebPlayerPage.h"

#include <algorithm>
#include <cctype>

namespace tavlo {

namespace {

// The players' controls, as the pages' scripts press them.
constexpr const char* kSoundCloudToggle =
    "var e=document.querySelector('.playControl'); if(e){e.click();} 'ok'";
constexpr const char* kSoundCloudNext =
    "var e=document.querySelector('.skipControl__next'); if(e){e.click();} 'ok'";
constexpr const char* kSoundCloudPrevious =
    "var e=document.querySelector('.skipControl__previous'); if(e){e.click();} 'ok'";
constexpr const char* kYouTubeToggle =
    "var b=document.querySelector('.ytp-play-button'); var v=document.querySelector('video'); "
    "if(b){b.click();} else if(v){if(v.paused){v.play();}else{v.pause();}} 'ok'";
constexpr const char* kYouTubeNext =
    "var b=document.querySelector('.ytp-next-button'); "
    "if(b&&b.getAttribute('aria-disabled')!=='true'){b.click();} 'ok'";
constexpr const char* kYouTubePrevious =
    "var b=document.querySelector('.ytp-prev-button'); var v=document.querySelector('video'); "
    "if(b&&b.getAttribute('aria-disabled')!=='true'){b.click();} else if(v){v.currentTime=0;} "
    "'ok'";

constexpr std::uint16_t kSpaceKey = 49;
constexpr std::uint16_t kKKey = 40;

// The characters a URL may hold as it is written; anything else (a space, a
// quote, a backslash) makes the text no address.
bool isURLCharacter(unsigned char c) {
    static constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=%";
    return std::isalnum(c) != 0 || kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

struct Address {
    std::string host;
    std::string path;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "scheme://[user@]host[:port][/path][?query][#fragment]": the host in lower
// case and the decoded path; none for a text that is no such address.
std::optional<Address> addressOf(std::string_view url) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), [](char c) {
            return isURLCharacter(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 ||
        std::isalpha(static_cast<unsigned char>(url[0])) == 0) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view afterAuthority = rest.substr(authority.size());
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) {
        return std::nullopt;
    }
    Address address;
    for (char c : host) {
        address.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    address.path = percentDecoded(afterAuthority.substr(0, afterAuthority.find_first_of("?#")));
    return address;
}

bool isOnSites(const std::string& host, const std::vector<std::string>& sites) {
    return std::any_of(sites.begin(), sites.end(), [&](const std::string& site) {
        return host == site || (host.size() > site.size() && host.ends_with(site) &&
                                host[host.size() - site.size() - 1] == '.');
    });
}

}  // namespace

const std::vector<SimWebPlayerPage>& SimWebPlayerPage::all() {
    static const std::vector<SimWebPlayerPage> pages{
        {"soundcloud-web",
         "SoundCloud",
         {"soundcloud.com"},
         {},
         {},
         kSpaceKey,
         kSoundCloudToggle,
         kSoundCloudNext,
         kSoundCloudPrevious},
        {"youtube-web",
         "YouTube",
         {"youtube.com", "youtu.be"},
         {"/watch", "/playlist", "/shorts/", "/embed/", "/live/"},
         {"music.youtube.com", "youtu.be"},
         kKKey,
         kYouTubeToggle,
         kYouTubeNext,
         kYouTubePrevious},
    };
    return pages;
}

const SimWebPlayerPage* SimWebPlayerPage::forURL(std::string_view url) {
    auto address = addressOf(url);
    if (!address) {
        return nullptr;
    }
    for (const auto& page : all()) {
        if (isOnSites(address->host, page.sites)) {
            return &page;
        }
    }
    return nullptr;
}

bool SimWebPlayerPage::holdsPlayer(std::string_view url) const {
    auto address = addressOf(url);
    if (!address || !isOnSites(address->host, sites)) {
        return false;
    }
    if (playerPaths.empty() || isOnSites(address->host, alwaysPlayerSites)) {
        return true;
    }
    return std::any_of(playerPaths.begin(), playerPaths.end(),
                       [&](const std::string& path) { return address->path.starts_with(path); });
}

std::optional<WebCommand> SimWebPlayerPage::commandFor(std::string_view javaScript) const {
    if (javaScript == toggle) {
        return WebCommand::toggle;
    }
    if (javaScript == next) {
        return WebCommand::next;
    }
    if (javaScript == previous) {
        return WebCommand::previous;
    }
    return std::nullopt;
}

}  // namespace tavlo
