#pragma once

#include <string>

#include "render/Gl.h"
#include "render/Picture.h"

namespace render {

/// Reading back what was drawn and writing it out.
class ImageFile {
public:
    /// Reads the colour buffer of `framebuffer` (`width` x `height`).
    static Picture ReadFramebuffer(GLuint framebuffer, int width, int height);
    /// Writes a PNG; false, with `error`, when the file cannot be written whole.
    static bool WritePng(const std::string& path, const Picture& picture,
                         std::string* error = nullptr);
    /// Reads a PNG as RGBA; false, with `error`, when the file is missing or not a picture.
    static bool ReadPng(const std::string& path, Picture& picture, std::string* error = nullptr);
};

}  // namespace render
