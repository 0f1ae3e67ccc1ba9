/*
 * Turns JSON text into a document and reads typed fields out of it, handing each fault to fail()
 * with the place it belongs to. The field readers share one path: field() looks the key up, the
 * reader checks the type, and only then is the value converted. An empty result means either an
 * absent field or a bad one; the fault report tells them apart. File reading and the bare integer
 * conversion report nothing themselves and leave that to their caller.
 */
#include "engine/dialogue/JsonFields.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/dialogue/detail/StoryJsonReader.h"

namespace engine {

std::optional<JsonFields::json> JsonFields::parseText(std::string_view text) {
    StoryJson read = readStoryJson(text);
    // Reported faults do not hold the document back: whatever the reader produced is still
    // returned, so a result alone does not prove that the text was free of faults.
    for (JsonFault& fault : read.faults) {
        fail(std::move(fault.place), std::move(fault.reason));
    }
    return std::move(read.document);
}

std::optional<std::string> JsonFields::readFile(const std::filesystem::path& path) {
    std::error_code error;
    std::ifstream file;
    // The error_code overload keeps a missing or unreachable path from throwing, and the test
    // keeps directories from being opened as files.
    if (std::filesystem::is_regular_file(path, error)) {
        file.open(path, std::ios::binary);
    }
    std::ostringstream text;
    if (file.is_open()) {
        text << file.rdbuf();
    }
    // Tests the file and not `text`: inserting an empty buffer sets failbit on `text`, yet an
    // empty file must give an empty string, not nullopt.
    if (!file.is_open() || file.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

// Accepts only whole numbers stored as integers that fit an int; 3.0 is a floating-point value and
// gives nullopt.
std::optional<int> JsonFields::asInt(const json& value) {
    // Must come before the signed branch, because is_number_integer() holds for unsigned values
    // too. Read as int64, 18446744073709551615 would become -1 and pass the range test; here it
    // exceeds INT_MAX and gives nullopt.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= INT_MAX) {
            return static_cast<int>(value.get<std::uint64_t>());
        }
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

// The result points into `object` and lasts only as long as that value stays unchanged. An
// explicit null counts as present, so it passes `required` and is left to the caller's type check.
const JsonFields::json* JsonFields::field(const json& object, const char* key,
                                          const std::string& place, bool required) {
    auto found = object.find(key);
    if (found == object.end()) {
        if (required) {
            fail(place, fmt::format("missing field '{}'", key));
        }
        return nullptr;
    }
    return &*found;
}

template <typename T>
std::optional<T> JsonFields::readTyped(const json& object, const char* key,
                                       const std::string& place, bool required,
                                       bool (json::*hasType)() const noexcept,
                                       std::string_view expected) {
    const json* value = field(object, key, place, required);
    if (value == nullptr) {
        return std::nullopt;
    }
    // `hasType` is a json member such as is_string. It runs before get<T>(), which throws on a
    // value of an incompatible type.
    if (!((*value).*hasType)()) {
        typeError(place, key, expected, *value);
        return std::nullopt;
    }
    return value->get<T>();
}

std::optional<std::string> JsonFields::readString(const json& object, const char* key,
                                                  const std::string& place, bool required) {
    return readTyped<std::string>(object, key, place, required, &json::is_string, "a string");
}

// A plain string becomes the default text; an object gives one text per language. An empty object
// is accepted and leaves every text empty.
std::optional<LocalizedText> JsonFields::readText(const json& value, const std::string& place,
                                                  const std::vector<std::string>* languages) {
    LocalizedText text;
    if (value.is_string()) {
        text.defaultText = value.get<std::string>();
        return text;
    }
    if (!value.is_object()) {
        fail(place, fmt::format("a text must be a string or an object of texts by language, "
                                "not {}",
                                value.type_name()));
        return std::nullopt;
    }
    // Cleared instead of returning at the first fault, so one call reports every bad entry; a
    // single bad entry still rejects the whole text.
    bool good = true;
    for (auto item = value.begin(); item != value.end(); ++item) {
        const std::string& language = item.key();
        // Without a language list, every key but the empty one is accepted.
        const bool known = languages == nullptr ? !language.empty()
                                                : std::find(languages->begin(), languages->end(),
                                                            language) != languages->end();
        // Tested first, so an entry with both an unknown language and a non-string value gets one
        // report, for its type. The default key is tested next and therefore need not be in
        // `languages`.
        if (!item.value().is_string()) {
            fail(place, fmt::format("the '{}' text must be a string, not {}", language,
                                    item.value().type_name()));
            good = false;
        } else if (language == DefaultTextKey) {
            text.defaultText = item.value().get<std::string>();
        } else if (!known) {
            fail(place, fmt::format("text in unknown language '{}'", language));
            good = false;
        } else {
            text.translations.emplace(language, item.value().get<std::string>());
        }
    }
    if (!good) {
        return std::nullopt;
    }
    return text;
}

std::optional<LocalizedText> JsonFields::readTextField(const json& object, const char* key,
                                                       const std::string& place, bool required,
                                                       const std::vector<std::string>* languages) {
    const json* value = field(object, key, place, required);
    if (value == nullptr) {
        return std::nullopt;
    }
    return readText(*value, place, languages);
}

std::optional<bool> JsonFields::readBool(const json& object, const char* key,
                                         const std::string& place) {
    return readTyped<bool>(object, key, place, false, &json::is_boolean, "true or false");
}

// Integers pass as well: 5 is read as 5.0.
std::optional<double> JsonFields::readNumber(const json& object, const char* key,
                                             const std::string& place) {
    return readTyped<double>(object, key, place, false, &json::is_number, "a number");
}

std::optional<int> JsonFields::readInt(const json& object, const char* key,
                                       const std::string& place, bool required) {
    const json* value = field(object, key, place, required);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Does not go through readTyped, since a type test alone would let integers outside int's
    // range through; those get the same report as a wrong type.
    if (std::optional<int> number = asInt(*value)) {
        return number;
    }
    typeError(place, key, "an integer", *value);
    return std::nullopt;
}

// Null stands for both an absent field and a wrong type; an empty array gives a valid pointer.
const JsonFields::json* JsonFields::readArray(const json& object, const char* key,
                                              const std::string& place) {
    const json* value = field(object, key, place, false);
    if (value != nullptr && !value->is_array()) {
        typeError(place, key, "an array", *value);
        return nullptr;
    }
    return value;
}

bool JsonFields::isObject(const json& value, const std::string& place, std::string_view what) {
    if (value.is_object()) {
        return true;
    }
    fail(place, fmt::format("{} must be an object, not {}", what, value.type_name()));
    return false;
}

// Reports misspelled optional fields, which the readers would take as absent. `object` must have
// passed isObject(), because key() throws on array elements.
void JsonFields::checkKnownFields(const json& object, const std::string& place,
                                  std::initializer_list<std::string_view> known) {
    for (auto item = object.begin(); item != object.end(); ++item) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            fail(place, fmt::format("unknown field '{}'", item.key()));
        }
    }
}

void JsonFields::typeError(const std::string& place, std::string_view key,
                           std::string_view expected, const json& value) {
    fail(place, fmt::format("field '{}' must be {}, not {}", key, expected, value.type_name()));
}

}  // namespace engine
