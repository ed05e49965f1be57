#include "settings/Preferences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backends/sim/SimDefaultsStore.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class PreferencesTest : public SimFixture {
  protected:
    SimDefaultsStore& store() { return mac->defaults(); }
};

TEST_F(PreferencesTest, FreshInstallationReadsAbsentAndFalse) {
    EXPECT_EQ(Preferences::selectedTargetAppID(), std::nullopt);
    EXPECT_EQ(Preferences::lastResolvedTargetID(), std::nullopt);
    EXPECT_FALSE(Preferences::hasCompletedOnboarding());
    EXPECT_FALSE(Preferences::browserAccessDismissed());
    EXPECT_FALSE(Preferences::hasBeenAccessibilityTrusted());
    EXPECT_TRUE(store().values().empty());  // reading registers nothing
}

TEST_F(PreferencesTest, SettingsGoStraightToTheirKeys) {
    Preferences::setSelectedTargetAppID("spotify");
    Preferences::setLastResolvedTargetID("youtube-web");
    Preferences::setHasCompletedOnboarding(true);
    Preferences::setBrowserAccessDismissed(true);
    Preferences::setHasBeenAccessibilityTrusted(true);
    EXPECT_EQ(store().values(), (std::map<std::string, DefaultsValue>{
                                    {"selectedTargetAppID", std::string("spotify")},
                                    {"lastResolvedTargetID", std::string("youtube-web")},
                                    {"hasCompletedOnboarding", true},
                                    {"browserAccessDismissed", true},
                                    {"hasBeenAccessibilityTrusted", true},
                                }));
    EXPECT_EQ(Preferences::selectedTargetAppID(), "spotify");
    EXPECT_EQ(Preferences::lastResolvedTargetID(), "youtube-web");
    EXPECT_TRUE(Preferences::hasCompletedOnboarding());

    // Cleared again from the gear menu: stored as false, not removed.
    Preferences::setBrowserAccessDismissed(false);
    EXPECT_EQ(store().object("browserAccessDismissed"), DefaultsValue(false));
    EXPECT_FALSE(Preferences::browserAccessDismissed());
}

TEST_F(PreferencesTest, SettingAbsentTextRemovesTheKey) {
    Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));
    Preferences::setSelectedTargetAppID(std::nullopt);
    EXPECT_EQ(store().object("selectedTargetAppID"), std::nullopt);
    EXPECT_EQ(Preferences::selectedTargetAppID(), std::nullopt);

    // The empty text is a value, not absence.
    Preferences::setLastResolvedTargetID("");
    EXPECT_EQ(Preferences::lastResolvedTargetID(), "");
    Preferences::setLastResolvedTargetID(std::nullopt);
    EXPECT_EQ(store().object("lastResolvedTargetID"), std::nullopt);
}

TEST_F(PreferencesTest, ValuesOfTheWrongTypeReadAsAbsentOrFalse) {
    const std::vector<DefaultsValue> notText = {true, 1LL, 2.5};
    for (const auto& value : notText) {
        store().setObject("selectedTargetAppID", value);
        store().setObject("lastResolvedTargetID", value);
        EXPECT_EQ(Preferences::selectedTargetAppID(), std::nullopt);
        EXPECT_EQ(Preferences::lastResolvedTargetID(), std::nullopt);
    }
    const std::vector<DefaultsValue> notBoolean = {std::string("true"), std::string("YES"), 1LL,
                                                   1.0};
    for (const auto& value : notBoolean) {
        for (const char* key :
             {"hasCompletedOnboarding", "browserAccessDismissed", "hasBeenAccessibilityTrusted"}) {
            store().setObject(key, value);
        }
        EXPECT_FALSE(Preferences::hasCompletedOnboarding());
        EXPECT_FALSE(Preferences::browserAccessDismissed());
        EXPECT_FALSE(Preferences::hasBeenAccessibilityTrusted());
    }
}

TEST_F(PreferencesTest, SentinelsAndTheNotificationName) {
    EXPECT_EQ(Preferences::autoSentinel, "auto");
    EXPECT_EQ(Preferences::routingOffSentinel, "none");
    EXPECT_EQ(Preferences::tavloBrowserPrimerRestored, "app.tavlo.Tavlo.browserPrimerRestored");
}

}  // namespace
}  // namespace tavlo
