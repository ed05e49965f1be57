#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Scenario.h"
#include "ScenarioRunner.h"

namespace tavlo::sim {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ScenarioFileTest : public ::testing::Test {
  protected:
    ScenarioFileTest() {
        std::string pattern = (fs::temp_directory_path() / "tavlo-scenario-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScenarioFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path at(const std::string& name) const { return folder_ / name; }

    fs::path folder_;
};

// What a hostile path is, and what the refusal says about it.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& path)> make;
    const char* says;
};

class HostileScenarioFile : public ScenarioFileTest,
                            public ::testing::WithParamInterface<HostileCase> {};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Each is refused at once with one line that says what the path is; nothing
// is read from it (a pipe with no writer would block, a device never ends).
TEST_P(HostileScenarioFile, IsRefusedWithWhatIsWrong) {
    ASSERT_FALSE(folder_.empty());
    fs::path path = at("scenario.json");
    GetParam().make(path);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runScenarioFile(path.string(), out, err), kScenarioUnreadable);
    std::string message = err.str();
    EXPECT_NE(message.find("cannot read " + path.string() + ": " + GetParam().says),
              std::string::npos)
        << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_TRUE(out.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HostileScenarioFile,
    ::testing::Values(
        HostileCase{"NamedPipe",
                    [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                    "a named pipe, not a scenario file"},
        HostileCase{"Directory", [](const fs::path& path) { fs::create_directory(path); },
                    "a directory, not a scenario file"},
        HostileCase{"LinkToDevZero",
                    [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
                    "a device, not a scenario file"},
        HostileCase{"TooLarge",
                    [](const fs::path& path) {
                        // Sparse: one byte past the limit costs no disk.
                        std::ofstream(path) << "{}";
                        fs::resize_file(path, Scenario::kLargestFile + 1);
                    },
                    "larger than 16 MiB"},
        HostileCase{"Missing", [](const fs::path&) {}, "No such file or directory"}),
    [](const ::testing::TestParamInfo<HostileCase>& caseInfo) { return caseInfo.param.name; });

// A regular file is read whole, through a link too, up to the limit itself.
TEST_F(ScenarioFileTest, ARegularFileIsReadWholeThroughALinkToo) {
    ASSERT_FALSE(folder_.empty());
    std::string text = R"({"name": "from a file", "steps": [{"note": "read"}]})";
    text.resize(Scenario::kLargestFile, ' ');
    std::ofstream(at("real.json")) << text;
    fs::create_symlink(at("real.json"), at("link.json"));
    for (const char* name : {"real.json", "link.json"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runScenarioFile(at(name).string(), out, err), kScenarioHeld) << err.str();
        EXPECT_NE(out.str().find("# read"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace tavlo::sim
