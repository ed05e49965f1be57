#include "WordSchema.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WordValues.h"

namespace tavlo::sim {
namespace {

using Kind = WordSchema::Kind;

// One schema of each rule: a required text, a quoted optional flag, a
// count, a choice, and a required value with its own missing text.
const WordSchema& schema(WordSchema::UnknownKeys unknownKeys) {
    static const WordSchema last{
        {WordSchema::required("word", Kind::text),
         WordSchema::quoted(WordSchema::optional("is", Kind::flag)), WordSchema::count(),
         WordSchema::choice("phase", {"down", "up"}, "phase is \"down\" or \"up\""),
         WordSchema::anyValue("equals", "word needs \"equals\"")}};
    static const WordSchema first{
        {WordSchema::required("word", Kind::text), WordSchema::anyValue("equals", "needs equals")},
        WordSchema::UnknownKeys::checkedFirst};
    return unknownKeys == WordSchema::UnknownKeys::checkedLast ? last : first;
}

struct SchemaCase {
    const char* json;
    const char* error;  // empty: accepted
    WordSchema::UnknownKeys unknownKeys = WordSchema::UnknownKeys::checkedLast;
};

TEST(WordSchema, ChecksTheFieldsInOrderThenTheUnknownKeys) {
    const std::vector<SchemaCase> cases{
        {R"({"word": "x", "equals": null})", ""},
        {R"({"word": "x", "equals": 1, "is": true, "count": 2, "phase": "up"})", ""},
        {R"({"equals": 1})", "word must be a text"},
        {R"({"word": 3, "equals": 1})", "word must be a text"},
        {R"({"word": "x", "is": 1, "equals": 1})", "\"is\" must be true or false"},
        {R"({"word": "x", "count": -1, "equals": 1})", "count"},
        {R"({"word": "x", "phase": "left", "equals": 1})", "phase is \"down\" or \"up\""},
        {R"({"word": "x"})", "word needs \"equals\""},
        {R"({"word": "x", "equals": 1, "extra": 1})", "unknown key \"extra\""},
        {R"({"word": 3, "extra": 1})", "word must be a text"},
        {R"({"word": 3, "extra": 1})", "unknown key \"extra\"",
         WordSchema::UnknownKeys::checkedFirst},
    };
    for (const SchemaCase& c : cases) {
        auto error = schema(c.unknownKeys)(Json::parse(c.json));
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, std::nullopt) << c.json;
        } else {
            ASSERT_TRUE(error) << c.json;
            EXPECT_NE(error->find(c.error), std::string::npos) << c.json << ": " << *error;
        }
    }
}

// A word of nested parts: its own key and a browser ("in"), then an object
// whose fields may be null, a list of objects, and a list of applications.
const WordSchema& nested() {
    static const WordSchema schema{
        {WordSchema::own(WordSchema::required("word", Kind::text)),
         WordSchema::own(WordSchema::labelled(WordSchema::required("in", Kind::text), "\"in\"")),
         WordSchema::prefixed(
             WordSchema::object(
                 "session",
                 WordSchema{{WordSchema::nullable(WordSchema::optional("album", Kind::text)),
                             WordSchema::missingAs(WordSchema::optional("title", Kind::text),
                                                   "the session needs \"title\""),
                             WordSchema::optional("elapsed", Kind::seconds)},
                            WordSchema::UnknownKeys::checkedFirst,
                            WordSchema::MissingKeys::checkedFirst}),
             "session: "),
         WordSchema::prefixed(
             WordSchema::listOf(
                 "tracks",
                 WordSchema::labelled(WordSchema::object("track", WordSchema{{WordSchema::required(
                                                                      "title", Kind::text)}}),
                                      "a track"),
                 "tracks must be a list of tracks"),
             "tracks: "),
         WordSchema::listOf("apps", WordSchema::required("app", Kind::app),
                            "apps must be a list of applications")},
        WordSchema::UnknownKeys::checkedAfterOwn};
    return schema;
}

// Messages name the part that is wrong, in the order the parts are declared;
// unknown keys come after the word's own fields and before the rest.
TEST(WordSchema, ChecksObjectsListsAndNullsWithTheirOwnMessages) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"word": "w", "in": "b"})", ""},
        {R"({"word": "w", "in": "b", "session": {"title": "t", "album": null},
             "tracks": [{"title": "a"}], "apps": ["spotify"]})",
         ""},
        {R"({"word": "w", "in": 1, "x": 1})", "\"in\" must be a text"},
        {R"({"word": "w", "in": "b", "x": 1, "session": 1})", "unknown key \"x\""},
        {R"({"word": "w", "in": "b", "session": 1})", "session must be an object"},
        {R"({"word": "w", "in": "b", "session": {"elapsed": -1}})",
         "session: the session needs \"title\""},
        {R"({"word": "w", "in": "b", "session": {"title": "t", "q": 1}})",
         "session: unknown key \"q\""},
        {R"({"word": "w", "in": "b", "session": {"title": null}})",
         "session: title must be a text"},
        {R"({"word": "w", "in": "b", "session": {"title": "t", "elapsed": -1}})",
         "session: \"elapsed\" takes a number of seconds"},
        {R"({"word": "w", "in": "b", "tracks": {}})", "tracks must be a list of tracks"},
        {R"({"word": "w", "in": "b", "tracks": [{"title": "a"}, 2]})",
         "tracks: a track must be an object"},
        {R"({"word": "w", "in": "b", "tracks": [{}]})", "tracks: title must be a text"},
        {R"({"word": "w", "in": "b", "apps": "spotify"})", "apps must be a list of applications"},
        {R"({"word": "w", "in": "b", "apps": [""]})", "an application is"},
    };
    for (const auto& [json, expected] : cases) {
        auto error = nested()(Json::parse(json));
        if (std::string(expected).empty()) {
            EXPECT_EQ(error, std::nullopt) << json;
        } else {
            ASSERT_TRUE(error) << json;
            EXPECT_EQ(error->rfind(expected, 0), 0u) << json << ": " << *error;
        }
    }
}

// What the schema accepted reads as each field's kind; absent and null read
// as none, a null is still given; a read the schema does not declare, or of
// another kind, is the word's fault.
TEST(WordValues, ReadsEachFieldAsItsKind) {
    const Json step = Json::parse(R"({"word": "w", "in": "b",
        "session": {"title": "t", "album": null, "elapsed": 1.5},
        "tracks": [{"title": "a"}, {"title": "b"}], "apps": ["spotify", "com.example.app"]})");
    ASSERT_EQ(nested()(step), std::nullopt);
    WordValues values(nested(), step);
    EXPECT_EQ(values.text("word"), "w");
    EXPECT_EQ(values.text("in", "fallback"), "b");
    std::optional<WordValues> session = values.object("session");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->text("title"), "t");
    EXPECT_EQ(session->text("album"), std::nullopt);
    EXPECT_TRUE(session->given("album"));
    EXPECT_FALSE(session->has("album"));
    EXPECT_EQ(session->seconds("elapsed"), 1.5);
    EXPECT_EQ(session->duration("elapsed"), std::chrono::milliseconds(1500));
    std::vector<std::string> titles;
    for (const WordValues& track : values.objects("tracks")) {
        titles.push_back(*track.text("title"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(values.bundleIDs("apps"),
              (std::vector<std::string>{"com.spotify.client", "com.example.app"}));

    const Json bareStep = Json::parse(R"({"word": "w", "in": "b"})");
    WordValues bare(nested(), bareStep);
    EXPECT_EQ(bare.object("session"), std::nullopt);
    EXPECT_TRUE(bare.objects("tracks").empty());
    EXPECT_FALSE(bare.given("apps"));

    EXPECT_THROW(values.text("undeclared"), std::logic_error);
    EXPECT_THROW(values.flag("word"), std::logic_error);
    EXPECT_THROW(values.bundleIDs("tracks"), std::logic_error);
}

}  // namespace
}  // namespace tavlo::sim
