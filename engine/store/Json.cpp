/*
 * Writes text as JSON strings and pulls JSON values out of a text in one forward pass. The caller
 * drives the Reader: begin an object or array, ask for the next item, read its value, and repeat
 * until the item call gives false. These calls share one position, a stack with an entry per open
 * bracket, and the first error, which makes later begin, item and value calls fail at once. Writer
 * and reader find valid bytes with the same helpers, so they agree on what may stand unescaped in
 * a string.
 */
#include "engine/store/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine::json {

namespace {

// Bytes that stand for themselves inside a JSON string: printable ASCII but '"' and '\\'.
// A table, because this test runs once per byte of every text, save data included.
constexpr std::array<bool, 256> PlainBytes = [] {
    // Entries from 0x80 on stay false, which sends those bytes to the UTF-8 check instead of the
    // fast path.
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) {
        table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return table;
}();

bool isPlain(unsigned char c) {
    return PlainBytes[c];
}

// Does no range check: readString has already joined or rejected surrogates, so `cp` is at most
// 0x10FFFF. U+20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82
// AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// `s` must not be empty, since its first byte is read unchecked. The first byte fixes the length
// and the range allowed for the second byte; narrowing that one range is enough to shut out every
// invalid value, so later bytes need only be 0x80 to 0xBF.
std::size_t utf8SequenceLength(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
        // surrogate (ED A0 80 is U+D800).
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass the
        // last code point (F4 90 80 80 is U+110000).
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test must come first, as it keeps byte(1) and the loop below inside the text.
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The end of the run from `from` on that can be copied as it is: plain bytes and valid
// UTF-8 sequences.
std::size_t plainRunEnd(std::string_view text, std::size_t from) {
    // Stops at the end of the text or at a quote, a backslash, a control byte or a byte that
    // starts no valid sequence. The caller decides what that byte means: appendString escapes or
    // replaces it, readString ends, decodes or fails.
    std::size_t i = from;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isPlain(c)) {
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? utf8SequenceLength(text.substr(i)) : 0) {
            i += length;
        } else {
            break;
        }
    }
    return i;
}

void appendString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t run = plainRunEnd(text, i);
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            out += "\xEF\xBF\xBD";  // not valid UTF-8
            // Steps over one byte only, so a cut-off sequence such as E2 82 gives two U+FFFD, and
            // valid text right after a bad byte is kept.
            ++i;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                static constexpr char Hex[] = "0123456789abcdef";
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xF];
            }
        }
        ++i;
    }
    out += '"';
}

// Counts lines by scanning from the start of the text, so the parsing code need not track them.
// The cost grows with the position; fail pays it once, for the first error.
std::string Reader::place() const {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    const std::size_t end = std::min(pos_, text_.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

bool Reader::fail(std::string_view what) {
    // The first error wins. Callers further up may call fail again while they unwind, and their
    // vaguer message must not replace the one nearest the cause. It returns false so that a caller
    // can return its result directly.
    if (error_.empty()) {
        reason_ = std::string(what);
        error_ = reason_ + " at " + place();
    }
    return false;
}

void Reader::skipSpace() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            break;
        }
        ++pos_;
    }
}

// Skips white space even when `c` does not follow, so a failure reported next points at the
// offending byte and not at the space before it.
bool Reader::consume(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

bool Reader::atEnd() {
    skipSpace();
    return pos_ == text_.size();
}

bool Reader::open(char bracket, std::string_view expected) {
    if (failed()) {
        return false;
    }
    // The stack size is the nesting depth: with 256 brackets open, the next one is refused.
    if (firstMember_.size() >= MaxDepth) {
        return fail("nested too deeply");
    }
    if (!consume(bracket)) {
        return fail(expected);
    }
    firstMember_.push_back(true);
    return true;
}

bool Reader::nextItem(char close) {
    if (failed() || firstMember_.empty()) {
        return false;
    }
    // The closing bracket is tried before the comma, so `[]` and `[1]` end here. A comma before
    // the bracket, as in `[1,]`, gets past this call: it returns true, and reading the value then
    // fails on the bracket.
    if (consume(close)) {
        firstMember_.pop_back();
        return false;
    }
    // The first item needs no comma; each later one must have it.
    if (!firstMember_.back() && !consume(',')) {
        return fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
    }
    firstMember_.back() = false;
    return true;
}

bool Reader::beginObject() {
    return open('{', "expected an object");
}

// Keys are handed out as they come, without a check for duplicates. The caller must read the value
// before asking again, or the next call finds that value where it expects a comma.
std::optional<std::string> Reader::nextMember() {
    if (!nextItem('}')) {
        return std::nullopt;
    }
    skipSpace();
    auto key = readString();
    if (!key) {
        return std::nullopt;
    }
    if (!consume(':')) {
        fail("expected ':'");
        return std::nullopt;
    }
    return key;
}

bool Reader::beginArray() {
    return open('[', "expected an array");
}

bool Reader::nextElement() {
    return nextItem(']');
}

std::optional<Scalar> Reader::readValue() {
    if (failed()) {
        return std::nullopt;
    }
    skipSpace();
    if (pos_ == text_.size()) {
        fail("expected a value");
        return std::nullopt;
    }
    // Starts out as Null, the variant's first alternative, so the `null` case below only has to
    // check the word.
    Scalar value;
    bool ok = false;
    switch (text_[pos_]) {
        case '"':
            if (auto text = readString()) {
                value.emplace<std::string>(std::move(*text));
                ok = true;
            }
            break;
        case '{':
        case '[':
            // The skip starts at the depth already opened by the caller, so open and skipped
            // levels count against one limit.
            ok = skipCompound(static_cast<int>(firstMember_.size()));
            value.emplace<Compound>();
            break;
        case 't':
            ok = readLiteral("true");
            value.emplace<bool>(true);
            break;
        case 'f':
            ok = readLiteral("false");
            value.emplace<bool>(false);
            break;
        case 'n':
            ok = readLiteral("null");
            break;
        default:
            // Any other byte is tried as a number, so a stray letter is reported as a bad number.
            return readNumber();
    }
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Compares only the word itself. In `truex` the word is accepted and the `x` fails the next call,
// which expects a comma, a bracket or the end.
bool Reader::readLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        return fail("unknown word");
    }
    pos_ += word.size();
    return true;
}

bool Reader::readHex4(std::uint32_t& value) {
    // pos_ never passes the end here, so the subtraction cannot wrap around.
    if (text_.size() - pos_ < 4) {
        return fail("short \\u escape");
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = text_[pos_++];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return fail("bad \\u escape");
        }
    }
    return true;
}

std::optional<std::string> Reader::readString() {
    if (pos_ >= text_.size() || text_[pos_] != '"') {
        fail("expected a string");
        return std::nullopt;
    }
    ++pos_;
    // Reserve once: a long text (save data) would otherwise be copied at every growth.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '"') {
        // Steps over an escaped pair at once, so that `\"` does not end the scan. A backslash as
        // the last byte takes `end` one past the text, hence the std::min below. The result is
        // only a size to reserve: an escape never decodes to more bytes than it takes up.
        end += text_[end] == '\\' ? 2 : 1;
    }
    std::string out;
    out.reserve(std::min(end, text_.size()) - pos_);
    while (true) {
        const std::size_t run = plainRunEnd(text_, pos_);
        out.append(text_.data() + pos_, run - pos_);
        pos_ = run;
        if (pos_ == text_.size()) {
            fail("unterminated string");
            return std::nullopt;
        }
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return out;
        }
        if (c >= 0x80) {
            fail("invalid UTF-8");
            return std::nullopt;
        }
        if (c < 0x20) {
            fail("control character in a string");
            return std::nullopt;
        }
        // A backslash escape.
        if (++pos_ == text_.size()) {
            fail("unterminated escape");
            return std::nullopt;
        }
        // Moves past the escape letter, so readHex4 starts at the first digit after the `u`.
        const char e = text_[pos_++];
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!readHex4(cp)) {
                    return std::nullopt;
                }
                // A low half is valid only right after a high one, where the branch below takes
                // it; met here it stands alone.
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    fail("lone low surrogate");
                    return std::nullopt;
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (text_.substr(pos_, 2) != "\\u") {
                        fail("lone high surrogate");
                        return std::nullopt;
                    }
                    pos_ += 2;
                    if (!readHex4(low)) {
                        return std::nullopt;
                    }
                    if (low < 0xDC00 || low > 0xDFFF) {
                        fail("lone high surrogate");
                        return std::nullopt;
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                fail("unknown escape");
                return std::nullopt;
        }
    }
}

// Walks the grammar first and converts afterwards, because std::from_chars alone is laxer: it
// would take `007`, and `inf` as a double.
std::optional<Scalar> Reader::readNumber() {
    // The JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const std::size_t start = pos_;
    const auto digits = [this] {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            ++pos_;
        }
        return pos_ - from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') {
        ++pos_;
    }
    const std::size_t intStart = pos_;
    const std::size_t intDigits = digits();
    // A single `0` passes, also before a fraction as in `0.5`; `01` and a bare `-` do not.
    if (intDigits == 0 || (intDigits > 1 && text_[intStart] == '0')) {
        fail("bad number");
        return std::nullopt;
    }
    bool integer = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        integer = false;
        if (digits() == 0) {
            fail("bad number");
            return std::nullopt;
        }
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        integer = false;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            ++pos_;
        }
        if (digits() == 0) {
            fail("bad number");
            return std::nullopt;
        }
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (integer) {
        std::int64_t value = 0;
        // 9223372036854775807 still fits; one more does not, and falls through to the double.
        const auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc() && result.ptr == last) {
            return std::optional<Scalar>(std::in_place, value);
        }
        // Too large for 64 bits: read as a double below.
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // The grammar has already been checked, so what remains to fail here is a value outside the
    // range of a double.
    if (result.ec != std::errc() || result.ptr != last) {
        fail("number out of range");
        return std::nullopt;
    }
    return std::optional<Scalar>(std::in_place, value);
}

// Checks and steps over an object or array whose opening bracket is at pos_. It keeps its own
// depth and leaves firstMember_ alone, so the caller's open brackets are unchanged afterwards.
bool Reader::skipCompound(int depth) {
    if (depth >= MaxDepth) {
        return fail("nested too deeply");
    }
    const char open = text_[pos_++];
    const char close = open == '{' ? '}' : ']';
    if (consume(close)) {
        return true;
    }
    while (true) {
        if (open == '{') {
            skipSpace();
            if (!readString() || !consume(':')) {
                // When readString failed, its own error stands; this message shows only for a
                // missing colon.
                return fail("expected a member");
            }
        }
        skipSpace();
        // Nested brackets recurse directly with depth + 1. Through readValue the depth would
        // restart from firstMember_, which does not grow during a skip, and the limit would never
        // be reached.
        if (pos_ < text_.size() && (text_[pos_] == '{' || text_[pos_] == '[')) {
            if (!skipCompound(depth + 1)) {
                return false;
            }
        } else if (!readValue()) {
            return false;
        }
        if (consume(close)) {
            return true;
        }
        if (!consume(',')) {
            return fail("expected ',' or a closing bracket");
        }
    }
}

}  // namespace engine::json
