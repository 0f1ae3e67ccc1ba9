#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/ui/Texture.h"
#include "player/SdlHandles.h"

namespace player {

/// A picture ready to draw: an SDL texture and the rectangle of it that shows the sprite's cut.
struct PictureTexture {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    /// Every pixel of the copy is opaque: drawn without a tint's alpha it may be copied, not
    /// blended.
    bool opaque = false;
};

/// The colour a copy's pixels are multiplied by (alpha unused); white leaves them as they are.
/// Drawn through a colour modulation, the software renderer blends pixel by pixel in its
/// slowest way: a tint kept in the copy leaves it the fast one.
struct Ink {
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    bool operator==(const Ink&) const = default;
};

/// One part of a composite: a cut of a texture (texture pixels) drawn over a rectangle of the
/// composite (pixels from its top-left corner).
struct SlicePart {
    SDL_Rect source{};
    SDL_Rect dest{};
};

/// The renderer's copies of pictures: one SDL texture per UI texture and ink, made when the
/// picture is first drawn and at the size it is drawn (at most about 1.3 phone screens large);
/// one per sliced image's size and ink (composite); and one per image file of a sprite sheet.
/// Copies are kept in the window's pixel order (ARGB), which the software renderer copies and
/// blends fastest.
///
/// A UI texture without pixels is read from its file then; the file's pixels are let go once
/// the copy is made. A copy drawn larger later is made again at the larger size, once; drawn
/// smaller, the renderer shrinks it as it draws. Copies not drawn in the current frame are let
/// go, least recently drawn first, while all copies together hold more than `budgetBytes`.
///
/// Without a renderer (until attach()) copies are made in memory in the same way and give no
/// texture; each becomes one when it is first asked for after attach(). So the copies a first
/// frame draws can be made while the window that has the renderer still opens.
///
/// A picture that cannot be had logs one error and gives null from then on. The renderer and
/// the log must outlive the cache. One thread at a time; the renderer's thread once attached.
class TextureCache {
public:
    /// Four phone screens of pictures: the viewer's neighbours stay, a whole gallery's full
    /// pictures do not.
    static constexpr std::size_t DefaultBudgetBytes = std::size_t{8} << 20;

    /// Relative file paths are read from `baseDirectory`.
    /// `renderer` may be null: see attach().
    TextureCache(SDL_Renderer* renderer, engine::Log& log, std::filesystem::path baseDirectory,
                 std::size_t budgetBytes = DefaultBudgetBytes);

    /// Gives the cache its renderer (once; it has none yet).
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }
    /// Where errors are logged from now on; `log` must outlive the cache or the next call.
    void setLog(engine::Log& log) { log_ = &log; }

    /// The copy of `cut` (texture pixels) of a UI texture for drawing it `width` × `height`
    /// renderer pixels, its colours multiplied by `ink`; a null texture for a null UI texture
    /// or one that cannot be had, and without a renderer. Valid until the next endFrame().
    PictureTexture picture(const std::shared_ptr<const engine::ui::Texture>& texture,
                           const SDL_Rect& cut, int width, int height, Ink ink = {});
    /// The parts of a sliced image put together at `width` × `height` pixels, made once for
    /// each texture, size and set of parts; a null texture when it cannot be had or would be
    /// larger than a copy may be. Valid until the next endFrame().
    PictureTexture composite(const std::shared_ptr<const engine::ui::Texture>& texture,
                             const std::vector<SlicePart>& parts, int width, int height,
                             Ink ink = {});
    /// Whether the copy of a UI texture in `ink` is known to be wholly opaque (false until it
    /// is made).
    bool knownOpaque(const engine::ui::Texture* texture, Ink ink = {}) const;
    /// The SDL texture of an image file; null when it cannot be read, and without a renderer.
    /// Valid for the cache's lifetime.
    SDL_Texture* file(const std::string& path);

    /// Pictures decoded ahead (textures with pixels, carrying the path of the file they were
    /// read from): the next copy of a texture of that file is made from them instead of reading
    /// it. Those not used by the end of the next frame are let go.
    void adoptDecoded(std::vector<std::shared_ptr<const engine::ui::Texture>> decoded);
    /// The same for pictures still being decoded: their end is waited for when the first copy
    /// of a texture without pixels is made, or at the end of the frame.
    void adoptDecoded(
        std::future<std::vector<std::shared_ptr<const engine::ui::Texture>>> decoding);
    /// The file a texture without pixels is read from: its path, under `baseDirectory` when
    /// relative.
    static std::filesystem::path fileOf(const engine::ui::Texture& texture,
                                        const std::filesystem::path& baseDirectory);

    /// Ends a frame: drops copies of UI textures that are gone and keeps the budget.
    void endFrame();
    std::size_t size() const { return copies_.size() + files_.size(); }
    /// Bytes of pixels the copies of UI textures hold.
    std::size_t bytes() const { return bytes_; }
    /// Copies made (or tried) so far.
    int decodes() const { return decodes_; }

private:
    struct Entry {
        std::weak_ptr<const engine::ui::Texture> source;
        TextureHandle texture;
        /// The copy made without a renderer, until it becomes the texture.
        SurfaceHandle pending;
        int width = 0;  // of the copy
        int height = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
        bool failed = false;
        bool made() const { return texture || pending; }
    };
    /// The key of a texture's copy; composites have keys of their own in the same table.
    static std::uint64_t copyKey(const engine::ui::Texture* texture, Ink ink);
    /// The entry of `key` for `texture`, made when missing or left by a gone texture.
    Entry& entryOf(std::uint64_t key, const std::shared_ptr<const engine::ui::Texture>& texture);
    /// The texture itself when it has pixels, else its file read; null after a logged error.
    std::shared_ptr<const engine::ui::Texture> pixelsOf(
        const std::shared_ptr<const engine::ui::Texture>& texture);
    void make(const std::shared_ptr<const engine::ui::Texture>& texture, int width, int height,
              Ink ink, Entry& entry);
    /// Makes `sized` the entry's copy; marks the entry failed when there is none.
    void store(SurfaceHandle sized, const engine::ui::Texture& texture, Ink ink, Entry& entry);
    /// A texture of RGBA pixels in `ink`; `opaque` tells whether every pixel is.
    TextureHandle upload(const SDL_Surface& rgba, const std::string& name, Ink ink, bool& opaque);
    /// The copy a texture made without a renderer, converted already: nothing is left to do
    /// but to copy its pixels.
    SurfaceHandle convert(const SDL_Surface& rgba, const std::string& name, Ink ink, bool& opaque);
    /// Makes the entry's pending copy its texture; false (the entry failed) when it cannot.
    bool uploadPending(Entry& entry, const std::string& name);
    /// A texture for ARGB pixels, blended and scaled smoothly.
    TextureHandle newTexture(int width, int height);
    /// Takes the pictures of adoptDecoded's future, once their decoding ended.
    void takeDecoding();

    SDL_Renderer* renderer_;
    engine::Log* log_;
    std::filesystem::path base_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    int decodes_ = 0;
    std::unordered_map<std::uint64_t, Entry> copies_;
    std::unordered_map<std::string, TextureHandle> files_;
    /// adoptDecoded's pictures by file, until used or the end of the next frame.
    std::unordered_map<std::string, std::shared_ptr<const engine::ui::Texture>> decoded_;
    std::future<std::vector<std::shared_ptr<const engine::ui::Texture>>> decoding_;
};

}  // namespace player
