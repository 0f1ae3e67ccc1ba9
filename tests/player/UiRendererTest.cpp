/*
 * Renders small UI scenes into memory and checks single pixels against positions worked out by
 * hand. The fixture's `draw()` steps the engine and then runs its renderer, and the tests read the
 * target back; tests of another screen size, or of pictures prepared ahead, bring a renderer of
 * their own. Canvas positions count from the centre with y up, while pixels count from the top
 * left with y down. Tests that need real picture files write them to the temporary directory and
 * remove them again, in places to show that a file is not read a second time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Resources.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UiBuilder.h"
#include "player/FirstFrameAhead.h"
#include "player/UiRenderer.h"

#include <unistd.h>

#include <SDL2/SDL_image.h>

namespace player {
namespace {

namespace ui = engine::ui;

/// A 200 × 100 screen drawn into memory; the canvas has the same reference size, so canvas
/// units are pixels and the canvas centre is the renderer pixel (100, 50).
struct PlayerUiRenderer : ::testing::Test {
    engine::Engine engine;
    engine::FontLibrary fonts{engine.log(), testing::standardFonts()};
    testing::Canvas target{200, 100};
    UiRenderer renderer{target.renderer, fonts, engine.log(),
                        testing::sourceDirectory() / "content"};
    ui::Canvas* canvas = nullptr;

    PlayerUiRenderer() {
        engine.application().setScreenSize(200, 100);
        canvas = &ui::makeCanvas(engine, {.referenceResolution = {200, 100}});
        engine.step(0.016);
    }
    void draw() {
        // Without a step, changes a test has just made to the scene might not have reached the
        // layout that is drawn.
        engine.step(0.016);
        renderer.draw(engine);
    }
    SDL_Color at(int x, int y) const { return target.pixel(x, y); }
    /// An image of `size` whose centre sits `position` from the canvas centre (y up).
    ui::Image& box(ui::Parent parent, ui::Vec2 position, ui::Vec2 size, ui::Color color) {
        return ui::makeImage(parent, {.anchoredPosition = position, .size = size, .color = color});
    }
};

// Allows 2 levels a channel for rounding in blends, such as 127 or 128 for half of 255. The
// channels are promoted to int, so a difference may be negative before `abs`. Alpha is not
// compared.
MATCHER_P3(IsRgb, r, g, b, "") {
    return std::abs(arg.r - r) <= 2 && std::abs(arg.g - g) <= 2 && std::abs(arg.b - b) <= 2;
}

TEST_F(PlayerUiRenderer, PlainImagesFillTheirRectanglesInHierarchyOrder) {
    // Red covers x 30..70 and y 40..60, with the end pixel excluded. The green child sits 10 units
    // right of red's centre, so it covers x 50..70, and blue covers x 55..65 and y 45..55. The
    // samples sit on the first or last pixel inside an edge, or just outside it.
    ui::Image& red = box(*canvas, {-50, 0}, {40, 20}, {1, 0, 0, 1});
    box(red, {10, 0}, {20, 20}, {0, 1, 0, 1});       // a child: drawn over its parent
    box(*canvas, {-40, 0}, {10, 10}, {0, 0, 1, 1});  // a later sibling: over both
    draw();
    EXPECT_THAT(at(100, 50), IsRgb(0, 0, 0));   // background
    EXPECT_THAT(at(30, 40), IsRgb(255, 0, 0));  // red's top-left corner
    EXPECT_THAT(at(69, 59), IsRgb(0, 255, 0));  // green's bottom-right corner
    EXPECT_THAT(at(70, 50), IsRgb(0, 0, 0));    // just right of both
    EXPECT_THAT(at(60, 50), IsRgb(0, 0, 255));  // blue at (-40, 0)
    EXPECT_THAT(at(29, 50), IsRgb(0, 0, 0));    // just left of red
    EXPECT_THAT(at(50, 39), IsRgb(0, 0, 0));    // just above it
}

TEST_F(PlayerUiRenderer, SpritesDrawTheirCutTintedAndFittedWhenAskedTo) {
    // Left half red, right half white; the sprite is the right half, 20 × 10 pixels.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool left = x < 20;
            rgba.insert(rgba.end(), {255, static_cast<std::uint8_t>(left ? 0 : 255),
                                     static_cast<std::uint8_t>(left ? 0 : 255), 255});
        }
    }
    auto texture = ui::Texture::create("halves", 40, 10, rgba);
    // The cut starts at x 20, so no red texel belongs to the sprite.
    auto sprite = ui::Sprite::create(texture, {20, 0, 20, 10});
    ASSERT_TRUE(sprite);
    // White times cyan stays cyan, whereas a red texel times cyan would turn black. The tint
    // therefore also reveals a cut taken from the wrong half.
    ui::Image& stretched = box(*canvas, {-50, 0}, {40, 40}, {0, 1, 1, 1});
    stretched.sprite = sprite;
    ui::Image& fitted = box(*canvas, {50, 0}, {40, 40}, {1, 1, 1, 1});
    fitted.sprite = sprite;
    // The 20 × 10 cut fits the 40 × 40 rectangle at twice its size, 40 × 20, and is centred: rows
    // 40 to 59. Rows 38 and 62 must stay background.
    fitted.preserveAspect = true;
    draw();
    EXPECT_THAT(at(50, 32), IsRgb(0, 255, 255));  // white × cyan, top row of the rectangle
    EXPECT_THAT(at(50, 67), IsRgb(0, 255, 255));
    EXPECT_THAT(at(150, 50), IsRgb(255, 255, 255));  // a 40 × 20 band in the middle
    EXPECT_THAT(at(150, 41), IsRgb(255, 255, 255));
    EXPECT_THAT(at(150, 38), IsRgb(0, 0, 0));
    EXPECT_THAT(at(150, 62), IsRgb(0, 0, 0));
}

TEST_F(PlayerUiRenderer, CanvasGroupsFadeEverythingBelowThem) {
    ui::RectTransform& panel = ui::makePanel(*canvas, {.stretch = true});
    panel.object().addComponent<ui::CanvasGroup>().alpha = 0.5f;
    ui::Image& faded = box(panel, {0, 0}, {20, 20}, {1, 1, 1, 1});
    box(faded, {0, 0}, {10, 10}, {1, 0, 0, 0.5f});  // alphas multiply: a quarter
    draw();
    // At x 92 only the outer box, x 90..110, is present; the red one begins at 95. White at alpha
    // 0.5 over black gives 128.
    EXPECT_THAT(at(92, 50), IsRgb(128, 128, 128));
    // A quarter red over the half grey: 0.25 * 255 + 0.75 * 128.
    EXPECT_THAT(at(100, 50), IsRgb(160, 96, 96));
}

TEST_F(PlayerUiRenderer, HigherSortOrdersAreDrawnOnTop) {
    // The sort order decides before the order of creation does: this canvas is made first and
    // still ends up over the one made after it.
    ui::Canvas& top =
        ui::makeCanvas(engine, {.name = "Top", .referenceResolution = {200, 100}, .sortOrder = 5});
    box(top, {0, 0}, {20, 20}, {0, 0, 1, 1});
    // Made after the top canvas, yet under it.
    ui::Canvas& bottom =
        ui::makeCanvas(engine, {.name = "Bottom", .referenceResolution = {200, 100}});
    box(bottom, {0, 0}, {40, 40}, {1, 0, 0, 1});
    draw();
    EXPECT_THAT(at(100, 50), IsRgb(0, 0, 255));
    // x 85 lies inside the 40-wide red box, 80..120, but outside the blue one, 90..110.
    EXPECT_THAT(at(85, 50), IsRgb(255, 0, 0));
}

TEST_F(PlayerUiRenderer, TheCanvasScalerKeepsTheLayoutOnAnotherScreen) {
    box(*canvas, {50, 25}, {20, 20}, {0, 1, 0, 1});
    testing::Canvas half(100, 50);
    UiRenderer small(half.renderer, fonts, engine.log(), testing::sourceDirectory());
    // The reference size stays 200 × 100, so halving the screen gives a scale of 0.5. The step
    // must follow before drawing, so that the layout takes up the new scale.
    engine.application().setScreenSize(100, 50);
    engine.step(0.016);
    small.draw(engine);
    // Half size: the box centre moves from (150, 25) to (75, 12.5), 10 pixels wide.
    EXPECT_THAT(half.pixel(75, 12), IsRgb(0, 255, 0));
    // The scaled box covers x 70 to 80, so 71 is inside and 68 is outside.
    EXPECT_THAT(half.pixel(71, 12), IsRgb(0, 255, 0));
    EXPECT_THAT(half.pixel(68, 12), IsRgb(0, 0, 0));
}

TEST_F(PlayerUiRenderer, HiddenThingsAreNotDrawn) {
    // Three ways to hide a single image: an inactive object, a disabled component and an alpha of
    // zero. Disabling the canvas then hides all that is on it.
    box(*canvas, {-50, 0}, {20, 20}, {1, 0, 0, 1}).object().setActive(false);
    box(*canvas, {0, 0}, {20, 20}, {1, 0, 0, 1}).setEnabled(false);
    box(*canvas, {50, 0}, {20, 20}, {1, 0, 0, 0});
    canvas->setEnabled(false);
    ui::Canvas& other = ui::makeCanvas(engine, {.referenceResolution = {200, 100}});
    // On a canvas of its own, this box has to appear although the first canvas is disabled. Its
    // centre is at (100 + 80, 50 - 40), which is pixel (180, 10).
    box(other, {80, 40}, {10, 10}, {0, 1, 0, 1});
    draw();
    for (int x : {50, 100, 150}) {
        EXPECT_THAT(at(x, 50), IsRgb(0, 0, 0)) << x;
    }
    EXPECT_THAT(at(180, 10), IsRgb(0, 255, 0));
}

TEST_F(PlayerUiRenderer, MasksClipWhatLiesBelowThem) {
    ui::RectTransform& viewport = ui::makePanel(*canvas, {.size = ui::Vec2{100, 40}});
    auto& mask = viewport.object().addComponent<ui::Mask>();
    ui::RectTransform& inner =
        ui::makePanel(viewport, {.anchoredPosition = {40, 0}, .size = ui::Vec2{60, 60}});
    inner.object().addComponent<ui::Mask>();
    // The offset of -40 cancels the inner panel's +40, so the box is centred on the screen and
    // covers x 10..190 and y 5..95. It reaches past both masks on all sides, so the visible edges
    // are those of the masks.
    box(inner, {-40, 0}, {180, 90}, {1, 1, 0, 1});
    draw();
    // The viewport covers x 50..150, y 30..70 in renderer pixels, the inner mask x 110..170,
    // y 20..80: only their overlap shows.
    EXPECT_THAT(at(110, 30), IsRgb(255, 255, 0));
    EXPECT_THAT(at(149, 69), IsRgb(255, 255, 0));
    EXPECT_THAT(at(109, 50), IsRgb(0, 0, 0));
    EXPECT_THAT(at(150, 50), IsRgb(0, 0, 0));
    EXPECT_THAT(at(130, 29), IsRgb(0, 0, 0));
    EXPECT_THAT(at(130, 70), IsRgb(0, 0, 0));

    // With both masks off, x 20 shows the box again. That proves the black pixels before came from
    // clipping and not from the box's own size.
    mask.setEnabled(false);
    inner.object().getComponent<ui::Mask>()->setEnabled(false);
    draw();
    EXPECT_THAT(at(20, 50), IsRgb(255, 255, 0));

    // A mask scrolled fully out of its parent's shows nothing.
    mask.setEnabled(true);
    inner.object().getComponent<ui::Mask>()->setEnabled(true);
    // The inner mask now starts at x 270, clear of the viewport's 50..150. The box moves along to
    // x 170..350, so it would show at the right of the screen if an empty overlap were taken as no
    // clipping.
    inner.anchoredPosition = {200, 0};
    draw();
    for (int x = 0; x < 200; x += 5) {
        ASSERT_THAT(at(x, 50), IsRgb(0, 0, 0)) << x;
    }
}

TEST_F(PlayerUiRenderer, WhatOpaqueThingsHideIsLeftOutAndNothingElse) {
    // An opaque picture, left half red and right half white, 100 × 60 at x 50..150, y 20..80.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            const std::uint8_t other = x < 5 ? 0 : 255;
            rgba.insert(rgba.end(), {255, other, other, 255});
        }
    }
    ui::Image& picture = box(*canvas, {0, 0}, {100, 60}, {1, 1, 1, 1});
    // Each texel becomes a block of 10 × 10 pixels, with the change from red to white at x 100.
    picture.sprite = ui::Sprite::fromTexture(ui::Texture::create("halves", 10, 6, rgba));
    box(*canvas, {0, 20}, {120, 20}, {0, 1, 0, 1});       // opaque across it: y 20..40
    box(*canvas, {-30, -20}, {40, 20}, {0, 0, 1, 0.5f});  // see-through: x 50..90, y 60..80
    box(*canvas, {40, -10}, {20, 20}, {0, 0, 0, 1});      // opaque, but not across: x 130..150
    ui::Image& rounded = box(*canvas, {-40, 0}, {4, 4}, {1, 1, 0, 1});  // x 58..62, y 48..52
    std::vector<std::uint8_t> ring(4 * 4 * 4, 255);
    // Byte 3 is the alpha of the first texel, which is drawn at the top left. Its pixel at (58,
    // 48) must show the red picture beneath, so this image may not be counted as covering its
    // whole rectangle.
    ring[3] = 0;  // one corner clear: it hides nothing
    rounded.sprite = ui::Sprite::fromTexture(ui::Texture::create("corner", 4, 4, ring));
    for (int pass = 0; pass < 2; ++pass) {  // the second knows the picture is opaque
        // An unchanged scene draws nothing, so without this the second pass would only read the
        // first pass's pixels again.
        renderer.invalidate();
        draw();
        EXPECT_THAT(at(60, 30), IsRgb(0, 255, 0)) << pass;
        EXPECT_THAT(at(140, 30), IsRgb(0, 255, 0)) << pass;
        // The green band crosses the picture's full width but hides only rows 20 to 39; the part
        // below it still has to be drawn.
        EXPECT_THAT(at(80, 50), IsRgb(255, 0, 0)) << pass;  // the picture below the band
        EXPECT_THAT(at(120, 45), IsRgb(255, 255, 255)) << pass;
        EXPECT_THAT(at(60, 70), IsRgb(128, 0, 128)) << pass;  // half blue over red
        // The black box is opaque but spans only x 130..150, so the picture has to remain around
        // it, as the next check shows.
        EXPECT_THAT(at(140, 60), IsRgb(0, 0, 0)) << pass;
        EXPECT_THAT(at(140, 75), IsRgb(255, 255, 255)) << pass;
        EXPECT_THAT(at(58, 48), IsRgb(255, 0, 0)) << pass;  // the clear corner shows it
        EXPECT_THAT(at(61, 51), IsRgb(255, 255, 0)) << pass;
    }
}

TEST_F(PlayerUiRenderer, APanelAtAFractionOfAPixelPaintsDownToTheLastRow) {
    // The white layer makes a missed last row visible: it would show white instead of blue.
    box(*canvas, {0, 0}, {200, 100}, {1, 1, 1, 1});
    // From y 39.54 to the bottom edge: 60.46 pixels high.
    box(*canvas, {0, -19.77f}, {200, 60.46f}, {0, 0, 1, 1});
    draw();
    // The blue panel begins at y 39.54, just past the middle of row 39 at 39.5, so that row stays
    // white and row 40 is the first blue one.
    EXPECT_THAT(at(100, 39), IsRgb(255, 255, 255));
    EXPECT_THAT(at(100, 40), IsRgb(0, 0, 255));
    EXPECT_THAT(at(100, 99), IsRgb(0, 0, 255));
}

/// The bounding box of pixels brighter than the background.
SDL_Rect inkBox(const testing::Canvas& c) {
    // The box starts inverted, so a picture without ink returns a negative width: on a 200-pixel
    // target, -1 - 200 + 1 = -200. Callers must check the width before using the rest.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // Only red is tested, so this finds white or red ink but not green or blue. The
            // threshold leaves out the faintest pixels at the rims of glyphs.
            if (c.pixel(x, y).r > 100) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(PlayerUiRenderer, LabelsSitWhereTheirAlignmentPutsThem) {
    struct Case {
        ui::LabelAlignment alignment;
        // Where the ink's box lies in the 160 × 80 rectangle (20..180 × 10..90 in pixels).
        bool left, centreX, right, top, centreY, bottom;
    };
    const Case cases[] = {
        {ui::LabelAlignment::TopLeft, true, false, false, true, false, false},
        {ui::LabelAlignment::Center, false, true, false, false, true, false},
        {ui::LabelAlignment::BottomRight, false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        ui::Label& label = ui::makeLabel(*canvas, {.size = ui::Vec2{160, 80},
                                                   .text = "Hello",
                                                   .fontSize = 24,
                                                   .alignment = c.alignment,
                                                   .color = {1, 1, 1, 1}});
        draw();
        const SDL_Rect ink = inkBox(target);
        // Also stops the test when nothing was drawn, since the box then has a negative width.
        ASSERT_GT(ink.w, 20);
        const int midX = ink.x + ink.w / 2;
        const int midY = ink.y + ink.h / 2;
        if (c.left) {
            EXPECT_NEAR(ink.x, 20, 3);
        }
        if (c.centreX) {
            EXPECT_NEAR(midX, 100, 3);
        }
        if (c.right) {
            EXPECT_NEAR(ink.x + ink.w, 180, 3);
        }
        // Ink starts some way below the top of its line, so the check accepts a range of 10 pixels
        // inside the rectangle instead of an exact row. The bottom check does the same.
        if (c.top) {
            EXPECT_LT(ink.y, 20);
            EXPECT_GE(ink.y, 10);
        }
        // The tolerance is wider than for x because the middle of the ink need not be the middle
        // of the line: "Hello" has no strokes below the baseline.
        if (c.centreY) {
            EXPECT_NEAR(midY, 50, 5);
        }
        if (c.bottom) {
            EXPECT_GT(ink.y + ink.h, 80);
            EXPECT_LE(ink.y + ink.h, 90);
        }
        // The label must go before the next case, or the ink of both would be measured as one box.
        label.object().destroy();
    }
}

TEST_F(PlayerUiRenderer, LabelsWrapAtTheirWidthAndTakeTheirColour) {
    ui::makeLabel(*canvas, {.size = ui::Vec2{60, 90},
                            .text = "one two three",
                            .fontSize = 20,
                            .alignment = ui::LabelAlignment::TopLeft,
                            .color = {1, 0, 0, 1}});
    draw();
    const SDL_Rect ink = inkBox(target);
    // The rectangle is 60 wide and centred at x 100, so it ends at 130. One pixel is allowed for
    // smoothing.
    EXPECT_LE(ink.x + ink.w, 130 + 1);  // never past the right edge
    EXPECT_GT(ink.h, 45);               // three lines
    bool onlyRed = true;
    for (int y = ink.y; y < ink.y + ink.h; ++y) {
        for (int x = ink.x; x < ink.x + ink.w; ++x) {
            const SDL_Color p = at(x, y);
            // Exact zeros are possible because the background is black: a half-covered pixel at a
            // glyph's rim is only a darker red.
            onlyRed = onlyRed && p.g == 0 && p.b == 0;
        }
    }
    EXPECT_TRUE(onlyRed);
    // One label drawn means one layout kept.
    EXPECT_EQ(renderer.labelLayouts().size(), 1u);
}

TEST_F(PlayerUiRenderer, ALabelIsLaidOutAgainOnlyWhenItChanges) {
    ui::Label& label = ui::makeLabel(
        *canvas,
        {.size = ui::Vec2{200, 40}, .text = "Taps: 0", .fontSize = 16, .color = {1, 1, 1, 1}});
    // The ink's width stands in for the layout: it must stay the same over an unchanged frame and
    // grow when the text gets longer.
    draw();
    const SDL_Rect before = inkBox(target);
    draw();
    EXPECT_EQ(inkBox(target).w, before.w);
    label.setText("Taps: 10000");
    draw();
    EXPECT_GT(inkBox(target).w, before.w);
    label.object().destroy();
    // Two frames pass after the label is destroyed, and by then its layout must have been dropped,
    // or the cache would keep entries for labels that no longer exist.
    draw();
    draw();
    EXPECT_EQ(renderer.labelLayouts().size(), 0u);
}

TEST_F(PlayerUiRenderer, APictureThatCannotBeReadIsAPlainRectangleLoggedOnce) {
    // The texture has a size and a path but no pixels, so the missing file is only noticed when
    // the picture is needed for drawing.
    auto texture = ui::Texture::create("ghost", 8, 8, {}, "no/such/picture.png");
    ui::Image& image = box(*canvas, {0, 0}, {20, 20}, {0, 0, 1, 1});
    image.sprite = ui::Sprite::fromTexture(texture);
    draw();
    draw();
    EXPECT_THAT(at(100, 50), IsRgb(0, 0, 255));
    // Two frames were drawn, yet there is one error: a failed read is not reported again.
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 1u);
}

TEST_F(PlayerUiRenderer, APictureThatCannotBeReadWhileMadeAheadIsLoggedOnceToo) {
    auto texture = ui::Texture::create("ghost", 8, 8, {}, "no/such/picture.png");
    ui::Image& image = box(*canvas, {0, 0}, {20, 20}, {0, 0, 1, 1});
    image.sprite = ui::Sprite::fromTexture(texture);
    engine.step(0.016);
    UiRenderer ahead(nullptr, fonts, engine.log(), testing::sourceDirectory() / "content");
    ahead.setViewport(SDL_Rect{0, 0, 200, 100});
    ahead.draw(engine);
    // The failure shows up while preparing, before there is any screen to draw on.
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 1u);
    ahead.attach(target.renderer, true);
    ahead.draw(engine);
    EXPECT_THAT(at(100, 50), IsRgb(0, 0, 255));
    // The failed read is remembered across attaching: the frame falls back to the plain blue
    // rectangle without a second error.
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 1u);
}

TEST_F(PlayerUiRenderer, SlicedImagesKeepTheirCornersAndStretchEdgesAndCentre) {
    // 12 × 12: 4-pixel corners red, edges green, the centre blue.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Counts on how many axes the texel lies in the 4-pixel rim: 2 is a corner, 1 an edge
            // and 0 the centre.
            const int rims = (x < 4 || x >= 8 ? 1 : 0) + (y < 4 || y >= 8 ? 1 : 0);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(rims == 2 ? 255 : 0),
                                     static_cast<std::uint8_t>(rims == 1 ? 255 : 0),
                                     static_cast<std::uint8_t>(rims == 0 ? 255 : 0), 255});
        }
    }
    auto sprite = ui::Sprite::fromTexture(ui::Texture::create("frame", 12, 12, rgba));
    sprite->setBorder({4, 4, 4, 4});
    // 80 × 40 pixels: 60..140 × 30..70.
    ui::Image& panel = box(*canvas, {0, 0}, {80, 40}, {1, 1, 1, 1});
    panel.sprite = sprite;
    // Sliced corners keep their 4 pixels, covering x 60..64 and y 30..34 at the top left.
    // Stretched as a plain image, the corner would be about 27 × 13 pixels, and the sample at (70,
    // 40) would be red instead of blue.
    panel.type = ui::ImageType::Sliced;
    draw();
    EXPECT_THAT(at(61, 31), IsRgb(255, 0, 0));  // a corner, at its own size
    EXPECT_THAT(at(63, 66), IsRgb(255, 0, 0));
    EXPECT_THAT(at(100, 31), IsRgb(0, 255, 0));  // the top edge, stretched along
    EXPECT_THAT(at(61, 50), IsRgb(0, 255, 0));   // the left edge
    EXPECT_THAT(at(100, 50), IsRgb(0, 0, 255));  // the centre
    EXPECT_THAT(at(70, 40), IsRgb(0, 0, 255));   // past the corners already
    EXPECT_THAT(at(59, 50), IsRgb(0, 0, 0));
}

TEST_F(PlayerUiRenderer, PictureFilesAreDecodedOnceAtTheSizeTheyAreDrawn) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("phonestory-lazy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        SurfaceHandle red(SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(red.get(), (dir / "red.png").string().c_str()), 0);
    }
    std::filesystem::copy_file(dir / "red.png", dir / "damaged.png");
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes still give the picture's size.
    // The sprite can therefore be made, and the damage only shows when the pixels are decoded.
    std::filesystem::resize_file(dir / "damaged.png", 40);  // the header, not the picture
    auto& resources = ui::Resources::of(engine);
    auto red = ui::addSpriteFile(resources, "Pictures", dir / "red.png", engine.log());
    auto damaged = ui::addSpriteFile(resources, "Pictures", dir / "damaged.png", engine.log());
    ASSERT_TRUE(red && damaged);
    box(*canvas, {-50, 0}, {80, 40}, {1, 1, 1, 1}).sprite = red;
    ui::Image& broken = box(*canvas, {50, 0}, {40, 40}, {0, 0, 1, 1});
    broken.sprite = damaged;
    draw();
    // The new colour forces the broken image to be drawn again, which would count as another
    // decode if the failure were not remembered.
    broken.color = {0, 1, 0, 1};
    draw();
    draw();
    std::filesystem::remove_all(dir);
    EXPECT_THAT(at(50, 50), IsRgb(255, 0, 0));
    EXPECT_THAT(at(150, 50), IsRgb(0, 255, 0));   // a plain rectangle in the image's colour
    EXPECT_EQ(renderer.textures().decodes(), 2);  // each tried once
    // The 400 × 200 picture is kept at its drawn size of 80 × 40, which is 12,800 bytes instead of
    // 320,000. The damaged one adds nothing.
    EXPECT_EQ(renderer.textures().bytes(), 80u * 40u * 4u);
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 1u);
}

TEST_F(PlayerUiRenderer, PicturesDecodedAheadAreDrawnWithoutReadingTheirFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("phonestory-ahead-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto savePicture = [&](const char* name, Uint8 r, Uint8 g, Uint8 b) {
        SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        // An EXPECT, because ASSERT returns without a value and this lambda returns a sprite.
        EXPECT_EQ(IMG_SavePNG(s.get(), (dir / name).string().c_str()), 0);
        return ui::addSpriteFile(ui::Resources::of(engine), "Pictures", dir / name, engine.log());
    };
    box(*canvas, {-50, 0}, {20, 20}, {1, 1, 1, 1}).sprite = savePicture("red.png", 255, 0, 0);
    ui::Image& hidden = box(*canvas, {0, 0}, {20, 20}, {1, 1, 1, 1});
    hidden.sprite = savePicture("blue.png", 0, 0, 255);
    hidden.object().setActive(false);
    ui::Image& later = box(*canvas, {50, 0}, {20, 20}, {0, 1, 0, 1});
    later.sprite = savePicture("later.png", 255, 255, 0);
    later.setEnabled(false);

    // Neither the inactive object's picture nor the disabled image's is listed, which leaves one
    // of the three files.
    auto ahead = decodePictureFiles(shownPictureFiles(engine, dir));
    ASSERT_EQ(ahead.size(), 1u);  // only what is shown
    EXPECT_EQ(ahead[0]->path(), (dir / "red.png").string());
    // Added by hand although its image is disabled, to see what becomes of a decoded picture that
    // the next frame does not use.
    ahead.push_back(ui::loadTextureFile(dir / "later.png", engine.log()));
    // The files go before anything is drawn, so red can only come from the pixels handed over.
    std::filesystem::remove_all(dir);
    renderer.textures().adoptDecoded(std::move(ahead));
    draw();
    EXPECT_THAT(at(50, 50), IsRgb(255, 0, 0));
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 0u);

    // Not drawn in the frame after it came, a picture decoded ahead is let go.
    later.setEnabled(true);
    draw();
    EXPECT_THAT(at(150, 50), IsRgb(0, 255, 0));  // its file is gone: a plain rectangle
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace player

namespace player {
namespace {

/// A rich label on a 300 × 150 screen whose canvas is 200 × 100 units (scale 1.5), centred in
/// its rectangle: the link is drawn where the label's own hit test finds it.
TEST_F(PlayerUiRenderer, RichLabelsAreDrawnWhereTheirLinkHitTestLooks) {
    // The canvas keeps its 200 × 100 reference, so text is drawn at 1.5 times its layout size, and
    // an error in converting between the two would move ink away from the hit areas.
    engine.application().setScreenSize(300, 150);
    testing::Canvas screen(300, 150);
    UiRenderer big(screen.renderer, fonts, engine.log(), testing::sourceDirectory());
    ui::RichLabel& label = ui::makeRichLabel(
        *canvas, {.anchoredPosition = {10, -5},
                  .size = ui::Vec2{180, 60},
                  .text = "<b><color=#ff0000>Look, if you like:\nopen</color> <link=\"g\">"
                          "<color=#00ff00>the gallery</color></link>\n<color=#ff0000>and "
                          "tell me!</color></b>",
                  .fontSize = 18,
                  .alignment = ui::LabelAlignment::Center,
                  .color = {1, 0, 0, 1}});
    engine.step(0.016);
    big.draw(engine);
    ASSERT_EQ(label.links().size(), 1u);

    // Only pixels inside a stroke count (their eight neighbours are ink of the same colour):
    // at a stroke's rim, rasterising at the screen size may differ from the layout's metrics
    // by a pixel.
    auto isGreen = [&](int x, int y) {
        // The limits are strict on both channels, so blended pixels at a glyph's rim count as
        // neither colour.
        const SDL_Color p = screen.pixel(x, y);
        return p.g > 200 && p.r < 40;
    };
    auto isRed = [&](int x, int y) {
        const SDL_Color p = screen.pixel(x, y);
        return p.r > 200 && p.g < 40;
    };
    // Takes the colour test as a parameter and applies it to the 3 × 3 block around the pixel. The
    // caller must stay one pixel away from the border, which is why the loops below start at 1 and
    // end one early.
    auto inside = [&](int x, int y, const auto& is) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!is(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    int green = 0;
    int red = 0;
    for (int y = 1; y + 1 < screen.height(); ++y) {
        for (int x = 1; x + 1 < screen.width(); ++x) {
            // The hit test takes screen points with y up, so the row is flipped, and the half
            // steps aim at the pixel's centre: row 0 becomes 149.5.
            const ui::Vec2 point{x + 0.5f, 150.0f - (y + 0.5f)};
            const bool ink = inside(x, y, isGreen) || inside(x, y, isRed);
            if (ink) {
                // Ink lies on the characters' cells, never beside or between the lines.
                const auto p = label.textPointAt(point);
                // Must hold before `p` is dereferenced on the next line.
                ASSERT_TRUE(p);
                ASSERT_GE(label.layout().characterAt(*p), 0) << x << "," << y;
            }
            if (inside(x, y, isGreen)) {
                ++green;
                // Green ink is the text of the only link, so its index is 0. Red ink lies outside
                // it and must give -1, even on the line the two share.
                ASSERT_EQ(label.findIntersectingLink(point), 0) << x << "," << y;
            } else if (inside(x, y, isRed)) {
                ++red;
                ASSERT_EQ(label.findIntersectingLink(point), -1) << x << "," << y;
            }
        }
    }
    // Without these counts the test would pass on an empty picture, as the checks in the loop run
    // only where ink is found.
    EXPECT_GT(green, 50);
    EXPECT_GT(red, 50);
}

TEST_F(PlayerUiRenderer, InlinePicturesComeFromTheirSheetsFile) {
    // A sheet file of two 8 × 8 pictures: "blue" at the left, "green" at the right.
    const auto file = std::filesystem::temp_directory_path() /
                      ("phonestory-sheet-" + std::to_string(::getpid()) + ".png");
    {
        SurfaceHandle sheet(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32));
        const SDL_Rect left{0, 0, 8, 8};
        const SDL_Rect right{8, 0, 8, 8};
        SDL_FillRect(sheet.get(), &left, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
        // With two colours side by side in one file, a wrong cut shows: the left cell would give
        // blue, and the sheet drawn whole would give both.
        SDL_FillRect(sheet.get(), &right, SDL_MapRGBA(sheet->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(sheet.get(), file.string().c_str()), 0);
    }
    auto asset = std::make_shared<engine::SpriteSheetAsset>("dots", file.string(), 16, 8);
    asset->addGlyph("blue", {0, 0, 8, 8});
    asset->addGlyph("green", {8, 0, 8, 8});
    ui::RichLabel& label = ui::makeRichLabel(*canvas, {.size = ui::Vec2{200, 100},
                                                       .text = "<sprite name=\"green\">",
                                                       .fontSize = 40,
                                                       .color = {1, 1, 1, 1},
                                                       .spriteAsset = asset});
    draw();
    // The file can go now, because the checks below read pixels already drawn.
    std::filesystem::remove(file);
    // The whole sprite tag counts as a single character, and its quad says where the picture
    // should be.
    ASSERT_EQ(label.characters().size(), 1u);
    const engine::TextRect quad = label.characters()[0].quad;
    // The canvas is the screen (scale 1); the label fills it, so label-local is renderer pixels.
    EXPECT_THAT(
        at(static_cast<int>(quad.x + quad.width / 2), static_cast<int>(quad.y + quad.height / 2)),
        IsRgb(0, 255, 0));
    // Two pixels right of the quad must be background, so the picture does not spill beyond its
    // own character.
    EXPECT_THAT(at(static_cast<int>(quad.right()) + 2, static_cast<int>(quad.y + 2)),
                IsRgb(0, 0, 0));
}

TEST_F(PlayerUiRenderer, RichLabelsTakeTheTintAndTheGroupsAlpha) {
    ui::RectTransform& panel = ui::makePanel(*canvas, {.stretch = true});
    // The group's zero must win over the label's own opaque white.
    panel.object().addComponent<ui::CanvasGroup>().alpha = 0.0f;
    ui::makeRichLabel(panel, {.text = "<b>hidden</b>", .color = {1, 1, 1, 1}});
    draw();
    // Checks every second pixel in both directions, which is close enough to catch a stroke of the
    // text.
    for (int y = 0; y < target.height(); y += 2) {
        for (int x = 0; x < target.width(); x += 2) {
            ASSERT_THAT(at(x, y), IsRgb(0, 0, 0));
        }
    }
}

}  // namespace
}  // namespace player
