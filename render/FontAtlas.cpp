#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/io/Resources.h"

namespace render {

namespace {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            n = 4;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

}  // namespace

std::string FontAtlas::FindFont(const std::string& fileName) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("BRICKLOOP_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (const std::string& d : dirs)
        if (exists(d + "/" + fileName)) return d + "/" + fileName;
    return "";
}

namespace {

// The code points the atlas holds: Latin-1 and a few signs.
const std::vector<uint32_t>& glyphSet() {
    static const std::vector<uint32_t> set = [] {
        std::vector<uint32_t> cps;
        for (uint32_t cp = 32; cp < 127; ++cp) cps.push_back(cp);
        for (uint32_t cp = 160; cp < 256; ++cp) cps.push_back(cp);
        for (uint32_t cp : {0x2026u, 0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2190u,
                            0x2192u, 0x2605u, 0xFFFDu})
            cps.push_back(cp);
        return cps;
    }();
    return set;
}

uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

}  // namespace

bool FontAtlas::Build(const std::string& regularPath, const std::string& boldPath,
                      std::string& error) {
    loaded_ = false;
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    int penX = 1, penY = 1, rowHeight = 0;
    const std::string paths[2] = {regularPath, boldPath};
    for (int i = 0; i < 2; ++i) {
        faces_[i] = Face{};
        std::vector<uint8_t> data;
        if (paths[i].empty() || !readFile(paths[i], data)) {
            error = "cannot read the font file \"" + paths[i] + "\"";
            return false;
        }
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            error = "\"" + paths[i] + "\" is not a TrueType font";
            return false;
        }
        if (!buildFace(faces_[i], &info, penX, penY, rowHeight, error)) return false;
    }
    loaded_ = true;
    return true;
}

bool FontAtlas::buildFace(Face& face, const void* fontInfo, int& penX, int& penY, int& rowHeight,
                          std::string& error) {
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo);
    const float emScale = stbtt_ScaleForMappingEmToPixels(info, kBaseEm);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * emScale / kBaseEm;
    face.descent = static_cast<float>(descent) * emScale / kBaseEm;
    constexpr float kOnEdge = 128.0f;
    const float distScale = kOnEdge / static_cast<float>(kPadding);
    auto add = [&](uint32_t cp) -> bool {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        if (index == 0 && cp != 0xFFFD) return true;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * emScale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(info, emScale, index, kPadding, static_cast<unsigned char>(kOnEdge),
                              distScale, &w, &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0) {
            if (penX + w + 1 > kWidth) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kHeight) {
                stbtt_FreeSDF(sdf, nullptr);
                error = "the glyph atlas is full";
                return false;
            }
            for (int y = 0; y < h; ++y)
                std::copy(
                    sdf + y * w, sdf + (y + 1) * w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((penY + y) * kWidth + penX));
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            g.xoff = static_cast<float>(xoff);
            g.yoff = static_cast<float>(yoff);
            g.u0 = static_cast<float>(penX) / kWidth;
            g.v0 = static_cast<float>(penY) / kHeight;
            g.u1 = static_cast<float>(penX + w) / kWidth;
            g.v1 = static_cast<float>(penY + h) / kHeight;
            g.hasBitmap = true;
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        face.glyphs[cp] = g;
        return true;
    };
    for (uint32_t cp : glyphSet())
        if (!add(cp)) return false;
    for (const auto& [a, ga] : face.glyphs)
        for (const auto& [b, gb] : face.glyphs) {
            const int k =
                stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) face.kerning[pairKey(a, b)] = static_cast<float>(k) * emScale;
        }
    return true;
}

// The metrics as JSON: per face its ascent and descent, its glyphs as [code point, atlas x, y,
// width, height, x offset, y offset, advance] and its kerning as [first, second, pixels], sorted
// so that the same atlas always writes the same file.
void FontAtlas::Bake(std::string& metricsJson, std::string& png) const {
    nlohmann::json faces = nlohmann::json::array();
    for (const Face& face : faces_) {
        std::vector<uint32_t> cps;
        for (const auto& [cp, g] : face.glyphs) cps.push_back(cp);
        std::sort(cps.begin(), cps.end());
        nlohmann::json glyphs = nlohmann::json::array();
        for (uint32_t cp : cps) {
            const Glyph& g = face.glyphs.at(cp);
            const int x = g.hasBitmap ? static_cast<int>(std::lround(g.u0 * kWidth)) : 0;
            const int y = g.hasBitmap ? static_cast<int>(std::lround(g.v0 * kHeight)) : 0;
            glyphs.push_back({cp, x, y, g.width, g.height, g.xoff, g.yoff, g.advance});
        }
        std::vector<std::pair<uint64_t, float>> kerns(face.kerning.begin(), face.kerning.end());
        std::sort(kerns.begin(), kerns.end());
        nlohmann::json kerning = nlohmann::json::array();
        for (const auto& [key, k] : kerns)
            kerning.push_back({uint32_t(key >> 32), uint32_t(key & 0xFFFFFFFFu), k});
        faces.push_back({{"ascent", face.ascent},
                         {"descent", face.descent},
                         {"glyphs", glyphs},
                         {"kerning", kerning}});
    }
    const nlohmann::json doc = {
        {"about",
         "The canvas's glyph atlas, written by brickloop-fontbake from DejaVu Sans and "
         "DejaVu Sans Bold; the pixels are in atlas.png. Do not edit."},
        {"width", kWidth},
        {"height", kHeight},
        {"baseEm", kBaseEm},
        {"padding", kPadding},
        {"faces", faces}};
    metricsJson = doc.dump() + "\n";
    png.clear();
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
        },
        &png, kWidth, kHeight, 1, pixels_.data(), kWidth);
}

bool FontAtlas::LoadBaked(const std::string& metricsJson, const std::string& png,
                          std::string& error) {
    loaded_ = false;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> image(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &w, &h, &channels, 1),
        stbi_image_free);
    if (!image || w != kWidth || h != kHeight) {
        error = std::string(kPixelsAsset) + ": not a " + std::to_string(kWidth) + "x" +
                std::to_string(kHeight) + " PNG";
        return false;
    }
    try {
        const nlohmann::json doc = engine::ParseJson(metricsJson, kMetricsAsset);
        if (doc.at("width") != kWidth || doc.at("height") != kHeight ||
            doc.at("baseEm") != kBaseEm || doc.at("padding") != kPadding ||
            doc.at("faces").size() != 2)
            throw std::runtime_error("made for another atlas size; run brickloop-fontbake");
        for (int i = 0; i < 2; ++i) {
            const nlohmann::json& f = doc.at("faces").at(static_cast<size_t>(i));
            Face face;
            face.ascent = f.at("ascent").get<float>();
            face.descent = f.at("descent").get<float>();
            for (const nlohmann::json& e : f.at("glyphs")) {
                Glyph g;
                const int x = e.at(1).get<int>(), y = e.at(2).get<int>();
                g.width = e.at(3).get<float>();
                g.height = e.at(4).get<float>();
                g.xoff = e.at(5).get<float>();
                g.yoff = e.at(6).get<float>();
                g.advance = e.at(7).get<float>();
                g.hasBitmap = g.width > 0 && g.height > 0;
                if (g.hasBitmap) {
                    if (x < 0 || y < 0 || x + g.width > kWidth || y + g.height > kHeight)
                        throw std::runtime_error("glyph " + e.at(0).dump() +
                                                 " lies outside the atlas");
                    g.u0 = static_cast<float>(x) / kWidth;
                    g.v0 = static_cast<float>(y) / kHeight;
                    g.u1 = static_cast<float>(x + static_cast<int>(g.width)) / kWidth;
                    g.v1 = static_cast<float>(y + static_cast<int>(g.height)) / kHeight;
                }
                face.glyphs[e.at(0).get<uint32_t>()] = g;
            }
            for (const nlohmann::json& k : f.at("kerning"))
                face.kerning[pairKey(k.at(0).get<uint32_t>(), k.at(1).get<uint32_t>())] =
                    k.at(2).get<float>();
            faces_[i] = std::move(face);
        }
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = std::string(kMetricsAsset) + ": " + e.what();
        return false;
    }
    pixels_.assign(image.get(), image.get() + static_cast<size_t>(kWidth) * kHeight);
    loaded_ = true;
    return true;
}

bool FontAtlas::LoadAssets(std::string& error) {
    try {
        return LoadBaked(engine::Resources::ReadText(kMetricsAsset),
                         engine::Resources::ReadText(kPixelsAsset), error);
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
}

bool FontAtlas::SameAs(const FontAtlas& other) const {
    return loaded_ == other.loaded_ && faces_[0] == other.faces_[0] &&
           faces_[1] == other.faces_[1] && pixels_ == other.pixels_;
}

const FontAtlas::Glyph* FontAtlas::glyph(const Face& face, uint32_t cp) const {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return &it->second;
    it = face.glyphs.find(0xFFFD);
    if (it != face.glyphs.end()) return &it->second;
    it = face.glyphs.find('?');
    return it != face.glyphs.end() ? &it->second : nullptr;
}

float FontAtlas::kerning(const Face& face, uint32_t a, uint32_t b) const {
    const auto it = face.kerning.find(pairKey(a, b));
    return it == face.kerning.end() ? 0.0f : it->second;
}

float FontAtlas::MeasureWidth(const std::string& text, float pixelSize, bool bold) const {
    if (!loaded_) return 0.0f;
    const Face& face = faces_[bold ? 1 : 0];
    const float s = pixelSize / kBaseEm;
    float widest = 0.0f, pen = 0.0f;
    uint32_t prev = 0;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0.0f;
            prev = 0;
            continue;
        }
        const Glyph* g = glyph(face, cp);
        if (!g) continue;
        if (prev) pen += kerning(face, prev, cp) * s;
        pen += g->advance * s;
        prev = cp;
    }
    return std::max(widest, pen);
}

std::vector<FontAtlas::Quad> FontAtlas::Layout(const std::string& text, float pixelSize, bool bold,
                                               const engine::Rect& rect,
                                               engine::Text::Alignment alignment) const {
    std::vector<Quad> quads;
    if (!loaded_ || pixelSize <= 0.0f || text.empty()) return quads;
    const Face& face = faces_[bold ? 1 : 0];
    const float s = pixelSize / kBaseEm;

    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    const float lineHeight = pixelSize * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
    float top;
    if (row == 0)
        top = rect.yMax();
    else if (row == 1)
        top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
    else
        top = rect.y + blockHeight;

    const float inkHeight = (face.ascent - face.descent) * pixelSize;
    for (size_t li = 0; li < lines.size(); ++li) {
        const float lineTop = top - lineHeight * static_cast<float>(li);
        const float baseline =
            std::round(lineTop - (lineHeight - inkHeight) * 0.5f - face.ascent * pixelSize);
        const float width = MeasureWidth(lines[li], pixelSize, bold);
        float pen;
        if (column == 0)
            pen = rect.x;
        else if (column == 1)
            pen = rect.x + (rect.width - width) * 0.5f;
        else
            pen = rect.xMax() - width;
        pen = std::round(pen);
        uint32_t prev = 0;
        for (uint32_t cp : decodeUtf8(lines[li])) {
            const Glyph* g = glyph(face, cp);
            if (!g) continue;
            if (prev) pen += kerning(face, prev, cp) * s;
            if (g->hasBitmap) {
                Quad q;
                q.rect.x = pen + g->xoff * s;
                q.rect.width = g->width * s;
                q.rect.height = g->height * s;
                q.rect.y = baseline - (g->yoff + g->height) * s;
                q.u0 = g->u0;
                q.v0 = g->v0;
                q.u1 = g->u1;
                q.v1 = g->v1;
                quads.push_back(q);
            }
            pen += g->advance * s;
            prev = cp;
        }
    }
    return quads;
}

}  // namespace render
