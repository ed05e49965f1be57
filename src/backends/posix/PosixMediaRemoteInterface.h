#pragma once

// The C interface through which the posix bridge calls a now-playing library
// it has opened. A stand-in for the private framework's block-based calls on
// systems without blocks: each function takes a plain callback and a context
// pointer instead of a block, and calls the callback exactly once, on any
// thread, during the call or later. The function names and the notification
// constants are the framework's; each constant is a `const char*` whose
// address is exported under the constant's name.

#include <cstddef>
#include <cstdint>

extern "C" {

enum TavloMediaRemoteValueKind {
    kTavloMediaRemoteOther = 0,   // a value the core never reads
    kTavloMediaRemoteText = 1,    // `text`, UTF-8, NUL-terminated
    kTavloMediaRemoteNumber = 2,  // `number`
    kTavloMediaRemoteData = 3,    // `bytes`, `length`
};

// One entry of the now-playing dictionary. Valid only during the callback.
struct TavloMediaRemoteEntry {
    const char* key;
    int kind;
    const char* text;
    double number;
    const void* bytes;
    std::size_t length;
};

// `hasInfo` is 0 when the framework has no dictionary.
using TavloMediaRemoteInfoCallback = void (*)(void* context, const TavloMediaRemoteEntry* entries,
                                              std::size_t count, int hasInfo);
using TavloMediaRemotePIDCallback = void (*)(void* context, std::int32_t pid);
using TavloMediaRemoteFlagCallback = void (*)(void* context, int value);

using TavloMediaRemoteGetInfo = void (*)(TavloMediaRemoteInfoCallback callback, void* context);
using TavloMediaRemoteGetPID = void (*)(TavloMediaRemotePIDCallback callback, void* context);
using TavloMediaRemoteGetIsPlaying = void (*)(TavloMediaRemoteFlagCallback callback, void* context);
using TavloMediaRemoteRegister = void (*)();
using TavloMediaRemoteUnregister = void (*)();
}
