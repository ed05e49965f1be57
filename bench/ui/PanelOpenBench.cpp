// Opening the panel to its first complete frame, under the offscreen platform
// with the software renderer: the first time (its views made in a fresh QML
// engine, as at launch, then shown and every image drawn) and again once it
// was shown (hidden and shown). Both report the process's peak resident memory with the panel open.
// And the panel left open for a second, playing and paused: the frames its
// animations draw and the processor time they take.

#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "FloorRatio.h"
#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtHostedContent.h"
#include "backends/qt/QtHostedView.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "ui/AppIconCache.h"
#include "ui/panel/PanelViewContent.h"

Q_IMPORT_QML_PLUGIN(Tavlo_UiPlugin)

namespace tavlo {
namespace {

// One application for the run, left to the end of the process.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "tavlo-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        QtUiEngine::prepareOffscreen(2);
        auto* app = new QApplication(argc, argv);
        QtUiEngine::configureApplication(*app);
        return app;
    }();
    (void)application;
}

// Three installed players, one with a track (playing unless told), a web
// tab: a typical panel.
PanelViewContent typicalContent(bool playing = true) {
    static ScopedContext context(Runtime::Mode::virtualTime);
    static auto mac = [] {
        auto made = std::make_shared<SimulatedMac>();
        made->installInto(platform());
        made->workspace().install("com.spotify.client", "Spotify");
        made->workspace().install("com.apple.Music", "Music");
        made->workspace().install("com.tidal.desktop", "TIDAL");
        return made;
    }();
    PanelViewInputs in;
    in.isPanelOpen = true;
    in.selectedTargetID = "spotify";
    in.detectedPlayers = {*TargetAppRegistry::app("spotify"), *TargetAppRegistry::app("music"),
                          *TargetAppRegistry::app("tidal")};
    in.visibleWebApps = {*TargetAppRegistry::app("youtube-web")};
    in.webTabs = {{"youtube-web", WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome",
                                              "https://www.youtube.com/watch?v=1", "Song"}}};
    in.nowPlaying = NowPlayingState::track("Midnight City", "M83", nullptr, playing);
    in.mediaOwnerBundleID = "com.spotify.client";
    in.mediaOwnerIsPlaying = playing;
    return PanelViewContent::make(in, AppIconCache::icon);
}

// The panel window with its views, hidden until opened.
struct PanelWindowUnderTest {
    explicit PanelWindowUnderTest(QtUiEngine& ui, bool playing = true)
        : adaptor(std::make_shared<PanelViewAdaptor>(ui.images())) {
        adaptor->setContent(typicalContent(playing));
        window.setColor(Qt::transparent);
        window.resize(300, 360);
        WindowContent content;
        content.view = std::make_shared<QtHostedView>("PanelView", "panel", adaptor);
        content.cornerRadius = 17;
        hosted = std::make_unique<QtHostedContent>(ui, window, content);
    }
    // Shows the window and returns once its first frame is drawn.
    void open() {
        window.show();
        QImage frame = window.grabWindow();
        benchmark::DoNotOptimize(frame);
    }

    std::shared_ptr<PanelViewAdaptor> adaptor;
    QQuickWindow window;
    std::unique_ptr<QtHostedContent> hosted;
};

void reportResidentMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Kilobytes on Linux.
    state.counters["peak_resident_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The floor of a first open: the fresh engine's first view, an empty item of
// Qt Quick (the module loaded, nothing of ours), in a window shown to its
// first frame.
void openEmptyWindow(QtUiEngine& ui) {
    QQuickWindow window;
    window.setColor(Qt::transparent);
    window.resize(300, 360);
    QQmlComponent component(&ui.engine());
    component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (auto* item = qobject_cast<QQuickItem*>(root.get())) {
        item->setParentItem(window.contentItem());
    }
    window.show();
    QImage frame = window.grabWindow();
    benchmark::DoNotOptimize(frame);
}

// The program makes the panel at launch, hidden, on the main thread's next
// turn after its controller is made: the first click shows views that exist
// but were never drawn. That first show to the first complete frame is the
// work, in a fresh engine and a window never shown before; target: a ratio of
// at most 4 to the empty window. Making the views is the launch's cost, and
// reported beside it (views_ms; the work is frame_ms).
void BM_PanelFirstOpen(benchmark::State& state) {
    ensureApplication();
    FloorRatio ratio(state, 4.0);
    double views = 0;
    double frame = 0;
    int opens = 0;
    for (auto _ : state) {
        {
            QtUiEngine fresh;
            ratio.floor([&] { openEmptyWindow(fresh); });
        }
        {
            QtUiEngine ui;
            auto start = std::chrono::steady_clock::now();
            PanelWindowUnderTest panel(ui);
            auto made = std::chrono::steady_clock::now();
            ratio.work([&] { panel.open(); });
            auto drawn = std::chrono::steady_clock::now();
            views += std::chrono::duration<double, std::milli>(made - start).count();
            frame += std::chrono::duration<double, std::milli>(drawn - made).count();
            ++opens;
        }
        // What the panel's end left for later is not the next floor's work.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ratio.report();
    // Of the views' time, about half is the fresh engine loading the module's
    // types (imports resolved, the precompiled files linked) on Qt's loader
    // thread while this one waits: with the panel's types loaded beforehand
    // the views take some 7 ms less and no less processor time on this
    // thread. The rest is this thread's: the player rows (the largest part:
    // objects, their bindings, the row title's layout), the card and the
    // footer, and the two icons drawn as the views are made (the gear and the
    // card's placeholder) plus the web row's, each at the pixels it covers.
    // The hidden notice rows and the browser offer are not made until shown.
    state.counters["views_ms"] = views / opens;
    state.counters["frame_ms"] = frame / opens;
    reportResidentMemory(state);
}
BENCHMARK(BM_PanelFirstOpen)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_PanelReopen(benchmark::State& state) {
    ensureApplication();
    QtUiEngine ui;
    PanelWindowUnderTest panel(ui);
    panel.open();
    for (auto _ : state) {
        panel.window.hide();
        panel.open();
    }
    reportResidentMemory(state);
}
BENCHMARK(BM_PanelReopen)->Unit(benchmark::kMillisecond);

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Argument 1: a track plays (the equaliser swings); 0: it is paused (nothing
// should move). Counters per second of the open panel: frames drawn and the
// process's processor time in percent of one core.
void BM_PanelOpenForASecond(benchmark::State& state) {
    ensureApplication();
    QtUiEngine ui;
    PanelWindowUnderTest panel(ui, state.range(0) == 1);
    panel.open();
    int frames = 0;
    QObject::connect(&panel.window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    double processor = 0;
    double seconds = 0;
    for (auto _ : state) {
        double before = processorSeconds();
        auto start = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed.count());
        processor += processorSeconds() - before;
        seconds += elapsed.count();
    }
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["cpu_percent"] = 100 * processor / seconds;
}
BENCHMARK(BM_PanelOpenForASecond)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlo
