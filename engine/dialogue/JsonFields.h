#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/dialogue/StoryLoader.h"

namespace engine {

/// Reads the fields of one of the game's own JSON files (the story database, a scene file)
/// and collects every fault with its place, so that a file reports all its errors at once.
/// Errors use StoryError: the file name given here, the place the caller names ("contact
/// 'Anna'"; empty for the file as a whole) and the reason.
///
/// The readers report a missing required field or a field of the wrong type and give
/// nullopt (nullptr) then; an absent optional field gives nullopt without an error.
class JsonFields {
public:
    using json = nlohmann::json;
    /// The key of a text's default form; no language code may take it.
    static constexpr std::string_view DefaultTextKey = "default";

    explicit JsonFields(std::string_view file) : file_(file) {}

    /// Parses `text`. A key that occurs twice in one object is an error (the parser would keep
    /// only the last one); a syntax error gives nullopt with its line and column.
    std::optional<json> parseText(std::string_view text);

    void fail(std::string place, std::string reason) {
        errors_.push_back({file_, std::move(place), std::move(reason)});
    }
    bool hasErrors() const { return !errors_.empty(); }
    std::vector<StoryError> takeErrors() { return std::move(errors_); }
    const std::string& file() const { return file_; }

    const json* field(const json& object, const char* key, const std::string& place, bool required);
    std::optional<std::string> readString(const json& object, const char* key,
                                          const std::string& place, bool required);
    std::optional<bool> readBool(const json& object, const char* key, const std::string& place);
    std::optional<double> readNumber(const json& object, const char* key, const std::string& place);
    std::optional<int> readInt(const json& object, const char* key, const std::string& place,
                               bool required);
    /// A text: a string (the default text only) or an object of a "default" text and one text
    /// per language code. With `languages` a code it does not list is an error; without, any
    /// code but an empty one is taken. nullopt after an error.
    std::optional<LocalizedText> readText(const json& value, const std::string& place,
                                          const std::vector<std::string>* languages);
    /// The text field `key` (see readText); nullopt when it is absent or broken.
    std::optional<LocalizedText> readTextField(const json& object, const char* key,
                                               const std::string& place, bool required,
                                               const std::vector<std::string>* languages);
    /// An optional array field.
    const json* readArray(const json& object, const char* key, const std::string& place);
    /// True for an object; else an error "<what> must be an object, not <type>".
    bool isObject(const json& value, const std::string& place, std::string_view what);
    /// Every field of `object` outside `known` is an error.
    void checkKnownFields(const json& object, const std::string& place,
                          std::initializer_list<std::string_view> known);
    void typeError(const std::string& place, std::string_view key, std::string_view expected,
                   const json& value);

    /// The whole content of a regular file, or nullopt when it cannot be read.
    static std::optional<std::string> readFile(const std::filesystem::path& path);

    /// A JSON integer that fits an int.
    static std::optional<int> asInt(const json& value);

private:
    template <typename T>
    std::optional<T> readTyped(const json& object, const char* key, const std::string& place,
                               bool required, bool (json::*hasType)() const noexcept,
                               std::string_view expected);

    std::string file_;
    std::vector<StoryError> errors_;
};

}  // namespace engine
