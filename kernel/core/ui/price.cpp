#include "kernel/core/ui/price.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/itemkeep.h"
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

// The prices of the last full run that their pricing said follow from the object alone, with what
// they followed from, in the order the run met the objects: an object found unchanged adds its
// price again instead of being priced anew.
class KeptPrices {
public:
    void Begin()
    {
        next_.clear();
        next_.reserve(kept_.size());
        cursor_ = 0;
        index_.clear();
        packages_.clear();
        lastClass_ = nullptr;
        memo_ = std::make_unique<ItemsFingerprintMemo>();
        nextIndex_.clear();
        // Asked again at every run: the object module drops its hooks when it is released.
        AddDeleteHook(&ForgetFreed);
    }
    // A run that went through: its prices are the ones kept.
    void Finish()
    {
        kept_.swap(next_);
        next_.clear();
        index_.clear();
        nextIndex_.clear();
        memo_.reset();
    }
    // A run given up keeps what the last full run kept.
    void Abandon()
    {
        next_.clear();
        index_.clear();
        nextIndex_.clear();
        memo_.reset();
    }
    // A freed object's price is not kept: a new object made at its address, with the same
    // place and values, would otherwise be taken for one already priced.
    void Forget(const Snapper* obj)
    {
        Drop(kept_, index_, obj);
        Drop(next_, nextIndex_, obj);
    }
    void Price(Snapper* obj)
    {
        // A class that does its own work at each recalculation is priced every time.
        if (!memo_ || ClassSlots(ObjClass(obj))[kSlotRecalcMisc]) {
            AddObjectPrice(obj);
            return;
        }
        const Kept* old = Find(obj);
        Kept entry {obj, old ? old->print : KeptObjectPrint {}, 0, {}, false};
        bool unique = false;
        entry.key = KeyOf(obj, &entry.print, &unique);
        if (old && old->valid && !unique && old->key == entry.key) {
            entry.record = old->record;
            entry.valid = true;
            AddKeptObjectPrice(entry.record);
        } else {
            AddObjectPriceRecorded(obj, &entry.record);
            entry.valid = entry.record.kept && !unique;
        }
        if (!nextIndex_.empty()) nextIndex_.emplace(obj, next_.size());
        next_.push_back(entry);
    }

private:
    struct Kept {
        const Snapper* obj;
        KeptObjectPrint print;
        uint64_t key;
        ObjectPriceRecord record;
        bool valid;
    };
    // The last run's entry of the object: most runs meet the objects in the order of the last.
    const Kept* Find(const Snapper* obj)
    {
        if (cursor_ < kept_.size() && kept_[cursor_].obj == obj) return &kept_[cursor_++];
        if (index_.empty()) Index(kept_, &index_);
        const auto it = index_.find(obj);
        if (it == index_.end()) return nullptr;
        cursor_ = it->second + 1;
        return &kept_[it->second];
    }
    typedef std::unordered_map<const Snapper*, size_t> EntryIndex;
    static void Index(const std::vector<Kept>& entries, EntryIndex* index)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].obj) index->emplace(entries[i].obj, i);
    }
    // The index is made at the first object freed, not at every run.
    static void Drop(std::vector<Kept>& entries, EntryIndex& index, const Snapper* obj)
    {
        if (entries.empty()) return;
        if (index.empty()) Index(entries, &index);
        const auto it = index.find(obj);
        if (it == index.end()) return;
        entries[it->second].obj = nullptr;
        entries[it->second].valid = false;
        index.erase(it);
        // None left: the next object freed is not looked for among these again.
        if (index.empty()) entries.clear();
    }
    static void ForgetFreed(Snapper* obj);
    // The object (its place, values, connections and the objects it names), its class's and
    // package's own values, its neighbours and the tables.
    uint64_t KeyOf(Snapper* obj, KeptObjectPrint* print, bool* unique)
    {
        ItemsFingerprint f(memo_.get());
        f.AddWord(ObjectFingerprint(obj, memo_.get(), print, unique));
        f.AddWord(GetChangeStamp(obj->klass));
        const PropertyHolder* pkg = PackageOf(obj);
        f.AddWord(GetChangeStamp(pkg));
        f.AddWord(GetChangeStamp(pkg ? pkg->klass : nullptr));
        for (const Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next)
            f.AddObject(c->other);
        *unique = *unique || f.Unique();
        return f.Value();
    }
    const PropertyHolder* PackageOf(const Snapper* obj)
    {
        if (obj->klass == lastClass_) return lastPkg_;
        auto [it, added] = packages_.try_emplace(obj->klass, nullptr);
        if (added) {
            const char* name = ObjClass(obj)->pkgName;
            it->second = name && HasPkg(name) ? GetPkg(name) : nullptr;
        }
        lastClass_ = obj->klass;
        lastPkg_ = it->second;
        return lastPkg_;
    }
    std::vector<Kept> kept_, next_;
    size_t cursor_ = 0;
    EntryIndex index_;
    EntryIndex nextIndex_;  // of next_, once an object was freed during the run
    // Packages by class, for one run.
    std::unordered_map<const void*, const PropertyHolder*> packages_;
    const void* lastClass_ = nullptr;
    const PropertyHolder* lastPkg_ = nullptr;
    std::unique_ptr<ItemsFingerprintMemo> memo_;
};

// Never released at the program's exit: only plain numbers and addresses are in it.
KeptPrices& Kept()
{
    static auto* kept = new KeptPrices;
    return *kept;
}

void KeptPrices::ForgetFreed(Snapper* obj) { ::Kept().Forget(obj); }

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
    Kept().Abandon();
    RecalcPkgsDone(0);
    SetDrawingPrice(oldTotal, 0);
    FlushUpdates();
}

int32_t RecalcIdle()
{
    if (!IsPriceCounted()) {
        // Nothing is priced and the status line shows no price, but the packages still hear of
        // the change: a list they show follows the drawing.
        gPriceStale = 0;
        gRunning = 0;
        SetDrawingPrice(0.0, 0);
        RecalcPkgs();
        RecalcPkgsDone(1);
        FlushUpdates();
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
    Kept().Begin();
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
        Kept().Price(obj);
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
            Kept().Abandon();
            gRunning = 0;
            return 0;
        }
    }
    Kept().Finish();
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
    Kept().Begin();
    if (View* view = GetCurView())
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            if (obj && IsFullyAlive(obj) && IsDroppedObj(obj) && IsListedObj(obj))
                Kept().Price(obj);
        }
    Kept().Finish();
    RecalcDone();
}

[[maybe_unused]] static const bool gPriceHooksRegistered = [] {
    SetObjectPriceHooks(&kDrawingPriceHooks);
    SetPkgPrintPriceUpdate(RecalcPriceNow);
    return true;
}();
