#include "backends/macos/MacWindowStyle.h"

#import <AppKit/AppKit.h>
#include <objc/runtime.h>

#include <string>

#include "backends/macos/MacConversions.h"

namespace tavlo {

namespace {

NSView* viewOf(std::uintptr_t nativeView) {
    return (__bridge NSView*)reinterpret_cast<void*>(nativeView);
}

BOOL acceptsFirstMouseAlways(id, SEL, NSEvent*) {
    return YES;
}

// Gives `view` alone a subclass of its class whose acceptsFirstMouse: is YES.
void acceptFirstMouse(NSView* view) {
    Class original = object_getClass(view);
    std::string name = std::string("TavloFirstMouse_") + class_getName(original);
    if (std::string(class_getName(original)).rfind("TavloFirstMouse_", 0) == 0) {
        return;  // already done
    }
    Class subclass = objc_getClass(name.c_str());
    if (subclass == nil) {
        subclass = objc_allocateClassPair(original, name.c_str(), 0);
        if (subclass == nil) {
            return;
        }
        class_addMethod(subclass, @selector(acceptsFirstMouse:),
                        reinterpret_cast<IMP>(acceptsFirstMouseAlways), "c@:@");
        objc_registerClassPair(subclass);
    }
    object_setClass(view, subclass);
}

// A (2r + 1)-point square rounded rectangle whose corners stay fixed and
// whose middle row and column tile, so it masks any size.
NSImage* maskImage(double radius) {
    CGFloat side = 2 * radius + 1;
    NSImage* image = [NSImage imageWithSize:NSMakeSize(side, side)
                                    flipped:NO
                             drawingHandler:^BOOL(NSRect rect) {
                               [NSColor.blackColor set];
                               [[NSBezierPath bezierPathWithRoundedRect:rect
                                                                xRadius:radius
                                                                yRadius:radius] fill];
                               return YES;
                             }];
    image.capInsets = NSEdgeInsetsMake(radius, radius, radius, radius);
    image.resizingMode = NSImageResizingModeTile;
    return image;
}

void pin(NSView* child, NSView* container) {
    child.translatesAutoresizingMaskIntoConstraints = NO;
    [container addSubview:child];
    [NSLayoutConstraint activateConstraints:@[
        [child.leadingAnchor constraintEqualToAnchor:container.leadingAnchor],
        [child.trailingAnchor constraintEqualToAnchor:container.trailingAnchor],
        [child.topAnchor constraintEqualToAnchor:container.topAnchor],
        [child.bottomAnchor constraintEqualToAnchor:container.bottomAnchor],
    ]];
}

// The glass effect view where the system has one, holding `hosted`; nil elsewhere.
NSView* glassContainer(NSView* hosted, double radius) {
    Class glass = NSClassFromString(@"NSGlassEffectView");
    if (glass == nil) {
        return nil;
    }
    NSView* container = [[glass alloc] initWithFrame:hosted.frame];
    @try {
        [container setValue:@(radius) forKey:@"cornerRadius"];
        [container setValue:@0 forKey:@"style"];  // regular
        container.clipsToBounds = YES;
        [container setValue:hosted forKey:@"contentView"];
    } @catch (NSException*) {
        return nil;
    }
    return container;
}

NSView* visualEffectContainer(NSView* hosted, double radius) {
    NSVisualEffectView* effect = [[NSVisualEffectView alloc] initWithFrame:hosted.frame];
    effect.material = NSVisualEffectMaterialMenu;
    effect.blendingMode = NSVisualEffectBlendingModeBehindWindow;
    effect.state = NSVisualEffectStateActive;
    effect.maskImage = maskImage(radius);
    pin(hosted, effect);
    return effect;
}

// Puts the toolkit's view on the chosen background as the window's content.
void installBackground(NSWindow* window, NSView* hosted, const WindowContent& content) {
    if (window.contentView != hosted) {
        return;  // already installed
    }
    NSView* container = nil;
    if (content.background == WindowContent::Background::glassEffect) {
        container = glassContainer(hosted, content.cornerRadius);
    }
    if (container == nil) {
        container = visualEffectContainer(hosted, content.cornerRadius);
    }
    window.contentView = container;
}

void makeTransparent(NSWindow* window) {
    window.opaque = NO;
    window.backgroundColor = NSColor.clearColor;
    window.releasedWhenClosed = NO;
}

}  // namespace

void MacWindowStyle::stylePanel(std::uintptr_t nativeView, int level,
                                const WindowContent& content) {
    NSView* hosted = viewOf(nativeView);
    NSWindow* window = hosted.window;
    if (window == nil) {
        return;
    }
    NSWindowStyleMask style = NSWindowStyleMaskBorderless | NSWindowStyleMaskFullSizeContentView;
    if ([window isKindOfClass:[NSPanel class]]) {
        style |= NSWindowStyleMaskNonactivatingPanel;
    }
    window.styleMask = style;
    if ([window isKindOfClass:[NSPanel class]]) {
        static_cast<NSPanel*>(window).floatingPanel = YES;
    }
    window.level = level;
    window.collectionBehavior = NSWindowCollectionBehaviorMoveToActiveSpace |
                                NSWindowCollectionBehaviorIgnoresCycle |
                                NSWindowCollectionBehaviorFullScreenAuxiliary;
    makeTransparent(window);
    window.hasShadow = YES;
    window.hidesOnDeactivate = NO;
    window.movable = NO;
    if (content.acceptsFirstMouse) {
        acceptFirstMouse(hosted);
    }
    installBackground(window, hosted, content);
}

void MacWindowStyle::styleTitledWindow(std::uintptr_t nativeView,
                                       const TitledWindowOptions& options,
                                       const WindowContent& content) {
    NSView* hosted = viewOf(nativeView);
    NSWindow* window = hosted.window;
    if (window == nil) {
        return;
    }
    NSWindowStyleMask style = NSWindowStyleMaskTitled;
    if (options.closable) {
        style |= NSWindowStyleMaskClosable;
    }
    if (options.fullSizeContentView) {
        style |= NSWindowStyleMaskFullSizeContentView;
    }
    window.styleMask = style;
    window.title = mac::toNSString(options.title);
    window.titlebarAppearsTransparent = options.fullSizeContentView;
    window.titleVisibility = options.titleHidden ? NSWindowTitleHidden : NSWindowTitleVisible;
    window.movableByWindowBackground = options.movableByWindowBackground;
    makeTransparent(window);
    if (content.acceptsFirstMouse) {
        acceptFirstMouse(hosted);
    }
    installBackground(window, hosted, content);
}

}  // namespace tavlo
