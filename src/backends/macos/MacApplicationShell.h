#pragma once

#include "platform/ApplicationShell.h"

namespace tavlo {

// This application's bundle (NSBundle mainBundle): its location, identifier,
// resources, private frameworks and information dictionary (texts as they
// are, numbers and Booleans as their text; other values read as absent);
// files through NSFileManager; activation and termination through the shared
// application. Any thread except where noted in ApplicationShell.
class MacApplicationShell final : public ApplicationShell {
  public:
    std::optional<std::string> bundleURL() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> resourcePath(const std::string& name,
                                            const std::string& extension) override;
    std::optional<std::string> privateFrameworksPath() override;
    std::optional<std::string> infoDictionaryValue(const std::string& key) override;
    bool fileExists(const std::string& path) override;
    void activate() override;
    void terminate() override;
};

}  // namespace tavlo
