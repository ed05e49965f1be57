#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

using StandardError = ChildProgram::StandardError;

const ChildProgram::Milliseconds kLimit{240000};

// Every file a Linux install holds, below its prefix.
const std::vector<std::string> kInstalledFiles = [] {
    std::vector<std::string> files{
        "bin/tavlo",
        "share/applications/app.tavlo.Tavlo.desktop",
        "share/icons/hicolor/scalable/apps/app.tavlo.Tavlo.svg",
    };
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256", "512"}) {
        files.push_back(std::string("share/icons/hicolor/") + size + "x" + size +
                        "/apps/app.tavlo.Tavlo.png");
    }
    return files;
}();

// Runs a program to its end; its exit status, with its output.
int run(std::vector<std::string> arguments, std::string& output) {
    ChildProgram program(std::move(arguments), {}, StandardError::merged);
    output = program.readAll(kLimit);
    return program.waitForExit(kLimit).value_or(-1);
}

TEST(LinuxInstall, PlacesTheProgramItsDesktopEntryAndItsIcons) {
    TemporaryFolder folder;
    const std::string prefix = folder.path("prefix");
    std::string output;
    ASSERT_EQ(run({"cmake", "--install", buildFolder(), "--prefix", prefix}, output), 0)
        << output;
    for (const std::string& file : kInstalledFiles) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/" + file)) << file;
    }
    EXPECT_EQ(run({"desktop-file-validate", prefix + "/share/applications/app.tavlo.Tavlo.desktop"},
                  output),
              0)
        << output;
}

TEST(DebianPackage, HoldsTheInstallAndNamesDebiansPackages) {
    TemporaryFolder folder;
    std::string output;
    ASSERT_EQ(run({"cpack", "-G", "DEB", "--config",
                   buildFolder() + "/CPackConfig.cmake", "-B", folder.path("out")},
                  output),
              0)
        << output;
    std::string deb;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("out"))) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path().string();
        }
    }
    ASSERT_FALSE(deb.empty()) << output;

    ASSERT_EQ(run({"dpkg-deb", "-c", deb}, output), 0) << output;
    for (const std::string& file : kInstalledFiles) {
        EXPECT_NE(output.find(" ./usr/" + file + "\n"), std::string::npos) << file << "\n"
                                                                           << output;
    }

    ASSERT_EQ(run({"dpkg-deb", "-f", deb, "Package", "Depends"}, output), 0) << output;
    EXPECT_NE(output.find("Package: tavlo\n"), std::string::npos) << output;
    // The libraries the program links, found by dpkg-shlibdeps, and the Qt
    // modules it loads.
    for (const char* dependency :
         {"libsdbus-c++1", "libqt6quick6", "libqt6core6", "qml6-module-qtquick-controls"}) {
        EXPECT_NE(output.find(dependency), std::string::npos) << dependency << "\n" << output;
    }

    ASSERT_EQ(run({"dpkg-deb", "-x", deb, folder.path("root")}, output), 0) << output;
    EXPECT_EQ(run({"desktop-file-validate",
                   folder.path("root/usr/share/applications/app.tavlo.Tavlo.desktop")},
                  output),
              0)
        << output;
}

}  // namespace
}  // namespace tavlo
