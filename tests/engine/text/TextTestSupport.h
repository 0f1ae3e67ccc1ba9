#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/text/FontLibrary.h"
#include "engine/text/SpriteSheetAsset.h"

namespace engine::testing {

inline std::filesystem::path sourceDirectory() {
    const char* dir = std::getenv("PHONESTORY_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

/// The game's own faces and no others, so that a test needing a font cannot pass only because
/// a machine happens to have the system's DejaVu files.
inline FontFiles standardFonts() {
    FontFiles files;
    files.directories = {sourceDirectory() / "content" / "fonts"};
    return files;
}

/// A sheet "emoji" of 64×48 pixels: "smile" (index 0) and "heart" (index 1), each 32×32, and
/// "wide" (index 7), 64×16.
inline std::shared_ptr<SpriteSheetAsset> emojiSheet() {
    auto sheet = std::make_shared<SpriteSheetAsset>("emoji", "Sprite Assets/emoji.png", 64, 48);
    sheet->addGlyph("smile", {0, 0, 32, 32});
    sheet->addGlyph("heart", {32, 0, 32, 32});
    sheet->addGlyph("wide", {0, 32, 64, 16}, 7);
    return sheet;
}

/// A sheet "icons" with one picture "star" at (4, 8), 16×16.
inline std::shared_ptr<SpriteSheetAsset> iconSheet() {
    auto sheet = std::make_shared<SpriteSheetAsset>("icons", "Sprite Assets/icons.png", 32, 32);
    sheet->addGlyph("star", {4, 8, 16, 16});
    return sheet;
}

/// The emoji sheet as default and the icon sheet reachable by name.
inline SpriteSheetSource standardSheets() {
    std::shared_ptr<const SpriteSheetAsset> icons = iconSheet();
    return {emojiSheet(),
            [icons](std::string_view name) { return name == "icons" ? icons : nullptr; }};
}

}  // namespace engine::testing
