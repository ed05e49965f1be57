#include "base/Json.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tavlo {

namespace {

// Strings at least this long are lifted out of the text before parsing.
constexpr std::size_t kLiftedLength = 4096;

// A string token taken out of the text: its place among all string tokens
// (keys and values, in document order) and its contents.
struct LiftedString {
    std::size_t ordinal;
    std::string_view contents;
};

struct ReducedText {
    std::string text;
    std::vector<LiftedString> lifted;
};

// The text with every long string of plain ASCII (printable, no escape)
// replaced by "". Such a string means the same whatever the parser, so
// lifting it changes neither the value nor whether the text is valid JSON.
// None when nothing is worth lifting or the strings cannot be delimited.
std::optional<ReducedText> liftLongStrings(std::string_view text) {
    ReducedText reduced;
    std::size_t ordinal = 0;
    std::size_t copiedUpTo = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') {
            continue;
        }
        std::size_t j = i + 1;
        bool plain = true;
        while (j < text.size()) {
            auto c = static_cast<unsigned char>(text[j]);
            if (c == '"') {
                break;
            }
            if (c == '\\') {
                plain = false;
                j += 2;
                continue;
            }
            if (c < 0x20 || c >= 0x80) {
                plain = false;
            }
            ++j;
        }
        if (j >= text.size()) {
            return std::nullopt;  // unterminated: leave the verdict to the parser
        }
        std::size_t length = j - i - 1;
        if (plain && length >= kLiftedLength) {
            if (reduced.lifted.empty()) {
                reduced.text.reserve(text.size() / 8);
            }
            reduced.text.append(text.substr(copiedUpTo, i + 1 - copiedUpTo));
            reduced.text.push_back('"');
            copiedUpTo = j + 1;
            reduced.lifted.push_back(LiftedString{ordinal, text.substr(i + 1, length)});
        }
        ++ordinal;
        i = j;
    }
    if (reduced.lifted.empty()) {
        return std::nullopt;
    }
    reduced.text.append(text.substr(copiedUpTo));
    return reduced;
}

// Builds the value from parser events like the library's own DOM builder,
// giving lifted string tokens their contents back.
class LiftedDomBuilder final : public nlohmann::json_sax<Json> {
  public:
    explicit LiftedDomBuilder(const std::vector<LiftedString>& lifted) : lifted_(lifted) {}

    Json take() { return std::move(root_); }

    bool null() override { return value(nullptr); }
    bool boolean(bool b) override { return value(b); }
    bool number_integer(number_integer_t n) override { return value(n); }
    bool number_unsigned(number_unsigned_t n) override { return value(n); }
    bool number_float(number_float_t n, const string_t&) override { return value(n); }
    bool string(string_t& s) override { return value(restored(s)); }
    bool binary(binary_t& b) override { return value(Json::binary(std::move(b))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& k) override {
        key_ = restored(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    std::string restored(string_t& token) {
        std::size_t ordinal = nextOrdinal_++;
        if (nextLifted_ < lifted_.size() && lifted_[nextLifted_].ordinal == ordinal) {
            return std::string(lifted_[nextLifted_++].contents);
        }
        return std::move(token);
    }

    // Adds a value to the open container (or makes it the root); returns it.
    Json* add(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    bool value(Json v) {
        add(std::move(v));
        return true;
    }
    bool open(Json container) {
        if (stack_.size() >= kJsonDepthLimit) {
            return false;  // deeper than the limit: the parse ends, refused
        }
        stack_.push_back(add(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    const std::vector<LiftedString>& lifted_;
    std::size_t nextLifted_ = 0;
    std::size_t nextOrdinal_ = 0;
    Json root_;
    std::vector<Json*> stack_;
    std::string key_;
};

// The library's own DOM builder, refusing containers nested deeper than the
// limit as the parser reaches them: one pass over the text, no scan before it.
class DepthLimitedDomBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DepthLimitedDomBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool b) { return dom_.boolean(b); }
    bool number_integer(number_integer_t n) { return dom_.number_integer(n); }
    bool number_unsigned(number_unsigned_t n) { return dom_.number_unsigned(n); }
    bool number_float(number_float_t n, const string_t& s) { return dom_.number_float(n, s); }
    bool string(string_t& s) { return dom_.string(s); }
    bool binary(binary_t& b) { return dom_.binary(b); }
    bool start_object(std::size_t n) { return ++depth_ <= kJsonDepthLimit && dom_.start_object(n); }
    bool key(string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return ++depth_ <= kJsonDepthLimit && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        return dom_.parse_error(position, token, error);
    }

  private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t depth_ = 0;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    if (text.size() >= kLiftedLength) {
        if (auto reduced = liftLongStrings(text)) {
            LiftedDomBuilder builder(reduced->lifted);
            const std::string& input = reduced->text;
            if (!Json::sax_parse(input.begin(), input.end(), &builder)) {
                return std::nullopt;
            }
            return builder.take();
        }
    }
    Json value;
    DepthLimitedDomBuilder builder(value);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        return std::nullopt;
    }
    return value;
}

std::size_t jsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> parseJsonObject(std::string_view text) {
    auto value = parseJson(text);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tavlo
