#include "base/LineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo {
namespace {

constexpr std::size_t kMax = LineSplitter::kMaxLineBytes;

struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::size_t dropped;
    std::size_t buffered;  // bytes held after the last chunk
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, HandsOverCompleteLinesAndDropsLongOnes) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    std::size_t dropped = 0;
    for (const auto& chunk : GetParam().chunks) {
        splitter.consume(
            chunk, [&](std::string_view line) { lines.emplace_back(line); }, [&] { ++dropped; });
        EXPECT_LE(splitter.bufferedBytes(), kMax);
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(dropped, GetParam().dropped);
    EXPECT_EQ(splitter.bufferedBytes(), GetParam().buffered);
}

const std::string kFull(kMax, 'x');
const std::string kHalf(kMax / 2, 'y');

INSTANTIATE_TEST_SUITE_P(
    LineSplitter, Split,
    ::testing::Values(
        SplitCase{"LinesAcrossChunks", {"ab", "c\nd", "\ne"}, {"abc", "d"}, 0, 1},
        SplitCase{"EmptyLinesCount", {"\n\na\n"}, {"", "", "a"}, 0, 0},
        SplitCase{"ALineAtTheLimitIsKept", {kFull, "\nnext\n"}, {kFull, "next"}, 0, 0},
        SplitCase{"ALineOneByteOverIsDroppedAndTheNextKept", {kFull + "x\nnext\n"}, {"next"}, 1, 0},
        SplitCase{"ALineOverTheLimitInManyChunksIsReportedOnce",
                  {kHalf, kHalf, kHalf, kHalf, "tail\nnext\n"},
                  {"next"},
                  1,
                  0},
        SplitCase{"AnEndlessLineHoldsNothing", {kHalf, kHalf, kHalf, kHalf}, {}, 1, 0},
        SplitCase{"EachLongLineIsReported", {kFull + "x\n" + kFull + "x\nlast"}, {}, 2, 4}),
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
    splitter.consume(kFull + "x", keep, {});
    splitter.reset();
    splitter.consume("fresh\n", keep, {});
    EXPECT_EQ(lines, std::vector<std::string>{"fresh"});
}

}  // namespace
}  // namespace tavlo
