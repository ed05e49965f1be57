#include "base/CurrentThread.h"

#include <pthread.h>
#include <pthread/qos.h>

namespace tavlo {

void setCurrentThreadName(const std::string& name) {
    // Names only the calling thread: the system's call takes no thread.
    constexpr std::size_t kMaxLength = 63;
    std::string shortName = name.size() > kMaxLength ? name.substr(name.size() - kMaxLength) : name;
    pthread_setname_np(shortName.c_str());
}

void setCurrentThreadQualityOfService(QualityOfService qos) {
    // The enumeration carries the system's own class values.
    pthread_set_qos_class_self_np(static_cast<qos_class_t>(qos), 0);
}

}  // namespace tavlo
