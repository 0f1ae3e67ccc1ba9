#pragma once

#include <map>
#include <optional>
#include <utility>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_rect.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "player/PlayerOptions.h"

namespace player {

/// The UI key of an SDL key code: letters, digits, the control keys, arrows and F1..F12 (the
/// keypad's Enter counts as Return); nothing for keys the UI does not know.
std::optional<engine::ui::Key> keyFromSdl(SDL_Keycode key);

/// Turns SDL's pointer and key events into UI input:
///
/// - the mouse is the primary pointer (EventSystem::MousePointerId): left button Primary (0),
///   right button Right (1), middle Middle; motion moves it; the wheel scrolls at the mouse's
///   position, one unit per notch, y > 0 away from the user;
/// - each touch finger is a pointer of its own, numbered 0 upward in the order fingers come
///   down (a lifted finger's number is given to the next new finger);
/// - keys go to the Keyboard as down and up (SDL's repeats while held are dropped), so
///   Keyboard::wasPressed is true in the frame a key went down.
///
/// The mouse events SDL makes up from touches, and the touches it makes up from the mouse,
/// are dropped: every press reaches the UI once. Window coordinates (y down from the top) become
/// screen pixels of the renderer's output (y up from the bottom; the centre of the pixel under
/// the mouse). The event system and keyboard must outlive the mapper.
class InputMapper {
public:
    InputMapper(engine::ui::EventSystem& events, engine::ui::Keyboard& keyboard);

    /// The window's size in window coordinates, the renderer's output in pixels, and where on
    /// the output the UI's screen lies (absent: all of it). Points outside the viewport map to
    /// screen points outside the screen, which nothing takes.
    void setScreen(WindowSize window, WindowSize output, std::optional<SDL_Rect> viewport = {});

    /// Handles the event when it is a mouse, touch or key event; false for every other event.
    bool handle(const SDL_Event& event);

    /// Touch fingers down now.
    std::size_t fingersDown() const { return fingers_.size(); }

private:
    engine::ui::Vec2 fromWindow(float x, float y) const;
    engine::ui::Vec2 fromTouch(float x, float y) const;
    /// Output pixels (y down) to screen pixels of the viewport (y up).
    engine::ui::Vec2 toScreen(float x, float y) const;
    std::optional<int> fingerPointer(const SDL_TouchFingerEvent& e, bool create);

    engine::ui::EventSystem& events_;
    engine::ui::Keyboard& keyboard_;
    WindowSize window_{1, 1};
    WindowSize output_{1, 1};
    SDL_Rect viewport_{0, 0, 1, 1};
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace player
