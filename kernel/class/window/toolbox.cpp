// The toolbox window class.
#include "kernel/class/window/toolbox.h"

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/rect.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/select/select.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/toolbox/model.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"

ZR_SOURCE_NAME("kernel/class/window/toolbox");

namespace {

// The size WindowToolTip assumes for its caller's text buffer, terminating zero included. A
// smaller buffer would be overrun.
constexpr int32_t kTipSize = 4000;
// Measured in model units, so it depends on the view's scale: 500 by 500 is just within it.
constexpr double kMaxQueuedRedrawArea = 250000;

// Set by InitToolboxWindowClass. Default reads its slots at each event, so the class must be
// initialised before an event arrives.
WindowClass* gBasic = nullptr;
int32_t gTitleHovered = 0;
// Not owned: the entry may be deleted while it is remembered here, which is why the handlers ask
// IsFullyAlive before calling its slots.
Snapper* gHovered = nullptr;
ToolboxWindowHooks gHooks {};

// The slot is cast unchecked, so Fn must be the signature that belongs to the slot number. The
// answer can be null, and callers test it.
template <class Fn> Fn Default(int32_t slot)
{
    return reinterpret_cast<Fn>(GetWindowSlot(gBasic, slot));
}

ZrWidget WidgetOf(CanvasWindow* w)
{
    PixWindowRec* px = w ? GetWindowPixWin(w) : nullptr;
    return px ? reinterpret_cast<ZrWidget>(px->window) : nullptr;
}

ToolboxSize SizeOf(CanvasWindow* w)
{
    return {static_cast<int32_t>(GetWindowWidth(w)), static_cast<int32_t>(GetWindowHeight(w))};
}

// Without a view there is nothing to convert by, and the client point is used as it is.
PointValue ModelPoint(CanvasWindow* w, PointValue p)
{
    View* view = GetWindowView(w);
    return view ? ScreenToModel(view, p) : p;
}

// Answers null for a missing object, a missing class or an empty slot, so one test at the caller
// covers all three.
template <class Fn> Fn EntrySlot(Snapper* obj, int32_t slot)
{
    if (!obj || !obj->klass) return nullptr;
    return reinterpret_cast<Fn>(
        ClassSlots(static_cast<SnapperClass*>(static_cast<ClassRecord*>(obj->klass)))[slot]);
}

Snapper* PickEntry(CanvasWindow* w, PointValue mp)
{
    View* view = GetWindowView(w);
    Snapper* obj = nullptr;
    Snap* snap = nullptr;
    if (view) PickAtModelPoint(view, mp, &obj, &snap);
    return obj;
}

// Redraws only when the pointer crosses the strip's border; moves within the strip or outside it
// cost no drawing.
void UpdateTitleHover(CanvasWindow* w, PointValue p)
{
    int32_t inside = IsInToolboxTitle(w, p.x, p.y);
    if (inside == gTitleHovered) return;
    gTitleHovered = inside;
    RedrawToolboxTitle();
}

// Appends as much as fits in kTipSize. With 3990 characters in use, 3999 - 3990 = 9 more are
// taken, and the terminating zero lands in the last byte, 3999.
void AppendCut(char* text, const char* more)
{
    size_t used = std::strlen(text);
    if (used >= kTipSize - 1) return;
    std::strncat(text, more, kTipSize - 1 - used);
}

// ---- Slots ----

intptr_t LeftPress(CanvasWindow* w, PointValue p)
{
    // The strip is asked first, then the model's own controls, and only a press neither of them
    // takes reaches the basic class. A press in the strip merely redraws it; the switch of
    // auto-hide waits for the click.
    if (IsInToolboxTitle(w, p.x, p.y)) return ToolboxTitlePress(w, p.x, p.y);
    CConfig* model = GetToolboxModel();
    if (model && model->ClickAt(SizeOf(w), p)) return 0;
    if (auto fn = Default<WindowPointFn>(kWinOnPress)) return fn(w, p);
    return 0;
}

intptr_t LeftClick(CanvasWindow* w, PointValue p)
{
    if (ToolboxTitleClick(w, p.x, p.y)) return 0;
    if (auto fn = Default<WindowPointFn>(kWinOnClick)) return fn(w, p);
    return 0;
}

// A press that moved before the button came up ends here and not in LeftClick, so the strip has to
// be asked in both for the switch to work.
intptr_t LeftDragRelease(CanvasWindow* w, PointValue p)
{
    if (ToolboxTitleClick(w, p.x, p.y)) return 0;
    if (auto fn = Default<WindowPointFn>(kWinOnDragRelease)) return fn(w, p);
    return 0;
}

intptr_t MouseEnter(CanvasWindow* w, PointValue p, int32_t flag)
{
    ToolboxMouseEntered();
    if (gHooks.stopMeasuring) gHooks.stopMeasuring();
    if (auto fn = Default<WindowPointArgFn>(kWinOnEnter)) return fn(w, p, flag);
    return 0;
}

intptr_t MouseExit(CanvasWindow* w, PointValue p)
{
    if (gTitleHovered) {
        gTitleHovered = 0;
        RedrawToolboxTitle();
    }
    // A pointer that jumps straight out of the toolbox never passes the page's empty foot: the
    // entry it left would keep its hover frame.
    if (gHovered && IsFullyAlive(gHovered))
        if (auto exit = EntrySlot<void (*)(Snapper*, PointValue)>(gHovered, kSelMouseExit))
            exit(gHovered, ModelPoint(w, p));
    // Forgotten even when no exit slot was called, so that the next move into the toolbox counts
    // as entering again.
    gHovered = nullptr;
    if (auto fn = Default<WindowPointFn>(kWinOnExit)) fn(w, p);
    ScheduleToolboxHide();
    return 0;
}

intptr_t MouseMove(CanvasWindow* w, PointValue p)
{
    if (auto fn = Default<WindowPointFn>(kWinOnMove)) fn(w, p);
    UpdateTitleHover(w, p);
    PointValue mp = ModelPoint(w, p);
    Snapper* picked = PickEntry(w, mp);
    // The old entry is left before the new one is entered. Going from entry A to entry B calls A's
    // exit and then B's enter; staying on A calls neither; moving from A to empty space calls only
    // A's exit.
    if (gHovered && gHovered != picked && IsFullyAlive(gHovered))
        if (auto exit = EntrySlot<void (*)(Snapper*, PointValue)>(gHovered, kSelMouseExit))
            exit(gHovered, mp);
    if (picked && picked != gHovered)
        if (auto enter = EntrySlot<void (*)(Snapper*, PointValue)>(picked, kSelMouseEnter))
            enter(picked, mp);
    gHovered = picked;
    return 0;
}

// Only the strip's hover follows a drag; the remembered entry stays as the last move left it.
intptr_t LeftDrag(CanvasWindow* w, PointValue p)
{
    if (auto fn = Default<WindowPointFn>(kWinOnDrag)) fn(w, p);
    UpdateTitleHover(w, p);
    return 0;
}

intptr_t KeyEvent(CanvasWindow* w, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                  int32_t alt)
{
    if (IsDeveloper() || IsDebugUser()) {
        if (key == 'i') {
            if (gHooks.printTestBitmap) gHooks.printTestBitmap();
            return 0;
        }
        if (key == 'c') {
            TraceToolboxModel();
            return 0;
        }
        if (key == 's') {
            CConfig* model = GetToolboxModel();
            CConfigGroup* group = model ? model->GetActiveGroup() : nullptr;
            // The group is addressed by its name and given the opposite of its present state.
            if (group) SetToolboxGroupCompact(group->Name().c_str(), !group->IsCompact());
        }
    }
    // The main window's control keys work whichever of its canvases has the keyboard.
    if (down && !GetAnimation())
        if (ZrMenuEntryCB command = GetDrawingKeyCommand(key)) {
            command();
            return 0;
        }
    if (auto fn = Default<WindowKeyFn>(kWinOnKey)) return fn(w, key, down, shift, ctrl, alt);
    return 0;
}

intptr_t ContextMenu(CanvasWindow* w, int32_t flag, PointValue p)
{
    CConfig* model = GetToolboxModel();
    // The model's menu is used only where one of its groups lies under the point; everywhere else
    // the basic class answers.
    if (model && model->GroupAt(SizeOf(w), p)) return model->GroupMenuAt(WidgetOf(w), SizeOf(w), p);
    if (auto fn = Default<WindowArgPointFn>(kWinOnContextMenu)) return fn(w, flag, p);
    return 0;
}

// The sources are tried in a fixed order: the auto-hide area, the model's tip, the entry under the
// pointer, and last the choices placed on the page. The first two append to what the buffer holds,
// so it must come in as a terminated string.
intptr_t WindowToolTip(CanvasWindow* w, PointValue p, char* text)
{
    if (!text) return 0;
    CConfig* model = GetToolboxModel();
    std::string tip = model ? model->ToolTipAt(SizeOf(w), p) : std::string();
    if (IsInAutoHideButton(p.x, p.y)) {
        AppendCut(text, GetRs("ZR", "AutoHide"));
    } else if (tip.empty()) {
        PointValue mp = ModelPoint(w, p);
        // Cleared first, so that an entry without a tool tip slot, or a point with nothing under
        // it, leaves an empty text.
        text[0] = '\0';
        if (Snapper* entry = PickEntry(w, mp)) {
            if (auto fn = EntrySlot<void (*)(Snapper*, PointValue, char*)>(entry, kSelToolTip))
                fn(entry, mp, text);
        } else if (!GetHChoiceToolTip(WidgetOf(w), p, text, kTipSize)) {
            GetCChoiceToolTip(WidgetOf(w), p, text, kTipSize);
        }
    } else {
        AppendCut(text, tip.c_str());
    }
    return 0;
}

// Serves as the class's kWinInvalidateRect slot and is also called by Redraw. The rectangle is in
// pixels; only the package's extra drawings get it in model units. The order is the stacking:
// choices and labels lie lowest, then the extras, the title, the model's body and, on top, the
// group bar.
intptr_t DrawOverlay(CanvasWindow* w, RectValue rect)
{
    View* view = GetWindowView(w);
    RectValue mr =
        view ? ScreenRectToModel(view, MakePoint(rect.x, rect.y), rect.width, rect.height) : rect;
    if (ZrWidget widget = WidgetOf(w)) {
        // The page's choices and labels are placed in pixels, as presses reach them.
        RedrawHChoices(widget, rect);
        RedrawLabels(widget, rect);
        RedrawCChoices(widget, rect);
        if (gHooks.drawPkgExtras) gHooks.drawPkgExtras(GetActiveToolboxPkg(), mr);
    }
    if (CConfig* model = GetToolboxModel()) {
        PixWindowRec* px = GetWindowPixWin(w);
        DrawToolboxTitle(px, rect);
        model->Paint(px, SizeOf(w), rect);
        model->PaintGroupBar(px, SizeOf(w), rect);
    }
    return 0;
}

intptr_t Redraw(CanvasWindow* w)
{
    View* view = GetWindowView(w);
    // Until the main loop runs nothing is drawn and no device context is taken.
    if (!ZrIsMainLoopRunning()) return 0;
    AcquireWindowDC(w);
    ClearWindowBackground(w);
    double width = GetWindowWidth(w), height = GetWindowHeight(w);
    RectValue visible = view ? ScreenRectToModel(view, MakePoint(0, 0), width, height)
                             : RectValue {0, 0, float(width), float(height)};
    // A small view with a grid goes through the redraw queue, which is flushed at once; larger or
    // gridless ones are drawn object by object. A visible area of 500 by 400 makes 200000 and is
    // queued, while 600 by 500 makes 300000 and is drawn directly.
    if (view && HasViewGrid(view) && visible.width * visible.height <= kMaxQueuedRedrawArea) {
        RedrawViewRect(view, visible, 0);
        FlushRedraw(view);
    } else {
        // The walk begins behind the list's head entry. Without a view or a list it ends at once,
        // and only the overlay is drawn.
        for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            if (!obj) continue;
            // The two slots bracket the drawing of their own object, so what the first one sets up
            // can be taken back before the next object's turn.
            if (auto before = EntrySlot<void (*)(Snapper*)>(obj, kSlotBeforeZDraw)) before(obj);
            DrawLink(e->link);
            if (auto after = EntrySlot<void (*)(Snapper*)>(obj, kSlotAfterZDraw)) after(obj);
        }
        DrawOverlay(w, RectValue {0, 0, float(width), float(height)});
    }
    ReleaseWindowDC(w);
    return 0;
}

// Fills the slot copied from the basic class with a step that does nothing, so that the basic
// drawing does not run for the toolbox.
intptr_t DrawRect(CanvasWindow*) { return 0; }

// The pin of the auto-hide button in a 16 by 16 box: lying (the toolbox stays) or stuck in (it
// slides away).
void DrawPin(PixWindowRec* px, int x, int y, int32_t autoHide)
{
    ScrnSetLineColor(px, ZrGetBtnTextColor());
    if (autoHide) {
        ScrnVectorInt(px, x + 4, y + 3, x + 11, y + 3);
        ScrnVectorInt(px, x + 5, y + 3, x + 5, y + 9);
        ScrnVectorInt(px, x + 10, y + 3, x + 10, y + 9);
        ScrnVectorInt(px, x + 3, y + 9, x + 12, y + 9);
        ScrnVectorInt(px, x + 8, y + 9, x + 8, y + 14);
    } else {
        ScrnVectorInt(px, x + 12, y + 4, x + 12, y + 11);
        ScrnVectorInt(px, x + 12, y + 5, x + 6, y + 5);
        ScrnVectorInt(px, x + 12, y + 10, x + 6, y + 10);
        ScrnVectorInt(px, x + 6, y + 3, x + 6, y + 12);
        ScrnVectorInt(px, x + 6, y + 8, x + 1, y + 8);
    }
}

}  // namespace

void SetToolboxWindowHooks(const ToolboxWindowHooks& hooks)
{
    if (hooks.stopMeasuring) gHooks.stopMeasuring = hooks.stopMeasuring;
    if (hooks.drawPkgExtras) gHooks.drawPkgExtras = hooks.drawPkgExtras;
    if (hooks.printTestBitmap) gHooks.printTestBitmap = hooks.printTestBitmap;
}

// The only way to unset a hook, since SetToolboxWindowHooks passes over null fields.
void ClearToolboxWindowHooks() { gHooks = ToolboxWindowHooks {}; }

// May be called again: an existing class is found by name and filled anew. BasicWindowClass must
// have its slots by then, because they are copied; a slot changed there later reaches the toolbox
// only through the handlers that call Default.
WindowClass* InitToolboxWindowClass()
{
    gBasic = FindWindowClass("BasicWindowClass");
    WindowClass* k = FindWindowClass("ToolboxWindowClass");
    if (!k) k = NewWindowClass("ToolboxWindowClass", 0);
    // The whole table is copied before the class's own slots are set; the other way round the copy
    // would wipe them out.
    for (int32_t slot = 0; slot < kWindowClassSlots; slot++)
        k->methods[slot] = GetWindowSlot(gBasic, slot);
    SetWindowSlot(k, kWinOnEnter, &MouseEnter);
    SetWindowSlot(k, kWinOnExit, &MouseExit);
    SetWindowSlot(k, kWinOnMove, &MouseMove);
    SetWindowSlot(k, kWinOnDrag, &LeftDrag);
    SetWindowSlot(k, kWinOnDragRelease, &LeftDragRelease);
    SetWindowSlot(k, kWinOnPress, &LeftPress);
    SetWindowSlot(k, kWinOnClick, &LeftClick);
    SetWindowSlot(k, kWinOnKey, &KeyEvent);
    SetWindowSlot(k, kWinOnRedraw, &Redraw);
    SetWindowSlot(k, kWinDrawRect, &DrawRect);
    SetWindowSlot(k, kWinOnContextMenu, &ContextMenu);
    SetWindowSlot(k, kWinOnToolTip, &WindowToolTip);
    SetWindowSlot(k, kWinInvalidateRect, &DrawOverlay);
    return k;
}

// The strip spans the full width of the window, and its borders count as inside. A null window
// answers 0.
int32_t IsInToolboxTitle(CanvasWindow* w, double x, double y)
{
    return w && x >= 0 && x <= GetWindowWidth(w) && y >= 0 && y <= kToolboxTitleHeight ? 1 : 0;
}

int32_t ToolboxTitlePress(CanvasWindow* w, double x, double y)
{
    if (!IsInToolboxTitle(w, x, y)) return 0;
    RedrawToolboxTitle();
    return 1;
}

// A click anywhere in the strip switches auto-hide, not only one on the pin. The new state is
// applied at once and kept in the preferences; the answer 1 tells the caller that the click is
// used up.
int32_t ToolboxTitleClick(CanvasWindow* w, double x, double y)
{
    if (!IsInToolboxTitle(w, x, y)) return 0;
    int32_t hide = GetAutoHideToolbox() ? 0 : 1;
    ApplyToolboxAutoHide(hide);
    PutPrefINT("ZR", "AutoHideToolbox", hide);
    return 1;
}

// The area is the one GetToolboxTitleRect fills in, edges included.
int32_t IsInAutoHideButton(double x, double y)
{
    RectValue r;
    GetToolboxTitleRect(&r);
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height ? 1 : 0;
}

void DrawToolboxTitle(PixWindowRec* px, RectValue clip)
{
    if (!px) return;
    // A clip of height 0 stands for the whole strip and sets no clipping. One that begins below
    // the strip ends the call before any clipping is set, so nothing has to be reset on that way
    // out.
    if (clip.height != 0) {
        if (clip.y > kToolboxTitleHeight) return;
        ScrnSetClipRect(px, clip);
    }
    ToolboxSize size = GetToolboxControlSize();
    int W = size.width;
    // The points gather in one shared polygon, so it is emptied before each outline; otherwise the
    // lines of the previous one would be drawn again.
    auto poly = [px](rgb colour, std::initializer_list<std::pair<int, int>> points) {
        ScrnSetLineColor(px, colour);
        ScrnResetPolygon();
        for (auto [x, y] : points) ScrnAddPolyLineXY(x, y);
        ScrnPolyLine(px);
    };
    // Three outlines give the strip a raised edge. For W = 200 the light one climbs the left side
    // and runs along the top to x = 199, the darkest takes row 23 and column 199, and the shadow
    // lies one pixel further in, on row 22 and column 198.
    poly(ZrGetBtnHighlightColor(), {{0, 22}, {0, 1}, {W - 1, 1}});
    poly(ZrGet3DDkShadowColor(), {{0, 23}, {W - 1, 23}, {W - 1, 0}});
    poly(ZrGetBtnShadowColor(), {{1, 22}, {W - 2, 22}, {W - 2, 1}});
    CConfig* model = GetToolboxModel();
    CConfigTool* tool = model ? model->GetActiveTool() : nullptr;
    if (tool) {
        const char* title = GetRs(tool->Name().c_str(), "ToolboxTitle");
        // An answer equal to the key itself counts as no entry in the tool's resources, and the
        // tool's own title is shown instead.
        std::string text = title && std::strcmp(title, "ToolboxTitle") != 0 ? title : tool->Title();
        FontWord font = MakeFont(4, 1, 0);
        constexpr double kHeight = 14.0;
        RectValue surface = ScrnTextSurface(kHeight, font, 0.0, text.c_str());
        double scale = GetToolboxScale();
        // The left margin shrinks as the toolbox scale grows: 9 at scale 1, 6 at scale 1.5. A
        // scale of 0 or less is taken as 1, which avoids dividing by zero.
        double x = 9.0 / (scale > 0 ? scale : 1.0), y = surface.height + 1;
        // A disabled toolbox gets an engraved title: a light copy one pixel right and down, then
        // the shadow-coloured text over it. The order matters, as the second text must cover the
        // first.
        if (!ZrIsWidgetEnabled(ZrGetWidgetExact("ZR", "Main", "ToolboxControl"))) {
            ScrnSetLineColor(px, ZrGetBtnHighlightColor());
            ScrnText(px, x + 1, y + 1, kHeight, font, text.c_str(), 0);
            ScrnSetLineColor(px, ZrGetBtnShadowColor());
        } else {
            ScrnSetLineColor(px, ZrGetBtnTextColor());
        }
        ScrnText(px, x, y, kHeight, font, text.c_str(), 0);
    }
    // Leaves 5 pixels to the right of the 16-pixel box: for W = 200 it starts at 179 and ends at
    // 195.
    int iconX = W - 16 - 5, iconY = 3;
    DrawPin(px, iconX, iconY, GetAutoHideToolbox());
    if (gTitleHovered) {
        ScrnSetLineColor(px, ZrGetBtnTextColor());
        poly(ZrGetBtnTextColor(), {{iconX, iconY},
                                   {iconX + 16, iconY},
                                   {iconX + 16, iconY + 16},
                                   {iconX, iconY + 16},
                                   {iconX, iconY}});
    }
    ScrnResetClip(px);
}

void TraceToolboxModel()
{
    if (CConfig* model = GetToolboxModel()) model->Trace();
}

int32_t IsToolboxTitleHovered() { return gTitleHovered; }
Snapper* GetToolboxHoveredEntry() { return gHovered; }

// Only forgets: no exit slot is called and nothing is redrawn, so it suits a fresh start and not a
// pointer that leaves.
void ResetToolboxWindowState()
{
    gTitleHovered = 0;
    gHovered = nullptr;
}
