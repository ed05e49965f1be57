#pragma once

#include "platform/ScriptingBridge.h"

namespace tavlo {

// The scripting bridge over SBApplication, made from a bundle identifier
// (which neither launches the application nor sends anything). Members are
// selectors or key paths by name: respondsTo() asks the application object,
// send() performs a selector that takes no argument, property() reads a key
// path and evaluates the object reference it yields: texts, numbers, Booleans,
// lists and records as they are; an element as the object of its
// "properties" record, plus, where the element has artworks, "artworks": a
// list holding the first one's "data" (none when it has none); pictures and
// raw data as the Base64 text of their bytes (pictures as PNG); anything else
// as an empty object. References inside the reply are left out, never
// evaluated. A member the application does not know gives none, never an
// exception. Every call drains its own autorelease pool. Any thread.
class MacScriptingBridge final : public ScriptingBridge {
  public:
    std::shared_ptr<ScriptableApplication> application(const std::string& bundleID) override;
};

}  // namespace tavlo
