// The user-interface flags and the toolbox auto-hide.
#include "kernel/core/ui/uiflags.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

// Keeps a few interface flags in memory and hides the toolbox by moving its window left until only
// a strip remains. Mouse notifications start a timer, and its tick compares the pointer's place
// with the hidden state and slides the toolbox when they disagree. SlideToolbox is the one place
// that moves the window, and it ends by asking the model hooks for a new layout. The toolbox is
// looked up at each use, so calls made before it exists do nothing or return 0.
ZR_SOURCE_NAME("kernel/ui/uiflags");

namespace {

constexpr int32_t kTickMs = 300;

ToolboxModelHooks gModel {};
int32_t gCountPrice = 1;
int32_t gCustomSaveOpen = 0;
int32_t gAutoHide = 0;
int32_t gHidden = 0;
int32_t gFlatStyle = 1;

ZrWidget Toolbox() { return ZrGetWidgetExact("ZR", "Main", "ToolboxControl"); }

int32_t StripWidth() { return gModel.GetToolboxStripWidth ? gModel.GetToolboxStripWidth() : 32; }

void Layout()
{
    if (gModel.LayoutToolbox) gModel.LayoutToolbox();
}

// The pointer in the toolbox's parent's client coordinates.
PointValue PointerInParent(ZrWidget toolbox)
{
    ZrWidget parent = ZrGetParentWidget(toolbox);
    // Parent coordinates are needed because the callers compare the pointer with the toolbox's
    // right and lower edges and with the strip's edge, and a hidden toolbox has a negative x.
    return ZrGetMouseWidgetPos(nullptr, parent ? parent : toolbox);
}

// The slide's step: the integer part of the square root of t, t growing by 0.1 a move.
template <class Move> int32_t SlideIn(int32_t from, Move move)
{
    double t = 0.0;
    int32_t moves = 0;
    // While t is below 1 the step is 0, so the first moves repeat the starting position and the
    // slide starts gently; near t = 4 the step becomes 2. A start at 0 or more makes no move.
    for (int32_t p = from; p < 0;) {
        move(p);
        ++moves;
        p += static_cast<int32_t>(std::sqrt(t));
        t += 0.1;
    }
    return moves;
}

}  // namespace

void SetToolboxModelHooks(const ToolboxModelHooks& hooks) { gModel = hooks; }

int32_t IsPriceCounted() { return gCountPrice; }
void SetPriceCounted(int32_t flag) { gCountPrice = flag; }
int32_t GetCustomSaveOpen() { return gCustomSaveOpen; }
void PutCustomSaveOpen(int32_t flag) { gCustomSaveOpen = flag; }
int32_t GetAutoHideToolbox() { return gAutoHide; }
int32_t GetToolboxFlatStyle() { return gFlatStyle; }

// Without a toolbox the flag is not stored. Turning auto-hide off shows the toolbox, while turning
// it on hides it unless the pointer is over it.
void ApplyToolboxAutoHide(int32_t flag)
{
    if (flag == gAutoHide || !Toolbox()) return;
    gAutoHide = flag;
    SlideToolbox(IsMouseOverToolbox() || flag == 0 ? 1 : 0);
    Layout();
}

int32_t SetToolboxFlatStyle(int32_t flag)
{
    if (flag == gFlatStyle || !Toolbox()) return 0;
    gFlatStyle = flag;
    if (gModel.PutToolboxFlatStyle) gModel.PutToolboxFlatStyle(flag);
    if (gModel.RedrawToolboxView) gModel.RedrawToolboxView();
    return 1;
}

void RelayoutToolbox() { Layout(); }

int32_t IsToolboxShown() { return !gAutoHide || !gHidden ? 1 : 0; }

void ShowHiddenToolbox()
{
    if (gAutoHide && gHidden) SlideToolbox(1);
}

// Puts a hidden toolbox at its hidden x again, which depends on the toolbox and strip widths and
// so goes stale when either changes.
void RefreshToolboxAutoHide()
{
    if (gAutoHide && gHidden) SlideToolbox(0);
}

// With a 32-pixel strip and a toolbox 200 wide this is 32 + 1 - 200 = -167, which leaves the right
// edge at 33, the value GetToolboxEdge gives under auto-hide.
int32_t GetToolboxHiddenX()
{
    ZrWidget toolbox = Toolbox();
    return toolbox ? StripWidth() + 1 - ZrGetWidgetWidth(toolbox) : 0;
}

int32_t CountToolboxSlideMoves(int32_t fromX, int32_t* lastX)
{
    return SlideIn(fromX, [lastX](int32_t p) {
        if (lastX) *lastX = p;
    });
}

void SlideToolbox(int32_t shown)
{
    ZrWidget toolbox = Toolbox();
    if (!toolbox) return;
    if (shown) {
        SlideIn(ZrGetWidgetX(toolbox),
                [toolbox](int32_t p) { ZrSetWidgetXNoRedraw(toolbox, p, 0); });
        // The loop stops before passing a position of 0 or more, so the final place is set here.
        ZrSetWidgetX(toolbox, 0);
    } else {
        ZrSetWidgetX(toolbox, GetToolboxHiddenX());
    }
    // Set before the layout, so that a layout hook asking IsToolboxShown gets the new state.
    gHidden = shown ? 0 : 1;
    Layout();
}

int32_t GetToolboxEdge()
{
    if (gAutoHide) return StripWidth() + 1;
    ZrWidget toolbox = Toolbox();
    return toolbox ? ZrGetWidgetRight(toolbox) : 0;
}

int32_t IsMouseOverToolbox()
{
    ZrWidget toolbox = Toolbox();
    if (!toolbox || !ZrIsCursorInWidget(toolbox)) return 0;
    const PointValue p = PointerInParent(toolbox);
    return p.x < ZrGetWidgetRight(toolbox) && p.y < ZrGetWidgetDown(toolbox) ? 1 : 0;
}

int32_t IsMouseInToolboxEdge()
{
    ZrWidget toolbox = Toolbox();
    if (!toolbox || !ZrIsCursorInWidget(toolbox)) return 0;
    const int32_t edge = GetToolboxEdge();
    const PointValue p = PointerInParent(toolbox);
    // Covers the right third of the strip: with a strip of 32 the edge is 33 and 32 / 3 is 10, so
    // x from 24 to 32 counts.
    return edge - StripWidth() / 3 < p.x && p.x < edge ? 1 : 0;
}

void ToolboxMouseEntered()
{
    if (gAutoHide && gHidden) PutTimer(&ToolboxAutoHideTick, kTickMs);
}

void ScheduleToolboxHide()
{
    // The pointer's leaving is news enough: the position read at once may still be the one before
    // the move that brought the leave (a warped pointer), so the tick looks again later.
    if (gAutoHide && !gHidden) PutTimer(&ToolboxAutoHideTick, kTickMs);
}

void ToolboxAfterEvent()
{
    if (gAutoHide && !IsMouseOverToolbox()) ScheduleToolboxHide();
}

int32_t ToolboxAutoHideTick()
{
    const int32_t over = IsMouseOverToolbox();
    if (over && IsMouseInToolboxEdge()) return kTickMs;
    // Both values are 0 or 1, and equality means a mismatch: pointer over a hidden toolbox (1, 1)
    // slides it in, pointer away from a shown one (0, 0) slides it out.
    if (over == gHidden) {
        SlideToolbox(over);
        ZrPumpMessages(nullptr);
    }
    return 0;
}

// The model hooks stay registered and the toolbox window is not moved.
void ResetUserInterfaceFlags()
{
    gCountPrice = 1;
    gCustomSaveOpen = 0;
    gAutoHide = 0;
    gHidden = 0;
    gFlatStyle = 1;
}
