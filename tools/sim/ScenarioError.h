#pragma once

#include <stdexcept>
#include <string>

namespace tavlo::sim {

// A scenario that cannot be read: bad JSON, an unknown step, a wrong argument.
// The runner reports it and exits with status 2.
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An expect step that did not hold. The runner reports it and exits with 1.
class ExpectationFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavlo::sim
