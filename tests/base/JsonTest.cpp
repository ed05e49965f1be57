#include "base/Json.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        out.append(part);
    }
    return out;
}

// What the library makes of the text by itself; none when it rejects it.
std::optional<Json> reference(const std::string& text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

// Long strings are lifted out before parsing; the result must be the one the
// library gives for the whole text, valid or not.
TEST(ParseJson, LongStringsParseAsTheLibraryParsesThem) {
    const std::string a(5000, 'A');
    const std::string b(8192, 'b');
    const std::string base64 = cat({std::string(6000, 'Q'), "+/9="});
    std::string accented;
    for (int i = 0; i < 3000; ++i) {
        accented += "\xC3\xA9";
    }
    const std::vector<std::string> texts = {
        cat({"{\"a\":\"", a, "\"}"}),
        cat({"[\"", a, "\",\"x\",\"", b, "\"]"}),
        cat({"{\"", a, "\":1,\"k\":\"", b, "\"}"}),
        cat({"{\"payload\":{\"title\":\"t \\\"q\\\" \\u00e9\",\"artworkData\":\"", base64,
             "\",\"n\":[1,2.5,-3,1e400,18446744073709551615,null,true,false,{},[]]},\"diff\":"
             "true}"}),
        cat({"\"", a, "\""}),
        cat({"  {\"a\" : \"", a, "\" , \"b\":\"", b, "\" }  "}),
        cat({"{\"a\":\"", a, "\",\"a\":\"", b, "\"}"}),         // the last duplicate wins
        cat({"{\"a\":\"", a.substr(0, 100), "\\n", a, "\"}"}),  // an escape: not lifted
        cat({"{\"a\":\"", accented, "\"}"}),                    // not ASCII: not lifted
        cat({"{\"a\":\"", a, "\",}"}),                          // trailing comma
        cat({"{\"a\":\"", a, "\"} x"}),                         // trailing text
        cat({"{\"a\":\"", a, "\""}),                            // unclosed object
        cat({"{\"a\":\"", a}),                                  // unterminated string
        cat({"{\"a\":\"", a, "\t\"}"}),                         // raw tab inside a string
        cat({"{\"a\":\"", a, "\xFF\"}"}),                       // ill-formed UTF-8
        cat({"{\"", a, "\"}"}),                                 // a key without a value
        cat({"[", std::string(3000, '1'), "]"}),                // long, but no long string
    };
    for (const auto& text : texts) {
        auto expected = reference(text);
        auto parsed = parseJson(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text.substr(0, 60);
        if (expected) {
            EXPECT_EQ(*parsed, *expected) << text.substr(0, 60);
        }
    }
}

// Whatever the source, a value nested deeper than the limit is refused before
// the library builds it; brackets inside strings do not count.
TEST(ParseJson, NestingDeeperThanTheLimitIsRefused) {
    auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(parseJson(nested(kJsonDepthLimit)));
    EXPECT_FALSE(parseJson(nested(kJsonDepthLimit + 1)));
    EXPECT_FALSE(parseJson(nested(200000)));
    EXPECT_FALSE(parseJsonObject("{\"a\": " + nested(kJsonDepthLimit) + "}"));
    EXPECT_TRUE(parseJsonObject("{\"a\": \"" + std::string(1000, '[') + "\"}"));
}

TEST(JsonNestingDepth, CountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    const std::vector<Case> cases = {
        {"42", 0},
        {"\"[{[{\"", 0},
        {"[]", 1},
        {"{\"a\": [1, {\"b\": []}], \"c\": {}}", 4},
        {"[[], [], []]", 2},
        {"{\"k\\\"[\": \"\\\\\", \"v\": [[]]}", 3},
        {std::string(100000, '[') + std::string(100000, ']'), 100000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonNestingDepth(c.text), c.depth) << c.text.substr(0, 40);
    }
}

}  // namespace
}  // namespace tavlo
