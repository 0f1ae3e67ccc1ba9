/*
 * Turns a laid-out text into textured rectangles and either draws them or measures them. One walk
 * over the characters, forEachPiece(), finds the glyph or sheet texture, the destination and the
 * colour modulation of each piece and hands them to a visitor. draw() and bounds() are two
 * visitors of that walk, so what is measured and what is drawn cannot drift apart.
 */
#include "player/TextDrawer.h"

#include <algorithm>
#include <cmath>

namespace player {

Uint8 toByte(float channel) {
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
    if (!(channel > 0.0f)) {
        return 0;
    }
    if (channel >= 1.0f) {
        return 255;
    }
    // Rounds to the nearest byte: 0.5 × 255 = 127.5 becomes 128.
    return static_cast<Uint8>(std::lround(channel * 255.0f));
}

TextDrawer::TextDrawer(SDL_Renderer* renderer, GlyphCache& glyphs, SheetTextureLookup sheets)
    : renderer_(renderer), glyphs_(glyphs), sheets_(std::move(sheets)) {}

template <typename Visit>
void TextDrawer::forEachPiece(const engine::TextLayout& layout, TextPlacement at, Tint tint,
                              Visit&& visit) {
    if (!(at.scale > 0.0f)) {
        return;
    }
    // The placement's scale is part of the size: a 20-unit font at scale 1.5 asks for the pixel
    // size of 30, so the glyph image needs no stretching later.
    const int pixelSize = engine::FontLibrary::pixelSizeFor(layout.fontSize * at.scale);
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        const engine::CharacterRecord& c = layout.characters[i];
        if (c.quad.width <= 0.0f || c.quad.height <= 0.0f) {
            continue;
        }
        if (c.isSprite()) {
            const engine::SpriteCharacter* sprite = layout.spriteOf(static_cast<int>(i));
            if (sprite == nullptr || sprite->sheet < 0 ||
                sprite->sheet >= static_cast<int>(layout.sheets.size()) || !sheets_) {
                continue;
            }
            SDL_Texture* texture = sheets_(*layout.sheets[static_cast<std::size_t>(sprite->sheet)]);
            if (texture == nullptr) {
                continue;
            }
            // Lives only for this turn of the loop, and the piece points to it, so a visitor must
            // not keep the piece.
            const SDL_Rect source{sprite->glyph.x, sprite->glyph.y, sprite->glyph.width,
                                  sprite->glyph.height};
            visit(Piece{
                texture, &source,
                SDL_FRect{at.x + c.quad.x * at.scale, at.y + c.quad.y * at.scale,
                          c.quad.width * at.scale, c.quad.height * at.scale},
                engine::TextColor{toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)}});
            continue;
        }
        // Drawn through a colour modulation, the software renderer blends a glyph pixel by
        // pixel in its slowest way: a glyph made in its colour is blended the fast way.
        const SDL_Color ink{toByte(c.color.r / 255.0f * tint.r),
                            toByte(c.color.g / 255.0f * tint.g),
                            toByte(c.color.b / 255.0f * tint.b), 255};
        const GlyphImage& g =
            glyphs_.glyph(engine::fontStyleOf(c.bold, c.italic), pixelSize, c.character, ink);
        if (g.texture == nullptr) {
            continue;
        }
        // Whole pixels: the glyph was rasterised for a pixel grid, and the software
        // renderer copies unscaled, aligned rectangles fastest.
        const float x = static_cast<float>(std::lround(at.x + c.origin.x * at.scale) - g.penX);
        const float y = static_cast<float>(std::lround(at.y + c.origin.y * at.scale) - g.baselineY);
        visit(Piece{g.texture, nullptr,
                    SDL_FRect{x, y, static_cast<float>(g.width), static_cast<float>(g.height)},
                    engine::TextColor{255, 255, 255, toByte(c.color.a / 255.0f * tint.a)}});
    }
}

void TextDrawer::draw(const engine::TextLayout& layout, TextPlacement at, Tint tint) {
    if (!(tint.a > 0.0f) || renderer_ == nullptr) {
        return;
    }
    forEachPiece(layout, at, tint, [&](const Piece& p) {
        // The modulation stays on the texture after a draw, and pieces may share one, so it is set
        // anew each time.
        SDL_SetTextureColorMod(p.texture, p.modulation.r, p.modulation.g, p.modulation.b);
        SDL_SetTextureAlphaMod(p.texture, p.modulation.a);
        if (p.source != nullptr) {
            SDL_RenderCopyF(renderer_, p.texture, p.source, &p.dest);
            return;
        }
        // A glyph's values are whole already, so the casts lose nothing.
        const SDL_Rect dest{static_cast<int>(p.dest.x), static_cast<int>(p.dest.y),
                            static_cast<int>(p.dest.w), static_cast<int>(p.dest.h)};
        SDL_RenderCopy(renderer_, p.texture, nullptr, &dest);
    });
}

SDL_Rect TextDrawer::bounds(const engine::TextLayout& layout, TextPlacement at, Tint tint) {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool any = false;
    forEachPiece(layout, at, tint, [&](const Piece& p) {
        // The first piece sets the box; starting from the zeros would stretch it to the renderer's
        // origin.
        if (!any) {
            left = p.dest.x;
            top = p.dest.y;
            right = p.dest.x + p.dest.w;
            bottom = p.dest.y + p.dest.h;
            any = true;
            return;
        }
        left = std::min(left, p.dest.x);
        top = std::min(top, p.dest.y);
        right = std::max(right, p.dest.x + p.dest.w);
        bottom = std::max(bottom, p.dest.y + p.dest.h);
    });
    if (!any) {
        return {0, 0, 0, 0};
    }
    // Whole pixels that a scaled picture's edge may touch.
    const int x = static_cast<int>(std::floor(left));
    const int y = static_cast<int>(std::floor(top));
    // Edges at 10.3 and 20.2 give x = 10 and a width of 21 − 10 = 11.
    return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
}

}  // namespace player
