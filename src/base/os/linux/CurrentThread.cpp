#include "base/CurrentThread.h"

#include <pthread.h>

namespace tavlo {

void setCurrentThreadName(const std::string& name) {
    constexpr std::size_t kMaxLength = 15;
    std::string shortName = name.size() > kMaxLength ? name.substr(name.size() - kMaxLength) : name;
    pthread_setname_np(pthread_self(), shortName.c_str());
}

void setCurrentThreadQualityOfService(QualityOfService) {}

}  // namespace tavlo
