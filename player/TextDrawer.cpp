/*
 * Draws a finished text layout by copying one texture per visible character, either a cached glyph
 * or a piece of a sprite sheet. Positions come from the layout's records, scaled and shifted by
 * the placement. Colour is applied as texture modulation, with toByte turning the float channels
 * into SDL's bytes. A character whose texture cannot be had is skipped and the rest still draw.
 */
#include "player/TextDrawer.h"

#include <cmath>

namespace player {

Uint8 toByte(float channel) {
    // The negated test also catches NaN, which fails the comparison.
    if (!(channel > 0.0f)) {
        return 0;
    }
    if (channel >= 1.0f) {
        return 255;
    }
    // A channel of 0.5 gives 127.5, which lround takes to 128.
    return static_cast<Uint8>(std::lround(channel * 255.0f));
}

TextDrawer::TextDrawer(SDL_Renderer* renderer, GlyphCache& glyphs, SheetTextureLookup sheets)
    : renderer_(renderer), glyphs_(glyphs), sheets_(std::move(sheets)) {}

void TextDrawer::draw(const engine::TextLayout& layout, TextPlacement at, Tint tint) {
    if (!(tint.a > 0.0f) || !(at.scale > 0.0f)) {
        return;
    }
    const int pixelSize = engine::FontLibrary::pixelSizeFor(layout.fontSize * at.scale);
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        const engine::CharacterRecord& c = layout.characters[i];
        if (c.quad.width <= 0.0f || c.quad.height <= 0.0f) {
            continue;
        }
        if (c.isSprite()) {
            // Pictures whose sheet index is negative or past the layout's list are skipped, as
            // they are when no lookup was given.
            const engine::SpriteCharacter* sprite = layout.spriteOf(static_cast<int>(i));
            if (sprite == nullptr || sprite->sheet < 0 ||
                sprite->sheet >= static_cast<int>(layout.sheets.size()) || !sheets_) {
                continue;
            }
            SDL_Texture* texture = sheets_(*layout.sheets[static_cast<std::size_t>(sprite->sheet)]);
            if (texture == nullptr) {
                continue;
            }
            const SDL_Rect source{sprite->glyph.x, sprite->glyph.y, sprite->glyph.width,
                                  sprite->glyph.height};
            // Pictures keep fractional positions: with scale 1.5 and at.x 10, a quad at x 4 and 20
            // wide lands at 16 and is 30 wide.
            const SDL_FRect dest{at.x + c.quad.x * at.scale, at.y + c.quad.y * at.scale,
                                 c.quad.width * at.scale, c.quad.height * at.scale};
            SDL_SetTextureColorMod(texture, toByte(tint.r), toByte(tint.g), toByte(tint.b));
            SDL_SetTextureAlphaMod(texture, toByte(tint.a));
            SDL_RenderCopyF(renderer_, texture, &source, &dest);
            continue;
        }
        const GlyphImage& g =
            glyphs_.glyph(engine::fontStyleOf(c.bold, c.italic), pixelSize, c.character);
        if (g.texture == nullptr) {
            continue;
        }
        // Whole pixels: the glyph was rasterised for a pixel grid, and the software
        // renderer copies unscaled, aligned rectangles fastest.
        const SDL_Rect dest{
            static_cast<int>(std::lround(at.x + c.origin.x * at.scale)) - g.penX,
            static_cast<int>(std::lround(at.y + c.origin.y * at.scale)) - g.baselineY, g.width,
            g.height};
        // Record channels are bytes and the tint is a factor: alpha 200 with tint 0.5 gives 200 /
        // 255 × 0.5 = 0.392, stored as 100. The modulation stays on the texture, so it is set
        // before each copy.
        SDL_SetTextureColorMod(g.texture, toByte(c.color.r / 255.0f * tint.r),
                               toByte(c.color.g / 255.0f * tint.g),
                               toByte(c.color.b / 255.0f * tint.b));
        SDL_SetTextureAlphaMod(g.texture, toByte(c.color.a / 255.0f * tint.a));
        SDL_RenderCopy(renderer_, g.texture, nullptr, &dest);
    }
}

}  // namespace player
