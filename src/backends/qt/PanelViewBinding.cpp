#include "backends/qt/PanelViewBinding.h"

#include <QMenu>

#include "backends/qt/QtMenus.h"
#include "base/ThreadCheck.h"
#include "ui/panel/PanelHostedView.h"

namespace tavlo {

PanelViewBinding::PanelViewBinding(QtUiEngine& ui, PanelHostedView& view, QWindow* window)
    : ui_(ui), view_(view), window_(window), adaptor_(ui.images()) {
    TAVLO_CHECK_MAIN_THREAD("PanelViewBinding");
    connections_ = view_.observe([this] { refreshSoon(); });
    connect(&ui_.theme(), &QtTheme::appearanceChanged, this, &PanelViewBinding::refreshSoon);
    connect(&ui_.theme(), &QtTheme::reduceMotionChanged, this, &PanelViewBinding::refreshSoon);

    PanelViewActions actions;
    const auto& callbacks = view_.callbacks();
    actions.selectTarget = callbacks.onSelectTarget;
    actions.clearKeyboardHighlight = [this] { view_.clearKeyboardHighlight(); };
    actions.permission = [this](PanelViewContent::PermissionAction action) {
        view_.performPermissionAction(action);
    };
    actions.openAutomationSettings = [this] { view_.openAutomationSettings(); };
    actions.allowBrowser = callbacks.onAllowBrowser;
    actions.dismissBrowserPrimer = callbacks.onDismissBrowserPrimer;
    actions.quit = [this] { view_.quit(); };
    // Sizes are measured while the tree is built, before the window is in
    // its owner's hands: they reach the owner on the next turn, like every
    // later one.
    actions.sizeChanged = [this](Size size) {
        QMetaObject::invokeMethod(
            this,
            [this, size] {
                if (view_.callbacks().onSizeChange) {
                    view_.callbacks().onSizeChange(size);
                }
            },
            Qt::QueuedConnection);
    };
    actions.showGearMenu = [this](Point at) {
        QPoint global = window_ ? window_->mapToGlobal(QPoint(qRound(at.x), qRound(at.y)))
                                : QPoint(qRound(at.x), qRound(at.y));
        QtMenus::popUp(view_.gearMenu(), global);
    };
    adaptor_.setActions(std::move(actions));
    refresh();
}

PanelViewBinding::~PanelViewBinding() {
    connections_.clear();
}

void PanelViewBinding::refresh() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewBinding");
    refreshQueued_ = false;
    Appearance appearance = ui_.theme().dark() ? Appearance::dark : Appearance::light;
    adaptor_.setContent(view_.content(appearance, ui_.theme().reduceMotion()));
}

void PanelViewBinding::refreshSoon() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewBinding");
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

}  // namespace tavlo
