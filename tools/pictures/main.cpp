// tavlo-pictures [folder]: renders the panel and the onboarding window in each
// of their states to <folder>/panel-<state>.png and onboarding-<state>.png (default folder:
// docs/pictures), under the offscreen platform with the software renderer, at two pixels per point.
#include <QApplication>
#include <QDir>
#include <QQuickItem>

#include <cstdio>

#include "OnboardingStates.h"
#include "PanelStates.h"
#include "backends/qt/OnboardingPicture.h"
#include "backends/qt/PanelPicture.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "platform/Platform.h"
#include "ui/AppIconCache.h"
#include "ui/panel/PanelViewContent.h"

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace {

void expandPrimer(QQuickItem& root) {
    auto* header = root.findChild<QQuickItem*>(QStringLiteral("primerHeader"));
    if (header != nullptr && header->parentItem() != nullptr) {
        header->parentItem()->setProperty("isExpanded", true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    tavlo::QtUiEngine::prepareOffscreen(2);
    QApplication application(argc, argv);
    tavlo::QtUiEngine::configureApplication(application);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/pictures");
    QDir().mkpath(folder);

    tavlo::ScopedContext context(tavlo::Runtime::Mode::virtualTime);
    auto mac = std::make_shared<tavlo::SimulatedMac>();
    mac->installInto(tavlo::platform());
    tavlo::installPicturePlayers();

    tavlo::QtUiEngine ui;
    int failures = 0;
    // Writes one picture as <folder>/<name>.png, or counts the failure.
    auto save = [&](const QImage& picture, const std::string& name) {
        QString path = folder + "/" + QString::fromStdString(name) + ".png";
        if (picture.isNull() || !picture.save(path)) {
            std::fprintf(stderr, "tavlo-pictures: could not write %s\n", qPrintable(path));
            ++failures;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    };
    for (const tavlo::PanelState& state : tavlo::panelStates()) {
        auto content = tavlo::PanelViewContent::make(state.inputs, tavlo::AppIconCache::icon);
        tavlo::PanelPicture::Prepare prepare;
        if (state.expandPrimer) {
            prepare = expandPrimer;
        }
        save(tavlo::PanelPicture::renderScene(ui, content, state.inputs.appearance, prepare),
             "panel-" + state.name);
    }
    for (const tavlo::OnboardingState& state : tavlo::onboardingStates()) {
        save(tavlo::OnboardingPicture::renderScene(ui, state.makeModel(), state.appearance),
             "onboarding-" + state.name);
    }
    return failures == 0 ? 0 : 1;
}
