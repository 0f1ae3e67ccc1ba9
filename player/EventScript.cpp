/*
 * Reads a text of timed input actions and turns them into SDL events. Loading passes the file's
 * text to the parser, which splits it into lines, has each line append its steps, and finally
 * sorts all steps by frame. The lookups by frame depend on that order. toSdlEvent then converts
 * one step at a time, carrying the mouse position from call to call through a variable the caller
 * owns. Parse problems come back as error texts with the line number, not as exceptions.
 */
#include "player/EventScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_timer.h>
#include <fmt/core.h>

#include "engine/store/RegularFile.h"

namespace player {

namespace {

// Splits at any run of white space, which includes a carriage return, so lines ending in CR LF
// read the same as those ending in LF.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

template <class T>
bool parseNumber(const std::string& text, T& value) {
    // The number must fill the whole text: "12x" fails because ptr stops before the end.
    // from_chars also refuses a leading "+" or blank.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A coordinate or wheel step: a number within ±MaxScriptCoordinate (no NaN, no infinity).
bool parseCoordinate(const std::string& text, float& value) {
    return parseNumber(text, value) && std::isfinite(value) &&
           std::fabs(value) <= MaxScriptCoordinate;
}

// Window pixels of a coordinate; the bound keeps it, and a difference of two, within int.
int toPixel(float value) {
    // clamp would pass a NaN through, and converting that to int is undefined.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The fraction is cut off toward zero: 10.9 gives 10 and -10.9 gives -10.
    return static_cast<int>(std::clamp(value, -MaxScriptCoordinate, MaxScriptCoordinate));
}

int difference(int to, int from) {
    // Subtracted in 64 bits, because `from` comes from the caller's lastMouse and may be any int.
    const auto d = static_cast<std::int64_t>(to) - from;
    return static_cast<int>(std::clamp<std::int64_t>(d, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::optional<std::uint8_t> parseButton(const std::string& name) {
    if (name == "left") {
        return SDL_BUTTON_LEFT;
    }
    if (name == "right") {
        return SDL_BUTTON_RIGHT;
    }
    if (name == "middle") {
        return SDL_BUTTON_MIDDLE;
    }
    return std::nullopt;
}

/// Reads one non-empty line into one or two steps (click and key make a down and an up).
std::string parseLine(const std::vector<std::string>& w, int lineNumber,
                      std::vector<ScriptStep>& out) {
    // Filled piece by piece below and copied into `out` once its line has passed the checks. The
    // returned string is the error, and an empty one means success.
    ScriptStep step;
    step.line = lineNumber;
    if (!parseNumber(w[0], step.frame) || step.frame < 1 || step.frame > MaxScriptFrame) {
        return fmt::format("'{}' is not a frame number (1 to {})", w[0], MaxScriptFrame);
    }
    if (w.size() < 2) {
        return "an action is missing";
    }
    const std::string& action = w[1];
    const std::size_t argc = w.size() - 2;
    // Arguments start after the frame and the action, so arg(0) is w[2]. There is no bounds check:
    // wantArgs has to succeed before arg or readPoint is used.
    auto arg = [&](std::size_t i) -> const std::string& { return w[i + 2]; };
    auto wantArgs = [&](std::size_t min, std::size_t max) -> std::string {
        if (argc < min || argc > max) {
            return min == max ? fmt::format("'{}' takes {} arguments", action, min)
                              : fmt::format("'{}' takes {} to {} arguments", action, min, max);
        }
        return {};
    };
    // Takes two neighbouring arguments, the first at `first`. Touch actions pass 1 because their
    // finger id comes before the point.
    auto readPoint = [&](std::size_t first) -> std::string {
        if (!parseCoordinate(arg(first), step.x) || !parseCoordinate(arg(first + 1), step.y)) {
            return fmt::format("'{} {}' is not a point (numbers from -{} to {})", arg(first),
                               arg(first + 1), static_cast<int>(MaxScriptCoordinate),
                               static_cast<int>(MaxScriptCoordinate));
        }
        return {};
    };

    struct Simple {
        const char* name;
        ScriptAction action;
    };
    // Actions without arguments, which differ only in the value they store. A new one of this kind
    // needs a row here and a case in toSdlEvent.
    static constexpr Simple simple[] = {
        {"focus-lost", ScriptAction::FocusLost},
        {"focus-gained", ScriptAction::FocusGained},
        {"minimize", ScriptAction::Minimize},
        {"restore", ScriptAction::Restore},
        {"quit", ScriptAction::Quit},
    };
    for (const auto& s : simple) {
        if (action == s.name) {
            if (auto e = wantArgs(0, 0); !e.empty()) {
                return e;
            }
            step.action = s.action;
            out.push_back(step);
            return {};
        }
    }

    if (action == "down" || action == "up" || action == "click" || action == "move") {
        const bool withButton = action != "move";
        // "move" takes exactly a point; the others accept a button name after it.
        if (auto e = wantArgs(2, withButton ? 3 : 2); !e.empty()) {
            return e;
        }
        if (auto e = readPoint(0); !e.empty()) {
            return e;
        }
        // Without a name the step keeps the button that ScriptStep starts with.
        if (argc == 3) {
            auto b = parseButton(arg(2));
            if (!b) {
                return fmt::format("unknown button '{}' (left, right or middle)", arg(2));
            }
            step.button = *b;
        }
        if (action == "move") {
            step.action = ScriptAction::MouseMove;
            out.push_back(step);
        } else if (action == "click") {
            step.action = ScriptAction::MouseDown;
            out.push_back(step);
            step.action = ScriptAction::MouseUp;
            // The release belongs to the next frame, so that a press and its release are not
            // delivered together: "10 click 5 5" gives a down at frame 10 and an up at frame 11. A
            // click at MaxScriptFrame therefore has its release one frame beyond it.
            ++step.frame;
            out.push_back(step);
        } else {
            step.action = action == "down" ? ScriptAction::MouseDown : ScriptAction::MouseUp;
            out.push_back(step);
        }
        return {};
    }
    if (action == "wheel") {
        if (auto e = wantArgs(2, 2); !e.empty()) {
            return e;
        }
        if (auto e = readPoint(0); !e.empty()) {
            return e;
        }
        step.action = ScriptAction::Wheel;
        out.push_back(step);
        return {};
    }
    if (action == "key") {
        if (auto e = wantArgs(1, 1); !e.empty()) {
            return e;
        }
        // SDL looks the name up and answers SDLK_UNKNOWN for one it does not know. The name has to
        // be a single word, since the line was split at white space.
        step.key = SDL_GetKeyFromName(arg(0).c_str());
        if (step.key == SDLK_UNKNOWN) {
            return fmt::format("unknown key '{}'", arg(0));
        }
        step.action = ScriptAction::KeyDown;
        out.push_back(step);
        step.action = ScriptAction::KeyUp;
        // As with a click, the release follows one frame later.
        ++step.frame;
        out.push_back(step);
        return {};
    }
    if (action == "touch-down" || action == "touch-move" || action == "touch-up") {
        if (auto e = wantArgs(3, 3); !e.empty()) {
            return e;
        }
        if (!parseNumber(arg(0), step.finger)) {
            return fmt::format("'{}' is not a finger id", arg(0));
        }
        if (auto e = readPoint(1); !e.empty()) {
            return e;
        }
        step.action = action == "touch-down"   ? ScriptAction::TouchDown
                      : action == "touch-move" ? ScriptAction::TouchMove
                                               : ScriptAction::TouchUp;
        out.push_back(step);
        return {};
    }
    if (action == "screenshot") {
        if (auto e = wantArgs(1, 1); !e.empty()) {
            return e;
        }
        step.action = ScriptAction::Screenshot;
        // Stored as written; the path is not checked here. It cannot contain white space or "#",
        // which are taken out before this point.
        step.file = arg(0);
        out.push_back(step);
        return {};
    }
    return fmt::format("unknown action '{}'", action);
}

}  // namespace

std::vector<ScriptStep> EventScript::stepsAt(int frame) const {
    std::vector<ScriptStep> out;
    // A binary search, valid because parseEventScript leaves the steps sorted. It finds the first
    // step of the frame, and the loop then takes the run of equal frames in order; a frame without
    // steps gives an empty list.
    auto first = std::lower_bound(steps.begin(), steps.end(), frame,
                                  [](const ScriptStep& s, int f) { return s.frame < f; });
    for (auto it = first; it != steps.end() && it->frame == frame; ++it) {
        out.push_back(*it);
    }
    return out;
}

int EventScript::lastFrame() const {
    // The last step has the highest frame thanks to the sorting. 0 can stand for an empty script
    // because frames start at 1.
    return steps.empty() ? 0 : steps.back().frame;
}

ScriptParseResult parseEventScript(std::string_view text) {
    EventScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    // "<=" also admits the empty line after a final line break, and an empty text as one empty
    // line. After the last line start is text.size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the number in an error
        // matches what a text editor shows.
        ++lineNumber;
        // Everything from "#" on is a comment, even in the middle of a word.
        if (auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        // The first faulty line ends the parse, and the steps read so far are discarded.
        if (auto error = parseLine(w, lineNumber, script.steps); !error.empty()) {
            return {std::nullopt, fmt::format("line {}: {}", lineNumber, error)};
        }
    }
    // Lines may stand in any order, and a click or key has already appended a step for the
    // following frame. "10 click 5 5" followed by "10 move 8 8" is collected as frames 10, 11, 10
    // and sorted into down, move, up. The sort must be stable, because steps of the same frame are
    // to run in the order they were written.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    return {std::move(script), {}};
}

ScriptParseResult loadEventScript(const std::filesystem::path& file) {
    // The read is limited to MaxScriptBytes, and a symbolic link to a script is accepted.
    const engine::FileReadResult read =
        engine::readRegularFile(file, MaxScriptBytes, engine::LinkPolicy::Follow);
    if (read.outcome != engine::FileReadResult::Outcome::Read) {
        return {std::nullopt, fmt::format("cannot read the event script '{}': {}", file.string(),
                                          read.outcome == engine::FileReadResult::Outcome::Missing
                                              ? "there is no such file"
                                              : read.error)};
    }
    auto result = parseEventScript(read.text);
    if (!result.script) {
        result.error = fmt::format("{}: {}", file.string(), result.error);
    }
    return result;
}

// The width and height are used for touch points alone; mouse positions stay in pixels. lastMouse
// is read and updated, so steps have to be converted in playing order for relative motion and
// wheel positions to come out right.
std::optional<SDL_Event> toSdlEvent(const ScriptStep& step, std::uint32_t windowId, int width,
                                    int height, SDL_Point& lastMouse) {
    // Zeroed, so fields that a case does not set, such as the key modifiers, are 0.
    SDL_Event e{};
    const std::uint32_t now = SDL_GetTicks();
    const int px = toPixel(step.x);
    const int py = toPixel(step.y);
    auto windowEvent = [&](SDL_WindowEventID id) {
        e.type = SDL_WINDOWEVENT;
        e.window.timestamp = now;
        e.window.windowID = windowId;
        e.window.event = static_cast<std::uint8_t>(id);
        return e;
    };
    auto touch = [&](std::uint32_t type) {
        e.type = type;
        e.tfinger.timestamp = now;
        e.tfinger.touchId = ScriptTouchDevice;
        e.tfinger.fingerId = step.finger;
        // SDL gives finger positions as a share of the window: x 640 in a width of 1280 becomes
        // 0.5. The unrounded coordinate is used, and a size of 0 gives 0 instead of a division by
        // zero.
        e.tfinger.x = width > 0 ? step.x / static_cast<float>(width) : 0.0f;
        e.tfinger.y = height > 0 ? step.y / static_cast<float>(height) : 0.0f;
        // A lifted finger has no pressure; one that is down or moving has full pressure.
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = windowId;
        return e;
    };
    switch (step.action) {
        case ScriptAction::MouseDown:
        case ScriptAction::MouseUp:
            e.type =
                step.action == ScriptAction::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.timestamp = now;
            e.button.windowID = windowId;
            e.button.which = 0;
            e.button.button = step.button;
            e.button.state = step.action == ScriptAction::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = px;
            e.button.y = py;
            // A press or release moves the pointer as well, so the next motion is measured from
            // here.
            lastMouse = {px, py};
            return e;
        case ScriptAction::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.timestamp = now;
            e.motion.windowID = windowId;
            e.motion.which = 0;
            e.motion.x = px;
            e.motion.y = py;
            // Must come before lastMouse is overwritten: a move from x 100 to x 140 reports 40,
            // but would report 0 afterwards.
            e.motion.xrel = difference(px, lastMouse.x);
            e.motion.yrel = difference(py, lastMouse.y);
            lastMouse = {px, py};
            return e;
        case ScriptAction::Wheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.timestamp = now;
            e.wheel.windowID = windowId;
            e.wheel.which = 0;
            // For a wheel step the two numbers are scroll amounts, not a place. A step of 0.5 is 0
            // in the whole-number field and survives in preciseY.
            e.wheel.x = px;
            e.wheel.y = py;
            e.wheel.preciseX = step.x;
            e.wheel.preciseY = step.y;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            // The script gives no position for the wheel, so the event reports where the mouse was
            // last.
            e.wheel.mouseX = lastMouse.x;
            e.wheel.mouseY = lastMouse.y;
            return e;
        case ScriptAction::KeyDown:
        case ScriptAction::KeyUp:
            e.type = step.action == ScriptAction::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.timestamp = now;
            e.key.windowID = windowId;
            e.key.state = step.action == ScriptAction::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = step.key;
            // The scancode is derived from the key through the current keyboard layout, so
            // handlers that look at either field see the same key.
            e.key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
            return e;
        case ScriptAction::TouchDown:
            return touch(SDL_FINGERDOWN);
        case ScriptAction::TouchMove:
            return touch(SDL_FINGERMOTION);
        case ScriptAction::TouchUp:
            return touch(SDL_FINGERUP);
        case ScriptAction::FocusLost:
            return windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        case ScriptAction::FocusGained:
            return windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        case ScriptAction::Minimize:
            return windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        case ScriptAction::Restore:
            return windowEvent(SDL_WINDOWEVENT_RESTORED);
        case ScriptAction::Quit:
            e.type = SDL_QUIT;
            e.quit.timestamp = now;
            return e;
        case ScriptAction::Screenshot:
            // A screenshot has no SDL event; the empty result leaves it to the caller to act on
            // the step.
            break;
    }
    return std::nullopt;
}

}  // namespace player
