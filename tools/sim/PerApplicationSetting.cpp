#include "PerApplicationSetting.h"

#include <memory>

#include "AppReference.h"

namespace tavlo::sim {

void addPerApplicationSetting(StepRegistry& r, PerApplicationSetting setting) {
    // The options of one application, and the step: its application, then the same options.
    struct Schemas {
        PerApplicationSetting setting;
        WordSchema options;
        WordSchema step;
    };
    std::vector<WordSchema::Field> stepFields{
        WordSchema::own(WordSchema::required(setting.step, WordSchema::Kind::app))};
    stepFields.insert(stepFields.end(), setting.options.begin(), setting.options.end());
    auto s = std::make_shared<const Schemas>(
        Schemas{setting, WordSchema(setting.options, WordSchema::UnknownKeys::checkedFirst),
                WordSchema(std::move(stepFields), WordSchema::UnknownKeys::checkedAfterOwn)});
    // A world map's value as the options object it stands for.
    auto optionsOf = [s](const Json& value) {
        return value.is_object() || !s->setting.shorthand ? value
                                                          : Json{{*s->setting.shorthand, value}};
    };

    r.addWorldKey({s->setting.worldKey, s->setting.worldSummary,
                   [s, optionsOf](const Json& v) -> std::optional<std::string> {
                       if (auto error = check::isObject(v, s->setting.worldKey.c_str())) {
                           return error;
                       }
                       for (const auto& [app, value] : v.items()) {
                           auto error = AppReference::validate(Json(app));
                           Json options = optionsOf(value);
                           if (!error) {
                               error = check::isObject(options, "the settings of an application");
                           }
                           if (!error) {
                               error = s->options(options);
                           }
                           if (error) {
                               return app + ": " + *error;
                           }
                       }
                       return std::nullopt;
                   },
                   [s, optionsOf](ScenarioSession& session, const Json& v) {
                       for (const auto& [app, value] : v.items()) {
                           Json options = optionsOf(value);
                           s->setting.apply(session, AppReference::from(app).bundleID,
                                            WordValues(s->options, options));
                       }
                   }});

    r.addStep({s->setting.step, s->setting.stepSummary,
               [s](const Json& step) { return s->step(step); },
               [s](ScenarioSession& session, const Json& step) {
                   WordValues values(s->step, step);
                   s->setting.apply(session, *values.bundleID(s->setting.step), values);
               }});
}

}  // namespace tavlo::sim
