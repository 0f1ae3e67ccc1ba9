#include "engine/ui/GraphicWalk.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::testing {
namespace {

class GraphicWalkTest : public UiTest {
protected:
    std::vector<std::string> listed() {
        std::vector<DrawnGraphic> drawn;
        GraphicWalk().collect(*canvas, drawn);
        std::vector<std::string> names;
        for (const DrawnGraphic& d : drawn) {
            names.push_back(d.graphic->object().name());
        }
        return names;
    }
};

// A viewport 200 high at the centre with a list of items above and below it: those far out of
// sight are left out with all below them; one just outside stays, since what it holds may
// reach into the viewport.
TEST_F(GraphicWalkTest, UnderAMaskItemsFarOutsideTheClipAreLeftOutWithTheirChildren) {
    auto& viewport = makeImage(*canvas, {.name = "Viewport", .size = Vec2{300, 200}});
    viewport.object().addComponent<Mask>();
    makeImage(viewport, {.name = "In Sight", .size = Vec2{300, 100}});
    const float justOutside = 100.0f + 20.0f + GraphicWalk::MaskedOverhang / 2;
    auto& near = makeImage(
        viewport,
        {.name = "Just Below", .anchoredPosition = {0, -justOutside}, .size = Vec2{300, 40}});
    makeImage(near, {.name = "Reaching In", .anchoredPosition = {0, 40}, .size = Vec2{300, 40}});
    auto& far = makeImage(
        viewport, {.name = "Far Above",
                   .anchoredPosition = {0, 100.0f + 20.0f + 2 * GraphicWalk::MaskedOverhang},
                   .size = Vec2{300, 40}});
    makeImage(far, {.name = "Child Of Far", .size = Vec2{300, 40}});
    auto& wide = makeImage(*canvas, {.name = "Unmasked", .anchoredPosition = {0, 400}});
    makeImage(wide, {.name = "Unmasked Child", .anchoredPosition = {0, 300}});

    EXPECT_EQ(listed(), (std::vector<std::string>{"Viewport", "In Sight", "Just Below",
                                                  "Reaching In", "Unmasked", "Unmasked Child"}));

    // Scrolled into sight, it is listed again.
    far.rectTransform().anchoredPosition.y = 0.0f;
    EXPECT_EQ(listed().size(), 8u);
}

// Hit tests walk from the topmost graphic down and stop at the first hit: the order must be
// exactly the drawing order reversed, through nested children, siblings and masks.
TEST_F(GraphicWalkTest, TopmostFirstIsTheDrawOrderReversedAndStopsWhenAsked) {
    auto& back = makeImage(*canvas, {.name = "Back"});
    auto& panel = makeImage(back, {.name = "Panel"});
    makeImage(panel, {.name = "Panel Child"});
    makeImage(back, {.name = "Sibling"});
    auto& viewport = makeImage(*canvas, {.name = "Viewport", .size = Vec2{300, 200}});
    viewport.object().addComponent<Mask>();
    auto& row = makeImage(viewport, {.name = "Row"});
    makeImage(row, {.name = "Row Child"});
    makeImage(*canvas, {.name = "Front"});

    std::vector<std::string> reversed = listed();
    std::reverse(reversed.begin(), reversed.end());
    std::vector<std::string> topmostFirst;
    GraphicWalk walk;
    EXPECT_TRUE(walk.eachTopmostFirst(*canvas, [&](const DrawnGraphic& d) {
        topmostFirst.push_back(d.graphic->object().name());
        return true;
    }));
    EXPECT_EQ(topmostFirst, reversed);

    topmostFirst.clear();
    EXPECT_FALSE(walk.eachTopmostFirst(*canvas, [&](const DrawnGraphic& d) {
        topmostFirst.push_back(d.graphic->object().name());
        return d.graphic->object().name() != "Row";
    }));
    EXPECT_EQ(topmostFirst, (std::vector<std::string>{"Front", "Row Child", "Row"}));
}

}  // namespace
}  // namespace engine::ui::testing
