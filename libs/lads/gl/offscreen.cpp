/*
 * Draws a view in tiles, reads each back from the graphics memory and hands the picture on row by
 * row. Each tile goes through the same cycle: bind the target, draw the scene, resolve the samples
 * if there are several, and read colour and perhaps depth. Reading unbinds the target, so it has
 * to be bound again before the next draw. One target and one set of buffers serve all the tiles.
 */
#include "libs/lads/gl/offscreen.h"

#include <algorithm>
#include <cstring>

namespace lads::gl {
namespace {

// No tile larger than this a side, whatever the context takes: framebuffers stay small.
constexpr int kLargestTile = 2048;
// A band of rows holds at most this many bytes of colour.
constexpr size_t kBandBytes = size_t(32) << 20;

unsigned Renderbuffer(const Api& gl, GLenum format, int width, int height, int samples)
{
    unsigned rb = 0;
    gl.glGenRenderbuffers(1, &rb);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return rb;
}

// The name is stored before the completeness check, so the destructor can delete a framebuffer
// that failed it. The new framebuffer stays bound.
bool Framebuffer(const Api& gl, unsigned* fbo, unsigned colour, unsigned depth)
{
    gl.glGenFramebuffers(1, fbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

Offscreen::Offscreen(const Api& gl, int width, int height, int samples)
    : gl_(gl), width_(width), height_(height), samples_(std::min(samples, gl.maxSamples))
{
    // A refused size leaves ok_ false and all names 0.
    if (width <= 0 || height <= 0 || width > gl.maxSize || height > gl.maxSize) return;
    colour_ = Renderbuffer(gl, GL_RGBA8, width, height, samples_);
    depth_ = Renderbuffer(gl, GL_DEPTH_COMPONENT24, width, height, samples_);
    ok_ = Framebuffer(gl, &fbo_, colour_, depth_);
    // glReadPixels cannot read a multisampled framebuffer, so a single-sampled twin of the same
    // size is made to copy into.
    if (ok_ && samples_ > 1) {
        resolvedColour_ = Renderbuffer(gl, GL_RGBA8, width, height, 0);
        resolvedDepth_ = Renderbuffer(gl, GL_DEPTH_COMPONENT24, width, height, 0);
        ok_ = Framebuffer(gl, &resolved_, resolvedColour_, resolvedDepth_);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Also right after a constructor that gave up early, since OpenGL ignores the name 0 when
// deleting. The context must still be current.
Offscreen::~Offscreen()
{
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    unsigned fbos[2] = {fbo_, resolved_};
    unsigned rbs[4] = {colour_, depth_, resolvedColour_, resolvedDepth_};
    gl_.glDeleteFramebuffers(2, fbos);
    gl_.glDeleteRenderbuffers(4, rbs);
}

void Offscreen::Bind() { gl_.glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void Offscreen::Resolve()
{
    if (samples_ <= 1) {
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        return;
    }
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    // A blit that includes depth is only allowed with GL_NEAREST, and a multisampled source needs
    // equal rectangles.
    gl_.glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
}

void Offscreen::ReadColour(unsigned format, uint8_t* out)
{
    Resolve();
    // Rows are packed without padding: 5 RGB pixels take 15 bytes, where the default alignment of
    // 4 would make it 16 and shift the rows that follow.
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.glReadPixels(0, 0, width_, height_, format, GL_UNSIGNED_BYTE, out);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Offscreen::ReadDepth(float* out)
{
    Resolve();
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT, out);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Undoes the projection's depth mapping. With n 1, f 3 and value 0.5, z is 0: the orthographic
// case gives 2, the perspective one 6 / 4 = 1.5, as perspective depth is not linear in distance.
float DepthDistance(const FrameView& view, double n, double f, float value)
{
    if (value >= 1.0f) return 0;
    double z = 2.0 * value - 1.0;
    if (view.projection == LI_PROJ_ORTHOGRAPHIC) return float(n + (z + 1) * 0.5 * (f - n));
    return float(2.0 * f * n / (f + n - z * (f - n)));
}

bool DrawPicture(const Api& gl, GlScene& scene, const FrameView& view, Look look, int samples,
                 bool withDepth, const RowFn& row)
{
    const int W = int(view.width), H = int(view.height);
    if (W <= 0 || H <= 0) return false;
    const int tileSide = std::min(gl.maxSize, kLargestTile);
    const int tileW = std::min(W, tileSide);
    // A width of 10000 takes 30000 bytes a row, so 32 MiB hold 1118 rows. The clamp keeps at least
    // one row for very wide pictures and at most a tile's side for narrow ones.
    const int band = int(std::clamp<size_t>(kBandBytes / (size_t(W) * 3), 1, size_t(tileSide)));
    const int tileH = std::min(H, band);
    Offscreen target(gl, tileW, tileH, samples);
    if (!target.ok()) return false;
    double n = 0, f = 0;
    DepthRange(view, scene.frame(), &n, &f);

    std::vector<uint8_t> bandRgb(size_t(W) * tileH * 3);
    std::vector<float> bandDepth(withDepth ? size_t(W) * tileH : 0);
    std::vector<uint8_t> tileRgb(size_t(tileW) * tileH * 3);
    std::vector<float> tileDepth(withDepth ? size_t(tileW) * tileH : 0);
    for (int y0 = 0; y0 < H; y0 += tileH) {
        const int rows = std::min(tileH, H - y0);
        for (int x0 = 0; x0 < W; x0 += tileW) {
            const int cols = std::min(tileW, W - x0);
            target.Bind();
            // Tiles at the right and bottom edges are drawn at full size too; what lies past the
            // picture is dropped in the copy.
            scene.Draw(view, look, {x0, y0, tileW, tileH});
            target.ReadColour(GL_RGB, tileRgb.data());
            if (withDepth) target.ReadDepth(tileDepth.data());
            // The tile's rows come from its bottom; the picture's first row is the tile's top.
            for (int r = 0; r < rows; r++) {
                // With tileH 100 and 30 rows left, r from 0 to 29 reads tile rows 99 down to 70.
                const size_t from = size_t(tileH - 1 - r) * tileW;
                const size_t to = size_t(r) * W + x0;
                std::memcpy(&bandRgb[to * 3], &tileRgb[from * 3], size_t(cols) * 3);
                if (withDepth)
                    for (int c = 0; c < cols; c++)
                        bandDepth[to + c] = DepthDistance(view, n, f, tileDepth[from + c]);
            }
        }
        // Rows go out only once all tiles across the band are in. The pointers lead into buffers
        // the next band overwrites, so the receiver must copy what it keeps.
        for (int r = 0; r < rows; r++)
            if (!row(uint32_t(y0 + r), &bandRgb[size_t(r) * W * 3],
                     withDepth ? &bandDepth[size_t(r) * W] : nullptr))
                return false;
    }
    return true;
}

}  // namespace lads::gl
