#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A value of a story variable. Lua keeps integers and floats apart, and so does this type,
/// so that a value keeps its Lua subtype through a save and a restore (a script that writes
/// `Variable["n"] = 3` and later builds "n = " .. Variable["n"] must still get "n = 3").
using StoryValue = std::variant<bool, std::int64_t, double, std::string>;

/// The reading rules of the variable table, shared by every reader of story variables.
/// An unset variable (no value) reads false, 0 and "nil".
///
/// As a boolean: a boolean is itself; a text is true only when it is "True" in any letter
/// case; every other value (a number included, even 1) is false.
bool storyBoolean(const StoryValue* value);

/// As a number: a number is itself; a boolean is 1 or 0; a text that is a decimal number in
/// the invariant form (blanks around it, a sign, a decimal point and an exponent allowed;
/// no thousands separators) is that number; any other text is 0.
double storyNumber(const StoryValue* value);

/// As text: a text is itself; a boolean is "True" or "False"; an integer is its decimal
/// digits; a float is its shortest round-trip form without a trailing ".0" ("14.3", "5",
/// "1e+20", "inf", "nan").
std::string storyText(const StoryValue* value);

/// Parses a whole text as an invariant decimal number, with blanks around it allowed.
/// False when the text is not one number (empty, letters, "1,5", "0x10").
bool parseStoryNumber(std::string_view text, double& result);

}  // namespace engine
