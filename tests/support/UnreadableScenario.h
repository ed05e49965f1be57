#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace tavlo::sim {

// A scenario that must be rejected before anything runs, and a text that the
// error must hold.
struct UnreadableCase {
    const char* what;
    const char* text;
    const char* mentions;
};

inline void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.what;
}

// Each file of word tests instantiates this suite with cases of its own
// words; the test itself is in UnreadableScenarioTest.cpp.
class UnreadableScenario : public ::testing::TestWithParam<UnreadableCase> {};

// The case's description as a test name: letters and digits, '_' for the rest.
inline std::string unreadableCaseName(const ::testing::TestParamInfo<UnreadableCase>& caseInfo) {
    std::string name = caseInfo.param.what;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

}  // namespace tavlo::sim
