// The debug console: in developer and debug-user mode everything written with zprintf goes to
// c.log in the installation folder (new each run) and, while the console window is open, into
// the window, which keeps the last 90 finished lines. The console icons and the cursor module's
// per-widget cursors are not part of it yet: the window has the default icon and arrow cursor.
#include "kernel/arch/win32/sysdep/ui/console.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/icon.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/console");

namespace {

constexpr size_t kLineLimit = 16000;
constexpr size_t kHistoryLimit = 90;
constexpr int kMargin = 4;

HWND gConsole = nullptr;
bool gOpened = false;
HFONT gFont = nullptr;
std::deque<std::string>* gHistory = nullptr;
std::string gCurrentLine;

void FreeConsoleState()
{
    delete gHistory;
    gHistory = nullptr;
    if (gFont) DeleteObject(gFont);
    gFont = nullptr;
}

void DrawLine(HDC dc, int lineHeight, const RECT& client, const std::string& line)
{
    TextOutA(dc, kMargin, client.bottom - lineHeight - kMargin, line.c_str(),
             static_cast<int>(line.size()));
}

void WriteLines(HDC dc, int lineHeight, RECT client, const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p != '\n') {
            if (gCurrentLine.size() < kLineLimit) gCurrentLine += *p;
            continue;
        }
        gCurrentLine.append(20, ' ');
        DrawLine(dc, lineHeight, client, gCurrentLine);
        ScrollWindow(gConsole, 0, -lineHeight, &client, &client);
        RECT strip {client.left, client.bottom - lineHeight, client.right, client.bottom};
        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        if (gHistory) {
            gHistory->push_back(gCurrentLine);
            if (gHistory->size() > kHistoryLimit) gHistory->pop_front();
        }
        gCurrentLine.clear();
    }
}

int LineHeight(HDC dc)
{
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (gFont && gHistory) {
        HGDIOBJ old = SelectObject(dc, gFont);
        SetBkMode(dc, TRANSPARENT);
        RECT client;
        GetClientRect(hwnd, &client);
        int lineHeight = LineHeight(dc);
        int k = 1;
        for (auto line = gHistory->rbegin(); line != gHistory->rend(); ++line, ++k)
            TextOutA(dc, kMargin, client.bottom - k * lineHeight - kMargin, line->c_str(),
                     static_cast<int>(line->size()));
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ConsoleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&]() -> LRESULT {
        switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_DESTROY:
            FreeConsoleState();
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    });
}

}  // namespace

static int ShowInConsole(const char* written, size_t length);

void ZrOpenConsole(ZrInstance instance, int32_t showCommand)
{
    if (gOpened) return;
    gOpened = true;
    ZrSetConsoleSink(&ShowInConsole);
    gHistory = new std::deque<std::string>();
    // Asked before the log starts afresh, so that the run's log begins with what the console shows.
    HICON large = ZrConsoleIconLarge(), small = ZrConsoleIconSmall();

    ZrRemoveConsoleLog();

    HINSTANCE hinstance = reinterpret_cast<HINSTANCE>(instance);
    char className[32];
    mSafeSPrintf(className, "Console%d", static_cast<int>(reinterpret_cast<intptr_t>(hinstance)));
    WNDCLASSEXA wc {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ConsoleWndProc;
    wc.hInstance = hinstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = large;
    wc.hIconSm = small;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassExA(&wc);

    gConsole =
        CreateWindowExA(0, className, "Console", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hinstance, nullptr);
    if (!gConsole) return;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(gConsole, nullptr, screenWidth - 430, screenHeight - 550 - 120, 430, 550,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(gConsole, showCommand);
    UpdateWindow(gConsole);
    BringWindowToTop(gConsole);
    gFont = CreateFontA(11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

// What zprintf writes, shown in the window while it is open.
static int ShowInConsole(const char* written, size_t length)
{
    std::string text(written, length);
    if (!gConsole || !gFont || !IsWindow(gConsole)) return 0;
    if (text.size() > kLineLimit) {
        size_t over = text.size() - kLineLimit;
        text.resize(kLineLimit);
        static bool reported = false;
        if (!reported) {
            reported = true;
            ZR_ERROR("ERROR", "zprintf: buffer owerwrite, buf[%d] by %d char",
                     static_cast<int>(kLineLimit), static_cast<int>(over));
        }
    }
    HDC dc = GetDC(gConsole);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, gFont);
    int lineHeight = LineHeight(dc);
    RECT client;
    GetClientRect(gConsole, &client);
    WriteLines(dc, lineHeight, client, text.c_str());
    SelectObject(dc, old);
    ReleaseDC(gConsole, dc);
    InvalidateRect(gConsole, nullptr, TRUE);
    return static_cast<int>(text.size());
}

// Gives back all that the opening took: a console opened after this is a new one.
void ZrExitConsole()
{
    if (gConsole && IsWindow(gConsole)) DestroyWindow(gConsole);
    gConsole = nullptr;
    ZrSetConsoleSink(nullptr);
    FreeConsoleState();
    gCurrentLine.clear();
    gOpened = false;
}

ZrWidget ZrGetConsoleWindow() { return ToWidget(gConsole); }

int32_t ZrCountConsoleLines() { return gHistory ? static_cast<int32_t>(gHistory->size()) : 0; }

const char* ZrGetConsoleLine(int32_t index)
{
    if (!gHistory || index < 0 || static_cast<size_t>(index) >= gHistory->size()) return nullptr;
    return (*gHistory)[static_cast<size_t>(index)].c_str();
}
