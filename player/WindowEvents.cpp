/*
 * Remembers the last focus and pause states, so the engine hears of an event only when it differs
 * from them, while quit, lost pixels and the start of a pause are kept as flags for the owner to
 * poll. handle() sets the flags; each take method clears its own as it reads it, whereas quit
 * stays set.
 */
#include "player/WindowEvents.h"

#include <utility>

namespace player {

bool WindowEvents::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quit_ = true;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    auto focus = [this](bool on) {
        if (focused_ != on) {
            focused_ = on;
            engine_.setFocus(on);
        }
    };
    auto pause = [this](bool on) {
        if (paused_ != on) {
            paused_ = on;
            // Stays set through a resume, so a minimise and restore handled before the next
            // takePauseStarted() still report the pause.
            pauseStarted_ = pauseStarted_ || on;
            engine_.setPause(on);
        }
    };
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            pause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:  // some window managers un-minimise straight to this
            pause(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
    return true;
}

bool WindowEvents::takeExposed() {
    return std::exchange(exposed_, false);
}

bool WindowEvents::takePauseStarted() {
    const bool started = pauseStarted_;
    pauseStarted_ = false;
    return started;
}

}  // namespace player
