#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/Json.h"

namespace engine {

/// Appends `text` to `out` as a JSON string, quotes included (the store's writer,
/// engine/store/Json.h). Story texts are Lua bytes and JSON texts are UTF-8: every byte that
/// does not belong to a valid UTF-8 sequence is written as U+FFFD. Returns false when that
/// happened (the caller may warn).
bool appendJsonString(std::string& out, std::string_view text);

/// Appends a finite double as JSON in its shortest round-trip form, always as a float
/// ("5.0", "14.3", "1e+20"), so that a reader keeps it apart from an integer.
void appendJsonFloat(std::string& out, double value);

/// The "format" and "version" members of a saved document (save data, a slot), gathered
/// while its members are read one by one.
struct SavedHeader {
    std::optional<std::string> format;
    std::optional<std::int64_t> version;

    /// Keeps member `key` when it is "format" (a text) or "version" (an integer); a value of
    /// another type counts as missing. False for every other key.
    bool take(std::string_view key, json::Scalar& value);
    /// Why the header does not name `expectedFormat` at `expectedVersion`; empty when it does.
    std::string error(std::string_view expectedFormat, int expectedVersion) const;
};

}  // namespace engine
