// The artwork lookups of NowPlaying: the iTunes Search service for tracks
// that come without a picture, and Spotify's cover addresses. Both share the
// one-entry cache, which lives on the queue.

#include "nowplaying/NowPlaying.h"

#include <array>

#include "base/Json.h"
#include "base/SerialQueue.h"
#include "base/UnicodeText.h"
#include "base/UrlComponents.h"
#include "platform/HttpClient.h"
#include "platform/ImageDecoder.h"

namespace tavlo {

namespace {

constexpr const char* kFetchFailed = "Artwork fetch failed: %{public}s";

constexpr std::array<std::string_view, 4> kFeatureMarkers = {"(feat.", "(ft.", "[feat.", "[ft."};
constexpr std::string_view kSearchPath = "/search";
constexpr std::string_view kSmallCover = "100x100";
constexpr std::string_view kLargeCover = "300x300";

constexpr std::string_view kResults = "results";
constexpr std::string_view kTrackName = "trackName";
constexpr std::string_view kArtistName = "artistName";
constexpr std::string_view kArtworkUrl100 = "artworkUrl100";

// Spaces, tabs and line breaks.
constexpr std::string_view kWhitespace = " \t\n\r\f\v";

// ASCII letters folded, so that a marker is found in any letter case and the
// byte offsets stay those of the original text.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool isValidAddress(const std::string& text) {
    auto parts = UrlComponents::parse(text);
    return parts && parts->scheme && parts->host && !parts->host->empty();
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string primaryArtist(std::string_view artist) {
    return std::string(NowPlaying::trimmed(artist.substr(0, artist.find(',')), kWhitespace));
}

}  // namespace

std::string_view NowPlaying::trimmed(std::string_view text, std::string_view blanks) {
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string NowPlaying::strippingFeatureSuffix(std::string_view track) {
    std::string_view text = track;
    for (auto marker : kFeatureMarkers) {
        auto at = asciiLower(text).find(marker);
        if (at != std::string::npos) {
            text = text.substr(0, at);
        }
    }
    return std::string(trimmed(text, kWhitespace));
}

bool NowPlaying::candidateMatches(const Json& result, std::string_view track,
                                  std::string_view artist) {
    if (!result.is_object()) {
        return false;
    }
    auto trackName = result.find(kTrackName);
    auto artistName = result.find(kArtistName);
    if (trackName == result.end() || artistName == result.end() || !trackName->is_string() ||
        !artistName->is_string()) {
        return false;
    }
    std::string candidateTrack =
        lowercased(strippingFeatureSuffix(trackName->get_ref<const std::string&>()));
    std::string wantedTrack = lowercased(track);
    bool trackFits =
        candidateTrack.starts_with(wantedTrack) || wantedTrack.starts_with(candidateTrack);

    std::string candidateArtist = lowercased(artistName->get_ref<const std::string&>());
    std::string wantedArtist = lowercased(artist);
    // An empty text is never found, so an empty artist never fits.
    auto contains = [](const std::string& text, const std::string& part) {
        return !part.empty() && text.find(part) != std::string::npos;
    };
    bool artistFits =
        contains(candidateArtist, wantedArtist) || contains(wantedArtist, candidateArtist);
    return trackFits && artistFits;
}

std::string NowPlaying::largeCoverURL(std::string_view smallCover) {
    return replacingAll(std::string(smallCover), kSmallCover, kLargeCover);
}

std::optional<std::string> NowPlaying::lookupRequestURL(std::string_view track,
                                                        std::string_view artist,
                                                        const SearchService& service) {
    std::string term = std::string(
        trimmed(primaryArtist(artist) + " " + strippingFeatureSuffix(track), kWhitespace));
    std::string url = UrlComponents::build(
        service.scheme, service.host, service.port, kSearchPath,
        {{"term", term}, {"media", "music"}, {"entity", "song"}, {"limit", "5"}});
    if (!isValidAddress(url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> NowPlaying::lookupRequestURL(std::string_view track,
                                                        std::string_view artist) {
    return lookupRequestURL(track, artist, SearchService{});
}

std::optional<std::string> NowPlaying::lookupArtworkURL(std::string_view answer,
                                                        std::string_view track,
                                                        std::string_view artist) {
    auto body = parseJsonObject(answer);
    if (!body) {
        return std::nullopt;
    }
    auto results = body->find(kResults);
    if (results == body->end() || !results->is_array()) {
        return std::nullopt;
    }
    for (const auto& result : *results) {
        if (!result.is_object()) {
            return std::nullopt;
        }
    }
    std::string cleaned = strippingFeatureSuffix(track);
    std::string primary = primaryArtist(artist);
    for (const auto& result : *results) {
        if (!candidateMatches(result, cleaned, primary)) {
            continue;
        }
        auto cover = result.find(kArtworkUrl100);
        if (cover == result.end() || !cover->is_string()) {
            return std::nullopt;
        }
        std::string address = largeCoverURL(cover->get<std::string>());
        if (!isValidAddress(address)) {
            return std::nullopt;
        }
        return address;
    }
    return std::nullopt;
}

void NowPlaying::rememberArtwork(const std::string& key, std::shared_ptr<const Image> image) {
    lastArtworkURLString_ = key;
    lastArtworkImage_ = std::move(image);
}

void NowPlaying::resolveLookupArtwork(const std::string& track, const std::string& artist,
                                      ImageCompletion completion) {
    std::string key = std::string(kLookupKeyPrefix) + track + "|" + artist;
    if (lastArtworkURLString_ == key) {
        completion(lastArtworkImage_);
        return;
    }
    auto request = lookupRequestURL(track, artist, searchService_);
    if (!request) {
        completion(nullptr);
        return;
    }
    std::weak_ptr<NowPlaying> weak = weak_from_this();
    auto http = services_.http;
    auto decoder = services_.imageDecoder;
    // Every outcome ends here: the answer is remembered under the key, found or not.
    auto finish = [weak, key, completion](std::shared_ptr<const Image> image) {
        if (auto self = weak.lock()) {
            self->onQueue([key, image](NowPlaying& me) { me.rememberArtwork(key, image); });
        }
        completion(std::move(image));
    };
    // The client is held weakly: a request it keeps must not keep it.
    std::weak_ptr<HttpClient> client = http;
    http->dataTask(*request, [client, decoder, finish, track, artist](
                                 std::optional<std::string> data, std::optional<int>,
                                 std::optional<std::string>) {
        auto cover = data ? lookupArtworkURL(*data, track, artist) : std::nullopt;
        auto again = client.lock();
        if (!cover || !again) {
            finish(nullptr);
            return;
        }
        again->dataTask(*cover, [decoder, finish](std::optional<std::string> picture,
                                                  std::optional<int>, std::optional<std::string>) {
            finish(picture ? decoder->image(*picture) : nullptr);
        });
    });
}

void NowPlaying::resolveSpotifyArtwork(const std::optional<std::string>& urlString,
                                       ImageCompletion completion) {
    if (!urlString || !isValidAddress(*urlString)) {
        completion(nullptr);
        return;
    }
    if (lastArtworkURLString_ == *urlString) {
        completion(lastArtworkImage_);
        return;
    }
    std::weak_ptr<NowPlaying> weak = weak_from_this();
    services_.http->dataTask(
        *urlString,
        [weak, url = *urlString, completion, log = log_, decoder = services_.imageDecoder](
            std::optional<std::string> data, std::optional<int>, std::optional<std::string> error) {
            auto image = data ? decoder->image(*data) : nullptr;
            if (image) {
                if (auto self = weak.lock()) {
                    self->onQueue([url, image](NowPlaying& me) { me.rememberArtwork(url, image); });
                }
                completion(image);
                return;
            }
            if (error) {
                log.error(kFetchFailed, *error);
            }
            completion(nullptr);
        });
}

}  // namespace tavlo
