// QuickTime VR movies made by the built lads.dll through the 3D kernel's export, as the render
// setup runs it: an object movie of 12 x 3 frames and a panorama of 64 slits of a small scene,
// Gouraud shaded. qtvr_check.sh reads both with an independent atom reader and with ffprobe and
// compares frames with ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/qtvr3d.h"
#include "kernel/t3d/state3d.h"
#include "tests/t3d/scenetest.h"

namespace {

class QtvrMovieTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        UseRealKit();
        InitStates3D();
        dir_ = std::filesystem::path(ZR_T3D_ARTIFACTS) / "qtvr";
        std::filesystem::create_directories(dir_);
    }
    // A box, a ball beside it and a post: no view round them looks like another.
    static seq* Scene()
    {
        seq* prims = NewSeq(4);
        auto add = [&](Obj3D p, const char* state) {
            ASSERT_NE(p, 0u);
            PutPrimState3D(p, "", state, 1);
            AppendSeq(prims, int32_t(p));
        };
        add(ClosedTube3D(-1.2, -0.6, 0, 1.0, 1.2, 1.4), "PastelBlue");
        add(Sphere3D(0.6, 0.2, 0.5, 0.5), "LwTomato");
        add(ClosedCyl3D(0.4, -0.9, 0, 0.4, -0.9, 0.9, 0.3), "PastelYellow");
        return prims;
    }
    static seq* Lights()
    {
        seq* lights = NewSeq(2);
        AppendSeq(lights,
                  int32_t(NewDistantLight3D(1, 0.5, -2, 0.8, MakeRgb(255, 255, 255), 0, 0, 0)));
        if (LtHandle ambient = GetAmbientLight3D()) AppendSeq(lights, int32_t(ambient));
        return lights;
    }
    std::filesystem::path dir_;
};

TEST_F(QtvrMovieTest, AnObjectMovieHasAFrameForEveryPanAndTilt)
{
    const std::string file = (dir_ / "object.mov").string();
    std::filesystem::remove(file);
    PutQtvrTexts3D("(c) Dravik tests", "The 3D kernel", "Three shapes");
    ZrSetProgress(0);
    seq* prims = Scene();
    seq* lights = Lights();
    BeginQtvrObject3D(nullptr, prims, lights, "GouraudShading", file.c_str(), 0, 360, 12, 0, 60, 3);
    PutQtvrCamera3D(4, -3, -2, -0.1, -0.2, 0.6, 0.4);
    RunQtvrObject3D(160, 120, 12 * 3);
    // Every one of the 36 frames was counted.
    EXPECT_NEAR(ZrGetProgressPercent(), 100, 1);
    EndQtvr3D(prims, lights);
    DeleteSeq(prims);
    DeleteSeq(lights);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 36u * 300);
}

TEST_F(QtvrMovieTest, APanoramaIsMadeOfItsSlitsRoundTheEye)
{
    const std::string file = (dir_ / "panorama.mov").string();
    std::filesystem::remove(file);
    PutQtvrTexts3D("(c) Dravik tests", "The 3D kernel", "Inside three shapes");
    seq* prims = Scene();
    seq* lights = Lights();
    BeginQtvrPanorama3D(prims, lights, 200, 150, "GouraudShading", file.c_str(), 64);
    PutQtvrCamera3D(0, 0, 0.7, 1, 0, 0.7, 0.5);
    RunQtvrPanorama3D();
    EndQtvr3D(prims, lights);
    DeleteSeq(prims);
    DeleteSeq(lights);
    ASSERT_TRUE(std::filesystem::exists(file));
}

}  // namespace
