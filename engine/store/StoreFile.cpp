/*
 * Turns the map of stored values into JSON text and back. encode() writes a type name beside each
 * value; decode() pulls the text through one json::Reader, which readEntry() also advances, and
 * valueFrom() converts each scalar by its type name. Since they share the reader's position, calls
 * must follow the nesting of the text: beginObject, then nextMember until it is empty, consuming
 * each value before asking for the next key. A failed step makes decode() return no entries at
 * all.
 */
#include "engine/store/StoreFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/store/Json.h"

namespace engine::store_file {

namespace {

// The float as JSON that reads back as the same float: the shortest decimal when it survives
// the reader's detour through double, else the shortest decimal of its exact double value.
// Always with a '.' or an exponent, so that -0 stays a float and keeps its sign.
void appendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[40];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0;
    std::from_chars(buffer, end, shortest);  // as the reader will read it
    // Reading to double and then narrowing rounds twice, which can land on a neighbouring float.
    // The double's own shortest decimal reads back as exactly the float's value, so narrowing it
    // changes nothing.
    if (static_cast<float>(shortest) != value) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // to_chars gives "2" for 2.0f and "-0" for -0.0f, which become "2.0" and "-0.0"; "1e+20" stays
    // as it is.
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

using json::Scalar;

std::optional<float> floatFrom(const Scalar& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (*text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (*text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (*text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
    double d = 0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        d = static_cast<double>(*i);
    } else if (const auto* f = std::get_if<double>(&value)) {
        d = *f;
    } else {
        return std::nullopt;
    }
    // Doubles below this bound round to a finite float (the largest float's decimal form,
    // 3.4028235e38, lies just above the float itself); at or above it they would not.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The limit is halfway between the largest float, 2^128 - 2^104, and 2^128; the tie itself
    // would round up, hence >=. So 3.4028235e38 passes and 3.5e38 is rejected.
    if (!std::isfinite(d) || std::fabs(d) >= limit) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

// Takes integer scalars only: 2.0 arrives as a double and is refused. The range is checked in 64
// bits before narrowing, so 2147483648 is rejected, not wrapped.
std::optional<int> intFrom(const Scalar& value) {
    const auto* i = std::get_if<std::int64_t>(&value);
    if (i == nullptr || *i < std::numeric_limits<int>::min() ||
        *i > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*i);
}

// An unknown type name, a mismatched scalar and an out-of-range number all end in the empty
// return. A string is moved out, so `value` must not be read afterwards.
std::optional<StoreValue> valueFrom(const std::string& type, Scalar& value) {
    if (type == "int") {
        if (auto i = intFrom(value)) {
            return *i;
        }
    } else if (type == "float") {
        if (auto f = floatFrom(value)) {
            return *f;
        }
    } else if (type == "string") {
        if (auto* s = std::get_if<std::string>(&value)) {
            return std::move(*s);
        }
    }
    return std::nullopt;
}

// One entry object: {"type": ..., "value": ...}, members in any order.
std::optional<StoreValue> readEntry(json::Reader& in) {
    if (!in.beginObject()) {
        return std::nullopt;
    }
    std::optional<std::string> type;
    std::optional<Scalar> value;
    while (auto member = in.nextMember()) {
        auto scalar = in.readValue();
        if (!scalar) {
            return std::nullopt;
        }
        if (*member == "type") {
            if (auto* s = std::get_if<std::string>(&*scalar)) {
                type = std::move(*s);
            }
        } else if (*member == "value") {
            value = std::move(*scalar);
        }
    }
    // nextMember() is empty both at the closing brace and on malformed text, so the end of the
    // loop alone does not prove success.
    if (in.failed() || !type || !value) {
        return std::nullopt;
    }
    return valueFrom(*type, *value);
}

}  // namespace

std::string encode(const StoreEntries& entries) {
    std::size_t size = 64;
    for (const auto& [key, value] : entries) {
        const auto* text = std::get_if<std::string>(&value);
        // An estimate that spares reallocations: a 100-byte text under a 10-byte key counts 10 +
        // 100 + 12 + 48 = 170. If escapes need more, the string grows.
        size += key.size() + (text ? text->size() + text->size() / 8 : 0) + 48;
    }
    std::string out;
    out.reserve(size);
    // One entry per line keeps the file easy to read and to diff.
    out += "{\"version\": ";
    out += std::to_string(Version);
    out += ", \"entries\": {";
    bool first = true;
    for (const auto& [key, value] : entries) {
        // The comma goes before every entry but the first, as strict JSON allows none after the
        // last.
        out += first ? "\n  " : ",\n  ";
        first = false;
        json::appendString(out, key);
        if (const int* i = std::get_if<int>(&value)) {
            out += ": {\"type\": \"int\", \"value\": ";
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += ": {\"type\": \"float\", \"value\": ";
            appendFloat(out, *f);
        } else {
            out += ": {\"type\": \"string\", \"value\": ";
            json::appendString(out, std::get<std::string>(value));
        }
        out += '}';
    }
    out += first ? "}}\n" : "\n}}\n";
    return out;
}

Decoded decode(std::string_view text) {
    json::Reader in(text);
    StoreEntries entries;
    std::optional<std::int64_t> version;
    bool sawEntries = false;
    // The reader's own error wins over `what`, because on malformed text a message about the
    // content would mislead.
    const auto broken = [&in](std::string what) -> Decoded {
        return {std::nullopt, in.failed() ? "not valid JSON: " + in.error() : std::move(what)};
    };
    if (!in.beginObject()) {
        return broken("not a JSON object");
    }
    while (auto member = in.nextMember()) {
        if (*member == "entries") {
            sawEntries = true;
            if (!in.beginObject()) {
                return broken("\"entries\" is not an object");
            }
            while (auto key = in.nextMember()) {
                auto value = readEntry(in);
                if (!value) {
                    return broken("entry \"" + *key + "\" has no valid type and value");
                }
                entries.insert_or_assign(std::move(*key), std::move(*value));
            }
        } else {
            auto value = in.readValue();
            if (!value) {
                return broken("");
            }
            if (*member == "version") {
                const auto* v = std::get_if<std::int64_t>(&*value);
                // A version that is not an integer, such as "1" or 1.0, becomes -1 and fails the
                // comparison below.
                version = v ? *v : -1;
            }
        }
    }
    if (in.failed() || !in.atEnd()) {
        return broken("text after the end of the object");
    }
    // An empty optional compares unequal, so a missing version is rejected too. The check waits
    // for the end because "version" may follow "entries".
    if (version != Version) {
        return {std::nullopt, "unknown version"};
    }
    if (!sawEntries) {
        return {std::nullopt, "no \"entries\" object"};
    }
    return {std::move(entries), {}};
}

}  // namespace engine::store_file
