#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class Canvas;
class Graphic;

/// Which button a pointer event is about. Touches are always Primary.
enum class PointerButton { Primary = 0, Right = 1, Middle = 2 };

/// The topmost graphic under a screen point.
struct RaycastResult {
    Ref<SceneObject> object;  ///< the graphic's object
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  ///< its root canvas
    Vec2 screenPosition{};

    bool hit() const { return !object.isMissing(); }
};

/// One pointer's state, handed to the handlers of its events.
///
/// Pointer ids: touches carry the host's touch ids, 0 upward. The mouse is three pointers, one
/// per button: -1 (primary), -2 (right), -3 (middle); enter, exit and scroll events of the
/// mouse carry -1. Positions are screen pixels, origin at the lower-left corner, y upward.
///
/// The event system keeps one of these per pointer and updates it before each event, so a
/// handler may keep reading it during its call; do not keep a reference past the call.
struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Primary;
    /// Where the pointer is now.
    Vec2 position{};
    /// Where the pointer went down.
    Vec2 pressPosition{};
    /// Movement since the pointer's previous event, screen pixels.
    Vec2 delta{};
    /// Wheel movement of this scroll event (y > 0: away from the user); zero otherwise.
    Vec2 scrollDelta{};
    /// True from the drag start until the pointer goes up.
    bool dragging = false;
    /// A drag starts only after the pointer moved the event system's drag threshold from the
    /// press position. A handler of the potential-drag event may turn this off to start the
    /// drag at the first movement (sliders do).
    bool useDragThreshold = true;
    /// True while a release may still be a click (no drag has started since the press).
    bool eligibleForClick = false;
    /// Presses in a row on the same object, each within 0.3 s of real time of the last.
    int clickCount = 0;
    /// Real time (Time::unscaledTime) of the last press.
    double clickTime = 0.0;

    /// The camera of the canvas hit at the press, and of the canvas the pointer entered last;
    /// missing for screen-space canvases.
    Ref<Camera> pressEventCamera;
    Ref<Camera> enterEventCamera;

    /// The object the pointer is over (the topmost hit graphic's object), or missing.
    Ref<SceneObject> pointerEnter;
    /// The object that handled the press (or will take the click), or missing.
    Ref<SceneObject> pointerPress;
    /// The topmost hit object at the press, whether it handled the press or not.
    Ref<SceneObject> rawPointerPress;
    /// The object that handles dragging for this press, or missing.
    Ref<SceneObject> pointerDrag;
    /// What the pointer is over at this event.
    RaycastResult pointerCurrentRaycast;
};

}  // namespace engine::ui
