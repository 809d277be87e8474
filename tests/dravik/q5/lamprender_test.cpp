// The top decorations' lamps in a render by the lads.dll beside the test, as the render run makes
// it: two chrome strips laid over the gables of a section, a table top 0.17 m under the gables'
// tops, no ambient light; rendered once without lamps and once with a small lamp and a spot lamp
// on the strips' ends. The pictures go to artifacts/q5/lamps for lamps_render_check.py, which has
// ImageMagick find the lamps' area brighter than without them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/registry.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/item/item.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "std/common/t3d/render/render.h"
#include "tests/std/common/t3d/realkitfixture.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;
// Its own program name: the standard package's render tests run beside it under theirs.
const char kLampHome[] = "C:\\zrtest\\zrq5lamptest.exe";

class Q5LampRender : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        EnsureAttachLineSymbols();
        InitBasicItemClass();
        DravikRegisterSymbols();
        PkgClass* main = NewPkgClass("DravikMain", nullptr);
        PutPkg("DravikMain", NewPkg(main));
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", main)));
        PutLazyPkgParent("DravikMain", "ZR");
        PutLazyPkgParent("DravikQ5", "DravikMain");
        DravikRegisterBaseClasses();
        int32_t n = 0;
        const DravikQ5ClassEntry* list = DravikQ5ClassList(&n);
        for (int32_t i = 0; i < n; ++i)
            if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kLampHome));
        fs::create_directories(GetUserDataDir());
        ResetSceneKit();
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
        RegisterImageFiles3D();
        ResetCameraEnv(0);
        ResetCameraSettings(0);
        dir_ = fs::path(ZR_Q5_ARTIFACTS) / "q5" / "lamps";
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

    // A plan section 0.6 wide and 0.383 deep, its gables 1.172 high, with its top corners.
    Snapper* Section(double x, double y)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5LampPlan"));
        if (!klass) {
            klass = NewSnapperClass("DravikQ5", "Q5LampPlan",
                                    static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")),
                                    nullptr, nullptr);
            SnapClass* snaps =
                NewSnapClass("DravikQ5", "Q5LampPlanSnap",
                             static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
            Snap* left = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
            NewSnapXY("DravikQ5", snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
            Attach* tl = AttachPointXY(nullptr, &DravikZname::TopLeft, 0, 0, &DravikSnap::Topdeco);
            AttachAngleXY(tl, 0, 0, 3 * kPi / 2, &DravikSnap::Topdeco);
            PutAttachZGroup(tl, &DravikZgroup::TopLeft);
            Attach* tr = AttachPointXY(tl, &DravikZname::TopRight, 0.6, 0, &DravikSnap::Topdeco);
            AttachAngleXY(tr, 0.6, 0, 3 * kPi / 2, &DravikSnap::Topdeco);
            PutAttachZGroup(tr, &DravikZgroup::TopRight);
            PutClassSnaps(klass, left, 0.1, tl);
        }
        Snapper* s = Place(klass, x, y, 0, 2);
        PutRealProp(s, &zcs::width, 0.6);
        PutRealProp(s, &zcs::depth, 0.383);
        PutRealProp(s, &DravikProp::LeftHeight, 1.172);
        PutRealProp(s, &DravikProp::RightHeight, 1.172);
        PutProp(s, &DravikProp::CommonGableL, 1);
        PutProp(s, &DravikProp::CommonGableR, 1);
        return s;
    }
    // The object's snap put on the owner's point attach and joined there.
    static void Hang(Snapper* obj, EnumSym snapName, Snapper* owner, EnumSym attachName,
                     double rot = 0)
    {
        Snap* snap = FindSnap(obj, snapName);
        SetObjRot(obj, rot);
        const PointValue at = TransformAttach(owner, attachName);
        const PointValue s = TransformObjPos(obj, snap->p);
        SetObjPos(obj, obj->p.x + at.x - s.x, obj->p.y + at.y - s.y);
        ConnectSnap(obj, owner, snap, GetAttachZGroup(FindAttach(owner, attachName)));
    }
    Snapper* Strip(Snapper* section, EnumSym corner)
    {
        Snapper* d = Place(static_cast<SnapperClass*>(GetClass("DravikQ5", "Topdeco")), 0, 0, 0, 2);
        DravikQ5PutStdColor(d, &DravikProp::DravikColor, "Chrome");
        PutRealProp(d, &zcs::depth, 0.41);
        Hang(d, &zn::center, section, corner);
        ReshapeObj(d);
        return d;
    }
    Snapper* Lamp(const char* klass, Snapper* strip, EnumSym end)
    {
        Snapper* l = Place(static_cast<SnapperClass*>(GetClass("DravikQ5", klass)), 0, 0, 0, 2);
        DravikQ5PutStdColor(l, &DravikProp::DravikColor, "Chrome");
        ReshapeObj(l);
        Hang(l, &DravikZname::TopDecoLight, strip, end, end == &zn::left ? 0 : kPi);
        return l;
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

TEST_F(Q5LampRender, TheLampsLightTheTableUnderTheirStrips)
{
    Snapper* section = Section(-0.3, 0);
    Snapper* left = Strip(section, &DravikZname::TopLeft);
    Snapper* right = Strip(section, &DravikZname::TopRight);
    ASSERT_NEAR(GetTopdecoBaseZ(left), -1.172, 1e-9);
    // The table top 0.17 m under the gables' tops, wider than the picture.
    Snapper* table = Place(Class("Box3D"), -3, -3, 0, 4);
    PutRealProp(table, &zcs::width, 6);
    PutRealProp(table, &zcs::depth, 6);
    PutRealProp(table, &zcs::height, 1.0);
    ReshapeObj(table);
    // Nearly straight down from 4 m onto the section's middle.
    Snapper* camera = PlaceCamera(0, 0.5, 0, 0.5);
    PutRealProp(camera, &sp::CameraHeight, 4);
    PutRealProp(camera, &sp::CameraTargetHeight, 0);
    PutRealProp(camera, &sp::CameraAngle, kPi / 6);
    PutActiveCamera(camera);
    CameraChanged(camera);
    PutCameraEnvAmbientLightOn(0);
    PutCameraRenderMode("PhotoPreview");
    Shoot("without");
    Snapper* small = Lamp("TopdecoLight", left, &zn::left);
    Snapper* large = Lamp("TopdecoLight2", right, &zn::right);
    ASSERT_EQ(GetSnapNameConnect(small, &DravikZname::TopDecoLight), left);
    ASSERT_EQ(GetSnapNameConnect(large, &DravikZname::TopDecoLight), right);
    Shoot("with");
    // Where the lights are, as the check finds them in the pictures: the camera's pinhole.
    std::ofstream json(dir_ / "lamps.json");
    json.precision(17);
    json << "{\"width\": " << kWidth << ", \"height\": " << kHeight
         << ", \"cameraHeight\": 4, \"cameraHalfAngle\": " << kPi / 6
         << ", \"tableTop\": 1.0, \"lights\": [[" << small->p.x << ", " << small->p.y + 0.125
         << "], [" << large->p.x << ", " << large->p.y + 0.143 << "]]}\n";
    PutActiveCamera(nullptr);
    for (Snapper* obj : {camera, table, small, large, left, right, section})
        RemoveFromAllViews(obj);
}

}  // namespace
