// Tests of the scene modules on the scene kit, with reports recorded in developer mode.
#pragma once

#include "tests/support/report_capture.h"
#include "tests/t3d/scenekit.h"

class SceneKitTest : public ReportCapture {
protected:
    SceneKitTest() : ReportCapture("t3d-scene") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ResetSceneKit();
    }
    void TearDown() override
    {
        ResetSceneKit();
        ReportCapture::TearDown();
    }
};
