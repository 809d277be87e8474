// Pictures drawn off screen: a framebuffer object of its own (colour and depth, multisampled when
// asked) into which a GlScene draws, read back row by row. A picture larger than the context's
// framebuffers is drawn in tiles and handed on in bands of whole rows, top first.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "libs/lads/gl/context.h"
#include "libs/lads/gl/glscene.h"

namespace lads::gl {

class Offscreen {
public:
    // samples 0 or 1: no multisampling; more are cut to what the context offers.
    Offscreen(const Api& gl, int width, int height, int samples);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes it the framebuffer that draws go to.
    void Bind();
    // What was drawn, rows from the bottom: `format` GL_RGB (3 bytes a pixel) or GL_BGRA (4).
    void ReadColour(unsigned format, uint8_t* out);
    // The depth buffer's values (0 near to 1 far), rows from the bottom.
    void ReadDepth(float* out);

private:
    void Resolve();
    const Api& gl_;
    int width_, height_, samples_;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;                       // drawn into
    unsigned resolved_ = 0, resolvedColour_ = 0, resolvedDepth_ = 0;  // multisampled: read from
    bool ok_ = false;
};

// One row of a picture, top first: width RGB triples and, when asked for, the distance of each
// pixel along the view's forward direction (0 where nothing was drawn). Answers false to stop.
using RowFn = std::function<bool(uint32_t y, const uint8_t* rgb, const float* depth)>;

// Draws the view's whole picture (view.width x view.height) and hands over its rows in order.
// False when the context cannot make the framebuffers or a row answered false.
bool DrawPicture(const Api& gl, GlScene& scene, const FrameView& view, Look look, int samples,
                 bool withDepth, const RowFn& row);

// The distance along forward of a depth-buffer value; 0 for the far plane (nothing drawn).
float DepthDistance(const FrameView& view, double nearDist, double farDist, float value);

}  // namespace lads::gl
