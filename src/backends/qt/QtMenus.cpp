#include "backends/qt/QtMenus.h"

#include <QAction>

#include "base/ThreadCheck.h"

namespace tavlo {

std::unique_ptr<QMenu> QtMenus::make(const Menu& menu) {
    TAVLO_CHECK_MAIN_THREAD("QtMenus");
    auto out = std::make_unique<QMenu>();
    for (const Menu::Item& item : menu.items) {
        if (item.isSeparator) {
            out->addSeparator();
            continue;
        }
        QAction* action = out->addAction(QString::fromStdString(item.title));
        action->setEnabled(static_cast<bool>(item.action));
        if (item.isChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!item.keyEquivalent.empty()) {
            action->setShortcut(QKeySequence("Ctrl+" + QString::fromStdString(item.keyEquivalent)));
        }
        if (item.action) {
            QObject::connect(action, &QAction::triggered, item.action);
        }
    }
    if (menu.onClose) {
        QObject::connect(out.get(), &QMenu::aboutToHide, menu.onClose);
    }
    return out;
}

void QtMenus::popUp(const Menu& menu, const QPoint& globalPosition) {
    TAVLO_CHECK_MAIN_THREAD("QtMenus");
    QMenu* shown = make(menu).release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(globalPosition);
}

}  // namespace tavlo
