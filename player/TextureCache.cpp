/*
 * Turns pictures into renderer textures at roughly the size they are drawn, keeps them between
 * frames and drops them under a memory budget. A request finds its entry by texture and ink, and
 * if there is no copy or too small a one, takes pixels from the texture, from pictures decoded
 * ahead or from the file, scales them and converts them to ARGB. Without a renderer the converted
 * copy waits as a surface and is uploaded at the first request that has one. endFrame() must close
 * each frame: it advances the clock that ages the copies and is where the budget is enforced.
 */
#include "player/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/core.h>

#include "engine/ui/ImageFile.h"
#include "player/DamageRegion.h"
#include "player/Fingerprint.h"

namespace player {

namespace {
/// The most pixels one copy holds (about 1.3 phone screens).
constexpr double MaxCopyPixels = 700000.0;

/// The picture scaled to `width` × `height`: halved while it is more than twice as large, so
/// every pixel of the picture counts in the result, then stretched to the size.
SurfaceHandle scaled(SDL_Surface& picture, int width, int height) {
    SurfaceHandle current;
    SDL_Surface* from = &picture;
    // Halving stops once either side would fall below the target. From 1000 × 800 to 200 × 150 it
    // passes 500 × 400 and 250 × 200, and the last stretch covers the rest.
    while (from->w >= 2 * width && from->h >= 2 * height) {
        SurfaceHandle half(SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32,
                                                          SDL_PIXELFORMAT_RGBA32));
        if (!half || SDL_SoftStretchLinear(from, nullptr, half.get(), nullptr) != 0) {
            return nullptr;
        }
        // The assignment frees the previous half, which the source pointer may still refer to, so
        // the pointer is moved on at once.
        current = std::move(half);
        from = current.get();
    }
    // The picture itself belongs to the caller and cannot be returned, so a size that already fits
    // counts only for a surface made here.
    if (from->w == width && from->h == height && current) {
        return current;
    }
    SurfaceHandle out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out || SDL_SoftStretchLinear(from, nullptr, out.get(), nullptr) != 0) {
        return nullptr;
    }
    return out;
}

/// A surface over a texture's pixels (not copied; valid as long as the texture).
SurfaceHandle surfaceOf(const engine::ui::Texture& pixels) {
    // SDL takes a writable pointer, but these surfaces serve only as sources. Freeing one leaves
    // the pixels alone, since SDL does not own memory handed to it this way.
    return SurfaceHandle(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.pixels().data()), pixels.width(), pixels.height(), 32,
        pixels.width() * 4, SDL_PIXELFORMAT_RGBA32));
}

/// Copies RGBA pixels into ARGB ones at `argb`, their colours multiplied by `ink` as the
/// renderer's colour modulation does; gives whether every pixel is opaque. One pass, byte by
/// byte so that it holds on any byte order, written so that the compiler makes it wide: a
/// phone screen's wallpaper is two megabytes.
bool convertInto(const SDL_Surface& rgba, void* argb, int pitch, Ink ink) {
    const bool tinted = !(ink == Ink{});
    // Collects all alpha values with a bitwise and: it stays 0xff only if each pixel has 255, and
    // a single 254 clears a bit for good.
    std::uint32_t alpha = 0xff;
    for (int y = 0; y < rgba.h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(rgba.pixels) + y * rgba.pitch;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb) + y * pitch);
        if (tinted) {
            for (int x = 0; x < rgba.w; ++x) {
                // Integer division rounds down: 200 under an ink of 128 gives 25600 / 255 = 100.
                const std::uint32_t r = from[x * 4] * ink.r / 255u;
                const std::uint32_t g = from[x * 4 + 1] * ink.g / 255u;
                const std::uint32_t b = from[x * 4 + 2] * ink.b / 255u;
                const std::uint32_t a = from[x * 4 + 3];
                alpha &= a;
                to[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
            continue;
        }
        for (int x = 0; x < rgba.w; ++x) {
            const std::uint32_t a = from[x * 4 + 3];
            alpha &= a;
            to[x] = (a << 24) | (std::uint32_t{from[x * 4]} << 16) |
                    (std::uint32_t{from[x * 4 + 1]} << 8) | from[x * 4 + 2];
        }
    }
    return alpha == 0xff;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, engine::Log& log,
                           std::filesystem::path baseDirectory, std::size_t budgetBytes)
    : renderer_(renderer), log_(&log), base_(std::move(baseDirectory)), budget_(budgetBytes) {}

// Gives a texture and the part of it that stands for `cut`. The pointer belongs to the cache and
// lasts only until the copy is remade with a larger size or dropped, so it should be fetched again
// for each draw.
PictureTexture TextureCache::picture(const std::shared_ptr<const engine::ui::Texture>& texture,
                                     const SDL_Rect& cut, int width, int height, Ink ink) {
    if (!texture || width <= 0 || height <= 0 || cut.w <= 0 || cut.h <= 0) {
        return {};
    }
    Entry& entry = entryOf(copyKey(texture.get(), ink), texture);
    // A failure is remembered in the entry, so a broken picture is not decoded and logged again at
    // every frame.
    if (entry.failed) {
        return {};
    }
    // Whole pixels copy the same under any clipping, scaled ones may not: the copy is made at
    // the drawn size, up to a bound that keeps a zoomed picture from taking all memory.
    double wantW = static_cast<double>(width) * texture->width() / cut.w;
    double wantH = static_cast<double>(height) * texture->height() / cut.h;
    if (wantW * wantH > MaxCopyPixels) {
        // The square root spreads the reduction over both sides and keeps the proportions: 2000 ×
        // 1400 is four times the bound, so each side is halved to 1000 × 700.
        const double shrink = std::sqrt(MaxCopyPixels / (wantW * wantH));
        wantW *= shrink;
        wantH *= shrink;
    }
    const int copyW = std::max(1, static_cast<int>(std::lround(wantW)));
    const int copyH = std::max(1, static_cast<int>(std::lround(wantH)));
    // Only a copy that is too small is remade, and neither side shrinks: 300 × 200 followed by a
    // wish for 200 × 400 makes 300 × 400. A picture drawn at two sizes in one frame thus settles
    // on one copy instead of being remade at each draw.
    if (!entry.made() || entry.width < copyW || entry.height < copyH) {
        make(texture, std::max(copyW, entry.width), std::max(copyH, entry.height), ink, entry);
        if (!entry.made()) {
            return {};
        }
    }
    // With no renderer yet the result is empty, but the work is kept: the copy waits in the entry
    // for a later call.
    if (!entry.texture && (renderer_ == nullptr || !uploadPending(entry, texture->name()))) {
        return {};
    }
    const double fx = static_cast<double>(entry.width) / texture->width();
    const double fy = static_cast<double>(entry.height) / texture->height();
    const int x = static_cast<int>(std::lround(cut.x * fx));
    const int y = static_cast<int>(std::lround(cut.y * fy));
    // Both edges are rounded, not the width, so neighbouring cuts meet without a gap or overlap.
    // At a factor of 0.75, a cut from 10 to 21 lands on 8 to 16, and a cut starting at 21 starts
    // at 16. A very thin cut still gets one pixel.
    const int right = static_cast<int>(std::lround((cut.x + cut.w) * fx));
    const int bottom = static_cast<int>(std::lround((cut.y + cut.h) * fy));
    return {
        entry.texture.get(), {x, y, std::max(1, right - x), std::max(1, bottom - y)}, entry.opaque};
}

// Only looks, without making a copy or marking it as used. False can also mean that the copy does
// not exist yet, so a caller may rely on true alone.
bool TextureCache::knownOpaque(const engine::ui::Texture* texture, Ink ink) const {
    auto it = copies_.find(copyKey(texture, ink));
    return it != copies_.end() && it->second.made() && it->second.opaque;
}

std::shared_ptr<const engine::ui::Texture> TextureCache::pixelsOf(
    const std::shared_ptr<const engine::ui::Texture>& texture) {
    // Counts every request for pixels, also those met by the texture itself or by a picture
    // decoded ahead.
    ++decodes_;
    if (texture->hasPixels()) {
        return texture;
    }
    if (texture->path().empty()) {
        log_->error(
            fmt::format("[Renderer] texture '{}' has neither pixels nor a file", texture->name()));
        return nullptr;
    }
    const std::filesystem::path file = fileOf(*texture, base_);
    // Waits for a decoding that still runs, since it may hold this very file and reading it again
    // would do the work twice.
    takeDecoding();
    // Taken out of the map, so the full-size pixels are freed once the caller has made its copy.
    if (auto ahead = decoded_.extract(file.string())) {
        return std::move(ahead.mapped());
    }
    return engine::ui::loadTextureFile(file, *log_);
}

void TextureCache::adoptDecoded(std::vector<std::shared_ptr<const engine::ui::Texture>> decoded) {
    for (auto& texture : decoded) {
        if (texture && texture->hasPixels()) {
            // Keyed by the texture's own path, which must equal the resolved file name for
            // pixelsOf() to find it. A second picture with the same path replaces the first.
            decoded_[texture->path()] = std::move(texture);
        }
    }
}

void TextureCache::adoptDecoded(
    std::future<std::vector<std::shared_ptr<const engine::ui::Texture>>> decoding) {
    // An earlier decoding is collected first; assigning over its future would lose the pictures.
    takeDecoding();
    decoding_ = std::move(decoding);
}

void TextureCache::takeDecoding() {
    if (decoding_.valid()) {
        // get() blocks until the result is there and leaves the future invalid, so later calls
        // pass straight through.
        adoptDecoded(decoding_.get());
    }
}

std::filesystem::path TextureCache::fileOf(const engine::ui::Texture& texture,
                                           const std::filesystem::path& baseDirectory) {
    const std::filesystem::path path = texture.path();
    return path.is_relative() ? baseDirectory / path : path;
}

void TextureCache::make(const std::shared_ptr<const engine::ui::Texture>& texture, int width,
                        int height, Ink ink, Entry& entry) {
    // The surface below only borrows these pixels, so this pointer has to live until store() has
    // converted them.
    const auto pixels = pixelsOf(texture);
    SurfaceHandle whole = pixels ? surfaceOf(*pixels) : nullptr;
    if (whole && whole->w == width && whole->h == height) {
        store(std::move(whole), *texture, ink, entry);  // uploaded straight from the pixels
        return;
    }
    SurfaceHandle sized = whole ? scaled(*whole, width, height) : nullptr;
    // Missing pixels are not reported here, because pixelsOf() or the file loader deals with that;
    // only a failed scaling is.
    if (whole && !sized) {
        log_->error(fmt::format("[Renderer] cannot scale '{}' to {}x{}: {}", texture->name(), width,
                                height, SDL_GetError()));
    }
    store(std::move(sized), *texture, ink, entry);
}

// Puts a sized picture into its entry, as a texture when there is a renderer and otherwise as a
// waiting surface. A null `sized` marks the entry as failed.
void TextureCache::store(SurfaceHandle sized, const engine::ui::Texture& texture, Ink ink,
                         Entry& entry) {
    TextureHandle made;
    SurfaceHandle pending;
    bool opaque = false;
    if (sized && renderer_ != nullptr) {
        made = upload(*sized, texture.name(), ink, opaque);
    } else if (sized) {
        pending = convert(*sized, texture.name(), ink, opaque);
    }
    if (!made && !pending) {
        entry.failed = true;  // the reason is logged where it failed
        return;
    }
    // The old copy's bytes leave the total before the new ones enter, so a remade copy is counted
    // once. 500 × 400 counts as 800000 bytes.
    bytes_ -= entry.bytes;
    entry.opaque = opaque;
    entry.texture = std::move(made);
    entry.pending = std::move(pending);
    entry.width = sized->w;
    entry.height = sized->h;
    entry.bytes = static_cast<std::size_t>(sized->w) * static_cast<std::size_t>(sized->h) * 4;
    bytes_ += entry.bytes;
}

PictureTexture TextureCache::composite(const std::shared_ptr<const engine::ui::Texture>& texture,
                                       const std::vector<SlicePart>& parts, int width, int height,
                                       Ink ink) {
    // A size above the bound is refused, not shrunk as in picture(), so the caller needs another
    // way to draw an empty result.
    if (!texture || width <= 0 || height <= 0 ||
        static_cast<double>(width) * height > MaxCopyPixels) {
        return {};
    }
    Fingerprint key;
    // Size and parts belong to the key, so each slicing has its own entry and a resized panel gets
    // a new one. The old one stays until its texture goes or the budget drops it.
    key.add(copyKey(texture.get(), ink)).add(std::string_view("parts")).add(width).add(height);
    for (const SlicePart& p : parts) {
        key.add(p.source.x).add(p.source.y).add(p.source.w).add(p.source.h);
        key.add(p.dest.x).add(p.dest.y).add(p.dest.w).add(p.dest.h);
    }
    Entry& entry = entryOf(key.value(), texture);
    if (!entry.made() && !entry.failed) {
        const auto pixels = pixelsOf(texture);
        SurfaceHandle whole = pixels ? surfaceOf(*pixels) : nullptr;
        // SDL clears a new surface, so whatever no part covers stays transparent.
        SurfaceHandle out(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
        bool ok = whole && out;
        for (const SlicePart& p : parts) {
            if (!ok) {
                break;
            }
            SDL_Rect source = p.source;
            SDL_Rect dest = p.dest;
            // An empty part, such as a border of zero width, counts as done; the first real
            // failure ends the loop and fails the whole composite.
            ok = isEmpty(source) || isEmpty(dest) ||
                 SDL_SoftStretchLinear(whole.get(), &source, out.get(), &dest) == 0;
        }
        if (whole && !ok) {
            log_->error(fmt::format("[Renderer] cannot draw the parts of '{}' at {}x{}: {}",
                                    texture->name(), width, height, SDL_GetError()));
        }
        store(ok ? std::move(out) : nullptr, *texture, ink, entry);
    }
    if (entry.failed ||
        (!entry.texture && (renderer_ == nullptr || !uploadPending(entry, texture->name())))) {
        return {};
    }
    return {entry.texture.get(), {0, 0, entry.width, entry.height}, entry.opaque};
}

TextureHandle TextureCache::upload(const SDL_Surface& rgba, const std::string& name, Ink ink,
                                   bool& opaque) {
    // Kept in the order of the window's pixels: the software renderer blends and copies those
    // by whole words, where a copy of another order is converted pixel by pixel at every draw.
    // Converted straight into the texture's own pixels, so no second copy is ever held.
    TextureHandle out = newTexture(rgba.w, rgba.h);
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = out && SDL_LockTexture(out.get(), nullptr, &pixels, &pitch) == 0;
    if (ok) {
        // The lock's pitch is passed on because a texture's rows may be longer than its width × 4.
        // Every pixel gets written, as a locked texture's old content is undefined.
        opaque = convertInto(rgba, pixels, pitch, ink);
        SDL_UnlockTexture(out.get());
    }
    if (!ok) {
        log_->error(fmt::format("[Renderer] cannot make a texture of {}x{} for '{}': {}", rgba.w,
                                rgba.h, name, SDL_GetError()));
        return nullptr;
    }
    return out;
}

SurfaceHandle TextureCache::convert(const SDL_Surface& rgba, const std::string& name, Ink ink,
                                    bool& opaque) {
    // The same pixel format as newTexture() uses, so the later upload is a plain copy.
    SurfaceHandle out(
        SDL_CreateRGBSurfaceWithFormat(0, rgba.w, rgba.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        log_->error(fmt::format("[Renderer] cannot make a copy of {}x{} for '{}': {}", rgba.w,
                                rgba.h, name, SDL_GetError()));
        return nullptr;
    }
    opaque = convertInto(rgba, out->pixels, out->pitch, ink);
    return out;
}

bool TextureCache::uploadPending(Entry& entry, const std::string& name) {
    // Moved out of the entry, so the surface is freed on return whether the upload works or not.
    // The caller makes sure that a surface is waiting and a renderer is there.
    const SurfaceHandle pending = std::move(entry.pending);
    TextureHandle out = newTexture(pending->w, pending->h);
    if (!out || SDL_UpdateTexture(out.get(), nullptr, pending->pixels, pending->pitch) != 0) {
        log_->error(fmt::format("[Renderer] cannot make a texture of {}x{} for '{}': {}",
                                pending->w, pending->h, name, SDL_GetError()));
        entry.failed = true;
        // The surface is gone, so its bytes leave the total; the entry itself stays to remember
        // the failure.
        bytes_ -= entry.bytes;
        entry.bytes = 0;
        return false;
    }
    entry.texture = std::move(out);
    return true;
}

TextureHandle TextureCache::newTexture(int width, int height) {
    TextureHandle out(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height));
    if (out) {
        SDL_SetTextureBlendMode(out.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.get(), SDL_ScaleModeLinear);
    }
    return out;
}

std::uint64_t TextureCache::copyKey(const engine::ui::Texture* texture, Ink ink) {
    Fingerprint key;
    key.add(texture);
    if (!(ink == Ink{})) {
        // Three bytes packed into one number: r 255, g 128, b 0 gives 255 + 32768 = 33023. The
        // default ink adds nothing, so an untinted copy is keyed by the address alone.
        key.add(ink.r | (ink.g << 8) | (ink.b << 16));
    }
    return key.value();
}

TextureCache::Entry& TextureCache::entryOf(
    std::uint64_t key, const std::shared_ptr<const engine::ui::Texture>& texture) {
    auto it = copies_.find(key);
    // A gone texture's address may have been taken by a new one: compare the owner too.
    if (it != copies_.end() &&
        (it->second.source.owner_before(texture) || texture.owner_before(it->second.source))) {
        bytes_ -= it->second.bytes;
        copies_.erase(it);
        it = copies_.end();
    }
    if (it == copies_.end()) {
        Entry fresh;
        // Held weakly, so the cache does not keep a texture alive; endFrame() notices when it has
        // gone.
        fresh.source = texture;
        it = copies_.emplace(key, std::move(fresh)).first;
    }
    // Marks the entry as used in this frame, which shields it from the budget in endFrame().
    it->second.lastUsed = frame_;
    return it->second;
}

SDL_Texture* TextureCache::file(const std::string& path) {
    if (renderer_ == nullptr) {
        return nullptr;  // not worth making ahead: a sheet is read at its first draw
    }
    auto it = files_.find(path);
    if (it == files_.end()) {
        TextureHandle made;
        std::filesystem::path p = path;
        if (auto read = engine::ui::loadTextureFile(p.is_relative() ? base_ / p : p, *log_)) {
            SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(read->pixels().data()), read->width(), read->height(), 32,
                read->width() * 4, SDL_PIXELFORMAT_RGBA32));
            bool opaque = false;
            if (surface) {
                made = upload(*surface, read->name(), {}, opaque);
            }
        }
        // A null texture is stored as well, so an unreadable sheet is tried once and not at every
        // draw. These textures are outside the byte count, and endFrame() does not drop them.
        it = files_.emplace(path, std::move(made)).first;
    }
    return it->second.get();
}

void TextureCache::endFrame() {
    takeDecoding();
    // Pictures decoded ahead serve one frame; those that nothing asked for by now are freed.
    decoded_.clear();
    std::erase_if(copies_, [this](const auto& entry) {
        if (!entry.second.source.expired()) {
            return false;
        }
        bytes_ -= entry.second.bytes;
        return true;
    });
    if (bytes_ > budget_) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;  // last use, key
        for (const auto& [key, entry] : copies_) {
            // Copies used in this frame stay even if the total remains over budget, as they are
            // likely needed in the next one. Entries without bytes are passed over: dropping them
            // frees nothing and would make a failed picture be tried again.
            if (entry.bytes > 0 && entry.lastUsed < frame_) {
                byAge.emplace_back(entry.lastUsed, key);
            }
        }
        // Oldest use first, with the key breaking ties. At 110 bytes over a budget of 100,
        // dropping an oldest copy of 20 leaves 90, and the loop stops there.
        std::sort(byAge.begin(), byAge.end());
        for (const auto& [age, key] : byAge) {
            if (bytes_ <= budget_) {
                break;
            }
            auto it = copies_.find(key);
            bytes_ -= it->second.bytes;
            copies_.erase(it);
        }
    }
    // Advanced last, since the comparison above needs the number that this frame's requests were
    // stamped with.
    ++frame_;
}

}  // namespace player
