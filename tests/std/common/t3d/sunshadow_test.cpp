// The sun against an independent solar computation: for each case of sun_positions.py (PyEphem's
// elevation and azimuth for a date, time and place; plan +y taken as north, a convention of this
// test only) the sun is set to that elevation and turned away from the azimuth. The light handed
// to the kit travels away from where PyEphem sees the sun (within 1 degree), and the shadow of a
// 1 m pole rendered by the real lads.dll is written with the case for sun_shadow_check.py.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/t3d/sun/class.h"
#include "tests/std/common/t3d/realkitfixture.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

struct SunCase {
    std::string name;
    double elevation, azimuth;
    // Light travels away from the sun: in the plan opposite to the azimuth's direction.
    double Rotation() const { return std::atan2(-std::cos(azimuth), -std::sin(azimuth)); }
};

std::vector<SunCase> ReadCases()
{
    std::vector<SunCase> cases;
    std::ifstream in(fs::path(ZR_RENDER3D_ARTIFACTS) / "sun" / "positions.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        SunCase c;
        if (row >> c.name >> c.elevation >> c.azimuth) cases.push_back(c);
    }
    return cases;
}

class SunAgainstEphem : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
    }
    void TearDown() override
    {
        ResetLightList3D();
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
};

TEST_F(SunAgainstEphem, TheLightTravelsAwayFromWhereTheSunIsSeen)
{
    const std::vector<SunCase> cases = ReadCases();
    ASSERT_GE(cases.size(), 5u) << "no sun positions (run sun_positions.py)";
    for (const SunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* sun = Place(Class("Sun"), 0, 0, c.Rotation(), 2);
        PutRealProp(sun, &sp::SunAngle, c.elevation);
        ReshapeObj(sun);
        ResetLightList3D();
        SunGetLight3D(sun, 5);
        seq* list = GetLightList3D();
        ASSERT_EQ(CountSeq(list), 1);
        const KitObject* light = Scene().Find(static_cast<LtHandle>(GetSeq(list, list->first)));
        ASSERT_NE(light, nullptr);
        const float* to = light->args.at("to").value.triple;
        // Towards the sun: east sin A, north cos A, up (the kit's -z) by the elevation.
        const double ce = std::cos(c.elevation), se = std::sin(c.elevation);
        const double want[3] = {-ce * std::sin(c.azimuth), -ce * std::cos(c.azimuth), se};
        const double norm = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
        double cosine = 0;
        for (int k = 0; k < 3; k++) cosine += to[k] / norm * want[k];
        EXPECT_LT(std::acos(std::min(1.0, cosine)) * 180 / kPi, 1.0);
        RemoveFromAllViews(sun);
    }
}

class SunShadow : public RealKit3DTest {
protected:
    Snapper* Block(double x, double y, double width, double depth, double height)
    {
        Snapper* box = Place(Class("Box3D"), x, y, 0, 4);
        PutRealProp(box, &zcs::width, width);
        PutRealProp(box, &zcs::depth, depth);
        PutRealProp(box, &zcs::height, height);
        ReshapeObj(box);
        return box;
    }
};

TEST_F(SunShadow, APolesShadowIsRenderedForEachSunPosition)
{
    const std::vector<SunCase> cases = ReadCases();
    ASSERT_GE(cases.size(), 5u) << "no sun positions (run sun_positions.py)";
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "sun";
    constexpr int32_t kWidth = 960, kHeight = 720;
    // A white floor 12 m square (the shadow map spreads over it), a pole 0.1 m square and 1 m high
    // on it at the origin.
    Block(-6, -6, 12, 12, 0.02);
    Block(-0.05, -0.05, 0.1, 0.1, 1.02);
    // Nearly straight down from 10 m (a look exactly down has no up): the floor fills the picture.
    Snapper* camera = PlaceCamera(0, 0.01, 0, 0.01);
    PutRealProp(camera, &sp::CameraHeight, 10);
    PutRealProp(camera, &sp::CameraTargetHeight, 0);
    PutRealProp(camera, &sp::CameraAngle, kPi / 6);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");
    std::ofstream json(dir / "shadows.json");
    json.precision(17);
    json << "{\"width\": " << kWidth << ", \"height\": " << kHeight
         << ", \"camera\": {\"x\": 0, \"y\": 0.01, \"rot\": 0, \"distance\": 0.01, \"height\": 10,"
            " \"targetHeight\": 0, \"halfAngle\": "
         << kPi / 6 << "}, \"floorTop\": 0.02, \"poleTop\": 1.02, \"poleWidth\": 0.1, \"cases\": [";
    for (size_t i = 0; i < cases.size(); i++) {
        const SunCase& c = cases[i];
        Snapper* sun = Place(Class("Sun"), 3, 3, c.Rotation(), 2);
        PutRealProp(sun, &sp::SunAngle, c.elevation);
        PutStrProp(sun, &sp::SunShadowResolution, "VeryHigh");
        ReshapeObj(sun);
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << c.name;
        fs::remove(dir / (c.name + ".tga"));
        fs::copy_file(RenderImageFileName(), dir / (c.name + ".tga"));
        json << (i ? ", " : "") << "{\"name\": \"" << c.name << "\", \"elevation\": " << c.elevation
             << ", \"azimuth\": " << c.azimuth << "}";
        RemoveFromAllViews(sun);
    }
    json << "]}\n";
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
}

}  // namespace
