#pragma once

#include <cstdint>
#include <unordered_map>

#include <SDL2/SDL.h>

#include "engine/text/FontLibrary.h"
#include "player/SdlHandles.h"

namespace player {

/// A glyph drawn in one colour on a transparent texture.
struct GlyphImage {
    /// Null for a glyph with no ink (a blank) or one that could not be drawn.
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Where the pen position lies on the texture: pixels from its left edge to the pen, and
    /// from its top edge to the baseline.
    int penX = 0;
    int baselineY = 0;
};

/// Glyph textures by face, pixel size, code point and colour, made on first use with SDL_ttf
/// and kept for the cache's lifetime (a scene uses a few sizes and colours of a few hundred
/// characters).
///
/// The renderer and the font library must outlive the cache. Main thread only.
class GlyphCache {
public:
    GlyphCache(SDL_Renderer* renderer, engine::FontLibrary& fonts);

    /// The glyph of `c` in `style` at `pixelSize` screen pixels in `ink` (its alpha unused).
    /// Valid for the cache's lifetime.
    const GlyphImage& glyph(engine::FontStyle style, int pixelSize, char32_t c,
                            SDL_Color ink = {255, 255, 255, 255});

    std::size_t size() const { return glyphs_.size(); }

private:
    struct Entry {
        GlyphImage image;
        TextureHandle owned;
    };
    Entry make(engine::FontStyle style, int pixelSize, char32_t c, SDL_Color ink);

    SDL_Renderer* renderer_;
    engine::FontLibrary& fonts_;
    std::unordered_map<std::uint64_t, Entry> glyphs_;
};

}  // namespace player
