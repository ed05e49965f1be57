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

struct TitleCase {
    const char* name;
    const char* tab;
    const char* session;
    bool matches;
};

class TitleMatch : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleMatch, FollowsFullLowerCaseAndCanonicalEquivalence) {
    EXPECT_EQ(WebSessionOwnership::titleMatches(GetParam().tab, GetParam().session),
              GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Unicode, TitleMatch,
    ::testing::Values(
        TitleCase{"Vietnamese", "\u01A1n gi\u1EDDi - YouTube", "\u01A0N GI\u1EDCI", true},
        TitleCase{"RomanianCommaBelow", "\u0219i \u021Bara mea", "\u0218I \u021AARA", true},
        TitleCase{"RomanianCedillaIsAnotherLetter", "\u015Fi \u0163ara", "\u0218I \u021AARA",
                  false},
        TitleCase{"CapitalSharpS", "stra\u00DFe der lieder", "STRA\u1E9EE", true},
        TitleCase{"SharpSIsNotDoubleS", "stra\u00DFe", "STRASSE", false},
        TitleCase{"GreekFinalSigma", "\u03BF\u03B4\u03BF\u03C2 live", "\u039F\u0394\u039F\u03A3",
                  true},
        TitleCase{"DottedCapitalI", "i\u0307stanbul", "\u0130STANBUL", true},
        TitleCase{"DecomposedTabPrecomposedSession", "Cafe\u0301 del Mar", "CAF\u00C9 DEL", true},
        TitleCase{"PrecomposedTabDecomposedSession", "caf\u00E9 del mar", "CAFE\u0301 DEL", true},
        TitleCase{"DecomposedCapitalSession", "\u1EDD\u1EDD\u1EDD\u1EDD",
                  "O\u031B\u0300O\u031B\u0300O\u031B\u0300O\u031B\u0300", true},
        TitleCase{"MarksInAnotherCanonicalOrder", "q\u0323\u0307 song", "Q\u0307\u0323 SONG", true},
        TitleCase{"AccentIsNotTheBareLetter", "cafe del mar", "caf\u00E9 del", false}),
    [](const auto& param) { return std::string(param.param.name); });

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
