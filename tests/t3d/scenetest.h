// Tests of the scene modules on the scene kit, with reports recorded in developer mode.
#pragma once

#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "tests/support/report_capture.h"
#include "tests/t3d/scenekit.h"

// Kit reports (ReportLiStatus, the range check) as the debug console shows them.
inline void CaptureKitReports()
{
    ZrSetConsoleSink([](const char* text, size_t length) {
        std::string line(text, length);
        if (line.find("LightWorks") != std::string::npos ||
            line.find("Value out of range") != std::string::npos)
            Scene().statusReports.push_back(line);
        return static_cast<int>(length);
    });
}

class SceneKitTest : public ReportCapture {
protected:
    SceneKitTest() : ReportCapture("t3d-scene") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        CaptureKitReports();
        ResetSceneKit();
    }
    void TearDown() override
    {
        RemoveSceneKit();
        ZrSetConsoleSink(nullptr);
        ReportCapture::TearDown();
    }
};
