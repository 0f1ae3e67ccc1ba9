#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/GraphicWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "player/DamageRegion.h"
#include "player/Fingerprint.h"
#include "player/GlyphCache.h"
#include "player/LabelLayouts.h"
#include "player/TextDrawer.h"
#include "player/TextureCache.h"

namespace player {

/// Draws an engine run's UI with SDL's 2D renderer, redrawing only what changed:
///
/// - each call lists what every root canvas shows, in the canvases' draw order and inside each
///   in hierarchy order (GraphicWalk), later ones on top; each entry has the renderer pixels
///   it touches and a digest of everything that decides them (colour, picture, text,
///   rectangle, clipping, scale);
/// - against the previous call's list, the pixels of entries that appeared, vanished, changed
///   or changed places in the order are damaged; a new output size or viewport damages all;
/// - each damaged rectangle is cleared to black and everything over it drawn again, clipped
///   to it, starting from the topmost entry that covers it opaquely (what lies below that is
///   hidden there); of each entry, bands that opaque entries above it cover are not drawn.
///   With no damage nothing is drawn at all.
///
/// What is drawn:
/// - an Image is its sprite's rectangle of its texture stretched over the image's drawn
///   rectangle (preserveAspect fits it inside; a sliced image is its nine parts put together
///   at its size once and kept), or without a sprite a rectangle of its colour; both are
///   drawn at whole pixels, each edge rounded to the nearest; the sprite is tinted with the
///   image's colour × control tint × the canvas groups' alpha;
/// - a Label is laid out by the engine's text layout in its rectangle (wrapping at its width
///   when wordWrap is on, placed by its alignment) and drawn glyph by glyph in its colour;
/// - a RichLabel is drawn from its own layout at its own text origin, glyph by glyph in each
///   character's face and colour, inline pictures from their sheets' image files: so every
///   character is where the label's link hit test looks for it;
/// - what lies below an enabled engine::ui::Mask is clipped to the mask's rectangle.
///
/// The UI's screen (pixels, origin lower left, y up) is the viewport's rectangle of the
/// renderer's output (origin top left, y down); outside the viewport the output stays black.
/// The renderer's pixels must stay as drawn from one call to the next (SDL's software renderer
/// on a window or a surface does); when `retained` is false every call with damage redraws
/// the whole output.
///
/// Made without an SDL renderer, it draws nothing until attach() gives it one: each draw()
/// until then lists what the viewport shows and makes what drawing it takes, glyph images and
/// (on a thread of its own meanwhile) copies of pictures, in memory. So a first frame can be
/// made ready on another thread while the window opens, needing no video device; the first
/// draw() after attach() draws it all.
///
/// The renderer and `fonts` must outlive it. One thread at a time; the renderer's thread once
/// attached.
class UiRenderer {
public:
    /// Picture files with relative paths are read from `contentDirectory`. Plain labels are laid
    /// out with `fonts`; in the player that is the engine's FontService, which rich labels use.
    /// `renderer` may be null: see attach().
    UiRenderer(SDL_Renderer* renderer, engine::FontLibrary& fonts, engine::Log& log,
               std::filesystem::path contentDirectory, bool retained = true);

    /// Gives a renderer made without one its renderer.
    void attach(SDL_Renderer* renderer, bool retained);

    /// Draws what changed since the last call (everything at the first). Without a renderer,
    /// makes ahead what drawing the whole viewport takes.
    void draw(engine::Engine& engine);
    /// Where on the output the UI's screen lies; absent: the whole output.
    void setViewport(std::optional<SDL_Rect> viewport);
    /// Makes the next draw() redraw the whole output (its pixels were lost or overwritten).
    void invalidate() { invalidated_ = true; }

    /// What the last draw() redrew, in output pixels; empty when nothing changed.
    const DamageRegion& damage() const { return damage_; }
    /// Entries the last draw() listed.
    std::size_t entryCount() const { return previous_.size(); }

    const TextureCache& textures() const { return textures_; }
    TextureCache& textures() { return textures_; }
    const LabelLayouts& labelLayouts() const { return layouts_; }

private:
    enum class Kind : std::uint8_t { Fill, Picture, Text };
    /// One graphic as it is drawn in this frame.
    struct Entry {
        /// The graphic's address.
        std::uintptr_t identity = 0;
        Kind kind = Kind::Fill;
        std::uint64_t look = 0;
        /// The pixels it touches before and after clipping.
        SDL_Rect reach{};
        SDL_Rect bounds{};
        std::optional<SDL_Rect> clip;
        SDL_FRect dest{};
        SDL_Color color{};
        /// Held for one more frame, so a texture address in the previous list is never reused.
        std::shared_ptr<const engine::ui::Texture> texture;
        SDL_Rect cut{};
        /// A sliced image's parts; empty for anything else.
        std::vector<SlicePart> parts;
        const engine::TextLayout* layout = nullptr;
        TextPlacement at{};
        Tint tint{};
    };

    void list(engine::Engine& engine);
    /// draw() without a renderer: what the listed entries draw with is made, nothing drawn.
    void prepare(engine::Engine& engine);
    void addImage(engine::ui::Image& image, const engine::ui::DrawnGraphic& drawn,
                  const std::optional<SDL_Rect>& clip);
    void addText(std::uintptr_t identity, const engine::TextLayout& layout, TextPlacement at,
                 Tint tint, Fingerprint look, const std::optional<SDL_Rect>& clip);
    void add(Entry entry, const std::optional<SDL_Rect>& clip);
    /// Whether a text laid out at `topLeft` (screen pixels, y up) lies wholly outside the
    /// viewport or `clip`, so that it draws nothing.
    bool outOfSight(const engine::TextLayout& layout, engine::ui::Vec2 topLeft, float scale,
                    const std::optional<SDL_Rect>& clip) const;
    /// The previous frame's entry of the same graphic, or null.
    const Entry* previousOf(std::uintptr_t identity) const;
    void findDamage();
    void redraw(const SDL_Rect& area);
    /// Whether `e` paints every pixel of `area` opaquely (then nothing below it shows there).
    bool covers(const Entry& e, const SDL_Rect& area) const;
    /// Whether every pixel `e` paints is opaque.
    bool paintsOpaquely(const Entry& e) const;
    /// The pixels an entry that paints opaquely surely paints (its clipping applied).
    SDL_Rect paintedArea(const Entry& e) const;
    /// `part` of the entry at `index`, less what the opaque entries above it hide.
    SDL_Rect uncovered(std::size_t index, SDL_Rect part) const;
    void drawEntry(const Entry& entry);
    /// The copy of a picture entry's texture that it is drawn with.
    PictureTexture pictureOf(const Entry& e);
    /// The colour a picture's copy is made in; the rest of the tint is applied as it is drawn.
    static Ink inkOf(const Entry& e);
    SDL_FRect toRenderer(const engine::ui::ScreenPlacement& placement,
                         const engine::ui::Rect& local) const;
    std::optional<SDL_Rect> toRendererClip(const std::optional<engine::ui::Rect>& clip) const;

    SDL_Renderer* renderer_;
    engine::Log& log_;
    bool retained_;
    TextureCache textures_;
    GlyphCache glyphs_;
    TextDrawer text_;
    LabelLayouts layouts_;
    engine::ui::GraphicWalk walk_;
    std::vector<engine::ui::Canvas*> canvases_;
    std::vector<engine::ui::DrawnGraphic> drawn_;
    std::vector<Entry> current_;
    std::vector<Entry> previous_;
    std::unordered_map<std::uintptr_t, std::size_t> previousIndex_;
    std::vector<engine::ui::ImageSlice> slices_;
    std::vector<bool> matched_;
    /// The entries a redraw found painting opaquely, in order, with the pixels they paint.
    struct OpaqueArea {
        std::size_t index = 0;
        SDL_Rect painted{};
    };
    std::vector<OpaqueArea> opaque_;
    DamageRegion damage_;
    std::optional<SDL_Rect> viewportWanted_;
    SDL_Rect viewport_{};
    SDL_Rect output_{};
    bool invalidated_ = true;
    int frames_ = 0;
};

}  // namespace player
