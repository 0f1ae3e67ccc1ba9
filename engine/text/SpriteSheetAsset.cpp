/*
 * Keeps pictures in the order added, with two maps from name and index to positions in that
 * vector. Positions stay right when the vector reallocates, which pointers would not.
 */
#include "engine/text/SpriteSheetAsset.h"

#include <algorithm>
#include <limits>

namespace engine {

SpriteSheetAsset::SpriteSheetAsset(std::string name, std::string texturePath, int textureWidth,
                                   int textureHeight)
    : name_(std::move(name)),
      texturePath_(std::move(texturePath)),
      textureWidth_(textureWidth),
      textureHeight_(textureHeight) {}

int SpriteSheetAsset::addGlyph(std::string name, PixelRect rect, int index) {
    if (index < 0) {
        index = nextIndex_;
    }
    // Guards index + 1 against overflow at the largest int.
    if (index < std::numeric_limits<int>::max()) {
        // A lower explicit index never pulls the counter back: after 7, adding 3 leaves it at 8.
        nextIndex_ = std::max(nextIndex_, index + 1);
    }
    std::size_t position = glyphs_.size();
    // Must come before the name is moved into the glyph below.
    byName_.try_emplace(name, position);
    byIndex_.try_emplace(index, position);
    glyphs_.push_back({std::move(name), index, rect});
    return index;
}

const SpriteGlyph* SpriteSheetAsset::findByName(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &glyphs_[it->second];
}

const SpriteGlyph* SpriteSheetAsset::findByIndex(int index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : &glyphs_[it->second];
}

}  // namespace engine
