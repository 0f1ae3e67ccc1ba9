#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/TextGeometry.h"

namespace engine {

/// One picture of a sprite sheet: its name, its index in the sheet and where it lies on the
/// sheet's texture.
struct SpriteGlyph {
    std::string name{};
    int index = 0;
    PixelRect rect{};
};

/// A sprite sheet for inline pictures in rich text: one texture and the named rectangles on it.
///
/// The asset is plain data; loading the texture is the renderer's business (texturePath names
/// the file, textureWidth × textureHeight is its size in pixels). Labels share a sheet through
/// shared_ptr<const SpriteSheetAsset>, so a sheet lives as long as some label or layout uses it.
class SpriteSheetAsset {
public:
    SpriteSheetAsset() = default;
    SpriteSheetAsset(std::string name, std::string texturePath, int textureWidth,
                     int textureHeight);

    const std::string& name() const { return name_; }
    const std::string& texturePath() const { return texturePath_; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }

    /// Adds a picture. `index` < 0 gives it the next free index (one past the highest so far).
    /// A second picture with a name or index already present replaces nothing: lookups keep
    /// finding the first one. Returns the index the picture got.
    int addGlyph(std::string name, PixelRect rect, int index = -1);

    /// Pictures in the order they were added. Valid until the next addGlyph.
    const std::vector<SpriteGlyph>& glyphs() const { return glyphs_; }

    /// The picture with this exact name (case counts), or nullptr. Valid until the next addGlyph.
    const SpriteGlyph* findByName(std::string_view name) const;
    /// The picture with this index, or nullptr. Valid until the next addGlyph.
    const SpriteGlyph* findByIndex(int index) const;

private:
    std::string name_;
    std::string texturePath_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int nextIndex_ = 0;
    std::vector<SpriteGlyph> glyphs_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<int, std::size_t> byIndex_;
};

/// Finds a sprite sheet by its name for a `<sprite="name" ...>` tag; gives nullptr when there is
/// no such sheet. Called only while markup is parsed, on the caller's thread.
using SpriteSheetResolver =
    std::function<std::shared_ptr<const SpriteSheetAsset>(std::string_view name)>;

/// The sprite sheets a label can draw from: its default sheet (for tags that name no sheet;
/// may be empty) and a resolver for the others (may be empty).
struct SpriteSheetSource {
    std::shared_ptr<const SpriteSheetAsset> defaultSheet{};
    SpriteSheetResolver resolver{};
};

}  // namespace engine
