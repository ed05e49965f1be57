#include "backends/linux/LinuxWorkspace.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "backends/linux/MprisTargets.h"
#include "platform/ImageDecoder.h"
#include "platform/Platform.h"

extern char** environ;

namespace tavlo {

namespace {

constexpr std::string_view kBusLocation = "mpris:";

std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home) {
        folders.emplace_back(home);
    } else if (user && *user) {
        folders.push_back(std::string(user) + "/.local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The `Icon` key of a desktop entry's main group.
std::optional<std::string> iconName(const std::string& entryPath) {
    std::ifstream entry(entryPath);
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with("Icon=")) {
            return line.substr(5);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> iconFile(const std::string& name) {
    namespace fs = std::filesystem;
    if (name.starts_with("/")) {
        return fs::exists(name) ? std::optional<fs::path>(name) : std::nullopt;
    }
    // Largest first: the panel shows icons scaled down.
    static const char* sizes[] = {"256x256", "128x128", "96x96",   "64x64",
                                  "48x48",   "32x32",   "scalable"};
    for (const std::string& folder : dataFolders()) {
        for (const char* size : sizes) {
            for (const char* extension : {".png", ".svg"}) {
                fs::path candidate =
                    fs::path(folder) / "icons/hicolor" / size / "apps" / (name + extension);
                if (fs::exists(candidate)) {
                    return candidate;
                }
            }
        }
        fs::path pixmap = fs::path(folder) / "pixmaps" / (name + ".png");
        if (fs::exists(pixmap)) {
            return pixmap;
        }
    }
    return std::nullopt;
}

// Starts a program without waiting for it; a thread of its own reaps it.
bool spawnDetached(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(std::shared_ptr<MediaPlayerService> players)
    : players_(std::move(players)) {}

std::optional<std::string> LinuxWorkspace::desktopEntryPath(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    for (const std::string& folder : dataFolders()) {
        std::filesystem::path path =
            std::filesystem::path(folder) / "applications" / (name + ".desktop");
        if (std::filesystem::exists(path)) {
            return path.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> LinuxWorkspace::urlForApplication(const std::string& bundleID) {
    for (const std::string& name : MprisTargets::linuxNames(bundleID)) {
        if (auto path = desktopEntryPath(name)) {
            return path;
        }
    }
    for (const MediaPlayerInfo& player : players_->players()) {
        if (player.applicationID == bundleID) {
            if (auto path = desktopEntryPath(player.desktopEntry)) {
                return path;
            }
            return std::string(kBusLocation) + player.playerID;
        }
    }
    return std::nullopt;
}

std::vector<RunningApplication> LinuxWorkspace::runningApplications(const std::string& bundleID) {
    std::vector<RunningApplication> running;
    for (const MediaPlayerInfo& player : players_->players()) {
        if (player.applicationID == bundleID) {
            running.push_back({player.processIdentifier, player.applicationID, player.name});
        }
    }
    return running;
}

std::optional<RunningApplication> LinuxWorkspace::runningApplication(std::int32_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    for (const MediaPlayerInfo& player : players_->players()) {
        if (player.processIdentifier == pid) {
            return RunningApplication{pid, player.applicationID, player.name};
        }
    }
    return std::nullopt;
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() {
    return std::nullopt;
}

bool LinuxWorkspace::openURL(const std::string& url) {
    return spawnDetached({"xdg-open", url});
}

void LinuxWorkspace::openApplication(const std::string& appURL, const OpenConfiguration&,
                                     std::function<void(bool launched)> completion) {
    // A desktop entry starts through the desktop's launcher; a bus name
    // stands for a player already running.
    bool launched = appURL.ends_with(".desktop") &&
                    spawnDetached({"gtk-launch", std::filesystem::path(appURL).stem().string()});
    if (completion) {
        completion(launched);
    }
}

std::shared_ptr<const Image> LinuxWorkspace::iconForFile(const std::string& path) {
    auto name = iconName(path);
    auto file = name ? iconFile(*name) : std::nullopt;
    auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes || !platform().imageDecoder) {
        return nullptr;
    }
    return platform().imageDecoder->image(*bytes);
}

}  // namespace tavlo
