// The OpenGL render of a frame to rows, shared by the Gouraud render mode, the sketch and the
// QuickTime VR frames.
#pragma once

#include <memory>

#include "libs/lads/gl/context.h"
#include "libs/lads/gl/glscene.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {

// Draws the frame at its view's size in the look and hands the rows to the sink (none: only the
// screen buffer of post-processing is filled, when its size fits). With `progress` the run
// reports its progress as the Gouraud module; the drivers' interrupt check can stop it
// (LI_STATUS_INTERRUPT).
LtStatus RenderFrame(const Api& gl, std::shared_ptr<const Frame> frame, Look look, FrameSink* sink,
                     bool progress);

// The software stand-in of an OpenGL mode; LI_STATUS_UNSUPPORTED when none is registered.
LtStatus RunSoftware(uint32_t mode);

}  // namespace lads::gl
