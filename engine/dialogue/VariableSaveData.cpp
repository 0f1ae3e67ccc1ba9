#include "engine/dialogue/VariableSaveData.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* LogContext = "VariableSaveData";

bool fail(Log& log, std::string_view reason) {
    log.error(fmt::format("Variable save data is damaged and was not loaded: {}", reason),
              LogContext);
    return false;
}

// Lua texts are bytes, JSON texts are UTF-8: bytes that are not UTF-8 (a script's
// string.char(200)) become U+FFFD, so that writing the save data cannot fail later.
json validText(std::string_view name, const std::string& text, Log& log) {
    json value = text;
    try {
        (void)value.dump();
    } catch (const json::type_error&) {
        log.warning(fmt::format("Story variable '{}' is not valid UTF-8; its bad bytes are saved "
                                "as U+FFFD",
                                name),
                    LogContext);
        value = json::parse(value.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return value;
}

}  // namespace

json VariableSaveData::save(const VariableTable& variables, Log& log) {
    json values = json::object();
    variables.forEach([&](std::string_view name, const StoryValue& value) {
        const std::string key(name);
        if (const bool* flag = std::get_if<bool>(&value)) {
            values[key] = *flag;
        } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
            values[key] = *integer;
        } else if (const double* number = std::get_if<double>(&value)) {
            if (std::isfinite(*number)) {
                values[key] = *number;
            } else {
                log.warning(fmt::format("Story variable '{}' is {}, which save data cannot hold",
                                        name, *number),
                            LogContext);
            }
        } else {
            values[key] = validText(name, std::get<std::string>(value), log);
        }
    });
    return json{{"format", Format}, {"version", Version}, {"variables", std::move(values)}};
}

std::string VariableSaveData::saveText(const VariableTable& variables, Log& log) {
    return save(variables, log).dump();
}

bool VariableSaveData::restore(VariableTable& variables, const json& data, Log& log) {
    if (!data.is_object()) {
        return fail(log, fmt::format("expected an object, found {}", data.type_name()));
    }
    auto format = data.find("format");
    if (format == data.end() || *format != Format) {
        return fail(log, fmt::format("'format' is not \"{}\"", Format));
    }
    auto version = data.find("version");
    if (version == data.end() || !version->is_number_integer()) {
        return fail(log, "'version' is missing or not an integer");
    }
    if (*version != Version) {
        return fail(log, fmt::format("version {} is not supported (this build reads {})",
                                     version->dump(), Version));
    }
    auto saved = data.find("variables");
    if (saved == data.end() || !saved->is_object()) {
        return fail(log, "'variables' is missing or not an object");
    }

    // Everything is checked before anything is changed.
    std::vector<std::pair<std::string, StoryValue>> values;
    values.reserve(saved->size());
    for (auto item = saved->begin(); item != saved->end(); ++item) {
        const json& value = item.value();
        if (value.is_boolean()) {
            values.emplace_back(item.key(), value.get<bool>());
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            values.emplace_back(item.key(), value.get<double>());
        } else if (value.is_number_integer()) {
            values.emplace_back(item.key(), value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            values.emplace_back(item.key(), value.get<double>());
        } else if (value.is_string()) {
            values.emplace_back(item.key(), value.get<std::string>());
        } else {
            return fail(log, fmt::format("variable '{}' holds {}, not a boolean, number or text",
                                         item.key(), value.type_name()));
        }
    }

    variables.resetToInitialValues();
    for (const auto& [name, value] : values) {
        variables.set(name, value);
    }
    return true;
}

bool VariableSaveData::restoreText(VariableTable& variables, std::string_view text, Log& log) {
    json data = json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded()) {
        return fail(log, "not valid JSON");
    }
    return restore(variables, data, log);
}

}  // namespace engine
