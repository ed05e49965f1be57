#include "base/Logger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"

namespace tavlo {
namespace {

struct RenderCase {
    const char* name;
    std::string format;
    std::vector<LogArgument> args;
    std::string expected;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderLogFormat : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderLogFormat, RendersAsTheUnifiedLogWould) {
    const RenderCase& c = GetParam();
    EXPECT_EQ(renderLogFormat(c.format, c.args), c.expected);
}

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderLogFormat,
    ::testing::Values(
        RenderCase{"PublicText",
                   "Routing media keys to %{public}s",
                   {"Spotify"},
                   "Routing media keys to Spotify"},
        RenderCase{"PlainText", "[%s]", {"a b"}, "[a b]"},
        RenderCase{"EmptyText", "[%{public}s]", {""}, "[]"},
        RenderCase{"BoolTrue", "trusted: %{bool}d", {true}, "trusted: true"},
        RenderCase{"BoolFalse", "trusted: %{bool}d", {false}, "trusted: false"},
        RenderCase{"Int", "status %d", {std::int64_t{-1743}}, "status -1743"},
        RenderCase{"IntZero", "%d", {std::int64_t{0}}, "0"},
        RenderCase{"LongNegative", "%ld", {std::int64_t{-42}}, "-42"},
        RenderCase{"LongMax", "%ld", {kMax64}, "9223372036854775807"},
        RenderCase{"LongMin", "%ld", {kMin64}, "-9223372036854775808"},
        RenderCase{"BoolAsPlainInt", "%d", {true}, "1"},
        RenderCase{"Percent", "100%% sure", {}, "100% sure"},
        RenderCase{"PercentBeforeConversion", "%%%d", {std::int64_t{5}}, "%5"},
        RenderCase{"SeveralInOrder",
                   "%{public}s is %{bool}d after %ld s",
                   {"Music", false, std::int64_t{3}},
                   "Music is false after 3 s"},
        RenderCase{"MissingArgument", "a %d b %{public}s", {std::int64_t{1}}, "a 1 b <?>"},
        RenderCase{"NoArguments", "%{public}s", {}, "<?>"},
        RenderCase{"NumberForText", "%{public}s", {std::int64_t{7}}, "<?>"},
        RenderCase{"TextForNumber", "%d", {"7"}, "<?>"},
        RenderCase{"BoolForText", "%s", {true}, "<?>"},
        RenderCase{"MismatchStillUsesUpItsArgument", "%d then %s", {"x", "y"}, "<?> then y"},
        RenderCase{"PercentInArgumentIsNotReinterpreted",
                   "%{public}s / %d",
                   {"50%d off %{public}s %%", std::int64_t{2}},
                   "50%d off %{public}s %% / 2"},
        RenderCase{"ExtraArgumentsIgnored", "plain", {"unused"}, "plain"},
        RenderCase{"TrailingPercent", "at the end %", {}, "at the end %"},
        RenderCase{"UnclosedAnnotation", "%{public", {"x"}, "%{public"},
        RenderCase{"EmptyFormat", "", {"x"}, ""}),
    [](const ::testing::TestParamInfo<RenderCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

struct PrivacyCase {
    const char* name;
    std::string format;
    std::vector<LogArgument> args;
    std::vector<LogPrivateSpan> expected;
};

void PrintTo(const PrivacyCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderLogPrivacy : public ::testing::TestWithParam<PrivacyCase> {};

// The unified log hides dynamic text unless it is marked public, and shows
// numbers unless they are marked private; the spans say where those values are.
TEST_P(RenderLogPrivacy, MarksWherePrivateValuesWent) {
    const PrivacyCase& c = GetParam();
    std::vector<LogPrivateSpan> spans;
    renderLogFormat(c.format, c.args, &spans);
    EXPECT_EQ(spans, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderLogPrivacy,
    ::testing::Values(
        PrivacyCase{"PublicTextIsPublic", "to %{public}s", {"Spotify"}, {}},
        PrivacyCase{"PlainTextIsPrivate", "title %s!", {"Song"}, {{6, 4}}},
        PrivacyCase{
            "NumbersArePublic", "%d %ld %{bool}d", {std::int64_t{1}, std::int64_t{2}, true}, {}},
        PrivacyCase{"MarkedNumberIsPrivate", "pid %{private}d", {std::int64_t{4242}}, {{4, 4}}},
        PrivacyCase{
            "SeveralInOrder", "%s and %{public}s and %s", {"ab", "cd", "efg"}, {{0, 2}, {14, 3}}},
        PrivacyCase{"EmptyPrivateTextLeavesNoSpan", "[%s]", {""}, {}},
        PrivacyCase{"PlaceholderOfMissingPrivateTextIsPrivate", "x %s", {}, {{2, 3}}}),
    [](const ::testing::TestParamInfo<PrivacyCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(LoggerArguments, RecordsCarryThePrivateSpans) {
    ScopedContext context;
    Logger("test").info("%{public}s plays %s", "Music", "Song");
    auto records = context->log().memory().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].privateSpans, (std::vector<LogPrivateSpan>{{12, 4}}));
}

TEST(LoggerArguments, EveryArgumentKindReachesTheRenderer) {
    ScopedContext context;
    MemoryLogSink& logs = context->log().memory();
    std::string owned = "owned";
    std::string_view view = "view";
    std::size_t size = 12;
    long negative = -3;
    Logger("test").info("%{public}s %s %{public}s %ld %d %{bool}d", owned, view, "literal", size,
                        negative, true);
    EXPECT_EQ(logs.messages("test"), std::vector<std::string>{"owned view literal 12 -3 true"});
}

class LoggerRouting : public ::testing::Test {
  protected:
    ScopedContext context;
    MemoryLogSink& logs = context->log().memory();
};

TEST_F(LoggerRouting, RecordsCarryTheSubsystemCategoryAndLevel) {
    Logger panel("panel");
    Logger adapter("adapter");
    panel.debug("d");
    panel.info("i %d", 1);
    adapter.error("e %{public}s", "x");

    auto records = logs.records();
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) {
        EXPECT_EQ(r.subsystem, "app.tavlo.Tavlo");
    }
    EXPECT_EQ(records[0].category, "panel");
    EXPECT_EQ(records[0].level, LogLevel::debug);
    EXPECT_EQ(records[0].message, "d");
    EXPECT_EQ(records[1].level, LogLevel::info);
    EXPECT_EQ(records[1].message, "i 1");
    EXPECT_EQ(records[2].category, "adapter");
    EXPECT_EQ(records[2].level, LogLevel::error);
    EXPECT_EQ(records[2].message, "e x");

    EXPECT_EQ(logs.messages("panel"), (std::vector<std::string>{"d", "i 1"}));
    EXPECT_EQ(logs.messages(), (std::vector<std::string>{"d", "i 1", "e x"}));
    EXPECT_EQ(logs.count("i 1"), 1u);
    EXPECT_FALSE(logs.contains("i"));
}

TEST_F(LoggerRouting, MinimumLevelDropsLowerLevels) {
    Logger log("now-playing");
    context->log().setMinimumLevel(LogLevel::info);
    log.debug("dropped");
    log.info("kept info");
    log.error("kept error");
    context->log().setMinimumLevel(LogLevel::error);
    log.info("dropped too");
    log.error("kept last");
    EXPECT_EQ(logs.messages("now-playing"),
              (std::vector<std::string>{"kept info", "kept error", "kept last"}));
}

TEST_F(LoggerRouting, EachContextKeepsItsOwnLines) {
    Logger log("coordinator");
    log.info("outer");
    {
        ScopedContext inner;
        log.info("inner");
        EXPECT_EQ(inner->log().memory().messages(), std::vector<std::string>{"inner"});
    }
    log.info("outer again");
    EXPECT_EQ(logs.messages(), (std::vector<std::string>{"outer", "outer again"}));
}

// A program that runs for weeks logs a line on every poll: the memory keeps
// the most recent records only, in order.
TEST(MemoryLog, KeepsABoundedRingOfTheNewestRecords) {
    MemoryLogSink sink(3);
    for (int i = 1; i <= 5; ++i) {
        LogRecord record;
        record.message = "line " + std::to_string(i);
        sink.write(record);
    }
    EXPECT_EQ(sink.messages(), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    EXPECT_FALSE(sink.contains("line 2"));
    EXPECT_EQ(sink.count("line 5"), 1u);
    sink.clear();
    EXPECT_TRUE(sink.records().empty());
}

TEST(MemoryLog, TheContextsMemoryIsBounded) {
    ScopedContext context;
    context->log().removeAll();
    Logger log("test");
    for (std::size_t i = 0; i < MemoryLogSink::kDefaultCapacity + 10; ++i) {
        log.info("poll %ld", static_cast<long>(i));
    }
    auto messages = context->log().memory().messages();
    ASSERT_EQ(messages.size(), MemoryLogSink::kDefaultCapacity);
    EXPECT_EQ(messages.front(), "poll 10");
    EXPECT_EQ(messages.back(), "poll " + std::to_string(MemoryLogSink::kDefaultCapacity + 9));
}

TEST(LoggerWithoutContext, LoggingIsHarmless) {
    ASSERT_FALSE(Context::hasCurrent());
    Logger("coordinator").error("nobody listens %d", 1);
}

}  // namespace
}  // namespace tavlo
