#include "backends/linux/XdgAutostart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ChildProgram.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

// A configuration home of the test's own.
class XdgAutostartTest : public ::testing::Test {
  protected:
    std::string entry() const { return folder.path("config/autostart/app.tavlo.Tavlo.desktop"); }

    TemporaryFolder folder;
    XdgAutostart autostart{"/usr/bin/tavlo", folder.path("config")};
    std::string error;
};

TEST_F(XdgAutostartTest, TurningOnWritesAValidEntryThatStartsTavlo) {
    EXPECT_EQ(autostart.entryPath(), entry());
    EXPECT_EQ(autostart.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(autostart.registerMainApp(error)) << error;
    EXPECT_EQ(autostart.status(), LoginItemStatus::enabled);
    std::string text = TemporaryFolder::read(entry());
    EXPECT_NE(text.find("\nExec=/usr/bin/tavlo\n"), std::string::npos) << text;
    EXPECT_EQ(ChildProgram::run({"desktop-file-validate", entry()}), 0);
}

TEST_F(XdgAutostartTest, TurningOffRemovesTheEntry) {
    ASSERT_TRUE(autostart.registerMainApp(error));
    ASSERT_TRUE(autostart.unregisterMainApp(error)) << error;
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_EQ(autostart.status(), LoginItemStatus::notRegistered);
    // Off twice is no failure.
    EXPECT_TRUE(autostart.unregisterMainApp(error)) << error;
}

TEST_F(XdgAutostartTest, AnEntryTheUserEditedStaysAsItIs) {
    std::filesystem::create_directories(folder.path("config/autostart"));
    const std::string edited =
        "[Desktop Entry]\nType=Application\nName=Tavlo\nExec=tavlo --world /home/me/w.json\n";
    TemporaryFolder::write(entry(), edited);
    EXPECT_EQ(autostart.status(), LoginItemStatus::enabled);
    ASSERT_TRUE(autostart.registerMainApp(error));
    EXPECT_EQ(TemporaryFolder::read(entry()), edited);
}

// The desktop's own switch turns an entry off without removing it; the
// status follows it, and turning Tavlo's switch on rewrites it.
TEST_F(XdgAutostartTest, AnEntryTheDesktopTurnedOffIsOffAndRewrittenWhenTurnedOn) {
    std::filesystem::create_directories(folder.path("config/autostart"));
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        TemporaryFolder::write(entry(), std::string("[Desktop Entry]\nType=Application\n"
                                                    "Name=Tavlo\nExec=tavlo\n") +
                                            off + "\n");
        EXPECT_EQ(autostart.status(), LoginItemStatus::notRegistered) << off;
        ASSERT_TRUE(autostart.registerMainApp(error));
        EXPECT_EQ(TemporaryFolder::read(entry()), autostart.entryText()) << off;
        EXPECT_EQ(autostart.status(), LoginItemStatus::enabled) << off;
    }
}

TEST_F(XdgAutostartTest, AProgramPathWithSpacesIsQuoted) {
    XdgAutostart spaced("/opt/my apps/tavlo", folder.path("config"));
    ASSERT_TRUE(spaced.registerMainApp(error));
    EXPECT_NE(TemporaryFolder::read(entry()).find("\nExec=\"/opt/my apps/tavlo\"\n"),
              std::string::npos);
    EXPECT_EQ(ChildProgram::run({"desktop-file-validate", entry()}), 0);
}

TEST_F(XdgAutostartTest, AFolderThatCannotBeMadeFailsWithItsReason) {
    TemporaryFolder::write(folder.path("config"), "a file where the folder should be");
    EXPECT_FALSE(autostart.registerMainApp(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tavlo
