#include "PerApplicationSetting.h"

#include <memory>

#include "AppReference.h"

namespace tavlo::sim {

void addPerApplicationSetting(StepRegistry& r, PerApplicationSetting setting) {
    auto s = std::make_shared<const PerApplicationSetting>(std::move(setting));
    // A world map's value as the options object it stands for.
    auto optionsOf = [s](const Json& value) {
        return value.is_object() || !s->shorthand ? value : Json{{*s->shorthand, value}};
    };
    auto checkOptions = [s](const Json& options,
                            const std::vector<std::string>& allowed) -> std::optional<std::string> {
        if (auto error = check::onlyKeys(options, allowed)) {
            return error;
        }
        return s->validateOptions(options);
    };

    r.addWorldKey({s->worldKey, s->worldSummary,
                   [s, optionsOf, checkOptions](const Json& v) -> std::optional<std::string> {
                       if (auto error = check::isObject(v, s->worldKey.c_str())) {
                           return error;
                       }
                       for (const auto& [app, value] : v.items()) {
                           auto error = AppReference::validate(Json(app));
                           Json options = optionsOf(value);
                           if (!error) {
                               error = check::isObject(options, "the settings of an application");
                           }
                           if (!error) {
                               error = checkOptions(options, s->options);
                           }
                           if (error) {
                               return app + ": " + *error;
                           }
                       }
                       return std::nullopt;
                   },
                   [s, optionsOf](ScenarioSession& session, const Json& v) {
                       for (const auto& [app, value] : v.items()) {
                           s->apply(session, AppReference::from(app).bundleID, optionsOf(value));
                       }
                   }});

    r.addStep({s->step, s->stepSummary,
               [s, checkOptions](const Json& step) -> std::optional<std::string> {
                   if (auto error = AppReference::validate(step[s->step])) {
                       return error;
                   }
                   std::vector<std::string> allowed = s->options;
                   allowed.push_back(s->step);
                   return checkOptions(step, allowed);
               },
               [s](ScenarioSession& session, const Json& step) {
                   s->apply(session, AppReference::from(step[s->step]).bundleID, step);
               }});
}

}  // namespace tavlo::sim
