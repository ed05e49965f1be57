#include "catalogue/WebCommand.h"

namespace tavlo {

namespace {
constexpr int kTogglePlayPause = 2;
constexpr int kNextTrack = 4;
constexpr int kPreviousTrack = 5;
}  // namespace

int mediaRemoteID(WebCommand command) {
    switch (command) {
        case WebCommand::toggle:
            return kTogglePlayPause;
        case WebCommand::next:
            return kNextTrack;
        case WebCommand::previous:
            return kPreviousTrack;
    }
    return kTogglePlayPause;
}

std::string_view toString(WebCommand command) {
    switch (command) {
        case WebCommand::toggle:
            return "toggle";
        case WebCommand::next:
            return "next";
        case WebCommand::previous:
            return "previous";
    }
    return "toggle";
}

}  // namespace tavlo
