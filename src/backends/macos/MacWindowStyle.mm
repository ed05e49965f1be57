#include "backends/macos/MacWindowStyle.h"

#import <AppKit/AppKit.h>
#include <objc/runtime.h>

#include <string>

#include "backends/macos/MacConversions.h"

namespace tavlo {

namespace {

// The key under which a window keeps the background view this style put
// behind its content.
char kBackgroundKey;

constexpr const char* kFirstMousePrefix = "TavloFirstMouse_";

NSView* viewOf(std::uintptr_t nativeView) {
    return (__bridge NSView*)reinterpret_cast<void*>(nativeView);
}

// Gives `view` alone a subclass of its class whose acceptsFirstMouse: is YES.
// The method is added with the type encoding of the one it overrides, so it
// is right on every architecture (BOOL is a char on one and a bool on another).
void acceptFirstMouse(NSView* view) {
    Class original = object_getClass(view);
    if (std::string(class_getName(original)).rfind(kFirstMousePrefix, 0) == 0) {
        return;  // already done
    }
    std::string name = std::string(kFirstMousePrefix) + class_getName(original);
    Class subclass = objc_getClass(name.c_str());
    if (subclass == nil) {
        subclass = objc_allocateClassPair(original, name.c_str(), 0);
        if (subclass == nil) {
            return;
        }
        SEL selector = @selector(acceptsFirstMouse:);
        Method inherited = class_getInstanceMethod(original, selector);
        IMP always = imp_implementationWithBlock(^BOOL(id, NSEvent*) {
          return YES;
        });
        class_addMethod(subclass, selector, always, method_getTypeEncoding(inherited));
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

// The glass effect view where the system has one; nil elsewhere.
NSView* glassBackground(NSRect frame, double radius) {
    Class glass = NSClassFromString(@"NSGlassEffectView");
    if (glass == nil) {
        return nil;
    }
    NSView* view = [[glass alloc] initWithFrame:frame];
    @try {
        [view setValue:@(radius) forKey:@"cornerRadius"];
        [view setValue:@0 forKey:@"style"];  // regular
    } @catch (NSException*) {
        return nil;
    }
    view.clipsToBounds = YES;
    return view;
}

NSView* visualEffectBackground(NSRect frame, double radius) {
    NSVisualEffectView* effect = [[NSVisualEffectView alloc] initWithFrame:frame];
    effect.material = NSVisualEffectMaterialMenu;
    effect.blendingMode = NSVisualEffectBlendingModeBehindWindow;
    effect.state = NSVisualEffectStateActive;
    effect.maskImage = maskImage(radius);
    return effect;
}

// Puts the chosen background behind the toolkit's view, as its sibling in
// the window's frame view, following its size. The toolkit's view stays the
// window's content view: the toolkit orders the window front, moves and
// resizes it only while it is. A style change that gave the window a new
// frame view leaves the old background behind; it is put in again.
void installBackground(NSWindow* window, NSView* hosted, const WindowContent& content) {
    NSView* frameView = hosted.superview;
    if (window.contentView != hosted || frameView == nil) {
        return;  // the toolkit's view is not this window's top view
    }
    NSView* installed = objc_getAssociatedObject(window, &kBackgroundKey);
    if (installed != nil && installed.superview == frameView) {
        return;
    }
    [installed removeFromSuperview];
    NSView* background = nil;
    if (content.background == WindowContent::Background::glassEffect) {
        background = glassBackground(hosted.frame, content.cornerRadius);
    }
    if (background == nil) {
        background = visualEffectBackground(hosted.frame, content.cornerRadius);
    }
    background.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    [frameView addSubview:background positioned:NSWindowBelow relativeTo:hosted];
    objc_setAssociatedObject(window, &kBackgroundKey, background,
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

// Each setting is made only where it differs: styling again, before each
// showing, then costs no redisplay.
void makeTransparent(NSWindow* window) {
    if (window.opaque) {
        window.opaque = NO;
    }
    if (![window.backgroundColor isEqual:NSColor.clearColor]) {
        window.backgroundColor = NSColor.clearColor;
    }
    window.releasedWhenClosed = NO;
}

// Changing the mask can swap the window's frame view: only when it differs.
void setStyleMask(NSWindow* window, NSWindowStyleMask style) {
    if (window.styleMask != style) {
        window.styleMask = style;
    }
}

}  // namespace

void MacWindowStyle::stylePanel(std::uintptr_t nativeView, int level,
                                const WindowContent& content) {
    @autoreleasepool {
        NSView* hosted = viewOf(nativeView);
        NSWindow* window = hosted.window;
        if (window == nil) {
            return;
        }
        bool isPanel = [window isKindOfClass:[NSPanel class]];
        NSWindowStyleMask style =
            NSWindowStyleMaskBorderless | NSWindowStyleMaskFullSizeContentView;
        if (isPanel) {
            style |= NSWindowStyleMaskNonactivatingPanel;
        }
        setStyleMask(window, style);
        if (isPanel) {
            static_cast<NSPanel*>(window).floatingPanel = YES;
        }
        if (window.level != level) {
            window.level = level;
        }
        window.collectionBehavior = NSWindowCollectionBehaviorMoveToActiveSpace |
                                    NSWindowCollectionBehaviorIgnoresCycle |
                                    NSWindowCollectionBehaviorFullScreenAuxiliary;
        makeTransparent(window);
        if (!window.hasShadow) {
            window.hasShadow = YES;
        }
        window.hidesOnDeactivate = NO;
        window.movable = NO;
        if (content.acceptsFirstMouse) {
            acceptFirstMouse(hosted);
        }
        installBackground(window, hosted, content);
    }
}

void MacWindowStyle::styleTitledWindow(std::uintptr_t nativeView,
                                       const TitledWindowOptions& options,
                                       const WindowContent& content) {
    @autoreleasepool {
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
        setStyleMask(window, style);
        NSString* title = mac::toNSString(options.title);
        if (![window.title isEqualToString:title]) {
            window.title = title;
        }
        window.titlebarAppearsTransparent = options.fullSizeContentView;
        window.titleVisibility = options.titleHidden ? NSWindowTitleHidden : NSWindowTitleVisible;
        window.movableByWindowBackground = options.movableByWindowBackground;
        makeTransparent(window);
        if (content.acceptsFirstMouse) {
            acceptFirstMouse(hosted);
        }
        installBackground(window, hosted, content);
    }
}

}  // namespace tavlo
