#include "backends/linux/XdgAutostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

constexpr const char* kEntryName = "app.tavlo.Tavlo.desktop";
constexpr const char* kEntryHead =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Tavlo\n"
    "Comment=Sends the media keys to the player you choose\n"
    "Icon=app.tavlo.Tavlo\n"
    "Terminal=false\n"
    "X-GNOME-Autostart-enabled=true\n";

// An Exec argument as the desktop-entry rules quote it: bare when it holds
// nothing special, otherwise in double quotes with `"`, `` ` ``, `$` and `\`
// escaped.
std::string execArgument(const std::string& argument) {
    if (argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Whether the entry at `path` exists and the desktop has not turned it off.
bool isEnabledEntry(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") {
            return false;
        }
    }
    return true;
}

}  // namespace

XdgAutostart::XdgAutostart(std::string executable, std::string configHome)
    : executable_(std::move(executable)), configHome_(std::move(configHome)) {}

std::string XdgAutostart::entryPath() const {
    const char* configHome =
        configHome_.empty() ? std::getenv("XDG_CONFIG_HOME") : configHome_.c_str();
    std::filesystem::path base;
    if (configHome && configHome[0] == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return (base / "autostart" / kEntryName).string();
}

std::string XdgAutostart::entryText() const {
    return std::string(kEntryHead) + "Exec=" + execArgument(executable_) + "\n";
}

LoginItemStatus XdgAutostart::status() {
    TAVLO_CHECK_MAIN_THREAD("XdgAutostart");
    return isEnabledEntry(entryPath()) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

bool XdgAutostart::registerMainApp(std::string& error) {
    TAVLO_CHECK_MAIN_THREAD("XdgAutostart");
    const std::filesystem::path path = entryPath();
    if (isEnabledEntry(path)) {
        return true;
    }
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    std::filesystem::path written = path;
    written += ".new";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << entryText();
        out.close();
        if (!out) {
            error = std::strerror(errno);
            std::filesystem::remove(written, failure);
            return false;
        }
    }
    std::filesystem::rename(written, path, failure);
    if (failure) {
        error = failure.message();
        std::filesystem::remove(written, failure);
        return false;
    }
    return true;
}

bool XdgAutostart::unregisterMainApp(std::string& error) {
    TAVLO_CHECK_MAIN_THREAD("XdgAutostart");
    std::error_code failure;
    std::filesystem::remove(entryPath(), failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    return true;
}

}  // namespace tavlo
