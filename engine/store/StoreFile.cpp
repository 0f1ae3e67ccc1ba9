#include "engine/store/StoreFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/core.h>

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

std::optional<StoreValue> valueFrom(const std::string& type, Scalar& value, std::string& why) {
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
    } else {
        why = fmt::format("unknown type \"{}\"", type);
        return std::nullopt;
    }
    why = fmt::format("the value is not a valid \"{}\"", type);
    return std::nullopt;
}

// One entry object: {"type": ..., "value": ...}, members in any order. Empty with `why` set
// when it is not a valid entry; the reader has failed too when it is not even JSON.
std::optional<StoreValue> readEntry(json::Reader& in, std::string& why) {
    if (!in.beginObject()) {
        why = "not an object with a type and a value";
        return std::nullopt;
    }
    std::optional<std::string> type;
    std::optional<Scalar> value;
    while (auto member = in.nextMember()) {
        auto scalar = in.readValue();
        if (!scalar) {
            break;
        }
        if (*member == "type") {
            if (auto* s = std::get_if<std::string>(&*scalar)) {
                type = std::move(*s);
            }
        } else if (*member == "value") {
            value = std::move(*scalar);
        }
    }
    if (in.failed()) {
        why = in.reason();
        return std::nullopt;
    }
    if (!type || !value) {
        why = !type ? "no type" : "no value";
        return std::nullopt;
    }
    return valueFrom(*type, *value, why);
}

std::string versionFault(std::optional<std::int64_t> version) {
    return version ? fmt::format("unknown version {}", *version) : "no version";
}

// The whole text as strict JSON. False, with `jsonError` set, when it is not: then nothing of
// `out` counts.
bool decodeStrictly(std::string_view text, Decoded& out, std::string& jsonError) {
    json::Reader in(text);
    const auto notJson = [&in, &jsonError] {
        jsonError = in.error();
        return false;
    };
    std::optional<std::int64_t> version;
    bool sawEntries = false;
    if (!in.beginObject()) {
        return notJson();
    }
    while (auto member = in.nextMember()) {
        if (*member == "entries") {
            sawEntries = true;
            if (!in.beginObject()) {
                return notJson();
            }
            while (auto key = in.nextMember()) {
                std::string why;
                auto value = readEntry(in, why);
                if (in.failed()) {
                    return notJson();
                }
                if (!value) {
                    // The reader stands at the end of the entry: on its line, as encode() writes.
                    const std::string place = in.place();
                    out.faults.push_back(fmt::format("entry \"{}\" ({}): {}", *key,
                                                     place.substr(0, place.find(',')), why));
                    continue;
                }
                out.entries.insert_or_assign(std::move(*key), std::move(*value));
            }
        } else {
            auto value = in.readValue();
            if (!value) {
                return notJson();
            }
            if (*member == "version") {
                const auto* v = std::get_if<std::int64_t>(&*value);
                version = v ? *v : -1;
            }
        }
    }
    if (in.failed()) {
        return notJson();
    }
    if (!in.atEnd()) {
        out.faults.push_back("text after the end of the object at " + in.place());
    }
    if (version != Version) {
        out = {{}, {versionFault(version)}};
    } else if (!sawEntries) {
        out.faults.push_back("no \"entries\" object");
    }
    return true;
}

std::string_view trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// A text that is not strict JSON, read as encode() lays it out: the first line opens the
// object and names the version, each further line holds one entry, the last closes it.
Decoded decodeByLines(std::string_view text, const std::string& jsonError) {
    Decoded out;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.ends_with(',')) {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of("{}") == std::string_view::npos) {
            continue;  // blank, or only opens or closes
        }
        if (lineNumber == 1 && line.starts_with("{\"version\"")) {
            json::Reader header(line);
            header.beginObject();
            header.nextMember();
            const auto value = header.readValue();
            const auto* version = value ? std::get_if<std::int64_t>(&*value) : nullptr;
            if (version && *version != Version) {
                return {{}, {versionFault(*version)}};
            }
            if (version && header.nextMember() == "entries" && header.beginObject() &&
                (header.atEnd() || (!header.nextMember() && !header.failed() && header.atEnd()))) {
                continue;  // the first line as encode() writes it
            }
        }
        std::string member(1, '{');
        member.append(line);
        member += '}';
        json::Reader in(member);
        in.beginObject();
        auto key = in.nextMember();
        if (!key) {
            out.faults.push_back(
                fmt::format("line {}: {}", lineNumber, in.failed() ? in.reason() : "not an entry"));
            continue;
        }
        std::string why;
        auto value = readEntry(in, why);
        if (value && (in.nextMember() || in.failed() || !in.atEnd())) {
            value.reset();
            why = "text after the entry";
        }
        if (!value) {
            out.faults.push_back(fmt::format("entry \"{}\" (line {}): {}", *key, lineNumber, why));
            continue;
        }
        out.entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    if (out.faults.empty()) {
        out.faults.push_back("not valid JSON: " + jsonError);
    }
    return out;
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
    Decoded out;
    std::string jsonError;
    if (decodeStrictly(text, out, jsonError)) {
        return out;
    }
    return decodeByLines(text, jsonError);
}

}  // namespace engine::store_file
