/*
 * Translates SDL mouse, touch and key events into calls on the UI's event system and keyboard.
 * handle() picks the case by event type; positions are first scaled to output pixels and then
 * moved into the viewport with y pointing up. setScreen() supplies the sizes this relies on, so it
 * has to follow changes of the window. A table of the fingers now down gives each touch a steady
 * pointer number from its down event to its up event.
 */
#include "player/InputMapper.h"

#include <algorithm>

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace player {

namespace ui = engine::ui;

std::optional<ui::Key> keyFromSdl(SDL_Keycode key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        return static_cast<ui::Key>(key);  // the UI's codes are ASCII, as SDL's are
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Keeps the distance from F1, so F3 becomes the UI's F1 plus 2. This needs the UI's
        // function keys to be numbered consecutively.
        return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return ui::Key::Backspace;
        case SDLK_TAB:
            return ui::Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ui::Key::Return;
        case SDLK_ESCAPE:
            return ui::Key::Escape;
        case SDLK_SPACE:
            return ui::Key::Space;
        case SDLK_DELETE:
            return ui::Key::Delete;
        case SDLK_UP:
            return ui::Key::UpArrow;
        case SDLK_DOWN:
            return ui::Key::DownArrow;
        case SDLK_RIGHT:
            return ui::Key::RightArrow;
        case SDLK_LEFT:
            return ui::Key::LeftArrow;
        default:
            return std::nullopt;
    }
}

namespace {
std::optional<ui::PointerButton> buttonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return ui::PointerButton::Primary;
        case SDL_BUTTON_RIGHT:
            return ui::PointerButton::Right;
        case SDL_BUTTON_MIDDLE:
            return ui::PointerButton::Middle;
        // Further buttons, such as the side buttons of a mouse, have no UI counterpart, and
        // handle() drops them.
        default:
            return std::nullopt;
    }
}
}  // namespace

InputMapper::InputMapper(ui::EventSystem& events, ui::Keyboard& keyboard)
    : events_(events), keyboard_(keyboard) {}

void InputMapper::setScreen(WindowSize window, WindowSize output,
                            std::optional<SDL_Rect> viewport) {
    // An empty size leaves the previous mapping in place, since fromWindow() divides by the
    // window's size.
    if (window.width > 0 && window.height > 0 && output.width > 0 && output.height > 0) {
        window_ = window;
        output_ = output;
        // Without a viewport the picture fills the whole output.
        viewport_ = viewport ? *viewport : SDL_Rect{0, 0, output.width, output.height};
    }
}

// Window units and output pixels differ on high-density displays. The added half aims at the
// middle of the pixel: in a window 400 wide with an output 800 wide, x = 10 becomes 10.5 * 2 = 21.
ui::Vec2 InputMapper::fromWindow(float x, float y) const {
    const float sx = static_cast<float>(output_.width) / static_cast<float>(window_.width);
    const float sy = static_cast<float>(output_.height) / static_cast<float>(window_.height);
    return toScreen((x + 0.5f) * sx, (y + 0.5f) * sy);
}

// SDL gives touch positions as fractions of the window, so 0.5 on an output 800 wide is 400, with
// no half pixel to add.
ui::Vec2 InputMapper::fromTouch(float x, float y) const {
    return toScreen(x * static_cast<float>(output_.width), y * static_cast<float>(output_.height));
}

// Measures from the viewport's lower left corner. With a viewport at y = 100 and 600 high, an
// output y of 150 becomes 700 - 150 = 550. Nothing is clamped: a point outside the viewport gives
// a negative value or one beyond its size.
ui::Vec2 InputMapper::toScreen(float x, float y) const {
    return {x - static_cast<float>(viewport_.x), static_cast<float>(viewport_.y + viewport_.h) - y};
}

// Looks a finger up by device and finger id together, as two devices may use the same finger id.
// Only a down event passes `create`; a move or lift of an unknown finger gets no number.
std::optional<int> InputMapper::fingerPointer(const SDL_TouchFingerEvent& e, bool create) {
    const auto key = std::make_pair(e.touchId, e.fingerId);
    if (auto it = fingers_.find(key); it != fingers_.end()) {
        return it->second;
    }
    if (!create) {
        return std::nullopt;
    }
    // With 0 and 2 in use the next finger gets 1, so numbers stay small and are used again after a
    // lift.
    int id = 0;  // the lowest number no finger down holds
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& finger) { return finger.second == id; })) {
        ++id;
    }
    fingers_.emplace(key, id);
    return id;
}

bool InputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse events. They are skipped here because the
            // finger events already deliver that touch, and it would otherwise count twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                events_.pointerMove(ui::EventSystem::MousePointerId,
                                    fromWindow(static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y)));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = buttonFromSdl(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || !button) {
                return true;
            }
            const ui::Vec2 at =
                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                events_.pointerDown(ui::EventSystem::MousePointerId, *button, at);
            } else {
                events_.pointerUp(ui::EventSystem::MousePointerId, *button, at);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            // A flipped wheel reports its steps with the opposite sign; multiplying by -1 restores
            // them, so 2 becomes -2.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            events_.scroll(fromWindow(static_cast<float>(event.wheel.mouseX),
                                      static_cast<float>(event.wheel.mouseY)),
                           {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: touches SDL makes out of mouse events, which the mouse cases
            // already deliver.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return true;
            }
            const auto pointer = fingerPointer(event.tfinger, event.type == SDL_FINGERDOWN);
            if (!pointer) {
                return true;  // a finger that went down before the window had it
            }
            const ui::Vec2 at = fromTouch(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                events_.pointerDown(*pointer, ui::PointerButton::Primary, at);
            } else if (event.type == SDL_FINGERMOTION) {
                events_.pointerMove(*pointer, at);
            } else {
                events_.pointerUp(*pointer, ui::PointerButton::Primary, at);
                // Frees the number only after pointerUp() has used it; the next finger down may
                // take it.
                fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated down events; only the first one reaches the keyboard.
            if (event.key.repeat == 0) {
                if (auto key = keyFromSdl(event.key.keysym.sym)) {
                    if (event.type == SDL_KEYDOWN) {
                        keyboard_.keyDown(*key);
                    } else {
                        keyboard_.keyUp(*key);
                    }
                }
            }
            return true;
        default:
            // False means the event is of no type dealt with here. Input events return true even
            // when they were ignored.
            return false;
    }
}

}  // namespace player
