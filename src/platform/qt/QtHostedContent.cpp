#include "platform/qt/QtHostedContent.h"

#include <QQmlComponent>

#include <cstdio>

#include "platform/qt/QtHostedView.h"

namespace tavlo {

QtHostedContent::QtHostedContent(QtUiEngine& ui, QQuickWindow& window, const WindowContent& content)
    : view_(content.view) {
    auto* hosted = dynamic_cast<QtHostedView*>(content.view.get());
    if (hosted == nullptr) {
        std::fprintf(stderr, "tavlo: a window was given no Qt view\n");
        return;
    }
    context_ = std::make_unique<QQmlContext>(ui.engine().rootContext());
    context_->setContextProperty(hosted->contextName(), hosted->model());
    QQmlComponent component(&ui.engine());
    QString source = QStringLiteral(
                         "import QtQuick\nimport Tavlo.Ui\nGlassBackground { "
                         "cornerRadius: %1; %2 {} }\n")
                         .arg(content.cornerRadius)
                         .arg(hosted->rootType());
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
}

}  // namespace tavlo
