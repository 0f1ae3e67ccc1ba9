#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/GraphicWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "player/GlyphCache.h"
#include "player/LabelLayouts.h"
#include "player/TextDrawer.h"
#include "player/TextureCache.h"

namespace player {

/// Draws an engine run's UI with SDL's 2D renderer, the whole frame at each call:
///
/// - the screen is cleared to black, then every root canvas is drawn in the canvases' draw
///   order, and inside each its graphics in hierarchy order (GraphicWalk), later ones on top;
/// - an Image is its sprite's rectangle of its texture stretched over the image's drawn
///   rectangle (preserveAspect fits it inside; a sliced image draws its nine parts), or
///   without a sprite a rectangle of its colour;
///   the sprite is tinted with the image's colour × control tint × the canvas groups' alpha;
/// - a Label is laid out by the engine's text layout in its rectangle (wrapping at its width
///   when wordWrap is on, placed by its alignment) and drawn glyph by glyph in its colour;
/// - a RichLabel is drawn from its own layout at its own text origin, glyph by glyph in each
///   character's face and colour, inline pictures from their sheets' image files: so every
///   character is where the label's link hit test looks for it;
/// - what lies below an enabled engine::ui::Mask is clipped to the mask's rectangle.
///
/// Screen pixels of the UI (origin lower left, y up) map to the renderer's pixels (origin top
/// left, y down) over the renderer's output height. The renderer and `fonts` must outlive it.
/// Main thread only.
class UiRenderer {
public:
    /// Picture files with relative paths are read from `contentDirectory`. Plain labels are laid
    /// out with `fonts`; in the player that is the engine's FontService, which rich labels use.
    UiRenderer(SDL_Renderer* renderer, engine::FontLibrary& fonts, engine::Log& log,
               std::filesystem::path contentDirectory);

    void draw(engine::Engine& engine);

    const TextureCache& textures() const { return textures_; }
    const LabelLayouts& labelLayouts() const { return layouts_; }

private:
    void drawImage(engine::ui::Image& image, const engine::ui::DrawnGraphic& drawn);
    void drawLabel(engine::ui::Label& label, const engine::ui::DrawnGraphic& drawn);
    void drawRichLabel(engine::ui::RichLabel& label, const engine::ui::DrawnGraphic& drawn);
    SDL_FRect toRenderer(const engine::ui::ScreenPlacement& placement,
                         const engine::ui::Rect& local) const;
    void setClip(const std::optional<engine::ui::Rect>& clip);

    SDL_Renderer* renderer_;
    engine::Log& log_;
    TextureCache textures_;
    GlyphCache glyphs_;
    TextDrawer text_;
    LabelLayouts layouts_;
    engine::ui::GraphicWalk walk_;
    std::vector<engine::ui::Canvas*> canvases_;
    std::vector<engine::ui::DrawnGraphic> drawn_;
    std::optional<engine::ui::Rect> clip_;
    std::vector<engine::ui::ImageSlice> slices_;
    float outputHeight_ = 0.0f;
    int frames_ = 0;
};

}  // namespace player
