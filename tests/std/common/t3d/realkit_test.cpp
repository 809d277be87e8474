// Renders through a placed camera by the lads.dll beside the test, as the render run makes them:
// the scene gathered from the drawing, the environment added, the camera's view handed on. A
// box solid's picture is written with the camera's and the box's properties beside it, for the
// pinhole check of render_pinhole_check.py (the silhouette where the corners project, and where
// the clipping planes cut it); a hidden-line render of a cube shows its nine visible edges.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/home.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/render/renderwin.h"
#include "tests/std/common/t3d/realkitfixture.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

class RealKit : public RealKit3DTest {
protected:
    void SetUp() override
    {
        RealKit3DTest::SetUp();
        // No atmosphere: the body is every pixel unlike the picture's corner.
        dir_ = fs::path(ZR_RENDER3D_ARTIFACTS) / "pinhole";
        fs::create_directories(dir_);
    }

    struct Block {
        double x, y, z, width, depth, height;  // corner, elevation (z down), sizes
    };
    struct Shot {
        std::string name;
        double x, y, tx, ty;  // the camera and its target in the plan
        double height, targetHeight, halfAngle;
        bool clipping;
        double nearClip, farClip;
        std::vector<Block> boxes;
    };

    // The boxes and the camera placed, the camera's view handed on, the picture rendered and kept
    // with the properties it was made from.
    void Render(const Shot& s)
    {
        std::vector<Snapper*> boxes;
        for (const Block& b : s.boxes) {
            Snapper* box = Place(Class("Box3D"), b.x, b.y, 0, 4);
            PutRealProp(box, &zcs::width, b.width);
            PutRealProp(box, &zcs::depth, b.depth);
            PutRealProp(box, &zcs::height, b.height);
            PutRealProp(box, &zp::z, b.z);
            ReshapeObj(box);
            boxes.push_back(box);
        }
        const double rot = std::atan2(s.tx - s.x, -(s.ty - s.y));
        const double distance = std::hypot(s.tx - s.x, s.ty - s.y);
        Snapper* camera = PlaceCamera(s.x, s.y, rot, distance);
        PutRealProp(camera, &sp::CameraHeight, s.height);
        PutRealProp(camera, &sp::CameraTargetHeight, s.targetHeight);
        PutRealProp(camera, &sp::CameraAngle, s.halfAngle);
        PutRealProp(camera, &sp::CameraNearClipping, s.nearClip);
        PutRealProp(camera, &sp::CameraFarClipping, s.farClip);
        if (s.clipping) PutProp(camera, &sp::CameraDoVolumeClipping, 1);
        PutActiveCamera(camera);
        CameraChanged(camera);
        PutCameraRenderMode("GouraudShading");
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << s.name;
        fs::remove(dir_ / (s.name + ".tga"));
        fs::copy_file(RenderImageFileName(), dir_ / (s.name + ".tga"));
        std::ofstream json(dir_ / (s.name + ".json"));
        json.precision(17);
        json << "{\"camera\": {\"x\": " << s.x << ", \"y\": " << s.y << ", \"rot\": " << rot
             << ", \"distance\": " << distance << ", \"height\": " << s.height
             << ", \"targetHeight\": " << s.targetHeight << ", \"halfAngle\": " << s.halfAngle
             << ", \"clipping\": " << (s.clipping ? "true" : "false")
             << ", \"near\": " << s.nearClip << ", \"far\": " << s.farClip << "},\n \"boxes\": [";
        for (size_t i = 0; i < s.boxes.size(); i++) {
            const Block& b = s.boxes[i];
            json << (i ? ", " : "") << "{\"x\": " << b.x << ", \"y\": " << b.y << ", \"z\": " << b.z
                 << ", \"width\": " << b.width << ", \"depth\": " << b.depth
                 << ", \"height\": " << b.height << "}";
        }
        json << "]}\n";
        PutActiveCamera(nullptr);
        RemoveFromAllViews(camera);
        for (Snapper* box : boxes) RemoveFromAllViews(box);
    }

    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
    fs::path dir_;
};

TEST_F(RealKit, ABoxThroughAPlacedCameraIsWrittenForThePinholeCheck)
{
    const Block cube {0, 0, 0, 1, 1, 1};
    const Shot shots[] = {
        // A 1 m cube 4 m ahead, seen from above; from above and aside; a raised box.
        {"cube-ahead", 0.5, 4.5, 0.5, 0.5, 1.7, 0.5, 0.35, false, 0.5, 1.5, {cube}},
        {"cube-aside", -3, -2, 0.5, 0.5, 2.2, 0.3, 0.4, false, 0.5, 1.5, {cube}},
        {"box-raised",
         4,
         0.4,
         0.35,
         0.25,
         1.2,
         1.0,
         0.3,
         false,
         0.5,
         1.5,
         {{0, 0, -0.4, 0.7, 0.5, 0.5}}},
        // The far plane through the cube, 3 to 4 m away: its back half is cut away.
        {"cube-far-cut", 0.5, 4, 0.5, 0.5, 1.6, 1.6, 0.35, true, 0.5, 3.5, {cube}},
        // The same with the camera looking down: the planes lie along the line of sight.
        {"cube-far-cut-down", 0.5, 4, 0.5, 0.5, 2.6, 0.5, 0.35, true, 0.5, 3.3, {cube}},
        // The near plane beyond the nearer of two cubes: only the farther one is seen.
        {"cubes-near-cut",
         0.5,
         4,
         0.5,
         -2.5,
         0.5,
         0.5,
         0.35,
         true,
         5,
         8,
         {cube, {0, -3, 0, 1, 1, 1}}},
    };
    for (const Shot& s : shots) Render(s);
    // The kit reported no failing call (the test program has no home of its own: the package's
    // files are not found, which is reported too).
    for (const std::string& r : Reports()) EXPECT_EQ(r.find("mLi"), std::string::npos) << r;
}

// The visible edges of a hidden-line picture: its segments joined along their lines.
int CountEdges(const Graph* lines)
{
    const Graph* node = FindGraphById(const_cast<Graph*>(lines), &gd::Polygon);
    const uint32_t* words = nullptr;
    int count = 0;
    GetGCplinePoints(node, &words, &count);
    struct Line {
        double angle, offset;
    };
    std::vector<Line> found;
    for (int i = 1; i < count; i++) {
        if (words[i] & 1u) continue;  // a move
        const PointValue a = DecodeCplinePoint(words[i - 1], 1), b = DecodeCplinePoint(words[i], 1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < 3) continue;
        double angle = std::atan2(b.y - a.y, b.x - a.x);
        if (angle < 0) angle += kPi;
        if (angle >= kPi - 1e-9) angle -= kPi;
        const double offset = -std::sin(angle) * a.x + std::cos(angle) * a.y;
        bool known = false;
        for (const Line& l : found) {
            double da = std::fabs(l.angle - angle);
            da = std::min(da, kPi - da);
            if (da < 0.02 && std::fabs(l.offset - offset) < 25) known = true;
        }
        if (!known) found.push_back({angle, offset});
    }
    return static_cast<int>(found.size());
}

TEST_F(RealKit, AHiddenLineRenderOfACubeShowsItsNineVisibleEdges)
{
    Snapper* box = Place(Class("Box3D"), 0, 0, 0, 4);
    PutRealProp(box, &zcs::width, 1);
    PutRealProp(box, &zcs::depth, 1);
    PutRealProp(box, &zcs::height, 1);
    ReshapeObj(box);
    const struct {
        double x, y, height;
        int edges;
    } views[] = {
        {3, 4, 2.6, 9},  // above, two sides and the top
        {-2.5, -3, 2.4, 9},
        {0.5, 5, 0.5, 4},  // level with its middle, straight on: one face
    };
    for (const auto& v : views) {
        // Aimed at the cube's middle.
        const double dx = 0.5 - v.x, dy = 0.5 - v.y;
        const double rot = std::atan2(dx, -dy);
        Snapper* camera = PlaceCamera(v.x, v.y, rot, std::hypot(dx, dy));
        PutRealProp(camera, &sp::CameraHeight, v.height);
        PutRealProp(camera, &sp::CameraTargetHeight, 0.5);
        PutActiveCamera(camera);
        CameraChanged(camera);
        PutCameraRenderMode("HiddenLines");
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        Graph* lines = GetHiddenLines();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(CountEdges(lines), v.edges) << v.x << " " << v.y;
        DeleteGraph(lines);
        PutActiveCamera(nullptr);
        RemoveFromAllViews(camera);
    }
    (void)box;
}

// The render window's saves, read by render_saved_check.py: a fast photo of an A4 paper at 100
// dots per inch as JPEG, PDF, BMP, TIFF and TGA; a hidden-line drawing of the same as EMF, PDF
// and JPEG (its picture is the window's size, the paper's and one pixel more). The drawing's
// metafile is made on the render window's picture canvas, here the drawing canvas.
TEST_F(RealKit, TheRenderedPictureIsSavedInEachFormat)
{
    LoadTexts(scratch_.path(), "en");  // the papers' sizes
    Snapper* box = Place(Class("Box3D"), 0, 0, 0, 4);
    PutRealProp(box, &zcs::width, 1);
    PutRealProp(box, &zcs::depth, 1);
    PutRealProp(box, &zcs::height, 1);
    ReshapeObj(box);
    const double dx = 0.5 - 3, dy = 0.5 - 4;
    Snapper* camera = PlaceCamera(3, 4, std::atan2(dx, -dy), std::hypot(dx, dy));
    PutRealProp(camera, &sp::CameraHeight, 2.6);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.5);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraPaperSize("A4");
    PutCameraPaperOrientation("Landscape");
    PutCameraPaperDpi(100);
    int32_t w = 0, h = 0;
    ComputeRenderImageSize(&w, &h);
    ASSERT_EQ(w, 1169);
    ASSERT_EQ(h, 826);
    const fs::path saved = fs::path(ZR_RENDER3D_ARTIFACTS) / "saved";
    fs::remove_all(saved);
    fs::create_directories(saved);
    // The canvas with its pixel window as the program's canvases have theirs (this program has
    // no pool of them otherwise).
    ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas");
    ZrInitPxPool();
    ZrPutPxPool(canvas, PixWindow(nullptr, canvas));
    ZrPutWidget("StdCommon", "MainRenderWindow", "Image", canvas);
    struct Run {
        const char* mode;
        const char* name;
        std::vector<const char*> formats;
    } const runs[] = {{"FastPhoto", "picture", {"jpg", "pdf", "bmp", "tif", "tga"}},
                      {"HiddenLines", "drawing", {"emf", "pdf", "jpg"}}};
    for (const Run& run : runs) {
        PutCameraRenderMode(run.mode);
        RenderScene(w + 1, h + 1, w, h, nullptr);
        for (const char* format : run.formats) {
            const fs::path file = saved / (std::string(run.name) + "." + format);
            EXPECT_EQ(SaveRenderResultAs(file.string().c_str()), 1) << file;
            EXPECT_TRUE(fs::exists(file) && fs::file_size(file) > 0) << file;
        }
    }
    ZrRemoveWidget("StdCommon", "MainRenderWindow", "Image");
    ZrExitPxPool();
    // Nothing of the PDFs' temporary JPEGs is left beside them.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(saved)) files += entry.is_regular_file();
    EXPECT_EQ(files, 8u);
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
}

// A white floor lit from above by one spotlight pointing straight down, seen from above: the
// pictures go to artifacts/render3d/lights with the lamp's and the camera's values, for
// render_lights_check.py (the red tint, no change from a light that is off, the spot's radius).
TEST_F(RealKit, ASpotlightOverAWhiteFloorIsRenderedForTheLightCheck)
{
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "lights";
    fs::create_directories(dir);
    Snapper* floor = Place(Class("Box3D"), -4, -4, 0, 4);
    PutRealProp(floor, &zcs::width, 8);
    PutRealProp(floor, &zcs::depth, 8);
    PutRealProp(floor, &zcs::height, 0.02);
    ReshapeObj(floor);
    // Nearly straight down from 6 m (a look exactly down has no up), a 30 degree half angle across
    // the picture's width.
    Snapper* camera = PlaceCamera(0, 0.5, 0, 0.5);
    PutRealProp(camera, &sp::CameraHeight, 6);
    PutRealProp(camera, &sp::CameraTargetHeight, 0);
    PutRealProp(camera, &sp::CameraAngle, kPi / 6);
    PutActiveCamera(camera);
    CameraChanged(camera);
    // No ambient light: the spot is all the light there is. The photo preview lights by the
    // pixel (Gouraud would light the floor's four corners only).
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");
    struct Shot {
        const char* name;
        bool lamp, on;
        double halfDegrees;
    } const shots[] = {{"dark", false, false, 0},
                       {"off", true, false, 20},
                       {"red-20", true, true, 20},
                       {"red-12", true, true, 12}};
    std::ofstream json(dir / "lights.json");
    json.precision(17);
    json << "{\"width\": " << kWidth << ", \"cameraHeight\": 6, \"cameraHalfAngle\": " << kPi / 6
         << ", \"floorTop\": 0.02, \"lampHeight\": 2, \"shots\": [";
    for (size_t i = 0; i < std::size(shots); i++) {
        const Shot& s = shots[i];
        Snapper* spot = nullptr;
        if (s.lamp) {
            spot = Place(Class("Spotlight"), 0, 0, 0, 2);
            PutRealProp(spot, &sp::SpotlightTargetDistance, 0);
            PutRealProp(spot, &sp::SpotlightHeight, 2);
            PutRealProp(spot, &sp::SpotlightTargetHeight, 0);
            PutRealProp(spot, &sp::SpotlightAngle, s.halfDegrees * kPi / 180);
            PutProp(spot, &sp::SpotlightBrightness, 500);
            PutProp(spot, &sp::SpotlightOn, s.on ? 1 : 0);
            PutProp(spot, &sp::SpotlightCustomRGB, static_cast<intptr_t>(MakeRgb(255, 0, 0)));
            PutStrProp(spot, &sp::SpotlightConeDeltaAngle, "VerySharp");
            PutStrProp(spot, &sp::SpotlightShadowResolution, "ShadowOff");
            ReshapeObj(spot);
        }
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << s.name;
        fs::remove(dir / (std::string(s.name) + ".tga"));
        fs::copy_file(RenderImageFileName(), dir / (std::string(s.name) + ".tga"));
        json << (i ? ", " : "") << "{\"name\": \"" << s.name << "\", \"lamp\": " << s.lamp
             << ", \"on\": " << s.on << ", \"halfAngle\": " << s.halfDegrees * kPi / 180 << "}";
        if (spot) RemoveFromAllViews(spot);
    }
    json << "]}\n";
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
    RemoveFromAllViews(floor);
}

}  // namespace
