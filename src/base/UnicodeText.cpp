#include "base/UnicodeText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace tavlo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // bytes taken; 1 for an ill-formed byte
};

// Decodes the sequence at `i`; an ill-formed one yields U+FFFD for one byte.
Decoded decodeAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    if (i + length > text.size()) {
        return {kReplacement, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            return {kReplacement, 1};
        }
        cp = cp << 6 | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {kReplacement, 1};
    }
    return {cp, length};
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool inRange(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

// Upper-case letters whose lower case is the next code point (even/odd pairs).
bool isPairedUpper(char32_t cp) {
    bool even = cp % 2 == 0;
    return (even && (inRange(cp, 0x0100, 0x012F) || inRange(cp, 0x0132, 0x0137) ||
                     inRange(cp, 0x014A, 0x0177) || inRange(cp, 0x0460, 0x0481) ||
                     inRange(cp, 0x048A, 0x04BF) || inRange(cp, 0x04D0, 0x052F) ||
                     inRange(cp, 0x1E00, 0x1E95) || inRange(cp, 0x1EA0, 0x1EFF))) ||
           (!even && (inRange(cp, 0x0139, 0x0148) || inRange(cp, 0x0179, 0x017E) ||
                      inRange(cp, 0x04C1, 0x04CE)));
}

char32_t toLower(char32_t cp) {
    if (inRange(cp, 'A', 'Z') || (inRange(cp, 0x00C0, 0x00DE) && cp != 0x00D7) ||
        inRange(cp, 0x0391, 0x03A1) || inRange(cp, 0x03A3, 0x03AB) || inRange(cp, 0x0410, 0x042F) ||
        inRange(cp, 0xFF21, 0xFF3A)) {
        return cp + 32;
    }
    if (isPairedUpper(cp)) {
        return cp + 1;
    }
    if (inRange(cp, 0x0400, 0x040F)) {
        return cp + 80;
    }
    if (inRange(cp, 0x0531, 0x0556)) {
        return cp + 48;
    }
    if (inRange(cp, 0x0388, 0x038A)) {
        return cp + 37;
    }
    if (inRange(cp, 0x038E, 0x038F)) {
        return cp + 63;
    }
    switch (cp) {
        case 0x0178:
            return 0x00FF;
        case 0x0386:
            return 0x03AC;
        case 0x038C:
            return 0x03CC;
        case 0x04C0:
            return 0x04CF;
        default:
            return cp;
    }
}

bool isWhitespace(char32_t cp) {
    return inRange(cp, 0x0009, 0x000D) || cp == 0x0020 || cp == 0x0085 || cp == 0x00A0 ||
           cp == 0x1680 || inRange(cp, 0x2000, 0x200A) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// ---- Grapheme cluster boundaries -------------------------------------------

enum class Break : std::uint8_t {
    other,
    cr,
    lf,
    control,
    extend,  // combining, enclosing and spacing marks, variation selectors, ZWNJ
    zwj,
    regionalIndicator,
    prepend,
    l,
    v,
    t,
    lv,
    lvt,
    pictographic,
};

struct BreakRange {
    char32_t lo;
    char32_t hi;
    Break value;
};

// Sorted and disjoint. Marks of the scripts in common use; spacing marks are
// folded into `extend`, as both keep a cluster going.
constexpr BreakRange kRanges[] = {
    {0x0000, 0x0009, Break::control},
    {0x000A, 0x000A, Break::lf},
    {0x000B, 0x000C, Break::control},
    {0x000D, 0x000D, Break::cr},
    {0x000E, 0x001F, Break::control},
    {0x007F, 0x009F, Break::control},
    {0x00A9, 0x00A9, Break::pictographic},
    {0x00AD, 0x00AD, Break::control},
    {0x00AE, 0x00AE, Break::pictographic},
    {0x0300, 0x036F, Break::extend},
    {0x0483, 0x0489, Break::extend},
    {0x0591, 0x05BD, Break::extend},
    {0x05BF, 0x05BF, Break::extend},
    {0x05C1, 0x05C2, Break::extend},
    {0x05C4, 0x05C5, Break::extend},
    {0x05C7, 0x05C7, Break::extend},
    {0x0600, 0x0605, Break::prepend},
    {0x0610, 0x061A, Break::extend},
    {0x061C, 0x061C, Break::control},
    {0x064B, 0x065F, Break::extend},
    {0x0670, 0x0670, Break::extend},
    {0x06D6, 0x06DC, Break::extend},
    {0x06DD, 0x06DD, Break::prepend},
    {0x06DF, 0x06E4, Break::extend},
    {0x06E7, 0x06E8, Break::extend},
    {0x06EA, 0x06ED, Break::extend},
    {0x070F, 0x070F, Break::prepend},
    {0x0711, 0x0711, Break::extend},
    {0x0730, 0x074A, Break::extend},
    {0x07A6, 0x07B0, Break::extend},
    {0x07EB, 0x07F3, Break::extend},
    {0x0898, 0x089F, Break::extend},
    {0x08CA, 0x08E1, Break::extend},
    {0x08E2, 0x08E2, Break::prepend},
    {0x08E3, 0x0903, Break::extend},
    {0x093A, 0x093C, Break::extend},
    {0x093E, 0x094F, Break::extend},
    {0x0951, 0x0957, Break::extend},
    {0x0962, 0x0963, Break::extend},
    {0x0981, 0x0983, Break::extend},
    {0x09BC, 0x09BC, Break::extend},
    {0x09BE, 0x09C4, Break::extend},
    {0x09C7, 0x09C8, Break::extend},
    {0x09CB, 0x09CD, Break::extend},
    {0x09D7, 0x09D7, Break::extend},
    {0x09E2, 0x09E3, Break::extend},
    {0x0A01, 0x0A03, Break::extend},
    {0x0A3C, 0x0A51, Break::extend},
    {0x0A70, 0x0A71, Break::extend},
    {0x0A75, 0x0A75, Break::extend},
    {0x0A81, 0x0A83, Break::extend},
    {0x0ABC, 0x0ABC, Break::extend},
    {0x0ABE, 0x0ACD, Break::extend},
    {0x0AE2, 0x0AE3, Break::extend},
    {0x0B01, 0x0B03, Break::extend},
    {0x0B3C, 0x0B3C, Break::extend},
    {0x0B3E, 0x0B57, Break::extend},
    {0x0B62, 0x0B63, Break::extend},
    {0x0B82, 0x0B82, Break::extend},
    {0x0BBE, 0x0BCD, Break::extend},
    {0x0BD7, 0x0BD7, Break::extend},
    {0x0C00, 0x0C04, Break::extend},
    {0x0C3C, 0x0C3C, Break::extend},
    {0x0C3E, 0x0C56, Break::extend},
    {0x0C62, 0x0C63, Break::extend},
    {0x0C81, 0x0C83, Break::extend},
    {0x0CBC, 0x0CBC, Break::extend},
    {0x0CBE, 0x0CD6, Break::extend},
    {0x0CE2, 0x0CE3, Break::extend},
    {0x0D00, 0x0D03, Break::extend},
    {0x0D3B, 0x0D3C, Break::extend},
    {0x0D3E, 0x0D4D, Break::extend},
    {0x0D4E, 0x0D4E, Break::prepend},
    {0x0D57, 0x0D57, Break::extend},
    {0x0D62, 0x0D63, Break::extend},
    {0x0D81, 0x0D83, Break::extend},
    {0x0DCA, 0x0DDF, Break::extend},
    {0x0DF2, 0x0DF3, Break::extend},
    {0x0E31, 0x0E31, Break::extend},
    {0x0E33, 0x0E3A, Break::extend},
    {0x0E47, 0x0E4E, Break::extend},
    {0x0EB1, 0x0EB1, Break::extend},
    {0x0EB3, 0x0EBC, Break::extend},
    {0x0EC8, 0x0ECE, Break::extend},
    {0x0F18, 0x0F19, Break::extend},
    {0x0F35, 0x0F35, Break::extend},
    {0x0F37, 0x0F37, Break::extend},
    {0x0F39, 0x0F39, Break::extend},
    {0x0F3E, 0x0F3F, Break::extend},
    {0x0F71, 0x0F84, Break::extend},
    {0x0F86, 0x0F87, Break::extend},
    {0x0F8D, 0x0FBC, Break::extend},
    {0x0FC6, 0x0FC6, Break::extend},
    {0x102B, 0x103E, Break::extend},
    {0x1056, 0x1059, Break::extend},
    {0x105E, 0x1060, Break::extend},
    {0x1071, 0x1074, Break::extend},
    {0x1082, 0x108D, Break::extend},
    {0x109D, 0x109D, Break::extend},
    {0x1100, 0x115F, Break::l},
    {0x1160, 0x11A7, Break::v},
    {0x11A8, 0x11FF, Break::t},
    {0x135D, 0x135F, Break::extend},
    {0x1712, 0x1715, Break::extend},
    {0x1732, 0x1734, Break::extend},
    {0x1752, 0x1753, Break::extend},
    {0x1772, 0x1773, Break::extend},
    {0x17B4, 0x17D3, Break::extend},
    {0x17DD, 0x17DD, Break::extend},
    {0x180B, 0x180D, Break::extend},
    {0x180E, 0x180E, Break::control},
    {0x180F, 0x180F, Break::extend},
    {0x1885, 0x1886, Break::extend},
    {0x18A9, 0x18A9, Break::extend},
    {0x1920, 0x193B, Break::extend},
    {0x1A17, 0x1A1B, Break::extend},
    {0x1A55, 0x1A7F, Break::extend},
    {0x1AB0, 0x1ACE, Break::extend},
    {0x1B00, 0x1B04, Break::extend},
    {0x1B34, 0x1B44, Break::extend},
    {0x1B6B, 0x1B73, Break::extend},
    {0x1B80, 0x1B82, Break::extend},
    {0x1BA1, 0x1BAD, Break::extend},
    {0x1BE6, 0x1BF3, Break::extend},
    {0x1C24, 0x1C37, Break::extend},
    {0x1CD0, 0x1CD2, Break::extend},
    {0x1CD4, 0x1CE8, Break::extend},
    {0x1CED, 0x1CED, Break::extend},
    {0x1CF4, 0x1CF4, Break::extend},
    {0x1CF7, 0x1CF9, Break::extend},
    {0x1DC0, 0x1DFF, Break::extend},
    {0x200B, 0x200B, Break::control},
    {0x200C, 0x200C, Break::extend},
    {0x200D, 0x200D, Break::zwj},
    {0x200E, 0x200F, Break::control},
    {0x2028, 0x202E, Break::control},
    {0x203C, 0x203C, Break::pictographic},
    {0x2049, 0x2049, Break::pictographic},
    {0x2060, 0x206F, Break::control},
    {0x20D0, 0x20F0, Break::extend},
    {0x2122, 0x2122, Break::pictographic},
    {0x2139, 0x2139, Break::pictographic},
    {0x2194, 0x2199, Break::pictographic},
    {0x21A9, 0x21AA, Break::pictographic},
    {0x231A, 0x231B, Break::pictographic},
    {0x2328, 0x2328, Break::pictographic},
    {0x2388, 0x2388, Break::pictographic},
    {0x23CF, 0x23CF, Break::pictographic},
    {0x23E9, 0x23F3, Break::pictographic},
    {0x23F8, 0x23FA, Break::pictographic},
    {0x24C2, 0x24C2, Break::pictographic},
    {0x25AA, 0x25AB, Break::pictographic},
    {0x25B6, 0x25B6, Break::pictographic},
    {0x25C0, 0x25C0, Break::pictographic},
    {0x25FB, 0x25FE, Break::pictographic},
    {0x2600, 0x27BF, Break::pictographic},
    {0x2934, 0x2935, Break::pictographic},
    {0x2B05, 0x2B07, Break::pictographic},
    {0x2B1B, 0x2B1C, Break::pictographic},
    {0x2B50, 0x2B50, Break::pictographic},
    {0x2B55, 0x2B55, Break::pictographic},
    {0x2CEF, 0x2CF1, Break::extend},
    {0x2D7F, 0x2D7F, Break::extend},
    {0x2DE0, 0x2DFF, Break::extend},
    {0x302A, 0x302F, Break::extend},
    {0x3030, 0x3030, Break::pictographic},
    {0x303D, 0x303D, Break::pictographic},
    {0x3099, 0x309A, Break::extend},
    {0x3297, 0x3297, Break::pictographic},
    {0x3299, 0x3299, Break::pictographic},
    {0xA66F, 0xA672, Break::extend},
    {0xA674, 0xA67D, Break::extend},
    {0xA69E, 0xA69F, Break::extend},
    {0xA6F0, 0xA6F1, Break::extend},
    {0xA802, 0xA802, Break::extend},
    {0xA806, 0xA806, Break::extend},
    {0xA80B, 0xA80B, Break::extend},
    {0xA823, 0xA827, Break::extend},
    {0xA82C, 0xA82C, Break::extend},
    {0xA880, 0xA881, Break::extend},
    {0xA8B4, 0xA8C5, Break::extend},
    {0xA8E0, 0xA8F1, Break::extend},
    {0xA8FF, 0xA8FF, Break::extend},
    {0xA926, 0xA92D, Break::extend},
    {0xA947, 0xA953, Break::extend},
    {0xA960, 0xA97C, Break::l},
    {0xA980, 0xA983, Break::extend},
    {0xA9B3, 0xA9C0, Break::extend},
    {0xAAB0, 0xAAB0, Break::extend},
    {0xAAB2, 0xAAB4, Break::extend},
    {0xAAB7, 0xAAB8, Break::extend},
    {0xAABE, 0xAABF, Break::extend},
    {0xAAC1, 0xAAC1, Break::extend},
    {0xABE3, 0xABEA, Break::extend},
    {0xABEC, 0xABED, Break::extend},
    {0xD7B0, 0xD7C6, Break::v},
    {0xD7CB, 0xD7FB, Break::t},
    {0xFB1E, 0xFB1E, Break::extend},
    {0xFE00, 0xFE0F, Break::extend},
    {0xFE20, 0xFE2F, Break::extend},
    {0xFEFF, 0xFEFF, Break::control},
    {0xFF9E, 0xFF9F, Break::extend},
    {0xFFF0, 0xFFFB, Break::control},
    {0x101FD, 0x101FD, Break::extend},
    {0x1D165, 0x1D169, Break::extend},
    {0x1D16D, 0x1D172, Break::extend},
    {0x1D17B, 0x1D182, Break::extend},
    {0x1D185, 0x1D18B, Break::extend},
    {0x1D1AA, 0x1D1AD, Break::extend},
    {0x1F000, 0x1F0FF, Break::pictographic},
    {0x1F10D, 0x1F10F, Break::pictographic},
    {0x1F12F, 0x1F12F, Break::pictographic},
    {0x1F16C, 0x1F171, Break::pictographic},
    {0x1F17E, 0x1F17F, Break::pictographic},
    {0x1F18E, 0x1F18E, Break::pictographic},
    {0x1F191, 0x1F19A, Break::pictographic},
    {0x1F1AD, 0x1F1E5, Break::pictographic},
    {0x1F1E6, 0x1F1FF, Break::regionalIndicator},
    {0x1F201, 0x1F20F, Break::pictographic},
    {0x1F21A, 0x1F21A, Break::pictographic},
    {0x1F22F, 0x1F22F, Break::pictographic},
    {0x1F232, 0x1F23A, Break::pictographic},
    {0x1F23C, 0x1F23F, Break::pictographic},
    {0x1F249, 0x1F3FA, Break::pictographic},
    {0x1F3FB, 0x1F3FF, Break::extend},  // emoji modifiers (skin tones)
    {0x1F400, 0x1F53D, Break::pictographic},
    {0x1F546, 0x1F64F, Break::pictographic},
    {0x1F680, 0x1F6FF, Break::pictographic},
    {0x1F774, 0x1F77F, Break::pictographic},
    {0x1F7D5, 0x1F7FF, Break::pictographic},
    {0x1F80C, 0x1F80F, Break::pictographic},
    {0x1F848, 0x1F84F, Break::pictographic},
    {0x1F85A, 0x1F85F, Break::pictographic},
    {0x1F888, 0x1F88F, Break::pictographic},
    {0x1F8AE, 0x1F8FF, Break::pictographic},
    {0x1F90C, 0x1F93A, Break::pictographic},
    {0x1F93C, 0x1F945, Break::pictographic},
    {0x1F947, 0x1FAFF, Break::pictographic},
    {0x1FC00, 0x1FFFD, Break::pictographic},
    {0xE0000, 0xE001F, Break::control},
    {0xE0020, 0xE007F, Break::extend},  // emoji tag sequences
    {0xE0080, 0xE00FF, Break::control},
    {0xE0100, 0xE01EF, Break::extend},
    {0xE01F0, 0xE0FFF, Break::control},
};

constexpr bool isSortedAndDisjoint() {
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        if (kRanges[i].lo > kRanges[i].hi) {
            return false;
        }
        if (i > 0 && kRanges[i - 1].hi >= kRanges[i].lo) {
            return false;
        }
    }
    return true;
}
static_assert(isSortedAndDisjoint(), "the break ranges are searched by bisection");

constexpr char32_t kHangulBase = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;
constexpr char32_t kHangulTrailingCount = 28;

Break breakProperty(char32_t cp) {
    if (cp >= kHangulBase && cp <= kHangulLast) {
        return (cp - kHangulBase) % kHangulTrailingCount == 0 ? Break::lv : Break::lvt;
    }
    auto it = std::upper_bound(std::begin(kRanges), std::end(kRanges), cp,
                               [](char32_t value, const BreakRange& r) { return value < r.lo; });
    if (it == std::begin(kRanges)) {
        return Break::other;
    }
    --it;
    return cp <= it->hi ? it->value : Break::other;
}

bool isControlLike(Break b) {
    return b == Break::control || b == Break::cr || b == Break::lf;
}

// Whether a cluster boundary lies between `before` and `after`. `riBefore` is
// the number of regional indicators that end just before `after`;
// `joinsPictograph` says the text so far ends in pictograph, marks, ZWJ.
bool isBoundary(Break before, Break after, std::size_t riBefore, bool joinsPictograph) {
    if (before == Break::cr && after == Break::lf) {
        return false;
    }
    if (isControlLike(before) || isControlLike(after)) {
        return true;
    }
    if (before == Break::l &&
        (after == Break::l || after == Break::v || after == Break::lv || after == Break::lvt)) {
        return false;
    }
    if ((before == Break::lv || before == Break::v) && (after == Break::v || after == Break::t)) {
        return false;
    }
    if ((before == Break::lvt || before == Break::t) && after == Break::t) {
        return false;
    }
    if (after == Break::extend || after == Break::zwj || before == Break::prepend) {
        return false;
    }
    if (after == Break::pictographic && joinsPictograph) {
        return false;
    }
    if (before == Break::regionalIndicator && after == Break::regionalIndicator) {
        return riBefore % 2 == 0;
    }
    return true;
}

}  // namespace

std::string lowercased(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // ASCII, the whole of most texts, needs no decoding.
        if (char c = text[i]; static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
            ++i;
            continue;
        }
        Decoded d = decodeAt(text, i);
        char32_t lower = toLower(d.codePoint);
        if (lower == d.codePoint) {
            out.append(text.substr(i, d.length));  // keeps ill-formed bytes as they were
        } else {
            appendUtf8(out, lower);
        }
        i += d.length;
    }
    return out;
}

std::vector<std::string_view> splitAtWhitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        if (isWhitespace(d.codePoint)) {
            if (i > start) {
                pieces.push_back(text.substr(start, i - start));
            }
            start = i + d.length;
        }
        i += d.length;
    }
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    Break previous = Break::other;
    std::size_t regionalRun = 0;
    // 0: nothing; 1: a pictograph and marks; 2: the same followed by ZWJ.
    int pictographState = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        Break current = breakProperty(d.codePoint);
        if (i == 0 || isBoundary(previous, current, regionalRun, pictographState == 2)) {
            ++count;
        }
        regionalRun = current == Break::regionalIndicator ? regionalRun + 1 : 0;
        if (current == Break::pictographic) {
            pictographState = 1;
        } else if (current == Break::extend && pictographState == 1) {
            pictographState = 1;
        } else if (current == Break::zwj && pictographState == 1) {
            pictographState = 2;
        } else {
            pictographState = 0;
        }
        previous = current;
        i += d.length;
    }
    return count;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Decoded decoded = decodeAt(text, i);
        if (decoded.codePoint == kReplacement && decoded.length == 1) {
            appendUtf8(out, kReplacement);
        } else {
            out.append(text.substr(i, decoded.length));
        }
        i += decoded.length;
    }
    return out;
}

}  // namespace tavlo
