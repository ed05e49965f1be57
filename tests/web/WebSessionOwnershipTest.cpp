#include "web/WebSessionOwnership.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tavlo {
namespace {

WebTabMatch tab(std::string title, std::string url = "https://www.youtube.com/watch?v=1") {
    return WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome", std::move(url),
                       std::move(title)};
}

struct JudgeCase {
    const char* name;
    std::optional<std::string> sessionTitle;
    std::optional<WebTabMatch> myTab;
    std::vector<WebTabMatch> siblings;
    WebSessionOwnership expected;
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, GivesTheVerdict) {
    const auto& c = GetParam();
    EXPECT_EQ(WebSessionOwnership::judge(c.sessionTitle, c.myTab, c.siblings).name(),
              c.expected.name());
}

const WebTabMatch kMine = tab("Blue Monday - New Order - YouTube");
const WebTabMatch kSibling = tab("Karma Police - Radiohead - YouTube", "https://youtu.be/2");

INSTANTIATE_TEST_SUITE_P(
    WebSessionOwnership, Judge,
    ::testing::Values(
        JudgeCase{"NoSiblingsIsMineWhateverTheTitles",
                  "Karma Police",
                  kMine,
                  {},
                  {WebSessionOwnership::mine}},
        JudgeCase{
            "NoSiblingsNoTitleIsMine", std::nullopt, std::nullopt, {}, {WebSessionOwnership::mine}},
        JudgeCase{"NoSessionTitleIsUnknown",
                  std::nullopt,
                  kMine,
                  {kSibling},
                  {WebSessionOwnership::unknown}},
        JudgeCase{"ShortSessionTitleIsUnknown",
                  "  B  M ",
                  kMine,
                  {kSibling},
                  {WebSessionOwnership::unknown}},
        JudgeCase{
            "ThreeLettersAreTooShort", "Blu", kMine, {kSibling}, {WebSessionOwnership::unknown}},
        JudgeCase{"FourLettersAreEnough", "Blue", kMine, {kSibling}, {WebSessionOwnership::mine}},
        JudgeCase{"OwnTabFirst", "YouTube", kMine, {kSibling}, {WebSessionOwnership::mine}},
        JudgeCase{"OnlySiblingIsOther",
                  "karma   POLICE",
                  kMine,
                  {kSibling},
                  {WebSessionOwnership::other}},
        JudgeCase{"NoOwnTabAndSiblingIsOther",
                  "Karma Police",
                  std::nullopt,
                  {kSibling},
                  {WebSessionOwnership::other}},
        JudgeCase{"NeitherIsUnknown", "Heroes", kMine, {kSibling}, {WebSessionOwnership::unknown}},
        JudgeCase{"UntitledTabsContainNothing",
                  "Heroes",
                  tab(""),
                  {tab("abc"), tab("")},
                  {WebSessionOwnership::unknown}},
        JudgeCase{"LaterSiblingIsOther",
                  "Karma Police",
                  kMine,
                  {tab("Other - YouTube"), kSibling},
                  {WebSessionOwnership::other}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WebSessionOwnership, TitleMatchIgnoresCaseAndRunsOfSpaceOnBothSides) {
    EXPECT_TRUE(
        WebSessionOwnership::titleMatches("Blue Monday - New Order - YouTube", "blue  monday"));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("BLUE\n\tMONDAY (live)", "Blue Monday"));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("blue monday - new order", "  Blue\r\nMonday  "));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("Björk — Jóga", "BJÖRK"));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("Кино — Группа крови", "ГРУППА КРОВИ"));
    // No-break and ideographic spaces are white space too.
    EXPECT_TRUE(WebSessionOwnership::titleMatches("blue monday", "Blue\u00A0Monday"));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("blue monday", "Blue\u3000\u3000Monday"));
    EXPECT_FALSE(WebSessionOwnership::titleMatches("Blue Monday", "Blue Tuesday"));
    EXPECT_FALSE(WebSessionOwnership::titleMatches("Blue", "Blue Monday"));
}

TEST(WebSessionOwnership, TitlesOfThreeCharactersOrFewerMatchNothing) {
    EXPECT_FALSE(WebSessionOwnership::titleMatches("abc", "abc"));
    EXPECT_FALSE(WebSessionOwnership::titleMatches(" a b ", "a b"));  // "a b" is three
    EXPECT_FALSE(WebSessionOwnership::titleMatches("abc - YouTube", ""));
    EXPECT_TRUE(WebSessionOwnership::titleMatches("abcd", "abcd"));
    EXPECT_FALSE(WebSessionOwnership::titleMatches("", "abcd"));
}

// Lengths count user-perceived characters: each of these is three characters
// in more than three code points and bytes, so it is too short to match.
TEST(WebSessionOwnership, LengthsCountUserPerceivedCharactersNotBytes) {
    const char* threeCharacters[] = {
        "e\u0301e\u0301e\u0301",                         // combining acute accents
        "\u00E9\u00E9\u00E9",                            // precomposed: six bytes
        "\U0001F1F8\U0001F1EA\U0001F1E9\U0001F1F0x",     // two flags and a letter
        "\U0001F469\u200D\U0001F469\u200D\U0001F467ab",  // a family (ZWJ sequence)
        "\u2764\uFE0F\u2764\uFE0Fa",                     // hearts with variation selectors
        "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FDa",     // thumbs with skin tones
        "\u1112\u1161\u11AB\u1100\u1173\u11AFa",         // two conjoining-jamo Hangul syllables
        "\uD55C\uAE00a",                                 // precomposed Hangul, then a letter
    };
    for (const char* title : threeCharacters) {
        std::string text(title);
        EXPECT_FALSE(WebSessionOwnership::titleMatches(text, text)) << text;
        EXPECT_TRUE(WebSessionOwnership::titleMatches(text + "z", text + "z")) << text;
    }
}

TEST(WebSessionOwnership, CaseNamesAndHashing) {
    EXPECT_EQ(WebSessionOwnership(WebSessionOwnership::other).name(), "other");
    std::unordered_set<WebSessionOwnership> seen{
        WebSessionOwnership::mine, WebSessionOwnership::mine, WebSessionOwnership::unknown};
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace tavlo
