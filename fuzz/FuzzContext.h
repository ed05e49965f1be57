#pragma once

#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"

namespace tavlo {

// The context every fuzz target runs in: one for the process, on virtual
// time, logging to memory only. Each input starts with an empty log, so a
// long run does not pile up the lines of earlier inputs.
inline Context& fuzzContext() {
    static ScopedContext context(Runtime::Mode::virtualTime);
    context->log().memory().clear();
    return *context;
}

}  // namespace tavlo
