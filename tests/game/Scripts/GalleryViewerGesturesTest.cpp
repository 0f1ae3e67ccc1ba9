/*
 * Drives the gallery viewer with simulated taps, drags, wheel turns and two-finger pinches, then
 * reads back its zoom, picture position, index and whether it is open. SetUp opens three pictures.
 * A test sends a gesture and then runs time forward, because closing after a tap, sliding and
 * snapping back all finish later. The expected numbers rest on a 540 by 960 viewport, a tap limit
 * of 12 px and a double-tap time of 0.3 s. A drag begins only past the pointer's own threshold,
 * which the pinch tests lower.
 */
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ViewerScene.h"

namespace {

namespace ui = engine::ui;
using gametest::ViewerFixture;
using Mode = GalleryViewer::DragMode;

class GalleryViewerGesturesTest : public ViewerFixture {
protected:
    void SetUp() override {
        buildViewer();
        // Taps of up to 12 px must not become drags here.
        pointer().dragThreshold = 40.0f;
        open(3);
        frame();
    }
    /// Zooms to `z` with one wheel notch at the centre.
    void zoomTo(float z) {
        // One notch multiplies the zoom by the step, so a step of z divided by the current zoom
        // lands on z: from 1.5 to 3 the step is 2. The viewer's limits still apply, so `z` must
        // lie within them. The old step is put back for later wheel turns.
        const float step = viewer->wheelZoomStep;
        viewer->wheelZoomStep = z / viewer->currentZoom();
        wheel(1.0f);
        viewer->wheelZoomStep = step;
    }
};

TEST_F(GalleryViewerGesturesTest, ASingleTapClosesAfterTheDoubleTapTimeInRealTime) {
    // Scaled time now stands still, so the close can come only from a timer that runs on real
    // time.
    engine.setTimeScale(0.0);
    tap(kCentre, kCentre + ui::Vec2{12, 0});  // moved exactly the tap limit
    // 0.25 s is short of the double-tap time; the next 0.1 s passes it.
    run(0.25);
    EXPECT_TRUE(isOpen());
    run(0.1);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(closedCount, 1);
}

TEST_F(GalleryViewerGesturesTest, APressThatMovesMoreThanTheLimitIsNoTap) {
    tap(kCentre, kCentre + ui::Vec2{13, 0});
    run(1.0);
    EXPECT_TRUE(isOpen());
}

TEST_F(GalleryViewerGesturesTest, ADoubleTapZoomsInAtThePointAndCancelsTheClose) {
    tap(kCentre + ui::Vec2{100, 0});
    run(0.1);
    tap(kCentre + ui::Vec2{130, 0});
    // Well beyond the 0.3 s after which the first tap would have closed the viewer.
    run(1.0);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(viewer->currentZoom(), 2.0f);
    EXPECT_EQ(imageScale(), 2.0f);
    // The point under the second tap (130 right of centre) stays there: p = 130 - 130 * 2.
    EXPECT_EQ(imagePosition(), (ui::Vec2{-130, 0}));
}

TEST_F(GalleryViewerGesturesTest, ASecondTapCountsAsDoubleOnlyCloserThanFourTapLimits) {
    struct Case {
        ui::Vec2 offset;
        bool isDouble;
    };
    // Four times the 12 px limit is 48, and the distance has to be smaller: 47 makes a double tap
    // and 48 does not, in whichever direction.
    const std::vector<Case> cases = {
        {{47, 0}, true}, {{48, 0}, false}, {{0, -48}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("second tap {} {} away", c.offset.x, c.offset.y));
        open(3);
        tap(kCentre);
        run(0.2);
        tap(kCentre + c.offset);
        // The first close would have come 0.3 s after the first tap; a new single tap
        // schedules its own.
        run(0.2);
        // 0.4 s after the first tap the viewer is open in every case, so even a second tap too far
        // away cancels the first close.
        EXPECT_TRUE(isOpen());
        // Now 0.35 s after the second tap, when a single tap has closed the viewer and a double
        // tap has left it open.
        run(0.15);
        EXPECT_EQ(isOpen(), c.isDouble);
        if (c.isDouble) {
            EXPECT_EQ(viewer->currentZoom(), 2.0f);
        }
    }
}

TEST_F(GalleryViewerGesturesTest, ATapAfterTheDoubleTapTimeStartsANewPair) {
    viewer->doubleTapTime = 0.5f;
    tap(kCentre);
    // Just over the longer time set above, so the lone tap has closed the viewer.
    run(0.52);
    ASSERT_FALSE(isOpen());
    open(3);
    tap(kCentre);
    // A gap of 0.3 s falls inside the new 0.5 s, so these two taps make a pair.
    run(0.3);
    tap(kCentre);
    run(0.3);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(viewer->currentZoom(), 2.0f);
}

TEST_F(GalleryViewerGesturesTest, AThirdTapAfterADoubleTapIsASingleTap) {
    tap(kCentre);
    tap(kCentre);
    run(0.5);
    // The pair before it is used up, so this tap schedules a close of its own: still open after
    // 0.2 s, shut after 0.35 s.
    tap(kCentre);
    run(0.2);
    EXPECT_TRUE(isOpen());
    run(0.15);
    EXPECT_FALSE(isOpen());
}

TEST_F(GalleryViewerGesturesTest, ADoubleTapZoomsOutOnlyAboveTheZoomedInLimit) {
    struct Case {
        float start;
        float end;
    };
    // A zoom of 1.01 still counts as not zoomed in, so the double tap goes up to 2; from 1.02 on
    // it goes back to 1. Zooming out also centres the picture, although the taps are off centre.
    for (const Case c : {Case{1.01f, 2.0f}, Case{1.02f, 1.0f}, Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(fmt::format("from {}", c.start));
        open(3);
        zoomTo(c.start);
        ASSERT_FLOAT_EQ(viewer->currentZoom(), c.start);
        tap(kCentre + ui::Vec2{50, 50});
        tap(kCentre + ui::Vec2{50, 50});
        run(0.5);
        EXPECT_FLOAT_EQ(viewer->currentZoom(), c.end);
        if (c.end == 1.0f) {
            EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
        }
    }
}

TEST_F(GalleryViewerGesturesTest, MouseButtonsRightClosesAtOnceMiddleDoesNothing) {
    mouseClick(ui::PointerButton::Middle, kCentre);
    run(0.5);
    EXPECT_TRUE(isOpen());
    // No time is run before the check: a right click does not wait for a possible second one.
    mouseClick(ui::PointerButton::Right, kCentre);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(closedCount, 1);
}

TEST_F(GalleryViewerGesturesTest, ASingleTapClosesAlsoWhenZoomed) {
    zoomTo(3.0f);
    tap(kCentre);
    run(0.35);
    EXPECT_FALSE(isOpen());
}

TEST_F(GalleryViewerGesturesTest, TheWheelZoomsByNotchesWithinTheLimits) {
    struct Case {
        float raw;
        float start;
        float expected;
    };
    // Raw values up to 10 are taken as whole notches and larger ones as 120 to the notch, so 11 is
    // only 11/120 of a notch. One event counts for at most three notches either way: 10 and 1200
    // both give 1.2 cubed, or 1.728, and -600 divides by the same. The result is then kept between
    // 1 and 4, so 3.5 times 1.728 ends at 4.
    const std::vector<Case> cases = {
        {120, 1.0f, 1.2f},
        {240, 1.0f, 1.44f},
        {-600, 4.0f, 4.0f / 1.728f},
        {10, 1.0f, 1.728f},
        {11, 1.0f, std::pow(1.2f, 11.0f / 120.0f)},
        {1200, 1.0f, 1.728f},
        {-120, 1.0f, 1.0f},
        {1200, 3.5f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("raw {} from {}", c.raw, c.start));
        open(3);
        if (c.start != 1.0f) {
            zoomTo(c.start);
        }
        wheel(c.raw);
        EXPECT_NEAR(viewer->currentZoom(), c.expected, 1e-4);
        EXPECT_NEAR(imageScale(), c.expected, 1e-4);
    }
}

TEST_F(GalleryViewerGesturesTest, ZoomingBackToOneCentresThePicture) {
    pointer().scroll(kCentre + ui::Vec2{100, 100}, {0, 120});
    frame();
    EXPECT_NE(imagePosition(), (ui::Vec2{0, 0}));
    // A different point from the first scroll. Zooming out about the same point would undo the
    // shift by itself and prove nothing about centring.
    pointer().scroll(kCentre + ui::Vec2{-100, 40}, {0, -120});
    frame();
    EXPECT_EQ(viewer->currentZoom(), 1.0f);
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
}

TEST_F(GalleryViewerGesturesTest, TheFirstDeltaOfAnUnzoomedDragChoosesTheGesture) {
    struct Case {
        ui::Vec2 first;
        Mode mode;
    };
    // Equal parts sideways and down go to the swipe. A mostly downward start begins a dismiss, and
    // a mostly upward one starts no gesture.
    const std::vector<Case> cases = {
        {{5, -5}, Mode::Swipe}, {{3, -5}, Mode::Dismiss}, {{3, 5}, Mode::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("first delta {} {}", c.first.x, c.first.y));
        open(3, 1);
        // The last argument keeps the pointer down, because the mode falls back to None on
        // release.
        drag(c.first, c.first, false);
        EXPECT_EQ(viewer->currentDragMode(), c.mode);
        if (c.mode == Mode::None) {
            EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
        }
        pointer().pointerUp(0, ui::PointerButton::Primary, kCentre + c.first);
        frame();
        EXPECT_EQ(viewer->currentDragMode(), Mode::None);
        run(0.5);
    }
}

TEST_F(GalleryViewerGesturesTest, ASwipePastTheThresholdSlidesToTheNeighbour) {
    // 0.15 of the 540-wide viewport is 81 canvas units.
    struct Case {
        int start;
        float dx;
        int index;
    };
    // The drag has to exceed 81: at exactly 81 the picture returns, at 82 it changes. Dragging
    // left goes forward. At either end of the list there is no neighbour, so even 200 leads back
    // to the same picture.
    const std::vector<Case> cases = {{1, -81, 1}, {1, 81, 1},  {1, -82, 2},
                                     {1, 82, 0},  {0, 200, 0}, {2, -200, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("from {} by {}", c.start, c.dx));
        open(3, c.start);
        drag({c.dx > 0 ? 5.0f : -5.0f, 0}, {c.dx, 0});
        run(0.5);
        EXPECT_EQ(viewer->currentIndex(), c.index);
        EXPECT_EQ(shown(), fmt::format("P{}", c.index));
        EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
        EXPECT_EQ(viewer->currentZoom(), 1.0f);
    }
}

TEST_F(GalleryViewerGesturesTest, BeyondTheFirstPictureThePictureFollowsAThirdOfTheWay) {
    drag({5, 0}, {200, 0}, false);
    // 200 units of drag move the picture 60, a factor of 0.3.
    EXPECT_FLOAT_EQ(imagePosition().x, 60.0f);
    pointer().pointerUp(0, ui::PointerButton::Primary, kCentre + ui::Vec2{200, 0});
    run(0.5);
    EXPECT_EQ(viewer->currentIndex(), 0);
}

TEST_F(GalleryViewerGesturesTest, ADismissDragScalesAndFadesThenSnapsBackWithinTheThreshold) {
    // 0.2 of the 960-high viewport is 192 canvas units.
    drag({0, -5}, {0, -192}, false);
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, -192}));
    // 192 of 960 is a share of 0.2, so the scale is 0.97 and the background keeps 0.7 of its
    // alpha. Exactly 0.2 is still within the threshold, hence the return after release.
    EXPECT_FLOAT_EQ(imageScale(), 1.0f - 0.15f * 0.2f);
    EXPECT_NEAR(background->color.a, kBase.a * (1.0f - 1.5f * 0.2f), 1e-5);
    pointer().pointerUp(0, ui::PointerButton::Primary, kCentre + ui::Vec2{0, -192});
    run(0.5);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(background->color, kBase);
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
    EXPECT_EQ(imageScale(), 1.0f);
}

TEST_F(GalleryViewerGesturesTest, ALongerDismissDragPlaysTheAnimationThenCloses) {
    drag({0, -5}, {0, -300});
    EXPECT_TRUE(viewer->isClosing());
    // Gestures are ignored while the picture falls.
    wheel(120);
    EXPECT_EQ(viewer->currentZoom(), 1.0f);
    run(0.3);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(closedCount, 1);
    // The fade is undone on closing, so the next opening starts with the full background colour.
    EXPECT_EQ(background->color, kBase);
    EXPECT_FALSE(viewer->isClosing());
}

TEST_F(GalleryViewerGesturesTest, ADragStartedSoonAfterATapCancelsTheClose) {
    tap(kCentre);
    run(0.1);
    // An upward drag starts no gesture of its own, so the viewer stays open only because the
    // beginning drag cancels the pending close.
    drag({0, 60}, {0, 80});
    run(1.0);
    EXPECT_TRUE(isOpen());
}

TEST_F(GalleryViewerGesturesTest, AZoomedDragPansWithinTheLimits) {
    zoomTo(2.0f);
    ASSERT_EQ(imagePosition(), (ui::Vec2{0, 0}));
    // The same sideways start would be a swipe at zoom 1. Here it pans: x stops at the limit, y is
    // within it, and the index stays.
    drag({-50, 0}, {-400, -30});
    // Fitted 540 × 960 at zoom 2: x within ±270, y within ±480.
    EXPECT_EQ(imagePosition(), (ui::Vec2{-270, -30}));
    run(0.5);
    EXPECT_EQ(imagePosition(), (ui::Vec2{-270, -30}));
    EXPECT_EQ(viewer->currentIndex(), 0);
}

TEST_F(GalleryViewerGesturesTest, TwoFingersPinchZoomUpToTheLimit) {
    zoomTo(1.5f);
    pointer().dragThreshold = 1.0f;
    // The fingers start 200 apart. At 400 the zoom doubles from 1.5 to 3; at 800 it would be 6 and
    // is held at 4.
    pointer().pointerDown(0, ui::PointerButton::Primary, {270, 80});
    pointer().pointerDown(1, ui::PointerButton::Primary, {270, 280});
    frame();
    EXPECT_EQ(viewer->currentDragMode(), Mode::Pinch);
    pointer().pointerMove(1, {270, 480});
    frame();
    EXPECT_FLOAT_EQ(viewer->currentZoom(), 3.0f);
    pointer().pointerMove(1, {270, 880});
    frame();
    EXPECT_FLOAT_EQ(viewer->currentZoom(), 4.0f);
    pointer().pointerUp(1, ui::PointerButton::Primary, {270, 880});
    frame();
    // Lifting one finger ends the pinch although the other is still down.
    EXPECT_EQ(viewer->currentDragMode(), Mode::None);
    run(0.5);
    EXPECT_FLOAT_EQ(viewer->currentZoom(), 4.0f);
    EXPECT_TRUE(isOpen());
}

TEST_F(GalleryViewerGesturesTest, APinchEndingNearOneSnapsBackCentred) {
    pointer().dragThreshold = 1.0f;
    pointer().pointerDown(0, ui::PointerButton::Primary, {270, 80});
    pointer().pointerDown(1, ui::PointerButton::Primary, {270, 480});
    frame();
    // The distance shrinks from 400 to 220, which would give a zoom of 0.55, but 1 is the lower
    // limit.
    pointer().pointerMove(1, {270, 300});
    frame();
    EXPECT_EQ(viewer->currentZoom(), 1.0f);
    pointer().pointerUp(1, ui::PointerButton::Primary, {270, 300});
    pointer().pointerUp(0, ui::PointerButton::Primary, {270, 80});
    run(0.5);
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
    EXPECT_EQ(imageScale(), 1.0f);
}

TEST_F(GalleryViewerGesturesTest, ArrowClickDuringASlideNeverReadsPastTheList) {
    open(2, 0);
    // 200 is past the swipe threshold, so a slide to index 1 is already under way at release. Were
    // the arrow's step and the slide's step both to count, the index would be 2, past the end of a
    // list of two.
    drag({-5, 0}, {-200, 0});
    rightArrow->onClick.invoke();  // index 1 while the slide's first half runs
    run(0.5);
    EXPECT_EQ(viewer->currentIndex(), 1);
    EXPECT_EQ(shown(), "P1");
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
}

}  // namespace
