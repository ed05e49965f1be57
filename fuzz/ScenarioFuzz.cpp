// A scenario file for tavlo-sim, read and checked whole as the runner does
// before anything runs. Bad input must end as a ScenarioError (exit status 2
// with a message); any other exception or a crash is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContext.h"
#include "Scenario.h"
#include "ScenarioError.h"
#include "StepRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)sim::Scenario::parse(text, sim::StepRegistry::builtin());
    } catch (const sim::ScenarioError&) {
        // An unreadable scenario, reported as such.
    }
    return 0;
}
