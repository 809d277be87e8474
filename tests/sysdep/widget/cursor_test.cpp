// Cursors (the shipped cursor data, recorded kinds, the cursor stack) and tooltips (lookup order,
// placement, size and speed settings, reaction to input, the password field's tip).
#include "kernel/arch/win32/sysdep/ui/win32ui.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "tests/harness/harness.h"
#include "tests/support/app_paths.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

constexpr char kProgram[] = "C:\\zrtest\\zrcursortest.exe";
constexpr char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrcursortest.exe";

// The shipped data tree of this checkout (the repository's home folder).
std::filesystem::path ShippedHome() { return harness::ToWinPath(ZR_SHIPPED_HOME); }

HCURSOR SystemCursor(LPCSTR name) { return LoadCursorA(nullptr, name); }

// The ink of a one-bit text icon, read here on its own: one flag per pixel, rows of 32.
std::vector<bool> ReadIconInk(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<bool> ink;
    size_t at = text.find("*/");
    while ((at = text.find("0x", at)) != std::string::npos) {
        unsigned word = std::stoul(text.substr(at, 6), nullptr, 16);
        for (int bit = 15; bit >= 0; bit--) ink.push_back((word >> bit) & 1);
        at += 6;
    }
    return ink;
}

// The hot spot written in a cursor file's directory entry.
POINT ReadFileHotSpot(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[14] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return POINT {head[10] | (head[11] << 8), head[12] | (head[13] << 8)};
}

class CursorTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        UseHome(harness::ToWinPath(ShippedHome().string()));
    }
    void TearDown() override
    {
        ZrExitCursors();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        SysdepTest::TearDown();
    }
    // Starts the cursors afresh with ZR_HOME at the folder.
    void UseHome(const std::string& home)
    {
        ZrExitCursors();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", home}}));
        ZrInitCursors();
    }
    // The cursor the window shows when Windows asks, or null when it has none recorded.
    static HCURSOR Shown(HWND window)
    {
        SetCursor(nullptr);
        return ZrRestoreWidgetCursor(W(window), HTCLIENT) ? GetCursor() : nullptr;
    }
};

TEST_F(CursorTest, ShippedIconCursorsAreBlackInkWithTheirHotSpots)
{
    const struct {
        CursorKind kind;
        const char* file;
        int x, y;
    } cases[] = {{ZR_CURSOR_STRETCH, "stretch.cur", 15, 14},
                 {ZR_CURSOR_HEIGHT_STRETCH, "heightstretch.cur", 15, 14},
                 {ZR_CURSOR_ANGLE, "angle.cur", 8, 9},
                 {ZR_CURSOR_BREAK_ANGLE, "break/angle.cur", 3, 14},
                 {ZR_CURSOR_BREAK_STRETCH, "break/stretch.cur", 3, 14},
                 {ZR_CURSOR_REVERT, "revert.cur", 6, 3},
                 {ZR_CURSOR_HAND, "hand.cur", 0, 7}};
    HWND window = Child(top_, 0, 0, 50, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ZrSetWidgetCursor(W(window), c.kind);
        HCURSOR cursor = Shown(window);
        ASSERT_NE(cursor, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.x));
        EXPECT_EQ(info.yHotspot, static_cast<DWORD>(c.y));
        // A monochrome cursor: the AND plane over the XOR plane, rows of 4 bytes.
        std::vector<unsigned char> planes(4 * 64);
        ASSERT_EQ(GetBitmapBits(info.hbmMask, static_cast<LONG>(planes.size()), planes.data()),
                  256);
        std::vector<bool> ink = ReadIconInk(ShippedHome() / "res/draw/zrdib/cursors" / c.file);
        ASSERT_EQ(ink.size(), 1024u);
        int inked = 0, mismatches = 0;
        for (int i = 0; i < 1024; i++) {
            bool andBit = (planes[i / 8] >> (7 - i % 8)) & 1;
            bool xorBit = (planes[128 + i / 8] >> (7 - i % 8)) & 1;
            inked += ink[i];
            mismatches += andBit == ink[i] || xorBit;
        }
        EXPECT_GT(inked, 40) << "an image, not an empty icon";
        EXPECT_EQ(mismatches, 0) << "black where the icon has ink, transparent elsewhere";
        DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    DestroyWindow(window);
}

TEST_F(CursorTest, ShippedCursorFilesAndSystemCursorsShow)
{
    HWND window = Child(top_, 0, 0, 50, 50);
    const struct {
        CursorKind kind;
        const char* file;
    } files[] = {{ZR_CURSOR_FILL, "fill.cur"},
                 {ZR_CURSOR_MEASURE, "measure.cur"},
                 {ZR_CURSOR_HYPERLINK_HAND, "hyperhand.cur"}};
    for (const auto& c : files) {
        SCOPED_TRACE(c.file);
        ZrSetWidgetCursor(W(window), c.kind);
        HCURSOR cursor = Shown(window);
        ASSERT_NE(cursor, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        POINT hot = ReadFileHotSpot(ShippedHome() / "res/draw/cursors" / c.file);
        EXPECT_EQ(info.xHotspot, static_cast<DWORD>(hot.x));
        EXPECT_EQ(info.yHotspot, static_cast<DWORD>(hot.y));
        DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    const struct {
        CursorKind kind;
        LPCSTR system;
    } systems[] = {{ZR_CURSOR_ARROW, IDC_ARROW},
                   {ZR_CURSOR_WAIT, IDC_WAIT},
                   {ZR_CURSOR_ARROW2, IDC_ARROW},
                   {ZR_CURSOR_NO, IDC_NO}};
    for (const auto& c : systems) {
        ZrSetWidgetCursor(W(window), c.kind);
        EXPECT_EQ(Shown(window), SystemCursor(c.system)) << c.kind;
    }
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
    DestroyWindow(window);
}

TEST_F(CursorTest, MissingCursorDataLeavesItsKindsUnrecorded)
{
    UseHome(dirText());
    HWND window = Child(top_, 0, 0, 50, 50);
    ZrSetWidgetCursor(W(window), ZR_CURSOR_STRETCH);
    EXPECT_EQ(Shown(window), nullptr);
    ZrSetWidgetCursor(W(window), ZR_CURSOR_FILL);
    EXPECT_EQ(Shown(window), nullptr);
    EXPECT_TRUE(Reported("Can't find file"));
    ZrSetWidgetCursor(W(window), ZR_CURSOR_WAIT);
    EXPECT_EQ(Shown(window), SystemCursor(IDC_WAIT));
    DestroyWindow(window);
}

TEST_F(CursorTest, TheProgramsCursorsAreReadWhenTheirKindIsFirstShown)
{
    // Set up before any cursor data is there: nothing is read yet, so nothing is missed.
    UseHome(dirText());
    EXPECT_FALSE(Reported("Can't find file"));
    namespace fs = std::filesystem;
    const fs::path home = fs::path(dirText());
    fs::create_directories(home / "res/draw/zrdib/cursors");
    fs::create_directories(home / "res/draw/cursors");
    fs::copy_file(ShippedHome() / "res/draw/zrdib/cursors/stretch.cur",
                  home / "res/draw/zrdib/cursors/stretch.cur");
    fs::copy_file(ShippedHome() / "res/draw/cursors/fill.cur", home / "res/draw/cursors/fill.cur");

    HWND window = Child(top_, 0, 0, 50, 50);
    ZrSetWidgetCursor(W(window), ZR_CURSOR_STRETCH);
    HCURSOR stretch = Shown(window);
    ASSERT_NE(stretch, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(stretch, &info));
    EXPECT_EQ(info.xHotspot, 15u);
    EXPECT_EQ(info.yHotspot, 14u);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // Read once: the same cursor every time the kind is shown.
    ZrSetWidgetCursor(W(window), ZR_CURSOR_FILL);
    EXPECT_NE(Shown(window), nullptr);
    ZrSetWidgetCursor(W(window), ZR_CURSOR_STRETCH);
    EXPECT_EQ(Shown(window), stretch);
    EXPECT_FALSE(Reported("Can't find file"));

    // A kind whose data is missing when first shown is not shown, and says so.
    ZrSetWidgetCursor(W(window), ZR_CURSOR_ANGLE);
    EXPECT_EQ(Shown(window), stretch) << "the kind before stays recorded";
    EXPECT_TRUE(Reported("Can't find file"));
    DestroyWindow(window);
}

TEST_F(CursorTest, OverlongIconNameIsCutWithAReport)
{
    EXPECT_EQ(ZrCreateCursorFromBitmap(std::string(300, 'a').c_str(), 0, 0), nullptr);
    EXPECT_TRUE(Reported("buffer overwrite, size 260"));
}

TEST_F(CursorTest, PushShowsTheKindEverywhereAndPopGoesBack)
{
    HWND a = Child(top_, 0, 0, 50, 50), b = Child(top_, 60, 0, 50, 50);
    ZrRegisterWidgetCursor(W(a));
    ZrRegisterWidgetCursor(W(b));
    EXPECT_EQ(Shown(a), SystemCursor(IDC_ARROW));
    ASSERT_NE(ZrPushCursor(ZR_CURSOR_WAIT), 0);
    EXPECT_EQ(Shown(a), SystemCursor(IDC_WAIT));
    EXPECT_EQ(Shown(b), SystemCursor(IDC_WAIT));
    // A window born during the long operation waits too.
    HWND c = Child(top_, 120, 0, 50, 50);
    ZrRegisterWidgetCursor(W(c));
    EXPECT_EQ(Shown(c), SystemCursor(IDC_WAIT));
    EXPECT_EQ(ZrPopCursor(), ZR_CURSOR_ARROW);
    for (HWND w : {a, b, c}) EXPECT_EQ(Shown(w), SystemCursor(IDC_ARROW));
    EXPECT_EQ(ZrPopCursor(), 0) << "an empty stack";
    EXPECT_EQ(Shown(a), SystemCursor(IDC_ARROW));

    ZrPushCursor(ZR_CURSOR_WAIT);
    ZrPushCursor(ZR_CURSOR_HAND);
    ZrPushCursor(ZR_CURSOR_NO);
    EXPECT_EQ(Shown(b), SystemCursor(IDC_NO));
    ZrPopAllCursors();
    EXPECT_EQ(Shown(b), SystemCursor(IDC_ARROW));
    EXPECT_EQ(ZrPopCursorNow(), 0);

    ZrForgetWidgetCursor(W(c));
    EXPECT_EQ(Shown(c), nullptr);
    ZrForgetAllWidgetCursors();
    EXPECT_EQ(Shown(a), nullptr);
    for (HWND w : {a, b, c}) DestroyWindow(w);
}

TEST_F(CursorTest, WhileScreenUpdatesAreBlockedPushAndPopAreRefused)
{
    HWND a = Child(top_, 0, 0, 50, 50);
    ZrRegisterWidgetCursor(W(a));
    BlockScreenUpdate();
    EXPECT_EQ(ZrPushCursor(ZR_CURSOR_WAIT), 0);
    EXPECT_EQ(Shown(a), SystemCursor(IDC_ARROW));
    EXPECT_EQ(ZrPopCursor(), 0);
    UnblockScreenUpdate();
    EXPECT_EQ(ZrPopCursorNow(), 0) << "nothing was pushed";
    DestroyWindow(a);
}

TEST_F(CursorTest, CaptionsUnrecordedWindowsAndBadArgumentsLeaveTheSystemCursor)
{
    HWND a = Child(top_, 0, 0, 50, 50), other = Child(top_, 60, 0, 50, 50);
    ZrRegisterWidgetCursor(W(a));
    EXPECT_EQ(ZrRestoreWidgetCursor(W(a), HTCAPTION), 0);
    EXPECT_EQ(ZrRestoreWidgetCursor(W(a), HTSYSMENU), 0);
    EXPECT_EQ(ZrRestoreWidgetCursor(W(a), HTBOTTOMRIGHT), 1)
        << "borders show the recorded cursor too";
    EXPECT_EQ(ZrRestoreWidgetCursor(W(other), HTCLIENT), 0);

    ZrSetWidgetCursor(nullptr, ZR_CURSOR_WAIT);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrSetWidgetCursor"));
    ZrSetWidgetCursor(W(a), 15);
    EXPECT_TRUE(Reported("should be logically impossible"));
    EXPECT_EQ(Shown(a), SystemCursor(IDC_ARROW)) << "a bad kind changes nothing";

    ZrExitCursors();
    EXPECT_EQ(ZrRestoreWidgetCursor(W(a), HTCLIENT), 0) << "before set-up";
    EXPECT_EQ(ZrPushCursor(ZR_CURSOR_WAIT), 0);
    DestroyWindow(a);
    DestroyWindow(other);
}

// The own windows answer the system's cursor question from the record, and forget it when they go.
TEST_F(CursorTest, CanvasesAndPanelListsShowTheirRecordedCursorUntilDestroyed)
{
    ZrInitCanvas();
    ZrInitPanelListTable();
    HWND canvas = reinterpret_cast<HWND>(ZrCreateCanvas(W(top_), 0, 0, 50, 50, nullptr, 0, 0,
                                                        nullptr, nullptr, nullptr, nullptr, 0, 0));
    HWND list = reinterpret_cast<HWND>(ZrCreatePanelList(W(top_), 60, 0, 80, 80));
    ASSERT_TRUE(canvas && list);
    const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

    SetCursor(nullptr);
    EXPECT_EQ(SendMessageA(canvas, WM_SETCURSOR, WPARAM(canvas), client), TRUE)
        << "a canvas records the arrow";
    EXPECT_EQ(GetCursor(), SystemCursor(IDC_ARROW));

    ZrSetWidgetCursor(W(canvas), ZR_CURSOR_WAIT);
    ZrSetWidgetCursor(W(list), ZR_CURSOR_WAIT);
    for (HWND window : {canvas, list}) {
        SetCursor(nullptr);
        EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, WPARAM(window), client), TRUE);
        EXPECT_EQ(GetCursor(), SystemCursor(IDC_WAIT));
    }

    DestroyWindow(canvas);
    DestroyWindow(list);
    EXPECT_EQ(ZrRestoreWidgetCursor(W(canvas), HTCLIENT), 0) << "the canvas's record went with it";
    EXPECT_EQ(ZrRestoreWidgetCursor(W(list), HTCLIENT), 0) << "the list's record went with it";
    ZrFreePanelListTable();
    ZrExitCanvas();
}

// ---- Tooltips ----

// A child window that remembers the last mouse press it got.
struct Pressed {
    UINT message = 0;
    LPARAM lParam = 0;
};
Pressed gPressed;

LRESULT CALLBACK PressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) gPressed = {msg, lParam};
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int gCallbackCalls;
FontWord gCallbackFont;
int32_t gCallbackSize, gCallbackFlags[3];
RectValue gCallbackRect;

void CountingCallback(ZrWidget, char* text, FontWord* font, int32_t* size, RectValue* rect,
                      int32_t* keep, int32_t* hide, int32_t* useFont)
{
    gCallbackCalls++;
    gCallbackFont = *font;
    gCallbackSize = *size;
    gCallbackRect = *rect;
    gCallbackFlags[0] = *keep;
    gCallbackFlags[1] = *hide;
    gCallbackFlags[2] = *useFont;
    snprintf(text, kToolTipTextSize, "from the callback");
    rect->y += 30;
}

void HookText(ZrWidget, double, double, char* text)
{
    snprintf(text, kToolTipTextSize, "from the hook");
}

class ToolTipTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        InitCommonControls();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitMessageTable();
        ZrInitContainers();
        ZrInitTextFields();
        main_ = reinterpret_cast<HWND>(ZrCreateWindow(nullptr, 320, 240, "main", nullptr));
        // Kept above the windows of tests running beside this one, away from their corner.
        SetWindowPos(main_, HWND_TOPMOST, 700, 500, 320, 240, SWP_SHOWWINDOW);
        SetForegroundWindow(main_);
        SetActiveWindow(main_);
        ZrSetToolTipSpeed("Fast");
        ZrSetToolTipSize("Normal");
        // The tooltips' sense of time is the test's: rests and speeds do not depend on load. It
        // only goes forward, as a clock does, across the tests too, and from the real clock's
        // time: the tips keep the time of the last input, which a test before may have taken
        // from the real clock, and a rest measured against a later time never starts.
        Now() = std::max(Now(), GetTimeMs());
        Advance(1000);
        SetClockSource([] { return Now(); });
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        ZrSetToolTipHook(nullptr);
        ZrExitToolTips();
        DestroyWindow(main_);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
        ZrFreeTextFields();
        ZrExitContainers();
        ZrFreeMessageTable();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }
    HWND PressWindow(int x, int y, int w, int h)
    {
        static bool registered;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = PressProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "zr-test-press";
            RegisterClassA(&wc);
            registered = true;
        }
        return CreateWindowExA(0, "zr-test-press", "", WS_CHILD | WS_VISIBLE, x, y, w, h, main_,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    static double& Now()
    {
        static double now;
        return now;
    }
    static void Advance(double milliseconds) { Now() += milliseconds; }
    // Moves the pointer and waits until the system reports it there: under Wine the position a
    // program reads follows a warp only once the pointer events queued before it are handled.
    // A loaded X server takes its time to move the pointer: up to a few seconds.
    static bool MovePointer(int x, int y)
    {
        for (int tries = 0; tries < 1000; tries++) {
            SetCursorPos(x, y);
            Sleep(2);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            POINT now = {};
            GetCursorPos(&now);
            if (now.x == x && now.y == y) return true;
        }
        return false;
    }
    static void PointAt(HWND window, int x, int y)
    {
        POINT at = {x, y};
        ClientToScreen(window, &at);
        MovePointer(at.x, at.y);
    }
    // Rests the pointer on the window's client point and lets the tooltip layer look.
    static void RestOn(HWND window, int x, int y)
    {
        PointAt(window, x, y);
        ZrUpdateToolTip(0);
    }
    static std::string TipText()
    {
        HWND tip = reinterpret_cast<HWND>(ZrGetToolTipWindow());
        if (!tip) return "<no tip>";
        std::vector<char> text(2 * kToolTipTextSize);
        GetWindowTextA(tip, text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    static RECT TipRect()
    {
        RECT r = {};
        GetWindowRect(reinterpret_cast<HWND>(ZrGetToolTipWindow()), &r);
        return r;
    }
    static RectValue At(double x, double y) { return RectValue {x, y, 0, 0}; }
    HWND main_ = nullptr;
};

TEST_F(ToolTipTest, HookThenFixedTextThenCallback)
{
    HWND fixed = PressWindow(10, 10, 80, 40), called = PressWindow(100, 10, 80, 40);
    ZrSetToolTip(W(fixed), "fixed text");
    ZrSetToolTipCallback(W(fixed), CountingCallback);
    ZrSetToolTipCallback(W(called), CountingCallback);
    gCallbackCalls = 0;

    RestOn(fixed, 5, 6);
    EXPECT_EQ(TipText(), "fixed text");
    EXPECT_EQ(gCallbackCalls, 0) << "the callback is asked only without a fixed text";
    POINT pointer = {};
    GetCursorPos(&pointer);
    EXPECT_EQ(TipRect().top, pointer.y + 20) << "a fixed text opens 20 pixels below the pointer";

    RestOn(called, 7, 8);
    EXPECT_EQ(TipText(), "from the callback") << "another widget replaces the tip at once";
    EXPECT_EQ(gCallbackCalls, 1);
    EXPECT_EQ(gCallbackFont, MakeFont(4, 0, 0));
    EXPECT_EQ(gCallbackSize, -1);
    EXPECT_EQ(gCallbackRect.x, 7);
    EXPECT_EQ(gCallbackRect.y, 8);
    EXPECT_EQ(gCallbackRect.width, 0);
    EXPECT_EQ(gCallbackFlags[0], 1);
    EXPECT_EQ(gCallbackFlags[1], 1);
    EXPECT_EQ(gCallbackFlags[2], 0);
    POINT origin = {0, 0};
    ClientToScreen(called, &origin);
    EXPECT_EQ(TipRect().top, origin.y + 8 + 30) << "the callback's place, in screen coordinates";

    RestOn(called, 7, 9);
    EXPECT_EQ(gCallbackCalls, 2);
    EXPECT_EQ(TipText(), "from the callback") << "the same text keeps the tip";

    ZrSetToolTipHook(HookText);
    RestOn(fixed, 5, 6);
    EXPECT_EQ(TipText(), "from the hook");
    EXPECT_EQ(ZrRemoveToolTipCallback(W(called)), 1);
    EXPECT_EQ(ZrRemoveToolTipCallback(W(called)), 0);
}

// Two windows giving the same text (an object on the plan and the status bar showing its
// message): resting on the second, the tip is the second's, at its pointer.
TEST_F(ToolTipTest, TheSameTextFromAnotherWindowShowsAtThatWindow)
{
    HWND first = PressWindow(10, 10, 80, 40), second = PressWindow(150, 140, 80, 40);
    ZrSetToolTip(W(first), "same text");
    ZrSetToolTip(W(second), "same text");
    RestOn(first, 5, 6);
    ASSERT_EQ(TipText(), "same text");
    RestOn(second, 5, 6);
    POINT pointer = {};
    GetCursorPos(&pointer);
    EXPECT_EQ(TipText(), "same text");
    EXPECT_EQ(TipRect().left, pointer.x) << "the tip stays where the first window showed it";
    EXPECT_EQ(TipRect().top, pointer.y + 20);
}

// A tip shown and the pointer gone out of the program's windows: the tip goes too.
TEST_F(ToolTipTest, APointerLeavingTheProgramTakesTheTipAlong)
{
    HWND fixed = PressWindow(10, 10, 80, 40);
    ZrSetToolTip(W(fixed), "fixed text");
    RestOn(fixed, 5, 6);
    ASSERT_EQ(TipText(), "fixed text");
    RECT r = {};
    GetWindowRect(main_, &r);
    ASSERT_TRUE(MovePointer(r.left - 40, r.top - 40));
    ZrUpdateToolTip(0);
    HWND tip = reinterpret_cast<HWND>(ZrGetToolTipWindow());
    EXPECT_FALSE(tip && IsWindowVisible(tip)) << TipText();
    // Back on the widget, the tip shows again.
    RestOn(fixed, 5, 6);
    EXPECT_EQ(TipText(), "fixed text");
}

TEST_F(ToolTipTest, LongFixedTextIsCutWithAReport)
{
    HWND window = PressWindow(10, 10, 80, 40);
    ZrSetToolTip(W(window), std::string(5000, 'x').c_str());
    EXPECT_TRUE(Reported("buffer overwrite, size 4000"));
    RestOn(window, 5, 5);
    EXPECT_EQ(TipText(), std::string(3999, 'x'));
}

TEST_F(ToolTipTest, TwoLinesMakeTwoLineHeightsAndTheSizeSettingsApply)
{
    ZrShowToolTip("one", nullptr, MakeFont(4, 0, 0), -1, At(100, 100), 0, 0);
    RECT one = TipRect();
    ZrHideToolTip();
    ZrShowToolTip("one\r\ntwo", nullptr, MakeFont(4, 0, 0), -1, At(100, 100), 0, 0);
    RECT two = TipRect();
    EXPECT_EQ(TipText(), "one\r\ntwo");
    ZrHideToolTip();
    const int lineHeight = (one.bottom - one.top) - 4;
    EXPECT_GT(lineHeight, 5);
    EXPECT_EQ(two.bottom - two.top, 2 * lineHeight + 4);
    EXPECT_EQ(two.left, 100);
    EXPECT_EQ(two.top, 100);

    strseq* lines = SplitLines("Mg");
    int32_t small[2], large[2], other[2];
    ZrSetToolTipSize("Small");
    ZrToolTipExtents(lines, nullptr, MakeFont(4, 0, 0), -1, &small[0], &small[1]);
    ZrSetToolTipSize("Large");
    ZrToolTipExtents(lines, nullptr, MakeFont(4, 0, 0), -1, &large[0], &large[1]);
    ZrSetToolTipSize("Huge");
    ZrToolTipExtents(lines, nullptr, MakeFont(4, 0, 0), -1, &other[0], &other[1]);
    DeleteStrSeq(lines);
    EXPECT_GT(large[1], small[1]);
    EXPECT_EQ(other[1], large[1]) << "an unknown name leaves the size";
    EXPECT_STREQ(ZrToolTipSizeName(), "Huge");
}

TEST_F(ToolTipTest, KeptInsideTheWorkAreaAndOffThePointer)
{
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ZrShowToolTip("near the edge", nullptr, MakeFont(4, 0, 0), -1, At(work.right - 5, 100), 1, 0);
    EXPECT_EQ(TipRect().right, work.right - 1);
    ZrHideToolTip();

    // Wine may still take in a late move of the pointer from before: the tip is shown again
    // until the pointer stayed where it was put while the tip opened.
    RECT r = {};
    for (int attempt = 0; attempt < 20; attempt++) {
        ZrHideToolTip();
        ASSERT_TRUE(MovePointer(300, 300)) << "the pointer did not move";
        ZrShowToolTip("above", nullptr, MakeFont(4, 0, 0), -1, At(290, 290), 0, 1);
        r = TipRect();
        POINT now = {};
        GetCursorPos(&now);
        if (now.x == 300 && now.y == 300 && r.bottom == 300 - 5) break;
        Sleep(50);
    }
    EXPECT_EQ(r.bottom, 300 - 5) << "a tip that would lie under the pointer goes above it";
    EXPECT_EQ(ZrToolTipHidesOnHover(), 1);
    // The main loop closes such a tip when the mouse reaches it.
    MSG onTip = {};
    onTip.hwnd = reinterpret_cast<HWND>(ZrGetToolTipWindow());
    onTip.message = WM_MOUSEMOVE;
    ZrTrackMouseWindow(&onTip);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
}

void IgnoreEvent(ZrEvent*) { }

TEST_F(ToolTipTest, DeliveredInputReachesTheTooltipLayer)
{
    HWND input = PressWindow(10, 10, 80, 40);
    PutEventHandler(W(input), IgnoreEvent);
    ZrShowToolTipAtCursor("typing closes me");
    ASSERT_NE(ZrGetToolTipWindow(), nullptr);
    Advance(5);
    ZrSendCharEvent(W(input), 'a', 0);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
}

TEST_F(ToolTipTest, SpeedOffOpensNothingFromRestingButAtCursorWorks)
{
    HWND window = PressWindow(10, 10, 80, 40);
    ZrSetToolTip(W(window), "resting");
    POINT at = {20, 20};
    ClientToScreen(main_, &at);
    MovePointer(at.x, at.y);
    const struct {
        const char* name;
        int32_t interval;
    } speeds[] = {{"Slow", 300}, {"Fast", 60}, {"Other", 60}, {"Off", 2000}};
    for (const auto& s : speeds) {
        ZrSetToolTipSpeed(s.name);
        EXPECT_STREQ(ZrToolTipSpeedName(), s.name);
        EXPECT_EQ(ZrToolTipTimerTick(), s.interval) << s.name;
    }
    ZrHideToolTip();
    Advance(20);
    EXPECT_EQ(ZrToolTipTimerTick(), 2000);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
    ZrSuppressToolTips();
    ZrShowToolTipAtCursor("held off");
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
    EXPECT_EQ(ZrAllowToolTips(), 0);
    EXPECT_EQ(ZrAllowToolTips(), 0);
    ZrShowToolTipAtCursor("asked for");
    EXPECT_EQ(TipText(), "asked for");
    ZrHideToolTip();

    ZrSetToolTipSpeed("Fast");
    ZrToolTipTimerTick();
    Advance(320);
    ZrToolTipTimerTick();
    EXPECT_EQ(TipText(), "resting") << "rest longer than the delay opens the tip";
}

TEST_F(ToolTipTest, ClickOnTheTipClosesItAndReachesTheWindowBelow)
{
    HWND below = PressWindow(10, 10, 200, 100);
    POINT at = {20, 20};
    ClientToScreen(below, &at);
    ZrShowToolTip("click me", nullptr, MakeFont(4, 0, 0), -1, At(at.x, at.y), 0, 0);
    HWND tip = reinterpret_cast<HWND>(ZrGetToolTipWindow());
    ASSERT_NE(tip, nullptr);
    POINT expected = {3, 4};
    ClientToScreen(tip, &expected);
    ScreenToClient(below, &expected);
    gPressed = {};
    SendMessageA(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(gPressed.message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(LOWORD(gPressed.lParam), expected.x);
    EXPECT_EQ(HIWORD(gPressed.lParam), expected.y);
    EXPECT_EQ(ZrIsToolTipDoubleClick(W(below)), 1);
    EXPECT_EQ(ZrIsToolTipDoubleClick(W(main_)), 0);
}

TEST_F(ToolTipTest, FastMovesAndKeysCloseTheTipAndAKeyHoldsTipsBack)
{
    HWND window = PressWindow(10, 10, 200, 100), other = PressWindow(10, 120, 200, 100);
    ZrSetToolTip(W(window), "first");
    ZrSetToolTip(W(other), "second");
    ZrEvent move = {};
    move.kind = ZR_EV_MOVE;
    move.window = W(window);

    RestOn(window, 20, 20);
    ASSERT_EQ(TipText(), "first");
    ZrToolTipObserveEvent(&move);
    Advance(50);
    RestOn(window, 21, 20);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(TipText(), "first") << "a slow move keeps the tip";
    Advance(20);
    POINT away = {20, 20};
    ClientToScreen(window, &away);
    MovePointer(away.x - 600, away.y);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "faster than 1400 pixels a second";

    RestOn(window, 20, 20);
    ASSERT_EQ(TipText(), "first");
    ZrEvent key = {};
    key.kind = ZR_EV_KEY;
    Advance(20);
    ZrToolTipObserveEvent(&key);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr);
    Advance(20);
    PointAt(window, 22, 20);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "moving within the widget shows nothing";
    Advance(20);
    PointAt(other, 22, 20);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(ZrToolTipTimerTick(), 60);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "another text opens no tip until the pointer rests";
}

// A tool's tip beside the pointer (the kind of point it snapped to) stays through moves, rests
// and fast moves over its window; a key still closes it, and so does the pointer resting on
// another widget with a text of its own.
TEST_F(ToolTipTest, ATipShownByAProgramStaysWhileThePointerIsInItsWindow)
{
    HWND canvas = PressWindow(10, 10, 200, 100), other = PressWindow(10, 120, 200, 100);
    ZrSetToolTip(W(other), "other");
    ZrEvent move = {};
    move.kind = ZR_EV_MOVE;
    move.window = W(canvas);
    PointAt(canvas, 20, 20);
    ZrShowToolTipAtCursor("End point");
    ASSERT_EQ(TipText(), "End point");
    Advance(50);
    PointAt(canvas, 22, 20);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(TipText(), "End point") << "a move";
    Advance(400);
    ZrToolTipTimerTick();
    EXPECT_EQ(TipText(), "End point") << "a rest";
    Advance(10);
    PointAt(canvas, 180, 20);
    ZrToolTipObserveEvent(&move);
    EXPECT_EQ(TipText(), "End point") << "a fast move";
    ZrEvent key = {};
    key.kind = ZR_EV_KEY;
    ZrToolTipObserveEvent(&key);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "a key";

    PointAt(canvas, 20, 20);
    ZrShowToolTipAtCursor("Mid point");
    RestOn(other, 20, 20);
    EXPECT_EQ(TipText(), "other") << "another widget's text";
}

TEST_F(ToolTipTest, ReadOnlyFieldShowsItsCutTextButAPasswordFieldNever)
{
    const std::string secret = "correct horse battery staple and a lot more text than fits";
    ZrWidget plain =
        ZrCreateTextField(W(main_), 10, 10, 5, "", 0, 1, nullptr, 1, nullptr, nullptr, nullptr);
    ZrWidget password =
        ZrCreateTextField(W(main_), 10, 60, 5, "", 0, 1, nullptr, 0, nullptr, nullptr, nullptr);
    ZrSetTextFieldInput(plain, secret.c_str());
    ZrSetTextFieldInput(password, secret.c_str());
    HWND plainEdit = reinterpret_cast<HWND>(ZrGetTextFieldInfo(plain)->edit);
    HWND passwordEdit = reinterpret_cast<HWND>(ZrGetTextFieldInfo(password)->edit);

    RestOn(plainEdit, 3, 3);
    EXPECT_EQ(TipText(), secret);
    POINT origin = {0, 0};
    ClientToScreen(plainEdit, &origin);
    EXPECT_EQ(TipRect().top, origin.y - 2) << "the tip lies over the field";

    RestOn(passwordEdit, 3, 3);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << TipText();
    char buffer[kToolTipTextSize] = "";
    FontWord font = MakeFont(4, 0, 0);
    int32_t size = -1, keep = 1, hide = 1, useFont = 0;
    RectValue rect = At(3, 3);
    ZrTextFieldToolTipCB(W(passwordEdit), buffer, &font, &size, &rect, &keep, &hide, &useFont);
    EXPECT_STREQ(buffer, "");

    ZrSetTextFieldToolTip(password, "Your password");
    RestOn(passwordEdit, 4, 3);
    EXPECT_EQ(TipText(), "Your password") << "a fixed text is the program's own";
    for (const std::string& report : Reports())
        EXPECT_EQ(report.find("battery"), std::string::npos) << report;
}

TEST_F(ToolTipTest, DropDownListShowsItsCutSelectionThroughTheLookup)
{
    const std::string label = "Oak veneer, natural lacquer, 19 mm carcass";
    HWND combo = reinterpret_cast<HWND>(ZrCreateComboBoxWidget(W(main_), 10, 10, 60, 200, nullptr));
    ZrAppendComboBox(W(combo), label.c_str(), "oak");
    ZrSelectDropDownListBoxStr2(W(combo), "oak");
    RestOn(combo, 5, 5);
    EXPECT_EQ(TipText(), label);
    DestroyWindow(combo);
}

// While a menu is up no tip covers it or opens; afterwards tips come back.
TEST_F(ToolTipTest, MenuLoopHidesTheTipAndHoldsTipsBackUntilItEnds)
{
    HWND area = PressWindow(10, 10, 100, 60), other = PressWindow(120, 10, 100, 60);
    ZrSetToolTip(W(area), "Shelf height");
    ZrSetToolTip(W(other), "Shelf depth");
    RestOn(area, 20, 20);
    ASSERT_EQ(TipText(), "Shelf height");

    ZrMenuLoopEntered();
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "entering the menu loop closes the tip";
    RestOn(area, 22, 20);
    EXPECT_EQ(ZrGetToolTipWindow(), nullptr) << "no tip opens during the menu loop";
    ZrMenuLoopExited();
    RestOn(other, 24, 20);
    EXPECT_EQ(TipText(), "Shelf depth");
    DestroyWindow(area);
    DestroyWindow(other);
}

}  // namespace
