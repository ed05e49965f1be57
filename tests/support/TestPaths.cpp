#include "support/TestPaths.h"

namespace tavlo {

std::string fixturesFolder() {
    return TAVLO_FIXTURES_DIR;
}

std::string examplesFolder() {
    return TAVLO_EXAMPLES_DIR;
}

std::string buildFolder() {
    return TAVLO_BUILD_DIR;
}

std::string appExecutable() {
    return TAVLO_APP_EXECUTABLE;
}

std::string testMediaRemote() {
    return TAVLO_TEST_MEDIAREMOTE;
}

std::string testMediaRemotePartial() {
    return TAVLO_TEST_MEDIAREMOTE_PARTIAL;
}

std::string appBundle() {
#ifdef TAVLO_APP_BUNDLE
    return TAVLO_APP_BUNDLE;
#else
    return {};
#endif
}

}  // namespace tavlo
