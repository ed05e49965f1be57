#include "backends/qt/OnboardingPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

#include "backends/qt/OnboardingViewAdaptor.h"
#include "backends/qt/QtTheme.h"
#include "backends/qt/QtUiEngine.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

// The window at 400 by 352 on a desktop, with the title bar's buttons where
// the system draws them (only closing is enabled) and a soft shadow.
constexpr char kScene[] = R"(
import QtQuick
import Tavlo.Ui

Item {
    id: scene
    required property OnboardingViewAdaptor onboarding
    width: 400 + 2 * 64
    height: 352 + 2 * 56
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.dark ? "#2B2F4A" : "#C9D6F2" }
            GradientStop { position: 1; color: Theme.dark ? "#151724" : "#E9DDF4" }
        }
    }
    // The software renderer has no blur: the shadow is rings of falling
    // opacity under the window.
    Repeater {
        model: 24
        Rectangle {
            readonly property real spread: index * 1.25
            x: window.x - spread
            y: window.y + 10 - spread
            width: window.width + 2 * spread
            height: window.height + 2 * spread
            radius: 16 + spread
            antialiasing: true
            color: Qt.rgba(0, 0, 0, (Theme.dark ? 0.03 : 0.012) * (1 - index / 24))
        }
    }
    GlassBackground {
        id: window
        x: 64
        y: 48
        width: 400
        height: 352
        cornerRadius: 16
        OnboardingView { onboarding: scene.onboarding }
        Row {
            x: 13
            y: 13
            spacing: 8
            Repeater {
                model: [Theme.dark ? "#FF5F57" : "#FF5F57", Theme.primaryAt(0.16), Theme.primaryAt(0.16)]
                Rectangle {
                    width: 12
                    height: 12
                    radius: 6
                    antialiasing: true
                    color: modelData
                    border.width: 0.5
                    border.color: Theme.primaryAt(0.12)
                }
            }
        }
    }
}
)";

// Lets animations finish on the real clock (the longest, the switch picture,
// ends about 1.3 s after the window shows).
void letAnimationsFinish() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace

QImage OnboardingPicture::renderScene(QtUiEngine& ui, const std::shared_ptr<OnboardingModel>& model,
                                      Appearance appearance) {
    TAVLO_CHECK_MAIN_THREAD("OnboardingPicture");
    ui.theme().setAppearance(appearance);
    OnboardingViewAdaptor adaptor(model, ui.images());
    QQmlComponent component(&ui.engine());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/tavlo/OnboardingPicture.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("onboarding"), QVariant::fromValue(static_cast<QObject*>(&adaptor))}}));
    auto* root = qobject_cast<QQuickItem*>(object.get());
    if (root == nullptr) {
        std::fprintf(stderr, "tavlo: the onboarding window did not load: %s\n",
                     qPrintable(component.errorString()));
        return {};
    }
    QQuickWindow window;
    root->setParentItem(window.contentItem());
    window.resize(qRound(root->width()), qRound(root->height()));
    window.show();
    letAnimationsFinish();
    QImage image = window.grabWindow();
    window.hide();
    root->setParentItem(nullptr);
    object.reset();
    return image;
}

}  // namespace tavlo
