#include "engine/dialogue/VariableSaveData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/JsonText.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* LogContext = "VariableSaveData";

}  // namespace

// Writing ----------------------------------------------------------------------------------

void VariableSaveData::appendSaveText(std::string& out, const VariableTable& variables, Log& log) {
    Values values;
    variables.forEach([&](std::string_view name, const StoryValue& value) {
        values.emplace_back(std::string(name), value);
    });
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    out += fmt::format(R"({{"format":"{}","version":{},"variables":{{)", Format, Version);
    bool first = true;
    for (const auto& [name, value] : values) {
        const double* number = std::get_if<double>(&value);
        if (number != nullptr && !std::isfinite(*number)) {
            log.warning(fmt::format("Story variable '{}' is {}, which save data cannot hold", name,
                                    *number),
                        LogContext);
            continue;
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
            valid = appendJsonString(out, std::get<std::string>(value)) && valid;
        }
        if (!valid) {
            log.warning(fmt::format("Story variable '{}' is not valid UTF-8; its bad bytes are "
                                    "saved as U+FFFD",
                                    name),
                        LogContext);
        }
    }
    out += "}}";
}

std::string VariableSaveData::saveText(const VariableTable& variables, Log& log) {
    std::string out;
    appendSaveText(out, variables, log);
    return out;
}

json VariableSaveData::save(const VariableTable& variables, Log& log) {
    return json::parse(saveText(variables, log));
}

// Reading ----------------------------------------------------------------------------------

bool VariableSaveData::reportDamaged(Log& log, std::string_view reason) {
    log.error(fmt::format("Variable save data is damaged and was not loaded: {}", reason),
              LogContext);
    return false;
}

void VariableSaveData::apply(VariableTable& variables, const Values& values) {
    variables.resetToInitialValues();
    for (const auto& [name, value] : values) {
        variables.set(name, value);
    }
}

bool VariableSaveData::restoreText(VariableTable& variables, std::string_view text, Log& log) {
    VariableSaveDataReader reader;
    const bool parsed = json::sax_parse(text.begin(), text.end(), &reader);
    std::optional<Values> values = parsed ? reader.take() : std::nullopt;
    if (!values) {
        return reportDamaged(log, reader.error().empty() ? "not valid JSON" : reader.error());
    }
    // Everything has been checked before anything is changed.
    apply(variables, *values);
    return true;
}

bool VariableSaveData::restore(VariableTable& variables, const json& data, Log& log) {
    return restoreText(variables, data.dump(-1, ' ', false, json::error_handler_t::replace), log);
}

bool VariableSaveDataReader::fail(std::string reason) {
    if (error_.empty()) {
        error_ = std::move(reason);
    }
    return false;
}

bool VariableSaveDataReader::scalar(std::optional<StoryValue> value, std::string_view kind) {
    switch (where_) {
        case Where::Start:
            return fail(fmt::format("expected an object, found {}", kind));
        case Where::Top:
            if (skipDepth_ > 0) {
                return true;
            }
            if (key_ == "format") {
                const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
                formatOk_ = text != nullptr && *text == VariableSaveData::Format;
            } else if (key_ == "version") {
                const std::int64_t* integer = value ? std::get_if<std::int64_t>(&*value) : nullptr;
                versionSeen_ = integer != nullptr;
                version_ = integer != nullptr ? *integer : 0;
                if (integer == nullptr) {
                    return fail("'version' is missing or not an integer");
                }
            } else if (key_ == "variables") {
                return fail("'variables' is missing or not an object");
            }
            return true;
        case Where::Variables:
            if (!value) {
                return fail(fmt::format("variable '{}' holds {}, not a boolean, number or text",
                                        key_, kind));
            }
            values_.emplace_back(key_, std::move(*value));
            return true;
        case Where::Done:
            return fail("data after the end");
    }
    return false;
}

bool VariableSaveDataReader::nested(std::string_view kind) {
    if (where_ == Where::Variables) {
        return fail(
            fmt::format("variable '{}' holds {}, not a boolean, number or text", key_, kind));
    }
    if (where_ == Where::Top && skipDepth_ == 0) {
        if (key_ == "variables") {
            return fail("'variables' is missing or not an object");
        }
        if (key_ == "version") {
            return fail("'version' is missing or not an integer");
        }
        if (key_ == "format") {
            formatOk_ = false;
        }
    }
    ++skipDepth_;
    return true;
}

bool VariableSaveDataReader::null() {
    return scalar(std::nullopt, "null");
}

bool VariableSaveDataReader::boolean(bool value) {
    return scalar(StoryValue(value), "boolean");
}

bool VariableSaveDataReader::number_integer(json::number_integer_t value) {
    return scalar(StoryValue(static_cast<std::int64_t>(value)), "number");
}

bool VariableSaveDataReader::number_unsigned(json::number_unsigned_t value) {
    // Above the Lua integer range a whole number can only be a float.
    if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
        return scalar(StoryValue(static_cast<double>(value)), "number");
    }
    return scalar(StoryValue(static_cast<std::int64_t>(value)), "number");
}

bool VariableSaveDataReader::number_float(json::number_float_t value, const json::string_t&) {
    return scalar(StoryValue(static_cast<double>(value)), "number");
}

bool VariableSaveDataReader::string(json::string_t& value) {
    return scalar(StoryValue(std::move(value)), "string");
}

bool VariableSaveDataReader::binary(json::binary_t&) {
    return fail("binary data");
}

bool VariableSaveDataReader::start_object(std::size_t) {
    if (where_ == Where::Start) {
        where_ = Where::Top;
        return true;
    }
    if (where_ == Where::Top && skipDepth_ == 0 && key_ == "variables") {
        where_ = Where::Variables;
        variablesSeen_ = true;
        return true;
    }
    if (where_ == Where::Done) {
        return fail("data after the end");
    }
    return nested("object");
}

bool VariableSaveDataReader::key(json::string_t& value) {
    if (skipDepth_ == 0) {
        key_ = std::move(value);
    }
    return true;
}

bool VariableSaveDataReader::end_object() {
    if (skipDepth_ > 0) {
        --skipDepth_;
    } else if (where_ == Where::Variables) {
        where_ = Where::Top;
        key_.clear();
    } else if (where_ == Where::Top) {
        where_ = Where::Done;
    }
    return true;
}

bool VariableSaveDataReader::start_array(std::size_t) {
    if (where_ == Where::Start) {
        return fail("expected an object, found array");
    }
    if (where_ == Where::Done) {
        return fail("data after the end");
    }
    return nested("array");
}

bool VariableSaveDataReader::end_array() {
    if (skipDepth_ > 0) {
        --skipDepth_;
    }
    return true;
}

bool VariableSaveDataReader::parse_error(std::size_t, const std::string&,
                                         const nlohmann::detail::exception&) {
    return fail("not valid JSON");
}

std::optional<VariableSaveData::Values> VariableSaveDataReader::take() {
    if (error_.empty()) {
        if (where_ != Where::Done) {
            fail("not valid JSON");
        } else if (!formatOk_) {
            fail(fmt::format("'format' is not \"{}\"", VariableSaveData::Format));
        } else if (!versionSeen_) {
            fail("'version' is missing or not an integer");
        } else if (version_ != VariableSaveData::Version) {
            fail(fmt::format("version {} is not supported (this build reads {})", version_,
                             VariableSaveData::Version));
        } else if (!variablesSeen_) {
            fail("'variables' is missing or not an object");
        }
    }
    if (!error_.empty()) {
        return std::nullopt;
    }
    return std::move(values_);
}

}  // namespace engine
