#include "SongSearchService.h"

#include "backends/sim/SimHttpResponder.h"
#include "base/Json.h"
#include "nowplaying/NowPlaying.h"

namespace tavlo::sim {

void serveSongSearch(SimHttpResponder& http, const std::vector<SongSearchResult>& results) {
    Json answer{{"resultCount", results.size()}, {"results", Json::array()}};
    for (const auto& result : results) {
        answer["results"].push_back({{"trackName", result.track},
                                     {"artistName", result.artist},
                                     {"artworkUrl100", result.cover}});
        SimHttpResponder::Response picture;
        picture.body = result.picture;
        http.route(NowPlaying::largeCoverURL(result.cover), picture);
    }
    NowPlaying::SearchService service;
    SimHttpResponder::Response search;
    search.body = answer.dump();
    http.route(service.scheme + "://" + service.host + "/search?*", search);
}

}  // namespace tavlo::sim
