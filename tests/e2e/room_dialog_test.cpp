// A dialog built from its layout scripts in the shipped resource files: the "New room" dialog in
// English and German, filled in with the keyboard and the mouse; OK hands the named arguments to
// the opener. A picture of each is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using harness::Descendants;

namespace {

std::string ProbePath() { return ProbeBeside("roomprobe.exe"); }

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

// A field's text replaced as a user would: to its end, rub out, type.
void Retype(HWND edit, const std::string& text)
{
    harness::PostKey(edit, VK_END);
    for (int i = 0; i < 12; ++i) harness::PostChar(edit, '\b');
    harness::PostText(edit, text);
}

bool WaitForFile(const std::string& path, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (!harness::ReadTextFile(path).empty()) return true;
        Sleep(50);
    }
    return false;
}

struct RoomRun {
    explicit RoomRun(const char* language)
        : p(sandbox.Ok() ? harness::Launch(sandbox.Exe(), {harness::ToWinPath(out), language})
                         : harness::Process {})
    {
        popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    }
    ~RoomRun() { harness::Kill(p); }
    TempDir dir {"roomprobe"};
    std::string out = (dir.path() / "answer.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
    HWND popup = nullptr;
};

}  // namespace

TEST(RoomDialogE2E, FilledInAndConfirmedItAnswersWithTheNamedArguments)
{
    RoomRun run("english");
    ASSERT_NE(run.popup, nullptr) << "no dialog from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "New room");

    // Name, width, depth, ceiling height, notes: in the order the builder made them.
    std::vector<HWND> edits = Descendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 5u);
    // The depth field sits 16 pixels right of the width field, on its row.
    const RECT width = ScreenRect(GetParent(edits[1]));
    const RECT depth = ScreenRect(GetParent(edits[2]));
    EXPECT_EQ(depth.left, width.right + 16);
    EXPECT_EQ(depth.top, width.top);

    Retype(edits[0], "Kitchen");
    Retype(edits[1], "4.2");
    Retype(edits[2], "3.6");
    Retype(edits[3], "2650");
    harness::PostText(edits[4], "North light");
    HWND tiles = harness::DescendantWithText(run.popup, "Button", "Tiles");
    ASSERT_NE(tiles, nullptr);
    const RECT t = ScreenRect(tiles);
    harness::MouseClickAt(t.left + 6, (t.top + t.bottom) / 2);
    std::vector<HWND> combos = Descendants(run.popup, "ComboBox");
    ASSERT_EQ(combos.size(), 1u);
    harness::PostKey(combos[0], VK_DOWN);

    harness::Capture shot = harness::CaptureWindow(run.popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/room-dialog.bmp"));

    HWND ok = harness::DescendantWithText(run.popup, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    const RECT o = ScreenRect(ok);
    harness::MouseClickAt((o.left + o.right) / 2, (o.top + o.bottom) / 2);
    ASSERT_TRUE(WaitForFile(run.out));
    const DWORD code = harness::WaitForExit(run.p);
    const std::string answer = harness::ReadTextFile(run.out);
    EXPECT_EQ(code, 0u) << answer;
    for (const char* line : {"name=Kitchen\n", "width=4.200\n", "depth=3.600\n", "height=2650\n",
                             "floor=tiles\n", "walls=concrete\n", "notes=North light\n"})
        EXPECT_NE(answer.find(line), std::string::npos) << line << " in\n" << answer;
}

TEST(RoomDialogE2E, TheGermanDialogTakesItsTextsFromTheSameScripts)
{
    RoomRun run("german");
    ASSERT_NE(run.popup, nullptr) << "no dialog from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Neuer Raum");
    HWND cancel = harness::DescendantWithText(run.popup, "Button", "Abbrechen");
    HWND ok = harness::DescendantWithText(run.popup, "Button", "OK");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(ok, nullptr);
    // The cancel button is placed 8 pixels right of OK by its script.
    EXPECT_EQ(ScreenRect(cancel).left, ScreenRect(ok).right + 8);
    EXPECT_NE(harness::DescendantWithText(run.popup, "Button", "Fliesen"), nullptr);

    harness::Capture shot = harness::CaptureWindow(run.popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/room-dialog-german.bmp"));

    std::vector<HWND> edits = Descendants(run.popup, "Edit");
    ASSERT_FALSE(edits.empty());
    // Return in a field presses the default button, OK.
    harness::PostChar(edits[0], '\r');
    ASSERT_TRUE(WaitForFile(run.out));
    const DWORD code = harness::WaitForExit(run.p);
    const std::string answer = harness::ReadTextFile(run.out);
    EXPECT_EQ(code, 0u) << answer;
    EXPECT_NE(answer.find("name=Hall\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("floor=oak\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("walls=plaster\n"), std::string::npos) << answer;
}
