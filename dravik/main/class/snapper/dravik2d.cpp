// The plan section base class and the accessors of its sizes.
#include "dravik/main/class/snapper/dravik2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"

ZR_SOURCE_NAME("dravik/main/class/snapper/dravik2d");

namespace {

constexpr const char* kParent = "MirrorCenterClass";

DravikClassRef gClass {"Dravik2D", nullptr};

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", kParent, slot); }

Snapper* RefOf(const Snapper* obj)
{
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref));
    return ref && IsAlive(ref) && ref->klass ? ref : nullptr;
}

void Enter(Snapper* obj, PointValue p)
{
    PutProp(obj, &DravikProp::AlignBack, 1);
    DravikNoteCreation(obj);
    ReshapeObj(obj);
    if (auto enter = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) enter(obj, p);
}

intptr_t UpdateText(Snapper* obj, const char* prefix)
{
    if (IsAnimating(obj)) return 1;
    ReshapeObj(obj);
    if (auto update = Parent<void (*)(Snapper*, const char*)>(kSlotUpdateText)) update(obj, prefix);
    return 0;
}

// The accessories let go on a run's sections in the plan (a CD holder put into a section) stand
// on nothing of their own: whatever takes the sections away takes them too. So do those let go in
// a bay of the run's elevation off any board: the elevation is looked through when they stand, so
// nothing holds them there but the place.
void StandingOnSections(const std::vector<Snapper*>& members, std::vector<Snapper*>* out)
{
    std::vector<Snapper*> sections;
    for (Snapper* m : members)
        if (DravikIs2D(m)) sections.push_back(m);
    if (sections.empty()) return;
    std::vector<RectValue> elevations;
    for (Snapper* s : sections)
        if (Snapper* elevation = RefOf(s); elevation && IsFullyAlive(elevation))
            elevations.push_back(GetObjBoundBox(elevation));
    auto inElevation = [&](PointValue p) {
        return std::any_of(elevations.begin(), elevations.end(), [&](const RectValue& b) {
            return p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height;
        });
    };
    std::vector<View*> views;
    for (Snapper* s : sections)
        if (View* v = GetObjView(s); v && std::find(views.begin(), views.end(), v) == views.end())
            views.push_back(v);
    for (View* view : views)
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* o = e->link->obj;
            if (!IsFullyAlive(o) || !GetPropOrNil(o, &DravikProp::IsHorAcc)) continue;
            Snapper* under = ObjUnder(o, o->p);
            const bool onSection =
                under && std::find(sections.begin(), sections.end(), under) != sections.end();
            // One on a board is the run's own (it goes with the board): only the plan look
            // stands free in a bay.
            const bool inBay = !under && GetPropOrNil(o, &DravikProp::IsIn2D) && inElevation(o->p);
            if (onSection || inBay) out->push_back(o);
        }
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    Snapper* ref = RefOf(obj);
    if (!other || !DravikIs2D(other) || !ref) return;
    // A section standing alone again has one height on both sides: the higher one.
    const double height = std::max(GetRealPropOrZero(obj, &DravikProp::LeftHeight),
                                   GetRealPropOrZero(obj, &DravikProp::RightHeight));
    PutRealProp(obj, &DravikProp::LeftHeight, height);
    PutRealProp(obj, &DravikProp::RightHeight, height);
    CallObjSlot(ref, kStdUpdateStateChange);
}

void LimitWidth(Snapper* obj, double* width)
{
    if (width)
        *width = DravikSnapToWidths(
            *width, reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Widths)));
}

intptr_t EndDrag(Snapper* obj, PointValue moved, double turned)
{
    Snapper* ref = RefOf(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
    if (!ref || !IsAlive(ref) || !ref->klass) return 0;
    auto update = ObjSlot<intptr_t (*)(Snapper*)>(ref, kStdUpdateStateChange);
    return update ? update(ref) : 0;
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    DravikNoteCreation(obj);
}

// No section stands taller than a storey or two: a damaged height of kilometres (or an endless
// one) would draw a ladder of millions of rungs. Such a height is dropped for the class's own
// before anything reshapes, and the load tells of damage.
constexpr double kTallestSection = 20.0;

void DropImpossibleHeights(Snapper* obj, int32_t)
{
    if (!DravikIs2D(obj)) return;
    for (EnumSym key : {&DravikProp::LeftHeight, &DravikProp::RightHeight}) {
        if (!HasOwnProp(obj, key)) continue;
        const double h = GetRealPropOrZero(obj, key);
        if (std::isfinite(h) && std::fabs(h) <= kTallestSection) continue;
        RemovePropIfAny(obj, key);
        NoteLoadDamage("SectionHeightOutOfRange");
    }
}

void Pasted(Snapper* obj)
{
    DravikRenewCreation(obj);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

double Ref0Real(const Snapper* obj, EnumSym symbol)
{
    const Snapper* plan = obj ? DravikGetRef0(obj) : nullptr;
    return plan ? GetRealProp(plan, symbol) : 0.0;
}

void PutRef0Real(const Snapper* obj, EnumSym symbol, double value)
{
    if (Snapper* plan = obj ? DravikGetRef0(obj) : nullptr) PutRealProp(plan, symbol, value);
}

}  // namespace

int32_t DravikIs2D(Snapper* obj) { return DravikIsInstance(&gClass, obj); }

double DravikSnapToWidths(double x, const fseq* widths)
{
    const int n = widths ? CountSeq(widths) : 0;
    if (n == 0) {
        ZR_ERROR("ERROR", "DravikSnapToWidths: the section offers no widths");
        return x;
    }
    const double* w = widths->cells + widths->first;
    if (std::is_sorted(w, w + n) && std::adjacent_find(w, w + n) == w + n) {
        if (x <= w[0]) return w[0];
        if (x >= w[n - 1]) return w[n - 1];
        for (int i = 0; i + 1 < n; ++i)
            if (w[i] <= x && x < w[i + 1])
                return x < w[i] + (w[i + 1] - w[i]) / 2 ? w[i] : w[i + 1];
    }
    // Not ascending: no interval is found; the nearest offered width is still an offered one.
    ZR_IMPOSSIBLE_AS(kZrSourceName);
    double best = w[0];
    for (int i = 1; i < n; ++i) {
        const double d = std::fabs(w[i] - x), bestD = std::fabs(best - x);
        if (d < bestD || (d == bestD && w[i] > best)) best = w[i];
    }
    return best;
}

double DravikGetRef0LeftHeight(const Snapper* obj)
{
    return Ref0Real(obj, &DravikProp::LeftHeight);
}
double DravikGetRef0RightHeight(const Snapper* obj)
{
    return Ref0Real(obj, &DravikProp::RightHeight);
}
double DravikGetRef0Width(const Snapper* obj) { return Ref0Real(obj, &zcs::width); }
double DravikGetRef0Depth(const Snapper* obj) { return Ref0Real(obj, &zcs::depth); }
void DravikPutRef0LeftHeight(const Snapper* obj, double height)
{
    PutRef0Real(obj, &DravikProp::LeftHeight, height);
}
void DravikPutRef0RightHeight(const Snapper* obj, double height)
{
    PutRef0Real(obj, &DravikProp::RightHeight, height);
}

void InitDravik2DClass()
{
    SnapperClass* klass = NewDravikClass("Dravik2D", "ZR", kParent);
    SetClassOwnGraphs(klass);
    SnapperMethod* rect = ClassSlots(static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass")));
    SnapperMethod* m = ClassSlots(klass);
    // Display, messages, selection, width animation and the neighbours' move are a rectangle's.
    for (int32_t slot : {90, 75, 3, 49, 44}) m[slot] = rect[slot];
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kSlotUpdateText, &UpdateText);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdEndAnimation, &EndDrag);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdPasted, &Pasted);
    // Once in the table, however often the class is made again.
    PutLoadVerifyHook(&DropImpossibleHeights);
    PutStandingPiecesHook(&StandingOnSections);
}
