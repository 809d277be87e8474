#include "std/common/measuremode.h"

#include <cmath>
#include <string>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/toolbox.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/main/menus.h"

namespace {

struct State {
    int32_t on = 0;
    int32_t firstPoint = 0;
    // Whether the measure cursor is on the stack: only this mode's own push is popped.
    bool cursorPushed = false;
    Snapper* line = nullptr;
    PointValue first = {0, 0};
    // Where the line ended when its second click took it: the point it snapped onto.
    bool ended = false;
    PointValue end = {0, 0};
    double distance = -1;
    std::string text;
};
State gState;

// The measuring line's start and end (its length along its turn) while it lives.
bool LineEnds(PointValue* start, PointValue* end)
{
    Snapper* line = gState.line;
    if (!line || !IsFullyAlive(line)) return false;
    const double length = GetRealPropOrZero(line, &zcs::width);
    *start = line->p;
    *end = MakePoint(line->p.x + length * std::cos(line->rot),
                     line->p.y + length * std::sin(line->rot));
    return true;
}

void DiscardLine()
{
    Snapper* line = gState.line;
    gState.line = nullptr;
    if (!line || !IsFullyAlive(line)) return;
    if (GetAnimation()) EndAnimation(line);
    // Still the window's tool: the window lets go of it (and pools it when it never went in).
    CanvasWindow* w = GetCurWindow();
    if (w && GetCursorObj(w) == line) ReleaseCursorObj(w);
    if (IsFullyAlive(line)) PutInDeadpool(line, 1);
}

// The mouse in the window's model coordinates.
PointValue MousePoint(CanvasWindow* w)
{
    PointValue sp = {0, 0};
    if (ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas")) ZrGetMouseWidgetPos(&sp, canvas);
    return WindowModelPoint(w, sp);
}

int32_t RunMeasureButton()
{
    SetMeasureMode(1);
    return 0;
}

int32_t CanMeasure() { return GetCurWindow() ? 1 : 0; }

// The last distance stays in the status bar while the next line waits for its first point.
void KeepMeasuredText()
{
    if (gState.on && !gState.firstPoint && !gState.text.empty() && !*GetStatusText())
        PutStatusText(gState.text.c_str());
}

}  // namespace

int32_t IsMeasureMode() { return gState.on; }
int32_t IsMeasureFirstPoint() { return gState.firstPoint; }
Snapper* GetMeasureModeLine() { return gState.line; }
double GetMeasuredDistance() { return gState.distance; }
const char* GetMeasuredText() { return gState.text.c_str(); }

Snapper* NewMeasureModeLine()
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return nullptr;
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonSuperDraw", "MeasureLine"));
    if (!klass) {
        InitPkg("StdCommonSuperDraw");
        klass = static_cast<SnapperClass*>(GetClass("StdCommonSuperDraw", "MeasureLine"));
    }
    if (!klass) return nullptr;
    Snapper* line = NewSnapper(klass, 1);
    if (!line) return nullptr;
    PutProp(line, &zcp::dropped, 0);
    PutCursorObj(w, line);
    ReenterCursorObj(MousePoint(w));
    return line;
}

void SetMeasureMode(int32_t on)
{
    if (on && !gState.line) {
        CanvasWindow* w = GetCurWindow();
        if (!w) return;
        // The window lets go of the tool it holds; the measuring line takes its place.
        if (Snapper* held = GetCursorObj(w); held && IsFullyAlive(held)) {
            if (auto exit = reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue)>(
                    GetWindowSlot(w->klass, kWinOnExit)))
                exit(w, MakePoint(0, 0));
            ReleaseCursorObj(w);
        }
        if (!gState.cursorPushed) gState.cursorPushed = ZrPushCursor(ZR_CURSOR_MEASURE) != 0;
        gState.on = 1;
        gState.firstPoint = 0;
        gState.text.clear();
        gState.line = NewMeasureModeLine();
    } else if (!on) {
        DiscardLine();
        if (gState.cursorPushed) {
            gState.cursorPushed = false;
            ZrPopCursor();
        }
        gState.firstPoint = 0;
    }
    gState.on = on ? 1 : 0;
}

void SetMeasureFirstPoint(int32_t flag)
{
    PointValue start;
    gState.ended = !flag && LineEnds(&start, &gState.end);
    if (!flag && gState.line && IsFullyAlive(gState.line)) {
        DiscardLine();
        if (gState.on) gState.line = NewMeasureModeLine();
    }
    gState.firstPoint = flag ? 1 : 0;
}

void PutMeasurePoint(PointValue p)
{
    if (!gState.on) return;
    // The click has toggled the flag already: set, this is the first point.
    // The line's ends, not the clicks: it snaps onto the points under them.
    PointValue start, end;
    if (gState.firstPoint) {
        gState.first = LineEnds(&start, &end) ? start : p;
        return;
    }
    if (gState.ended) p = gState.end;
    gState.ended = false;
    gState.distance = std::hypot(p.x - gState.first.x, p.y - gState.first.y);
    char mm[40];
    SPrintDistKind(mm, sizeof mm, kUnitMillimetre, gState.distance, 1);
    gState.text = std::string(GetRs("StdCommon", "MeasuredDistance")) + " " + mm;
    PutStatusText(gState.text.c_str());
}

void StopMeasureMode()
{
    SetMeasureMode(0);
    SetMeasureFirstPoint(0);
}

void RegisterMeasureMode()
{
    WindowClassHooks window = WindowHooks();
    window.isMeasureMode = &IsMeasureMode;
    window.setMeasureMode = &SetMeasureMode;
    window.getMeasurePhase = &IsMeasureFirstPoint;
    window.setMeasurePhase = &SetMeasureFirstPoint;
    window.putMeasurePoint = &PutMeasurePoint;
    SetWindowClassHooks(&window);
    BasicClassHooks basic = GetBasicClassHooks();
    basic.isMeasureMode = &IsMeasureMode;
    SetBasicClassHooks(basic);
    ToolboxWindowHooks toolbox {};
    toolbox.stopMeasuring = &StopMeasureMode;
    SetToolboxWindowHooks(toolbox);
    PutMenuCommand("InfoMeasureButton", &RunMeasureButton, &CanMeasure);
    PutUpdateCallback(&KeepMeasuredText);
}
