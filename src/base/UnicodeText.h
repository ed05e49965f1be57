#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// Text operations on UTF-8 after the Unicode rules, through ICU, for titles
// and host names. A byte that is not part of a well-formed sequence counts as
// one character of its own (U+FFFD) and is kept as it is. Pure; safe from any
// thread.

// The full lower case, not tailored to a language: every script, characters
// whose lower case is longer ("İ" gives "i" and a combining dot above), and a
// capital sigma that ends a word becomes "ς".
std::string lowercased(std::string_view text);
// The same in place: ASCII text keeps its buffer.
void lowercase(std::string& text);

// The canonical composition (NFC): texts that are canonically equivalent,
// such as a precomposed accented letter and the letter followed by its
// combining accent, give the same bytes.
std::string composed(std::string_view text);

// The pieces between runs of white space and line breaks (the Unicode
// White_Space characters: spaces, tabs, CR, LF, NEL, no-break and ideographic
// spaces, line and paragraph separators ...); no piece is empty.
std::vector<std::string_view> splitAtWhitespace(std::string_view text);

// The number of user-perceived characters: extended grapheme clusters after
// the default segmentation rules (CR LF, combining and spacing marks, Hangul
// syllables, emoji sequences, regional-indicator pairs ...).
std::size_t graphemeCount(std::string_view text);

// The text with every byte that is not part of a well-formed sequence replaced
// by U+FFFD, as output of unknown encoding is decoded for display and logs.
std::string validUtf8(std::string_view text);

}  // namespace tavlo
