#include "backends/sim/SimWorkspace.h"

#include <algorithm>
#include <cstdint>

#include "backends/sim/SimLog.h"

namespace tavlo {

void SimWorkspace::install(const std::string& bundleID, const std::string& name,
                           const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    installed_[bundleID] = InstalledApplication{
        bundleID, name, path.empty() ? "/Applications/" + name + ".app" : path};
}

void SimWorkspace::uninstall(const std::string& bundleID) {
    std::lock_guard<std::mutex> guard(mutex_);
    installed_.erase(bundleID);
}

bool SimWorkspace::isInstalled(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return installed_.count(bundleID) > 0;
}

std::string SimWorkspace::nameFor(const std::string& bundleID) const {
    auto it = installed_.find(bundleID);
    return it != installed_.end() ? it->second.name : bundleID;
}

std::int32_t SimWorkspace::launch(const std::string& bundleID, const std::string& localizedName) {
    std::int32_t pid = 0;
    std::string name;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        pid = nextPid_++;
        name = localizedName.empty() ? nameFor(bundleID) : localizedName;
        running_.push_back(RunningApplication{pid, bundleID, name});
    }
    simLog().info("%{public}s launched (pid %d)", name, pid);
    return pid;
}

void SimWorkspace::quit(const std::string& bundleID) {
    std::vector<RunningApplication> ended;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& app : running_) {
            if (app.bundleIdentifier == bundleID) {
                ended.push_back(app);
            }
        }
        std::erase_if(running_, [&](const auto& app) { return app.bundleIdentifier == bundleID; });
        if (frontmost_ == bundleID) {
            frontmost_.reset();
        }
    }
    for (const auto& app : ended) {
        simLog().info("%{public}s quit (pid %d)", app.localizedName, app.processIdentifier);
    }
}

bool SimWorkspace::isRunning(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return std::any_of(running_.begin(), running_.end(),
                       [&](const auto& app) { return app.bundleIdentifier == bundleID; });
}

void SimWorkspace::setFrontmost(const std::optional<std::string>& bundleID) {
    std::optional<RunningApplication> activated;
    std::function<void(const RunningApplication&)> listener;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (bundleID && frontmost_ != bundleID) {
            auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& app) {
                return app.bundleIdentifier == *bundleID;
            });
            if (it != running_.end()) {
                activated = *it;
                listener = activationListener_;
            }
        }
        frontmost_ = bundleID;
    }
    if (activated && listener) {
        listener(*activated);
    }
}

void SimWorkspace::setActivationListener(std::function<void(const RunningApplication&)> listener) {
    std::lock_guard<std::mutex> guard(mutex_);
    activationListener_ = std::move(listener);
}

std::vector<SimWorkspace::OpenRecord> SimWorkspace::opened() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return opened_;
}

void SimWorkspace::setLaunchesOnOpen(bool launches) {
    std::lock_guard<std::mutex> guard(mutex_);
    launchesOnOpen_ = launches;
}

std::optional<std::string> SimWorkspace::urlForApplication(const std::string& bundleID) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = installed_.find(bundleID);
    if (it == installed_.end()) {
        return std::nullopt;
    }
    return it->second.path;
}

std::vector<RunningApplication> SimWorkspace::runningApplications(const std::string& bundleID) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<RunningApplication> out;
    for (const auto& app : running_) {
        if (app.bundleIdentifier == bundleID) {
            out.push_back(app);
        }
    }
    return out;
}

std::optional<RunningApplication> SimWorkspace::runningApplication(std::int32_t pid) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& app : running_) {
        if (app.processIdentifier == pid) {
            return app;
        }
    }
    return std::nullopt;
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!frontmost_) {
        return std::nullopt;
    }
    for (const auto& app : running_) {
        if (app.bundleIdentifier == *frontmost_) {
            return app;
        }
    }
    return std::nullopt;
}

bool SimWorkspace::openURL(const std::string& url) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        opened_.push_back(OpenRecord{url, false, false});
    }
    simLog().info("opened %{public}s", url);
    return true;
}

void SimWorkspace::openApplication(const std::string& appURL,
                                   const OpenConfiguration& configuration,
                                   std::function<void(bool launched)> completion) {
    std::optional<std::string> bundleID;
    bool launches = false;
    bool alreadyRunning = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        opened_.push_back(OpenRecord{appURL, true, configuration.createsNewApplicationInstance});
        for (const auto& [id, app] : installed_) {
            if (app.path == appURL) {
                bundleID = id;
            }
        }
        launches = launchesOnOpen_;
        alreadyRunning =
            bundleID && std::any_of(running_.begin(), running_.end(),
                                    [&](const auto& a) { return a.bundleIdentifier == *bundleID; });
    }
    simLog().info("opened application %{public}s", appURL);
    bool launched = false;
    if (bundleID && launches && (!alreadyRunning || configuration.createsNewApplicationInstance)) {
        launch(*bundleID);
        launched = true;
    } else if (bundleID && alreadyRunning) {
        launched = true;
    }
    if (completion) {
        completion(launched);
    }
}

}  // namespace tavlo

namespace tavlo {

namespace {

// Muted tile colours, picked by the application's name.
constexpr const char* kTileColors[] = {"#E0533D", "#3D8BE0", "#2FA36B", "#D9862B",
                                       "#8A5CD6", "#D6457F", "#3A3F4B", "#2BA7B8"};

std::string iconTile(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    std::string color = kTileColors[(hash >> 3) % std::size(kTileColors)];
    std::string initial = name.empty() ? "?" : name.substr(0, 1);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
           "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>"
           "<stop offset='0' stop-color='#ffffff' stop-opacity='0.28'/>"
           "<stop offset='1' stop-color='#000000' stop-opacity='0.08'/></linearGradient></defs>"
           "<rect x='4' y='4' width='56' height='56' rx='13' fill='" +
           color +
           "'/><rect x='4' y='4' width='56' height='56' rx='13' fill='url(#g)'/>"
           "<text x='32' y='43' font-family='Inter' font-size='30' font-weight='600' "
           "text-anchor='middle' fill='#ffffff'>" +
           initial + "</text></svg>";
}

}  // namespace

std::shared_ptr<const Image> SimWorkspace::iconForFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex_);
    ++iconRequests_;
    for (const auto& [bundleID, app] : installed_) {
        if (app.path == path) {
            return std::make_shared<const Image>(Image{64, 64, iconTile(app.name)});
        }
    }
    return nullptr;
}

int SimWorkspace::iconRequests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return iconRequests_;
}

}  // namespace tavlo
