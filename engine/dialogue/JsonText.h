#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Appends `text` to `out` as a JSON string, quotes included (the store's writer,
/// engine/store/Json.h). Story texts are Lua bytes and JSON texts are UTF-8: every byte that
/// does not belong to a valid UTF-8 sequence is written as U+FFFD. Returns false when that
/// happened (the caller may warn).
bool appendJsonString(std::string& out, std::string_view text);

/// Appends a finite double as JSON in its shortest round-trip form, always as a float
/// ("5.0", "14.3", "1e+20"), so that a reader keeps it apart from an integer.
void appendJsonFloat(std::string& out, double value);

}  // namespace engine
