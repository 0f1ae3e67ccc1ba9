/*
 * Draws laid-out text through a TextDrawer onto an in-memory canvas and checks the pixels against
 * the layout. Markup goes through RichText to a TextLayout, whose character records say where each
 * glyph's ink belongs; the drawer gets its glyphs from a cache built on the same renderer and
 * fonts. The tests cover position, scale, colour and the cases where nothing may appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PlayerTestSupport.h"
#include "engine/text/RichText.h"
#include "player/TextDrawer.h"

namespace player {
namespace {

// The order of the members matters: the glyph cache uses the canvas's renderer and the fonts, and
// the drawer uses the cache.
struct PlayerTextDrawer : ::testing::Test {
    engine::Log log;
    engine::FontLibrary fonts{log, testing::standardFonts()};
    testing::Canvas canvas{480, 160};
    GlyphCache glyphs{canvas.renderer, fonts};
    TextDrawer drawer{canvas.renderer, glyphs, {}};

    // Without word wrap the text breaks nowhere by itself. The layout is returned by value because
    // `text` ends with this call.
    engine::TextLayout layout(const std::string& markup, float size = 32.0f) {
        engine::RichText text(fonts, log);
        text.setText(markup);
        text.setSettings({.fontSize = size, .width = 0.0f, .wordWrap = false});
        return text.layout();
    }
    static bool lit(SDL_Color c) { return c.r > 40 || c.g > 40 || c.b > 40; }
};

/// Draws each character alone and compares its ink's bounding box with the record's ink box
/// as placed: each edge within 1.5 pixels at scale 1 (anti-aliasing, rounding to whole
/// pixels). The layout's ink boxes come from whole-pixel metrics at the layout's own size, so a
/// larger scale magnifies their rounding: the slack grows by a pixel per unit of scale.
void expectInkWhereTheLayoutSays(testing::Canvas& canvas, TextDrawer& drawer,
                                 const engine::TextLayout& layout, TextPlacement at) {
    int checked = 0;
    for (const engine::CharacterRecord& c : layout.characters) {
        // Blanks have no ink to measure.
        if (c.quad.width <= 0.0f) {
            continue;
        }
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        // A copy with one record keeps the rest of the layout, so the character is drawn at the
        // place it has in the whole text.
        engine::TextLayout one = layout;
        one.characters = {c};
        drawer.draw(one, at, {});
        // Starts as an inside-out box. If no pixel is bright enough, x1 and y1 stay at -1 and the
        // comparisons below fail.
        int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const SDL_Color p = canvas.pixel(x, y);
                if (p.r > 100) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    // One past the pixel, so that x1 - x0 is the width, to match the layout's
                    // right edge.
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
            }
        }
        const float left = at.x + c.quad.x * at.scale;
        const float top = at.y + c.quad.y * at.scale;
        const float right = left + c.quad.width * at.scale;
        const float bottom = top + c.quad.height * at.scale;
        const auto what = "U+" + std::to_string(static_cast<int>(c.character));
        // 1.5 pixels at scale 1 and 3 pixels at scale 2.5.
        const float slack = 0.5f + at.scale;
        EXPECT_NEAR(x0, left, slack) << what;
        EXPECT_NEAR(x1, right, slack) << what;
        EXPECT_NEAR(y0, top, slack) << what;
        EXPECT_NEAR(y1, bottom, slack) << what;
        ++checked;
    }
    // A layout without any ink would otherwise pass unchecked.
    EXPECT_GT(checked, 0);
}

TEST_F(PlayerTextDrawer, GlyphsLandInTheirLayoutBoxesInEveryFace) {
    const auto text = layout("Whj <b>Bold</b> <i>fly</i> <b><i>AV</i></b>.");
    const TextPlacement at{12.0f, 30.0f, 1.0f};
    drawer.draw(text, at, {});
    expectInkWhereTheLayoutSays(canvas, drawer, text, at);
}

// Text laid out at size 20 is drawn 2.5 times as large, from an origin that is not on whole
// pixels, so both the scaling and the rounding are exercised.
TEST_F(PlayerTextDrawer, AScaledPlacementDrawsAtTheScreenSize) {
    const auto text = layout("Tap <i>here</i>", 20.0f);
    const TextPlacement at{5.5f, 10.25f, 2.5f};
    drawer.draw(text, at, {});
    expectInkWhereTheLayoutSays(canvas, drawer, text, at);
}

TEST_F(PlayerTextDrawer, RecordColoursAreTintedAndFaded) {
    const auto text = layout("<color=#ff0000>I</color><color=#00ff00>I</color>", 60.0f);
    drawer.draw(text, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
    // The middle of each stem: red, then green, each blended half over black.
    for (int i = 0; i < 2; ++i) {
        const auto& c = text.characters[static_cast<std::size_t>(i)];
        const SDL_Color p = canvas.pixel(static_cast<int>(c.quad.x + c.quad.width / 2),
                                         static_cast<int>(c.quad.y + c.quad.height / 2));
        const Uint8 lit = i == 0 ? p.r : p.g;
        const Uint8 dark = i == 0 ? p.g : p.r;
        // Half of 255 over black is 127.5. The other channel has to be exactly 0, as neither the
        // record's colour nor the black below holds any of it.
        EXPECT_NEAR(lit, 128, 4) << i;
        EXPECT_EQ(dark, 0) << i;
    }
}

TEST_F(PlayerTextDrawer, NothingIsDrawnFullyTransparentOrForBlanks) {
    drawer.draw(layout("Hidden"), {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    // Blanks are drawn with the default tint, so here it is the missing ink and not the alpha that
    // leaves the canvas black.
    drawer.draw(layout("  \t "), {0.0f, 0.0f, 1.0f}, {});
    for (int y = 0; y < canvas.height(); y += 3) {
        for (int x = 0; x < canvas.width(); x += 3) {
            ASSERT_FALSE(lit(canvas.pixel(x, y))) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace player
