#include "base/ThreadName.h"

#include <pthread.h>

namespace tavlo {

void setCurrentThreadName(const std::string& name) {
    // Names only the calling thread: the system's call takes no thread.
    constexpr std::size_t kMaxLength = 63;
    std::string shortName = name.size() > kMaxLength ? name.substr(name.size() - kMaxLength) : name;
    pthread_setname_np(shortName.c_str());
}

}  // namespace tavlo
