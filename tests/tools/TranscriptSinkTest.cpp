#include "TranscriptSink.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlo::sim {
namespace {

class TranscriptOrder : public ::testing::Test {
  protected:
    WallTime start{};
    std::ostringstream out;
    TranscriptSink sink{out, start, {"tap", "main"}};

    void write(double at, const std::string& source, const std::string& message) {
        LogRecord record;
        record.time = start + std::chrono::duration_cast<WallTime::duration>(seconds(at));
        record.category = "c";
        record.message = message;
        record.source = source;
        sink.write(record);
    }
};

TEST_F(TranscriptOrder, LinesOfOneInstantFollowTheirSourcesNotTheirArrival) {
    write(1, "queue.b", "b1");
    write(1, "main/000001", "main task");
    write(1, "queue.a", "a1");
    write(1, "main", "main1");
    write(1, "queue.b", "b2");
    write(1, "tap", "tap1");
    write(1, "queue.a/000000", "a task");
    EXPECT_EQ(out.str(), "") << "an instant's lines wait until it is over";
    sink.flush();
    EXPECT_EQ(out.str(),
              "    1.000  [c] tap1\n"
              "    1.000  [c] main1\n"
              "    1.000  [c] main task\n"
              "    1.000  [c] a1\n"
              "    1.000  [c] a task\n"
              "    1.000  [c] b1\n"
              "    1.000  [c] b2\n");
}

TEST_F(TranscriptOrder, ALaterLineOrAPrintedLineEndsTheInstant) {
    write(1, "queue", "first");
    write(2, "main", "later");
    EXPECT_EQ(out.str(), "    1.000  [c] first\n");
    sink.print(2, "-- heading");
    write(2, "main", "after the heading");
    sink.flush();
    EXPECT_EQ(out.str(),
              "    1.000  [c] first\n"
              "    2.000  [c] later\n"
              "    2.000  -- heading\n"
              "    2.000  [c] after the heading\n");
}

}  // namespace
}  // namespace tavlo::sim
