// Pictures inside the kit: the images of LiImageRead (by handle) and the texture pictures that
// shaders name by file. Both are read through the registered image reader (registry.h) and shared
// read-only; all are forgotten at LiZrTerminate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/lads/lads.h"

namespace lads {

// Rows from the top, `channels` bytes a pixel (3: red, green, blue; 4: and alpha; 1: grey).
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t channels = 3;
    std::vector<uint8_t> pixels;
    const uint8_t* Pixel(uint32_t x, uint32_t y) const
    {
        return &pixels[(size_t(y) * width + x) * channels];
    }
};

// LiImageRead / LiImageDestroy.
LtHandle ReadImageHandle(const char* path);
LtStatus DestroyImageHandle(LtHandle image);
std::shared_ptr<const Image> FindImage(LtHandle image);
// A handle for a picture made in the kit (a driver copying what it holds); 0 when the kit is down.
LtHandle AddImage(std::shared_ptr<const Image> image);

// The picture of a texture file, read once per session; null when it cannot be read.
std::shared_ptr<const Image> TextureImage(const std::string& path);

void ClearImages();

}  // namespace lads
