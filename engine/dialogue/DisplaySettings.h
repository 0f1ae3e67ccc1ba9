#pragma once

namespace engine {

/// How the dialogue runtime shows conversations. Game code changes these at any time; a
/// change reaches the next line revealed (a line being typed keeps the speed it started with)
/// and the next response menu.
struct DisplaySettings {
    /// Speeds at or above this, speeds of 0 or below and a speed that is not a number show a
    /// line at once.
    static constexpr double InstantCharsPerSecond = 999.0;

    /// Typewriter speed of non-player lines, in visible characters per second of game time
    /// (markup tags are not characters).
    double subtitleCharsPerSecond = 50.0;
    /// Typewriter speed of the player's lines, in the same unit.
    double playerSubtitleCharsPerSecond = 50.0;
    /// On: a single player choice is offered as a one-item response menu. Off: it is taken
    /// at once and shown as the player's line.
    bool alwaysForceResponseMenu = true;

    /// Seconds an alert stays up at least before it hides by itself; 0 or more.
    double minAlertSeconds = 2.0;
    /// Reading speed that lengthens long alerts: an alert stays up for its visible
    /// characters divided by this, when that is longer than minAlertSeconds. 0 or below:
    /// every alert stays exactly minAlertSeconds.
    double alertCharsPerSecond = 30.0;

    /// True when `charsPerSecond` means "show at once".
    static bool isInstant(double charsPerSecond) {
        // Written as the range it is not, so that a NaN, which no comparison holds for, is
        // instant too instead of typing nothing for ever.
        return !(charsPerSecond > 0.0 && charsPerSecond < InstantCharsPerSecond);
    }
};

}  // namespace engine
