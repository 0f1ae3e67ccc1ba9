#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One stored value: a 32-bit int, a 32-bit float or a UTF-8 text.
using StoreValue = std::variant<int, float, std::string>;
/// Every stored value by key, in key order.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

/// The store's file format, JSON:
///
///     {"version": 1,
///      "entries": {"MasterVolume": {"type": "float", "value": 0.5},
///                  "local":        {"type": "int",   "value": 2},
///                  "savedgame_0_summary": {"type": "string", "value": "Slot 1\nTime: ..."}}}
///
/// - "int" values are JSON integers in the 32-bit range.
/// - "float" values are JSON numbers that read back as exactly the same float: the shortest
///   decimal that does, else the float's exact value. Non-finite values are the strings
///   "NaN", "Infinity" and "-Infinity" (a NaN comes back as a NaN, not with its bits).
/// - "string" values are JSON strings. Bytes that are not valid UTF-8 are written as U+FFFD.
/// - Other members of the top object and of an entry are ignored.
/// - encode() puts the opening and the version on the first line, each entry on a line of its
///   own and the closing on the last line; decode() leans on that layout only to save what it
///   can of a damaged file.
namespace store_file {

constexpr int Version = 1;

std::string encode(const StoreEntries& entries);

struct Decoded {
    /// Every entry that reads; a key given twice keeps its last value.
    StoreEntries entries;
    /// One line for each part of the file that does not read, naming its entry or its line
    /// ("entry \"local\" (line 3): ..."); empty when the whole file is sound.
    std::vector<std::string> faults;

    bool damaged() const { return !faults.empty(); }
};

/// Reads a whole file's text. A sound file gives every entry and no faults. A damaged one
/// gives every entry that still reads and a fault for each one that does not: an entry of the
/// wrong type or out of range, a text that is not valid UTF-8, a broken line. When the text
/// is not strict JSON the file is read line by line, one entry per line as encode() writes
/// it, so one bad byte loses only its own entry. A file of another version gives no entries
/// (a newer game's values are not guessed at).
Decoded decode(std::string_view text);

}  // namespace store_file
}  // namespace engine
