/*
 * Turns the scene's collected UI items into a flat list of quads on the CPU, then uploads and
 * draws them as one instanced batch. Build scales items to the picture and emits one quad per
 * image or per visible glyph, keeping the collected order because later quads blend over earlier
 * ones. The font data is loaded once and shared, while each renderer owns its own texture of it.
 * Construction, Draw and destruction need a current GL context; Build does not.
 */
#include "render/CanvasRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "render/QuadBatch.h"
#include "render/ShaderProgram.h"
#include "render/Shaders.h"

namespace render {

namespace {

constexpr float kGlyph = 5.0f;

void setColor(float out[4], const engine::Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    // Only alpha is limited to 0 to 1; the other channels pass through as given.
    out[3] = std::clamp(c.a, 0.0f, 1.0f);
}

}  // namespace

// The position in the list is the number the shader receives, so reordering names changes which
// icon is drawn. "restart" gives 1; an unknown or empty name gives 16, one past the last.
int CanvasRenderer::IconNumber(const std::string& name) {
    static const char* const kNames[] = {
        "play",       "restart",   "next",      "close", "pause", "settings", "hand",   "arrowUp",
        "arrowRight", "arrowDown", "arrowLeft", "lock",  "home",  "bulb",     "bricks", "levels"};
    constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return kCount;
}

namespace {

std::shared_ptr<const FontAtlas> sharedFonts() {
    // The initialiser runs once, even with several threads. A failed load is kept as well, so the
    // warning appears once and loading is not retried.
    static const std::shared_ptr<const FontAtlas> fonts = [] {
        auto f = std::make_shared<FontAtlas>();
        std::string error;
        if (!f->LoadAssets(error))
            engine::Log::Warning("CanvasRenderer: " + error + "; texts are not drawn");
        return f;
    }();
    return fonts;
}

}  // namespace

CanvasRenderer::CanvasRenderer() : fonts_(sharedFonts()) {
    program_ = std::make_unique<ShaderProgram>("canvas", Shaders::kUiVertex, Shaders::kUiFragment);
    batch_ = std::make_unique<QuadBatch>(4);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are tightly packed one-byte pixels; the default alignment of 4 would skew an atlas
    // whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fonts_->loaded()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED,
                     GL_UNSIGNED_BYTE, fonts_->pixels().data());
    } else {
        const uint8_t empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    // The default minifying filter expects mipmaps; with none uploaded, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

CanvasRenderer::~CanvasRenderer() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

void CanvasRenderer::Build(const engine::Scene& scene, const FontAtlas& fonts, int width,
                           int height, std::vector<Quad>& out) {
    // Cleared before the early return, so an empty scene leaves no quads from the previous frame.
    out.clear();
    const std::vector<engine::UIDrawList::Item> items = engine::UIDrawList::Collect(scene);
    if (items.empty()) return;
    // The canvas lays out for the screen size the front end reported; a picture of another
    // size (a screenshot) stretches to fit.
    const engine::Vector2 screen = items.front().canvas->screenSize();
    // For a picture 1600 wide and a screen 800 wide, sx is 2, so x 100 becomes 200. The first
    // item's canvas sets the scale for all items.
    const float sx = screen.x > 0.0f ? static_cast<float>(width) / screen.x : 1.0f;
    const float sy = screen.y > 0.0f ? static_cast<float>(height) / screen.y : 1.0f;
    for (const engine::UIDrawList::Item& it : items) {
        if (it.color.a <= 0.0f) continue;
        const engine::Rect r{it.rect.x * sx, it.rect.y * sy, it.rect.width * sx,
                             it.rect.height * sy};
        if (it.image) {
            if (r.width <= 0.0f || r.height <= 0.0f) continue;
            Quad q{};
            q.rect[0] = r.x;
            q.rect[1] = r.y;
            q.rect[2] = r.width;
            q.rect[3] = r.height;
            setColor(q.color, it.color);
            using Shape = engine::Image::Shape;
            switch (it.image->shape) {
                case Shape::Rectangle:
                    q.shape[0] = 0;
                    break;
                case Shape::RoundedRectangle:
                    q.shape[0] = 1;
                    break;
                case Shape::Circle:
                    q.shape[0] = 2;
                    break;
                case Shape::Star:
                    q.shape[0] = 3;
                    break;
                case Shape::Icon:
                    q.shape[0] = 4;
                    break;
            }
            // The radius is a single number, so it follows the vertical scale, as the font size
            // does below; letters keep their proportions when sx and sy differ.
            q.shape[1] = it.image->cornerRadius * it.scale.y * sy;
            q.shape[2] = static_cast<float>(IconNumber(it.image->icon));
            out.push_back(q);
        } else if (it.text && fonts.loaded()) {
            // Layout gets the scaled size and rectangle, so its glyph rectangles come back in
            // picture pixels.
            const float px = it.text->fontSize * it.scale.y * sy;
            for (const FontAtlas::Quad& g :
                 fonts.Layout(it.text->text, px, it.text->bold, r, it.text->alignment)) {
                Quad q{};
                q.rect[0] = g.rect.x;
                q.rect[1] = g.rect.y;
                q.rect[2] = g.rect.width;
                q.rect[3] = g.rect.height;
                setColor(q.color, it.color);
                q.uv[0] = g.u0;
                q.uv[1] = g.v0;
                q.uv[2] = g.u1;
                q.uv[3] = g.v1;
                q.shape[0] = kGlyph;
                out.push_back(q);
            }
        }
    }
}

int CanvasRenderer::Draw(const engine::Scene& scene, int width, int height) {
    Build(scene, *fonts_, width, height, quads_);
    lastQuads_ = quads_.size();
    // Leaves before any GL state is touched.
    if (quads_.empty()) return 0;
    batch_->Upload(quads_.data(), quads_.size());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source colour is added unweighted, which suits colour already multiplied by alpha. Quads
    // carry straight alpha, so that multiplication belongs in the shaders.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uScreen", static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Must name the texture unit selected above.
    program_->Set("uAtlas", 1);
    batch_->Draw(0, quads_.size());
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // Depth writes have to be on again before the next depth clear, since glClear obeys the mask.
    // Depth testing and face culling stay disabled on return.
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace render
