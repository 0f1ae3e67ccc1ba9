/*
 * Settles which file serves each style once, at construction, then opens faces only when they are
 * asked for and caches them by style and clamped pixel size. A style's path stays empty only when
 * neither its own file nor the regular one was found.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/ContentDirectory.h"

namespace engine {
namespace {

constexpr const char* StyleNames[] = {"regular", "bold", "italic", "bold-italic"};

}  // namespace

FontFiles FontFiles::standard(const std::filesystem::path& contentDirectory) {
    FontFiles files;
    files.directories = {contentDirectory / "fonts", "/usr/share/fonts/truetype/dejavu"};
    return files;
}

FontFiles FontFiles::ofGame() {
    return standard(contentDirectory());
}

FontLibrary::FontLibrary(Log& log, FontFiles files) : log_(log) {
    if (!runtime_.ok()) {
        log_.error(std::string("cannot start the font library: ") + runtime_.error(),
                   "FontLibrary");
    }
    for (std::size_t style = 0; style < files_.size(); ++style) {
        for (const std::filesystem::path& directory : files.directories) {
            std::filesystem::path candidate = directory / files.fileNames[style];
            // With the error code overload, a directory that cannot be examined counts as not
            // having the file instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                files_[style] = candidate;
                break;
            }
        }
        if (files_[style].empty()) {
            log_.warning(std::string("no ") + StyleNames[style] + " font file found; using " +
                             (style == 0 ? "a stand-in" : "regular"),
                         files.fileNames[style]);
        }
    }
    for (std::size_t style = 1; style < files_.size(); ++style) {
        // Only the path is shared: faces are keyed by style, so bold and regular at 16 pixels are
        // still two faces.
        if (files_[style].empty()) {
            files_[style] = files_[0];
        }
    }
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::pixelSizeFor(float size) {
    // Written as a negation so that NaN also gives 1.
    if (!(size >= 1.0f)) {
        return 1;
    }
    // Tested before rounding, so a huge or infinite size never reaches lround; below it, 12.5
    // becomes 13.
    if (size >= static_cast<float>(MaxPixelSize)) {
        return MaxPixelSize;
    }
    return static_cast<int>(std::lround(size));
}

FontFace& FontLibrary::face(FontStyle style, int pixelSize) {
    // Clamping before the key is built lets sizes 0 and 1 share one face.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end()) {
        return *it->second;
    }
    const std::filesystem::path& file = fileOf(style);
    auto face = std::make_unique<FontFace>(file, pixelSize);
    if (face->isStandIn() && !file.empty()) {
        log_.error("cannot open font: " + face->openError(), file.string());
    }
    return *faces_.emplace(key, std::move(face)).first->second;
}

}  // namespace engine
