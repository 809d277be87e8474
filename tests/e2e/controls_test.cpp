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

// ---- Menus: the popup's menu bar and the context menu of an area, opened with the real mouse ----

namespace {

// A click of the real mouse at a screen point, as the system delivers it to whatever lies there.
// Every event carries the point, so no late pointer motion can move the click elsewhere.
void MouseClickAt(int x, int y, bool right)
{
    INPUT input[3] = {};
    const DWORD flags[3] = {0, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN,
                            right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; i++) {
        input[i].type = INPUT_MOUSE;
        input[i].mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input[i].mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input[i], sizeof(INPUT));
        Sleep(50);
    }
}

// Chooses the entry that many steps down in the open menu with the keyboard.
void ChooseInMenu(HWND menuWindow, int steps)
{
    for (int i = 0; i < steps; i++)
        harness::PostKey(menuWindow, VK_DOWN);
    harness::PostChar(menuWindow, '\r');
}

}  // namespace

TEST(ControlsE2E, MenuBarAndContextMenuRunTheChosenEntries)
{
    TempDir dir("ctlprobe-menus");
    const std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(ProbePath(), {harness::ToWinPath(out)});
    ASSERT_NE(p.handle, nullptr) << "cannot start " << ProbePath();
    struct KillOnExit {
        harness::Process& p;
        ~KillOnExit() { harness::Kill(p); }
    } guard{p};
    HWND popup = harness::WaitForWindow(p, "zr-popup");
    ASSERT_NE(popup, nullptr) << "no popup appeared";
    ASSERT_TRUE(WaitForLine(out, "menu first-command "));
    EXPECT_NE(harness::ReadTextFile(out).find("menu first-command 8192\r\n"), std::string::npos)
        << harness::ReadTextFile(out);
    RECT client = {};
    GetClientRect(popup, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 420);
    SetForegroundWindow(popup);

    // The menu bar lies right above the client area; "File" is its first entry.
    POINT origin = {0, 0};
    ClientToScreen(popup, &origin);
    MouseClickAt(origin.x + 12, origin.y - GetSystemMetrics(SM_CYMENU) / 2, false);
    HWND dropDown = harness::WaitForWindow(p, "#32768", 10000);
    ASSERT_NE(dropDown, nullptr) << "the File menu did not drop down";
    ASSERT_TRUE(WaitForLine(out, "menu opened File"));
    ChooseInMenu(dropDown, 1);
    ASSERT_TRUE(WaitForLine(out, "menu New")) << harness::ReadTextFile(out);

    // A right click on the area opens the context menu; the second entry is Copy.
    POINT area = {170, 290};
    ClientToScreen(popup, &area);
    MouseClickAt(area.x, area.y, true);
    HWND context = harness::WaitForWindow(p, "#32768", 10000);
    ASSERT_NE(context, nullptr) << "no context menu appeared";
    ChooseInMenu(context, 2);
    ASSERT_TRUE(WaitForLine(out, "context Copy/copy")) << harness::ReadTextFile(out);

    std::string calls = harness::ReadTextFile(out);
    EXPECT_EQ(calls.find("context Cut"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("menu Open"), std::string::npos) << calls;
    EXPECT_TRUE(harness::PostQuit(popup, 0));
    EXPECT_EQ(harness::WaitForExit(p), 0u);
}
