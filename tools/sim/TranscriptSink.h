#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "base/LogSink.h"

namespace tavlo::sim {

// Prints the transcript: each log line with the virtual time since the start,
// its category and its message.
//
// Lines of one instant come from threads that run at once, so their arrival
// order differs from run to run. The sink holds them back and prints them in
// an order that does not: by time, then by source (Runtime::currentSource()):
// the leading sources in the order given, each with the tasks it handed to
// pools, then every other source by its key; each source's lines in the order
// it wrote them. Held lines are printed when a line of a later time
// arrives, at flush() (the session calls it whenever the simulation has
// settled) and before a line given to print().
class TranscriptSink final : public LogSink {
  public:
    // `leading`: thread names whose lines come first, in this order (where an
    // instant's work starts: the event tap, the main thread).
    TranscriptSink(std::ostream& out, WallTime start, std::vector<std::string> leading);
    void write(const LogRecord& record) override;
    // Prints a line that is not a log line (a step heading, a note) after the
    // held log lines.
    void print(double at, const std::string& line);
    // Prints the held lines.
    void flush();

  private:
    struct Held {
        double at;
        std::size_t rank;  // the leading source's place, or after them all
        std::string source;
        std::string line;
    };

    std::size_t rankOf(const std::string& source) const;

    void flushLocked();
    void printLocked(double at, const std::string& line);

    std::ostream& out_;
    WallTime start_;
    std::vector<std::string> leading_;
    std::mutex mutex_;
    std::vector<Held> held_;
};

}  // namespace tavlo::sim
