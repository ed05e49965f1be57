// A tab's URL, as a browser reports it, through the URL parser and the web
// players' host and player-page rules, checking that the rules agree with
// one another.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContext.h"
#include "base/UrlComponents.h"
#include "web/WebPlayerRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    std::string_view url(reinterpret_cast<const char*>(data), size);

    auto components = UrlComponents::parse(url);
    auto hostAndPath = UrlComponents::parseHostAndPath(url);
    // The quick form follows the same rules: it finds a host exactly when
    // the full parse finds a non-empty one, and the same host and path.
    bool hasHost = components && components->host && !components->host->empty();
    if (hasHost != hostAndPath.has_value()) {
        __builtin_trap();
    }
    if (hostAndPath &&
        (*components->host != hostAndPath->host || components->path != hostAndPath->path)) {
        __builtin_trap();
    }
    if (components) {
        (void)UrlComponents::build(components->scheme.value_or("https"),
                                   components->host.value_or(""), components->path,
                                   {{"q", std::string(url)}});
    }

    auto address = WebPlayerTarget::PageAddress::of(url);
    auto byUrl = WebPlayerRegistry::targetForURL(url);
    const WebPlayerTarget* byAddress = address ? WebPlayerRegistry::targetFor(*address) : nullptr;
    if (byUrl.has_value() != (byAddress != nullptr) || (byUrl && byUrl->id != byAddress->id)) {
        __builtin_trap();
    }
    for (const auto& target : WebPlayerRegistry::all()) {
        bool matches = target.matches(url);
        bool playerPage = target.isPlayerPage(url);
        if (playerPage && !matches) {
            __builtin_trap();  // a player page lies on the player's hosts
        }
        if (address &&
            (matches != target.matches(*address) || playerPage != target.isPlayerPage(*address))) {
            __builtin_trap();
        }
    }
    return 0;
}
