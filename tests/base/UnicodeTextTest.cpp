#include "base/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo {
namespace {

struct CountCase {
    const char* text;
    std::size_t clusters;
    const char* what;
};

const CountCase kCountCases[] = {
    {"", 0, "empty"},
    {"abc", 3, "ASCII"},
    {"\r\n", 1, "CR LF is one"},
    {"\n\r", 2, "LF CR is two"},
    {"a\u0301", 1, "letter and combining acute"},
    {"e\u0301\u0302\u0323x", 2, "several marks on one letter"},
    {"\u0301a", 2, "a mark at the start stands alone"},
    {"\u00E9", 1, "precomposed"},
    {"o\u031B\u0300", 1, "Vietnamese letter with two combining marks"},
    {"\U0001F469\U0001F3FD\u200D\U0001F4BB", 1, "ZWJ sequence with a skin tone"},
    {"\u0915\u093F", 1, "Devanagari consonant and vowel sign"},
    {"\u0E01\u0E33", 1, "Thai consonant and spacing mark"},
    {"\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1, "family ZWJ sequence"},
    {"\U0001F3F3\uFE0F\u200D\U0001F308", 1, "rainbow flag: selector and ZWJ"},
    {"a\u200D\U0001F600", 2, "ZWJ after a letter does not join"},
    {"\u2764\uFE0F", 1, "heart and variation selector"},
    {"\U0001F44D\U0001F3FD", 1, "emoji modifier"},
    {"\U0001F1F8\U0001F1EA", 1, "one flag"},
    {"\U0001F1F8\U0001F1EA\U0001F1E9\U0001F1F0", 2, "two flags"},
    {"\U0001F1F8\U0001F1EA\U0001F1E9", 2, "a flag and a lone indicator"},
    {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", 1,
     "tag sequence (Scotland)"},
    {"1\uFE0F\u20E3", 1, "keycap"},
    {"\u1112\u1161\u11AB", 1, "conjoining jamo L V T"},
    {"\u1112\u1161\u11AB\u1100\u1173\u11AF", 2, "two jamo syllables"},
    {"\uD55C\uAE00", 2, "two precomposed syllables"},
    {"\uAC00\u11A8", 1, "LV syllable and trailing jamo"},
    {"\u1100\uAC00", 1, "leading jamo and LV syllable"},
    {"a\u00ADb", 3, "soft hyphen is a control"},
    {"\xFF\xFE", 2, "ill-formed bytes count one each"},
    {"a\xE2\x82", 3, "truncated sequence"},
    {"\xC0\xAF", 2, "overlong encoding"},
};

class GraphemeCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(GraphemeCount, CountsUserPerceivedCharacters) {
    EXPECT_EQ(graphemeCount(GetParam().text), GetParam().clusters) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(UnicodeText, GraphemeCount, ::testing::ValuesIn(kCountCases),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(UnicodeText, LowercasedCoversCommonScripts) {
    EXPECT_EQ(lowercased("Hello WORLD 123"), "hello world 123");
    EXPECT_EQ(lowercased("ÀÉÎÕÜ ÆØÅ Þ ×"), "àéîõü æøå þ ×");
    EXPECT_EQ(lowercased("ŁÓDŹ ŠKODA Ÿ"), "łódź škoda ÿ");
    EXPECT_EQ(lowercased("ΑΘΗΝΑ Ά"), "αθηνα ά");
    EXPECT_EQ(lowercased("МОСКВА Ёж"), "москва ёж");
    EXPECT_EQ(lowercased("ԱՐԱՄ"), "արամ");
    EXPECT_EQ(lowercased("TIẾNG VIỆT"), "tiếng việt");
    EXPECT_EQ(lowercased("ＡＢＣ"), "ａｂｃ");
    EXPECT_EQ(lowercased("日本語 \U0001F600"), "日本語 \U0001F600");
    EXPECT_EQ(lowercased("A\xFF"
                         "B"),
              "a\xFF"
              "b");
}

struct TextCase {
    const char* text;
    const char* expected;
    const char* what;
};

class FullLowerCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(FullLowerCase, LowerCasesEveryScript) {
    EXPECT_EQ(lowercased(GetParam().text), GetParam().expected) << GetParam().what;
    std::string inPlace = GetParam().text;
    lowercase(inPlace);
    EXPECT_EQ(inPlace, GetParam().expected) << GetParam().what << ", in place";
}

INSTANTIATE_TEST_SUITE_P(
    UnicodeText, FullLowerCase,
    ::testing::ValuesIn(std::vector<TextCase>{
        {"\u01A0N GI\u1EDCI", "\u01A1n gi\u1EDDi", "Vietnamese horn letters"},
        {"\u0110\u00C0 N\u1EB4NG", "\u0111\u00E0 n\u1EB5ng", "Vietnamese stroke and tone marks"},
        {"\u0218TEFAN \u021AEPE\u0218", "\u0219tefan \u021Bepe\u0219", "Romanian comma below"},
        {"STRA\u00DFE \u1E9E", "stra\u00DFe \u00DF", "German sharp s stays; capital becomes it"},
        {"\u039F\u0394\u039F\u03A3 \u03A3\u039F\u03A6\u039F\u03A3",
         "\u03BF\u03B4\u03BF\u03C2 \u03C3\u03BF\u03C6\u03BF\u03C2",
         "Greek capital sigma: final at a word's end"},
        {"\u0130STANBUL I", "i\u0307stanbul i", "dotted capital I, not tailored to Turkish"},
        {"\u01C4 \u0187 \u0243", "\u01C6 \u0188 \u0180", "Latin Extended-B"},
        {"\u10A0\u10A1", "\u2D00\u2D01", "Georgian"},
        {"\U00010400", "\U00010428", "Deseret, beyond the basic plane"},
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3",
         "ill-formed bytes kept as they were"},
    }));

class CanonicalComposition : public ::testing::TestWithParam<TextCase> {};

TEST_P(CanonicalComposition, GivesEquivalentTextsTheSameBytes) {
    EXPECT_EQ(composed(GetParam().text), GetParam().expected) << GetParam().what;
    EXPECT_EQ(composed(GetParam().expected), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(UnicodeText, CanonicalComposition,
                         ::testing::ValuesIn(std::vector<TextCase>{
                             {"e\u0301", "\u00E9", "letter and combining acute"},
                             {"o\u031B\u0300", "\u1EDD", "Vietnamese horn and grave"},
                             {"q\u0307\u0323", "q\u0323\u0307", "marks put in canonical order"},
                             {"S\u0326", "\u0218", "Romanian comma below"},
                             {"\u1100\u1161", "\uAC00", "conjoining jamo become a syllable"},
                             {"\u212B", "\u00C5", "the Angstrom sign is the letter"},
                             {"abc", "abc", "ASCII unchanged"},
                             {"e\xFF\u0301", "e\xFF\u0301",
                              "an ill-formed byte between stays between"},
                         }));

TEST(UnicodeText, SplitAtWhitespaceDropsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(splitAtWhitespace("  a  b\t\nc  "), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(splitAtWhitespace("a\u00A0b\u2028c\u3000d\u0085e"),
              (Pieces{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(splitAtWhitespace(" \r\n "), Pieces{});
    EXPECT_EQ(splitAtWhitespace(""), Pieces{});
    // A zero-width space is not white space.
    EXPECT_EQ(splitAtWhitespace("a\u200Bb"), (Pieces{"a\u200Bb"}));
}

}  // namespace
}  // namespace tavlo
