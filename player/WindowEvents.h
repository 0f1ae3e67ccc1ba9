#pragma once

#include <SDL2/SDL_events.h>

#include "engine/core/Engine.h"

namespace player {

/// Turns the window's SDL events into the engine's application events:
///
/// - focus lost / gained      -> Engine::setFocus(false / true)
/// - minimised / restored (or maximised) -> Engine::setPause(true / false)
/// - the window closed, SDL_QUIT -> quitRequested()
/// - exposed, resized         -> takeExposed()
///
/// Repeats are dropped (SDL may report focus twice; restoring a window that was only
/// maximised is no resume), so components hear each change once. The engine delivers them at
/// the next frame's input step. `engine` must outlive this object.
class WindowEvents {
public:
    explicit WindowEvents(engine::Engine& engine) : engine_(engine) {}

    /// Handles the event when it is a window or quit event; false for every other event.
    bool handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    /// True once after each pause began (the player flushes the store then).
    bool takePauseStarted();
    /// True once after the window's pixels were lost (exposed, resized): all must be drawn.
    bool takeExposed();

private:
    engine::Engine& engine_;
    bool focused_ = true;
    bool paused_ = false;
    bool pauseStarted_ = false;
    bool quit_ = false;
    bool exposed_ = false;
};

}  // namespace player
