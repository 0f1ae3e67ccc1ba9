#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace player {

/// A window size in screen pixels.
struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// Which SDL 2D renderer draws the frames.
enum class RendererChoice {
    /// SDL's software renderer: the default. A phone-sized 2D screen draws in well under a
    /// millisecond with it, it starts fastest, and it gives the same pixels on every machine.
    Software,
    /// SDL's pick: an accelerated renderer where one works, else the software one. Worth it for
    /// a full screen on a large display with a graphics card.
    Automatic,
};

/// What the command line asks of the player. Every field has the value the player uses when
/// the option is absent.
struct PlayerOptions {
    /// Where the preference store lives; empty: engine::defaultDataDirectory().
    std::filesystem::path dataDirectory;
    /// The scene to load first; empty: the first scene the content registers.
    std::string scene;
    /// The window's inner size; absent: a phone's portrait proportions fitted to the display.
    std::optional<WindowSize> window;
    /// Stop after this many frames (>= 1); absent: run until quit.
    std::optional<int> frames;
    /// Save the last frame shown as a PNG file here; empty: no screenshot.
    std::filesystem::path screenshot;
    /// The culture's name ("en-US", "de-DE"); empty: the environment's.
    std::string culture;
    /// A file of input events to inject at given frames (EventScript.h); empty: none.
    std::filesystem::path script;
    RendererChoice renderer = RendererChoice::Software;
    /// SDL audio driver to ask for; empty lets SDL choose.
    std::string audioDriver;
    /// Print a summary of start-up and frame times at exit.
    bool stats = false;
    /// Echo every engine log line to standard error; without it only errors reach the console.
    bool verbose = false;
    /// Echo the engine log to standard error (no command-line option: benchmarks turn it off).
    bool echoLog = true;
};

/// The outcome of reading a command line: options to run with, or an exit code and the text
/// to print (help, version or the reason the line was refused).
struct ParsedCommandLine {
    std::optional<PlayerOptions> options;
    int exitCode = 0;
    /// Help or error text, already formatted for a terminal; empty when options are set.
    std::string message;
};

/// Reads the player's command line (argv[0] first). Never throws and never exits: a bad or
/// help request comes back as an exit code and a message.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

/// Reads "WxH" (for example "540x960"; 'X' is accepted too). Each side must lie in 1..16384.
std::optional<WindowSize> parseWindowSize(const std::string& text);

}  // namespace player
