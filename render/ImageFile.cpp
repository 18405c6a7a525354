/*
 * Moves pictures between GL, memory and PNG files, always as RGBA with four bytes a pixel in
 * memory. ReadFramebuffer yields an opaque picture with its top row first, which WritePng can
 * encode and save; ReadPng brings a file back in the same form. The file functions report failure
 * by returning false and fill `error` only when the caller passed one.
 */
#include "render/ImageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace render {

// Needs a current GL context and leaves `framebuffer` bound when it returns.
Picture ImageFile::ReadFramebuffer(GLuint framebuffer, int width, int height) {
    Picture img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The buffer has no gaps between rows. With an alignment of 8, a row 3 pixels wide would take
    // 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom-up; pictures top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. For a height of 5 it swaps 0 with 4 and 1 with 3, and the
    // middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = img.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Whatever alpha the drawing left is overwritten, so WritePng takes its opaque path for these
    // pictures.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool ImageFile::WritePng(const std::string& path, const Picture& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // Encoded in memory and written here, where every failed write is seen: the library's own
    // file writer takes no notice of a full disk.
    std::string png;
    // The encoder may hand over its output in several pieces, so each is added to the end.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
    };
    // An opaque picture (every screenshot) is written without its alpha: a quarter smaller.
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    std::vector<uint8_t> rgb;
    if (opaque) {
        rgb.reserve(image.rgba.size() / 4 * 3);
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            rgb.insert(rgb.end(), image.rgba.begin() + static_cast<long>(i),
                       image.rgba.begin() + static_cast<long>(i) + 3);
    }
    const int channels = opaque ? 3 : 4;
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, channels,
                                opaque ? rgb.data() : image.rgba.data(), image.width * channels)) {
        if (error) *error = "the picture cannot be encoded";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // errno is saved before fclose, which could overwrite it; the first error is the one reported.
    int code = written ? 0 : errno;
    // Closing flushes what is still buffered, so a full disk may show only here, after fwrite has
    // counted every byte.
    if (std::fclose(file) != 0 && code == 0) code = errno;
    if (!written || code != 0) {
        // EIO stands in when a write fell short without leaving an error code.
        if (error) *error = std::strerror(code != 0 ? code : EIO);
        return false;
    }
    return true;
}

bool ImageFile::ReadPng(const std::string& path, Picture& picture, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be read";
        return false;
    }
    picture.width = w;
    picture.height = h;
    // The pixels are copied because the decoder's memory must go back through stbi_image_free. On
    // failure `picture` is left as it was.
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace render
