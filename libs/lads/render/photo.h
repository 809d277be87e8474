// The rasterising photographic renderer (photo preview and full photo), for the executions that
// register it and for renderers that want its picture of a frame.
#pragma once

#include "libs/lads/render/crew.h"
#include "libs/lads/render/frame.h"

namespace lads {

struct PhotoOptions {
    uint32_t samples = 1;  // a side: 2 shades four samples a pixel
    bool shadows = true;
    double mapScale = 1;  // shadow maps: times the lights' resolutions
    bool softShadows = false;
};

// Renders the frame into the drivers (and the screen buffer), row by row.
LtStatus RenderPhotoFrame(const Frame& frame, const PhotoOptions& options, Crew& crew);

}  // namespace lads
