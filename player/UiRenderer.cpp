#include "player/UiRenderer.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"

namespace player {

namespace ui = engine::ui;

namespace {
/// Frames between sweeps of the texture cache for pictures no sprite holds any more.
constexpr int PruneEvery = 120;

Tint tintOf(const ui::Color& c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, engine::FontLibrary& fonts, engine::Log& log,
                       std::filesystem::path contentDirectory)
    : renderer_(renderer),
      log_(log),
      textures_(renderer, log, std::move(contentDirectory)),
      glyphs_(renderer, fonts),
      text_(renderer, glyphs_,
            [this](const engine::SpriteSheetAsset& sheet) {
                return textures_.file(sheet.texturePath());
            }),
      layouts_(fonts) {}

void UiRenderer::draw(engine::Engine& engine) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputHeight_ = static_cast<float>(h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    ui::CanvasRegistry::of(engine).rootCanvasesInDrawOrder(canvases_);
    for (ui::Canvas* canvas : canvases_) {
        drawn_.clear();
        walk_.collect(*canvas, drawn_);
        for (const ui::DrawnGraphic& d : drawn_) {
            setClip(d.clip);
            if (auto* image = dynamic_cast<ui::Image*>(d.graphic)) {
                drawImage(*image, d);
            } else if (auto* label = dynamic_cast<ui::Label*>(d.graphic)) {
                drawLabel(*label, d);
            } else if (auto* rich = dynamic_cast<ui::RichLabel*>(d.graphic)) {
                drawRichLabel(*rich, d);
            }
        }
    }
    setClip(std::nullopt);
    layouts_.endFrame();
    if (++frames_ % PruneEvery == 0) {
        textures_.prune();
    }
}

SDL_FRect UiRenderer::toRenderer(const ui::ScreenPlacement& placement,
                                 const ui::Rect& local) const {
    const ui::Vec2 a = placement.toScreen(local.min());
    const ui::Vec2 b = placement.toScreen(local.max());
    return {std::min(a.x, b.x), outputHeight_ - std::max(a.y, b.y), std::abs(b.x - a.x),
            std::abs(b.y - a.y)};
}

void UiRenderer::setClip(const std::optional<ui::Rect>& clip) {
    if (clip == clip_) {
        return;
    }
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels whose centres lie inside the rectangle.
    const int left = static_cast<int>(std::lround(clip->xMin()));
    const int right = static_cast<int>(std::lround(clip->xMax()));
    const int top = static_cast<int>(std::lround(outputHeight_ - clip->yMax()));
    const int bottom = static_cast<int>(std::lround(outputHeight_ - clip->yMin()));
    const SDL_Rect r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (r.w == 0 || r.h == 0) {
        // SDL takes an empty clip rectangle as no clip at all: clip to a pixel off screen.
        const SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &none);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void UiRenderer::drawImage(ui::Image& image, const ui::DrawnGraphic& drawn) {
    const ui::Color color = image.drawnColor(drawn.groups.alpha);
    if (!(color.a > 0.0f)) {
        return;
    }
    SDL_Texture* texture = image.sprite ? textures_.texture(image.sprite->texture()) : nullptr;
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, toByte(color.r), toByte(color.g), toByte(color.b));
        SDL_SetTextureAlphaMod(texture, toByte(color.a));
        slices_.clear();
        image.slices(drawn.placement.rect, image.rectTransform().pivot, slices_);
        for (const ui::ImageSlice& slice : slices_) {
            const SDL_FRect dest = toRenderer(drawn.placement, slice.local);
            if (dest.w <= 0.0f || dest.h <= 0.0f) {
                continue;
            }
            const SDL_Rect source{static_cast<int>(std::lround(slice.source.x)),
                                  static_cast<int>(std::lround(slice.source.y)),
                                  static_cast<int>(std::lround(slice.source.width)),
                                  static_cast<int>(std::lround(slice.source.height))};
            SDL_RenderCopyF(renderer_, texture, &source, &dest);
        }
        return;
    }
    // No sprite, or a picture that could not be had (logged once): a plain rectangle.
    const ui::Rect local = image.drawnRect(drawn.placement.rect, image.rectTransform().pivot);
    const SDL_FRect dest = toRenderer(drawn.placement, local);
    if (dest.w <= 0.0f || dest.h <= 0.0f) {
        return;
    }
    const Uint8 alpha = toByte(color.a);
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, toByte(color.r), toByte(color.g), toByte(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &dest);
}

void UiRenderer::drawLabel(ui::Label& label, const ui::DrawnGraphic& drawn) {
    const ui::Color color = label.drawnColor(drawn.groups.alpha);
    if (!(color.a > 0.0f) || label.text().empty()) {
        return;
    }
    const ui::Rect& rect = drawn.placement.rect;
    const LabelPlacement placement = labelPlacement(label, rect.width);
    const engine::TextLayout& layout = layouts_.layout(label, placement);
    // Label-local (0, 0) is the rectangle's top-left corner; the free room around the text
    // block goes by the alignment.
    const float freeX = rect.width - layout.width;
    const float freeY = rect.height - layout.height;
    const ui::Vec2 topLeft = drawn.placement.toScreen(
        {rect.xMin() + freeX * placement.horizontal, rect.yMax() - freeY * placement.vertical});
    text_.draw(layout, {topLeft.x, outputHeight_ - topLeft.y, drawn.placement.scale},
               tintOf(color));
}

void UiRenderer::drawRichLabel(ui::RichLabel& label, const ui::DrawnGraphic& drawn) {
    // The records carry the label's colour (and <color> tags); what is left to apply is the
    // control's tint and the canvas groups' alpha.
    ui::Color tint = label.tint();
    tint.a *= drawn.groups.alpha;
    if (!(tint.a > 0.0f) || !(label.color.a > 0.0f) || label.text().empty()) {
        return;
    }
    const engine::TextLayout& layout = label.layout();
    const ui::Vec2 topLeft = drawn.placement.toScreen(label.textOrigin());
    text_.draw(layout, {topLeft.x, outputHeight_ - topLeft.y, drawn.placement.scale}, tintOf(tint));
}

}  // namespace player
