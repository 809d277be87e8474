// A test of the platform layer in developer mode, with error reports recorded instead of shown,
// the log in a temporary folder, and a plain top-level window to hang widgets and handlers on.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "tests/support/report_capture.h"

class SysdepTest : public ReportCapture {
protected:
    SysdepTest() : ReportCapture("sysdep") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        top_ = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(top_);
        ReportCapture::TearDown();
    }

    HWND Child(HWND parent, int x, int y, int w, int h)
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    static ZrWidget W(HWND h) { return reinterpret_cast<ZrWidget>(h); }

    HWND top_ = nullptr;
};
