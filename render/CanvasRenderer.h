#pragma once

#include <memory>
#include <vector>

#include "render/FontAtlas.h"
#include "render/Gl.h"

namespace engine {
class Scene;
}

namespace render {

class QuadBatch;
class ShaderProgram;

/// Draws the scene's canvases over the 3D picture: images as smooth-edged shapes and icons,
/// texts from the distance-field atlas, in the UI model's drawing order and with its alphas,
/// all as one instanced call.
class CanvasRenderer {
public:
    /// One quad as the shader takes it.
    struct Quad {
        float rect[4];   ///< x, y, width, height in pixels, y up
        float color[4];  ///< straight alpha
        float uv[4];     ///< glyph atlas rectangle
        float shape[4];  ///< kind (0 rect, 1 rounded, 2 circle, 3 star, 4 icon, 5 glyph),
                         ///< corner radius in pixels, icon number, unused
    };

    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// The quads of the scene's canvases for a `width` x `height` picture, texts set in
    /// `fonts` (CPU only; texts are left out when the fonts did not load).
    static void Build(const engine::Scene& scene, const FontAtlas& fonts, int width, int height,
                      std::vector<Quad>& out);
    /// Draws them; returns the number of draw calls (0 or 1).
    int Draw(const engine::Scene& scene, int width, int height);
    size_t lastQuadCount() const { return lastQuads_; }
    bool hasFont() const { return fonts_ && fonts_->loaded(); }

    /// Icon names the images may ask for, numbered as the shader draws them.
    static int IconNumber(const std::string& name);

private:
    /// Shared by every canvas renderer of the process: building the atlas takes a moment.
    std::shared_ptr<const FontAtlas> fonts_;
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<QuadBatch> batch_;
    GLuint atlas_ = 0;
    std::vector<Quad> quads_;
    size_t lastQuads_ = 0;
};

}  // namespace render
