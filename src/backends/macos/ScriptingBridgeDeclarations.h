#pragma once

// The scripting bridge's interfaces this backend uses. Where the SDK has no
// ScriptingBridge headers (the compile check), the few members used are
// declared here as the framework documents them.
#ifndef __OBJC__
#error "ScriptingBridgeDeclarations.h is for Objective-C++ sources"
#endif

#if __has_include(<ScriptingBridge/ScriptingBridge.h>)
#import <ScriptingBridge/ScriptingBridge.h>
#else
#import <Foundation/Foundation.h>

// An object of a scriptable application; get evaluates its reference.
@interface SBObject : NSObject
- (id)get;
@end

// A scriptable application, reached by bundle identifier without launching it.
@interface SBApplication : SBObject
- (instancetype)initWithBundleIdentifier:(NSString*)ident;
// How long to wait for a reply, in ticks (1/60 s).
@property long timeout;
// The error of the last event that failed, or nil.
@property(readonly, copy) NSError* lastError;
@end
#endif
