// The render style "pencil" (LiInterfaceCreate / LiRenderStyleExecute): the installed scene drawn
// as a pencil drawing on paper. Outlines where the surfaces' depth jumps or their normals turn
// (silhouettes, borders, creases), drawn `line width` pixels wide in `line colour`; with
// `hatching`, the darker a surface is lit the more layers of diagonal hatching cover it, their
// lines `hatch density` to a 48-pixel run; everything else is `paper colour`. The parameters and
// their ranges are in the shader catalogue; doc/sketch.md describes them. The shading comes from
// OpenGL (light by the vertex, the surfaces' mean colours); without OpenGL from the Gouraud
// mode's software stand-in, whose tones alone then give the outlines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/gl/catch.h"
#include "libs/lads/gl/context.h"
#include "libs/lads/gl/glscene.h"
#include "libs/lads/gl/offscreen.h"
#include "libs/lads/gl/shaders.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {
namespace {

// Depth jumps: the inverse depth bends by more than this share of itself.
constexpr float kDepthJump = 0.02f;
// Creases: neighbouring normals turn by more than 35 degrees.
constexpr float kCreaseCosine = 0.82f;
// Tone steps: without an outline's help, tones that differ this much make one.
constexpr float kToneJump = 0.18f;
// The run along which `hatch density` lines lie.
constexpr float kHatchRun = 48;

struct Sheet {
    uint32_t width = 0, height = 0;
    std::vector<float> tone;    // 0 dark to 1 light; -1 where nothing was drawn
    std::vector<float> depth;   // inverse distance; 0 where nothing was drawn
    std::vector<float> normal;  // three a pixel, or empty
};

float Luminance(const uint8_t* rgb)
{
    return (0.3f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2]) / 255;
}

bool ShadeWithOpenGL(const Api& gl, std::shared_ptr<const Frame> frame, Sheet& s)
{
    const FrameView& view = frame->view;
    s.width = view.width;
    s.height = view.height;
    const size_t n = size_t(s.width) * s.height;
    s.tone.assign(n, -1);
    s.depth.assign(n, 0);
    s.normal.assign(n * 3, 0);
    GlScene scene(gl, frame);
    bool ok = DrawPicture(gl, scene, view, Look::Smooth, 0, true,
                          [&](uint32_t y, const uint8_t* rgb, const float* distance) {
                              for (uint32_t x = 0; x < s.width; x++) {
                                  size_t i = size_t(y) * s.width + x;
                                  if (distance[x] <= 0) continue;
                                  s.depth[i] = 1 / distance[x];
                                  s.tone[i] = Luminance(rgb + 3 * x);
                              }
                              return CheckInterrupt() == LI_STATUS_OK;
                          });
    if (!ok) return false;
    return DrawPicture(gl, scene, view, Look::Normals, 0, false,
                       [&](uint32_t y, const uint8_t* rgb, const float*) {
                           float* out = &s.normal[size_t(y) * s.width * 3];
                           for (uint32_t x = 0; x < s.width * 3; x++) out[x] = rgb[x] / 127.5f - 1;
                           return true;
                       });
}

bool ShadeInSoftware(Sheet& s)
{
    Caught picture;
    if (CatchPicture(FindFallbackExecute(LI_EXECUTE_GOURAUD), LI_EXECUTE_GOURAUD, picture) ||
        picture.width == 0)
        return false;
    s.width = picture.width;
    s.height = picture.height;
    s.tone.resize(size_t(s.width) * s.height);
    for (size_t i = 0; i < s.tone.size(); i++) s.tone[i] = Luminance(&picture.rgb[i * 3]);
    return true;
}

bool Edge(const Sheet& s, size_t a, size_t b)
{
    if (s.depth.empty()) return std::fabs(s.tone[a] - s.tone[b]) > kToneJump;
    if ((s.depth[a] > 0) != (s.depth[b] > 0)) return true;
    if (s.depth[a] <= 0) return false;
    const float* na = &s.normal[a * 3];
    const float* nb = &s.normal[b * 3];
    return na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2] < kCreaseCosine;
}

// Where the inverse depth bends: one surface ends in front of another.
bool Fold(const Sheet& s, size_t before, size_t at, size_t after)
{
    if (s.depth.empty()) return false;
    float a = s.depth[before], b = s.depth[at], c = s.depth[after];
    if (a <= 0 || b <= 0 || c <= 0) return false;
    return std::fabs(a + c - 2 * b) > kDepthJump * b;
}

std::vector<uint8_t> Outlines(const Sheet& s)
{
    const uint32_t W = s.width, H = s.height;
    std::vector<uint8_t> edge(size_t(W) * H, 0);
    for (uint32_t y = 0; y < H; y++)
        for (uint32_t x = 0; x < W; x++) {
            size_t i = size_t(y) * W + x;
            if ((x + 1 < W && Edge(s, i, i + 1)) || (y + 1 < H && Edge(s, i, i + W)) ||
                (x > 0 && x + 1 < W && Fold(s, i - 1, i, i + 1)) ||
                (y > 0 && y + 1 < H && Fold(s, i - W, i, i + W)))
                edge[i] = 1;
        }
    return edge;
}

// How much of each pixel the outlines cover when drawn `width` pixels wide.
std::vector<float> Strokes(const Sheet& s, const std::vector<uint8_t>& edge, float width)
{
    const int W = int(s.width), H = int(s.height);
    std::vector<float> ink(edge.size(), 0);
    const float r = std::max(0.05f, width / 2);
    const int reach = int(std::ceil(r + 0.5f));
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!edge[size_t(y) * W + x]) continue;
            for (int dy = -reach; dy <= reach; dy++)
                for (int dx = -reach; dx <= reach; dx++) {
                    int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= W || py >= H) continue;
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                    float& at = ink[size_t(py) * W + px];
                    at = std::max(at, cover);
                }
        }
    return ink;
}

// The hatching's cover at a pixel of the given tone: up to three layers of lines, the first
// (falling to the right) from tone 0.75 down, the second (rising) from 0.45, the third
// (level) from 0.2.
float Hatch(int x, int y, float tone, float spacing, float width)
{
    if (tone < 0) return 0;
    const float half = std::max(0.5f, width * 0.35f);
    auto line = [&](float along) {
        float m = std::fmod(along, spacing);
        if (m < 0) m += spacing;
        float d = std::min(m, spacing - m);
        return std::clamp(half + 0.5f - d, 0.0f, 1.0f);
    };
    float cover = 0;
    if (tone < 0.75f) cover = std::max(cover, line((x + y) * 0.7071f));
    if (tone < 0.45f) cover = std::max(cover, line((x - y) * 0.7071f));
    if (tone < 0.2f) cover = std::max(cover, line(float(y) + spacing / 2));
    return cover * 0.8f;
}

LtStatus RenderPencil(const FrameShader& parameters)
{
    float lineColour[3], paper[3];
    parameters.Triple("line colour", lineColour);
    parameters.Triple("paper colour", paper);
    const float width = parameters.Float("line width");
    const bool hatching = parameters.Bool("hatching");
    const float spacing = kHatchRun / float(std::max(1, parameters.Int("hatch density")));

    auto frame = std::make_shared<Frame>();
    if (LtStatus st = BuildFrame(LI_EXECUTE_SKETCH, *frame)) return st;
    ReportProgress(kModuleSketch, kProcessRender, 2, 0);
    Sheet sheet;
    const Api* gl = Gl();
    bool shaded =
        gl && GetPrograms(*gl).ok ? ShadeWithOpenGL(*gl, frame, sheet) : ShadeInSoftware(sheet);
    if (!shaded) return CheckInterrupt() ? LtStatus(LI_STATUS_INTERRUPT) : LtStatus(LI_STATUS_FAIL);
    std::vector<float> ink = Strokes(sheet, Outlines(sheet), width);

    std::unique_ptr<FrameSink> sink = OpenFrameSink();
    if (sink)
        if (LtStatus st = sink->Begin(sheet.width, sheet.height)) return st;
    std::vector<uint8_t> row(size_t(sheet.width) * 3);
    for (uint32_t y = 0; y < sheet.height; y++) {
        for (uint32_t x = 0; x < sheet.width; x++) {
            size_t i = size_t(y) * sheet.width + x;
            float cover = ink[i];
            if (hatching)
                cover = std::max(cover, Hatch(int(x), int(y), sheet.tone[i], spacing, width));
            for (int c = 0; c < 3; c++)
                row[x * 3 + c] = uint8_t(std::lround(
                    255 * std::clamp(paper[c] + (lineColour[c] - paper[c]) * cover, 0.0f, 1.0f)));
        }
        if (sink)
            if (LtStatus st = sink->Row(y, row.data())) return st;
    }
    if (sink) sink->End();
    ReportProgress(kModuleSketch, kProcessRender, 8, 100);
    return LI_STATUS_OK;
}

[[maybe_unused]] const bool registered = RegisterRenderStyle("pencil", &RenderPencil);

}  // namespace
}  // namespace lads::gl
