// Mouse cursors: the kind recorded per widget window, the cursor stack of long operations and
// tools, the program's own cursors (one-bit icons and cursor files of the installation) and the
// mouse position.
#include "kernel/arch/win32/sysdep/widget/cursor.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/cursor");

namespace {

constexpr CursorKind kFirstKind = ZR_CURSOR_ARROW;
constexpr CursorKind kLastKind = ZR_CURSOR_NO;

struct CursorState {
    std::unordered_map<HWND, CursorKind> recorded;
    std::vector<CursorKind> stack;
    CursorKind current = ZR_CURSOR_ARROW;
    // The program's own cursors are read when a kind is first shown: a start that never shows
    // them reads none of their files.
    HCURSOR loaded[kLastKind + 1] = {};
    bool tried[kLastKind + 1] = {};
};

std::unique_ptr<CursorState> gCursors;

// The system cursor of a kind, or null for the program's own kinds.
LPCSTR SystemCursorName(CursorKind kind)
{
    switch (kind) {
    case ZR_CURSOR_ARROW:
    case ZR_CURSOR_ARROW2:
        return IDC_ARROW;
    case ZR_CURSOR_WAIT:
        return IDC_WAIT;
    case ZR_CURSOR_NO:
        return IDC_NO;
    }
    return nullptr;
}

// The program's own cursor of a kind, read from the installation; null for the other kinds and
// when reading fails.
HCURSOR LoadOwnCursor(CursorKind kind)
{
    switch (kind) {
    case ZR_CURSOR_STRETCH:
        return ZrCreateCursorFromBitmap("stretch.cur", 15, 14);
    case ZR_CURSOR_ANGLE:
        return ZrCreateCursorFromBitmap("angle.cur", 8, 9);
    case ZR_CURSOR_BREAK_ANGLE:
        return ZrCreateCursorFromBitmap("break/angle.cur", 3, 14);
    case ZR_CURSOR_BREAK_STRETCH:
        return ZrCreateCursorFromBitmap("break/stretch.cur", 3, 14);
    case ZR_CURSOR_REVERT:
        return ZrCreateCursorFromBitmap("revert.cur", 6, 3);
    case ZR_CURSOR_HAND:
        return ZrCreateCursorFromBitmap("hand.cur", 0, 7);
    case ZR_CURSOR_FILL:
        return ZrLoadCursorFile("fill.cur");
    case ZR_CURSOR_MEASURE:
        return ZrLoadCursorFile("measure.cur");
    case ZR_CURSOR_HYPERLINK_HAND:
        return ZrLoadCursorFile("hyperhand.cur");
    case ZR_CURSOR_HEIGHT_STRETCH:
        return ZrCreateCursorFromBitmap("heightstretch.cur", 15, 14);
    default:
        return nullptr;
    }
}

HCURSOR CursorOfKind(CursorKind kind)
{
    if (LPCSTR name = SystemCursorName(kind)) {
        // A shared system cursor stays valid for the whole process: loading it again at every
        // pointer move was a round trip to the window server each time.
        static HCURSOR system[kLastKind + 1] = {};
        if (!system[kind]) system[kind] = LoadCursorA(nullptr, name);
        return system[kind];
    }
    if (!gCursors) return nullptr;
    // One try per kind: a cursor that cannot be read is not read again at every move.
    if (!gCursors->tried[kind]) {
        gCursors->tried[kind] = true;
        gCursors->loaded[kind] = LoadOwnCursor(kind);
    }
    return gCursors->loaded[kind];
}

void ApplyToAllWindows(CursorKind kind)
{
    std::vector<HWND> windows;
    windows.reserve(gCursors->recorded.size());
    for (const auto& entry : gCursors->recorded) windows.push_back(entry.first);
    for (HWND window : windows) ZrSetWidgetCursor(ToWidget(window), kind);
}

}  // namespace

HICON__* ZrCreateCursorFromBitmap(const char* name, int hotX, int hotY)
{
    if (!name) {
        ZR_NIL_PTR("ZrCreateCursorFromBitmap");
        return nullptr;
    }
    char path[260];
    mSafeSPrintf(path, "/res/draw/zrdib/cursors/%s", name);
    int width = 0, height = 0, depth = 0;
    // The reader inverts the items: ink becomes 0 in the AND plane, so it shows black over a
    // zero XOR plane and everything else stays transparent.
    std::unique_ptr<uint8_t, decltype(&free)> andPlane(
        ZrLoadBitmapBits(path, &width, &height, &depth), &free);
    if (!andPlane) return nullptr;
    std::vector<uint8_t> xorPlane(static_cast<size_t>(width) * height, 0);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    return CreateCursor(instance ? instance : GetModuleHandleA(nullptr), hotX, hotY, width, height,
                        andPlane.get(), xorPlane.data());
}

HICON__* ZrLoadCursorFile(const char* name)
{
    if (!name) {
        ZR_NIL_PTR("ZrLoadCursorFile");
        return nullptr;
    }
    char path[260];
    mSafeSPrintf(path, "$ZR_HOME/res/draw/cursors/%s", name);
    char expanded[260];
    ExpandPathVars(expanded, path);
    return LoadCursorFromFileA(MakeAbsolutePath(expanded));
}

void ZrInitCursors()
{
    ZrExitCursors();
    gCursors = std::make_unique<CursorState>();
}

void ZrExitCursors()
{
    if (!gCursors) return;
    for (HCURSOR cursor : gCursors->loaded)
        if (cursor) DestroyCursor(cursor);
    gCursors.reset();
}

void ZrSetWidgetCursor(ZrWidget widget, CursorKind kind)
{
    if (!widget) {
        ZR_NIL_PTR("ZrSetWidgetCursor");
        return;
    }
    if (kind < kFirstKind || kind > kLastKind) {
        ZR_ERROR("ERROR", "%s",
                 "Ostravend has produced an error that should be logically impossible");
        return;
    }
    HCURSOR cursor = CursorOfKind(kind);
    if (!cursor) return;
    if (gCursors) gCursors->recorded[ToHwnd(widget)] = kind;
    SetCursor(cursor);
}

int ZrRestoreWidgetCursor(ZrWidget window, int hitTest)
{
    if (!gCursors || !window || hitTest == HTCAPTION || hitTest == HTSYSMENU) return 0;
    auto found = gCursors->recorded.find(ToHwnd(window));
    if (found == gCursors->recorded.end()) return 0;
    ZrSetWidgetCursor(window, found->second);
    return 1;
}

void ZrRegisterWidgetCursor(ZrWidget window)
{
    if (!window) {
        ZR_NIL_PTR("ZrRegisterWidgetCursor");
        return;
    }
    if (!gCursors) return;
    gCursors->recorded[ToHwnd(window)] = ZR_CURSOR_ARROW;
    // A window born during a long operation shows its wait cursor too.
    if (gCursors->current != ZR_CURSOR_ARROW) ZrSetWidgetCursor(window, gCursors->current);
}

void ZrForgetWidgetCursor(ZrWidget window)
{
    if (gCursors && window) gCursors->recorded.erase(ToHwnd(window));
}

void ZrForgetAllWidgetCursors()
{
    if (gCursors) gCursors->recorded.clear();
}

int ZrPushCursor(CursorKind kind)
{
    if (!gCursors || !IsScreenUpdateEnabled()) return 0;
    gCursors->stack.push_back(gCursors->current);
    gCursors->current = kind;
    ApplyToAllWindows(kind);
    return 1;
}

CursorKind ZrPopCursor()
{
    if (!gCursors || !IsScreenUpdateEnabled()) return 0;
    return ZrPopCursorNow();
}

CursorKind ZrPopCursorNow()
{
    if (!gCursors || gCursors->stack.empty()) return 0;
    CursorKind kind = gCursors->stack.back();
    gCursors->stack.pop_back();
    ApplyToAllWindows(kind);
    gCursors->current = kind;
    return kind;
}

void ZrPopAllCursors()
{
    while (gCursors && !gCursors->stack.empty()) ZrPopCursorNow();
}

PointValue ZrGetMouseScreenPos(PointValue* out)
{
    POINT p = {};
    GetCursorPos(&p);
    PointValue point = MakePoint(p.x, p.y);
    if (out) *out = point;
    return point;
}

PointValue ZrGetMouseWidgetPos(PointValue* out, ZrWidget window)
{
    if (!window) {
        ZR_NIL_PTR("ZrGetMouseWidgetPos");
        return MakePoint(0, 0);
    }
    POINT p = {};
    GetCursorPos(&p);
    ScreenToClient(ToHwnd(window), &p);
    PointValue point = MakePoint(p.x, p.y);
    if (out) *out = point;
    return point;
}
