#include <string>

#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimImageDecoder.h"
#include "base/Base64.h"
#include "base/Json.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

std::shared_ptr<const Image> noArtwork(std::optional<std::string_view>) {
    return nullptr;
}

Json complete() {
    return Json{
        {"bundleIdentifier", "com.spotify.client"}, {"title", "Heroes"}, {"playing", false}};
}

struct RequiredCase {
    const char* name;
    const char* key;
    Json value;  // null: the key is removed
};

class RequiredFields : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(RequiredFields, WithoutThemThereIsNoSnapshot) {
    Json state = complete();
    if (GetParam().value.is_null()) {
        state.erase(GetParam().key);
    } else {
        state[GetParam().key] = GetParam().value;
    }
    EXPECT_FALSE(AdapterNowPlaying::snapshotFrom(state, noArtwork));
}

INSTANTIATE_TEST_SUITE_P(AdapterNowPlaying, RequiredFields,
                         ::testing::Values(RequiredCase{"NoBundle", "bundleIdentifier", nullptr},
                                           RequiredCase{"NumericBundle", "bundleIdentifier", 7},
                                           RequiredCase{"NoTitle", "title", nullptr},
                                           RequiredCase{"EmptyTitle", "title", ""},
                                           RequiredCase{"NumericTitle", "title", 1},
                                           RequiredCase{"NoPlaying", "playing", nullptr},
                                           RequiredCase{"PlayingAsText", "playing", "true"},
                                           RequiredCase{"PlayingAsNumber", "playing", 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AdapterNowPlayingRules, OptionalFieldsOfTheWrongTypeAreAbsent) {
    Json state = complete();
    state["bundleIdentifier"] = "";  // any text will do
    state["parentApplicationBundleIdentifier"] = 3;
    state["artist"] = false;
    state["album"] = Json::array();
    state["elapsedTime"] = "12";
    state["duration"] = 200;  // a whole number is a number
    int decoderCalls = 0;
    auto snapshot = AdapterNowPlaying::snapshotFrom(state, [&](auto text) {
        ++decoderCalls;
        EXPECT_FALSE(text);
        return nullptr;
    });
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(decoderCalls, 1);  // called also without artwork text
    EXPECT_EQ(snapshot->bundleID, "");
    EXPECT_FALSE(snapshot->parentBundleID);
    EXPECT_EQ(snapshot->artist, "");
    EXPECT_FALSE(snapshot->album);
    EXPECT_FALSE(snapshot->elapsedTime);
    EXPECT_EQ(snapshot->duration, 200.0);
    EXPECT_FALSE(snapshot->isPlaying);
}

TEST(AdapterNowPlayingRules, ApplyingDiffsAndReplacements) {
    Json state{{"a", 1}, {"b", 2}, {"c", 3}};
    Json diffed =
        AdapterNowPlaying::applying(Json{{"a", nullptr}, {"b", 20}, {"d", 4}}, true, state);
    EXPECT_EQ(diffed, (Json{{"b", 20}, {"c", 3}, {"d", 4}}));
    Json replaced = AdapterNowPlaying::applying(Json{{"d", 4}}, false, state);
    EXPECT_EQ(replaced, (Json{{"d", 4}}));
    // Removing a key that is not there is harmless.
    EXPECT_EQ(AdapterNowPlaying::applying(Json{{"z", nullptr}}, true, Json::object()),
              Json::object());
}

TEST(AdapterNowPlayingSnapshot, EqualityComparesWhetherThereIsArtworkNotThePicture) {
    AdapterNowPlayingSnapshot a{
        "com.spotify.client", std::nullopt, "Heroes", "Bowie", "Heroes", true, 1.0, 200.0, nullptr};
    AdapterNowPlayingSnapshot b = a;
    EXPECT_EQ(a, b);
    a.artwork = std::make_shared<const Image>(Image{1, 1, "x"});
    EXPECT_NE(a, b);
    b.artwork = std::make_shared<const Image>(Image{2, 2, "y"});
    EXPECT_EQ(a, b);
    b.elapsedTime = std::nullopt;
    EXPECT_NE(a, b);
    b = a;
    b.parentBundleID = "com.google.Chrome";
    EXPECT_NE(a, b);
}

class DefaultArtworkDecoder : public SimFixture {};

TEST_F(DefaultArtworkDecoder, DecodesStrictBase64Images) {
    auto image = AdapterNowPlaying::decodeArtwork(encodeBase64(SimImageDecoder::pngBytes(8, 4)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 8);
    EXPECT_FALSE(AdapterNowPlaying::decodeArtwork(std::nullopt));
    EXPECT_FALSE(AdapterNowPlaying::decodeArtwork(encodeBase64("plain text")));
    std::string spaced = encodeBase64(SimImageDecoder::pngBytes(8, 4));
    spaced.insert(8, "\n");
    EXPECT_FALSE(AdapterNowPlaying::decodeArtwork(spaced));
}

}  // namespace
}  // namespace tavlo
