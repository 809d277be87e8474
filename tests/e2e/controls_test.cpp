// The controls in a real popup: a user types into the fields, presses Escape, picks a radio
// choice and confirms with Enter; the callbacks and the values read are checked, and a picture
// of the popup is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using harness::ButtonWithText;
using harness::Descendants;
using harness::WaitForLine;

namespace {

std::string ProbePath() { return ProbeBeside("ctlprobe.exe"); }

// One run of the probe: its call file in a folder of its own, the process (ended with the test)
// and its popup, or null when none appeared.
struct ProbeRun {
    TempDir dir {"ctlprobe"};
    std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(ProbePath(), {harness::ToWinPath(out)});
    HWND popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    ~ProbeRun() { harness::Kill(p); }
};

// Every test drives a probe run of its own.
class ControlsE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(popup, nullptr) << "no popup from " << ProbePath(); }
    ProbeRun run;
    const std::string& out = run.out;
    harness::Process& p = run.p;
    HWND popup = run.popup;
};

}  // namespace

TEST_F(ControlsE2E, FillInAPopupWithTheKeyboardAndTheMouse)
{
    EXPECT_EQ(harness::WindowText(popup), "Controls");

    std::vector<HWND> edits = Descendants(popup, "Edit");
    ASSERT_EQ(edits.size(), 3u);
    harness::PostText(edits[0], "Bob");
    harness::PostChar(edits[0], '\t');
    ASSERT_TRUE(WaitForLine(out, "accept name Bob"));
    harness::PostText(edits[1], "hunter2");
    harness::PostText(edits[2], "30");
    harness::PostChar(edits[2], 27);
    ASSERT_TRUE(WaitForLine(out, "cancel"));
    EXPECT_TRUE(IsWindowVisible(popup)) << "a cancel callback answering 0 keeps the popup";

    HWND right = ButtonWithText(popup, "right");
    ASSERT_NE(right, nullptr);
    harness::PostClick(right, 5, 5);
    ASSERT_TRUE(WaitForLine(out, "choice right/R"));

    harness::Capture shot = harness::CaptureWindow(popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/controls-popup.bmp"));

    harness::PostChar(edits[2], '\r');
    EXPECT_EQ(harness::WaitForExit(p), 0u);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_NE(calls.find("accept count 24"), std::string::npos) << calls;
    EXPECT_NE(calls.find("ok name=Bob password-length=7 count=24 choice=R"), std::string::npos)
        << calls;
    EXPECT_EQ(calls.find("hunter2"), std::string::npos) << calls;
}

TEST_F(ControlsE2E, CanvasReportsClicksAndKeysInItsOwnCoordinatesAndPaints)
{
    HWND canvas = harness::WaitForChild(popup, "zr-canvas");
    ASSERT_NE(canvas, nullptr);
    HWND box = GetParent(canvas);
    ASSERT_EQ(harness::ClassName(box), "zr-contain");

    // The group holds its children with a margin of 5 and its borders.
    LONG right = 0, bottom = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        if (r.right > right) right = r.right;
        if (r.bottom > bottom) bottom = r.bottom;
    }
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    EXPECT_EQ(boxRect.right - boxRect.left, right + 5 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(boxRect.bottom - boxRect.top, bottom + 5 + GetSystemMetrics(SM_CYBORDER));

    harness::PostClick(canvas, 30, 40);
    ASSERT_TRUE(WaitForLine(out, "canvas down 30,40")) << harness::ReadTextFile(out);
    harness::PostChar(canvas, 'k');
    ASSERT_TRUE(WaitForLine(out, "canvas key 107")) << harness::ReadTextFile(out);
    harness::PostKey(canvas, VK_LEFT);
    ASSERT_TRUE(WaitForLine(out, "canvas key 259")) << harness::ReadTextFile(out);

    // The canvas's repaint handler filled its client area.
    RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT pr, cr;
    GetWindowRect(popup, &pr);
    GetClientRect(canvas, &cr);
    POINT middle = {cr.right / 2, cr.bottom / 2};
    ClientToScreen(canvas, &middle);
    const int x = middle.x - pr.left, y = middle.y - pr.top;
    harness::Capture shot = harness::CaptureWhen(popup, [x, y](const harness::Capture& c) {
        return x >= 0 && x < c.width && y >= 0 && y < c.height &&
               c.pixels[size_t(y) * c.width + x] == 0x0000A05Au;
    });
    ASSERT_TRUE(x >= 0 && x < shot.width && y >= 0 && y < shot.height);
    EXPECT_EQ(shot.pixels[size_t(y) * shot.width + x], 0x0000A05Au);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/controls-canvas.bmp"));

    ASSERT_TRUE(harness::PostQuit(popup, 0));
    EXPECT_EQ(harness::WaitForExit(p), 0u);
}

// ---- Tooltips and cursors under the real mouse ----

namespace {

// The probe finds its data (the cursor files) through its own App Paths entry, as the installed
// program does: ZR_HOME is the installation folder of the program under test.
class ProbeAppPaths : public ::testing::Environment {
public:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ctlprobe.exe";
    void SetUp() override
    {
        std::string program = harness::ToWinPath(gProgramPath);
        std::string home = program.substr(0, program.find_last_of('\\'));
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       static_cast<DWORD>(home.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
};
[[maybe_unused]] ::testing::Environment* const gProbeAppPaths =
    ::testing::AddGlobalTestEnvironment(new ProbeAppPaths);

// Puts the pointer on the window's centre and moves it there a little, as a hand would.
void HoverOver(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (int step = 3; step >= 0; step--) {
        SetCursorPos(x - step, y);
        harness::SendMouseAt(x - step, y);
        Sleep(30);
    }
}

// Hovers over the window until a visible tip window of the process shows the text; null after
// the timeout.
HWND WaitForTip(const harness::Process& p, HWND hovered, const std::string& text,
                DWORD timeoutMs = 10000)
{
    struct Search {
        DWORD pid;
        const std::string& text;
        HWND found;
    };
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (waited % 1000 == 0) HoverOver(hovered);
        Search search {p.pid, text, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid != s->pid || !IsWindowVisible(window) ||
                    harness::ClassName(window) != "zr-tooltip" ||
                    harness::WindowText(window) != s->text)
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    }
    return nullptr;
}

// The handle the probe noted for the cursor area, or 0.
uintptr_t NotedCursor(const std::string& calls, const std::string& name)
{
    const std::string head = "cursor " + name + " recorded ";
    size_t at = calls.find(head);
    return at == std::string::npos ? 0 : std::stoull(calls.substr(at + head.size()));
}

// Hovers over the window until the cursor on screen is the given one; answers the last one seen.
uintptr_t WaitForCursor(HWND hovered, uintptr_t wanted, DWORD timeoutMs = 5000)
{
    uintptr_t seen = 0;
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (waited % 1000 == 0) HoverOver(hovered);
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        if (GetCursorInfo(&info)) seen = reinterpret_cast<uintptr_t>(info.hCursor);
        if (seen == wanted) break;
        Sleep(50);
    }
    return seen;
}

}  // namespace

TEST_F(ControlsE2E, TooltipsAndCursorsFollowTheMouse)
{
    ASSERT_TRUE(WaitForLine(out, "cursor hyperhand"));
    const std::string calls = harness::ReadTextFile(out);

    HWND ok = ButtonWithText(popup, "OK");
    ASSERT_NE(ok, nullptr);
    HWND tip = WaitForTip(p, ok, "Save the form and close");
    ASSERT_NE(tip, nullptr) << "no tooltip over the OK button";
    RECT okRect = {}, tipRect = {};
    GetWindowRect(ok, &okRect);
    GetWindowRect(tip, &tipRect);
    EXPECT_GE(tipRect.top, (okRect.top + okRect.bottom) / 2 + 20)
        << "the tip opens below the pointer";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(tip), "artifacts/controls-tooltip.bmp"));

    std::vector<HWND> edits = Descendants(popup, "Edit");
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_NE(WaitForTip(p, edits[0], "Your full name"), nullptr)
        << "moving onto the Name field shows its tip";

    std::vector<HWND> areas = Descendants(popup, "zr-inputprobe");
    ASSERT_EQ(areas.size(), 2u);
    const char* names[] = {"stretch", "hyperhand"};
    for (size_t i = 0; i < areas.size(); i++) {
        const uintptr_t noted = NotedCursor(calls, names[i]);
        ASSERT_NE(noted, 0u) << names[i] << " cursor not loaded: " << calls;
        EXPECT_EQ(WaitForCursor(areas[i], noted), noted)
            << "cursor over the " << names[i] << " area";
    }
}

// The lists of the popup: the drop-down is opened with a click and an entry picked in its list, a
// letter typed into the combo box selects by its first letter, a panel-list entry is clicked, the
// next one chosen with the Down key and double-clicked; OK reads the three selections.
TEST_F(ControlsE2E, PickFromTheListsWithTheMouseAndTheKeyboard)
{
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
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/controls-lists.bmp"));

    HWND ok = ButtonWithText(popup, "OK");
    ASSERT_NE(ok, nullptr);
    harness::PostClick(ok, 5, 5);
    EXPECT_EQ(harness::WaitForExit(p), 0u);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_NE(calls.find("lists combo=l drop=walnut panel=S80"), std::string::npos) << calls;
}

// ---- Menus: the popup's menu bar and the context menu of an area, opened with the real mouse ----

namespace {

// Chooses the entry that many steps down in the open menu with the keyboard.
void ChooseInMenu(HWND menuWindow, int steps)
{
    for (int i = 0; i < steps; i++) harness::PostKey(menuWindow, VK_DOWN);
    harness::PostChar(menuWindow, '\r');
}

}  // namespace

TEST_F(ControlsE2E, MenuBarAndContextMenuRunTheChosenEntries)
{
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
    harness::MouseClickAt(origin.x + 12, origin.y - GetSystemMetrics(SM_CYMENU) / 2, false);
    HWND dropDown = harness::WaitForWindow(p, "#32768", 10000);
    ASSERT_NE(dropDown, nullptr) << "the File menu did not drop down";
    ASSERT_TRUE(WaitForLine(out, "menu opened File"));
    ChooseInMenu(dropDown, 1);
    ASSERT_TRUE(WaitForLine(out, "menu New")) << harness::ReadTextFile(out);

    // A right click on the area opens the context menu; the second entry is Copy.
    POINT area = {170, 290};
    ClientToScreen(popup, &area);
    harness::MouseClickAt(area.x, area.y, true);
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
