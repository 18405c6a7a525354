#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace render {

/// The canvas's two faces (regular and bold) as signed-distance glyphs in one atlas, so text
/// stays sharp at any size and pixel density from a single texture. CPU only: the canvas
/// renderer uploads `pixels()`.
class FontAtlas {
public:
    /// Glyph bitmaps are made for this em size; the edge sits at 0.5 and one atlas pixel of
    /// distance is 1/kSpread of the value range.
    static constexpr float kBaseEm = 44.0f;
    static constexpr int kPadding = 6;
    static constexpr int kWidth = 1024, kHeight = 1024;

    struct Glyph {
        // In atlas pixels at the base size: the bitmap's size, its offset from the pen on the
        // baseline (y down, as the font tool gives it), and the pen advance.
        float width = 0, height = 0, xoff = 0, yoff = 0, advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool hasBitmap = false;
    };
    /// One glyph placed on the screen, in pixels with y up.
    struct Quad {
        engine::Rect rect;
        float u0, v0, u1, v1;
    };

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads the two font files and builds the atlas (Latin-1). False, with `error` set, when a
    /// file is missing or is not a font.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool loaded() const { return loaded_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Lays `text` ('\n' for more lines, UTF-8) out inside `rect` at an em size of `pixelSize`,
    /// with lines 1.2 em apart, as the alignment asks. Pens and baselines snap to whole pixels.
    std::vector<Quad> Layout(const std::string& text, float pixelSize, bool bold,
                             const engine::Rect& rect, engine::Text::Alignment alignment) const;
    /// Width in pixels of the widest line.
    float MeasureWidth(const std::string& text, float pixelSize, bool bold) const;

    /// Where the DejaVu faces are: BRICKLOOP_FONT_DIR, the game's assets, then the system.
    static std::string FindFont(const std::string& fileName);

private:
    struct Face {
        std::vector<uint8_t> data;
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0;  ///< per em, descent negative
        const void* info = nullptr;     ///< stbtt_fontinfo, owned by the atlas
        float emScale = 0;              ///< font units to pixels at the base em
    };
    bool buildFace(Face& face, int& penX, int& penY, int& rowHeight, std::string& error);
    const Glyph* glyph(const Face& face, uint32_t codepoint) const;
    float kerning(const Face& face, uint32_t a, uint32_t b) const;

    Face faces_[2];
    std::vector<std::vector<uint8_t>> infos_;
    std::vector<uint8_t> pixels_;
    bool loaded_ = false;
};

}  // namespace render
