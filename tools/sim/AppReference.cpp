#include "AppReference.h"

#include "StepRegistry.h"
#include "keys/TargetAppRegistry.h"

namespace tavlo::sim {

std::optional<std::string> AppReference::validate(const Json& value) {
    if (value.is_string()) {
        if (value.get<std::string>().empty()) {
            return "an application is a catalogue id or a bundle identifier, not empty";
        }
        return std::nullopt;
    }
    if (!value.is_object()) {
        return "an application is a text or an object with \"bundleID\"";
    }
    if (auto error = check::onlyKeys(value, {"bundleID", "name", "path"})) {
        return error;
    }
    if (!value.contains("bundleID") || !value["bundleID"].is_string()) {
        return "an application object needs a \"bundleID\" text";
    }
    for (const char* key : {"name", "path"}) {
        if (value.contains(key) && !value[key].is_string()) {
            return std::string("\"") + key + "\" must be a text";
        }
    }
    return std::nullopt;
}

AppReference AppReference::from(const Json& value) {
    AppReference ref;
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (auto app = TargetAppRegistry::app(text); app && !app->isWeb()) {
            ref.bundleID = app->bundleID;
            ref.name = app->displayName;
        } else {
            // The installed application's name is used where there is one.
            ref.bundleID = text;
        }
        return ref;
    }
    ref.bundleID = value["bundleID"].get<std::string>();
    ref.name = value.value("name", std::string());
    ref.path = value.value("path", std::string());
    if (auto app = TargetAppRegistry::app(ref.bundleID); app && !value.contains("name")) {
        ref.name = app->displayName;
    }
    return ref;
}

}  // namespace tavlo::sim
