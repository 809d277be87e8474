// A kitchen run under its wall cabinet's spot in a render by the lads.dll beside the test: five
// base cabinets with their worktops, a wall cabinet over the middle one and a spot on its front,
// seen straight down along the whole run, no ambient light; rendered without the spot and with
// it. The pictures go to artifacts/kitchen/render for render_check.py, which has ImageMagick find
// the pool of light on the worktop under the spot and nothing brighter beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "std/common/t3d/render/render.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "tests/std/common/t3d/realkitfixture.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;

constexpr const char* kKitchen = "StdCommonKitchen";
// Its own program name: the other render tests run beside it under theirs.
const char kKitchenHome[] = "C:\\zrtest\\zrkitchenrender.exe";

class KitchenRender : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        InitStdCommonKitchen();
        RegisterKitchenClasses();
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kKitchenHome));
        fs::create_directories(GetUserDataDir());
        ResetSceneKit();
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
        RegisterImageFiles3D();
        ResetCameraEnv(0);
        ResetCameraSettings(0);
        dir_ = fs::path(ZR_KITCHEN_ARTIFACTS) / "kitchen" / "render";
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        PutActiveCamera(nullptr);
        FreeHiddenLines();
        Reset3D();
        FreeCameraEnv();
        FreeCameraSettings();
        Std3DTest::TearDown();
        files_test::LeaveHome();
        RemoveSceneKit();
        SetSurface3DHooks({});
        SetRenderDriverHooks({});
    }
    Snapper* Put(const char* name, double x, double y)
    {
        Snapper* obj = Place(static_cast<SnapperClass*>(GetClass(kKitchen, name)), x, y, 0, 2);
        ReshapeObj(obj);
        return obj;
    }
    void Shoot(const std::string& name)
    {
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << name;
        fs::remove(dir_ / (name + ".tga"));
        fs::copy_file(RenderImageFileName(), dir_ / (name + ".tga"));
    }

    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
    fs::path dir_;
};

TEST_F(KitchenRender, TheSpotLightsAPoolOnTheWorktopUnderIt)
{
    // A run of five base cabinets 3 m long round x = 0, their worktops 0.9 high; a wall cabinet
    // over the middle one, its underside at 1.84.
    std::vector<Snapper*> objs;
    for (int i = 0; i < 5; i++) objs.push_back(Put("Cabinet4", -1.5 + 0.6 * i, 0));
    Snapper* wall = Put("WallCabinet1", -0.3, 0);
    objs.push_back(wall);
    ASSERT_NEAR(GetRealProp(wall, &zp::z), 1.84, 1e-9);
    // Straight down from 2.5 in front of the wall cabinet, the run's length across the picture.
    Snapper* camera = PlaceCamera(-0.01, 0.45, 0, 0.01);
    objs.push_back(camera);
    PutRealProp(camera, &sp::CameraHeight, 2.5);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.9);
    PutRealProp(camera, &sp::CameraAngle, 3.141592653589793 / 4);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");
    Shoot("without");
    // The spot on the wall cabinet's front, over the worktop's middle, hung at its underside.
    Snapper* spot = Put("CabinetSpot", 0, 0);
    Attach* front = FindAttach(wall, &KitchenZname::WallCabinetFront);
    ASSERT_NE(front, nullptr);
    Snap* snap = FindSnap(spot, &zn::center);
    const LineValue l = GetAttachLineGlobal(front);
    SetObjPos(spot, 0, l.p1.y - snap->p.y);
    PutRealProp(spot, &zp::z, -GetRealProp(wall, &zp::z));
    ConnectSnap(spot, wall, snap, GetAttachZGroup(front));
    ReshapeObj(spot);
    Shoot("with");
    objs.push_back(spot);
    PutActiveCamera(nullptr);
    for (Snapper* obj : objs) RemoveFromAllViews(obj);
}

}  // namespace
