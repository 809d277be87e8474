/*
 * Holds the one drawing record in gDrawing and answers for its windows, views, widget map, change
 * counters and price, mostly by testing that pointer and reading through it. CreateCurDrawing
 * makes the hash tables before the windows, since PutCanvasWindow ignores a window while the
 * widget map is missing, and then installs hooks that lead other modules back to the current view.
 * DeleteCurDrawing takes this down and resets the hooks. The status texts and the pending price
 * live outside the record: the setters store them, and FlushStatusLine picks what is shown.
 */
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/redohold.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"

ZR_SOURCE_NAME("kernel/core/ui/curdrawing");

namespace {

CurDrawing* gDrawing = nullptr;
char* gStatusText = nullptr;
std::string gHeldText;
std::chrono::steady_clock::time_point gHeldUntil;
const void* gTool = nullptr;
std::string gToolText;
// The price stays here after it was shown, so that RepeatPriceStatus can bring it back by setting
// gPricePending alone.
double gPendingPrice = 0;
int32_t gPricePending = 0;
int32_t gPendingPriceValid = 0;
double gToolboxZoom = 0;
RedoClearer gRedoClearer = nullptr;
// A depth, not a flag: holds may nest, and changes clear the redo list again only when the count
// is back at 0.
int32_t gRedoHeld = 0;
ActiveToolboxPkgSource gActivePkg = nullptr;

intptr_t Word(const void* p) { return reinterpret_cast<intptr_t>(p); }

void FreeTranslators(StrHash* table)
{
    // The values are functions; only the keys and entries are the table's.
    if (table) DeleteStrHash(table);
}

// The drawing file's writer and reader work on the current drawing.
void ForEachDrawingObject(void (*visit)(Snapper* obj, void* data), void* data)
{
    View* view = GetCurView();
    if (!view) return;
    // The pointers are taken before the first visit, so a visit may relink the list. They are not
    // checked again, so a visit must not free an object whose turn is still to come. The list runs
    // newest first; the reverse walk visits the oldest first.
    std::vector<Snapper*> objs;
    for (ViewEntry* e = view->objects->next; e; e = e->next) objs.push_back(e->link->obj);
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) visit(*it, data);
}

void InsertInDrawing(Snapper* obj, PointValue p, double rot)
{
    if (View* view = GetCurView()) InsertAndShow(view, obj, p, rot);
}

// Without a view this returns 0 and leaves both outputs untouched, so the caller must test the
// result before reading them.
int32_t GetWorkArea(PointValue* origin, double* scale)
{
    View* view = GetCurView();
    if (!view) return 0;
    *origin = GetViewOrigin(view);
    *scale = GetViewScale(view);
    return 1;
}

void SetWorkArea(PointValue origin, double scale)
{
    View* view = GetCurView();
    if (!view) return;
    // The origin is set after the scale, so the saved origin has the last word on the view's
    // position. The status bar then gets the scale read back from the view, not the argument.
    SetViewScale(view, scale, 0);
    SetViewOrigin(view, origin.x, origin.y);
    // A drawing read in comes at its saved scale, and the status bar names it.
    SetScaleStatusText(GetViewScale(view));
}

int32_t ViewModelRect(RectValue* rect)
{
    View* view = GetCurView();
    if (!view) return 0;
    *rect = GetViewModelRect(view);
    return 1;
}

int32_t VisibleModelRect(RectValue* rect)
{
    if (!GetCurView()) return 0;
    *rect = GetVisiblePlanRect();
    return 1;
}

void FlushAll() { FlushUpdates(); }

void RegisterDrawingSlots()
{
    DrawingHooks hooks {};
    hooks.forEachObject = ForEachDrawingObject;
    hooks.insertInView = InsertInDrawing;
    hooks.removeFromViews = RemoveFromAllViews;
    hooks.getWorkArea = GetWorkArea;
    hooks.setWorkArea = SetWorkArea;
    hooks.viewModelRect = ViewModelRect;
    hooks.visibleModelRect = VisibleModelRect;
    hooks.putInDeadpool = [](Snapper* obj, int32_t mode) { PutInDeadpool(obj, mode); };
    hooks.flushDeadpool = FlushDeadpool;
    hooks.flushUpdates = FlushAll;
    hooks.newDrawing = ClearDrawing;
    hooks.putStatusText = PutStatusText;
    hooks.setDrawingModified = SetDrawingModified;
    SetDrawingHooks(hooks);
}

void MakeWindows(CurDrawing* d)
{
    ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas");
    d->drawingWindow = NewDrawingWindow(d, PixWindow(nullptr, canvas));
    ZrWidget toolbox = ZrGetWidget("ZR", "Main", "ToolboxControl");
    d->toolboxWindow = NewToolboxWindow(d, PixWindow(nullptr, toolbox), gToolboxZoom);
}

}  // namespace

RectValue GetVisiblePlanRect()
{
    View* view = GetCurView();
    CanvasWindow* w = GetCurWindow();
    if (!view) return RectValue {0, 0, 0, 0};
    if (!w || w->view != view) return GetViewModelRect(view);
    const double left = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
    // The part right of the toolbox, in window pixels. With a window 1000 wide and a toolbox edge
    // at 250, the strip starts at x 250 and is 750 wide. An edge of 0, or a strip narrower than
    // one pixel, falls back to the whole view.
    const double width = GetWindowWidth(w) - left;
    if (left <= 0 || width < 1) return GetViewModelRect(view);
    return ScreenRectToModel(view, MakePoint(left, 0), width, GetWindowHeight(w));
}

// ---- Life cycle ----

void CreateCurDrawing(double toolboxZoom)
{
    // A second call reports the error and changes neither the existing record nor the stored zoom.
    if (gDrawing) {
        ZR_ERROR("ASSERT", "call inconsistency");
        return;
    }
    auto* d = static_cast<CurDrawing*>(std::calloc(1, sizeof(CurDrawing)));
    // Set before the record is filled, because the accessors and PutCanvasWindow reach the record
    // only through gDrawing. The zeroed memory makes GetCurWindow answer null until MakeWindows
    // has stored the window.
    gDrawing = d;
    gToolboxZoom = toolboxZoom;
    d->namedData = NewHash(4);
    d->windowsByWidget = NewHash(4);
    d->enumTranslators = NewHash(4);
    d->totalPrice = 0.0;
    d->priceValid = 1;
    // The toolbox pages' tables are the toolbox module's; the record shares them.
    ToolboxTables& tables = GetToolboxTables();
    // Only missing tables are made, so pages already entered in the toolbox module's tables are
    // kept.
    if (!tables.objects) tables.objects = NewHash(16);
    if (!tables.choices) tables.choices = NewHash(16);
    if (!tables.widgets) tables.widgets = NewHash(16);
    d->toolboxObjects = tables.objects;
    d->toolboxChoices = tables.choices;
    d->toolboxWidgets = tables.widgets;
    d->currentToolbox = nullptr;
    InitKernelWindowClasses();
    RegisterModelSlots();
    MakeWindows(d);
    RegisterDrawingSlots();
    d->autosavePending = 0;
    d->changeCount = 0;
}

void DeleteCurDrawing()
{
    CurDrawing* d = gDrawing;
    if (!d) return;
    DeleteStrHash(d->namedData);
    d->namedData = nullptr;
    DeleteHash(d->windowsByWidget);
    // Nulled before the windows are deleted further down: a RemoveCanvasWidget call from their
    // teardown then does nothing instead of reaching into a freed table.
    d->windowsByWidget = nullptr;
    FreeToolboxObjects();
    FreeToolboxChoices();
    FreeToolboxWidgets();
    // These three only alias the toolbox module's tables, which the calls above release, so the
    // record just forgets them.
    d->toolboxObjects = d->toolboxChoices = d->toolboxWidgets = nullptr;
    DeleteCanvasWindow(d->drawingWindow);
    d->drawingWindow = nullptr;
    DeleteCanvasWindow(d->toolboxWindow);
    d->toolboxWindow = nullptr;
    // Released with free, so whoever sets currentToolbox must give it a string from malloc or
    // strdup.
    std::free(d->currentToolbox);
    FreeTranslators(d->enumTranslators);
    std::free(d);
    gDrawing = nullptr;
    ResetDrawingHooks();
    SetToolboxScaleListener(nullptr);
    ClearStatusText();
    // A price still waiting belongs to the drawing that just went; without this the next flush
    // would show it.
    gPricePending = 0;
}

CurDrawing* GetCurDrawing() { return gDrawing; }

void RebindDrawingWidgets()
{
    if (!gDrawing) return;
    // The pages' choices paint into the old toolbox window and their fields were its children:
    // every page goes while the old window is still known, and the shown one is built again on
    // the new window, in the texts of the language now set.
    SaveAndClearToolboxes();
    RebindCanvasWindow(gDrawing, gDrawing->drawingWindow, ZrGetWidget("ZR", "Main", "DrawCanvas"));
    RebindCanvasWindow(gDrawing, gDrawing->toolboxWindow,
                       ZrGetWidget("ZR", "Main", "ToolboxControl"));
    RestoreToolbox();
    ReshapeViewObjects();
}

// ---- Windows and views ----

CanvasWindow* GetCurWindow() { return gDrawing ? gDrawing->drawingWindow : nullptr; }

View* GetCurView()
{
    CanvasWindow* w = GetCurWindow();
    return w ? w->view : nullptr;
}

CanvasWindow* GetCurToolboxWindow() { return gDrawing ? gDrawing->toolboxWindow : nullptr; }

View* GetCurToolboxView()
{
    CanvasWindow* w = GetCurToolboxWindow();
    return w ? w->view : nullptr;
}

void PutCanvasWindow(CanvasWindow* w)
{
    if (!gDrawing || !gDrawing->windowsByWidget || !w || !w->pixWin) return;
    ZrWidget widget = GetPixWindowWidget(w->pixWin);
    if (!widget) return;
    // The map entry lets FindCanvasWindow turn a widget back into its window record, and the
    // handler below sends the widget's events to the dispatcher. A window needs both to take part
    // in input.
    PutHash(gDrawing->windowsByWidget, Word(widget), Word(w));
    PutEventHandler(widget, DispatchInputEvent);
}

void RemoveCanvasWidget(ZrWidget widget)
{
    if (gDrawing && gDrawing->windowsByWidget && widget)
        RemoveHash(gDrawing->windowsByWidget, Word(widget));
}

void ReplaceCanvasWidget(ZrWidget oldWidget, CanvasWindow* w)
{
    // The old entry goes first. If the window sits on the same widget again, the opposite order
    // would remove the entry just made.
    RemoveCanvasWidget(oldWidget);
    PutCanvasWindow(w);
}

CanvasWindow* FindCanvasWindow(ZrWidget widget)
{
    if (!gDrawing || !gDrawing->windowsByWidget || !widget) return nullptr;
    return reinterpret_cast<CanvasWindow*>(GetHash(gDrawing->windowsByWidget, Word(widget)));
}

int32_t HasLiveDrawingObjects() { return HasLiveViewObjects(GetCurWindow()); }

namespace {

// A class method of every fully alive object in the drawing window's view, newest first. A method
// may change the list: the objects are taken first and each checked again.
void CallViewObjectsSlot(int32_t slot)
{
    View* view = GetCurView();
    if (!view) return;
    int32_t n = CountViewObjects(view);
    if (n == 0) return;
    std::vector<Snapper*> objs;
    objs.reserve(static_cast<size_t>(n));
    // The count limits the walk as well as the reserve, so no more than n entries are taken even
    // if the chain is longer.
    for (ViewEntry* e = view->objects->next; e && static_cast<int32_t>(objs.size()) < n;
         e = e->next)
        objs.push_back(e->link->obj);
    for (Snapper* obj : objs) {
        if (!IsFullyAlive(obj)) continue;
        // The slot is called with the object as its sole argument, so only slots with that
        // signature may be passed in. A class that leaves the slot null is skipped.
        auto fn = reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(obj))[slot]);
        if (fn) fn(obj);
    }
}

}  // namespace

void ReshapeViewObjects() { CallViewObjectsSlot(kSlotReshape); }

void UpdateViewRefLayers() { CallViewObjectsSlot(kSlotUpdateRefLayer2); }

double GetToolboxZoom() { return gToolboxZoom; }

// ---- Named data and symbol translation ----

void PutDrawingData(const char* name, intptr_t pointer)
{
    if (gDrawing) PutStrHash(gDrawing->namedData, name, pointer);
}

intptr_t GetDrawingData(const char* name)
{
    return gDrawing ? GetStrHash(gDrawing->namedData, name) : 0;
}

void PutEnumTranslator(const char* packageName, EnumTranslator fn)
{
    if (gDrawing)
        PutStrHash(gDrawing->enumTranslators, packageName, reinterpret_cast<intptr_t>(fn));
}

intptr_t TranslateEnum(const char* packageName, intptr_t a, intptr_t b)
{
    if (!gDrawing || !packageName) return 0;
    auto fn = reinterpret_cast<EnumTranslator>(GetStrHash(gDrawing->enumTranslators, packageName));
    // The result 0 covers a missing record, package name or translator as well as a translator
    // that answered 0; the caller cannot tell them apart.
    return fn ? fn(a, b) : 0;
}

// ---- Change state ----

void SetRedoClearer(RedoClearer clear) { gRedoClearer = clear; }
void HoldRedoHistory() { gRedoHeld++; }
void ReleaseRedoHistory()
{
    // A release without a hold is ignored, so the count cannot go negative and spoil the test for
    // 0 in SetDrawingModified.
    if (gRedoHeld > 0) gRedoHeld--;
}

// Two changes and then a call with 0 take changeCount through 1, 2 and 0, and autosavePending
// through 1, 1 and 0. A call with 0 leaves the price and the redo list alone.
void SetDrawingModified(int32_t flag)
{
    if (!gDrawing) return;
    if (flag) {
        InvalidatePrice();
        gDrawing->changeCount++;
        int32_t (*undoing)() = ModelHooks().isUndoing;
        // A missing isUndoing hook counts as no undo running, so the change then clears the redo
        // list as usual.
        if (gRedoClearer && gRedoHeld == 0 && !(undoing && undoing())) gRedoClearer();
    } else {
        gDrawing->changeCount = 0;
    }
    gDrawing->autosavePending = flag ? 1 : 0;
}

void SetAutosavePending(int32_t flag)
{
    // Leaves changeCount as it is, so clearing the autosave flag does not make the drawing look
    // saved.
    if (gDrawing) gDrawing->autosavePending = flag ? 1 : 0;
}

int32_t IsAutosavePending() { return gDrawing ? gDrawing->autosavePending : 0; }
int32_t GetChangeCount() { return gDrawing ? gDrawing->changeCount : 0; }

// ---- Price ----

void SetDrawingPrice(double price, int32_t valid)
{
    if (!gDrawing) return;
    gDrawing->totalPrice = price;
    gDrawing->priceValid = valid;
}

double GetDrawingPrice() { return gDrawing ? gDrawing->totalPrice : 0.0; }
int32_t IsDrawingPriceValid() { return gDrawing ? gDrawing->priceValid : 0; }

// ---- Status line ----

void PutStatusText(const char* text)
{
    // Compares addresses, not contents: passing the stored pointer back is no change. For other
    // pointers the copy is made before the old text is freed, so a text that points inside the old
    // one can still be read.
    if (text == gStatusText) return;
    char* copy = text ? strdup(text) : nullptr;
    std::free(gStatusText);
    gStatusText = copy;
}

// The pointer is lent and goes stale at the next PutStatusText with another text or at
// ClearStatusText.
const char* GetStatusText() { return gStatusText ? gStatusText : ""; }

void HoldStatusText(const char* text)
{
    gHeldText = text ? text : "";
    // Each call starts the eight seconds anew. The steady clock keeps a change of the system time
    // from stretching or cutting them.
    gHeldUntil = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    PutStatusText(text);
}

void HoldCountText(const char* key, int32_t count)
{
    std::string text = GetRs("ZR", key);
    const size_t at = text.find("%d");
    // Only the first marker is replaced: "%d walls" with 3 becomes "3 walls". A text without the
    // marker is shown unchanged.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    HoldStatusText(text.c_str());
}

void ReleaseHeldStatusText() { gHeldText.clear(); }

void PutToolStatusText(const void* tool, const char* text)
{
    // An empty text counts as none, so a tool that is set has a text to show.
    gTool = text && *text ? tool : nullptr;
    gToolText = gTool ? text : "";
}

namespace {
// The tool's text while the tool is still the cursor object; compared by address only.
const char* ToolText()
{
    CanvasWindow* w = GetCurWindow();
    // Once another object is in hand the tool is forgotten, so picking it up again shows nothing
    // until its text is put anew.
    if (gTool && (!w || GetCursorObj(w) != gTool)) PutToolStatusText(nullptr, nullptr);
    return gTool ? gToolText.c_str() : nullptr;
}
}  // namespace

int32_t ClearStatusText()
{
    std::free(gStatusText);
    gStatusText = nullptr;
    return 0;
}

// Only queues the price. Several calls before a flush leave just the last one to show, and the
// record's own price is not touched.
int32_t ShowPriceStatus(double price, int32_t valid)
{
    gPendingPrice = price;
    gPricePending = 1;
    gPendingPriceValid = valid;
    return valid;
}

void RepeatPriceStatus() { gPricePending = 1; }

void RefreshPackageStatus() { ResetPkgs(); }

void SetActiveToolboxPkgSource(ActiveToolboxPkgSource source) { gActivePkg = source; }
const char* GetActiveToolboxPkgName() { return gActivePkg ? gActivePkg() : nullptr; }

// Shows one text by rank: the held one until its time is up, then the pending one, then the
// tool's. The pending text is used up by one flush, while the held and tool texts are sent again
// at each flush.
void FlushStatusLine()
{
    // An object's text takes the price's part while objects send texts; a step without one
    // brings the price back.
    if (!gHeldText.empty() && std::chrono::steady_clock::now() >= gHeldUntil) gHeldText.clear();
    if (!gHeldText.empty()) {
        // Texts of the objects that the same step touched come after it.
        ShowStatusMessage(gHeldText.c_str());
        // A pending text that comes during a hold is dropped, not postponed, so it cannot turn up
        // late when the hold ends.
        ClearStatusText();
    } else if (gStatusText && *gStatusText) {
        ShowStatusMessage(gStatusText);
        ClearStatusText();
    } else if (const char* tool = ToolText()) {
        gHeldText.clear();
        ShowStatusMessage(tool);
    } else {
        gHeldText.clear();
        EndStatusMessage();
    }
    if (gPricePending) {
        char text[160];
        size_t n = 0;
        if (!gPendingPriceValid) {
            // Copies the three characters without a terminator, because the amount is printed
            // right behind them. It then has 160 - 3 = 157 bytes left, against the full 160 for a
            // valid price.
            std::memcpy(text, "** ", 3);
            n = 3;
        }
        SNPrintMoney(text + n, static_cast<int>(sizeof text - n), gPendingPrice, 0, 1, 4);
        gPricePending = 0;
        SetPriceStatusText(text);
        // The price shares the held text's part; the held text, or the text of the tool in
        // hand, stays in front of it.
        if (!gHeldText.empty())
            ShowStatusMessage(gHeldText.c_str());
        else if (const char* tool = ToolText())
            ShowStatusMessage(tool);
    }
    // Asked at each flush, with or without a price, and after the texts above have been sent.
    const char* pkg = gActivePkg ? gActivePkg() : nullptr;
    if (pkg) NotifyPkgStatusLine(pkg);
}
