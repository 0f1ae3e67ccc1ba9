#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

/// The full-screen picture viewer: a component on a full-screen panel that shows one picture
/// of a list at a time, fitted into the panel, with arrows to page that fade out after it
/// opens. Pointer gestures on the panel: a single tap closes it after `doubleTapTime`, a double
/// tap zooms in or out at the tapped point, a right click closes at once, the wheel and two
/// fingers zoom, a drag pans a zoomed picture, swipes an unzoomed one to its neighbour or
/// pulls it down to dismiss the viewer.
///
/// Every animation and delay runs on the unscaled clock, so the viewer works while game time
/// is paused. Picture positions are the display image's anchored position in canvas units
/// (the scene centres it in the panel); pointer positions are screen pixels.
///
/// The scene owns the images, buttons and rectangles; the viewer keeps its own copy of the
/// opener's picture list. It adds a canvas group to each arrow's object to fade it.
class GalleryViewer : public engine::Component,
                      public engine::ui::PointerDownHandler,
                      public engine::ui::PointerUpHandler,
                      public engine::ui::PointerClickHandler,
                      public engine::ui::BeginDragHandler,
                      public engine::ui::DragHandler,
                      public engine::ui::EndDragHandler,
                      public engine::ui::ScrollHandler {
    PHONESTORY_COMPONENT(GalleryViewer)
public:
    using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

    enum class DragMode { None = 0, Pan = 1, Swipe = 2, Dismiss = 3, Pinch = 4 };

    // References
    /// The full-screen Image (child 'Image'). Filled in by GalleryUnlocker if empty.
    engine::Ref<engine::ui::Image> displayImage;
    /// Left arrow: the previous picture.
    engine::Ref<engine::ui::Button> swipeLeftButton;
    /// Right arrow: the next picture.
    engine::Ref<engine::ui::Button> swipeRightButton;
    /// Optional: clicking it also reveals the arrows.
    engine::Ref<engine::ui::Button> hamburgerButton;

    // Zoom
    /// Upper zoom limit; the lower limit is always 1.
    float maxZoom = 4.0f;
    /// Zoom a double tap reaches from the unzoomed state.
    float doubleClickZoom = 2.0f;
    /// Zoom factor per mouse wheel notch.
    float wheelZoomStep = 1.2f;

    // Gestures
    /// Horizontal swipe distance (fraction of panel width) needed to change image.
    float swipeThreshold = 0.15f;
    /// Downward drag distance (fraction of panel height) needed to close.
    float dismissThreshold = 0.2f;
    /// Max time between two taps to count as a double tap; also the delay, in seconds, after
    /// which a single tap closes the viewer.
    float doubleTapTime = 0.3f;
    /// Max pointer movement (pixels) for a press to still count as a tap.
    float tapMaxMove = 12.0f;
    /// Seconds of the zoom, snap-back and slide animations; a dismiss lasts 1.5 times as long.
    float animationTime = 0.18f;
    /// Seconds the arrows take to fade out after the image opens.
    float arrowsFadeTime = 2.0f;

    /// Shows the viewer on a copy of `list` at `startIndex` (clamped into the list; 0 for an
    /// empty list). `closed` runs once when the viewer next closes; an earlier action that has
    /// not run is dropped.
    void Open(const std::vector<SpritePtr>& list, int startIndex, std::function<void()> closed);
    /// Resets the view, deactivates the viewer's object and then runs the pending action.
    void Close();
    /// Shows both arrows fully and stops their fade until the next Open.
    void ShowArrows();
    /// -1 the previous picture, +1 the next; shown at once, unzoomed. Nothing past the ends.
    void Step(int dir);

    // Read-only view of the state, for the scene's tools and tests.
    int currentIndex() const { return index; }
    float currentZoom() const { return zoom; }
    DragMode currentDragMode() const { return dragMode; }
    bool arrowsShown() const { return arrowsVisible; }
    bool isClosing() const { return closing; }
    const std::vector<SpritePtr>& pictures() const { return sprites; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void onPointerDown(engine::ui::PointerEventData& event) override;
    void onPointerUp(engine::ui::PointerEventData& event) override;
    void onPointerClick(engine::ui::PointerEventData& event) override;
    void onBeginDrag(engine::ui::PointerEventData& event) override;
    void onDrag(engine::ui::PointerEventData& event) override;
    void onEndDrag(engine::ui::PointerEventData& event) override;
    void onScroll(engine::ui::PointerEventData& event) override;

    /// The size, canvas units, at which the picture is drawn at zoom 1.
    engine::ui::Vec2 FittedSize() const;
    /// `pos` limited so that a picture at zoom `z` still covers the viewport on each axis
    /// where it is larger than the viewport; 0 on the other axes.
    engine::ui::Vec2 Clamp(engine::ui::Vec2 pos, float z) const;

private:
    void EnsureImage();
    void ShowCurrent();
    void ResetView();
    void UpdateArrows();
    void SetArrowsVisible(bool visible);
    static void SetAlpha(const engine::Ref<engine::ui::Button>& b, float a);
    void setBothAlphas(float a);
    void stopHandle(engine::RoutineHandle& handle);

    void ZoomAt(float newZoom, engine::ui::Vec2 focus, bool animated);
    void Animate(engine::ui::Vec2 pos, float z, std::function<void()> done);
    engine::ui::Vec2 LocalPoint(engine::ui::Vec2 screen, const engine::ui::Camera* cam) const;
    engine::ui::Vec2 ScreenDeltaToLocal(engine::ui::Vec2 screenDelta) const;
    void SetBackgroundFade(float a);
    void BeginPinch();
    bool imageReady() const { return static_cast<bool>(imageRect); }
    engine::ui::Vec2 position() const;
    void place(engine::ui::Vec2 pos, float scale);
    float viewportWidth() const;
    float viewportHeight() const;
    double now() const;

    engine::Routine FadeArrows();
    engine::Routine AnimateRoutine(engine::ui::Vec2 pos, float z, std::function<void()> done);
    engine::Routine SlideTo(int dir);
    engine::Routine DismissAnim();
    engine::Routine CloseAfterDelay();

    std::vector<SpritePtr> sprites;
    int index = 0;
    engine::Ref<engine::ui::RectTransform> viewport;
    engine::Ref<engine::ui::RectTransform> imageRect;
    engine::Ref<engine::ui::Image> panelBackground;
    engine::ui::Color panelBaseColor{0.0f, 0.0f, 0.0f, 0.0f};
    float zoom = 1.0f;
    bool arrowsVisible = false;
    DragMode dragMode = DragMode::None;
    engine::ui::Vec2 dragTotal{};
    /// Ordered by pointer id; the two lowest ids drive a pinch.
    std::map<int, engine::ui::Vec2> pointers;
    float pinchStartDistance = 0.0f;
    float pinchStartZoom = 0.0f;
    engine::RoutineHandle pendingClose;
    engine::RoutineHandle anim;
    engine::RoutineHandle arrowFade;
    bool closing = false;
    double lastTapTime = -10.0;
    engine::ui::Vec2 lastTapPos{};
    std::function<void()> onClosed;
};
