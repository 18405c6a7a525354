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
///
/// Rendering the distance fields from the font files takes a quarter of a second, so the game
/// loads the atlas baked in advance (fonts/atlas.json and fonts/atlas.png among the assets,
/// written by brickloop-fontbake); only the bake and its test read the font files.
class FontAtlas {
public:
    /// Glyph bitmaps are made for this em size; the edge sits at 0.5 and one atlas pixel of
    /// distance is 1/kSpread of the value range.
    static constexpr float kBaseEm = 44.0f;
    static constexpr int kPadding = 6;
    static constexpr int kWidth = 1024, kHeight = 1024;
    /// The baked atlas, as asset paths.
    static constexpr const char* kMetricsAsset = "fonts/atlas.json";
    static constexpr const char* kPixelsAsset = "fonts/atlas.png";

    struct Glyph {
        // In atlas pixels at the base size: the bitmap's size, its offset from the pen on the
        // baseline (y down, as the font tool gives it), and the pen advance.
        float width = 0, height = 0, xoff = 0, yoff = 0, advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool hasBitmap = false;
        bool operator==(const Glyph&) const = default;
    };
    /// One glyph placed on the screen, in pixels with y up.
    struct Quad {
        engine::Rect rect;
        float u0, v0, u1, v1;
    };

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads the two font files and renders the atlas (Latin-1 and a few signs). False, with
    /// `error` set, when a file is missing or is not a font.
    bool Build(const std::string& regularPath, const std::string& boldPath, std::string& error);
    /// Takes the atlas as Bake wrote it: the metrics' JSON text and the PNG's bytes. False, with
    /// `error` naming what is wrong, when either does not hold an atlas of this size.
    bool LoadBaked(const std::string& metricsJson, const std::string& png, std::string& error);
    /// The baked atlas from the game's assets (kMetricsAsset, kPixelsAsset).
    bool LoadAssets(std::string& error);
    /// The atlas as LoadBaked takes it back.
    void Bake(std::string& metricsJson, std::string& png) const;
    bool loaded() const { return loaded_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Lays `text` ('\n' for more lines, UTF-8) out inside `rect` at an em size of `pixelSize`,
    /// with lines 1.2 em apart, as the alignment asks. Pens and baselines snap to whole pixels.
    std::vector<Quad> Layout(const std::string& text, float pixelSize, bool bold,
                             const engine::Rect& rect, engine::Text::Alignment alignment) const;
    /// Width in pixels of the widest line.
    float MeasureWidth(const std::string& text, float pixelSize, bool bold) const;

    /// Where a DejaVu face is for the bake: BRICKLOOP_FONT_DIR, else Debian's fonts-dejavu-core.
    static std::string FindFont(const std::string& fileName);

    /// Both faces' glyphs and kerning are the same (a baked atlas against a built one).
    bool SameAs(const FontAtlas& other) const;

private:
    struct Face {
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint64_t, float>
            kerning;                    ///< (first << 32 | second) -> pixels at base em
        float ascent = 0, descent = 0;  ///< per em, descent negative
        bool operator==(const Face&) const = default;
    };
    bool buildFace(Face& face, const void* info, int& penX, int& penY, int& rowHeight,
                   std::string& error);
    const Glyph* glyph(const Face& face, uint32_t codepoint) const;
    float kerning(const Face& face, uint32_t a, uint32_t b) const;

    Face faces_[2];
    std::vector<uint8_t> pixels_;
    bool loaded_ = false;
};

}  // namespace render
