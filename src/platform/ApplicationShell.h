#pragma once

#include <optional>
#include <string>

namespace tavlo {

// This application as the platform sees it: its bundle, its resources and its
// lifetime. Any thread unless noted.
class ApplicationShell {
  public:
    virtual ~ApplicationShell() = default;
    // The main bundle's location (a file-system path); none when unknown.
    virtual std::optional<std::string> bundleURL() = 0;
    // The main bundle's identifier; none when the bundle reports none.
    virtual std::optional<std::string> bundleIdentifier() = 0;
    // The path of the resource `name`.`extension`; none when it cannot be formed.
    // Existence is not tested.
    virtual std::optional<std::string> resourcePath(const std::string& name,
                                                    const std::string& extension) = 0;
    // The bundle's private-frameworks folder; none when it cannot be formed.
    virtual std::optional<std::string> privateFrameworksPath() = 0;
    // A value of the information dictionary, as text; none when absent.
    virtual std::optional<std::string> infoDictionaryValue(const std::string& key) = 0;
    // Whether a file or folder exists at `path`.
    virtual bool fileExists(const std::string& path) = 0;
    // Main thread: brings the application to the front.
    virtual void activate() = 0;
    // Main thread: ends the application.
    virtual void terminate() = 0;
};

}  // namespace tavlo
