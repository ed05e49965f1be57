// Tavlo.app as built: its information dictionary, and the helper where the
// adapter looks for it (found through the bundle as the application finds it).

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "adapter/AdapterNowPlaying.h"
#include "backends/macos/CFHandle.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

std::string toString(CFStringRef string) {
    char buffer[4096] = {};
    if (string == nullptr ||
        !CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8)) {
        return {};
    }
    return buffer;
}

std::string pathOf(CFURLRef url) {
    char buffer[4096] = {};
    if (url == nullptr || !CFURLGetFileSystemRepresentation(
                              url, true, reinterpret_cast<UInt8*>(buffer), sizeof buffer)) {
        return {};
    }
    return buffer;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class AppBundleLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = appBundle();
        CFHandle<CFURLRef> location(CFURLCreateFromFileSystemRepresentation(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
            static_cast<CFIndex>(path.size()), true));
        bundle = CFHandle<CFBundleRef>(CFBundleCreate(kCFAllocatorDefault, location.get()));
        ASSERT_TRUE(bundle) << path;
    }

    std::string infoValue(const char* key) {
        CFHandle<CFStringRef> cfKey(
            CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
        CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle.get(), cfKey.get());
        if (value != nullptr && CFGetTypeID(value) == CFBooleanGetTypeID()) {
            return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "true" : "false";
        }
        if (value != nullptr && CFGetTypeID(value) == CFStringGetTypeID()) {
            return toString(static_cast<CFStringRef>(value));
        }
        return {};
    }

    CFHandle<CFBundleRef> bundle;
};

TEST_F(AppBundleLayout, InformationDictionaryMakesAnAgentForMacOS14) {
    EXPECT_EQ(toString(CFBundleGetIdentifier(bundle.get())), "app.tavlo.Tavlo");
    EXPECT_EQ(infoValue("LSUIElement"), "true");
    EXPECT_EQ(infoValue("LSMinimumSystemVersion"), "14.0");
    EXPECT_FALSE(infoValue("NSAppleEventsUsageDescription").empty());
    EXPECT_EQ(infoValue("CFBundleIconFile"), "AppIcon");
    CFHandle<CFURLRef> executable(CFBundleCopyExecutableURL(bundle.get()));
    EXPECT_TRUE(isFile(pathOf(executable.get())));
}

TEST_F(AppBundleLayout, AdapterScriptIsAResourceAndItsFrameworkAPrivateFramework) {
#ifndef TAVLO_APP_HAS_ADAPTER
    GTEST_SKIP() << "this Tavlo.app was built without mediaremote-adapter";
#endif
    CFHandle<CFStringRef> name(CFStringCreateWithCString(
        kCFAllocatorDefault, AdapterNowPlaying::kScriptName, kCFStringEncodingUTF8));
    CFHandle<CFStringRef> extension(CFStringCreateWithCString(
        kCFAllocatorDefault, AdapterNowPlaying::kScriptExtension, kCFStringEncodingUTF8));
    CFHandle<CFURLRef> script(
        CFBundleCopyResourceURL(bundle.get(), name.get(), extension.get(), nullptr));
    EXPECT_TRUE(isFile(pathOf(script.get())));

    CFHandle<CFURLRef> frameworks(CFBundleCopyPrivateFrameworksURL(bundle.get()));
    std::string framework = pathOf(frameworks.get()) + "/" + AdapterNowPlaying::kFrameworkName;
    EXPECT_TRUE(isFolder(framework)) << framework;
}

TEST_F(AppBundleLayout, ImagesTheInterfaceNamesAreResources) {
    for (const char* image : {"MenuBarIcon", "SoundCloudIcon", "YouTubeIcon"}) {
        CFHandle<CFStringRef> name(
            CFStringCreateWithCString(kCFAllocatorDefault, image, kCFStringEncodingUTF8));
        CFHandle<CFURLRef> url(
            CFBundleCopyResourceURL(bundle.get(), name.get(), CFSTR("png"), nullptr));
        EXPECT_TRUE(isFile(pathOf(url.get()))) << image;
    }
}

}  // namespace
}  // namespace tavlo
