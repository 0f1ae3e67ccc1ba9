#include "player/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "player/Fingerprint.h"

namespace player {

namespace ui = engine::ui;

namespace {
Tint tintOf(const ui::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Color bytesOf(const ui::Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Fingerprint& addColor(Fingerprint& f, const SDL_Color& c) {
    return f.add(static_cast<int>(c.r) | (c.g << 8) | (c.b << 16) | (c.a << 24));
}

/// The whole pixels a rectangle touches.
SDL_Rect enclosing(const SDL_FRect& r) {
    const int x = static_cast<int>(std::floor(r.x));
    const int y = static_cast<int>(std::floor(r.y));
    return {x, y, static_cast<int>(std::ceil(r.x + r.w)) - x,
            static_cast<int>(std::ceil(r.y + r.h)) - y};
}

/// A picture's rectangle rounded to whole pixels, as it is drawn.
SDL_Rect wholePixels(const SDL_FRect& r) {
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    return {left, top, static_cast<int>(std::lround(r.x + r.w)) - left,
            static_cast<int>(std::lround(r.y + r.h)) - top};
}

/// Parts of one graphic: its address leaves room for sixteen.
std::uintptr_t identityOf(const void* graphic) {
    return reinterpret_cast<std::uintptr_t>(graphic) * 16;
}

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, engine::FontLibrary& fonts, engine::Log& log,
                       std::filesystem::path contentDirectory, bool retained)
    : renderer_(renderer),
      log_(log),
      retained_(retained),
      textures_(renderer, log, std::move(contentDirectory)),
      glyphs_(renderer, fonts),
      text_(renderer, glyphs_,
            [this](const engine::SpriteSheetAsset& sheet) {
                return textures_.file(sheet.texturePath());
            }),
      layouts_(fonts) {}

void UiRenderer::attach(SDL_Renderer* renderer, bool retained) {
    renderer_ = renderer;
    retained_ = retained;
    textures_.attach(renderer);
    glyphs_.attach(renderer);
    text_.attach(renderer);
}

void UiRenderer::setViewport(std::optional<SDL_Rect> viewport) {
    viewportWanted_ = viewport;
}

void UiRenderer::draw(engine::Engine& engine) {
    if (renderer_ == nullptr) {
        prepare(engine);
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect output{0, 0, w, h};
    const SDL_Rect viewport = viewportWanted_ ? *viewportWanted_ : output;
    if (!(output == output_) || !(viewport == viewport_)) {
        output_ = output;
        viewport_ = viewport;
        invalidated_ = true;
    }

    list(engine);
    damage_.clear();
    if (invalidated_) {
        damage_.add(output_);
        invalidated_ = false;
    } else {
        findDamage();
    }
    if (!damage_.empty() && !retained_) {
        damage_.clear();
        damage_.add(output_);
    }
    for (const SDL_Rect& area : damage_.rectangles()) {
        redraw(area);
    }
    if (!damage_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    std::swap(previous_, current_);
    current_.clear();
    previousIndex_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i) {
        previousIndex_.emplace(previous_[i].identity, i);
    }
    layouts_.endFrame();
    textures_.endFrame();
}

void UiRenderer::prepare(engine::Engine& engine) {
    viewport_ = viewportWanted_.value_or(SDL_Rect{});
    list(engine);
    // The pictures' copies are made on a thread of their own while the glyphs are made here:
    // the two touch nothing in common (a sheet's picture is not made without a renderer). The
    // copies' errors are kept apart meanwhile and logged once both are done.
    engine::Log pictureErrors;
    textures_.setLog(pictureErrors);
    struct LogBack {
        TextureCache& textures;
        engine::Log& log;
        ~LogBack() { textures.setLog(log); }
    } back{textures_, log_};  // after the thread is joined, however this ends
    auto pictures = std::async(std::launch::async, [this] {
        const SdlThreadScope sdl;
        for (const Entry& e : current_) {
            if (e.kind == Kind::Picture) {
                pictureOf(e);
            }
        }
    });
    for (const Entry& e : current_) {
        if (e.kind == Kind::Text) {
            text_.bounds(*e.layout, e.at, e.tint);
        }
    }
    pictures.get();
    for (const engine::LogEntry& line : pictureErrors.entries()) {
        log_.write(line.level, line.message, line.context);
    }
    // Nothing was drawn: the first draw with a renderer draws everything.
    current_.clear();
    layouts_.endFrame();
    textures_.endFrame();
}

void UiRenderer::list(engine::Engine& engine) {
    ui::CanvasRegistry::of(engine).rootCanvasesInDrawOrder(canvases_);
    for (ui::Canvas* canvas : canvases_) {
        drawn_.clear();
        walk_.collect(*canvas, drawn_);
        for (const ui::DrawnGraphic& d : drawn_) {
            const std::optional<SDL_Rect> clip = toRendererClip(d.clip);
            if (auto* image = dynamic_cast<ui::Image*>(d.graphic)) {
                addImage(*image, d, clip);
            } else if (auto* label = dynamic_cast<ui::Label*>(d.graphic)) {
                const ui::Color color = label->drawnColor(d.groups.alpha);
                if (!(color.a > 0.0f) || label->text().empty()) {
                    continue;
                }
                const ui::Rect& rect = d.placement.rect;
                const LabelPlacement placement = labelPlacement(*label, rect.width);
                const engine::TextLayout& layout = layouts_.layout(*label, placement);
                // Label-local (0, 0) is the rectangle's top-left corner; the free room around
                // the text block goes by the alignment.
                const float freeX = rect.width - layout.width;
                const float freeY = rect.height - layout.height;
                const ui::Vec2 topLeft =
                    d.placement.toScreen({rect.xMin() + freeX * placement.horizontal,
                                          rect.yMax() - freeY * placement.vertical});
                if (outOfSight(layout, topLeft, d.placement.scale, clip)) {
                    continue;
                }
                Fingerprint look;
                look.add(label->text())
                    .add(placement.settings.fontSize)
                    .add(placement.settings.width)
                    .add(placement.settings.wordWrap)
                    .add(static_cast<int>(placement.settings.alignment));
                addText(
                    identityOf(label), layout,
                    {viewport_.x + topLeft.x,
                     static_cast<float>(viewport_.y + viewport_.h) - topLeft.y, d.placement.scale},
                    tintOf(color), look, clip);
            } else if (auto* rich = dynamic_cast<ui::RichLabel*>(d.graphic)) {
                // The records carry the label's colour (and <color> tags); what is left to
                // apply is the control's tint and the canvas groups' alpha.
                ui::Color tint = rich->tint();
                tint.a *= d.groups.alpha;
                if (!(tint.a > 0.0f) || !(rich->color.a > 0.0f) || rich->text().empty()) {
                    continue;
                }
                // The walk placed the label already: its rectangle is not looked up again.
                const ui::Vec2 topLeft = d.placement.toScreen(rich->textOriginIn(d.placement.rect));
                const engine::TextLayout& layout = rich->layoutIn(d.placement.rect);
                if (outOfSight(layout, topLeft, d.placement.scale, clip)) {
                    continue;  // a bubble scrolled away: not worth a digest of its text
                }
                Fingerprint look;
                look.add(layout.fontSize);
                for (const engine::CharacterRecord& c : layout.characters) {
                    look.add(static_cast<int>(c.character))
                        .add(c.origin.x)
                        .add(c.origin.y)
                        .add(c.quad.width)
                        .add(c.quad.height)
                        .add(static_cast<int>(c.bold) | (static_cast<int>(c.italic) << 1));
                    addColor(look, {c.color.r, c.color.g, c.color.b, c.color.a});
                }
                for (const engine::SpriteCharacter& s : layout.sprites) {
                    look.add(s.sheet)
                        .add(s.glyph.x)
                        .add(s.glyph.y)
                        .add(s.glyph.width)
                        .add(s.glyph.height);
                }
                for (const auto& sheet : layout.sheets) {
                    look.add(sheet ? std::string_view(sheet->texturePath()) : std::string_view());
                }
                addText(
                    identityOf(rich), layout,
                    {viewport_.x + topLeft.x,
                     static_cast<float>(viewport_.y + viewport_.h) - topLeft.y, d.placement.scale},
                    tintOf(tint), look, clip);
            }
        }
    }
}

bool UiRenderer::outOfSight(const engine::TextLayout& layout, ui::Vec2 topLeft, float scale,
                            const std::optional<SDL_Rect>& clip) const {
    // The text block with a margin of a line for glyphs that reach past it (and for lines
    // laid out past the rectangle's bottom, which are drawn too).
    const float margin = (layout.fontSize + 2.0f) * scale;
    const float bottom = static_cast<float>(viewport_.y + viewport_.h);
    const SDL_FRect box{viewport_.x + topLeft.x - margin, bottom - topLeft.y - margin,
                        layout.width * scale + 2.0f * margin,
                        layout.height * scale + 2.0f * margin};
    SDL_Rect sight = intersection(enclosing(box), viewport_);
    if (clip) {
        sight = intersection(sight, *clip);
    }
    return isEmpty(sight);
}

void UiRenderer::addImage(ui::Image& image, const ui::DrawnGraphic& drawn,
                          const std::optional<SDL_Rect>& clip) {
    const ui::Color color = image.drawnColor(drawn.groups.alpha);
    if (!(color.a > 0.0f)) {
        return;
    }
    const ui::Vec2 pivot = image.rectTransform().pivot;
    slices_.clear();
    if (image.sprite && image.sprite->texture()) {
        image.slices(drawn.placement.rect, pivot, slices_);
    }
    if (slices_.empty()) {
        // No sprite: a plain rectangle of the colour.
        slices_.push_back({{}, image.drawnRect(drawn.placement.rect, pivot)});
    }
    Entry e;
    e.identity = identityOf(&image);
    e.color = bytesOf(color);
    e.kind = Kind::Fill;
    ui::Rect whole = slices_.front().local;
    for (const ui::ImageSlice& slice : slices_) {
        whole = ui::Rect::fromMinMax({std::min(whole.xMin(), slice.local.xMin()),
                                      std::min(whole.yMin(), slice.local.yMin())},
                                     {std::max(whole.xMax(), slice.local.xMax()),
                                      std::max(whole.yMax(), slice.local.yMax())});
    }
    e.dest = toRenderer(drawn.placement, whole);
    if (e.dest.w <= 0.0f || e.dest.h <= 0.0f) {
        return;
    }
    auto cutOf = [](const ui::Rect& r) {
        return SDL_Rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                        static_cast<int>(std::lround(r.width)),
                        static_cast<int>(std::lround(r.height))};
    };
    if (image.sprite && image.sprite->texture()) {
        e.kind = Kind::Picture;
        e.texture = image.sprite->texture();
        e.cut = cutOf(slices_.front().source);
        if (slices_.size() > 1) {
            // Put together once at the drawn size, a sliced image copies the same under any
            // clipping; scaled part by part, its edges would not.
            const SDL_Rect at = wholePixels(e.dest);
            for (const ui::ImageSlice& slice : slices_) {
                const SDL_Rect part = wholePixels(toRenderer(drawn.placement, slice.local));
                e.parts.push_back(
                    {cutOf(slice.source), {part.x - at.x, part.y - at.y, part.w, part.h}});
            }
        }
    }
    Fingerprint look;
    look.add(static_cast<int>(e.kind)).add(e.dest.x).add(e.dest.y).add(e.dest.w).add(e.dest.h);
    addColor(look, e.color);
    look.add(e.texture.get()).add(e.cut.x).add(e.cut.y).add(e.cut.w).add(e.cut.h);
    for (const SlicePart& p : e.parts) {
        look.add(p.source.x).add(p.source.y).add(p.source.w).add(p.source.h);
        look.add(p.dest.x).add(p.dest.y).add(p.dest.w).add(p.dest.h);
    }
    e.look = look.value();
    e.reach = enclosing(e.dest);
    add(std::move(e), clip);
}

void UiRenderer::addText(std::uintptr_t identity, const engine::TextLayout& layout,
                         TextPlacement at, Tint tint, Fingerprint look,
                         const std::optional<SDL_Rect>& clip) {
    Entry e;
    e.identity = identity;
    e.kind = Kind::Text;
    e.layout = &layout;
    e.at = at;
    e.tint = tint;
    look.add(static_cast<int>(Kind::Text)).add(at.x).add(at.y).add(at.scale);
    addColor(look, {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)});
    e.look = look.value();
    if (renderer_ == nullptr) {
        e.reach = viewport_;  // nothing is drawn; prepare() makes the glyphs
    } else {
        // Finding the glyphs' pixels walks every glyph: done again only when the text changed.
        const Entry* before = previousOf(identity);
        e.reach = before != nullptr && before->look == e.look ? before->reach
                                                              : text_.bounds(layout, at, tint);
    }
    add(std::move(e), clip);
}

void UiRenderer::add(Entry entry, const std::optional<SDL_Rect>& clip) {
    entry.clip = clip;
    entry.bounds = intersection(entry.reach, viewport_);
    if (clip) {
        entry.bounds = intersection(entry.bounds, *clip);
    }
    if (isEmpty(entry.bounds)) {
        return;
    }
    current_.push_back(std::move(entry));
}

const UiRenderer::Entry* UiRenderer::previousOf(std::uintptr_t identity) const {
    auto it = previousIndex_.find(identity);
    return it == previousIndex_.end() ? nullptr : &previous_[it->second];
}

void UiRenderer::findDamage() {
    matched_.assign(previous_.size(), false);
    // An entry listed before one it used to follow has changed places in the order: where the
    // two overlap, what lies on top changed, and that overlap lies inside the entry.
    std::size_t latestBefore = 0;
    bool anyBefore = false;
    for (const Entry& e : current_) {
        auto it = previousIndex_.find(e.identity);
        if (it == previousIndex_.end()) {
            damage_.add(e.bounds);
            continue;
        }
        const std::size_t i = it->second;
        const Entry& old = previous_[i];
        matched_[i] = true;
        if (old.look != e.look || !(old.bounds == e.bounds)) {
            damage_.add(old.bounds);
            damage_.add(e.bounds);
        } else if (anyBefore && i < latestBefore) {
            damage_.add(e.bounds);
        }
        if (!anyBefore || i > latestBefore) {
            latestBefore = i;
            anyBefore = true;
        }
    }
    for (std::size_t i = 0; i < previous_.size(); ++i) {
        if (!matched_[i]) {
            damage_.add(previous_[i].bounds);
        }
    }
}

void UiRenderer::redraw(const SDL_Rect& area) {
    std::size_t first = current_.size();
    while (first > 0 && !covers(current_[first - 1], area)) {
        --first;
    }
    if (first == 0) {
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &area);
    } else {
        --first;  // the covering entry itself is drawn, over nothing
    }
    opaque_.clear();
    for (std::size_t i = first + 1; i < current_.size(); ++i) {
        if (paintsOpaquely(current_[i])) {
            opaque_.push_back({i, paintedArea(current_[i])});
        }
    }
    for (std::size_t i = first; i < current_.size(); ++i) {
        const Entry& e = current_[i];
        SDL_Rect clip = intersection(e.bounds, area);
        if (isEmpty(clip)) {
            continue;
        }
        if (e.clip) {
            clip = intersection(clip, *e.clip);
        }
        clip = uncovered(i, clip);
        if (isEmpty(clip)) {
            continue;
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        drawEntry(e);
    }
}

bool UiRenderer::paintsOpaquely(const Entry& e) const {
    if (e.color.a != 255) {
        return false;
    }
    // A sliced image's parts may leave gaps: it never counts.
    return e.kind == Kind::Fill || (e.kind == Kind::Picture && e.parts.empty() &&
                                    textures_.knownOpaque(e.texture.get(), inkOf(e)));
}

SDL_Rect UiRenderer::uncovered(std::size_t index, SDL_Rect part) const {
    // Entries that paint opaquely hide what lies below them: bands of the part that a later
    // one paints across its whole width or height are cut off, so what is left stays a
    // rectangle (a screen over the home screen leaves its icons and wallpaper undrawn). The
    // pixels cut off are drawn by that entry, or hidden in turn by one above it.
    const auto above =
        std::upper_bound(opaque_.begin(), opaque_.end(), index,
                         [](std::size_t i, const OpaqueArea& o) { return i < o.index; });
    bool cut = true;
    while (cut && !isEmpty(part)) {
        cut = false;
        for (auto j = above; j != opaque_.end() && !isEmpty(part); ++j) {
            const SDL_Rect p = intersection(j->painted, part);
            if (isEmpty(p)) {
                continue;
            }
            const int right = part.x + part.w;
            const int bottom = part.y + part.h;
            if (p.x == part.x && p.w == part.w) {
                if (p.y == part.y) {
                    part = {part.x, p.y + p.h, part.w, bottom - (p.y + p.h)};
                    cut = true;
                } else if (p.y + p.h == bottom) {
                    part.h = p.y - part.y;
                    cut = true;
                }
            } else if (p.y == part.y && p.h == part.h) {
                if (p.x == part.x) {
                    part = {p.x + p.w, part.y, right - (p.x + p.w), part.h};
                    cut = true;
                } else if (p.x + p.w == right) {
                    part.w = p.x - part.x;
                    cut = true;
                }
            }
        }
    }
    return part;
}

bool UiRenderer::covers(const Entry& e, const SDL_Rect& area) const {
    if (!paintsOpaquely(e)) {
        return false;
    }
    const SDL_Rect inside = intersection(paintedArea(e), area);
    return inside == area;
}

SDL_Rect UiRenderer::paintedArea(const Entry& e) const {
    SDL_Rect painted = wholePixels(e.dest);
    if (e.clip) {
        painted = intersection(painted, *e.clip);
    }
    return painted;
}

void UiRenderer::drawEntry(const Entry& e) {
    if (e.kind == Kind::Text) {
        text_.draw(*e.layout, e.at, e.tint);
        return;
    }
    if (e.kind == Kind::Picture) {
        const SDL_Rect dest = wholePixels(e.dest);
        const PictureTexture picture = pictureOf(e);
        if (picture.texture != nullptr) {
            if (inkOf(e) == Ink{}) {
                SDL_SetTextureColorMod(picture.texture, e.color.r, e.color.g, e.color.b);
            }
            SDL_SetTextureAlphaMod(picture.texture, e.color.a);
            // Copying is several times faster than blending in the software renderer.
            SDL_SetTextureBlendMode(picture.texture, picture.opaque && e.color.a == 255
                                                         ? SDL_BLENDMODE_NONE
                                                         : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer_, picture.texture, &picture.source, &dest);
            return;
        }
    }
    // No sprite, or a picture that could not be had (logged once): a plain rectangle.
    SDL_SetRenderDrawBlendMode(renderer_,
                               e.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, e.color.r, e.color.g, e.color.b, e.color.a);
    // Whole pixels, both edges rounded: the software renderer truncates a float rectangle's
    // corner and size apart, which leaves the last row of a screen-high panel unpainted.
    const SDL_Rect rect = wholePixels(e.dest);
    SDL_RenderFillRect(renderer_, &rect);
}

PictureTexture UiRenderer::pictureOf(const Entry& e) {
    // Drawn at whole pixels so that a copy made at the drawn size is copied, not scaled.
    const SDL_Rect dest = wholePixels(e.dest);
    const Ink ink = inkOf(e);
    return e.parts.empty() ? textures_.picture(e.texture, e.cut, dest.w, dest.h, ink)
                           : textures_.composite(e.texture, e.parts, dest.w, dest.h, ink);
}

Ink UiRenderer::inkOf(const Entry& e) {
    // Pictures made in memory (rounded corners, circles) are cheap to copy again in another
    // colour; one read from its file is not, and a fading tint would read it at every frame.
    if (e.texture && e.texture->hasPixels()) {
        return {e.color.r, e.color.g, e.color.b};
    }
    return {};
}

SDL_FRect UiRenderer::toRenderer(const ui::ScreenPlacement& placement,
                                 const ui::Rect& local) const {
    const ui::Vec2 a = placement.toScreen(local.min());
    const ui::Vec2 b = placement.toScreen(local.max());
    const float bottom = static_cast<float>(viewport_.y + viewport_.h);
    return {viewport_.x + std::min(a.x, b.x), bottom - std::max(a.y, b.y), std::abs(b.x - a.x),
            std::abs(b.y - a.y)};
}

std::optional<SDL_Rect> UiRenderer::toRendererClip(const std::optional<ui::Rect>& clip) const {
    if (!clip) {
        return std::nullopt;
    }
    // Whole pixels whose centres lie inside the rectangle.
    const float bottom = static_cast<float>(viewport_.y + viewport_.h);
    const int left = viewport_.x + static_cast<int>(std::lround(clip->xMin()));
    const int right = viewport_.x + static_cast<int>(std::lround(clip->xMax()));
    const int top = static_cast<int>(std::lround(bottom - clip->yMax()));
    const int low = static_cast<int>(std::lround(bottom - clip->yMin()));
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, low - top)};
}

}  // namespace player
