// The phone kit's layouts arrange again only when something that decides them changed. The
// fault to catch is a change made after a quiet frame that no layout notices: a bubble that
// keeps its old height, a line left where a hidden one was. Each case makes a change and lets
// the frames run; what they arranged must equal what arranging everything afresh gives.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/phonekit/ColumnLayout.h"
#include "content/phonekit/FitToText.h"
#include "content/phonekit/GridLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UiBuilder.h"

namespace contenttest {
namespace {

namespace ui = engine::ui;

/// A 540 × 960 canvas with a column of three chat bubbles (each fitted to its text, at most
/// 78 % of the column wide) above a grid of four cells.
class PhoneLayout : public ::testing::Test {
public:
    // Screen and reference resolution are both 540 × 960, so the canvas starts at a scale of 1 and
    // the sizes below read as screen pixels.
    PhoneLayout() {
        engine.application().setScreenSize(540, 960);
        canvas = &ui::makeCanvas(engine, {.referenceResolution = {540, 960}});
        // The anchors span the canvas from left to right, so a width of 0 adds nothing and the
        // column follows the canvas width. That is how a wider screen or another scale reaches the
        // bubbles.
        ui::RectTransform& columnRect = ui::makePanel(*canvas, {.name = "Column",
                                                                .anchorMin = {0.0f, 1.0f},
                                                                .anchorMax = {1.0f, 1.0f},
                                                                .pivot = {0.5f, 1.0f},
                                                                .size = ui::Vec2{0.0f, 0.0f}});
        column = &columnRect.object().addComponent<content::ColumnLayout>();
        for (int i = 0; i < 3; ++i) {
            bubbles.push_back(&bubble(columnRect, "Bubble " + std::to_string(i)));
        }
        ui::RectTransform& gridRect = ui::makePanel(*canvas, {.name = "Grid",
                                                              .anchorMin = {0.0f, 0.0f},
                                                              .anchorMax = {1.0f, 0.0f},
                                                              .pivot = {0.5f, 0.0f},
                                                              .size = ui::Vec2{0.0f, 0.0f}});
        grid = &gridRect.object().addComponent<content::GridLayout>();
        for (int i = 0; i < 4; ++i) {
            cells.push_back(
                &ui::makePanel(gridRect, {.name = "Cell " + std::to_string(i)}).object());
        }
        // Settles the first arrangement, so that a rectangle which moves later in a test moved
        // because of that test's change.
        quiet();
    }

    // Builds a bubble as the column's child but leaves `bubbles` alone; the caller records it if
    // it needs the index.
    engine::SceneObject& bubble(ui::RectTransform& parent, const std::string& name) {
        ui::RectTransform& rect = ui::makePanel(parent, {.name = name,
                                                         .anchorMin = {0.0f, 1.0f},
                                                         .anchorMax = {0.0f, 1.0f},
                                                         .pivot = {0.0f, 1.0f},
                                                         .anchoredPosition = {14.0f, 0.0f}});
        // The text's offset of 12 across and 10 down matches the paddings given to FitToText
        // below. Y is negative because the anchor is the top edge and y grows upwards.
        ui::RichLabel& text = ui::makeRichLabel(rect, {.name = "Text",
                                                       .anchorMin = {0.0f, 1.0f},
                                                       .anchorMax = {0.0f, 1.0f},
                                                       .pivot = {0.0f, 1.0f},
                                                       .anchoredPosition = {12.0f, -10.0f},
                                                       .size = ui::Vec2{300.0f, 30.0f},
                                                       .text = "A short line",
                                                       .fontSize = 18.0f});
        auto& fit = rect.object().addComponent<content::FitToText>();
        fit.label = text;
        fit.fitWidth = true;
        // A share of the column's width, not a fixed size: 540 gives 421.2, and a column 270 wide
        // gives 210.6.
        fit.maxWidthShare = 0.78f;
        fit.minTextWidth = 48.0f;
        fit.paddingX = 12.0f;
        fit.paddingY = 10.0f;
        return rect.object();
    }

    /// Frames until the layouts have settled (each reads what the others wrote a frame before).
    void quiet() {
        // One frame may not be enough: new text first changes its bubble's size, and only then can
        // the column place the bubbles by that size.
        for (int i = 0; i < 4; ++i) {
            engine.step(0.016);
        }
    }

    /// Every rectangle of the canvas, in hierarchy order.
    std::vector<ui::Rect> rectangles() {
        // Screen rectangles include the canvas scale, so a change of scale shows here even where a
        // layout's own numbers stay the same.
        std::vector<ui::Rect> out;
        for (ui::RectTransform* rect :
             canvas->object().getComponentsInChildren<ui::RectTransform>()) {
            out.push_back(rect->screenRect());
        }
        return out;
    }

    /// The rectangles after every layout has been made to arrange, until nothing moves.
    std::vector<ui::Rect> arrangedAfresh() {
        // Calls the layouts directly instead of stepping frames, so the result does not depend on
        // them noticing a change. It overwrites the current arrangement, so read rectangles()
        // first if you need what the frames produced.
        for (int pass = 0; pass < 4; ++pass) {
            // Bubbles are fitted before the column is arranged, because the column stacks them by
            // their heights.
            for (auto* fit : canvas->object().getComponentsInChildren<content::FitToText>()) {
                fit->fit();
            }
            column->arrange();
            grid->arrange();
        }
        return rectangles();
    }

    ui::RichLabel& textOf(int bubble) {
        return *bubbles[bubble]->findChild("Text")->getComponent<ui::RichLabel>();
    }

    // Declared first and so destroyed last. The pointers below own nothing and refer to objects
    // living in this engine's scene.
    engine::Engine engine;
    ui::Canvas* canvas = nullptr;
    content::ColumnLayout* column = nullptr;
    content::GridLayout* grid = nullptr;
    std::vector<engine::SceneObject*> bubbles;
    std::vector<engine::SceneObject*> cells;
};

// The cases share one fixture and their changes add up, so their order matters. When the spacing
// changes, Bubble 1 is already inactive and Bubble 3 present; the wider screen is laid out with
// the halved reference resolution.
TEST_F(PhoneLayout, AChangeAfterAQuietFrameIsArrangedAsAFreshLayoutWould) {
    const struct {
        const char* name;
        std::function<void(PhoneLayout&)> change;
    } cases[] = {
        {"a bubble's text grows to several lines",
         [](PhoneLayout& t) {
             t.textOf(0).setText(
                 "A line long enough to wrap over the bubble's width, and then again, and once "
                 "more so that it takes a few lines");
         }},
        {"a bubble is deactivated", [](PhoneLayout& t) { t.bubbles[1]->setActive(false); }},
        {"a bubble is added",
         [](PhoneLayout& t) {
             t.bubble(*t.column->object().getComponent<ui::RectTransform>(), "Bubble 3");
         }},
        {"the column's spacing changes", [](PhoneLayout& t) { t.column->spacing = 30.0f; }},
        {"the canvas scale doubles",
         [](PhoneLayout& t) {
             // Half the reference on the same screen gives 540 / 270 = 2. The column is then 270
             // units wide, so the texts have to wrap anew as well.
             t.canvas->object().getComponent<ui::CanvasScaler>()->referenceResolution = {270, 480};
         }},
        {"the screen grows wider",
         [](PhoneLayout& t) { t.engine.application().setScreenSize(800, 960); }},
        {"a grid cell is deactivated", [](PhoneLayout& t) { t.cells[0]->setActive(false); }},
        {"the grid's columns change", [](PhoneLayout& t) { t.grid->columns = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second case on, this is the state the previous case left after
        // arrangedAfresh().
        const std::vector<ui::Rect> before = rectangles();
        c.change(*this);
        quiet();
        // Copied before arrangedAfresh() runs, which would otherwise replace the very result under
        // test.
        const std::vector<ui::Rect> arranged = rectangles();
        EXPECT_NE(arranged, before) << "the change moved nothing: the case shows nothing";
        EXPECT_EQ(arranged, arrangedAfresh());
    }
}

TEST_F(PhoneLayout, WhatALayoutPlacedIsPutBackWhenSomethingElseMovesIt) {
    const std::vector<ui::Rect> settled = rectangles();
    // These three writes touch only what the layouts produce: a position from the column, a height
    // from FitToText and a cell size from the grid. No text, spacing or column count changes, so
    // watching those inputs alone would miss them.
    bubbles[2]->getComponent<ui::RectTransform>()->anchoredPosition.y = 400.0f;
    bubbles[0]->getComponent<ui::RectTransform>()->sizeDelta.y = 500.0f;
    cells[3]->getComponent<ui::RectTransform>()->sizeDelta = {5, 5};
    quiet();
    EXPECT_EQ(rectangles(), settled);
}

TEST_F(PhoneLayout, QuietFramesLeaveEveryRectangleAsItIs) {
    const std::vector<ui::Rect> settled = rectangles();
    quiet();
    EXPECT_EQ(rectangles(), settled);
    // Staying still is not enough, since a stale arrangement would also stay still; the settled
    // one must equal a fresh one too.
    EXPECT_EQ(settled, arrangedAfresh());
}

}  // namespace
}  // namespace contenttest
