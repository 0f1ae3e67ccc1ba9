/*
 * Turns the story variables into JSON text and back. Writing passes each variable from
 * VariableTable::forEach straight into the output string. Reading has two stages: read() builds a
 * checked list without touching the table, then apply() puts that list in place, so a failure in
 * the first stage leaves the variables as they were. restoreText() chains the two for a text that
 * holds nothing else.
 */
#include "engine/dialogue/VariableSaveData.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/JsonText.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

constexpr const char* LogContext = "VariableSaveData";

}  // namespace

// Writing ----------------------------------------------------------------------------------

void VariableSaveData::appendSaveText(std::string& out, const VariableTable& variables, Log& log) {
    // Written straight from the Lua state: a large game's texts are never copied first.
    appendEnvelope(out, Format, Version);
    // Starts with a comma because the envelope's object is still open with its format and version
    // already in it; the two braces at the end close both objects.
    out += R"(,"variables":{)";
    bool first = true;
    variables.forEach([&](std::string_view name, const StoryValueView& value) {
        // The number is looked at before any of this variable is written, so leaving it out cannot
        // leave a stray comma or a name without a value. On restore it gets its initial value if
        // it is defined, else it is unset.
        const double* number = std::get_if<double>(&value);
        if (number != nullptr && !std::isfinite(*number)) {
            log.warning(fmt::format("Story variable '{}' is {}, which save data cannot hold", name,
                                    *number),
                        LogContext);
            return;
        }
        if (!first) {
            out.push_back(',');
        }
        // Cleared by written variables only, so a skipped first one does not give the next a
        // leading comma.
        first = false;
        bool valid = appendJsonString(out, name);
        out.push_back(':');
        if (const bool* flag = std::get_if<bool>(&value)) {
            out += *flag ? "true" : "false";
        } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
            fmt::format_to(std::back_inserter(out), "{}", *integer);
        } else if (number != nullptr) {
            appendJsonFloat(out, *number);
        } else {
            // The append stands left of && so that the text is written even when the name was
            // already found invalid.
            valid = appendJsonString(out, std::get<std::string_view>(value)) && valid;
        }
        if (!valid) {
            log.warning(fmt::format("Story variable '{}' is not valid UTF-8; its bad bytes are "
                                    "saved as U+FFFD",
                                    name),
                        LogContext);
        }
    });
    out += "}}";
}

std::string VariableSaveData::saveText(const VariableTable& variables, Log& log) {
    std::string out;
    appendSaveText(out, variables, log);
    return out;
}

// Reading ----------------------------------------------------------------------------------

bool VariableSaveData::reportDamaged(Log& log, std::string_view reason) {
    log.error(fmt::format("Variable save data is damaged and was not loaded: {}", reason),
              LogContext);
    return false;
}

void VariableSaveData::apply(VariableTable& variables, const Values& values) {
    // The same as resetting to the initial values and setting the saved ones on top, without
    // setting twice the variables that the save holds (nearly all of them).
    variables.clear();
    // Set in list order, so a name listed twice ends with its later value.
    for (const auto& [name, value] : values) {
        variables.set(name, value);
    }
    // With Visits saved as 3 and initial values Visits 0 and Chapter 1, Visits stays 3 and Chapter
    // becomes 1. A variable neither saved nor defined stays unset.
    for (const VariableDefinition& definition : variables.definitions()) {
        if (!variables.exists(definition.name)) {
            variables.set(definition.name, definition.initialValue);
        }
    }
}

std::optional<VariableSaveData::Values> VariableSaveData::read(json::Reader& reader,
                                                               std::string& error) {
    std::optional<Values> values;
    const auto member = [&](const std::string& key, json::Reader& in, std::string& why) {
        // Other members are read past, but their values must still parse.
        if (key != "variables") {
            return in.readValue().has_value();
        }
        if (!in.beginObject()) {
            why = "'variables' is not an object: " + in.error();
            return false;
        }
        Values read;
        // The loop also ends when the reader fails, which is why failed() is asked after it.
        while (std::optional<std::string> name = in.nextMember()) {
            std::optional<json::Scalar> value = in.readValue();
            if (!value) {
                return false;
            }
            if (const bool* flag = std::get_if<bool>(&*value)) {
                read.emplace_back(std::move(*name), *flag);
            } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&*value)) {
                read.emplace_back(std::move(*name), *integer);
            } else if (const double* number = std::get_if<double>(&*value)) {
                read.emplace_back(std::move(*name), *number);
            } else if (std::string* text = std::get_if<std::string>(&*value)) {
                read.emplace_back(std::move(*name), std::move(*text));
            } else {
                // The name has not been moved from on this path, so the message can still use it.
                why = fmt::format(
                    "variable '{}' holds {}, not a boolean, number or text", *name,
                    std::holds_alternative<json::Null>(*value) ? "null" : "an array or object");
                return false;
            }
        }
        values = std::move(read);
        return !in.failed();
    };
    if (!readEnvelope(reader, Format, Version, member, error)) {
        return std::nullopt;
    }
    // An empty object gives an empty list and passes: applying it leaves just the initial values.
    // An absent member stops here.
    if (!values) {
        error = "'variables' is missing";
        return std::nullopt;
    }
    return values;
}

bool VariableSaveData::restoreText(VariableTable& variables, std::string_view text, Log& log) {
    json::Reader reader(text);
    std::string error;
    std::optional<Values> values = read(reader, error);
    // read() stops after its own value, as that may sit inside a larger document; a text of its
    // own must end there.
    if (values && !reader.atEnd()) {
        values.reset();
        error = "more data after the end";
    }
    if (!values) {
        return reportDamaged(log, error);
    }
    // Everything has been checked before anything is changed.
    apply(variables, *values);
    return true;
}

}  // namespace engine
