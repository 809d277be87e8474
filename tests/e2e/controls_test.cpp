// The controls in a real popup: a user types into the fields, presses Escape, picks a radio
// choice and confirms with Enter; the callbacks and the values read are checked, and a picture
// of the popup is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ProbePath()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + "ctlprobe.exe";
}

// Every descendant of the window with the class, in the order the system lists them.
std::vector<HWND> Descendants(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (harness::ClassName(child) == s->name)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ButtonWithText(HWND popup, const std::string& text)
{
    for (HWND b : Descendants(popup, "Button"))
        if (harness::WindowText(b) == text)
            return b;
    return nullptr;
}

void Type(HWND edit, const std::string& text)
{
    for (char c : text)
        harness::PostChar(edit, c);
}

// Waits until the file holds the part.
bool WaitForLine(const std::string& path, const std::string& part, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (harness::ReadTextFile(path).find(part) != std::string::npos)
            return true;
        Sleep(50);
    }
    return false;
}

}  // namespace

TEST(ControlsE2E, FillInAPopupWithTheKeyboardAndTheMouse)
{
    TempDir dir("ctlprobe");
    const std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(ProbePath(), {harness::ToWinPath(out)});
    ASSERT_NE(p.handle, nullptr) << "cannot start " << ProbePath();
    struct KillOnExit {
        harness::Process& p;
        ~KillOnExit() { harness::Kill(p); }
    } guard{p};
    HWND popup = harness::WaitForWindow(p, "zr-popup");
    ASSERT_NE(popup, nullptr) << "no popup appeared";
    EXPECT_EQ(harness::WindowText(popup), "Controls");

    std::vector<HWND> edits = Descendants(popup, "Edit");
    ASSERT_EQ(edits.size(), 3u);
    Type(edits[0], "Bob");
    harness::PostChar(edits[0], '\t');
    ASSERT_TRUE(WaitForLine(out, "accept name Bob"));
    Type(edits[1], "hunter2");
    Type(edits[2], "30");
    harness::PostChar(edits[2], 27);
    ASSERT_TRUE(WaitForLine(out, "cancel"));
    EXPECT_TRUE(IsWindowVisible(popup)) << "a cancel callback answering 0 keeps the popup";

    HWND right = ButtonWithText(popup, "right");
    ASSERT_NE(right, nullptr);
    harness::PostClick(right, 5, 5);
    ASSERT_TRUE(WaitForLine(out, "choice right/R"));

    harness::Capture shot = harness::CaptureWindow(popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/controls-popup.bmp"));

    harness::PostChar(edits[2], '\r');
    EXPECT_EQ(harness::WaitForExit(p), 0u);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_NE(calls.find("accept count 24"), std::string::npos) << calls;
    EXPECT_NE(calls.find("ok name=Bob password-length=7 count=24 choice=R"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("hunter2"), std::string::npos) << calls;
}

// The lists of the popup: the drop-down is opened with a click and an entry picked in its list, a
// letter typed into the combo box selects by its first letter, a panel-list entry is clicked, the
// next one chosen with the Down key and double-clicked; OK reads the three selections.
TEST(ControlsE2E, PickFromTheListsWithTheMouseAndTheKeyboard)
{
    TempDir dir("ctlprobe");
    const std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(ProbePath(), {harness::ToWinPath(out)});
    ASSERT_NE(p.handle, nullptr) << "cannot start " << ProbePath();
    struct KillOnExit {
        harness::Process& p;
        ~KillOnExit() { harness::Kill(p); }
    } guard{p};
    HWND popup = harness::WaitForWindow(p, "zr-popup");
    ASSERT_NE(popup, nullptr) << "no popup appeared";

    // The combo box stands left of the drop-down list box.
    std::vector<HWND> combos = Descendants(popup, "ComboBox");
    ASSERT_EQ(combos.size(), 2u);
    RECT r0 = {}, r1 = {};
    GetWindowRect(combos[0], &r0);
    GetWindowRect(combos[1], &r1);
    HWND combo = r0.left < r1.left ? combos[0] : combos[1];
    HWND drop = r0.left < r1.left ? combos[1] : combos[0];

    harness::PostClick(drop, 10, 10);
    HWND dropped = harness::WaitForWindow(p, "ComboLBox", 10000);
    ASSERT_NE(dropped, nullptr) << "the drop-down list did not open";
    const int itemHeight = static_cast<int>(SendMessageA(drop, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    harness::PostClick(dropped, 10, itemHeight * 2 + itemHeight / 2);
    ASSERT_TRUE(WaitForLine(out, "drop pick Walnut/walnut")) << harness::ReadTextFile(out);

    harness::PostChar(combo, 'L');
    ASSERT_TRUE(WaitForLine(out, "combo pick Large/l")) << harness::ReadTextFile(out);

    HWND list = harness::FindChild(popup, "zr-pnllist");
    ASSERT_NE(list, nullptr);
    harness::PostClick(list, 30, 3 + 16 + 8);
    ASSERT_TRUE(WaitForLine(out, "panel select Shelf 60 cm/S60/1/0")) << harness::ReadTextFile(out);
    harness::PostKey(list, VK_DOWN);
    ASSERT_TRUE(WaitForLine(out, "panel select Shelf 80 cm/S80/2/1")) << harness::ReadTextFile(out);
    // The click called the select callback on the press and again on the release.
    const std::string clicked = harness::ReadTextFile(out);
    const std::string pressed = "panel select Shelf 60 cm/S60/1/0";
    const size_t first = clicked.find(pressed);
    EXPECT_NE(clicked.find(pressed, first + 1), std::string::npos) << clicked;
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 3 + 32 + 8));
    ASSERT_TRUE(WaitForLine(out, "panel activate Shelf 80 cm/S80/2")) << harness::ReadTextFile(out);
    EXPECT_TRUE(IsWindowVisible(popup)) << "an activate callback answering 0 keeps the popup";

    harness::Capture shot = harness::CaptureWindow(popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/controls-lists.bmp"));

    HWND ok = ButtonWithText(popup, "OK");
    ASSERT_NE(ok, nullptr);
    harness::PostClick(ok, 5, 5);
    EXPECT_EQ(harness::WaitForExit(p), 0u);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_NE(calls.find("lists combo=l drop=walnut panel=S80"), std::string::npos) << calls;
}
