#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/JsonFwd.h"

namespace tavlo {

// The scripting object of one application. Calls block for at most the
// reply timeout. Not shared between threads.
class ScriptableApplication {
  public:
    virtual ~ScriptableApplication() = default;
    // The reply timeout in ticks (60 a second).
    virtual void setTimeout(int ticks) = 0;
    // Whether the application answers the selector or property `member`.
    virtual bool respondsTo(const std::string& member) = 0;
    // Sends a command without arguments; the reply is not used.
    virtual void send(const std::string& selector) = 0;
    // Reads a property (a text, number, Boolean or object); none on failure.
    // An element is an object whose keys are its properties; a picture is
    // the Base64 text of its encoded bytes.
    virtual std::optional<Json> property(const std::string& path) = 0;
    // The localized description of the last failed event, if any.
    virtual std::optional<std::string> lastError() = 0;
};

// The scripting bridge. Any thread.
class ScriptingBridge {
  public:
    virtual ~ScriptingBridge() = default;
    // The scripting object for a bundle identifier; none when it cannot be made.
    // Making it neither launches the application nor sends anything.
    virtual std::shared_ptr<ScriptableApplication> application(const std::string& bundleID) = 0;
};

}  // namespace tavlo
