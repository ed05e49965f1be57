#include "base/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo {
namespace {

TEST(ParseJson, ReadsAnyJsonValue) {
    auto object = parseJson(R"({"results": [{"trackName": "One", "n": 5}], "ok": true})");
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["results"][0]["trackName"], "One");
    EXPECT_EQ((*object)["results"][0]["n"], 5);
    EXPECT_EQ((*object)["ok"], true);

    EXPECT_EQ(parseJson("[1, 2]"), Json::array({1, 2}));
    EXPECT_EQ(parseJson(" 42 "), Json(42));
    EXPECT_EQ(parseJson("null"), Json(nullptr));
}

TEST(ParseJson, BadInputGivesNothingAndNeverThrows) {
    for (std::string text :
         {"", "   ", "{", "{\"a\": }", "{} trailing", "{'a': 1}", "nul", "\"\xFF\xFE\"", "[1,]"}) {
        EXPECT_EQ(parseJson(text), std::nullopt) << text;
        EXPECT_EQ(parseJsonObject(text), std::nullopt) << text;
    }
}

TEST(ParseJsonObject, AcceptsOnlyAnObject) {
    auto object = parseJsonObject(R"({"title": "T", "nested": {"a": [1]}})");
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["nested"]["a"][0], 1);
    EXPECT_TRUE(parseJsonObject("{}"));

    for (std::string text : {"[{\"a\": 1}]", "\"text\"", "1", "true", "null"}) {
        EXPECT_TRUE(parseJson(text)) << text;
        EXPECT_EQ(parseJsonObject(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tavlo
