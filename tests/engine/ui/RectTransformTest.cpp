/*
 * Checks how anchors, pivot, position and size become a local rect and a screen rect, how a canvas
 * scaler sets the size of a canvas unit, and how a screen point maps back into a transform's own
 * space. Panels are built on the fixture's root canvas, whose 540 × 960 screen at scale 1 puts the
 * canvas centre at (270, 480), with y growing upwards. The expected numbers rest on that, so a
 * test that needs another scale changes the screen size first and works out its points from the
 * new centre.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using testing::UiTest;

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, LaysOutByAnchorsPivotPositionAndSize) {
    // A 200 × 100 parent centred on the canvas: screen rect (170, 430)-(370, 530).
    auto& parent = makePanel(*canvas, {.name = "Parent", .size = Vec2{200, 100}});
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect local, screen;
    };
    // On a stretched axis the size is added to the span between the anchors. With 10 margins, 200
    // - 20 = 180 and 100 - 20 = 80, centred on the parent. Across the top, the anchors span 200 ×
    // 0, so the height is 0 + 30; the pivot lands at (270, 530 - 5), and the rect reaches 30 down
    // from it to y 495.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {40, 20},
         {-20, -10, 40, 20},
         {250, 470, 40, 20}},
        {"lower-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 5},
         {40, 20},
         {0, 0, 40, 20},
         {180, 435, 40, 20}},
        {"top-right pivot at the top-right anchor",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {40, 20},
         {-40, -20, 40, 20},
         {330, 510, 40, 20}},
        {"stretched with 10 margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {-90, -40, 180, 80},
         {180, 440, 180, 80}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, -5},
         {0, 30},
         {-100, -30, 200, 30},
         {170, 495, 200, 30}},
    };
    for (const Case& c : cases) {
        auto& rt = makePanel(parent, {.anchorMin = c.anchorMin,
                                      .anchorMax = c.anchorMax,
                                      .pivot = c.pivot,
                                      .anchoredPosition = c.position,
                                      .size = c.size});
        // The local rect is measured from the pivot, so the position shows up only in the screen
        // rect: the lower-left row is moved by (10, 5) and still starts at (0, 0) here.
        expectRect(rt.rect(), c.local, c.what);
        expectRect(rt.screenRect(), c.screen, c.what);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    // An off-centre pivot makes this strict: shrinking to 90 × 30 from the lower-left corner must
    // also shift the pivot point by (7.5, 5), or the upper-right corner would drift.
    auto& rt = makePanel(*canvas, {.pivot = {0.25f, 0.75f}, .size = Vec2{100, 50}});
    const Rect before = rt.screenRect();
    rt.setOffsetMin(rt.offsetMin() + Vec2{10, 20});
    const Rect after = rt.screenRect();
    EXPECT_NEAR(after.xMin(), before.xMin() + 10, 1e-3);
    EXPECT_NEAR(after.yMin(), before.yMin() + 20, 1e-3);
    EXPECT_NEAR(after.xMax(), before.xMax(), 1e-3);
    EXPECT_NEAR(after.yMax(), before.yMax(), 1e-3);

    rt.stretchToParent({5, 6}, {7, 8});
    expectRect(rt.screenRect(), {5, 6, 540 - 12, 960 - 14}, "stretched with insets");
}

TEST_F(RectTransformTest, ScalerTurnsTheScreenIntoCanvasUnits) {
    auto* scaler = canvas->object().getComponent<CanvasScaler>();
    struct Case {
        int w, h;
        Vec2 reference;
        float match;
        float expected;
    };
    // The screen is 2 times the reference width and 1 times its height in the 1080 × 960 rows, so
    // a match of 0.5 gives 2^0.5 × 1^0.5. A reference with a zero side falls back to 1.
    const Case cases[] = {
        {1080, 1920, {540, 960}, 0.0f, 2.0f},
        {1080, 960, {540, 960}, 0.0f, 2.0f},             // match width
        {1080, 960, {540, 960}, 1.0f, 1.0f},             // match height
        {1080, 960, {540, 960}, 0.5f, std::sqrt(2.0f)},  // halfway on the log scale
        {1080, 1920, {540, 600}, 1.0f, 3.2f},            // a reference height of 600
        {1080, 1920, {0, 600}, 0.0f, 1.0f},              // unusable reference
    };
    for (const Case& c : cases) {
        engine.application().setScreenSize(c.w, c.h);
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        // No frame is stepped after the settings change, so the factor must follow them at once.
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4) << c.w << "x" << c.h;
    }
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    scaler->setEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointUnderAScaledCanvas) {
    engine.application().setScreenSize(1080, 1920);  // canvas scale 2
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->size(), (Vec2{540, 960}));
    // Canvas scale 2 times panel scale 0.5 makes one panel unit exactly one screen pixel, while
    // the panel's position is still in canvas units of two pixels.
    auto& panel =
        makePanel(*canvas, {.anchoredPosition = {100, 50}, .size = Vec2{200, 100}, .scale = 0.5f});
    auto& child = makePanel(panel, {.pivot = {0, 0}, .size = Vec2{40, 40}});

    // The panel's pivot is at canvas (100, 50) from the centre: screen (540 + 200, 960 + 100).
    auto local = panel.screenPointToLocalPoint({740, 1060});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-4);
    EXPECT_NEAR(local->y, 0, 1e-4);
    local = panel.screenPointToLocalPoint({760, 1030});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 20, 1e-4) << "20 screen px at scale 2 × 0.5";
    EXPECT_NEAR(local->y, -30, 1e-4);

    // The child's lower-left pivot sits on the panel's centre, so its origin is also (740, 1060)
    // and it covers 740 to 780 across. That is why x = 739 misses below.
    local = child.screenPointToLocalPoint({750, 1070});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 10, 1e-4);
    EXPECT_NEAR(local->y, 10, 1e-4);
    EXPECT_TRUE(child.containsScreenPoint({750, 1070}));
    EXPECT_FALSE(child.containsScreenPoint({739, 1070}));
    EXPECT_EQ(Canvas::rootCanvasOf(child.object()), canvas);

    panel.localScale = 0.0f;
    EXPECT_FALSE(child.screenPointToLocalPoint({750, 1070})) << "nothing to invert";
}

TEST_F(RectTransformTest, TheRootCanvasIsTheScreenAndNestedCanvasesAreLaidOutAsUsual) {
    auto* rt = canvas->object().getComponent<RectTransform>();
    rt->sizeDelta = {1, 1};  // ignored on a root canvas
    expectRect(rt->screenRect(), {0, 0, 540, 960}, "root canvas");
    // With its lower-left pivot on the canvas centre, the holder starts at (270, 480), and the
    // nested canvas is expected to fill it instead of the screen.
    auto& holder = makePanel(*canvas, {.pivot = {0, 0}, .size = Vec2{100, 100}});
    auto& nested = makeCanvas(engine, {.name = "Nested", .parent = &holder.object()});
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), canvas);
    auto* nestedRt = nested.object().getComponent<RectTransform>();
    expectRect(nestedRt->screenRect(), {270, 480, 100, 100}, "nested canvas");

    auto& loose = engine.createObject("Loose").addComponent<RectTransform>();
    loose.anchorMin = {0, 0};
    loose.anchorMax = {0, 0};
    loose.pivot = {0, 0};
    loose.sizeDelta = {10, 10};
    expectRect(loose.screenRect(), {0, 0, 10, 10}, "no canvas: laid out in the screen");
}

}  // namespace
}  // namespace engine::ui
