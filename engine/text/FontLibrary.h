#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/FontFace.h"
#include "engine/text/TtfRuntime.h"

namespace engine {

/// Where the text font's four faces are looked for: each file name (indexed by FontStyle) is
/// tried in every directory in order, the first existing file wins.
struct FontFiles {
    std::array<std::string, 4> fileNames{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                         "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
    std::vector<std::filesystem::path> directories{};

    /// DejaVu Sans from `contentDirectory`/fonts, then from the system's DejaVu folder.
    static FontFiles standard(const std::filesystem::path& contentDirectory);
    /// `standard` on the game's own content folder (engine/core/ContentDirectory.h). The game
    /// carries its faces there, so it draws alike whatever fonts a machine has and wherever
    /// it is started.
    static FontFiles ofGame();
};

/// The text font: opens faces on demand and keeps them, with their metric caches, for its
/// lifetime.
///
/// Font sizes are canvas units. A face is opened at the size rounded to whole pixels (at least
/// 1); layout scales its metrics by size / pixelSize, so a fractional size measures like the
/// nearest whole one, stretched.
///
/// A missing bold, italic or bold-italic file falls back to the regular file; a missing regular
/// file leaves every face a stand-in (FontFace). Each missing file is logged once as a warning,
/// a font that cannot be opened as an error, with the file as the context.
///
/// Holds its own TtfRuntime (TTF_Init/TTF_Quit). Not thread-safe: main thread only.
class FontLibrary {
public:
    FontLibrary(Log& log, FontFiles files);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    /// The face of `style` at `pixelSize` (clamped to 1..MaxPixelSize). The reference stays
    /// valid for the library's lifetime.
    FontFace& face(FontStyle style, int pixelSize);
    /// The pixel size a face is opened at for a size in canvas units.
    static int pixelSizeFor(float size);

    /// The file that serves `style`, empty when there is none.
    const std::filesystem::path& fileOf(FontStyle style) const {
        return files_[static_cast<std::size_t>(style)];
    }

    static constexpr int MaxPixelSize = 2048;

private:
    Log& log_;
    TtfRuntime runtime_;  // declared before faces_: fonts close before TTF_Quit
    std::array<std::filesystem::path, 4> files_;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces_;
};

}  // namespace engine
