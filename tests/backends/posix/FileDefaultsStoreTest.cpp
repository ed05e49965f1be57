#include "backends/posix/FileDefaultsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/Context.h"
#include "base/Json.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

class FileDefaultsStoreTest : public ::testing::Test {
  protected:
    MemoryLogSink& logs() { return context->log().memory(); }

    ScopedContext context{Runtime::Mode::virtualTime};
    TemporaryFolder folder;
    std::string path = folder.path("defaults.json");
};

// A value nested `depth` lists deep under a key beside a setting.
std::string nestedFile(std::size_t depth) {
    return "{\"selectedTargetAppID\": \"tidal\", \"deep\": " + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

TEST_F(FileDefaultsStoreTest, DamagedFileReadsAbsentAndIsKeptAsideBeforeTheFirstWrite) {
    struct Damage {
        std::string contents;
        std::string reason;
    };
    const std::string notAnObject = "not a JSON object";
    const std::vector<Damage> damaged = {
        {"{\"selectedTargetAppID\": \"tidal\"", notAnObject},  // cut short
        {"[\"selectedTargetAppID\", \"tidal\"]", notAnObject},
        {"\"selectedTargetAppID\"", notAnObject},
        {"", notAnObject},
        {"\xff\xfe\x00garbage", notAnObject},
        {nestedFile(64), "nested more than 64 deep"},
        // Deep enough to exhaust the stack of a recursive reader or writer.
        {nestedFile(1'000'000), "nested more than 64 deep"},
    };
    for (const auto& [contents, reason] : damaged) {
        SCOPED_TRACE(contents.substr(0, 60));
        TemporaryFolder here;
        const std::string file = here.path("defaults.json");
        TemporaryFolder::write(file, contents);
        logs().clear();

        FileDefaultsStore store(file);
        EXPECT_EQ(store.object("selectedTargetAppID"), std::nullopt);
        EXPECT_EQ(TemporaryFolder::read(file), contents);  // reading changes nothing
        EXPECT_EQ(logs().messages("defaults"),
                  std::vector<std::string>{"defaults file " + file + " is damaged (" + reason +
                                           "); its keys read as absent"});

        store.setObject("hasCompletedOnboarding", true);
        EXPECT_EQ(here.names(),
                  (std::vector<std::string>{"defaults.json", "defaults.json.damaged"}));
        EXPECT_EQ(TemporaryFolder::read(file + ".damaged"), contents);
        EXPECT_TRUE(logs().contains("defaults file " + file + " was damaged; kept it as " + file +
                                    ".damaged before writing a new one"));
        EXPECT_EQ(FileDefaultsStore(file).object("hasCompletedOnboarding"), DefaultsValue(true));
    }
}

// A path the store cannot read is no damaged file: it is left in place, the
// keys read as absent and changes stay in memory, with one line; and nothing
// at the path can block the start-up or exhaust memory.
TEST_F(FileDefaultsStoreTest, AFileItCannotReadIsLeftInPlaceAndChangesStayInMemory) {
    struct Unreadable {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string problem;
    };
    const std::vector<Unreadable> cases = {
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to an endless device",
         [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); },
         "not a regular file"},
        {"a file far larger than settings",
         [](const std::string& file) {
             TemporaryFolder::write(file, "{}");
             std::filesystem::resize_file(file, FileDefaultsStore::kMaxFileBytes + 1);
         },
         "larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder here;
        const std::string file = here.path("defaults.json");
        c.make(file);
        logs().clear();

        FileDefaultsStore store(file);
        EXPECT_EQ(store.object("selectedTargetAppID"), std::nullopt);
        store.setObject("selectedTargetAppID", DefaultsValue(std::string("tidal")));
        EXPECT_EQ(store.object("selectedTargetAppID"), DefaultsValue(std::string("tidal")));
        EXPECT_EQ(
            logs().messages("defaults"),
            std::vector<std::string>{"cannot read defaults file " + file + " (" + c.problem +
                                     "); its keys read as absent and changes stay in memory"});
        EXPECT_EQ(here.names(), std::vector<std::string>{"defaults.json"})
            << "nothing is kept aside or written beside it";
    }
}

// Dotfile managers keep settings as links into a repository of their own.
TEST_F(FileDefaultsStoreTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    TemporaryFolder dotfiles;
    const std::string target = dotfiles.path("tavlo.json");
    TemporaryFolder::write(target, "{\"selectedTargetAppID\": \"tidal\"}");
    std::filesystem::create_symlink(target, path);

    FileDefaultsStore store(path);
    EXPECT_EQ(store.object("selectedTargetAppID"), DefaultsValue(std::string("tidal")));
    store.setObject("selectedTargetAppID", DefaultsValue(std::string("vlc")));

    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), target);
    EXPECT_EQ(FileDefaultsStore(target).object("selectedTargetAppID"),
              DefaultsValue(std::string("vlc")));
    EXPECT_EQ(dotfiles.names(), std::vector<std::string>{"tavlo.json"});
}

TEST_F(FileDefaultsStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    TemporaryFolder::write(path + ".damaged", "first damage");
    TemporaryFolder::write(path, "second damage");
    FileDefaultsStore store(path);
    store.setObject("browserAccessDismissed", true);
    EXPECT_EQ(TemporaryFolder::read(path + ".damaged"), "first damage");
    EXPECT_EQ(TemporaryFolder::read(path + ".damaged-2"), "second damage");
}

TEST_F(FileDefaultsStoreTest, ValuesOfOtherTypesReadAbsentAndSurviveWrites) {
    TemporaryFolder::write(path, R"({"list": [1, 2], "nothing": null, "name": "kept",
                                     "huge": 18446744073709551615})");
    FileDefaultsStore store(path);
    EXPECT_EQ(store.object("list"), std::nullopt);
    EXPECT_EQ(store.object("nothing"), std::nullopt);
    EXPECT_EQ(store.object("huge"), std::nullopt);  // beyond a signed 64-bit integer
    EXPECT_EQ(store.object("name"), DefaultsValue(std::string("kept")));

    store.setObject("flag", true);
    auto written = parseJsonObject(TemporaryFolder::read(path));
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)["list"], Json::parse("[1, 2]"));
    EXPECT_TRUE((*written)["nothing"].is_null());
    EXPECT_EQ((*written)["huge"], Json(18446744073709551615ull));
    EXPECT_EQ((*written)["flag"], Json(true));
    EXPECT_TRUE(logs().messages("defaults").empty());
}

TEST_F(FileDefaultsStoreTest, WritesMakeTheFoldersAndLeaveOnlyTheFile) {
    TemporaryFolder root;
    const std::string nested = root.path("Library/Preferences/defaults.json");
    FileDefaultsStore store(nested);
    for (long long n = 0; n < 5; ++n) {
        store.setObject("count", n);
    }
    store.removeObject("count");
    store.setObject("selectedTargetAppID", std::string("auto"));
    EXPECT_EQ(TemporaryFolder::read(nested), "{\"selectedTargetAppID\":\"auto\"}\n");
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(root.path("Library/Preferences"))) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"defaults.json"});
}

TEST_F(FileDefaultsStoreTest, FailedWriteStaysInMemoryForThisRun) {
    TemporaryFolder::write(folder.path("file"), "a file, not a folder");
    const std::string impossible = folder.path("file/defaults.json");
    FileDefaultsStore store(impossible);
    store.setObject("hasBeenAccessibilityTrusted", true);
    EXPECT_EQ(store.object("hasBeenAccessibilityTrusted"), DefaultsValue(true));
    EXPECT_EQ(logs().messages("defaults"),
              std::vector<std::string>{"cannot write defaults file " + impossible +
                                       " (Not a directory); the change stays in memory"});
    EXPECT_EQ(FileDefaultsStore(impossible).object("hasBeenAccessibilityTrusted"), std::nullopt);
}

TEST_F(FileDefaultsStoreTest, NumbersThatAreNotFiniteAreNotStored) {
    FileDefaultsStore store(path);
    store.setObject("ratio", 0.5);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        store.setObject("ratio", bad);
    }
    EXPECT_EQ(store.object("ratio"), DefaultsValue(0.5));
    EXPECT_EQ(FileDefaultsStore(path).object("ratio"), DefaultsValue(0.5));
    EXPECT_EQ(logs().count("cannot store ratio: the number is not finite"), 2u);
}

TEST_F(FileDefaultsStoreTest, ValuesNestedUpToTheLimitAreKeptCompactly) {
    // The object itself is the first level.
    const std::string contents = nestedFile(63);
    TemporaryFolder::write(path, contents);
    FileDefaultsStore store(path);
    EXPECT_EQ(store.object("selectedTargetAppID"), DefaultsValue(std::string("tidal")));
    store.setObject("hasCompletedOnboarding", true);
    EXPECT_EQ(TemporaryFolder::read(path),
              "{\"deep\":" + std::string(63, '[') + std::string(63, ']') +
                  ",\"hasCompletedOnboarding\":true,\"selectedTargetAppID\":\"tidal\"}\n");
    EXPECT_TRUE(logs().messages("defaults").empty());
}

TEST_F(FileDefaultsStoreTest, TextThatIsNotUtf8IsStoredWithReplacementCharacters) {
    FileDefaultsStore store(path);
    store.setObject("lastResolvedTargetID", std::string("ti\xff"
                                                        "dal"));
    EXPECT_EQ(FileDefaultsStore(path).object("lastResolvedTargetID"),
              DefaultsValue(std::string("ti\xEF\xBF\xBD"
                                        "dal")));
}

}  // namespace
}  // namespace tavlo
