#include "base/UnicodeText.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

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

bool isIllFormedByte(const Decoded& d) {
    return d.codePoint == kReplacement && d.length == 1;
}

// The text as UTF-16, each ill-formed byte as one U+FFFD.
std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        if (d.codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(d.codePoint));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(d.codePoint)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(d.codePoint)));
        }
        i += d.length;
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = text[i++];
        if (U16_IS_LEAD(cp) && i < text.size() && U16_IS_TRAIL(text[i])) {
            cp = U16_GET_SUPPLEMENTARY(cp, text[i++]);
        }
        appendUtf8(out, cp);
    }
    return out;
}

// Runs an ICU string function that writes to a buffer, growing the buffer
// once when the result does not fit. None when ICU fails.
template <class Call>
std::optional<std::u16string> icuResult(std::size_t capacity, Call call) {
    std::u16string out(capacity, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = call(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = call(out.data(), length, &status);
    }
    if (U_FAILURE(status) || length < 0) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// ICU counts in 32-bit lengths; longer texts are left as they are.
bool fitsIcu(std::size_t units) {
    return units <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4);
}

// Applies `transform` (UTF-16 to UTF-16) to each well-formed run of the text
// and keeps the ill-formed bytes between the runs as they are.
template <class Transform>
std::string transformRuns(std::string_view text, Transform transform) {
    std::string out;
    out.reserve(text.size());
    auto flush = [&](std::string_view run) {
        if (run.empty()) {
            return;
        }
        std::u16string units = toUtf16(run);
        std::optional<std::u16string> result;
        if (fitsIcu(units.size())) {
            result = transform(units);
        }
        out.append(result ? toUtf8(*result) : std::string(run));
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        if (isIllFormedByte(d)) {
            flush(text.substr(runStart, i - runStart));
            out.push_back(text[i]);
            runStart = i + 1;
        }
        i += d.length;
    }
    flush(text.substr(runStart));
    return out;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// Opening a break iterator loads its rules; each thread keeps one.
UBreakIterator* characterBreaks() {
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            opened = nullptr;
        }
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(opened);
    }();
    return iterator.get();
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Most titles and hosts: the same result as the full mapping, without it.
void asciiLowercase(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

}  // namespace

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string lower(text);
        asciiLowercase(lower);
        return lower;
    }
    return transformRuns(text, [](const std::u16string& units) {
        return icuResult(units.size(), [&](UChar* out, int32_t capacity, UErrorCode* status) {
            return u_strToLower(out, capacity, units.data(), static_cast<int32_t>(units.size()), "",
                                status);
        });
    });
}

void lowercase(std::string& text) {
    if (isAscii(text)) {
        asciiLowercase(text);
    } else {
        text = lowercased(text);
    }
}

std::string composed(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);  // ASCII text is already composed
    }
    return transformRuns(text, [](const std::u16string& units) -> std::optional<std::u16string> {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return icuResult(units.size(), [&](UChar* out, int32_t capacity, UErrorCode* error) {
            return unorm2_normalize(nfc, units.data(), static_cast<int32_t>(units.size()), out,
                                    capacity, error);
        });
    });
}

std::vector<std::string_view> splitAtWhitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        if (u_isUWhiteSpace(static_cast<UChar32>(d.codePoint))) {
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
    std::u16string units = toUtf16(text);
    if (units.empty()) {
        return 0;
    }
    UBreakIterator* breaks = characterBreaks();
    std::size_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    if (breaks != nullptr && fitsIcu(units.size())) {
        ubrk_setText(breaks, units.data(), static_cast<int32_t>(units.size()), &status);
    }
    if (breaks == nullptr || !fitsIcu(units.size()) || U_FAILURE(status)) {
        // Without segmentation rules, each code point is a character.
        for (std::size_t i = 0; i < units.size(); ++i) {
            count += U16_IS_TRAIL(units[i]) && i > 0 && U16_IS_LEAD(units[i - 1]) ? 0 : 1;
        }
        return count;
    }
    for (int32_t at = ubrk_next(breaks); at != UBRK_DONE; at = ubrk_next(breaks)) {
        ++count;
    }
    // The iterator keeps a pointer to the text; it must not outlive `units`.
    ubrk_setText(breaks, nullptr, 0, &status);
    return count;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Decoded decoded = decodeAt(text, i);
        if (isIllFormedByte(decoded)) {
            appendUtf8(out, kReplacement);
        } else {
            out.append(text.substr(i, decoded.length));
        }
        i += decoded.length;
    }
    return out;
}

}  // namespace tavlo
