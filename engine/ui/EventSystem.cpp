/*
 * Queues pointer input and, once a frame, replays it as events on scene objects. Each queued entry
 * updates a per-pointer record, hit tests the canvases at its position, and calls handler
 * components on the object found or on one of its ancestors. The record carries the press, drag
 * and hover objects from one entry to the next, so down, move and up must run in order. Mouse
 * buttons have a record each but share one position and one hover state, kept on the primary
 * button's record. Handlers can change the scene, so objects are kept between entries as refs and
 * hit tests are repeated after moves.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/ErrorText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

namespace {

/// Presses on the same object closer in time than this count as a run of clicks.
constexpr double ClickRunSeconds = 0.3;

// Button values 0, 1 and 2 give ids -1, -2 and -3, the range that handleMove loops over.
int mouseId(PointerButton button) {
    return -1 - static_cast<int>(button);
}

// A disabled component does not count, so an object whose only handler is disabled lets the event
// pass to its parent.
template <class Handler>
bool handles(const SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        if (c.isActiveAndEnabled() && dynamic_cast<const Handler*>(&c) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The nearest object from `start` upward with a live handler of the kind, or null.
template <class Handler>
SceneObject* nearestHandler(SceneObject* start) {
    for (SceneObject* o = start; o != nullptr; o = o->parent()) {
        if (handles<Handler>(*o)) {
            return o;
        }
    }
    return nullptr;
}

/// Calls every live handler of the kind on `object`, by index, so handlers may add
/// components. An escaping exception is logged and the next handler runs.
template <class Handler>
void execute(SceneObject* object, void (Handler::*method)(PointerEventData&),
             PointerEventData& data, const char* name, Log& log) {
    // Callers pass the result of a search or a ref directly, so null simply means that nobody gets
    // the event.
    if (object == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        Component& c = object->component(i);
        if (!c.isActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(&c)) {
            try {
                (handler->*method)(data);
            } catch (...) {
                const std::string where = c.describe();
                log.error(fmt::format("{} in {}: {}",
                                      engine::describeError(std::current_exception()), name, where),
                          where);
            }
        }
    }
}

bool contains(const std::vector<SceneObject*>& chain, const SceneObject* o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), log_(engine.log()) {
    inputPhase_ = engine.onPhase(FramePhase::Input, [this] { process(); });
}

EventSystem& EventSystem::of(Engine& engine) {
    return engine.service<EventSystem>();
}

// Input ------------------------------------------------------------------------------------

void EventSystem::pointerDown(int pointerId, PointerButton button, Vec2 screenPosition) {
    queue_.push_back({InputKind::Down, pointerId, button, screenPosition, {}});
}

// The button is only a filler: process hands on just the id and the position of a move.
void EventSystem::pointerMove(int pointerId, Vec2 screenPosition) {
    queue_.push_back({InputKind::Move, pointerId, PointerButton::Primary, screenPosition, {}});
}

void EventSystem::pointerUp(int pointerId, PointerButton button, Vec2 screenPosition) {
    queue_.push_back({InputKind::Up, pointerId, button, screenPosition, {}});
}

void EventSystem::scroll(Vec2 screenPosition, Vec2 delta) {
    queue_.push_back(
        {InputKind::Scroll, MousePointerId, PointerButton::Primary, screenPosition, delta});
}

void EventSystem::process() {
    // Taking the queue out first lets handlers inject input while the loop runs; it lands in
    // `queue_` and waits for the next call instead of disturbing the iteration.
    auto queue = std::move(queue_);
    queue_.clear();
    bool mouseHandled = false;
    for (const Input& in : queue) {
        mouseHandled = mouseHandled || in.pointerId < 0;
        switch (in.kind) {
            case InputKind::Down:
                handleDown(in);
                break;
            case InputKind::Move:
                handleMove(in.pointerId, in.position);
                break;
            case InputKind::Up:
                handleUp(in);
                break;
            case InputKind::Scroll:
                handleScroll(in);
                break;
        }
    }
    // The scene may have moved under a still mouse: enter and exit follow it once a frame.
    if (!mouseHandled && mousePositioned_) {
        Pointer& mouse = pointer(MousePointerId);
        updateHover(mouse, hitTest(mouse.data.position));
    }
}

// Makes the record on first use. Map entries do not move when others are added and are not erased
// here, so callers may hold the reference while handlers run.
EventSystem::Pointer& EventSystem::pointer(int pointerId) {
    auto [it, added] = pointers_.try_emplace(pointerId);
    if (added) {
        it->second.data.pointerId = pointerId;
    }
    return it->second;
}

void EventSystem::handleDown(const Input& in) {
    const bool mouse = in.pointerId < 0;
    const int id = mouse ? mouseId(in.button) : in.pointerId;
    // The first press ends at the new position, so the jump there can still start a drag and
    // cancel its click.
    if (auto found = pointers_.find(id); found != pointers_.end() && found->second.down) {
        // A second press without a release: the host lost the release; end the first press.
        handleUp(in);
    }
    Pointer& p = pointer(id);
    if (mouse) {
        // Moves every button of the mouse there, this one included, and updates enter/exit.
        handleMove(MousePointerId, in.position);
    }
    PointerEventData& d = p.data;
    // Tested after the mouse move above, because enter and exit handlers may have changed what
    // lies under the pointer.
    const Hit hit = hitTest(in.position);
    d.position = in.position;
    // A touch has no hover before it lands, so its enter events are sent here; the mouse got its
    // own in handleMove.
    if (!mouse) {
        updateHover(p, hit);
    }
    d.button = mouse ? in.button : PointerButton::Primary;
    d.delta = {};
    d.pressPosition = in.position;
    d.scrollDelta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = toResult(hit, in.position);
    d.pressEventCamera = hit.canvas != nullptr ? hit.canvas->worldCamera : Ref<Camera>();
    d.rawPointerPress = hit.object;
    p.down = true;

    // The whole parent chain is searched for a pointer-down handler before any click handler is
    // considered, so a distant pointer-down handler wins over a nearer one that only takes clicks.
    SceneObject* press = nearestHandler<PointerDownHandler>(hit.object);
    if (press != nullptr) {
        execute(press, &PointerDownHandler::onPointerDown, d, "onPointerDown", log_);
    } else {
        press = nearestHandler<PointerClickHandler>(hit.object);
    }
    const double now = engine_.time().unscaledTime;
    // Time is measured from the previous press, not from the first of the run. Presses on one
    // object at 1.00, 1.25 and 1.50 seconds count 1, 2, 3; another at 1.90 starts again at 1. A
    // press that finds no handler also breaks the run.
    const bool run =
        press != nullptr && p.lastPress.get() == press && now - d.clickTime < ClickRunSeconds;
    d.clickCount = run ? d.clickCount + 1 : 1;
    d.clickTime = now;
    d.pointerPress = press;
    // Unlike `pointerPress`, this outlives the release, which is what lets the next press
    // recognise the same object.
    p.lastPress = press;

    SceneObject* drag = nearestHandler<DragHandler>(hit.object);
    d.pointerDrag = drag;
    if (drag != nullptr) {
        // The object was chosen for its drag handler; if it has no potential-drag handler, this
        // call does nothing.
        execute(drag, &InitializePotentialDragHandler::onInitializePotentialDrag, d,
                "onInitializePotentialDrag", log_);
    }
}

void EventSystem::handleMove(int pointerId, Vec2 position) {
    if (pointerId >= 0) {
        auto it = pointers_.find(pointerId);
        // Looking the touch up without creating it keeps a stray move from leaving a record
        // behind.
        if (it == pointers_.end() || !it->second.down) {
            return;
        }
        const Hit hit = hitTest(position);
        movePointer(it->second, position, hit);
        updateHover(it->second, hit);
        updateDrag(it->second);
        return;
    }
    // The mouse: one position for all its buttons; enter and exit on the primary's state.
    mousePositioned_ = true;
    const Hit hit = hitTest(position);
    // Fetching the primary record creates it if needed, so the loop below moves it too and hover
    // has a place to live even before the first press.
    Pointer& primary = pointer(MousePointerId);
    for (int id = -1; id >= -3; --id) {
        if (auto it = pointers_.find(id); it != pointers_.end()) {
            movePointer(it->second, position, hit);
        }
    }
    // All buttons have the new position before any handler runs, and enter and exit come before
    // the drag events.
    updateHover(primary, hit);
    for (int id = -1; id >= -3; --id) {
        if (auto it = pointers_.find(id); it != pointers_.end() && it->second.down) {
            updateDrag(it->second);
        }
    }
}

void EventSystem::movePointer(Pointer& p, Vec2 position, const Hit& hit) {
    // The delta needs the old position, so it is worked out before the position is overwritten:
    // from (100, 50) to (104, 47) it is (4, -3).
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.scrollDelta = {};
    p.data.pointerCurrentRaycast = toResult(hit, position);
}

void EventSystem::updateDrag(Pointer& p) {
    PointerEventData& d = p.data;
    SceneObject* drag = d.pointerDrag.get();
    if (drag == nullptr) {
        return;
    }
    if (!d.dragging) {
        // Distance is taken straight from the press position, not summed along the path. With a
        // threshold of 10 and a press at (100, 100), a move to (106, 107) is about 9.2 away and
        // waits, while (106, 108) is exactly 10 and starts the drag.
        const bool far =
            !d.useDragThreshold || Vec2::distance(d.pressPosition, d.position) >= dragThreshold;
        if (!far) {
            return;
        }
        d.dragging = true;
        d.eligibleForClick = false;
        execute(drag, &BeginDragHandler::onBeginDrag, d, "onBeginDrag", log_);
        // Letting go of the press object here means that handleUp finds none and sends no second
        // pointer-up. When the same object is pressed and dragged, it keeps its press until the
        // release.
        if (SceneObject* press = d.pointerPress.get(); press != nullptr && press != drag) {
            execute(press, &PointerUpHandler::onPointerUp, d, "onPointerUp", log_);
            d.pointerPress.reset();
        }
    }
    // Read again, because the handlers just called may have destroyed or cleared the drag object.
    if (SceneObject* still = d.pointerDrag.get()) {
        execute(still, &DragHandler::onDrag, d, "onDrag", log_);
    }
}

void EventSystem::handleUp(const Input& in) {
    const bool mouse = in.pointerId < 0;
    const int id = mouse ? mouseId(in.button) : in.pointerId;
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) {
        return;
    }
    // The move goes through the normal path and may pass the drag threshold, so a quick flick
    // whose only movement arrives with the release becomes a drag and not a click.
    if (it->second.data.position != in.position) {
        handleMove(mouse ? MousePointerId : id, in.position);
    }
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    const Hit hit = hitTest(in.position);
    d.delta = {};
    d.pointerCurrentRaycast = toResult(hit, in.position);

    SceneObject* press = d.pointerPress.get();
    execute(press, &PointerUpHandler::onPointerUp, d, "onPointerUp", log_);
    // The click handler is searched afresh from the object under the release point. Pressing a
    // button and releasing over its child label still clicks it if the label has no click handler;
    // releasing over a neighbour does not.
    if (d.eligibleForClick && press != nullptr &&
        nearestHandler<PointerClickHandler>(hit.object) == press) {
        execute(press, &PointerClickHandler::onPointerClick, d, "onPointerClick", log_);
    }
    if (d.dragging) {
        execute(d.pointerDrag.get(), &EndDragHandler::onEndDrag, d, "onEndDrag", log_);
    }
    // Only the state of this press is cleared. The click count, click time and last press object
    // stay for a following press.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    p.down = false;
    // A lifted touch is over nothing, so an empty hit sends exit to everything it was over. The
    // mouse goes on hovering.
    if (!mouse) {
        updateHover(p, Hit{});
    }
}

void EventSystem::handleScroll(const Input& in) {
    Pointer& mouse = pointer(MousePointerId);
    // Moving first sends enter and exit for the new position. It also zeroes the scroll delta, so
    // the delta can only be set afterwards.
    if (!mousePositioned_ || mouse.data.position != in.position) {
        handleMove(MousePointerId, in.position);
    }
    const Hit hit = hitTest(in.position);
    PointerEventData& d = mouse.data;
    d.scrollDelta = in.delta;
    d.pointerCurrentRaycast = toResult(hit, in.position);
    execute(nearestHandler<ScrollHandler>(hit.object), &ScrollHandler::onScroll, d, "onScroll",
            log_);
    // Cleared so that later events from this record do not carry an old scroll.
    d.scrollDelta = {};
}

void EventSystem::updateHover(Pointer& p, const Hit& hit) {
    PointerEventData& d = p.data;
    SceneObject* target = hit.object;
    // A null target can equal a `pointerEnter` whose object is gone while its parents still wait
    // for their exit, so the null case returns early only when nothing is recorded as hovered.
    if (target == d.pointerEnter.get() && (target != nullptr || p.hovered.empty())) {
        return;
    }
    std::vector<SceneObject*> next;
    for (SceneObject* o = target; o != nullptr; o = o->parent()) {
        next.push_back(o);
    }
    std::vector<SceneObject*> previous;
    for (const auto& ref : p.hovered) {
        if (SceneObject* o = ref.get()) {
            previous.push_back(o);
        }
    }
    // Exit from the left object up to the first one still under the pointer, then enter from
    // the new object up to the first one the pointer was already over.
    for (SceneObject* o : previous) {
        if (contains(next, o)) {
            break;
        }
        execute(o, &PointerExitHandler::onPointerExit, d, "onPointerExit", log_);
    }
    d.pointerEnter = target;
    d.enterEventCamera = hit.canvas != nullptr ? hit.canvas->worldCamera : Ref<Camera>();
    for (SceneObject* o : next) {
        if (contains(previous, o)) {
            break;
        }
        execute(o, &PointerEnterHandler::onPointerEnter, d, "onPointerEnter", log_);
    }
    p.hovered.clear();
    for (SceneObject* o : next) {
        p.hovered.emplace_back(o);
    }
}

// Hit testing ------------------------------------------------------------------------------

template <class Visit>
void EventSystem::eachHit(Vec2 screenPosition, Visit&& visit) {
    // Only looked up, not created: without a registry there is no canvas to hit.
    CanvasRegistry* registry = engine_.findService<CanvasRegistry>();
    if (registry == nullptr) {
        return;
    }
    registry->rootCanvasesInDrawOrder(canvases_);
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        // The callback returns true to keep walking. A graphic that is skipped or missed lets the
        // walk go on to what lies beneath; for a hit, `visit` decides, and its false ends the
        // search over the remaining canvases too.
        const bool going = walk_.eachTopmostFirst(**c, [&](const DrawnGraphic& g) {
            if (!g.graphic->raycastTarget || !g.groups.blocksRaycasts ||
                !g.visibleAt(screenPosition)) {
                return true;
            }
            const auto local = g.placement.toLocal(screenPosition);
            return !(local && g.graphic->raycast(*local, g.placement.rect)) ||
                   visit(Hit{g.graphic, &g.graphic->object(), *c});
        });
        if (!going) {
            return;
        }
    }
}

// Stops at the first hit by returning false; when nothing is hit, all three pointers stay null.
EventSystem::Hit EventSystem::hitTest(Vec2 screenPosition) {
    Hit top;
    eachHit(screenPosition, [&](const Hit& hit) {
        top = hit;
        return false;
    });
    return top;
}

RaycastResult EventSystem::toResult(const Hit& hit, Vec2 screenPosition) const {
    RaycastResult r;
    r.object = hit.object;
    r.graphic = hit.graphic;
    r.canvas = hit.canvas;
    r.screenPosition = screenPosition;
    return r;
}

RaycastResult EventSystem::raycast(Vec2 screenPosition) {
    return toResult(hitTest(screenPosition), screenPosition);
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screenPosition) {
    std::vector<RaycastResult> out;
    eachHit(screenPosition, [&](const Hit& hit) {
        out.push_back(toResult(hit, screenPosition));
        return true;
    });
    return out;
}

// Does not create a record, so asking about an unknown pointer changes nothing.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::isPointerOverObject(int pointerId) const {
    const PointerEventData* d = pointerData(pointerId);
    return d != nullptr && !d->pointerEnter.isMissing();
}

}  // namespace engine::ui
