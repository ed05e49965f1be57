#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tavlo {

// A long run of one character that a table of test cases names by a short
// placeholder ("{full}"). gtest copies each parameter several times in every
// test process while it registers the tests, before any case runs: the tables
// hold the placeholder, and the case writes the run out when it runs.
struct LongRun {
    std::string_view placeholder;
    std::size_t length;
    char fill;
};

// `text` with every placeholder of `runs` replaced by its run.
inline std::string expandRuns(std::string text, std::initializer_list<LongRun> runs) {
    for (const LongRun& run : runs) {
        for (auto at = text.find(run.placeholder); at != std::string::npos;
             at = text.find(run.placeholder, at + run.length)) {
            text.replace(at, run.placeholder.size(), std::string(run.length, run.fill));
        }
    }
    return text;
}

}  // namespace tavlo
