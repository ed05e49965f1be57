#include "web/WebPlayerRegistry.h"

#include <algorithm>
#include <cstdint>

#include "platform/KeyCodes.h"

namespace tavlo {

namespace {

constexpr const char* kSoundCloudDomain = "soundcloud.com";
constexpr const char* kYouTubeDomain = "youtube.com";
constexpr const char* kYouTubeWebHost = "www.youtube.com";
constexpr const char* kYouTubeMusicHost = "music.youtube.com";
constexpr const char* kYouTubeShortLinkDomain = "youtu.be";

constexpr const char* kHttps = "https://";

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

WebPlayerTarget makeSoundCloud() {
    return WebPlayerTarget{
        "soundcloud-web",
        "SoundCloud",
        "SoundCloudIcon",
        {kSoundCloudDomain},
        {kSoundCloudDomain},
        std::string(kHttps) + kSoundCloudDomain,
        WebTransportScript::clicking(".playControl", ".skipControl__next",
                                     ".skipControl__previous"),
        KeyStroke{KeyCode::kSpace, ModifierFlags::kNone},
        {},
        {},
    };
}

WebPlayerTarget makeYouTube() {
    return WebPlayerTarget{
        "youtube-web",
        "YouTube",
        "YouTubeIcon",
        {kYouTubeDomain, kYouTubeShortLinkDomain},
        {kYouTubeDomain, kYouTubeShortLinkDomain},
        std::string(kHttps) + kYouTubeWebHost,
        WebTransportScript{kYouTubeToggle, kYouTubeNext, kYouTubePrevious},
        KeyStroke{KeyCode::kK, ModifierFlags::kNone},
        {"/watch", "/playlist", "/shorts/", "/embed/", "/live/"},
        {kYouTubeMusicHost, kYouTubeShortLinkDomain},
    };
}

}  // namespace

const WebPlayerTarget& WebPlayerRegistry::soundCloud() {
    static const WebPlayerTarget target = makeSoundCloud();
    return target;
}

const WebPlayerTarget& WebPlayerRegistry::youTube() {
    static const WebPlayerTarget target = makeYouTube();
    return target;
}

const std::vector<WebPlayerTarget>& WebPlayerRegistry::all() {
    static const std::vector<WebPlayerTarget> targets{soundCloud(), youTube()};
    return targets;
}

std::optional<WebPlayerTarget> WebPlayerRegistry::targetWithID(std::string_view id) {
    for (const auto& target : all()) {
        if (target.id == id) {
            return target;
        }
    }
    return std::nullopt;
}

std::optional<WebPlayerTarget> WebPlayerRegistry::targetForURL(std::string_view url) {
    auto address = WebPlayerTarget::PageAddress::of(url);
    if (!address) {
        return std::nullopt;
    }
    if (const WebPlayerTarget* target = targetFor(*address)) {
        return *target;
    }
    return std::nullopt;
}

const WebPlayerTarget* WebPlayerRegistry::targetFor(const WebPlayerTarget::PageAddress& address) {
    for (const auto& target : all()) {
        if (target.matches(address)) {
            return &target;
        }
    }
    return nullptr;
}

const std::vector<std::string>& WebPlayerRegistry::urlFilters() {
    static const std::vector<std::string> filters = [] {
        std::vector<std::string> out;
        for (const auto& target : all()) {
            for (const auto& filter : target.urlFilters) {
                if (std::find(out.begin(), out.end(), filter) == out.end()) {
                    out.push_back(filter);
                }
            }
        }
        return out;
    }();
    return filters;
}

}  // namespace tavlo
