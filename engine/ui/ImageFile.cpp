/*
 * Turns picture files into textures and sprites, putting off the decoding where a header is
 * enough. `openTextureFile` asks `readImageSize` for the dimensions and creates a texture without
 * pixels; when no size comes back it falls through to `loadTextureFile`, which decodes the whole
 * file. `addSpriteFile` builds on that and registers the sprite only once every step has
 * succeeded.
 */
#include "engine/ui/ImageFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/ui/Resources.h"

namespace engine::ui {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::shared_ptr<const Texture> loadTextureFile(const std::filesystem::path& path, Log& log) {
    const std::string where = path.string();
    Surface loaded(IMG_Load(where.c_str()));
    if (!loaded) {
        log.error(fmt::format("image file could not be read: {}", IMG_GetError()), where);
        return nullptr;
    }
    // Converted straight into the texture's pixels: a phone-sized picture is megabytes, and
    // a copy of it in between would add to the peak.
    const int w = loaded->w;
    const int h = loaded->h;
    // The cast comes first so that the whole product is computed in size_t, not in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // This surface borrows the vector's memory and does not free it, so `pixels` must not be
    // resized or moved while `rgba` lives. The pitch of w * 4 means rows without padding.
    Surface rgba(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    // With blending on, the blit would mix the picture into the zeroed pixels and darken
    // translucent colours; switched off, it copies colour and alpha unchanged.
    if (!rgba || SDL_SetSurfaceBlendMode(loaded.get(), SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(loaded.get(), nullptr, rgba.get(), nullptr) != 0) {
        log.error(fmt::format("image file could not be converted: {}", SDL_GetError()), where);
        return nullptr;
    }
    // The borrowing surface goes before its memory is moved away, and the decoded one before the
    // texture is made, so neither outlives its use.
    rgba.reset();
    loaded.reset();
    auto texture = Texture::create(path.stem().string(), w, h, std::move(pixels), where);
    if (!texture) {
        log.error("image file holds an empty picture", where);
    }
    return texture;
}

namespace {
// The first byte is the most significant: 0x01 0x2C gives 1 * 256 + 44 = 300.
std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

std::optional<ImageSize> positive(std::uint32_t width, std::uint32_t height) {
    // Sizes past what a texture can hold count as unreadable.
    constexpr std::uint32_t Largest = 1u << 15;
    // Checked while still unsigned, so a huge header value cannot turn into a negative int; 32768
    // itself is accepted.
    if (width == 0 || height == 0 || width > Largest || height > Largest) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageSize> pngSize(std::FILE* file) {
    // Signature (8 bytes), then the IHDR chunk: length, type, width, height.
    unsigned char head[24];
    // The caller has already read two bytes, and the offsets below count from the start of the
    // file: the chunk type at 12, the width at 16, the height at 20.
    std::rewind(file);
    if (std::fread(head, 1, sizeof head, file) != sizeof head ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return positive(bigEndian(head + 16, 4), bigEndian(head + 20, 4));
}

// Must be entered just after the two-byte start marker, where the caller's read of the magic
// leaves the file; unlike `pngSize` it does not rewind.
std::optional<ImageSize> jpegSize(std::FILE* file) {
    // Segments follow the start marker: 0xFF, a marker byte, a 2-byte length (itself
    // included). A start-of-frame segment holds the precision, the height and the width.
    for (;;) {
        int c = std::fgetc(file);
        if (c != 0xFF) {
            return std::nullopt;
        }
        // A marker may be preceded by any number of 0xFF fill bytes; the loop ends on the marker
        // byte itself or on EOF.
        while (c == 0xFF) {
            c = std::fgetc(file);
        }
        if (c == EOF || c == 0xD9 || c == 0xDA) {
            return std::nullopt;  // end of image or start of scan before any frame
        }
        unsigned char length[2];
        if (std::fread(length, 1, 2, file) != 2) {
            return std::nullopt;
        }
        const std::uint32_t size = bigEndian(length, 2);
        // 0xC4, 0xC8 and 0xCC lie within the range but do not start a frame: they mark Huffman
        // tables, a reserved code and arithmetic coding conditioning.
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            unsigned char sof[5];
            if (std::fread(sof, 1, sizeof sof, file) != sizeof sof) {
                return std::nullopt;
            }
            // The height is stored before the width, hence the later bytes are passed first.
            return positive(bigEndian(sof + 3, 2), bigEndian(sof + 1, 2));
        }
        // The length counts its own two bytes, already read: a length of 16 skips 14 more. Less
        // than 2 would seek backwards and is refused.
        if (size < 2 || std::fseek(file, static_cast<long>(size) - 2, SEEK_CUR) != 0) {
            return std::nullopt;
        }
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

std::optional<ImageSize> readImageSize(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    unsigned char magic[2];
    if (std::fread(magic, 1, 2, file.get()) != 2) {
        return std::nullopt;
    }
    if (magic[0] == 0x89 && magic[1] == 'P') {
        return pngSize(file.get());
    }
    if (magic[0] == 0xFF && magic[1] == 0xD8) {
        return jpegSize(file.get());
    }
    return std::nullopt;
}

std::shared_ptr<const Texture> openTextureFile(const std::filesystem::path& path, Log& log) {
    // Pictures wait on disk until they are shown: a scene's gallery is most of its memory.
    if (const auto size = readImageSize(path)) {
        return Texture::create(path.stem().string(), size->width, size->height, {}, path.string());
    }
    // A missing file also ends up here, since `readImageSize` logs nothing; the failed decode then
    // reports it.
    return loadTextureFile(path, log);
}

std::shared_ptr<const Sprite> addSpriteFile(Resources& resources, std::string_view resourcePath,
                                            const std::filesystem::path& path, Log& log, Vec2 pivot,
                                            float pixelsPerUnit) {
    auto texture = openTextureFile(path, log);
    if (!texture) {
        return nullptr;
    }
    std::shared_ptr<const Sprite> sprite = Sprite::fromTexture(texture, pivot, pixelsPerUnit);
    if (!sprite) {
        log.error("image file gives no sprite: pixels per unit must be positive", path.string());
        return nullptr;
    }
    resources.addSprite(resourcePath, sprite);
    return sprite;
}

}  // namespace engine::ui
