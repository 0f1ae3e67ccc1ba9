#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
namespace store_file {

constexpr int Version = 1;

std::string encode(const StoreEntries& entries);

struct Decoded {
    std::optional<StoreEntries> entries;  ///< empty when the text is not a valid store file
    std::string error;                    ///< why not, naming the bad entry when there is one
};

/// Reads a whole file's text. Any fault (not strict JSON, text that is not valid UTF-8, another
/// version, a value of the wrong type or out of range) rejects the whole file: a store never
/// starts from half a file. A key given twice keeps its last value.
Decoded decode(std::string_view text);

}  // namespace store_file
}  // namespace engine
