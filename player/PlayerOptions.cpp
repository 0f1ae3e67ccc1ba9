#include "player/PlayerOptions.h"

#include <charconv>
#include <sstream>

#include <CLI/CLI.hpp>

namespace player {

namespace {
constexpr int MaxWindowSide = 16384;

// The whole text must be one number: from_chars skips no leading spaces, and ptr != end refuses
// trailing characters such as the "px" in "540px". Empty or overflowing text sets ec.
std::optional<int> parseSide(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > MaxWindowSide) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::optional<WindowSize> parseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto w = parseSide(std::string_view(text).substr(0, x));
    // For "540x960" x is 3, so the sides are "540" and "960". With nothing after the x, substr
    // gives an empty view, which parseSide refuses.
    auto h = parseSide(std::string_view(text).substr(x + 1));
    if (!w || !h) {
        return std::nullopt;
    }
    return WindowSize{*w, *h};
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    PlayerOptions options;
    std::string window;
    std::string dataDirectory;
    std::string screenshot;
    std::string script;
    int frames = 0;

    CLI::App app{"phonestory: a story told on a simulated phone"};
    app.add_option("--data-dir", dataDirectory,
                   "Directory of the preference store (default: the user's data directory)");
    app.add_option("--scene", options.scene, "Scene to start with (default: the first one)");
    app.add_option("--window", window, "Window size in pixels, WxH (default: portrait phone)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return parseWindowSize(text) ? std::string() : "expected WxH, e.g. 540x960";
            },
            "WxH"));
    app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot, "Save the last frame as a PNG file");
    app.add_option("--culture", options.culture, "Culture name such as en-US (default: LANG)");
    app.add_option("--script", script, "Inject the input events of a script file (for tests)");
    std::string renderer = "software";
    app.add_option("--renderer", renderer,
                   "2D renderer: software (default) or auto (SDL's pick, accelerated if it can)")
        ->check(CLI::IsMember({"auto", "software"}));
    app.add_option("--audio-driver", options.audioDriver, "SDL audio driver (default: SDL's)");
    app.add_flag("--stats", options.stats, "Print start-up and frame times at exit");
    app.add_flag("--verbose", options.verbose, "Show the game's diagnostic log on the console");

    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    ParsedCommandLine result;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        std::ostringstream err;
        result.exitCode = app.exit(e, out, err);
        result.message = out.str() + err.str();
        return result;
    }
    if (!window.empty()) {
        options.window = parseWindowSize(window);
    }
    options.renderer = renderer == "auto" ? RendererChoice::Automatic : RendererChoice::Software;
    if (frames > 0) {
        options.frames = frames;
    }
    options.dataDirectory = dataDirectory;
    options.screenshot = screenshot;
    options.script = script;
    result.options = std::move(options);
    return result;
}

}  // namespace player
