#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ApplicationShell.h"

namespace tavlo {

// This application where it runs from a plain folder rather than a bundle: the
// resource and private-frameworks folders are given, files are the real file
// system's, and the identifier is "app.tavlo.Tavlo". Any thread. There is
// nothing to bring to the front; terminating ends the runtime's main loop.
class PosixApplicationShell final : public ApplicationShell {
  public:
    struct Layout {
        std::string resourcesFolder;
        std::string frameworksFolder;
        std::optional<std::string> bundlePath;  // none when the program has no home
        std::map<std::string, std::string> infoDictionary;
    };

    explicit PosixApplicationShell(Layout layout);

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
    const Layout layout_;
};

}  // namespace tavlo
