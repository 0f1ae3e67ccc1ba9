#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The JSON text of the store file, read and written in one pass without building a document:
// a preference file can hold a megabyte of save data and is read at every start.

namespace engine::json {

/// Appends `text` as a JSON string. Each byte that is not part of valid UTF-8 becomes U+FFFD.
void appendString(std::string& out, std::string_view text);

/// Length of the valid UTF-8 sequence that starts `s` (first byte >= 0x80), or 0 when it is
/// not one: overlong forms, surrogates and values above U+10FFFF are not valid.
std::size_t utf8SequenceLength(std::string_view s);

struct Null {
    bool operator==(const Null&) const = default;
};
/// A JSON value that the store file uses directly. Arrays and objects met as values are
/// checked and skipped; they read as `Compound`.
struct Compound {
    bool operator==(const Compound&) const = default;
};
/// Integers without fraction or exponent that fit: std::int64_t; other numbers: double.
/// Numbers that no double can hold (1e400, 1e-400) are rejected as malformed.
using Scalar = std::variant<Null, bool, std::int64_t, double, std::string, Compound>;

/// A strict RFC 8259 reader over a whole text, pulled token by token. Every method returns
/// false (or empty) on malformed input and leaves the reason in error(); after that the
/// reader must not be used further. Nesting deeper than MaxDepth is rejected, so hostile
/// input cannot exhaust the stack.
class Reader {
public:
    static constexpr int MaxDepth = 256;

    explicit Reader(std::string_view text) : text_(text) {}

    /// Starts an object ("{"); then call nextMember until it gives false.
    bool beginObject();
    /// The key of the next member, positioned at its value; empty at the closing "}" (check
    /// failed() to tell an error from the end).
    std::optional<std::string> nextMember();
    /// Starts an array ("["); then call nextElement until it gives false.
    bool beginArray();
    /// True when an element follows, positioned at it (read it with readValue, beginArray or
    /// beginObject); false at the closing "]" (check failed() to tell an error from the end).
    bool nextElement();
    /// Any value: scalars are returned, arrays and objects are checked and skipped.
    std::optional<Scalar> readValue();
    /// True when only white space is left.
    bool atEnd();

    bool failed() const { return !error_.empty(); }
    /// What was wrong and where: "invalid UTF-8 at line 3, column 18".
    const std::string& error() const { return error_; }
    /// What was wrong, without the place: "invalid UTF-8".
    const std::string& reason() const { return reason_; }
    /// The reading position as "line 3, column 18" (both from 1; columns count bytes).
    std::string place() const;

private:
    bool fail(std::string_view what);
    /// Opens an object or an array at `bracket`.
    bool open(char bracket, std::string_view expected);
    /// Steps to the next item of the innermost open object or array: false at its `close`
    /// bracket (which closes it) and on an error.
    bool nextItem(char close);
    void skipSpace();
    bool consume(char c);
    std::optional<std::string> readString();
    std::optional<Scalar> readNumber();
    bool readLiteral(std::string_view word);
    bool readHex4(std::uint32_t& value);
    bool skipCompound(int depth);

    std::string_view text_;
    std::size_t pos_ = 0;
    /// Open objects and arrays: whether the next item of each is its first.
    std::vector<bool> firstMember_;
    std::string error_;
    std::string reason_;
};

}  // namespace engine::json
