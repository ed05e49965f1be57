#pragma once

namespace tavlo {

// How urgent a queue's or thread's work is, with the platform's numeric values.
enum class QualityOfService : int {
    background = 9,
    utility = 17,
    defaultQoS = 21,
    userInitiated = 25,
    userInteractive = 33,
};

}  // namespace tavlo
