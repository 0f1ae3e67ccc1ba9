#pragma once

#include <functional>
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

/// The envelope of a saved document (variable save data, a slot's game data): a JSON object
/// that names its kind and version beside members of its own,
///
///     {"format":"<format>","version":<n>,<members>}
///
/// Appends `{"format":"<format>","version":<n>` to `out`; the caller appends its members,
/// each after a comma, and the closing brace.
void appendEnvelope(std::string& out, std::string_view format, int version);

/// Reads one member of a saved document other than "format" and "version": `reader` stands
/// at its value, which the callee must read whole (with readValue() when it does not know the
/// key). False when the member is damaged, with the reason in `error` (left empty when the
/// reader failed: its error is the reason).
using EnvelopeMember =
    std::function<bool(const std::string& key, json::Reader& reader, std::string& error)>;

/// Reads a saved document at the reader's position (a whole text, or the value of a member
/// of a larger document): the object, its "format" and "version", and every other member
/// through `member`. False, with the reason in `error`, when the text is malformed, a member
/// is damaged, or the envelope does not name `format` at `version`; the reader is then not to
/// be used further. Whether text follows the document is the caller's to check.
bool readEnvelope(json::Reader& reader, std::string_view format, int version,
                  const EnvelopeMember& member, std::string& error);

}  // namespace engine
