#include "catalogue/KeyStroke.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/Json.h"
#include "catalogue/KeyMap.h"

namespace tavlo {
namespace {

TEST(KeyStroke, SerialisedFormCarriesExactlyKeyCodeAndFlags) {
    Json json = KeyStroke{124, ModifierFlags::kCommand};
    EXPECT_EQ(json, Json::parse(R"({"keyCode": 124, "flags": 1048576})"));
    EXPECT_EQ(json.size(), 2u);
    EXPECT_EQ(json.get<KeyStroke>(), (KeyStroke{124, 0x100000}));
}

TEST(KeyStroke, FlagsKeepEveryBitAsEventFlags) {
    const KeyStroke stroke{49, 0xFFFF'FFFF'FFFF'FFFFull};
    EXPECT_EQ(stroke.eventFlags(), 0xFFFF'FFFF'FFFF'FFFFull);
    EXPECT_EQ(Json(stroke).get<KeyStroke>(), stroke);
}

TEST(KeyMap, SerialisedFormNestsOneRecordPerShortcut) {
    const KeyMap map{KeyStroke{49, 0}, KeyStroke{45, ModifierFlags::kShift},
                     KeyStroke{35, ModifierFlags::kShift}};
    Json json = map;
    EXPECT_EQ(json, Json::parse(R"({
        "playPause": {"keyCode": 49, "flags": 0},
        "next": {"keyCode": 45, "flags": 131072},
        "previous": {"keyCode": 35, "flags": 131072}})"));
    EXPECT_EQ(json.get<KeyMap>(), map);
}

TEST(KeyMap, RecordWithoutAShortcutIsRejected) {
    const Json json = Json::parse(R"({"playPause": {"keyCode": 49, "flags": 0},
                                      "next": {"keyCode": 124, "flags": 0}})");
    EXPECT_THROW(json.get<KeyMap>(), Json::exception);
}

}  // namespace
}  // namespace tavlo
