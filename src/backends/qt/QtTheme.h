#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "ui/Appearance.h"

class QJSEngine;
class QQmlEngine;

namespace tavlo {

// The colours, font scale and motion setting the views draw with, for the
// current appearance; QML reaches it as the singleton `Theme` of Tavlo.Ui,
// the one given to the engine with provide(). Main thread.
//
// "Primary", "secondary" and "tertiary" are the system's hierarchical label
// colours; `tavlo` is the accent, chosen for the appearance each time it is
// drawn. Sizes in the views are points; `fontScale` turns a size in points
// into the font's point size on this screen.
class QtTheme final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tavlo READ tavlo NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY appearanceChanged)
    Q_PROPERTY(QColor glass READ glass NOTIFY appearanceChanged)
    Q_PROPERTY(QColor glassEdge READ glassEdge NOTIFY appearanceChanged)
    Q_PROPERTY(qreal fontScale READ fontScale CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

  public:
    // No default constructor: QML would make its own singleton with it
    // instead of asking create() for the provided one.
    explicit QtTheme(QObject* parent);

    // Makes `theme` the `Theme` that views in `engine` see. Call before the
    // engine loads a view; `theme` outlives the engine's views.
    static void provide(QQmlEngine& engine, QtTheme& theme);
    // QML's factory of the singleton: the theme provided to `engine`, or a
    // light theme of the engine's own when none was (a tool that only loads
    // the views).
    static QtTheme* create(QQmlEngine* engine, QJSEngine* script);

    void setAppearance(Appearance appearance);
    void setReduceMotion(bool reduceMotion);
    // Whether the window system draws the windows' translucent material
    // behind the views (the native window style): `glass` is then clear, so
    // the material shows through. Off by default: the views paint their own.
    void setNativeMaterial(bool nativeMaterial);

    bool dark() const { return appearance_ == Appearance::dark; }
    QColor tavlo() const;
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    QColor orange() const;
    QColor glass() const;
    QColor glassEdge() const;
    qreal fontScale() const;
    bool reduceMotion() const { return reduceMotion_; }

    // The label colour (black or white) at `opacity`: fills such as "primary
    // at 8%".
    Q_INVOKABLE QColor primaryAt(qreal opacity) const;
    // `color` with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(const QColor& color, qreal opacity) const;
    // An animation's duration in milliseconds, or 0 with reduce motion on.
    Q_INVOKABLE int motion(int milliseconds) const;

  Q_SIGNALS:
    void appearanceChanged();
    void reduceMotionChanged();

  private:
    Appearance appearance_ = Appearance::light;
    bool reduceMotion_ = false;
    bool nativeMaterial_ = false;
};

}  // namespace tavlo
