/*
 * Checks that a scroll view moves its content by drag and wheel, stays between the top and the
 * end, and can follow content that grows. make() builds the viewport and its content and steps one
 * frame, so a test starts from a settled view. The tests then change sizes or send pointer events
 * and step another frame before they read the offset. The offset is 0 at the top and at most the
 * content height less the viewport height.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::testing {
namespace {

/// A 300-unit viewport at the canvas centre over a content of `contentHeight` units.
class ScrollViewTest : public UiTest {
protected:
    ScrollView& make(float contentHeight, bool followEnd) {
        Image& viewport = makeImage(
            *canvas,
            {.name = "Viewport", .size = Vec2{400.0f, 300.0f}, .color = {0.0f, 0.0f, 0.0f, 0.0f}});
        // The content hangs from the viewport's top edge by its own top edge, so a larger height
        // grows downwards and leaves the offset alone. The width of 0 is added to the stretched
        // anchors and so means as wide as the viewport.
        RectTransform& content = makePanel(viewport, {.name = "Content",
                                                      .anchorMin = {0.0f, 1.0f},
                                                      .anchorMax = {1.0f, 1.0f},
                                                      .pivot = {0.5f, 1.0f},
                                                      .size = Vec2{0.0f, contentHeight}});
        auto& view = viewport.object().addComponent<ScrollView>();
        view.content = content;
        view.followEnd = followEnd;
        frame();
        return view;
    }
};

TEST_F(ScrollViewTest, DragAndWheelMoveTheContentWithinItsEnds) {
    ScrollView& view = make(1000.0f, false);
    EXPECT_FLOAT_EQ(view.offset(), 0.0f);
    // 1000 units of content less the 300 visible ones.
    EXPECT_FLOAT_EQ(view.maxOffset(), 700.0f);

    drag(at(0, -100), at(0, 100));  // a finger moving up shows what lies below
    // The finger travels 200 units, but the part spent reaching the drag threshold may not count,
    // hence the wide tolerance.
    EXPECT_NEAR(view.offset(), 200.0f - 10.0f, 12.0f) << "less the drag threshold at most";
    // A positive wheel value goes back towards the top.
    events().scroll(at(0, 0), {0.0f, 1.0f});
    frame();
    EXPECT_NEAR(view.offset(), 200.0f - view.wheelStep, 12.0f);

    for (int i = 0; i < 20; ++i) {
        events().scroll(at(0, 0), {0.0f, -1.0f});
    }
    frame();
    EXPECT_FLOAT_EQ(view.offset(), 700.0f) << "never past the end";
    // Each drag pulls the content down by up to 240 units. Four of them make 960, more than the
    // 700 to cover even after the threshold losses.
    drag(at(0, 100), at(0, -140), 8);
    drag(at(0, 100), at(0, -140), 8);
    drag(at(0, 100), at(0, -140), 8);
    drag(at(0, 100), at(0, -140), 8);
    EXPECT_FLOAT_EQ(view.offset(), 0.0f) << "never before the top";
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    ScrollView& view = make(200.0f, false);
    drag(at(0, -100), at(0, 100));
    EXPECT_FLOAT_EQ(view.offset(), 0.0f);
}

TEST_F(ScrollViewTest, FollowingTheEndKeepsTheNewestPartInSightAsTheContentGrows) {
    ScrollView& view = make(200.0f, true);
    // The expected ends are 400 - 300 = 100, then 350, then 1700.
    for (float height : {400.0f, 650.0f, 2000.0f}) {
        view.content->sizeDelta.y = height;
        frame();
        EXPECT_FLOAT_EQ(view.offset(), height - 300.0f);
    }
    events().scroll(at(0, 0), {0.0f, 2.0f});
    frame();
    const float back = 1700.0f - 2 * view.wheelStep;
    EXPECT_FLOAT_EQ(view.offset(), back) << "the reader may look back";

    view.content->sizeDelta.y = 2040.0f;  // the last line types on
    frame();
    EXPECT_FLOAT_EQ(view.offset(), back) << "and is not pulled down while it types";
    // A new child of the content is what counts as a new line. The growth to 2040 above added no
    // child and left the reader where he was.
    makePanel(*view.content, {.name = "New line"});
    view.content->sizeDelta.y = 2100.0f;
    frame();
    EXPECT_FLOAT_EQ(view.offset(), 1800.0f) << "a new line brings the end back";
    view.content->sizeDelta.y = 2140.0f;
    frame();
    EXPECT_FLOAT_EQ(view.offset(), 1840.0f) << "and at the end the view follows as it types";
}

// A frame with nothing changed leaves the view alone; whatever decides the end must still
// reach it after such a frame.
TEST_F(ScrollViewTest, AChangeAfterAQuietFrameStillKeepsTheOffsetWithinTheEnds) {
    // Each case starts at the end, offset 700, and moves a different limit: 500 - 300 = 200, then
    // 1000 - 900 = 100, then back to 700 from a position set to 5000.
    const struct {
        const char* name;
        void (*change)(ScrollView&);
        float offset;
    } cases[] = {
        {"the content shrinks", [](ScrollView& v) { v.content->sizeDelta.y = 500.0f; }, 200.0f},
        {"the viewport grows",
         [](ScrollView& v) { v.object().getComponent<RectTransform>()->sizeDelta.y = 900.0f; },
         100.0f},
        {"the offset is set past the end from outside",
         [](ScrollView& v) { v.content->anchoredPosition.y = 5000.0f; }, 700.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView& view = make(1000.0f, false);
        view.setOffset(700.0f);
        // The first frame settles the new offset and the second has nothing to do, which makes it
        // the quiet one.
        frame();
        frame();
        c.change(view);
        frame();
        EXPECT_FLOAT_EQ(view.offset(), c.offset);
        // The viewport goes before the next case builds its own on the same canvas.
        view.object().destroy();
        frame();
    }
}

}  // namespace
}  // namespace engine::ui::testing
