#pragma once

#include <set>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {
class Engine;
}

namespace engine::ui {

/// Keys by code. Letters, digits and the control keys use their ASCII codes (Escape is 27);
/// arrows and function keys follow at 273 and 282.
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

/// Keyboard state by frame, fed by the host. Key changes are queued and take effect at the
/// next frame's Input phase; from then until the next frame's Input phase, wasPressed tells
/// whether the key went down in this frame. A key held down counts as pressed in the frame it
/// went down only (repeated downs while held are ignored). A key that went down and up before
/// one frame counts as pressed in that frame and is not down.
///
/// An engine service: reach it with `Keyboard::of(engine)`.
class Keyboard {
public:
    explicit Keyboard(Engine& engine);
    static Keyboard& of(Engine& engine);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Input from the host, queued.
    void keyDown(Key key);
    void keyUp(Key key);

    /// The key went down in this frame.
    bool wasPressed(Key key) const { return pressed_.contains(key); }
    /// The key went up in this frame.
    bool wasReleased(Key key) const { return released_.contains(key); }
    /// The key is held down now.
    bool isDown(Key key) const { return down_.contains(key); }

    /// Applies the queued changes as a new frame's; the Input phase calls this.
    void beginFrame();

private:
    Connection inputPhase_;
    std::vector<std::pair<Key, bool>> queue_;
    std::set<Key> down_;
    std::set<Key> pressed_;
    std::set<Key> released_;
};

}  // namespace engine::ui
