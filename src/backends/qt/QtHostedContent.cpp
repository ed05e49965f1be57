#include "backends/qt/QtHostedContent.h"

#include <QQmlComponent>

#include <cstdio>

#include "backends/qt/QtHostedView.h"
#include "ui/panel/PanelHostedView.h"

namespace tavlo {

QtHostedContent::QtHostedContent(QtUiEngine& ui, QQuickWindow& window, const WindowContent& content)
    : view_(content.view) {
    QString rootType;
    context_ = std::make_unique<QQmlContext>(ui.engine().rootContext());
    if (auto* panel = dynamic_cast<PanelHostedView*>(content.view.get())) {
        panelBinding_ = std::make_unique<PanelViewBinding>(ui, *panel, &window);
        context_->setContextProperty(QStringLiteral("panel"), &panelBinding_->adaptor());
        rootType = QStringLiteral("PanelView");
    } else if (auto* hosted = dynamic_cast<QtHostedView*>(content.view.get())) {
        context_->setContextProperty(hosted->contextName(), hosted->model());
        rootType = hosted->rootType();
    } else {
        std::fprintf(stderr, "tavlo: a window was given a view this interface cannot draw\n");
        return;
    }
    QQmlComponent component(&ui.engine());
    QString source = QStringLiteral(
                         "import QtQuick\nimport Tavlo.Ui\nGlassBackground { "
                         "cornerRadius: %1; %2 {} }\n")
                         .arg(content.cornerRadius)
                         .arg(rootType);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/tavlo/HostedContent.qml")));
    object_.reset(component.create(context_.get()));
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
    context_.reset();
    panelBinding_.reset();
}

}  // namespace tavlo
