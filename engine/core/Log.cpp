/*
 * Funnels the three level shortcuts into one write, which can echo a line to standard error and
 * can keep a copy in memory. The searches and the count read that kept list alone, so a line
 * written while capture is off is invisible to them.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include <fmt/core.h>

namespace engine {

void Log::info(std::string_view message, std::string_view context) {
    write(LogLevel::Info, message, context);
}

void Log::warning(std::string_view message, std::string_view context) {
    write(LogLevel::Warning, message, context);
}

void Log::error(std::string_view message, std::string_view context) {
    write(LogLevel::Error, message, context);
}

void Log::write(LogLevel level, std::string_view message, std::string_view context) {
    // Levels compare in their declared order, so with an echo level of Warning an info line is not
    // printed, yet the capture below can still keep it.
    if (echo_ && level >= echoLevel_) {
        if (context.empty()) {
            fmt::print(stderr, "[{}] {}\n", toString(level), message);
        } else {
            fmt::print(stderr, "[{}] {} ({})\n", toString(level), message, context);
        }
    }
    if (capture_) {
        entries_.push_back({level, std::string(message), std::string(context)});
    }
}

// An empty fragment matches at position 0, so the result is then true once one line is captured.
bool Log::contains(std::string_view fragment) const {
    for (const auto& e : entries_) {
        if (e.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Log::contains(LogLevel level, std::string_view fragment) const {
    for (const auto& e : entries_) {
        if (e.level == level && e.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t Log::count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries_) {
        if (e.level == level) {
            ++n;
        }
    }
    return n;
}

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace engine
