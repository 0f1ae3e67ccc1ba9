#pragma once

#include <map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/GraphicWalk.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace engine::ui {

class Canvas;

/// Turns pointer input into UI events: hit tests the canvases and sends pointer down, up,
/// click, potential drag, drag start, drag, drag end, scroll, enter and exit to the handlers
/// (PointerHandlers.h).
///
/// An engine service: reach it with `EventSystem::of(engine)`. The host (the desktop player,
/// a test) injects input with pointerDown/pointerMove/pointerUp/scroll; input is queued and
/// handled in the order it came at the next frame's Input phase, so handlers run inside the
/// frame, before onStart and onUpdate. Handlers run on the main thread; an exception that
/// escapes one is logged as an error with the component as context and the next one runs.
///
/// Pointers: touches use the host's touch ids, 0 upward, each pointer on its own; several may
/// be down at once. The mouse is injected with id -1 (MousePointerId; any negative id means
/// the mouse) and its button; its events carry -1, -2 or -3 for the primary, right and middle
/// button (see PointerEventData). Positions are screen pixels, origin lower left, y upward.
///
/// Hit testing: the root canvases from the topmost down (Canvas gives the order); in each,
/// the graphics from the last drawn to the first. The first graphic that is a raycast target,
/// lies under no canvas group that blocks raycasts, is not clipped away at the point by a Mask
/// above it, and whose `raycast` accepts the point is hit; it hides everything beneath it, whether
/// or not anything handles the event.
///
/// Delivery: an event goes to the nearest object, from the hit object upward, with an enabled
/// component that implements the event's interface, and there to every such component.
///
/// The rules of one press:
///  1. Down: the pointer-down handler nearest the hit object gets the event and becomes the
///     press object; when there is none, the nearest click handler becomes the press object
///     without an event. The nearest drag handler becomes the drag object and gets the
///     potential-drag event.
///  2. Move: once the pointer is `dragThreshold` screen pixels or more from the press
///     position (at once when the potential-drag handler turned `useDragThreshold` off), the
///     drag starts: the drag object gets the drag-start event, `dragging` turns on, the press
///     can no longer become a click, and a press object other than the drag object gets its
///     pointer-up at once and is let go. Each move while dragging sends a drag event (the
///     move that starts the drag included).
///  3. Up: the press object (if any is left) gets pointer-up; then a click goes to it when no
///     drag has started and the nearest click handler above the object now under the pointer
///     is the press object; then, when dragging, the drag object gets the drag end. So a drag
///     never clicks a button it started or ended over.
///  4. Enter and exit follow the object under each pointer (see PointerEnterHandler): the
///     mouse's whenever it moves (and once a frame, for what moves under a still mouse), a
///     touch's from its down to its up.
///  5. Scroll goes to the nearest scroll handler above the object under the mouse.
class EventSystem {
public:
    /// The id to inject mouse input with; also the id of the mouse's primary button.
    static constexpr int MousePointerId = -1;

    explicit EventSystem(Engine& engine);
    static EventSystem& of(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Screen pixels a press must move before it becomes a drag; 10 by default.
    float dragThreshold = 10.0f;

    // Input, queued until the next Input phase --------------------------------------------

    void pointerDown(int pointerId, PointerButton button, Vec2 screenPosition);
    /// Moves a touch that is down, or the mouse (down or not). Moves of touches that are not
    /// down are ignored.
    void pointerMove(int pointerId, Vec2 screenPosition);
    /// A release away from the last position counts as a move there first.
    void pointerUp(int pointerId, PointerButton button, Vec2 screenPosition);
    /// A mouse wheel or touchpad scroll at a position; delta.y > 0 away from the user.
    void scroll(Vec2 screenPosition, Vec2 delta);

    /// Handles the queued input now, in order. The Input phase calls this; input injected by
    /// a handler waits for the next call.
    void process();

    // Queries ----------------------------------------------------------------------------

    /// The topmost graphic under a screen point (see the hit rules above).
    RaycastResult raycast(Vec2 screenPosition);
    /// Every graphic that would take a hit at the point, topmost first.
    std::vector<RaycastResult> raycastAll(Vec2 screenPosition);
    /// The state of a pointer, or null when it has had no input yet. A touch that went up stays
    /// known (not over anything), so its next press can continue a run of clicks. Valid until
    /// the next input is handled.
    const PointerEventData* pointerData(int pointerId) const;
    /// True when the pointer (the mouse by default) is over a graphic.
    bool isPointerOverObject(int pointerId = MousePointerId) const;

private:
    enum class InputKind { Down, Move, Up, Scroll };
    struct Input {
        InputKind kind;
        int pointerId;
        PointerButton button;
        Vec2 position;
        Vec2 delta;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        SceneObject* object = nullptr;
        Canvas* canvas = nullptr;
    };
    struct Pointer {
        PointerEventData data;
        bool down = false;
        /// The objects the pointer is over, the hit object first, then its parents.
        std::vector<Ref<SceneObject>> hovered;
        Ref<SceneObject> lastPress;
    };

    template <class Visit>
    void eachHit(Vec2 screenPosition, Visit&& visit);
    Hit hitTest(Vec2 screenPosition);
    RaycastResult toResult(const Hit& hit, Vec2 screenPosition) const;

    Pointer& pointer(int pointerId);
    void handleDown(const Input& in);
    void handleMove(int pointerId, Vec2 position);
    void handleUp(const Input& in);
    void handleScroll(const Input& in);
    void movePointer(Pointer& p, Vec2 position, const Hit& hit);
    void updateDrag(Pointer& p);
    void updateHover(Pointer& p, const Hit& hit);

    Engine& engine_;
    Log& log_;
    Connection inputPhase_;
    std::vector<Input> queue_;
    std::map<int, Pointer> pointers_;
    bool mousePositioned_ = false;

    GraphicWalk walk_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
