#include "PanelViewFixture.h"

#include <QBuffer>
#include <QImage>

#include "keys/TargetAppRegistry.h"
#include "ui/panel/PanelViewContent.h"

namespace tavlo {

namespace {

TargetApp player(const std::string& id) {
    return *TargetAppRegistry::app(id);
}

// A 4 x 4 picture of one colour, as a cover.
std::shared_ptr<const Image> artwork() {
    static const auto picture = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0x51, 0x7A));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::make_shared<const Image>(Image{4, 4, bytes.toStdString()});
    }();
    return picture;
}

PanelViewInputs stateNamed(const QString& name) {
    PanelViewInputs in;
    in.isPanelOpen = true;
    in.detectedPlayers = {player("spotify"), player("music")};
    in.selectedTargetID = "auto";
    if (name == "routingOff") {
        in.selectedTargetID.reset();
    } else if (name == "pinnedIdle") {
        in.selectedTargetID = "spotify";
    } else if (name == "runningNoInfo") {
        in.nowPlaying = NowPlayingState::runningNoInfo("VLC");
    } else if (name == "playing" || name == "playingFollowing" || name == "playingArtwork" ||
               name == "paused") {
        if (name != "playingFollowing") {
            in.selectedTargetID = "spotify";
        }
        bool playing = name != "paused";
        in.nowPlaying = NowPlayingState::track(
            "Midnight City", "M83", name == "playingArtwork" ? artwork() : nullptr, playing);
        in.mediaOwnerBundleID = "com.spotify.client";
        in.mediaOwnerIsPlaying = playing;
    } else if (name == "highlighted") {
        in.keyboardHighlightedRowID = "music";
    } else if (name == "needsGrant") {
        in.permissionWarning = PermissionWarningKind::needsGrant;
    } else if (name == "automation") {
        in.selectedTargetID = "spotify";
        in.automationWarning =
            AutomationWarning{"Spotify", "Turn it on.", "Spotify can't hear Tavlo"};
    } else if (name == "primer") {
        in.browserPrimer = BrowserPrimer{"com.apple.Safari", "Safari"};
    } else if (name == "following") {
        in.visibleWebApps = {player("youtube-web")};
        in.webTabs = {{"youtube-web", WebTabMatch{"youtube-web", "com.apple.Safari", "Safari",
                                                  "https://www.youtube.com/watch?v=1", "Song"}}};
    }
    return in;
}

}  // namespace

PanelViewFixture::PanelViewFixture(PanelViewAdaptor& adaptor) : adaptor_(adaptor) {
    PanelViewActions actions;
    actions.clearKeyboardHighlight = [this] {
        ++highlightClears_;
        Q_EMIT recorded();
    };
    actions.selectTarget = [this](const std::optional<std::string>& id) {
        ++selections_;
        lastSelection_ = id ? QString::fromStdString(*id) : QStringLiteral("<none>");
        Q_EMIT recorded();
    };
    actions.permission = [this](PanelViewContent::PermissionAction) {
        ++permissionActions_;
        Q_EMIT recorded();
    };
    actions.allowBrowser = [this](const std::string& bundleID) {
        allowedBrowser_ = QString::fromStdString(bundleID);
        Q_EMIT recorded();
    };
    actions.dismissBrowserPrimer = [this] {
        ++primerDismissals_;
        Q_EMIT recorded();
    };
    actions.quit = [this] {
        ++quits_;
        Q_EMIT recorded();
    };
    adaptor_.setActions(std::move(actions));
}

void PanelViewFixture::show(const QString& state) {
    auto noIcons = [](const TargetApp&) { return std::shared_ptr<const Image>(); };
    adaptor_.setContent(PanelViewContent::make(stateNamed(state), noIcons));
}

}  // namespace tavlo
