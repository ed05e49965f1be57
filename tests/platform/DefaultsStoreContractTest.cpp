// What every defaults store promises, run against the simulated store and the
// JSON file store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "backends/posix/FileDefaultsStore.h"
#include "backends/sim/SimDefaultsStore.h"
#include "platform/DefaultsStoreContract.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

struct SimulatedDefaults {
    std::shared_ptr<DefaultsStore> store = std::make_shared<SimDefaultsStore>();
    // The simulated store lives as long as the simulated Mac.
    void reopen() {}
};

struct FileDefaults {
    TemporaryFolder folder;
    std::string path = folder.path("defaults.json");
    std::shared_ptr<DefaultsStore> store = std::make_shared<FileDefaultsStore>(path);
    // A restart: a new store reads the same file.
    void reopen() { store = std::make_shared<FileDefaultsStore>(path); }
};

using DefaultsBackends = ::testing::Types<SimulatedDefaults, FileDefaults>;
class DefaultsBackendNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, SimulatedDefaults> ? "Simulated" : "File";
    }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Backends, DefaultsStoreContract, DefaultsBackends,
                               DefaultsBackendNames);

}  // namespace
}  // namespace tavlo
