// The renderer redraws only what changed: what it shows after any sequence of changes must be
// what a renderer drawing the same state from scratch shows, pixel for pixel.
#include <functional>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UiBuilder.h"
#include "player/UiRenderer.h"

namespace player {
namespace {

namespace ui = engine::ui;

// Screen, canvas reference and target share this size, so one canvas unit is one pixel and the
// canvas centre is pixel (120, 80). Only the last step of the long test below changes the scale.
constexpr int Width = 240;
constexpr int Height = 160;

/// A small phone-like screen: a wallpaper picture, a list of rows in a masked viewport under
/// a canvas group, a plain label and a rich label, drawn frame after frame by one renderer.
struct PlayerRedraw : ::testing::Test {
    // The order of these members matters: the fonts take the engine's log, and the renderer takes
    // the target's SDL renderer, the fonts and the log. Each must be built before its users and
    // outlive them.
    engine::Engine engine;
    engine::FontLibrary fonts{engine.log(), testing::standardFonts()};
    testing::Canvas target{Width, Height};
    UiRenderer renderer{target.renderer, fonts, engine.log(),
                        testing::sourceDirectory() / "content"};
    ui::Canvas* canvas = nullptr;
    ui::Image* wallpaper = nullptr;
    ui::RectTransform* viewport = nullptr;
    ui::CanvasGroup* group = nullptr;
    std::vector<ui::Image*> rows;
    ui::Image* bubble = nullptr;
    ui::Label* title = nullptr;
    ui::RichLabel* line = nullptr;

    PlayerRedraw() {
        engine.application().setScreenSize(Width, Height);
        canvas = &ui::makeCanvas(engine, {.referenceResolution = {Width, Height}});
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Both channels vary with position, so a patch redrawn with the wrong offset or
                // scale shows a different colour. The largest value is 31 × 8 = 248, which fits a
                // byte.
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 8),
                                         static_cast<std::uint8_t>(y * 8), 96, 255});
            }
        }
        wallpaper = &ui::makeImage(*canvas, {.stretch = true});
        wallpaper->sprite = ui::Sprite::fromTexture(ui::Texture::create("grad", 32, 32, rgba));
        viewport =
            &ui::makePanel(*canvas, {.anchoredPosition = {-40, 0}, .size = ui::Vec2{120, 100}});
        viewport->object().addComponent<ui::Mask>();
        group = &viewport->object().addComponent<ui::CanvasGroup>();
        // The centres lie at 45, 15, -15 and -45 in a viewport reaching from -50 to 50. The first
        // and last rows, 24 high, are therefore clipped by 7 units from the start. At alpha 0.8
        // the wallpaper shows through, so repainting a row needs what lies under it as well.
        for (int i = 0; i < 4; ++i) {
            rows.push_back(
                &ui::makeImage(*viewport, {.anchoredPosition = {0, 45.0f - 30.0f * i},
                                           .size = ui::Vec2{110, 24},
                                           .color = {0.2f * i, 0.9f, 1.0f - 0.2f * i, 0.8f}}));
        }
        // A bubble sprite: its 6-pixel rim shaded, its middle flat.
        std::vector<std::uint8_t> rim;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The rim's colour and alpha change along both axes, so a swapped or shifted slice
                // is visible. The extremes stay within a byte: 40 + 15 × 12 = 220, 200 - 15 × 9 =
                // 65 and 128 + 15 × 8 = 248.
                const bool edge = x < 6 || x >= 10 || y < 6 || y >= 10;
                rim.insert(rim.end(), {static_cast<std::uint8_t>(edge ? 40 + x * 12 : 250),
                                       static_cast<std::uint8_t>(edge ? 200 - y * 9 : 250), 120,
                                       static_cast<std::uint8_t>(edge ? 128 + x * 8 : 255)});
            }
        }
        auto bubbleSprite = ui::Sprite::fromTexture(ui::Texture::create("bubble", 16, 16, rim));
        // The border equals the shaded rim, which leaves the flat 4 × 4 middle as the centre
        // slice.
        bubbleSprite->setBorder({6, 6, 6, 6});
        bubble = &ui::makeImage(
            *viewport,
            {.anchoredPosition = {-10, -30}, .size = ui::Vec2{70, 30}, .sprite = bubbleSprite});
        bubble->type = ui::ImageType::Sliced;
        title = &ui::makeLabel(*canvas, {.anchoredPosition = {70, 50},
                                         .size = ui::Vec2{90, 30},
                                         .text = "12:40",
                                         .fontSize = 18,
                                         .color = {1, 1, 1, 1}});
        line = &ui::makeRichLabel(*canvas, {.anchoredPosition = {70, -20},
                                            .size = ui::Vec2{90, 80},
                                            .text = "Hi <b>there</b>",
                                            .fontSize = 14,
                                            .color = {1, 1, 0, 1}});
        // The first full frame is drawn here, so a test starts from a picture already on the
        // target and its own draws are incremental.
        draw();
    }
    void draw() {
        // The step comes first so that the frame drawn reflects the changes made since the last
        // one.
        engine.step(0.016);
        renderer.draw(engine);
    }
    /// The first pixel where this renderer's picture differs from a fresh renderer's of the
    /// same state, as text; empty when they are equal.
    std::string differenceFromAFullRedraw() {
        // A new target and a new renderer have nothing to reuse. The engine is not stepped here,
        // so both pictures come from the same state.
        testing::Canvas fresh(Width, Height);
        UiRenderer full(fresh.renderer, fonts, engine.log(),
                        testing::sourceDirectory() / "content");
        full.draw(engine);
        return differenceFrom(fresh);
    }
    /// The first pixel where this renderer's picture differs from `fresh`'s, as text; empty
    /// when they are equal.
    std::string differenceFrom(testing::Canvas& fresh) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const SDL_Color a = target.pixel(x, y);
                const SDL_Color b = fresh.pixel(x, y);
                // Alpha is left out: only the visible colour has to match.
                if (a.r != b.r || a.g != b.g || a.b != b.b) {
                    return fmt::format(
                        "({}, {}): rgb({}, {}, {}) where a full redraw has "
                        "rgb({}, {}, {})",
                        x, y, a.r, a.g, a.b, b.r, b.g, b.b);
                }
            }
        }
        return {};
    }
};

TEST_F(PlayerRedraw, AfterEveryChangeThePictureIsAFullRedrawsPixelForPixel) {
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps capture this variable by reference. It is null while the table is built, is set
    // when a cover is added, and is used again for the band.
    ui::Image* cover = nullptr;
    // The changes pile up on one scene and depend on their order: a cover must be added before it
    // can be moved or destroyed, and no step may use `rows[2]` once it is destroyed. Several moves
    // end in half a unit, so edges also fall between pixels.
    const Step steps[] = {
        {"nothing", [] {}},
        {"a row recoloured",
         [&] {
             rows[1]->color = {1, 0, 0, 1};
         }},
        {"a row moved", [&] { rows[2]->rectTransform().anchoredPosition.x += 7.5f; }},
        {"a row scrolled half out of the mask",
         [&] { rows[0]->rectTransform().anchoredPosition.y += 20.0f; }},
        {"rows reordered", [&] { rows[3]->object().setAsFirstSibling(); }},
        {"a row hidden", [&] { rows[1]->object().setActive(false); }},
        {"a row destroyed", [&] { rows[2]->object().destroy(); }},
        {"a row added",
         [&] {
             ui::makeImage(*viewport, {.anchoredPosition = {10, -10},
                                       .size = ui::Vec2{60, 60},
                                       .color = {1, 1, 1, 0.5f}});
         }},
        {"the bubble grew",
         [&] {
             bubble->rectTransform().sizeDelta = {85, 41};
         }},
        {"the bubble moved", [&] { bubble->rectTransform().anchoredPosition.y -= 17.0f; }},
        {"the bubble half out of the mask",
         [&] { bubble->rectTransform().anchoredPosition.x -= 31.5f; }},
        {"the group faded", [&] { group->alpha = 0.4f; }},
        {"the mask shrunk",
         [&] {
             // Pixels the smaller mask no longer covers must get the wallpaper back, although the
             // rows themselves did not change.
             viewport->sizeDelta = {100, 60};
         }},
        {"the label's text", [&] { title->setText("12:41"); }},
        {"the label's colour",
         [&] {
             title->color = {0, 0, 0, 1};
         }},
        {"the rich label's text", [&] { line->setText("Hi <b>there</b>, how are you?"); }},
        {"the rich label moved", [&] { line->rectTransform().anchoredPosition.y -= 13.0f; }},
        {"an opaque cover over all",
         [&] {
             // Being opaque, the cover hides all that was drawn before it. When it is destroyed
             // two steps later, everything beneath has to reappear.
             cover = &ui::makeImage(*canvas, {.stretch = true, .color = {0.1f, 0.2f, 0.3f, 1}});
         }},
        {"the label over the cover", [&] { title->object().setAsLastSibling(); }},
        {"the cover gone", [&] { cover->object().destroy(); }},
        {"an opaque band across the top",
         [&] {
             // Centred at 80 - 15 = 65 and 30 high, the band fills pixel rows 0 to 29, and it is
             // 10 units wider than the screen. Moved down by 23.5, it covers 23.5 to 53.5, so its
             // edges split pixel rows.
             cover = &ui::makeImage(*canvas, {.anchoredPosition = {0, Height / 2.0f - 15},
                                              .size = ui::Vec2{Width + 10.0f, 30},
                                              .color = {0.9f, 0.3f, 0.1f, 1}});
         }},
        {"the band moved down", [&] { cover->rectTransform().anchoredPosition.y -= 23.5f; }},
        {"the band gone", [&] { cover->object().destroy(); }},
        {"the wallpaper's tint",
         [&] {
             wallpaper->color = {0.5f, 0.5f, 0.5f, 1};
         }},
        {"the wallpaper gone", [&] { wallpaper->setEnabled(false); }},
        {"the canvas scale", [&] { engine.application().setScreenSize(Width - 40, Height - 20); }},
    };
    for (const Step& step : steps) {
        step.apply();
        draw();
        // ASSERT stops at the first bad step, as a stale patch would stay on the target and blame
        // the steps after it.
        ASSERT_EQ(differenceFromAFullRedraw(), "") << "after: " << step.change;
    }
}

TEST_F(PlayerRedraw, WhatARendererMadeWithoutAnSdlRendererMadeAheadItDrawsOnceAttached) {
    // With a null SDL renderer there is no output, so the viewport is set by hand. Drawing then
    // only prepares pictures, and the damage stays empty.
    UiRenderer ahead(nullptr, fonts, engine.log(), testing::sourceDirectory() / "content");
    ahead.setViewport(SDL_Rect{0, 0, Width, Height});
    ahead.draw(engine);
    EXPECT_TRUE(ahead.damage().empty());
    const int made = ahead.textures().decodes();
    EXPECT_EQ(made, 2);  // the wallpaper's copy and the bubble's composite

    testing::Canvas screen(Width, Height);
    ahead.attach(screen.renderer, true);
    ahead.draw(engine);
    // The new screen holds nothing yet, so the first frame after attaching must cover all of it,
    // although the scene has not changed since the last draw.
    EXPECT_EQ(ahead.damage().area(), Width * Height);
    EXPECT_EQ(ahead.textures().decodes(), made);  // uploaded, not made again
    // This compares with the fixture's own target, drawn in the constructor. The engine has not
    // been stepped since, so both show the same state.
    EXPECT_EQ(differenceFrom(screen), "");
    EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 0u);
}

TEST_F(PlayerRedraw, AFrameWithNothingChangedDrawsNothing) {
    EXPECT_FALSE(renderer.damage().empty());  // the first frame draws everything
    draw();
    EXPECT_TRUE(renderer.damage().empty());
    // Invalidating makes the next draw repaint the whole screen even though the scene is
    // unchanged.
    renderer.invalidate();
    draw();
    EXPECT_EQ(renderer.damage().area(), Width * Height);
}

TEST_F(PlayerRedraw, ARendererThatLosesItsPixelsRedrawsAllOrNothing) {
    testing::Canvas other(Width, Height);
    // The final `false` makes a renderer that cannot build on its previous frame. An unchanged
    // scene still costs nothing, but a single changed label repaints all 240 × 160 pixels.
    UiRenderer whole(other.renderer, fonts, engine.log(), testing::sourceDirectory() / "content",
                     false);
    whole.draw(engine);
    whole.draw(engine);
    EXPECT_TRUE(whole.damage().empty());
    title->setText("12:43");
    // Stepped by hand, because the fixture's `draw()` would also draw with the other renderer.
    engine.step(0.016);
    whole.draw(engine);
    EXPECT_EQ(whole.damage().area(), Width * Height);
}

TEST_F(PlayerRedraw, OneChangedLabelRedrawsOnlyAroundIt) {
    title->setText("12:42");
    draw();
    ASSERT_FALSE(renderer.damage().empty());
    // The label's rectangle is 90 × 30 pixels; its glyphs may reach a little past it.
    EXPECT_LE(renderer.damage().area(), 100 * 36);
    // `front()` needs a non-empty list, which the ASSERT above ensures.
    const SDL_Rect box = renderer.damage().rectangles().front();
    // The label's centre is at pixel x 120 + 70 = 190 and y 80 - 50 = 30. Its left edge is
    // therefore 190 - 45 = 145 and its bottom edge 30 + 15 = 45, each with 5 pixels of slack for
    // glyphs that reach out.
    EXPECT_GE(box.x, 120 + 70 - 45 - 5);
    EXPECT_LE(box.y + box.h, 80 - 50 + 15 + 5);
}

}  // namespace
}  // namespace player
