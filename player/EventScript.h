#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL_events.h>

namespace player {

/// What one step of an event script does.
enum class ScriptAction {
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    KeyDown,
    KeyUp,
    TouchDown,
    TouchMove,
    TouchUp,
    FocusLost,
    FocusGained,
    Minimize,
    Restore,
    Quit,
    /// Not an SDL event: the player saves the frame as a PNG after drawing it.
    Screenshot,
};

/// The bounds of a script: coordinates and wheel steps lie within ±MaxScriptCoordinate, frames
/// within 1..MaxScriptFrame, and a script file holds at most MaxScriptBytes.
inline constexpr float MaxScriptCoordinate = 1'000'000.0f;
inline constexpr int MaxScriptFrame = 1'000'000'000;
inline constexpr std::size_t MaxScriptBytes = 4u << 20;

/// One scripted event, due at the start of frame `frame` (the first frame is 1).
struct ScriptStep {
    int frame = 1;
    ScriptAction action = ScriptAction::MouseMove;
    /// Window pixels from the top-left corner (mouse and touch); wheel steps for Wheel
    /// (x to the right, y away from the user).
    float x = 0.0f;
    float y = 0.0f;
    /// SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT or SDL_BUTTON_MIDDLE.
    std::uint8_t button = 1;
    /// Touch finger id.
    std::int64_t finger = 0;
    /// SDL key code of KeyDown and KeyUp.
    std::int32_t key = 0;
    /// Screenshot file.
    std::filesystem::path file;
    /// Line of the script the step came from (1-based).
    int line = 0;
};

/// A test's input, fed through SDL's event queue as if a person had made it.
///
/// The text format is one step per line, `<frame> <action> <arguments>`, with `#` starting a
/// comment:
///
///     3 click 270 480          # left button down in frame 3, up in frame 4
///     3 click 270 480 right
///     5 down 10 20 [left|right|middle]   /  5 up 10 20 [button]  /  5 move 10 20
///     6 wheel 0 -2             # two steps toward the user, where the mouse last was
///     7 key Return             # SDL key name; down in frame 7, up in frame 8
///     8 touch-down 1 100 200   # finger 1; also touch-move, touch-up
///     9 focus-lost | focus-gained | minimize | restore | quit
///     9 screenshot after.png   # saved after frame 9 is drawn
///
/// Steps run in frame order; steps of one frame in the order written.
struct EventScript {
    std::vector<ScriptStep> steps;  ///< sorted by frame (stable)

    /// The steps due at `frame`, in order.
    std::vector<ScriptStep> stepsAt(int frame) const;
    /// The highest frame any step is due at; 0 when empty.
    int lastFrame() const;
};

/// A script, or the first line that could not be read ("line 3: unknown action 'clik'").
struct ScriptParseResult {
    std::optional<EventScript> script;
    std::string error;
};

/// Refuses a number that is not finite or lies outside the bounds above.
ScriptParseResult parseEventScript(std::string_view text);
/// Reads and parses a script file; an unreadable file is an error naming it, and so is
/// anything but a regular file of at most MaxScriptBytes (a directory, /dev/zero, a FIFO).
ScriptParseResult loadEventScript(const std::filesystem::path& file);

/// Turns a step into the SDL event a real device would queue for the window `windowId` of
/// `width` × `height` pixels; nothing for Screenshot. Mouse motion deltas are measured from
/// `lastMouse`, which is updated by mouse steps. Coordinates beyond the bounds above are
/// clamped to them (NaN reads as 0).
std::optional<SDL_Event> toSdlEvent(const ScriptStep& step, std::uint32_t windowId, int width,
                                    int height, SDL_Point& lastMouse);

/// The touch device id of scripted touches.
inline constexpr SDL_TouchID ScriptTouchDevice = 1;

}  // namespace player
