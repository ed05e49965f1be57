#include "base/LineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/LongText.h"

namespace tavlo {
namespace {

constexpr std::size_t kMax = LineSplitter::kMaxLineBytes;

// The chunks and lines name their long runs (support/LongText.h): "{full}", a
// line at the limit, and "{half}".
struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::size_t dropped;
    std::size_t buffered;  // bytes held after the last chunk
};

std::string expand(std::string text) {
    return expandRuns(std::move(text), {{"{full}", kMax, 'x'}, {"{half}", kMax / 2, 'y'}});
}

std::vector<std::string> expand(const std::vector<std::string>& texts) {
    std::vector<std::string> expanded;
    for (const auto& text : texts) {
        expanded.push_back(expand(text));
    }
    return expanded;
}

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, HandsOverCompleteLinesAndDropsLongOnes) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    std::size_t dropped = 0;
    for (const auto& chunk : expand(GetParam().chunks)) {
        splitter.consume(
            chunk, [&](std::string_view line) { lines.emplace_back(line); }, [&] { ++dropped; });
        EXPECT_LE(splitter.bufferedBytes(), kMax);
    }
    EXPECT_EQ(lines, expand(GetParam().lines));
    EXPECT_EQ(dropped, GetParam().dropped);
    EXPECT_EQ(splitter.bufferedBytes(), GetParam().buffered);
}

INSTANTIATE_TEST_SUITE_P(
    LineSplitter, Split,
    ::testing::Values(
        SplitCase{"LinesAcrossChunks", {"ab", "c\nd", "\ne"}, {"abc", "d"}, 0, 1},
        SplitCase{"EmptyLinesCount", {"\n\na\n"}, {"", "", "a"}, 0, 0},
        SplitCase{"ALineAtTheLimitIsKept", {"{full}", "\nnext\n"}, {"{full}", "next"}, 0, 0},
        SplitCase{"ALineOneByteOverIsDroppedAndTheNextKept", {"{full}x\nnext\n"}, {"next"}, 1, 0},
        SplitCase{"ALineOverTheLimitInManyChunksIsReportedOnce",
                  {"{half}", "{half}", "{half}", "{half}", "tail\nnext\n"},
                  {"next"},
                  1,
                  0},
        SplitCase{"AnEndlessLineHoldsNothing", {"{half}", "{half}", "{half}", "{half}"}, {}, 1, 0},
        SplitCase{"EachLongLineIsReported", {"{full}x\n{full}x\nlast"}, {}, 2, 4}),
    [](const ::testing::TestParamInfo<SplitCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(LineSplitter, WholeTextEndsWithItsLastLineAndResetForgetsADroppedLine) {
    std::vector<std::string> lines;
    auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    LineSplitter::forEachLine("a\n\nb", keep, {});
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));

    lines.clear();
    LineSplitter splitter;
    splitter.consume(expand("{full}x"), keep, {});
    splitter.reset();
    splitter.consume("fresh\n", keep, {});
    EXPECT_EQ(lines, std::vector<std::string>{"fresh"});
}

}  // namespace
}  // namespace tavlo
