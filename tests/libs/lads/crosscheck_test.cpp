// The furnished room drawn by the Gouraud mode twice, through OpenGL and through its software
// stand-in, compared surface by surface: both shade by the same rules, so each material's region
// has the same mean colour in both pictures within what lighting by the vertex changes. Both
// pictures and their difference are kept under artifacts/render3d/.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "libs/lads/gl/context.h"
#include "libs/lads/render/bvh.h"
#include "libs/lads/render/raster.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/kit.h"
#include "tests/support/room3d.h"

namespace lads_test {
namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
// A pixel belongs to a region when every pixel within this many of it shows the same material:
// the edges, smoothed differently by the two renderers, stay out.
constexpr int kInset = 2;
constexpr size_t kFewest = 40;  // smaller regions say too little

std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

void ShowRoom()
{
    room3d::Kit k = room3d::LinkedKit();
    room3d::QuickControls(k);
    const std::filesystem::path data = Folder(ZR_LADS_DATA);
    room3d::ShowRoom(k, {(data / "floorlamp.ies").string(), (data / "pendant.dat").string()},
                     kWidth, kHeight, true);
}

Captured Render(bool openGl)
{
    CaptureDrivers drivers;
    ShowRoom();
    lads::gl::SetNoOpenGL(!openGl);
    LtStatus st = LiExecute(LI_EXECUTE_GOURAUD);
    lads::gl::SetNoOpenGL(false);
    EXPECT_EQ(st, 0u);
    return drivers.captured;
}

// The material each pixel's middle shows, by a ray of the view (-1 for the background).
std::vector<int> MaterialMap(lads::Frame& frame)
{
    ShowRoom();
    EXPECT_EQ(lads::BuildFrame(LI_EXECUTE_GOURAUD, frame), 0u);
    std::vector<uint8_t> cull(frame.triangles.size());
    for (size_t t = 0; t < frame.triangles.size(); t++)
        cull[t] = frame.objects[frame.triangles[t].object].sidedness == 2;
    lads::Crew crew(0);
    lads::Bvh bvh;
    EXPECT_EQ(bvh.Build(frame, cull, crew), 0u);
    const lads::Camera camera = lads::Camera::OfView(frame.view, 1, 0);
    std::vector<int> map(size_t(kWidth) * kHeight, -1);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++) {
            lads::Bvh::Ray ray;
            camera.Ray(x + 0.5, y + 0.5, &ray.origin, &ray.dir);
            uint32_t facet;
            double t, b1, b2;
            if (bvh.Nearest(ray, UINT32_MAX, &facet, &t, &b1, &b2))
                map[size_t(y) * kWidth + x] = int(frame.triangles[facet].material);
        }
    return map;
}

std::string Describe(const lads::FrameMaterial& m)
{
    std::string colour = m.colourShader ? m.colourShader->name : "plain";
    std::string reflectance = m.reflectance ? m.reflectance->name : "matte";
    char rgb[48];
    std::snprintf(rgb, sizeof rgb, " (%.2f %.2f %.2f)", m.average[0], m.average[1], m.average[2]);
    return colour + " / " + reflectance + rgb;
}

struct Region {
    std::vector<double> gl[3], sw[3];  // the pixels' red, green and blue, 0 to 1
};

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v) sum += x;
    return sum / double(v.size());
}

double Percentile(std::vector<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

// Lighting by the vertex takes the software's colour at the corners of each facet and blends
// between them, so the two agree closely where a surface looks even, and where it does not (a pool
// of lamp light in the middle of the ceiling, the horizon in a mirror, a pattern's dots between
// its vertices) the OpenGL surface keeps to the colours the software shows on it. A surface drawn
// black or in another colour leaves that range.
// An even surface's colours lie within kEven of each other (from its 2nd to its 98th percentile):
// blending its corners' colours cannot move its mean by more than half of that. Beyond the
// software's range an uneven one may go by the smoothing of its edges' neighbours.
constexpr double kEven = 0.1;
constexpr double kEvenOff = kEven / 2;
constexpr double kRangeOff = 0.03;

TEST(LadsCrossCheck, OpenGlAndSoftwareGouraudAgreeSurfaceBySurface)
{
    ASSERT_NE(lads::gl::Gl(), nullptr) << "no OpenGL context";
    Kit kit;
    const Captured gl = Render(true);
    const Captured sw = Render(false);
    ASSERT_EQ(gl.rgb.size(), size_t(kWidth) * kHeight * 3);
    ASSERT_EQ(sw.rgb.size(), gl.rgb.size());
    lads::Frame frame;
    const std::vector<int> map = MaterialMap(frame);

    Captured difference = gl;
    for (size_t i = 0; i < gl.rgb.size(); i++)
        difference.rgb[i] = uint8_t(std::min(255, 4 * std::abs(gl.rgb[i] - sw.rgb[i])));
    const std::filesystem::path folder = Folder(ZR_LADS_ARTIFACTS);
    gl.Save(folder / "crosscheck-opengl.ppm");
    sw.Save(folder / "crosscheck-software.ppm");
    difference.Save(folder / "crosscheck-difference.ppm");

    std::map<int, Region> regions;
    for (int y = kInset; y < int(kHeight) - kInset; y++)
        for (int x = kInset; x < int(kWidth) - kInset; x++) {
            const int m = map[size_t(y) * kWidth + x];
            bool inside = m >= 0;
            for (int dy = -kInset; inside && dy <= kInset; dy++)
                for (int dx = -kInset; inside && dx <= kInset; dx++)
                    inside = map[size_t(y + dy) * kWidth + size_t(x + dx)] == m;
            if (!inside) continue;
            for (int c = 0; c < 3; c++) {
                regions[m].gl[c].push_back(gl.At(x, y)[c] / 255.0);
                regions[m].sw[c].push_back(sw.At(x, y)[c] / 255.0);
            }
        }
    int checked = 0, even = 0;
    for (const auto& [m, r] : regions) {
        if (r.sw[0].size() < kFewest) continue;
        checked++;
        for (int c = 0; c < 3; c++) {
            const double glMean = Mean(r.gl[c]), swMean = Mean(r.sw[c]);
            const double low = Percentile(r.sw[c], 0.02), high = Percentile(r.sw[c], 0.98);
            const std::string what = Describe(frame.materials[m]) + ", " +
                                     std::to_string(r.sw[c].size()) + " pixels, channel " +
                                     std::to_string(c);
            EXPECT_GE(glMean, low - kRangeOff) << what;
            EXPECT_LE(glMean, high + kRangeOff) << what;
            if (high - low < kEven) {
                EXPECT_NEAR(glMean, swMean, kEvenOff) << what;
                even++;
            }
        }
    }
    // The mirror, the glass of the window and the vitrine, the lamps' milk glass and the metal
    // among the room's larger surfaces.
    EXPECT_GE(checked, 15);
    // The steel and a small wooden part among them, compared closely.
    EXPECT_GE(even, 3);
}

}  // namespace
}  // namespace lads_test
