#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_ttf.h>

namespace engine {

/// Faces of the text font family.
enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline FontStyle fontStyleOf(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

/// Metrics of one glyph in pixels of its face. The ink box follows the font convention:
/// x from the pen position, y upward from the baseline.
struct GlyphMetrics {
    float advance = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
};

/// One font file opened at one pixel size, with its glyph metrics and kerning cached.
///
/// Asking SDL_ttf for a glyph's metrics is slow, so each code point and each kerning pair is
/// asked once per face and kept for the face's lifetime. A face whose file could not be opened
/// is a stand-in with fixed proportions (advance 0.6, ascent 0.8, descent 0.2, line height 1.2
/// of the size), so that layout still gives usable boxes.
///
/// Not thread-safe: use it on the main thread. Lives inside its FontLibrary.
class FontFace {
public:
    /// Opens `file` at `pixelSize` (>= 1). On failure the face is the stand-in and
    /// openError() says why.
    FontFace(const std::filesystem::path& file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return pixelSize_; }
    /// Pixels from the top of a line to its baseline.
    float ascent() const { return ascent_; }
    /// Pixels from the baseline down to the lowest descender (>= 0).
    float descent() const { return descent_; }
    /// Recommended pixels from one baseline to the next.
    float lineHeight() const { return lineHeight_; }

    /// Metrics of a code point; a code point the font lacks gives its missing-glyph box.
    /// The reference stays valid for the face's lifetime.
    const GlyphMetrics& glyph(char32_t c);
    /// Pixels to add to the pen between `previous` and `c` (usually 0 or negative).
    float kerning(char32_t previous, char32_t c);

    /// The SDL_ttf font for drawing, or nullptr for the stand-in. Owned by the face.
    TTF_Font* handle() const { return font_.get(); }
    bool isStandIn() const { return !font_; }
    const std::string& openError() const { return openError_; }

private:
    struct CloseFont {
        void operator()(TTF_Font* font) const;
    };

    GlyphMetrics measure(char32_t c) const;

    static constexpr std::size_t DirectGlyphs = 256;   // Latin-1 in a flat table
    static constexpr std::size_t DirectKerning = 128;  // ASCII pairs in a flat table
    static constexpr std::int16_t UnknownKerning = INT16_MIN;

    std::unique_ptr<TTF_Font, CloseFont> font_;
    std::string openError_;
    int pixelSize_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
    bool hasKerning_ = false;
    std::array<GlyphMetrics, DirectGlyphs> directGlyphs_{};
    std::array<bool, DirectGlyphs> directKnown_{};
    std::unordered_map<char32_t, GlyphMetrics> otherGlyphs_;
    std::vector<std::int16_t> directKerning_;
    std::unordered_map<std::uint64_t, float> otherKerning_;
};

}  // namespace engine
