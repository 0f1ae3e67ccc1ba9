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
/// Without a renderer (until attach()) a glyph is made as an image in memory and gives no
/// texture; it becomes one when it is first asked for after attach(). So the glyphs of a first
/// frame can be made while the window that has the renderer still opens.
///
/// The renderer and the font library must outlive the cache. One thread at a time; the
/// renderer's thread once attached.
class GlyphCache {
public:
    /// `renderer` may be null: see attach().
    GlyphCache(SDL_Renderer* renderer, engine::FontLibrary& fonts);

    /// Gives the cache its renderer (once; it has none yet).
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }

    /// The glyph of `c` in `style` at `pixelSize` screen pixels in `ink` (its alpha unused).
    /// Valid for the cache's lifetime; its texture is null without a renderer.
    const GlyphImage& glyph(engine::FontStyle style, int pixelSize, char32_t c,
                            SDL_Color ink = {255, 255, 255, 255});

    std::size_t size() const { return glyphs_.size(); }

private:
    struct Entry {
        GlyphImage image;
        TextureHandle owned;
        /// The image made before there was a renderer, until it becomes the texture.
        SurfaceHandle pending;
    };
    Entry make(engine::FontStyle style, int pixelSize, char32_t c, SDL_Color ink);
    /// Makes the entry's texture of `image`.
    void upload(Entry& entry, SDL_Surface& image);

    SDL_Renderer* renderer_;
    engine::FontLibrary& fonts_;
    std::unordered_map<std::uint64_t, Entry> glyphs_;
};

}  // namespace player
