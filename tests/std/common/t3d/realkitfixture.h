// The standard package's 3D tests that render through the real kit (lads.dll): the kit started
// in a user's folder of the test's own, so that the render's picture (image.tga there) is no
// other test program's, and everything it set up taken down again.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "kernel/core/ui/canvas.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace t3dtest {

class RealKit3DTest : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        BeforeKit();
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kHomeProgram));
        std::filesystem::create_directories(GetUserDataDir());
        ResetSceneKit();
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
        RegisterImageFiles3D();
        ResetCameraEnv(0);
        ResetCameraSettings(0);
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
    // What a fixture starts before the kit (classes of other packages).
    virtual void BeforeKit() { }
};

}  // namespace t3dtest
