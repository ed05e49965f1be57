// tavlo-pictures [--check] [folder]: renders the panel and the onboarding
// window in each of their states to <folder>/panel-<state>.png and
// onboarding-<state>.png (default folder: docs/pictures), under the offscreen
// platform with the software renderer, at two pixels per point. With --check
// it writes nothing: it compares each picture with the one in the folder and
// fails when one is missing or no longer matches what the code draws.
#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// Two renderings of the same state differ only where text is drawn a little
// differently (hinting, the rasteriser): a channel may be off by this much...
constexpr int kChannelTolerance = 32;
// ...in at most this share of the pixels.
constexpr double kDifferingShare = 0.0005;

// Why `drawn` does not match the picture at `path`; empty when it does.
QString mismatch(const QImage& drawn, const QString& path) {
    QImage committed(path);
    if (committed.isNull()) {
        return QStringLiteral("no picture there");
    }
    QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage b = committed.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size()) {
        return QStringLiteral("%1 x %2 pixels drawn, %3 x %4 committed")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    }
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            int off = std::max({std::abs(qRed(left[x]) - qRed(right[x])),
                                std::abs(qGreen(left[x]) - qGreen(right[x])),
                                std::abs(qBlue(left[x]) - qBlue(right[x])),
                                std::abs(qAlpha(left[x]) - qAlpha(right[x]))});
            if (off > kChannelTolerance) {
                ++differing;
            }
        }
    }
    double share = static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
    if (share > kDifferingShare) {
        return QStringLiteral("%1% of the pixels differ").arg(share * 100, 0, 'f', 2);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    tavlo::QtUiEngine::prepareOffscreen(2);
    QApplication application(argc, argv);
    tavlo::QtUiEngine::configureApplication(application);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool check = arguments.removeAll(QStringLiteral("--check")) > 0;
    QString folder = arguments.isEmpty() ? QStringLiteral("docs/pictures") : arguments.front();
    if (!check) {
        QDir().mkpath(folder);
    }

    tavlo::ScopedContext context(tavlo::Runtime::Mode::virtualTime);
    auto mac = std::make_shared<tavlo::SimulatedMac>();
    mac->installInto(tavlo::platform());
    tavlo::installPicturePlayers();

    tavlo::QtUiEngine ui;
    int failures = 0;
    // Writes one picture as <folder>/<name>.png (or compares it with the one
    // there), or counts the failure.
    auto save = [&](const QImage& picture, const std::string& name) {
        QString path = folder + "/" + QString::fromStdString(name) + ".png";
        if (check) {
            QString why =
                picture.isNull() ? QStringLiteral("nothing was drawn") : mismatch(picture, path);
            if (!why.isEmpty()) {
                std::fprintf(stderr,
                             "tavlo-pictures: %s no longer shows what the code draws (%s); "
                             "run make pictures and look at it\n",
                             qPrintable(path), qPrintable(why));
                ++failures;
            }
            return;
        }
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
