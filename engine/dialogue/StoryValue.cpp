/*
 * Reads story variables as a boolean, a number or text, and parses decimal text without regard to
 * the locale. The three readers take a pointer, where null stands for an unset variable, and test
 * the variant's alternatives in turn. Text read as a number goes through parseStoryNumber, whose
 * failure becomes 0.
 */
#include "engine/dialogue/StoryValue.h"

#include <charconv>

#include <fmt/format.h>

namespace engine {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isTrueText(std::string_view text) {
    constexpr std::string_view True = "true";
    if (text.size() != True.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerAscii(text[i]) != True[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseStoryNumber(std::string_view text, double& result) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no leading '+', so the sign is removed by hand. What follows must start the
    // number at once, so "+-5" and "- 5" both fail the next check.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; a story number starts with a digit or a point.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
        return false;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1,5" stops at the comma and is refused. A number out of
    // range, such as "1e999", fails too, and `result` stays untouched on every failure.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    result = negative ? -value : value;
    return true;
}

bool storyBoolean(const StoryValue* value) {
    if (value == nullptr) {
        return false;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag;
    }
    if (const std::string* text = std::get_if<std::string>(value)) {
        return isTrueText(*text);
    }
    return false;
}

double storyNumber(const StoryValue* value) {
    if (value == nullptr) {
        return 0;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag ? 1 : 0;
    }
    // Integers beyond 2^53 in size may be rounded here, since a double cannot hold them all.
    if (const std::int64_t* integer = std::get_if<std::int64_t>(value)) {
        return static_cast<double>(*integer);
    }
    if (const double* number = std::get_if<double>(value)) {
        return *number;
    }
    double parsed = 0;
    // Only the string alternative is left at this point, so std::get cannot throw.
    return parseStoryNumber(std::get<std::string>(*value), parsed) ? parsed : 0;
}

std::string storyText(const StoryValue* value) {
    if (value == nullptr) {
        return "nil";
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag ? "True" : "False";
    }
    if (const std::int64_t* integer = std::get_if<std::int64_t>(value)) {
        return fmt::format("{}", *integer);
    }
    if (const double* number = std::get_if<double>(value)) {
        return fmt::format("{}", *number);
    }
    return std::get<std::string>(*value);
}

}  // namespace engine
