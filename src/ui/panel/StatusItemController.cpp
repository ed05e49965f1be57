#include "ui/panel/StatusItemController.h"

#include "base/MainQueue.h"
#include "base/ThreadCheck.h"
#include "platform/AboutPanel.h"
#include "platform/ApplicationShell.h"
#include "platform/KeyCaptureStatus.h"
#include "platform/Platform.h"
#include "platform/StatusBar.h"
#include "platform/StatusBarButton.h"
#include "platform/StatusItem.h"
#include "ui/KeyCaptureWording.h"

namespace tavlo {

namespace {

constexpr char kMenuBarIcon[] = "MenuBarIcon";
constexpr char kWarningSymbol[] = "exclamationmark.triangle";
constexpr char kAccessibilityDescription[] = "Tavlo";
constexpr char kAboutTitle[] = "About Tavlo";
constexpr char kQuitMenuTitle[] = "Quit Tavlo";
constexpr char kQuitKey[] = "q";
constexpr double kDimmedAlpha = 0.35;

}  // namespace

StatusItemController::Services StatusItemController::Services::of(const Platform& platform) {
    return {platform.statusBar.get(), *platform.shell, platform.aboutPanel.get(),
            platform.keyCapture.get()};
}

std::shared_ptr<StatusItemController> StatusItemController::create(const Services& services) {
    std::shared_ptr<StatusItemController> controller(new StatusItemController(services));
    StatusBar* bar = services.statusBar;
    controller->statusItem_ = bar ? bar->makeStatusItem() : nullptr;
    if (!controller->statusItem_) {
        return controller;
    }
    controller->updateIcon();
    std::weak_ptr<StatusItemController> weak = controller;
    controller->statusItem_->button()->setAction(
        {InputEventType::leftMouseDown, InputEventType::rightMouseUp},
        [weak](const std::optional<InputEvent>& event) {
            if (auto self = weak.lock()) {
                self->handleClick(event);
            }
        });
    return controller;
}

void StatusItemController::setOnLeftClick(
    std::function<void(const std::shared_ptr<StatusBarButton>&)> handler) {
    onLeftClick_ = std::move(handler);
}

void StatusItemController::setPermissionWarning(bool warning) {
    TAVLO_CHECK_MAIN_THREAD("StatusItemController");
    if (hasPermissionWarning_ != warning) {
        hasPermissionWarning_ = warning;
        updateIcon();
    }
}

void StatusItemController::setRoutingOff(bool off) {
    TAVLO_CHECK_MAIN_THREAD("StatusItemController");
    if (isRoutingOff_ != off) {
        isRoutingOff_ = off;
        updateIcon();
    }
}

void StatusItemController::updateIcon() {
    if (!statusItem_) {
        return;
    }
    auto button = statusItem_->button();
    StatusItemImage image;
    image.accessibilityDescription = kAccessibilityDescription;
    if (hasPermissionWarning_) {
        image.source = StatusItemImage::Source::systemSymbol;
        image.name = kWarningSymbol;
        if (services_.keyCapture) {
            image.accessibilityDescription =
                KeyCaptureWording::statusItemWarning(services_.keyCapture->keyCaptureReport());
        }
    } else {
        image.source = StatusItemImage::Source::asset;
        image.name = kMenuBarIcon;
        image.isTemplate = true;
    }
    button->setImage(image);
    button->setAlphaValue(isRoutingOff_ && !hasPermissionWarning_ ? kDimmedAlpha : 1.0);
}

void StatusItemController::handleClick(const std::optional<InputEvent>& currentEvent) {
    TAVLO_CHECK_MAIN_THREAD("StatusItemController");
    if (!currentEvent || !statusItem_) {
        return;
    }
    if (currentEvent->type == InputEventType::rightMouseUp) {
        std::weak_ptr<StatusItemController> weak = weak_from_this();
        Menu menu;
        Menu::Item about;
        about.title = kAboutTitle;
        about.action = [weak] {
            if (auto self = weak.lock()) {
                self->showAbout();
            }
        };
        Menu::Item quit;
        quit.title = kQuitMenuTitle;
        quit.keyEquivalent = kQuitKey;
        quit.action = [shell = &services_.shell] { shell->terminate(); };
        menu.items = {about, Menu::separator(), quit};
        menu.onClose = [weak] {
            if (auto self = weak.lock()) {
                self->menuDidClose();
            }
        };
        statusItem_->setMenu(std::move(menu));
        statusItem_->button()->performClick();
        return;
    }
    if (onLeftClick_) {
        onLeftClick_(statusItem_->button());
    }
}

void StatusItemController::showAbout() {
    services_.shell.activate();
    if (services_.aboutPanel) {
        services_.aboutPanel->orderFrontStandardAboutPanel();
    }
}

void StatusItemController::menuDidClose() {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    MainQueue::shared().async([weak] {
        if (auto self = weak.lock(); self && self->statusItem_) {
            self->statusItem_->setMenu(std::nullopt);
        }
    });
}

}  // namespace tavlo
