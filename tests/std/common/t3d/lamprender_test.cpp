// Lamps rendered by the lads.dll beside the test over a white floor seen from above: the Edge
// alone, as placed and turned by a half and a quarter turn, and a wall shell on a wall at 210
// degrees. The pictures go to artifacts/render3d/edge with the camera's and the lamps' values,
// for edge_render_check.py (the Edge's brightest place where its distribution's file puts it,
// turning with the lamp; the wall shell's on the room side).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/core/view.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/render/render.h"
#include "std/light/init.h"
#include "std/light/photometric.h"
#include "tests/std/common/t3d/realkitfixture.h"
#include "tests/std/common/t3d/t3dfixture.h"

namespace {

using namespace t3dtest;

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

class LampRender : public RealKit3DTest {
protected:
    void BeforeKit() override
    {
        InitStdCommonLight();
        RegisterLightClasses();
    }
    void TearDown() override
    {
        SetLightDistributionFile(nullptr);
        RealKit3DTest::TearDown();
    }
};

TEST_F(LampRender, TheEdgesMeasuredLightIsRenderedForTheFloorCheck)
{
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "edge";
    fs::create_directories(dir);
    const std::string file =
        std::string(ZR_SHIPPED_HOME) + "/std/res/light/t3d/isolux/edgeI620328LTL.CB1";
    SetLightDistributionFile(file.c_str());
    Snapper* floor = Place(Class("Box3D"), -4, -4, 0, 4);
    PutRealProp(floor, &zcs::width, 8);
    PutRealProp(floor, &zcs::depth, 8);
    PutRealProp(floor, &zcs::height, 0.02);
    ReshapeObj(floor);
    // Nearly straight down from 6 m, offset along y (the lamps' peak lies along x), a 30 degree
    // half angle across the picture's width.
    Snapper* camera = PlaceCamera(0, 0.5, 0, 0.5);
    PutRealProp(camera, &sp::CameraHeight, 6);
    PutRealProp(camera, &sp::CameraTargetHeight, 0);
    PutRealProp(camera, &sp::CameraAngle, kPi / 6);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");
    const struct {
        const char* name;
        double rot;
    } shots[] = {{"edge-0", 0}, {"edge-180", kPi}, {"edge-90", kPi / 2}};
    // The floor under the lamp seen without its housing, which would hide the light's peak.
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonLight", "Edge"));
    ASSERT_NE(klass, nullptr);
    struct Body {
        SnapperClass* klass;
        SnapperMethod slot;
        ~Body() { ClassSlots(klass)[kSlotGet3D] = slot; }
    } body {klass, ClassSlots(klass)[kSlotGet3D]};
    ClassSlots(klass)[kSlotGet3D] = nullptr;
    std::ofstream json(dir / "edge.json");
    json.precision(17);
    // The light 0.2 below its light height of 2.7: 2.5 above the floor's foot, 2.48 above its
    // top.
    json << "{\"width\": " << kWidth << ", \"cameraHeight\": 6, \"cameraHalfAngle\": " << kPi / 6
         << ", \"floorTop\": 0.02, \"lightHeight\": 2.5, \"file\": \"" << file
         << "\", \"shots\": [";
    for (size_t i = 0; i < std::size(shots); i++) {
        Snapper* edge = Place(klass, 0, 0, 0, 2);
        SetObjRot(edge, shots[i].rot);
        PutRealProp(edge, &sp::LightHeight, 2.7);
        // Dim enough that no part of the floor is white.
        PutRealProp(edge, &sp::LightBrightness, 3);
        ReshapeObj(edge);
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << shots[i].name;
        const fs::path picture = dir / (std::string(shots[i].name) + ".tga");
        fs::remove(picture);
        fs::copy_file(RenderImageFileName(), picture);
        json << (i ? ", " : "") << "{\"name\": \"" << shots[i].name
             << "\", \"rot\": " << shots[i].rot << "}";
        RemoveFromAllViews(edge);
    }
    // A wall shell on a wall running at 210 degrees: its two lights lie along the room side, so
    // the floor is brightest 0.125 from its foot into the room.
    auto* wall = static_cast<SnapperClass*>(GetClass("StdCommonLight", "WallLamp1"));
    ASSERT_NE(wall, nullptr);
    Body wallBody {wall, ClassSlots(wall)[kSlotGet3D]};
    ClassSlots(wall)[kSlotGet3D] = nullptr;
    const double turn = 210 * kPi / 180;
    Snapper* shell = Place(wall, 0, 0, turn, 2);
    PutRealProp(shell, &sp::LightBrightness, 40);
    ReshapeObj(shell);
    fs::remove(RenderImageFileName());
    RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
    ASSERT_TRUE(fs::exists(RenderImageFileName()));
    fs::remove(dir / "wall-210.tga");
    fs::copy_file(RenderImageFileName(), dir / "wall-210.tga");
    json << "], \"wall\": {\"name\": \"wall-210\", \"roomX\": " << 0.125 * std::cos(turn + kPi / 2)
         << ", \"roomY\": " << 0.125 * std::sin(turn + kPi / 2) << "}}\n";
    RemoveFromAllViews(shell);
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
    RemoveFromAllViews(floor);
}

}  // namespace
