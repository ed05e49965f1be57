#pragma once

#include "platform/MediaRemoteBridge.h"

namespace tavlo {

// The private now-playing framework, opened by path with dlopen; its
// functions and constants looked up by name with dlsym, once each. The
// framework answers on a dispatch queue of its own; each answer is converted
// there (texts, numbers, Booleans as numbers, byte buffers; other values as
// "something else") and then handed to the caller's queue. Any thread.
class MacMediaRemoteBridge final : public MediaRemoteBridge {
  public:
    std::shared_ptr<MediaRemoteFramework> open(const std::string& path, int mode) override;
};

}  // namespace tavlo
