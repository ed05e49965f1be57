#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/WebPlayerTarget.h"

namespace tavlo {

// The compiled-in catalogue of web players. Each record is built once, on
// first use, and never changes; every operation is safe from any thread.
class WebPlayerRegistry {
  public:
    static const WebPlayerTarget& soundCloud();
    static const WebPlayerTarget& youTube();
    // [soundCloud, youTube]: the order in which URLs are tried, filters are
    // listed and the web players appear as targets.
    static const std::vector<WebPlayerTarget>& all();

    // The entry with exactly that id; none otherwise.
    static std::optional<WebPlayerTarget> targetWithID(std::string_view id);
    // The first entry whose hosts the URL is on; none for another host, a text
    // without a host, or one that does not parse. Player pages are not checked.
    static std::optional<WebPlayerTarget> targetForURL(std::string_view url);
    // The same for an address parsed already; the entry itself, not a copy.
    static const WebPlayerTarget* targetFor(const WebPlayerTarget::PageAddress& address);
    // Every entry's URL filters in catalogue order, each once.
    static const std::vector<std::string>& urlFilters();
};

}  // namespace tavlo
