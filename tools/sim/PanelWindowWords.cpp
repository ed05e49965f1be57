// Scenario words for the status item and the drop-down panel window: clicking the
// item, keys in the panel, clicking a row, and what the panel shows.

#include "ApplicationUnderTest.h"
#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/sim/SimEventMonitors.h"
#include "backends/sim/SimPanelWindow.h"
#include "backends/sim/SimStatusBar.h"
#include "backends/sim/SimWindowFactory.h"
#include "backends/sim/SimulatedMac.h"
#include "platform/KeyCodes.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/PanelHostedView.h"

#include <map>

namespace tavlo::sim {

namespace {

SimStatusItem& statusItemOf(ScenarioSession& session) {
    auto item = session.mac().statusBar().lastItem();
    if (!item) {
        throw ExpectationFailure("there is no status item");
    }
    return *item;
}

// Key codes and flags of the keys a scenario can press in the panel.
const std::map<std::string, InputEvent>& panelKeys() {
    static const std::map<std::string, InputEvent> keys = [] {
        constexpr std::uint64_t arrows = ModifierFlags::kNumericPad | ModifierFlags::kFunction;
        auto key = [](std::uint16_t code, std::uint64_t flags) {
            InputEvent event;
            event.type = InputEventType::keyDown;
            event.keyCode = code;
            event.modifierFlags = flags;
            return event;
        };
        return std::map<std::string, InputEvent>{{"down", key(KeyCode::kDownArrow, arrows)},
                                                 {"up", key(KeyCode::kUpArrow, arrows)},
                                                 {"return", key(KeyCode::kReturn, 0)},
                                                 {"space", key(KeyCode::kSpace, 0)},
                                                 {"tab", key(KeyCode::kTab, 0)},
                                                 {"escape", key(KeyCode::kEscape, 0)}};
    }();
    return keys;
}

PanelHostedView* hostedView(ScenarioSession& session) {
    auto contents = session.mac().windows().panelContents();
    if (contents.empty()) {
        return nullptr;
    }
    return dynamic_cast<PanelHostedView*>(contents.front().view.get());
}

}  // namespace

void registerPanelWindowWords(StepRegistry& r) {
    r.addStep({"clickStatusItem",
               "clicks the status item: \"left\" opens or closes the panel, \"right\" shows its "
               "menu",
               WordSchema{{WordSchema::oneOf("clickStatusItem", {"left", "right"})}},
               [](ScenarioSession& session, const Json& s) {
                   panelOf(session);
                   bool left = s["clickStatusItem"] == "left";
                   statusItemOf(session).click(left ? InputEventType::leftMouseDown
                                                    : InputEventType::rightMouseUp);
                   session.runtime().runUntilIdle();
                   SimStatusItem& item = statusItemOf(session);
                   if (item.shownMenu()) {
                       std::string titles;
                       for (const Menu::Item& entry : item.shownMenu()->items) {
                           titles += entry.isSeparator ? " |" : " \"" + entry.title + "\"";
                       }
                       session.print("> status menu:" + titles);
                       item.closeMenu();
                       session.runtime().runUntilIdle();
                       return;
                   }
                   session.print(std::string("> panel ") +
                                 (panelOf(session).isVisible() ? "open" : "closed"));
               }});
    r.addStep({"panelKey",
               "presses a key in the open panel: \"down\", \"up\", \"return\", \"space\", "
               "\"tab\" or \"escape\"",
               WordSchema{{WordSchema::oneOf("panelKey",
                                             {"down", "up", "return", "space", "tab", "escape"})}},
               [](ScenarioSession& session, const Json& s) {
                   PanelController& panel = panelOf(session);
                   if (!panel.isVisible()) {
                       throw ExpectationFailure("the panel is not open");
                   }
                   const InputEvent& event = panelKeys().at(s["panelKey"].get<std::string>());
                   if (!session.mac().eventMonitors().sendLocal(event) &&
                       event.keyCode == KeyCode::kEscape) {
                       session.mac().windows().panels().front()->pressEscape();
                   }
                   session.runtime().runUntilIdle();
                   const auto& highlighted = panel.viewModel().keyboardHighlightedRowID.get();
                   session.print("> panel " + std::string(panel.isVisible() ? "open" : "closed") +
                                 ", highlight " + (highlighted ? *highlighted : "none"));
               }});
    r.addStep({"clickPanelRow",
               "clicks a player's row in the open panel (by the player's id), as the user does",
               WordSchema{{WordSchema::required("clickPanelRow", WordSchema::Kind::text)}},
               [](ScenarioSession& session, const Json& s) {
                   PanelHostedView* view = hostedView(session);
                   if (view == nullptr || !panelOf(session).isVisible()) {
                       throw ExpectationFailure("the panel is not open");
                   }
                   std::string id = s["clickPanelRow"].get<std::string>();
                   for (const PanelRowContent& row : view->content(Appearance::light, false).rows) {
                       if (row.id == id) {
                           view->callbacks().onSelectTarget(row.selectionOnClick);
                           session.runtime().runUntilIdle();
                           return;
                       }
                   }
                   throw ExpectationFailure("the panel has no row " + id);
               }});
    r.addExpectation({"panelOpen", "whether the panel is on screen (true or false)",
                      WordSchema{{WordSchema::required("panelOpen", WordSchema::Kind::flag)}},
                      [](ScenarioSession& session, const Json& e) {
                          bool open = panelOf(session).isVisible();
                          if (open != e["panelOpen"].get<bool>()) {
                              throw ExpectationFailure(open ? "the panel is open"
                                                            : "the panel is closed");
                          }
                      }});
    r.addExpectation({"panelCard",
                      "the now-playing card's title and subtitle (an empty subtitle is not shown)",
                      [](const Json& e) -> std::optional<std::string> {
                          if (auto error = check::isStringList(e["panelCard"], "panelCard")) {
                              return error;
                          }
                          if (e["panelCard"].size() != 2) {
                              return std::string("panelCard takes [title, subtitle]");
                          }
                          return check::onlyKeys(e, {"panelCard"});
                      },
                      [](ScenarioSession& session, const Json& e) {
                          PanelHostedView* view = hostedView(session);
                          if (view == nullptr) {
                              throw ExpectationFailure("the panel was never built");
                          }
                          auto card = view->content(Appearance::light, false).card;
                          Json actual = Json::array({card.title, card.subtitle});
                          if (actual != e["panelCard"]) {
                              throw ExpectationFailure("the card reads " + actual.dump());
                          }
                      }});
}

}  // namespace tavlo::sim
