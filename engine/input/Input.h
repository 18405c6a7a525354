#pragma once

#include "engine/math/Vector3.h"

namespace engine {

enum class KeyCode { Escape = 27 };

/// The primary pointer (a mouse, the first touch, or a script) and the back key, as the front end
/// fed them for this frame. Positions are screen pixels, x to the right, y up, z = 0.
class Input {
public:
    // --- read by the game ---
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    Vector3 mousePosition() const { return position_; }
    bool GetKeyDown(KeyCode key) const { return key == KeyCode::Escape && backDown_; }

    // --- fed by the front end, before the frame ---
    void PointerDown(float x, float y) {
        position_ = {x, y, 0};
        down_ = true;
        held_ = true;
    }
    void PointerMove(float x, float y) { position_ = {x, y, 0}; }
    void PointerUp(float x, float y) {
        position_ = {x, y, 0};
        up_ = true;
        held_ = false;
    }
    void BackKey() { backDown_ = true; }
    /// Screen size in pixels, for layout of the canvas.
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    /// Called by the frame loop once the frame is over.
    void EndFrame() { down_ = up_ = backDown_ = false; }

private:
    Vector3 position_;
    bool down_ = false, up_ = false, held_ = false, backDown_ = false;
    int width_ = 1080, height_ = 1920;
};

}  // namespace engine
