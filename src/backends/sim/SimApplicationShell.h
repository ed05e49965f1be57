#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ApplicationShell.h"

namespace tavlo {

// The simulated Mac's copy of this application: the bundle
// "/Applications/Tavlo.app" with the identifier "app.tavlo.Tavlo", resources
// under Contents/Resources and private frameworks under Contents/Frameworks.
// Apart from the bundle folder, files exist only when a test or scenario adds
// them. Activations and
// termination requests are counted and logged (category "sim"). Any thread.
class SimApplicationShell final : public ApplicationShell {
  public:
    static constexpr const char* kBundlePath = "/Applications/Tavlo.app";

    SimApplicationShell();

    // The world.
    // Adds a file (or a folder: any path); its parent folders exist from then on.
    void addFile(const std::string& path);
    void removeFile(const std::string& path);
    // None makes the bundle report no identifier.
    void setBundleIdentifier(const std::optional<std::string>& identifier);
    void setInfoDictionaryValue(const std::string& key, const std::optional<std::string>& value);
    int activationCount() const;
    int terminationCount() const;

    // ApplicationShell
    std::optional<std::string> bundleURL() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> resourcePath(const std::string& name,
                                            const std::string& extension) override;
    std::optional<std::string> privateFrameworksPath() override;
    std::optional<std::string> infoDictionaryValue(const std::string& key) override;
    bool fileExists(const std::string& path) override;
    void activate() override;
    void terminate() override;

  private:
    mutable std::mutex mutex_;
    std::set<std::string> files_;
    std::optional<std::string> identifier_;
    std::map<std::string, std::string> info_;
    int activations_ = 0;
    int terminations_ = 0;
};

}  // namespace tavlo
