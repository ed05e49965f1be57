#include "backends/macos/MacStatusBar.h"

#import <AppKit/AppKit.h>

#include <functional>
#include <memory>
#include <vector>

#include "backends/macos/MacConversions.h"
#include "backends/macos/MacInputEvents.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "platform/StatusBarButton.h"
#include "platform/StatusItem.h"

// Calls a function when its action is sent (buttons and menu items).
@interface TavloActionTarget : NSObject
- (instancetype)initWithAction:(std::function<void()>)action;
- (void)perform:(id)sender;
@end

@implementation TavloActionTarget {
    std::function<void()> _action;
}

- (instancetype)initWithAction:(std::function<void()>)action {
    if ((self = [super init])) {
        _action = std::move(action);
    }
    return self;
}

- (void)perform:(id)sender {
    (void)sender;
    if (_action) {
        _action();
    }
}
@end

// Tells when a menu has closed.
@interface TavloMenuCloseDelegate : NSObject <NSMenuDelegate>
- (instancetype)initWithHandler:(std::function<void()>)handler;
@end

@implementation TavloMenuCloseDelegate {
    std::function<void()> _handler;
}

- (instancetype)initWithHandler:(std::function<void()>)handler {
    if ((self = [super init])) {
        _handler = std::move(handler);
    }
    return self;
}

- (void)menuDidClose:(NSMenu*)menu {
    (void)menu;
    if (_handler) {
        _handler();
    }
}
@end

namespace tavlo {

namespace {

NSImage* imageFor(const StatusItemImage& image) {
    NSString* name = mac::toNSString(image.name);
    NSImage* picture = nil;
    if (image.source == StatusItemImage::Source::systemSymbol) {
        picture =
            [NSImage imageWithSystemSymbolName:name
                      accessibilityDescription:mac::toNSString(image.accessibilityDescription)];
    } else {
        picture = [[NSImage imageNamed:name] copy];
        picture.accessibilityDescription = mac::toNSString(image.accessibilityDescription);
    }
    [picture setTemplate:image.isTemplate];
    return picture;
}

// Says that the item is in the menu bar (with a window there, or not yet),
// which is how a launch is seen to have got as far as the menu bar.
constexpr const char* kStatusItemShown = "status item in the menu bar (window: %{bool}d)";

const Logger& log() {
    static const Logger logger("panel");
    return logger;
}

class MacStatusItem final : public StatusItem,
                            public StatusBarButton,
                            public std::enable_shared_from_this<MacStatusItem> {
  public:
    MacStatusItem()
        : item_([NSStatusBar.systemStatusBar statusItemWithLength:NSVariableStatusItemLength]) {
        log().info(kStatusItemShown, item_.button.window != nil);
    }

    ~MacStatusItem() override { [NSStatusBar.systemStatusBar removeStatusItem:item_]; }

    // StatusItem
    std::shared_ptr<StatusBarButton> button() override { return shared_from_this(); }

    void setMenu(std::optional<Menu> menu) override {
        menuTargets_.clear();
        menuDelegate_ = nil;
        if (!menu) {
            item_.menu = nil;
            return;
        }
        NSMenu* native = [[NSMenu alloc] initWithTitle:@""];
        native.autoenablesItems = NO;
        for (const Menu::Item& entry : menu->items) {
            if (entry.isSeparator) {
                [native addItem:[NSMenuItem separatorItem]];
                continue;
            }
            NSMenuItem* nativeItem =
                [[NSMenuItem alloc] initWithTitle:mac::toNSString(entry.title)
                                           action:nil
                                    keyEquivalent:mac::toNSString(entry.keyEquivalent)];
            nativeItem.state = entry.isChecked ? NSControlStateValueOn : NSControlStateValueOff;
            if (entry.action) {
                TavloActionTarget* target = [[TavloActionTarget alloc] initWithAction:entry.action];
                menuTargets_.push_back(target);
                nativeItem.target = target;
                nativeItem.action = @selector(perform:);
                nativeItem.enabled = YES;
            } else {
                nativeItem.enabled = NO;
            }
            [native addItem:nativeItem];
        }
        std::function<void()> onClose = menu->onClose;
        menuDelegate_ = [[TavloMenuCloseDelegate alloc] initWithHandler:[onClose] {
            if (onClose) {
                onClose();
            }
        }];
        native.delegate = menuDelegate_;
        item_.menu = native;
    }

    // StatusBarButton
    void setImage(const StatusItemImage& image) override { item_.button.image = imageFor(image); }

    void setAlphaValue(double alpha) override { item_.button.alphaValue = alpha; }

    void setHighlighted(bool highlighted) override { [item_.button highlight:highlighted]; }

    void setAction(const std::vector<InputEventType>& sendOn, Action action) override {
        NSEventMask mask = 0;
        for (InputEventType type : sendOn) {
            mask |= mac::toEventMask(type);
        }
        auto shared = std::make_shared<Action>(std::move(action));
        actionTarget_ = [[TavloActionTarget alloc] initWithAction:[shared] {
            if (*shared) {
                (*shared)(mac::toInputEvent(NSApplication.sharedApplication.currentEvent));
            }
        }];
        NSStatusBarButton* button = item_.button;
        button.target = actionTarget_;
        button.action = @selector(perform:);
        [button sendActionOn:mask];
    }

    void performClick() override { [item_.button performClick:nil]; }

    std::optional<WindowID> window() override {
        NSWindow* window = item_.button.window;
        if (window == nil) {
            return std::nullopt;
        }
        return MacStatusBar::kStatusWindowIDBase + static_cast<WindowID>(window.windowNumber);
    }

    std::optional<Rect> windowFrame() override {
        NSWindow* window = item_.button.window;
        if (window == nil) {
            return std::nullopt;
        }
        NSRect frame = window.frame;
        return Rect{{frame.origin.x, frame.origin.y}, {frame.size.width, frame.size.height}};
    }

  private:
    NSStatusItem* const item_;
    TavloActionTarget* actionTarget_ = nil;
    std::vector<TavloActionTarget*> menuTargets_;
    TavloMenuCloseDelegate* menuDelegate_ = nil;
};

}  // namespace

std::shared_ptr<StatusItem> MacStatusBar::makeStatusItem() {
    return std::make_shared<MacStatusItem>();
}

}  // namespace tavlo
