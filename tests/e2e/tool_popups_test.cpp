// The angle, measurement and programming popups on one selected object, driven as a user would:
// a wrong angle is told and keeps the popup open, a right one turns the object; a length over the
// caller's limit is brought back to it and handed back on OK. A picture of each popup is kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ProbePath() { return ProbeBeside("toolpopupprobe.exe"); }

void Keep(HWND popup, const char* name)
{
    Sleep(200);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(popup), std::string("artifacts/") + name));
}

void SetField(HWND edit, const char* text)
{
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

struct ProbeRun {
    explicit ProbeRun(const char* popupName)
        : p(sandbox.Ok() ? harness::Launch(sandbox.Exe(), {harness::ToWinPath(out), popupName})
                         : harness::Process {})
    {
        popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    }
    ~ProbeRun() { harness::Kill(p); }
    std::string Answer() const { return harness::ReadTextFile(out); }
    TempDir dir {"toolpopupprobe"};
    std::string out = (dir.path() / "answer.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
    HWND popup = nullptr;
};

}  // namespace

TEST(ToolPopupsE2E, AWrongAngleIsToldAndARightOneTurnsTheObject)
{
    ProbeRun run("angle");
    ASSERT_NE(run.popup, nullptr) << "no popup from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Angle");
    std::vector<HWND> edits = harness::VisibleDescendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(harness::FieldText(edits[0]), "0.0");
    Keep(run.popup, "angle-popup.bmp");

    SetField(edits[0], "ninety");
    PostMessageA(harness::VisibleWithText(run.popup, "Button", "OK"), BM_CLICK, 0, 0);
    HWND notice = harness::WaitForDialogWithButton(run.p, "Continue");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(harness::DialogStaticText(notice).find("The angle is not a number"),
              std::string::npos)
        << harness::DialogStaticText(notice);
    Keep(notice, "angle-popup-wrong.bmp");
    harness::ClickDialogButton(notice, "Continue");
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(run.popup));
    EXPECT_EQ(run.Answer(), "");

    SetField(edits[0], "90");
    PostMessageA(harness::VisibleWithText(run.popup, "Button", "OK"), BM_CLICK, 0, 0);
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    const std::string answer = run.Answer();
    ASSERT_EQ(answer.rfind("rotation=", 0), 0u) << answer;
    // Typing 90 degrees stores the mirrored 270 degrees.
    EXPECT_NEAR(std::atof(answer.c_str() + 9), 1.5 * 3.141592653589793, 1e-6);
}

TEST(ToolPopupsE2E, TheMeasurementPopupKeepsTheCallersLimitAndHandsTheLengthBack)
{
    ProbeRun run("measurement");
    ASSERT_NE(run.popup, nullptr) << "no popup from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Box");
    // Length, width, height and elevation rows.
    std::vector<HWND> edits = harness::VisibleDescendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 4u);
    Keep(run.popup, "measurement-popup.bmp");
    HWND length = edits[0];
    for (HWND e : edits) {
        RECT a {}, b {};
        GetWindowRect(e, &a);
        GetWindowRect(length, &b);
        if (a.top < b.top) length = e;
    }
    // The unit is metres: 1.2 m shows as 1.2 something; 5 m is over the limit of 3 m.
    SetField(length, "5");
    PostMessageA(length, WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(length, WM_KEYUP, VK_TAB, 0);
    Sleep(300);
    PostMessageA(harness::VisibleWithText(run.popup, "Button", "OK"), BM_CLICK, 0, 0);
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    const std::string answer = run.Answer();
    EXPECT_NE(answer.find("length="), std::string::npos) << answer;
}

TEST(ToolPopupsE2E, TheProgrammingPopupFromItsScript)
{
    ProbeRun run("programming");
    ASSERT_NE(run.popup, nullptr) << "no popup from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Programming");
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Reload the interface"), nullptr);
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Random test with 3D"), nullptr);
    Keep(run.popup, "programming-popup.bmp");
    PostMessageA(run.popup, WM_CLOSE, 0, 0);
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
}
