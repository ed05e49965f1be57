#pragma once

#include <string>
#include <vector>

namespace tavlo {
class SimHttpResponder;
}

namespace tavlo::sim {

// One song the simulated search service knows: what it answers for it, and
// the picture its cover's address serves at the large size the lookup asks
// for.
struct SongSearchResult {
    std::string track;
    std::string artist;
    std::string cover;    // the small cover's address, as the service gives it
    std::string picture;  // the encoded picture behind the large cover
};

// Makes every search of the song service answer with `results`, and routes
// each cover's large address to its picture.
void serveSongSearch(SimHttpResponder& http, const std::vector<SongSearchResult>& results);

}  // namespace tavlo::sim
