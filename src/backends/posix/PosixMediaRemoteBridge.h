#pragma once

#include <memory>
#include <string>

#include "platform/MediaRemoteBridge.h"

namespace tavlo {

// Opens a now-playing library with the dynamic loader (dlopen by path, the
// mode as given) and looks its functions and constants up by name (dlsym).
// The library speaks the C interface of PosixMediaRemoteInterface.h; every
// answer is handed to the queue passed with the call. A library once opened
// is never closed. Any thread.
class PosixMediaRemoteBridge final : public MediaRemoteBridge {
  public:
    // None when the loader cannot open `path` (missing, not a library, a
    // symbol it needs unresolved under RTLD_NOW).
    std::shared_ptr<MediaRemoteFramework> open(const std::string& path, int mode) override;
};

}  // namespace tavlo
