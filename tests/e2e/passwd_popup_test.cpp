// The password popups from their shipped layout scripts: the password typed into a hidden field,
// the change of password chained to the new-password popup whose two fields start empty and
// hidden; only the new password typed twice reaches the store. A wrong password is told and
// stores nothing. A picture of each popup is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ProbePath() { return ProbeBeside("popupprobe.exe"); }

// The button's own click: the pointer stays where it is.
void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool Hidden(HWND edit) { return (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD) != 0; }

HWND WaitForTitle(const char* title, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        HWND w = FindWindowA("zr-popup", title);
        if (w && IsWindowVisible(w)) return w;
        Sleep(50);
    }
    return nullptr;
}

void Keep(HWND popup, const char* name)
{
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(popup), std::string("artifacts/") + name));
}

struct ProbeRun {
    ProbeRun()
        : p(sandbox.Ok() ? harness::Launch(sandbox.Exe(), {harness::ToWinPath(out), "english"})
                         : harness::Process {})
    {
        popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    }
    ~ProbeRun() { harness::Kill(p); }
    TempDir dir {"popupprobe"};
    std::string out = (dir.path() / "answer.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
    HWND popup = nullptr;
};

}  // namespace

TEST(PasswdPopupE2E, RightPasswordThenTheNewOneTypedTwiceIsStored)
{
    ProbeRun run;
    ASSERT_NE(run.popup, nullptr) << "no popup from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Administrator");
    std::vector<HWND> edits = harness::Descendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_TRUE(Hidden(edits[0]));
    harness::TypeHidden(edits[0], "s3cret");
    Keep(run.popup, "password-popup.bmp");
    HWND ok = harness::ButtonWithText(run.popup, "OK");
    ASSERT_NE(ok, nullptr);
    Click(ok);

    HWND next = WaitForTitle("New administrator password");
    ASSERT_NE(next, nullptr);
    std::vector<HWND> fields = harness::Descendants(next, "Edit");
    ASSERT_EQ(fields.size(), 2u);
    for (HWND field : fields) {
        EXPECT_TRUE(Hidden(field));
        EXPECT_EQ(harness::WindowText(field), "");
        harness::TypeHidden(field, "n3w-pass");
    }
    Keep(next, "new-password-popup.bmp");
    HWND confirm = harness::ButtonWithText(next, "OK");
    ASSERT_NE(confirm, nullptr);
    Click(confirm);
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    EXPECT_EQ(harness::ReadTextFile(run.out), "ok=1\nstored=n3w-pass\n");
}

TEST(PasswdPopupE2E, WrongPasswordIsToldAndCancelStoresNothing)
{
    ProbeRun run;
    ASSERT_NE(run.popup, nullptr) << "no popup from " << ProbePath();
    std::vector<HWND> edits = harness::Descendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    harness::TypeHidden(edits[0], "guess");
    Click(harness::ButtonWithText(run.popup, "OK"));
    HWND notice = harness::WaitForDialog(run.p);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_TRUE(IsWindowVisible(run.popup));
    Click(harness::ButtonWithText(run.popup, "Cancel"));
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    EXPECT_EQ(harness::ReadTextFile(run.out), "ok=0\n");
}
