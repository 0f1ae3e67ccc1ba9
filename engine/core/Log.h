#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line of the engine log. `context` names what the line is about (a component,
/// a file path); it may be empty.
struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;
};

/// The engine log. Failures go here, never to the player.
///
/// Every line is kept in memory (the capture) so that tests can assert on it; the
/// player turns the capture off. Lines are echoed to standard error when echo is on and their
/// level is at least the echo level (Info unless set).
class Log {
public:
    void info(std::string_view message, std::string_view context = {});
    void warning(std::string_view message, std::string_view context = {});
    void error(std::string_view message, std::string_view context = {});
    void write(LogLevel level, std::string_view message, std::string_view context = {});

    /// Lines written since creation or the last clear(), oldest first. Valid until the
    /// next write or clear.
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    /// True when some captured line of the level (any level when omitted) contains `fragment`.
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    std::size_t count(LogLevel level) const;

    void setCapture(bool on) { capture_ = on; }
    void setEcho(bool on) { echo_ = on; }
    /// The lowest level that echo writes; capture keeps every level either way.
    void setEchoLevel(LogLevel lowest) { echoLevel_ = lowest; }

private:
    std::vector<LogEntry> entries_;
    bool capture_ = true;
    bool echo_ = false;
    LogLevel echoLevel_ = LogLevel::Info;
};

std::string_view toString(LogLevel level);

}  // namespace engine
