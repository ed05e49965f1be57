// The settings file as the program finds it at launch: FileDefaultsStore
// loads whatever bytes are there, then the program reads its settings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzContext.h"
#include "backends/posix/FileDefaultsStore.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"

namespace {

// A file of this process's own, in a folder made for it.
const std::string& settingsPath() {
    static const std::string path = [] {
        std::string folder = "/tmp/tavlo-settings-fuzz.XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return folder + "/defaults.json";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlo;
    fuzzContext();
    const std::string& path = settingsPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror("writing the settings file");
        std::abort();
    }
    platform().defaults = std::make_shared<FileDefaultsStore>(path);
    (void)Preferences::selectedTargetAppID();
    (void)Preferences::lastResolvedTargetID();
    (void)Preferences::hasCompletedOnboarding();
    (void)Preferences::browserAccessDismissed();
    (void)Preferences::hasBeenAccessibilityTrusted();
    platform().defaults.reset();
    return 0;
}
