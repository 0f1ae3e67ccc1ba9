/*
 * Turns pointer events into a position and scale for one picture and pages through a list of
 * sprites. Taps, wheel turns and drags lead to ZoomAt, Animate, place or Close; dragMode, set when
 * a drag begins or a second pointer lands, decides how later moves are read and what the release
 * does. The delayed close, the view animation and the arrow fade keep handles so that a competing
 * action can stop them, while the closing flag shuts out clicks, wheel and drags during a
 * dismissal. Open has to run first, as it supplies the sprites and the image rectangle that the
 * gestures move.
 */
#include "Scripts/GalleryViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

using engine::ui::Vec2;

namespace {

// Zoom above which a drag pans, a double tap zooms out and a pinch's end keeps the zoom.
constexpr float kZoomedIn = 1.01f;
// Zoom at or below which a zoom centres the picture.
constexpr float kCentredZoom = 1.001f;
// Far enough in the past that, on a clock starting at zero, a first tap cannot fall within the
// default doubleTapTime of it.
constexpr double kNoTap = -10.0;
constexpr float kOverscrollShare = 0.3f;
constexpr float kDismissDragScale = 0.85f;
constexpr float kDismissFadeSlope = 1.5f;
constexpr float kDismissDurationFactor = 1.5f;
constexpr float kDismissEndScale = 0.8f;
constexpr float kLeastDivisor = 0.0001f;

float clamp01(float k) {
    return std::clamp(k, 0.0f, 1.0f);
}

// Eases in and out with no jump in speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5 and 1
// gives 1.
float smoothstep(float k) {
    k = clamp01(k);
    return k * k * (3.0f - 2.0f * k);
}

float lerp(float a, float b, float k) {
    return a + (b - a) * clamp01(k);
}

const engine::ui::Camera* cameraOf(const engine::Ref<engine::ui::Camera>& cam) {
    return cam.get();
}

}  // namespace

void GalleryViewer::onCreate() {
    viewport = object().getComponent<engine::ui::RectTransform>();
    panelBackground = object().getComponent<engine::ui::Image>();
    if (panelBackground) {
        panelBaseColor = panelBackground->color;
    }
    // The arrow handlers call ShowArrows before Step: it stops the fade and sets arrowsVisible,
    // which UpdateArrows then reads to keep the arrows at full alpha on the new picture.
    engine::Ref<GalleryViewer> self(*this);
    if (swipeLeftButton) {
        swipeLeftButton->onClick.addListener([self] {
            self->ShowArrows();
            self->Step(-1);
        });
    }
    if (swipeRightButton) {
        swipeRightButton->onClick.addListener([self] {
            self->ShowArrows();
            self->Step(1);
        });
    }
    if (hamburgerButton) {
        hamburgerButton->onClick.addListener([self] { self->ShowArrows(); });
    }
}

void GalleryViewer::onEnable() {
    // A button on the panel itself would take the taps that the gestures need.
    for (auto* button : object().getComponents<engine::ui::Button>()) {
        button->setEnabled(false);
    }
}

// Clears the handles along with the routines, so that a later stopHandle does not act on one that
// is gone. The pointers go too: a finger lifted while the viewer is disabled may send no
// onPointerUp and would count towards the next pinch.
void GalleryViewer::onDisable() {
    stopAllRoutines();
    pendingClose = {};
    anim = {};
    arrowFade = {};
    pointers.clear();
    dragMode = DragMode::None;
    closing = false;
}

void GalleryViewer::Open(const std::vector<SpritePtr>& list, int startIndex,
                         std::function<void()> closed) {
    onClosed = std::move(closed);
    // Keeps a tap from an earlier showing from pairing with the first new one as a double tap.
    lastTapTime = kNoTap;
    sprites = list;
    // The floor of 0 keeps the bounds of std::clamp in order for an empty list, where size - 1
    // would be -1.
    const int last = std::max(static_cast<int>(sprites.size()) - 1, 0);
    index = std::clamp(startIndex, 0, last);
    object().setActive(true);
    EnsureImage();
    if (panelBackground) {
        panelBackground->color = panelBaseColor;
    }
    ShowCurrent();
    stopHandle(arrowFade);
    arrowFade = startRoutine(FadeArrows());
}

void GalleryViewer::Close() {
    stopHandle(pendingClose);
    ResetView();
    if (panelBackground) {
        panelBackground->color = panelBaseColor;
    }
    object().setActive(false);
    // Emptied before the call, so that an action which calls Open again keeps the new callback
    // stored there.
    auto action = std::exchange(onClosed, nullptr);
    if (action) {
        action();
    }
}

void GalleryViewer::ShowArrows() {
    stopHandle(arrowFade);
    arrowsVisible = true;
    setBothAlphas(1.0f);
}

void GalleryViewer::Step(int dir) {
    const int i = index + dir;
    if (i >= 0 && i < static_cast<int>(sprites.size())) {
        index = i;
        ShowCurrent();
    }
}

// The centred pivot makes the anchored position the picture's middle and lets scaling grow evenly
// around it; ZoomAt and Clamp count on both.
void GalleryViewer::EnsureImage() {
    if (!displayImage) {
        return;
    }
    imageRect = &displayImage->rectTransform();
    imageRect->pivot = {0.5f, 0.5f};
}

// With an empty list the range check fails and the old sprite stays, but the view and the arrows
// are still reset.
void GalleryViewer::ShowCurrent() {
    if (displayImage && index >= 0 && index < static_cast<int>(sprites.size())) {
        displayImage->sprite = sprites[static_cast<std::size_t>(index)];
    }
    ResetView();
    UpdateArrows();
}

void GalleryViewer::ResetView() {
    stopHandle(anim);
    zoom = 1.0f;
    if (imageRect) {
        place({0.0f, 0.0f}, 1.0f);
    }
}

// An arrow with no picture on its side is deactivated, not just faded, so it cannot be clicked. An
// empty list hides both, since 0 < -1 is false.
void GalleryViewer::UpdateArrows() {
    const int count = static_cast<int>(sprites.size());
    if (swipeLeftButton) {
        swipeLeftButton->object().setActive(index > 0);
    }
    if (swipeRightButton) {
        swipeRightButton->object().setActive(index < count - 1);
    }
    setBothAlphas(arrowsVisible ? 1.0f : 0.0f);
}

void GalleryViewer::SetArrowsVisible(bool visible) {
    arrowsVisible = visible;
    setBothAlphas(visible ? 1.0f : 0.0f);
}

void GalleryViewer::SetAlpha(const engine::Ref<engine::ui::Button>& b, float a) {
    if (!b) {
        return;
    }
    auto* group = b->object().getComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        group = &b->object().addComponent<engine::ui::CanvasGroup>();
    }
    group->alpha = a;
}

void GalleryViewer::setBothAlphas(float a) {
    SetAlpha(swipeLeftButton, a);
    SetAlpha(swipeRightButton, a);
}

// Takes the handle by reference to empty it as well, so stopping twice or stopping a handle never
// started does nothing.
void GalleryViewer::stopHandle(engine::RoutineHandle& handle) {
    if (handle) {
        stopRoutine(handle);
        handle = {};
    }
}

// Alpha falls linearly: with a fade time of 2 seconds it is 0.75 after 0.5 seconds. arrowsVisible
// stays true until the end, so paging in mid-fade counts the arrows as shown.
engine::Routine GalleryViewer::FadeArrows() {
    arrowsVisible = true;
    setBothAlphas(1.0f);
    double t = 0.0;
    while (t < arrowsFadeTime) {
        setBothAlphas(1.0f - static_cast<float>(t) / arrowsFadeTime);
        co_await engine::NextFrame{};
        t += engine().time().unscaledDeltaTime;
    }
    arrowsVisible = false;
    setBothAlphas(0.0f);
    arrowFade = {};
}

// The smaller of the two ratios makes the whole sprite fit: a 400 x 400 sprite in a 1000 x 500
// rectangle gets min(2.5, 1.25) and is drawn at 500 x 500. Without a usable sprite or
// preserveAspect the picture fills the rectangle.
Vec2 GalleryViewer::FittedSize() const {
    const Vec2 r = imageRect ? imageRect->rect().size() : Vec2{};
    if (displayImage && displayImage->sprite && displayImage->preserveAspect) {
        const Vec2 s = displayImage->sprite->rect().size();
        if (s.x > 0.0f && s.y > 0.0f) {
            const float f = std::min(r.x / s.x, r.y / s.y);
            return s * f;
        }
    }
    return r;
}

// Half the overhang is the furthest the centre may move: a picture 800 wide at zoom 2 in a
// viewport 1000 wide gives (1600 - 1000) / 2, so x stays within -300 to 300. A picture smaller
// than the viewport gets a limit of 0 and stays centred.
Vec2 GalleryViewer::Clamp(Vec2 pos, float z) const {
    const Vec2 f = FittedSize();
    const Vec2 v = viewport ? viewport->rect().size() : Vec2{};
    const float halfX = std::max((f.x * z - v.x) * 0.5f, 0.0f);
    const float halfY = std::max((f.y * z - v.y) * 0.5f, 0.0f);
    return {std::clamp(pos.x, -halfX, halfX), std::clamp(pos.y, -halfY, halfY)};
}

// Gestures -----------------------------------------------------------------------------

Vec2 GalleryViewer::position() const {
    return imageRect ? imageRect->anchoredPosition : Vec2{};
}

void GalleryViewer::place(Vec2 pos, float scale) {
    imageRect->anchoredPosition = pos;
    imageRect->localScale = scale;
}

float GalleryViewer::viewportWidth() const {
    return viewport ? viewport->rect().width : 0.0f;
}

float GalleryViewer::viewportHeight() const {
    return viewport ? viewport->rect().height : 0.0f;
}

double GalleryViewer::now() const {
    return engine().time().unscaledTime;
}

// Subtracting the rectangle's centre gives a point measured from the panel's middle whatever the
// panel's pivot, the same origin as the centred picture's position.
Vec2 GalleryViewer::LocalPoint(Vec2 screen, const engine::ui::Camera* cam) const {
    if (!viewport) {
        return {};
    }
    const auto local = viewport->screenPointToLocalPoint(screen, cam);
    return local.value_or(Vec2{}) - viewport->rect().center();
}

// Pixels become canvas units: at a canvas scale of 2, a move of 10 pixels is 5 units. The floor on
// the divisor prevents a division by zero.
Vec2 GalleryViewer::ScreenDeltaToLocal(Vec2 screenDelta) const {
    const auto* canvas = engine::ui::Canvas::rootCanvasOf(object());
    const float s = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    return screenDelta / std::max(s, kLeastDivisor);
}

// Fades relative to the panel's own alpha, so 1 restores the original look: a base alpha of 0.8 at
// fade 0.5 gives 0.4.
void GalleryViewer::SetBackgroundFade(float a) {
    if (panelBackground) {
        panelBackground->color = panelBaseColor.withAlpha(clamp01(a) * panelBaseColor.a);
    }
}

void GalleryViewer::ZoomAt(float newZoom, Vec2 focus, bool animated) {
    if (!imageRect) {
        return;
    }
    const float z = std::max(std::min(newZoom, maxZoom), 1.0f);
    const Vec2 p = position();
    // Keeps the picture point under the focus in place while the scale changes: from zoom 1 at
    // position 0, zooming to 2 at focus 100 gives 100 - 100 * 2 = -100. Clamp may then shift it to
    // keep the edges out of view.
    Vec2 target = focus - (focus - p) * (z / zoom);
    target = Clamp(target, z);
    if (z <= kCentredZoom) {
        target = {0.0f, 0.0f};
    }
    // An animated zoom leaves the zoom field alone until AnimateRoutine finishes; the direct path
    // sets field and picture together.
    if (animated) {
        Animate(target, z, nullptr);
    } else {
        zoom = z;
        place(target, z);
    }
}

void GalleryViewer::Animate(Vec2 pos, float z, std::function<void()> done) {
    stopHandle(anim);
    anim = startRoutine(AnimateRoutine(pos, z, std::move(done)));
}

engine::Routine GalleryViewer::AnimateRoutine(Vec2 pos, float z, std::function<void()> done) {
    const Vec2 p0 = position();
    const float s0 = imageRect ? imageRect->localScale : 1.0f;
    double t = 0.0;
    while (t < animationTime) {
        const float e = smoothstep(static_cast<float>(t) / animationTime);
        if (imageRect) {
            place(p0 + (pos - p0) * e, s0 + (z - s0) * e);
        }
        co_await engine::NextFrame{};
        t += engine().time().unscaledDeltaTime;
    }
    if (imageRect) {
        place(pos, z);
    }
    // Cleared before done runs, so that an animation started by done keeps its own handle instead
    // of having it wiped here.
    anim = {};
    zoom = z;
    if (done) {
        done();
    }
}

void GalleryViewer::onPointerClick(engine::ui::PointerEventData& event) {
    if (closing) {
        return;
    }
    if (event.button == engine::ui::PointerButton::Right) {
        Close();
        return;
    }
    if (event.button != engine::ui::PointerButton::Primary || event.dragging) {
        return;
    }
    if (Vec2::distance(event.pressPosition, event.position) > tapMaxMove) {
        return;
    }
    const double t = now();
    // A second tap must be both soon and near, within 48 pixels at the default tapMaxMove.
    // Resetting lastTapTime makes a third quick tap start a new pair instead of zooming again.
    if (t - lastTapTime <= doubleTapTime &&
        Vec2::distance(lastTapPos, event.position) < 4.0f * tapMaxMove) {
        lastTapTime = kNoTap;
        stopHandle(pendingClose);
        const Vec2 focus = LocalPoint(event.position, cameraOf(event.pressEventCamera));
        ZoomAt(zoom > kZoomedIn ? 1.0f : doubleClickZoom, focus, true);
        return;
    }
    lastTapTime = t;
    lastTapPos = event.position;
    // A single tap cannot be told from the first half of a double tap yet, so closing waits; a
    // second tap or a drag cancels it.
    stopHandle(pendingClose);
    pendingClose = startRoutine(CloseAfterDelay());
}

engine::Routine GalleryViewer::CloseAfterDelay() {
    co_await engine::WaitForSecondsRealtime{doubleTapTime};
    // Close stops pendingClose, so the handle is emptied first or this routine would stop itself
    // before the close is done.
    pendingClose = {};
    Close();
}

void GalleryViewer::onScroll(engine::ui::PointerEventData& event) {
    if (closing) {
        return;
    }
    // Large deltas are scaled down to notches and limited to three per event: 240 becomes 2, which
    // at a wheelZoomStep of 1.2 multiplies the zoom by 1.44.
    float v = event.scrollDelta.y;
    if (std::abs(v) > 10.0f) {
        v /= 120.0f;
    }
    v = std::clamp(v, -3.0f, 3.0f);
    if (std::abs(v) < 8.0f * std::numeric_limits<float>::min()) {
        return;
    }
    ZoomAt(zoom * std::pow(wheelZoomStep, v),
           LocalPoint(event.position, cameraOf(event.enterEventCamera)), false);
}

void GalleryViewer::onPointerDown(engine::ui::PointerEventData& event) {
    pointers[event.pointerId] = event.position;
    // Only the count of exactly two starts a pinch; a third finger leaves the starting distance
    // and zoom as they were.
    if (pointers.size() == 2) {
        BeginPinch();
    }
}

void GalleryViewer::BeginPinch() {
    const Vec2 a = pointers.begin()->second;
    const Vec2 b = std::next(pointers.begin())->second;
    // At least one pixel, because onDrag divides by this distance.
    pinchStartDistance = std::max(Vec2::distance(a, b), 1.0f);
    pinchStartZoom = zoom;
    stopHandle(anim);
    dragMode = DragMode::Pinch;
}

void GalleryViewer::onPointerUp(engine::ui::PointerEventData& event) {
    pointers.erase(event.pointerId);
    if (dragMode == DragMode::Pinch && pointers.size() <= 1) {
        dragMode = DragMode::None;
    }
}

void GalleryViewer::onBeginDrag(engine::ui::PointerEventData& event) {
    if (closing || !imageReady()) {
        return;
    }
    // A drag soon after a tap must not be cut short by the close that the tap scheduled.
    stopHandle(pendingClose);
    if (dragMode == DragMode::Pinch) {
        return;
    }
    stopHandle(anim);
    dragTotal = {0.0f, 0.0f};
    if (zoom > kZoomedIn) {
        dragMode = DragMode::Pan;
        return;
    }
    const Vec2 d = event.delta;
    // The first movement fixes the mode for the whole drag. A tie between the axes counts as a
    // swipe, downward (negative y) as a dismissal, and upward does nothing.
    if (std::abs(d.x) >= std::abs(d.y)) {
        dragMode = DragMode::Swipe;
    } else if (d.y < 0.0f) {
        dragMode = DragMode::Dismiss;
    } else {
        dragMode = DragMode::None;
    }
}

void GalleryViewer::onDrag(engine::ui::PointerEventData& event) {
    if (closing || !imageReady()) {
        return;
    }
    pointers[event.pointerId] = event.position;
    if (dragMode == DragMode::Pinch) {
        if (pointers.size() < 2) {
            return;
        }
        const Vec2 a = pointers.begin()->second;
        const Vec2 b = std::next(pointers.begin())->second;
        // Zoom follows the ratio to the starting distance, not the last event, so errors do not
        // add up: fingers going from 200 to 300 pixels apart turn a starting zoom of 1 into 1.5.
        ZoomAt(Vec2::distance(a, b) * pinchStartZoom / pinchStartDistance,
               LocalPoint((a + b) * 0.5f, cameraOf(event.pressEventCamera)), false);
        return;
    }
    const Vec2 d = ScreenDeltaToLocal(event.delta);
    dragTotal += d;
    switch (dragMode) {
        case DragMode::Dismiss: {
            // Upward movement is cut to 0. Pulling down 400 of a height of 1000 gives t = 0.4:
            // scale 0.94 and background fade 0.4, which reaches 0 at two thirds of the height.
            const float y = std::min(dragTotal.y, 0.0f);
            const float h = viewportHeight();
            const float t = h > 0.0f ? clamp01(-y / h) : 1.0f;
            place({0.0f, y}, lerp(1.0f, kDismissDragScale, t));
            SetBackgroundFade(1.0f - kDismissFadeSlope * t);
            break;
        }
        case DragMode::Swipe: {
            float x = dragTotal.x;
            const int last = static_cast<int>(sprites.size()) - 1;
            // Past either end the picture follows at 30 percent of the finger's travel, as a hint
            // that there is no neighbour. dragTotal itself stays undamped.
            if ((x > 0.0f && index == 0) || (x < 0.0f && index == last)) {
                x *= kOverscrollShare;
            }
            place({x, 0.0f}, imageRect->localScale);
            break;
        }
        case DragMode::Pan:
            place(Clamp(position() + d, zoom), imageRect->localScale);
            break;
        default:
            break;
    }
}

void GalleryViewer::onEndDrag(engine::ui::PointerEventData&) {
    if (closing || !imageReady()) {
        return;
    }
    if (dragMode == DragMode::Pinch) {
        if (zoom <= kZoomedIn) {
            Animate({0.0f, 0.0f}, 1.0f, nullptr);
        }
        return;
    }
    // The mode is cleared before the release is handled. A pan needs no further step, as onDrag
    // has already kept it within bounds.
    const DragMode mode = std::exchange(dragMode, DragMode::None);
    if (mode == DragMode::Dismiss) {
        if (-dragTotal.y > viewportHeight() * dismissThreshold) {
            startRoutine(DismissAnim());
        } else {
            SetBackgroundFade(1.0f);
            Animate({0.0f, 0.0f}, 1.0f, nullptr);
        }
    } else if (mode == DragMode::Swipe) {
        // On a panel 1000 wide the default threshold is 150: a drag to -200 moves to the next
        // picture, one to 200 to the previous. A shorter drag, or one without a neighbour, springs
        // back.
        const float a = viewportWidth() * swipeThreshold;
        int dir = 0;
        if (dragTotal.x < -a) {
            dir = 1;
        } else if (dragTotal.x > a) {
            dir = -1;
        }
        const int target = index + dir;
        if (dir != 0 && target >= 0 && target < static_cast<int>(sprites.size())) {
            startRoutine(SlideTo(dir));
        } else {
            Animate({0.0f, 0.0f}, 1.0f, nullptr);
        }
    }
}

// Slides in two halves: for dir 1 and width 1000 the old picture leaves to -1000, the sprite is
// swapped, and the new one starts at 1000 and moves to 0. The animations are awaited directly, so
// the anim handle does not cover them.
engine::Routine GalleryViewer::SlideTo(int dir) {
    const float w = viewportWidth();
    co_await AnimateRoutine({-static_cast<float>(dir) * w, 0.0f}, 1.0f, nullptr);
    // An arrow click or an Open during the first half may have moved the index or replaced
    // the list; then the slide only brings the current picture back.
    const int target = index + dir;
    if (target >= 0 && target < static_cast<int>(sprites.size())) {
        index = target;
        if (displayImage) {
            displayImage->sprite = sprites[static_cast<std::size_t>(index)];
        }
        UpdateArrows();
        if (imageRect) {
            place({static_cast<float>(dir) * w, 0.0f}, imageRect->localScale);
        }
    }
    co_await AnimateRoutine({0.0f, 0.0f}, 1.0f, nullptr);
}

engine::Routine GalleryViewer::DismissAnim() {
    closing = true;
    stopHandle(pendingClose);
    const Vec2 p0 = position();
    const float s0 = imageRect ? imageRect->localScale : 1.0f;
    float a0 = 1.0f;
    if (panelBackground) {
        // Starts from the fade the drag has already reached, so the background does not flash back
        // to full before fading out.
        a0 = panelBackground->color.a / std::max(panelBaseColor.a, kLeastDivisor);
    }
    const Vec2 p1{0.0f, -viewportHeight()};
    const double duration = kDismissDurationFactor * animationTime;
    double t = 0.0;
    while (t < duration) {
        const float k = static_cast<float>(t / duration);
        if (imageRect) {
            // Squaring k makes the fall start slowly and speed up, while scale and fade change
            // evenly: halfway through the time, a quarter of the distance is covered.
            place(p0 + (p1 - p0) * std::min(k * k, 1.0f), lerp(s0, kDismissEndScale, k));
        }
        SetBackgroundFade(lerp(a0, 0.0f, k));
        co_await engine::NextFrame{};
        t += engine().time().unscaledDeltaTime;
    }
    // Lowered before Close, whose callback may open the viewer again and needs it to accept input.
    closing = false;
    Close();
}
