#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace tavlo {

// One reading of the now-playing helper: who owns the session and what it
// plays. A plain value.
struct AdapterNowPlayingSnapshot {
    std::string bundleID;
    std::optional<std::string> parentBundleID;
    std::string title;   // never empty
    std::string artist;  // empty when the helper gave none
    std::optional<std::string> album;
    bool isPlaying = false;
    std::optional<double> elapsedTime;
    std::optional<double> duration;
    std::shared_ptr<const Image> artwork;  // none when absent or undecodable

    // The application the session belongs to: the parent (the browser, for
    // its web content), else the bundle.
    const std::string& ownerBundleID() const { return parentBundleID ? *parentBundleID : bundleID; }

    // Every field compares (doubles exactly); of the artwork only whether
    // there is one.
    bool operator==(const AdapterNowPlayingSnapshot& other) const;
};

}  // namespace tavlo
