/*
 * Saves the story variables as JSON text and restores them from it. Saving appends each variable
 * to one string in a single pass over the table. Restoring first reads the whole text into a list,
 * and the table is changed only once the header, every value and the end of the text have passed,
 * so damaged data leaves the variables as they were. The overloads that work on a JSON value
 * convert to or from text and share the same path.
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
    out += fmt::format(R"({{"format":"{}","version":{},"variables":{{)", Format, Version);
    bool first = true;
    variables.forEach([&](std::string_view name, const StoryValueView& value) {
        const double* number = std::get_if<double>(&value);
        // JSON has no form for infinity or NaN. The return leaves only the lambda, so this one
        // variable is skipped and the others still follow; it comes before the comma is written,
        // so no stray separator is left.
        if (number != nullptr && !std::isfinite(*number)) {
            log.warning(fmt::format("Story variable '{}' is {}, which save data cannot hold", name,
                                    *number),
                        LogContext);
            return;
        }
        if (!first) {
            out.push_back(',');
        }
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
            // The append stands left of && so that the value is written even when the name was
            // bad; the other way round, short-circuiting would leave the member without a value.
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

nlohmann::json VariableSaveData::save(const VariableTable& variables, Log& log) {
    // parse throws on malformed text, so whatever appendSaveText writes must be valid JSON.
    return nlohmann::json::parse(saveText(variables, log));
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
    for (const auto& [name, value] : values) {
        variables.set(name, value);
    }
    // Fills in the defined variables that the save does not hold. With a = 0 and b = 1 defined and
    // only a = 5 saved, the result is a = 5 and b = 1. Saved variables without a definition are
    // kept.
    for (const VariableDefinition& definition : variables.definitions()) {
        if (!variables.exists(definition.name)) {
            variables.set(definition.name, definition.initialValue);
        }
    }
}

std::optional<VariableSaveData::Values> VariableSaveData::read(json::Reader& reader,
                                                               std::string& error) {
    // The header is gathered member by member and checked after the loop, so its members may stand
    // before or after 'variables'.
    SavedHeader header;
    std::optional<Values> values;
    const auto damaged = [&](std::string reason) -> std::optional<Values> {
        error = std::move(reason);
        return std::nullopt;
    };
    if (!reader.beginObject()) {
        return damaged(reader.error());
    }
    while (std::optional<std::string> key = reader.nextMember()) {
        if (*key == "variables") {
            if (!reader.beginObject()) {
                return damaged("'variables' is not an object: " + reader.error());
            }
            Values read;
            while (std::optional<std::string> name = reader.nextMember()) {
                std::optional<json::Scalar> value = reader.readValue();
                if (!value) {
                    // This leaves only the inner loop, and the partial list is still moved into
                    // `values`; the failed() check after the outer loop is what discards it.
                    break;
                }
                if (const bool* flag = std::get_if<bool>(&*value)) {
                    read.emplace_back(std::move(*name), *flag);
                } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&*value)) {
                    // Integers and floats are stored as separate alternatives, so a variable keeps
                    // its number type when it is restored.
                    read.emplace_back(std::move(*name), *integer);
                } else if (const double* number = std::get_if<double>(&*value)) {
                    read.emplace_back(std::move(*name), *number);
                } else if (std::string* text = std::get_if<std::string>(&*value)) {
                    read.emplace_back(std::move(*name), std::move(*text));
                } else {
                    // `name` is still intact here, because it is moved from only in the branches
                    // above. One such value refuses the whole save.
                    return damaged(fmt::format(
                        "variable '{}' holds {}, not a boolean, number or text", *name,
                        std::holds_alternative<json::Null>(*value) ? "null"
                                                                   : "an array or object"));
                }
            }
            values = std::move(read);
        } else {
            std::optional<json::Scalar> value = reader.readValue();
            if (!value) {
                break;
            }
            header.take(*key, *value);
        }
    }
    // Checked before the header and the missing list, so that broken text is reported with the
    // reader's own error and not as a consequence of it.
    if (reader.failed()) {
        return damaged(reader.error());
    }
    if (std::string wrong = header.error(Format, Version); !wrong.empty()) {
        return damaged(std::move(wrong));
    }
    if (!values) {
        return damaged("'variables' is missing");
    }
    return values;
}

bool VariableSaveData::restoreText(VariableTable& variables, std::string_view text, Log& log) {
    json::Reader reader(text);
    std::string error;
    std::optional<Values> values = read(reader, error);
    // read() stops at the end of the outer object, so trailing data has to be looked for here.
    // Dropping the values sends this case down the common failure path.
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

// With the replace handler, dump substitutes U+FFFD for invalid UTF-8, where the default handler
// would throw. A non-finite number in `data` is dumped as null, which read() then refuses.
bool VariableSaveData::restore(VariableTable& variables, const nlohmann::json& data, Log& log) {
    return restoreText(variables,
                       data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), log);
}

}  // namespace engine
