#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/TestPaths.h"

namespace tavlo {

// A file under tests/fixtures, by its path there ("web/tab-list.txt").
inline std::string fixturePath(std::string_view relative) {
    return fixturesFolder() + "/" + std::string(relative);
}

// The bytes of a fixture file, exactly as stored.
inline std::string readFixture(std::string_view relative) {
    std::ifstream file(fixturePath(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace tavlo
