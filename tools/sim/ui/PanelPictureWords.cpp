// The scenario word that saves a picture of the panel: the real views,
// rendered under Qt's offscreen platform. Only the interface build has it.

#include "PanelPictureWords.h"

#include <QApplication>

#include "ScenarioError.h"
#include "ScenarioSession.h"
#include "StepRegistry.h"
#include "WordSchema.h"
#include "backends/qt/PanelPicture.h"
#include "backends/sim/SimWindowFactory.h"
#include "backends/sim/SimulatedMac.h"
#include "ui/panel/PanelHostedView.h"

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo::sim {

namespace {

// One application and engine for the whole run, made at the first picture
// and left to the end of the process: Qt's own clean-up at exit must not run
// after the libraries it reaches are gone.
QtUiEngine& ui() {
    static int argc = 1;
    static char name[] = "tavlo-sim";
    static char* argv[] = {name, nullptr};
    static QtUiEngine* engine = [] {
        QtUiEngine::prepareOffscreen(2);
        auto* application = new QApplication(argc, argv);
        QtUiEngine::configureApplication(*application);
        return new QtUiEngine();
    }();
    return *engine;
}

}  // namespace

void registerPanelPictureWords(StepRegistry& r) {
    r.addStep({"panelPicture",
               "saves a PNG of the panel as it is now (the real views, offscreen) to the file "
               "named; \"appearance\": \"dark\" draws it dark",
               WordSchema{{WordSchema::required("panelPicture", WordSchema::Kind::text),
                           WordSchema::choice("appearance", {"light", "dark"},
                                              "appearance takes \"light\" or \"dark\"")}},
               [](ScenarioSession& session, const Json& s) {
                   session.runtime().runUntilIdle();
                   auto contents = session.mac().windows().panelContents();
                   auto* view = contents.empty()
                                    ? nullptr
                                    : dynamic_cast<PanelHostedView*>(contents.front().view.get());
                   if (view == nullptr) {
                       throw ExpectationFailure("the panel was never built");
                   }
                   Appearance appearance = s.value("appearance", "light") == "dark"
                                               ? Appearance::dark
                                               : Appearance::light;
                   QImage picture = PanelPicture::renderScene(
                       ui(), view->content(appearance, false), appearance);
                   std::string path = s["panelPicture"].get<std::string>();
                   if (picture.isNull() || !picture.save(QString::fromStdString(path))) {
                       throw ExpectationFailure("could not save the picture to " + path);
                   }
                   session.print("> picture of the panel saved to " + path);
               }});
}

}  // namespace tavlo::sim
