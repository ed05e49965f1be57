#include "base/Thread.h"

#include "base/Context.h"

namespace tavlo {

void Thread::detach(std::string name, QualityOfService qos, Task body) {
    Runtime& rt = runtime();
    rt.adopt(rt.spawn(std::move(name), qos, std::move(body)));
}

}  // namespace tavlo
