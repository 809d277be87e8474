// Runs another execution with its picture caught in memory instead of going to the drivers (the
// sketch's shading without OpenGL, the QuickTime VR frames of the software modes). The drivers'
// other calls, their interrupt check among them, stay as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {

struct Caught {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top
};

// The execution's status; `out` holds the rows it handed over.
LtStatus CatchPicture(ExecuteFn fn, uint32_t mode, Caught& out);

}  // namespace lads::gl
