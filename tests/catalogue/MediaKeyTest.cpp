#include "catalogue/MediaKey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <unordered_set>

namespace tavlo {
namespace {

TEST(MediaKey, RawValuesAreTheSystemSpecialKeyCodes) {
    struct Case {
        std::int32_t raw;
        std::optional<MediaKey> key;
        const char* name;
    };
    const Case cases[] = {
        {16, MediaKey::playPause, "playPause"}, {17, MediaKey::next, "next"},
        {18, MediaKey::previous, "previous"},   {19, MediaKey::fast, "fast"},
        {20, MediaKey::rewind, "rewind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        ASSERT_EQ(mediaKeyFromRawValue(c.raw), c.key);
        EXPECT_EQ(rawValue(*c.key), c.raw);
        EXPECT_EQ(toString(*c.key), c.name);
    }
}

TEST(MediaKey, ValuesOutsideSixteenToTwentyAreNoKey) {
    for (std::int32_t raw : {15, 21, 0, 1, 7, -16, 16 + 65536, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(mediaKeyFromRawValue(raw), std::nullopt);
    }
}

TEST(MediaKey, IsHashable) {
    std::unordered_set<MediaKey> keys{MediaKey::playPause, MediaKey::next, MediaKey::playPause};
    EXPECT_EQ(keys.size(), 2u);
}

}  // namespace
}  // namespace tavlo
