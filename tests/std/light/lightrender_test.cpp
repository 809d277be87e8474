// The lamps rendered by the real kit (lads.dll) in the furnished room of the camera benchmark,
// with a real table top 0.76 m up, seen from above the table: the pictures go to
// artifacts/light/render with the camera's values, for lamp_render_check.py (ImageMagick): the
// table lamp brightens the table top, a lamp switched off changes nothing, a red plain light at
// brightness 100 tints the floor, the lit pool's centre lies under the lamp.
#include <filesystem>
#include <fstream>

#include "kernel/core/view.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "std/common/t3d/render/render.h"
#include "std/light/init.h"
#include "tests/std/common/t3d/realkitfixture.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

class LampRender : public RealKit3DTest {
protected:
    void BeforeKit() override
    {
        InitStdCommonLight();
        RegisterLightClasses();
    }
    Snapper* Box(double x, double y, double w, double d, double h, double z = 0)
    {
        Snapper* box = Place(Class("Box3D"), x, y, 0, 4);
        PutRealProp(box, &zcs::width, w);
        PutRealProp(box, &zcs::depth, d);
        PutRealProp(box, &zcs::height, h);
        if (z) PutRealProp(box, &zp::z, -z);
        ReshapeObj(box);
        return box;
    }
    Snapper* Light(const char* name, double x, double y, double standOn)
    {
        Snapper* lamp =
            Place(static_cast<SnapperClass*>(GetClass("StdCommonLight", name)), x, y, 0, 2);
        if (standOn) PutRealProp(lamp, &zp::z, -standOn);
        ReshapeObj(lamp);
        return lamp;
    }
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
};

TEST_F(LampRender, TheFurnishedRoomUnderItsLampsIsRenderedForTheLightCheck)
{
    const fs::path dir = fs::path(ZR_LIGHT_ARTIFACTS) / "render";
    fs::create_directories(dir);
    // The room of 5 x 4 m: a floor, shelving along two sides, a table (top 0.76 m up on four
    // legs), a round column.
    Box(0, 0, 5, 4, 0.02);
    for (int i = 0; i < 5; i++) Box(0.1 + i * 0.9, 0.1, 0.8, 0.4, 2.0);
    for (int i = 0; i < 3; i++) Box(0.1, 0.6 + i * 0.9, 0.4, 0.8, 1.8);
    const double topX = 2.0, topY = 1.8, topW = 1.6, topD = 0.9, topZ = 0.76;
    Box(topX, topY, topW, topD, 0.04, 0.72);
    for (double x : {2.05, 3.5})
        for (double y : {1.85, 2.6}) Box(x, y, 0.05, 0.05, 0.72);
    Place(Class("Cylinder3D"), 4.2, 3.2, 0, 4);
    // Nearly straight down onto the table's middle, from 6 m.
    const double cx = topX + topW / 2, cy = topY + topD / 2;
    Snapper* camera = PlaceCamera(cx, cy + 0.5, 0, 0.5);
    PutRealProp(camera, &sp::CameraHeight, 6);
    PutRealProp(camera, &sp::CameraTargetHeight, topZ);
    PutRealProp(camera, &sp::CameraAngle, kPi / 6);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");

    // Rendered first with no lamp at all, then with the lamps placed once and switched.
    const struct {
        const char* name;
        bool lampOn, redOn;
    } shots[] = {
        {"dark", false, false}, {"off", false, false}, {"lamp", true, false}, {"red", false, true}};
    std::ofstream json(dir / "render.json");
    json.precision(17);
    json << "{\"cameraHeight\": 6, \"cameraHalfAngle\": " << kPi / 6 << ", \"topZ\": " << topZ
         << ", \"topWidth\": " << topW << ", \"topDepth\": " << topD << ", \"shots\": [";
    Snapper* lamp = nullptr;
    Snapper* red = nullptr;
    for (size_t i = 0; i < std::size(shots); i++) {
        const auto& s = shots[i];
        if (i == 1) {
            lamp = Light("Lamp", cx, cy, topZ);
            PutRealProp(lamp, &sp::LightBrightness, 100);
            red = Light("LightSource", 1.0, 3.0, 0);
            PutRealProp(red, &sp::LightBrightness, 100);
            PutStrProp(red, &sp::LightColorStr, "Red");
            PutProp(red, &sp::LightCustomRGB, static_cast<intptr_t>(MakeRgb(255, 0, 0)));
            PutStrProp(red, &sp::LightShadowResolution, "ShadowOff");
        }
        if (lamp) PutProp(lamp, &zp::LightOn, s.lampOn ? 1 : 0);
        if (red) PutProp(red, &zp::LightOn, s.redOn ? 1 : 0);
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << s.name;
        fs::remove(dir / (std::string(s.name) + ".tga"));
        fs::copy_file(RenderImageFileName(), dir / (std::string(s.name) + ".tga"));
        json << (i ? ", " : "") << "{\"name\": \"" << s.name << "\"}";
    }
    json << "]}\n";
    PutActiveCamera(nullptr);
}

}  // namespace
