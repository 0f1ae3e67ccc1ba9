#pragma once

#include <functional>

#include <SDL2/SDL.h>

#include "engine/text/TextLayout.h"
#include "player/GlyphCache.h"

namespace player {

/// Where a text's label-local space (canvas units, y downward from the label's top-left
/// corner, see engine/text/TextGeometry.h) lands on the renderer:
/// pixel = (x, y) + local × scale, y downward too.
struct TextPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};

/// A colour multiplier with float channels 0..1 (values outside are clamped when drawing).
struct Tint {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

/// Finds the texture of a sprite sheet for inline pictures (by the sheet's texture path); null
/// when it cannot be had.
using SheetTextureLookup = std::function<SDL_Texture*(const engine::SpriteSheetAsset&)>;

/// Draws a laid-out text glyph by glyph: each font character's glyph with its pen on the
/// record's origin, each inline picture stretched over its record's quad. So every character is
/// exactly where the layout (and so the link hit test) says it is; glyphs are rasterised at the
/// on-screen size for sharpness. A character's colour is its record's colour × `tint`;
/// pictures are drawn white × `tint`.
class TextDrawer {
public:
    /// The renderer and the cache must outlive the drawer. `renderer` may be null until
    /// attach(): the drawer then draws nothing.
    TextDrawer(SDL_Renderer* renderer, GlyphCache& glyphs, SheetTextureLookup sheets);

    /// Gives the drawer its renderer (once; it has none yet).
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }

    void draw(const engine::TextLayout& layout, TextPlacement at, Tint tint);
    /// The renderer pixels draw() would touch for `layout` at `at` in `tint` (empty when
    /// none): the glyphs' whole images, ink overhangs included.
    SDL_Rect bounds(const engine::TextLayout& layout, TextPlacement at, Tint tint);

private:
    /// One glyph image or inline picture as it lands on the renderer.
    struct Piece {
        SDL_Texture* texture = nullptr;
        /// The picture's cut of its sheet; null for a glyph (its whole image).
        const SDL_Rect* source = nullptr;
        SDL_FRect dest{};
        /// What the texture's colours are multiplied by as it is drawn. A glyph is drawn in
        /// its colour already (only an alpha below one is left); a picture by the tint.
        engine::TextColor modulation{};
    };
    template <typename Visit>
    void forEachPiece(const engine::TextLayout& layout, TextPlacement at, Tint tint, Visit&& visit);

    SDL_Renderer* renderer_;
    GlyphCache& glyphs_;
    SheetTextureLookup sheets_;
};

/// One colour channel 0..1 (clamped; NaN as 0) as a byte.
Uint8 toByte(float channel);

}  // namespace player
