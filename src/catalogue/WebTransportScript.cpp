#include "catalogue/WebTransportScript.h"

namespace tavlo {

namespace {
constexpr std::string_view kClickPrefix = "var e=document.querySelector('";
constexpr std::string_view kClickSuffix = "'); if(e){e.click();} 'ok'";
}  // namespace

std::string WebTransportScript::click(std::string_view selector) {
    std::string snippet;
    snippet.reserve(kClickPrefix.size() + selector.size() + kClickSuffix.size());
    snippet.append(kClickPrefix).append(selector).append(kClickSuffix);
    return snippet;
}

WebTransportScript WebTransportScript::clicking(std::string_view toggle, std::string_view next,
                                                std::string_view previous) {
    return WebTransportScript{click(toggle), click(next), click(previous)};
}

}  // namespace tavlo
