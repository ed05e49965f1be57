#pragma once

#include <string>

#include "base/QualityOfService.h"
#include "base/Runtime.h"

namespace tavlo {

// A platform thread with a name and a quality of service, started at once and
// never joined by its starter: it ends when its body returns (the runtime joins
// it when the process, or the test, tears down).
class Thread {
  public:
    static void detach(std::string name, QualityOfService qos, Task body);
};

}  // namespace tavlo
