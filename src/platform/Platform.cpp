#include "platform/Platform.h"

#include "base/Context.h"

namespace tavlo {

Platform& platform() {
    return Context::current().get<Platform>();
}

}  // namespace tavlo
