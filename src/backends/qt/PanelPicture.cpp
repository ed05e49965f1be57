#include "backends/qt/PanelPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <memory>

#include "backends/qt/PanelViewAdaptor.h"
#include "backends/qt/QtHostedContent.h"
#include "backends/qt/QtHostedView.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

constexpr double kCornerRadius = 17;
constexpr double kMenuBarHeight = 24;
constexpr double kSceneMargin = 56;

// Runs the event loop until fades and folds have finished (they last at most
// 0.25 s); pictures are taken on the real clock.
void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 320) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A soft drop shadow from the panel's coverage: blurred by scaling down and up.
// The shadow reaches `pad` device pixels beyond the panel on every side.
QImage shadowOf(const QImage& panel, double opacity, int pad) {
    QImage mask(panel.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        QImage plain = panel;
        plain.setDevicePixelRatio(1);
        painter.drawImage(pad, pad, plain);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(mask.rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity)));
    }
    QImage small = mask.scaled(mask.width() / 12, mask.height() / 12, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    QImage medium = small.scaled(mask.width() / 4, mask.height() / 4, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    return medium.scaled(mask.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage windowShape(const QImage& grabbed, double radius) {
    const double scale = grabbed.devicePixelRatio();
    QImage out(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(out.rect()), radius * scale, radius * scale);
    painter.setClipPath(shape);
    QImage plain = grabbed;
    plain.setDevicePixelRatio(1);
    painter.drawImage(0, 0, plain);
    painter.end();
    out.setDevicePixelRatio(scale);
    return out;
}

void drawMenuBarIcon(QPainter& painter, const QRectF& where, const QColor& color) {
    QFile file(":/tavlo/assets/MenuBarIcon.svg");
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    QByteArray svg = file.readAll().replace("currentColor", color.name().toUtf8());
    QSvgRenderer renderer(svg);
    renderer.render(&painter, where);
}

}  // namespace

QImage PanelPicture::renderPanel(QtUiEngine& ui, const PanelViewContent& content,
                                 const Prepare& prepare) {
    TAVLO_CHECK_MAIN_THREAD("PanelPicture");
    auto adaptor = std::make_shared<PanelViewAdaptor>(ui.images());
    // A picture is a still: the equaliser stands at its base heights, so the
    // same state always gives the same pixels.
    PanelViewContent still = content;
    still.card.equalizerAnimates = false;
    adaptor->setContent(still);
    ui.theme().setReduceMotion(content.reduceMotion);

    QQuickWindow window;
    window.setColor(ui.theme().dark() ? QColor(0x1E, 0x1E, 0x22) : QColor(0xF4, 0xF4, 0xF6));
    WindowContent hosted;
    hosted.view = std::make_shared<QtHostedView>("PanelView", "panel", adaptor);
    hosted.cornerRadius = kCornerRadius;
    QtHostedContent tree(ui, window, hosted);
    QQuickItem* root = tree.root();
    if (root == nullptr) {
        return {};
    }
    // The window takes the tree's natural size, as the panel follows its content.
    auto fit = [&] {
        window.resize(qRound(root->implicitWidth()), qRound(root->implicitHeight()));
    };
    fit();
    window.show();
    settle();
    if (prepare) {
        prepare(*root);
        settle();
        fit();
        settle();
    }
    // The offscreen surface keeps no alpha, so the window's rounded shape is
    // cut out here, as the window server does on screen. The grab does not
    // always say how many pixels make a point; the window does, and the scene
    // around the panel is drawn at that scale too.
    QImage grabbed = window.grabWindow();
    grabbed.setDevicePixelRatio(window.devicePixelRatio());
    QImage image = windowShape(grabbed, kCornerRadius);
    window.hide();
    return image;
}

QImage PanelPicture::renderScene(QtUiEngine& ui, const PanelViewContent& content,
                                 Appearance appearance, const Prepare& prepare) {
    TAVLO_CHECK_MAIN_THREAD("PanelPicture");
    ui.theme().setAppearance(appearance);
    QImage panel = renderPanel(ui, content, prepare);
    if (panel.isNull()) {
        return {};
    }
    const double scale = panel.devicePixelRatio();
    const bool dark = appearance == Appearance::dark;
    const double panelWidth = panel.width() / scale;
    const double panelHeight = panel.height() / scale;
    const double width = panelWidth + 2 * kSceneMargin;
    const double height = kMenuBarHeight + 1 + panelHeight + kSceneMargin;

    QImage scene(QSize(qRound(width * scale), qRound(height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    scene.setDevicePixelRatio(scale);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);

    // The desktop.
    QLinearGradient desktop(0, 0, width * 0.4, height);
    if (dark) {
        desktop.setColorAt(0, QColor(0x2B, 0x2F, 0x4A));
        desktop.setColorAt(1, QColor(0x15, 0x17, 0x24));
    } else {
        desktop.setColorAt(0, QColor(0xC9, 0xD6, 0xF2));
        desktop.setColorAt(1, QColor(0xE9, 0xDD, 0xF4));
    }
    painter.fillRect(QRectF(0, 0, width, height), desktop);

    // The menu bar with the status item pressed.
    painter.fillRect(
        QRectF(0, 0, width, kMenuBarHeight),
        dark ? QColor::fromRgbF(0.1f, 0.1f, 0.12f, 0.55f) : QColor::fromRgbF(1, 1, 1, 0.55f));
    const QColor barText = dark ? QColor(0xF2, 0xF2, 0xF5) : QColor(0x1D, 0x1D, 0x1F);
    const double itemX = width / 2 - 14;
    QPainterPath pressed;
    pressed.addRoundedRect(QRectF(itemX, 3, 28, kMenuBarHeight - 6), 5, 5);
    painter.fillPath(pressed,
                     dark ? QColor::fromRgbF(1, 1, 1, 0.2f) : QColor::fromRgbF(0, 0, 0, 0.1f));
    drawMenuBarIcon(painter, QRectF(itemX + 5, 2 + 2, 18, 18), barText);
    QFont clock = QGuiApplication::font();
    clock.setPixelSize(13);
    clock.setWeight(QFont::Medium);
    painter.setFont(clock);
    painter.setPen(barText);
    painter.drawText(QRectF(0, 0, width - 14, kMenuBarHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Fri 9:41"));

    // The panel, 1 point under the status item, with its shadow.
    const QPointF origin(kSceneMargin, kMenuBarHeight + 1);
    const int pad = qRound(24 * scale);
    QImage shadow = shadowOf(panel, dark ? 0.6 : 0.3, pad);
    shadow.setDevicePixelRatio(scale);
    painter.drawImage(origin + QPointF(-pad / scale, -pad / scale + 8), shadow);
    painter.drawImage(origin, panel);
    painter.end();
    return scene;
}

}  // namespace tavlo
