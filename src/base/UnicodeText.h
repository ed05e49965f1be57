#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// Text operations on UTF-8 that follow the Unicode rules closely enough for
// titles and host names, without a Unicode library. A byte that is not part
// of a well-formed sequence counts as one character of its own (U+FFFD) and is
// kept as it is. Pure; safe from any thread.

// Lower case for ASCII, Latin-1, Latin Extended-A and Additional, Greek,
// Cyrillic, Armenian and full-width Latin; other characters are unchanged.
std::string lowercased(std::string_view text);

// The pieces between runs of white space and line breaks (the Unicode
// White_Space characters: spaces, tabs, CR, LF, NEL, no-break and ideographic
// spaces, line and paragraph separators ...); no piece is empty.
std::vector<std::string_view> splitAtWhitespace(std::string_view text);

// The number of user-perceived characters: extended grapheme clusters after
// the default segmentation rules (CR LF, controls, Hangul syllables, combining
// marks and spacing marks, zero-width joiner emoji sequences, variation
// selectors, emoji modifiers and tags, regional-indicator pairs).
std::size_t graphemeCount(std::string_view text);

// The text with every byte that is not part of a well-formed sequence replaced
// by U+FFFD, as output of unknown encoding is decoded for display and logs.
std::string validUtf8(std::string_view text);

}  // namespace tavlo
