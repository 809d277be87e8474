// The Gouraud render mode (LI_EXECUTE_GOURAUD, the kernel's Gouraud and fast photo): OpenGL off
// screen, light by the vertex, pictures and patterns, no shadows, faceted by the refinement in
// force (the fast photo's is finer). Rows go to the current drivers in order, and the screen
// buffer of post-processing gets colour and depth when one is set. With the window driver current
// the scene is drawn into its window instead (windriver.h). Without an OpenGL context the mode's
// software stand-in draws it (core/registry.h).
#include "libs/lads/gl/gouraud.h"

#include <algorithm>

#include "libs/lads/core/registry.h"
#include "libs/lads/gl/context.h"
#include "libs/lads/gl/offscreen.h"
#include "libs/lads/gl/shaders.h"
#include "libs/lads/gl/windriver.h"

namespace lads::gl {
namespace {

// Four samples a pixel smooth the edges as the software renderers' do.
constexpr int kSamples = 4;

LtStatus ExecuteGouraud(uint32_t mode)
{
    if (WindowDriverDraws()) {
        LtStatus st = WindowDriverExecute(mode);
        if (st != LI_STATUS_FAIL) return st;
    }
    const Api* gl = Gl();
    if (!gl || !GetPrograms(*gl).ok) return RunSoftware(mode);
    auto frame = std::make_shared<Frame>();
    if (LtStatus st = BuildFrame(mode, *frame)) return st;
    return RenderFrame(*gl, frame, Look::Gouraud, OpenFrameSink().get(), true);
}

[[maybe_unused]] const bool registered =
    RegisterPreferredExecute(LI_EXECUTE_GOURAUD, &ExecuteGouraud);

}  // namespace

LtStatus RunSoftware(uint32_t mode)
{
    ExecuteFn fn = FindFallbackExecute(mode);
    return fn ? fn(mode) : LtStatus(LI_STATUS_UNSUPPORTED);
}

LtStatus RenderFrame(const Api& gl, std::shared_ptr<const Frame> frame, Look look, FrameSink* sink,
                     bool progress)
{
    const FrameView& view = frame->view;
    GlScene scene(gl, frame);
    ScreenBuffer* buffer = CurrentScreenBuffer();
    if (buffer && (buffer->width != view.width || buffer->height != view.height)) buffer = nullptr;
    const bool depth = buffer && !buffer->depth.empty();
    if (progress) ReportProgress(kModuleGouraud, kProcessRender, 2, 0);
    if (sink)
        if (LtStatus st = sink->Begin(view.width, view.height)) return st;
    LtStatus status = LI_STATUS_OK;
    const uint32_t step = std::max<uint32_t>(1, view.height / 20);
    bool drawn = DrawPicture(
        gl, scene, view, look, kSamples, depth,
        [&](uint32_t y, const uint8_t* rgb, const float* distance) {
            if (buffer && !buffer->colour.empty())
                for (uint32_t x = 0; x < view.width * 3; x++)
                    buffer->colour[size_t(y) * view.width * 3 + x] = rgb[x] / 255.0f;
            if (depth)
                std::copy(distance, distance + view.width, &buffer->depth[size_t(y) * view.width]);
            if (sink && (status = sink->Row(y, rgb)) != LI_STATUS_OK) return false;
            if (y % step == 0 || y + 1 == view.height) {
                if (progress)
                    status = ReportProgress(kModuleGouraud, kProcessRender, 4,
                                            100.0 * (y + 1) / view.height);
                if (status == LI_STATUS_OK) status = CheckInterrupt();
                if (status != LI_STATUS_OK) return false;
            }
            return true;
        });
    if (sink) sink->End();
    if (progress) ReportProgress(kModuleGouraud, kProcessRender, 8, 100);
    if (status != LI_STATUS_OK) return status;
    return drawn ? LtStatus(LI_STATUS_OK) : LtStatus(LI_STATUS_FAIL);
}

}  // namespace lads::gl
