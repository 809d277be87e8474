#include "kernel/core/ui/price.h"

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/ui/price");

namespace {
int32_t gPriceStale = 0;
int32_t gInterrupted = 0;
int32_t gRunning = 0;
int32_t gTimerStarted = 0;
double gLastInputTime = 0;
int32_t (*gMainRoomTest)(Snapper*) = nullptr;

constexpr int32_t kSlotGetParts = 30;
constexpr int32_t kSlotRecalcMisc = 120;

// The object's node in that view's list; null when it is not in the view.
ViewEntry* EntryIn(const View* view, const Snapper* obj)
{
    for (ViewLink* l = GetObjViewLink(obj); l; l = l->next)
        if (l->entry && l->entry->view == view) return l->entry;
    return nullptr;
}

// The selected object of the drawing window, while it is being dragged.
int32_t IsSelectedDragged()
{
    Snapper* sel = GetWindowSelectObj(GetCurWindow());
    return sel && IsFullyAlive(sel) && IsAnimating(sel);
}

void RecalcDone()
{
    // A total with an unpriced article stays marked as not to be trusted.
    const int32_t complete = CountMissingPrices() == 0 ? 1 : 0;
    SetDrawingPrice(GetDrawingPrice(), complete);
    ShowPriceStatus(RoundReal(GetDrawingPrice()), complete);
    RecalcPkgsDone(1);
    FlushUpdates();
    gPriceStale = 0;
    gRunning = 0;
}

// Pricing one object: its class's slots, its class's package and the drawing's running total.
void CallRecalcMisc(void* object)
{
    auto* obj = static_cast<Snapper*>(object);
    if (!IsAlive(obj) || !obj->klass) return;
    SnapperMethod m = ClassSlots(ObjClass(obj))[kSlotRecalcMisc];
    if (m) reinterpret_cast<intptr_t (*)(Snapper*)>(m)(obj);
}

void CallGetParts(void* object, ItemList* list)
{
    auto* obj = static_cast<Snapper*>(object);
    if (!IsAlive(obj) || !obj->klass) return;
    SnapperMethod m = ClassSlots(ObjClass(obj))[kSlotGetParts];
    if (m) reinterpret_cast<intptr_t (*)(Snapper*, ItemList*)>(m)(obj, list);
}

const char* ObjPkgName(void* object)
{
    auto* obj = static_cast<Snapper*>(object);
    if (!IsAlive(obj) || !obj->klass) return nullptr;
    return ObjClass(obj)->pkgName;
}

void AddToTotal(double price) { SetDrawingPrice(GetDrawingPrice() + price, IsDrawingPriceValid()); }

const ObjectPriceHooks kDrawingPriceHooks = {
    CallRecalcMisc,
    CallGetParts,
    ObjPkgName,
    AddToTotal,
    GetDrawingPrice,
    IsDrawingPriceValid,
    [](double price, int32_t valid) { ShowPriceStatus(price, valid); },
};

}  // namespace

void InvalidatePrice()
{
    gPriceStale = 1;
    ShowPriceStatus(RoundReal(GetDrawingPrice()), 0);
}

int32_t IsPriceStale() { return gPriceStale; }
void SetPriceStale(int32_t stale) { gPriceStale = stale ? 1 : 0; }

void NoteUserActivity()
{
    gInterrupted = 1;
    gLastInputTime = GetTimeMs();
}

int32_t IsRecalcInterrupted() { return gInterrupted; }
void SetRecalcInterrupted(int32_t flag) { gInterrupted = flag ? 1 : 0; }
double GetLastInputTime() { return gLastInputTime; }
int32_t IsRecalcRunning() { return gRunning; }

void StartRecalcTimer()
{
    if (gTimerStarted) return;
    gTimerStarted = 1;
    gLastInputTime = GetTimeMs();
    PutTimer(RecalcTimer, 300);
}

int32_t RecalcTimer()
{
    if (!gRunning) {
        gInterrupted = 0;
        if (gPriceStale && GetTimeMs() - gLastInputTime > kRecalcIdleMs)
            ZrPutIdleWork(RecalcIdle, 1, "Recalc");
    }
    return 100;
}

void AbortRecalc(double oldTotal)
{
    RecalcPkgsDone(0);
    SetDrawingPrice(oldTotal, 0);
    FlushUpdates();
}

int32_t RecalcIdle()
{
    if (!IsPriceCounted()) {
        gPriceStale = 0;
        gRunning = 0;
        return 0;
    }
    if (IsSelectedDragged() && IsDroppedObj(GetWindowSelectObj(GetCurWindow()))) {
        gRunning = 0;
        return 0;
    }
    if (gInterrupted) {
        gRunning = 0;
        return 0;
    }
    View* view = GetCurView();
    if (!view) {
        gRunning = 0;
        return 0;
    }
    gInterrupted = 0;
    gRunning = 1;
    double oldTotal = GetDrawingPrice();
    SetDrawingPrice(0.0, 0);
    ResetMissingPrices();
    FlushUpdates();
    RecalcPkgs();
    int32_t count = 0;
    // The view's list may change while messages run: each step rereads the next node from an
    // object that was checked alive.
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (gInterrupted || !IsAlive(obj) || IsSelectedDragged()) {
            AbortRecalc(oldTotal);
            gRunning = 0;
            return 0;
        }
        if (!IsDroppedObj(obj) || !IsListedObj(obj)) continue;
        AddObjectPrice(obj);
        if (count < kRecalcBatch - 1) {
            count++;
            continue;
        }
        FlushUpdates();
        ZrPumpMessages(nullptr);
        count = 0;
        if (gInterrupted || !IsAlive(obj) || !(e = EntryIn(view, obj))) {
            AbortRecalc(oldTotal);
            gRunning = 0;
            return 0;
        }
        if (!gPriceStale || !gRunning) {
            gRunning = 0;
            return 0;
        }
    }
    RecalcDone();
    return 0;
}

void SetMainRoomTest(int32_t (*isInMainRoom)(Snapper* obj)) { gMainRoomTest = isInMainRoom; }

int32_t IsListedObj(Snapper* obj) { return gMainRoomTest ? gMainRoomTest(obj) : 1; }

void RecalcPriceNow()
{
    if (!gPriceStale && IsDrawingPriceValid()) return;
    SetDrawingPrice(0.0, 0);
    ResetMissingPrices();
    RecalcPkgs();
    if (View* view = GetCurView())
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            if (obj && IsFullyAlive(obj) && IsDroppedObj(obj) && IsListedObj(obj))
                AddObjectPrice(obj);
        }
    RecalcDone();
}

[[maybe_unused]] static const bool gPriceHooksRegistered = [] {
    SetObjectPriceHooks(&kDrawingPriceHooks);
    SetPkgPrintPriceUpdate(RecalcPriceNow);
    return true;
}();
