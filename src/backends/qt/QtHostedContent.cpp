#include "backends/qt/QtHostedContent.h"

#include <QQmlComponent>

#include <cstdio>

#include "backends/qt/QtHostedView.h"
#include "base/ThreadCheck.h"
#include "ui/panel/PanelHostedView.h"

namespace tavlo {

QtHostedContent::QtHostedContent(QtUiEngine& ui, QQuickWindow& window, const WindowContent& content)
    : view_(content.view) {
    TAVLO_CHECK_MAIN_THREAD("QtHostedContent");
    QString rootType;
    QString modelProperty;
    QObject* model = nullptr;
    if (auto* panel = dynamic_cast<PanelHostedView*>(content.view.get())) {
        panelBinding_ = std::make_unique<PanelViewBinding>(ui, *panel, &window);
        rootType = QStringLiteral("PanelView");
        modelProperty = QStringLiteral("panel");
        model = &panelBinding_->adaptor();
    } else if (auto* hosted = dynamic_cast<QtHostedView*>(content.view.get())) {
        rootType = hosted->rootType();
        modelProperty = hosted->modelProperty();
        model = hosted->model();
    } else {
        std::fprintf(stderr, "tavlo: a window was given a view this interface cannot draw\n");
        return;
    }
    // The root view gets its model as a property, before its bindings run.
    QQmlComponent component(&ui.engine());
    QString source = QStringLiteral(
                         "import QtQuick\nimport Tavlo.Ui\nGlassBackground { id: glass; "
                         "required property QtObject model; cornerRadius: %1; "
                         "%2 { %3: glass.model } }\n")
                         .arg(content.cornerRadius)
                         .arg(rootType, modelProperty);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/tavlo/HostedContent.qml")));
    object_.reset(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(model)}}));
    root_ = qobject_cast<QQuickItem*>(object_.get());
    if (root_ == nullptr) {
        std::fprintf(stderr, "tavlo: a window's views did not load: %s\n",
                     qPrintable(component.errorString()));
        return;
    }
    root_->setParentItem(window.contentItem());
    root_->setSize(QSizeF(window.width(), window.height()));
    QQuickItem* root = root_;
    QObject::connect(&window, &QWindow::widthChanged, root, [root](int w) { root->setWidth(w); });
    QObject::connect(&window, &QWindow::heightChanged, root, [root](int h) { root->setHeight(h); });
}

QtHostedContent::~QtHostedContent() {
    if (root_ != nullptr) {
        root_->setParentItem(nullptr);
    }
    object_.reset();
    panelBinding_.reset();
}

}  // namespace tavlo
