#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavlo {

// Splits the output of a helper tool into lines at line feeds. A line may be
// at most kMaxLineBytes long (its line feed not counted): a longer one is
// dropped, reported once as soon as it passes the limit, and splitting
// resumes after its line feed. So however long a line, no more than
// kMaxLineBytes of it is ever held.
//
// Not thread-safe: one owner feeds it, in order.
class LineSplitter {
  public:
    static constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

    // A complete line, without its line feed. Valid only during the call.
    using OnLine = std::function<void(std::string_view line)>;
    // A line passed kMaxLineBytes and is being dropped. May be empty.
    using OnDropped = std::function<void()>;

    // Appends stream bytes and hands over every line they complete, in order.
    // Bytes after the last line feed wait for the next call.
    void consume(std::string_view bytes, const OnLine& onLine, const OnDropped& onDropped);
    // The stream has ended: bytes after the last line feed are a line too.
    void finish(const OnLine& onLine);
    // Forgets a partial line, or the line being dropped.
    void reset();
    // Bytes of the partial line held.
    std::size_t bufferedBytes() const { return partial_.size(); }

    // Every line of a whole text, the last needing no line feed.
    static void forEachLine(std::string_view text, const OnLine& onLine,
                            const OnDropped& onDropped);

  private:
    std::string partial_;
    bool dropping_ = false;  // the current line passed the limit
};

}  // namespace tavlo
