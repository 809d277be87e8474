#include "kernel/class/snapper/mirror.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"

ZR_SOURCE_NAME("kernel/class/snapper/mirror");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kUp = 3 * kPi / 2;  // a stack grows this way in its objects' frames

enum : int32_t {
    kSlotSelectedHere = 4,
    kSlotDeselectedHere = 7,
    kSlotActivate = 19,
    kSlotBeginAnimation = 65,
    kSlotLimitRot = 57,
    kSlotBeginSnapStretch = 88,
    kSlotEndSnapStretch = 89,
    kSlotUpdateText = 92,
    kSlotAutoInsertRef = 94,
    kSlotMirrorConnectRefs = 96,
    kSlotAlignText = 98,
    kSlotUpdateStackLayer2 = 99,
    kSlotMayTurnNew = 152,
    kSlotAllowRot = 168,
};

MirrorHooks gHooks {};
property gNoSnapHud;

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> Fn Of(const char* klass, int32_t slot)
{
    auto* record = static_cast<SnapperClass*>(GetClass("ZR", klass));
    return reinterpret_cast<Fn>(ClassSlots(record)[slot]);
}
template <class Fn> void Set(SnapperMethod* m, int32_t slot, Fn fn)
{
    m[slot] = reinterpret_cast<SnapperMethod>(fn);
}
void CallVoid(Snapper* obj, int32_t slot)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
intptr_t Ask(Snapper* obj, int32_t slot)
{
    auto fn = Slot<intptr_t (*)(Snapper*)>(obj, slot);
    return fn ? fn(obj) : 0;
}

SnapperClass* Make(const char* name, const char* parent)
{
    return NewSnapperClass("ZR", name, static_cast<SnapperClass*>(GetClass("ZR", parent)), nullptr,
                           nullptr);
}

// The angle a of the drawing as seen in the frame of obj.
double InFrame(const Snapper* obj, double a)
{
    double local = a - GetObjBaseRot(obj);
    return local >= 0 && local < kTwoPi ? local : std::fmod(local + 4 * kTwoPi, kTwoPi);
}

Snapper* RefOfObj(const Snapper* obj)
{
    return reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref));
}

EnumSym NoSnapHudSym()
{
    EnumSym sym = nullptr;
    if (FindEnumSymbol("ZR:property(NoSnapHUD)", &sym)) return sym;
    PutPropType(&gNoSnapHud, PROP_BOOL);
    Enum(&gNoSnapHud, "ZR:property(NoSnapHUD)");
    return &gNoSnapHud;
}

const zname* const kSides[] = {&zn::left, &zn::right, &zn::LeftSpacing, &zn::RightSpacing};

// ---- MirrorCenterClass ----

void AutoInsertRef(Snapper*) { ZR_ERROR("ERROR", "subclass responsibility"); }
void MirrorConnectRefs(Snapper*) { ZR_ERROR("ERROR", "subclass responsibility"); }
intptr_t RemoveRefSlot(Snapper*)
{
    ZR_ERROR("ERROR", "subclass responsibility");
    return 0;
}

void AlignText(Snapper* obj)
{
    EnumSym width = nullptr;
    double w = FindEnumSymbol("ZR:property(width)", &width) ? GetRealPropOrZero(obj, width) : 0;
    if (gHooks.centreGraphNodeAt) gHooks.centreGraphNodeAt(obj, MakePoint(w / 2, 0), &gd::Text);
}

void UpdateText(Snapper* obj, const char* prefix)
{
    FlushGridObj(obj);
    char text[20];
    int n = std::snprintf(text, sizeof text, "%s%d", prefix ? prefix : "", GetRefId(obj));
    if (n < 0 || n >= static_cast<int>(sizeof text))
        ZR_ERROR("ERROR", "mSafeSPrintf: buffer overwrite, size %d written '%s'",
                 static_cast<int>(sizeof text), text);
    if (Graph* graph = GetObjGraph(obj)) PutGTextStringById(graph, &gd::Text, text);
    CallVoid(obj, kSlotAlignText);
    PutInGrid(obj);
}

intptr_t Rotated(Snapper* obj)
{
    if (IsAnimating(obj)) return 1;
    CallVoid(obj, kSlotAlignText);
    return 0;
}

void UpdateRefLayer2Of(Snapper* ref) { CallVoid(ref, kSlotUpdateRefLayer2); }

void MirrorDrop(Snapper* obj, PointValue p)
{
    Of<void (*)(Snapper*, PointValue)>("ObjCenterClass", kBasicDrop)(obj, p);
    if (HasLiveRef(obj))
        CallVoid(obj, kSlotMirrorConnectRefs);
    else if (!IsInDeadpool(obj))
        CallVoid(obj, kSlotAutoInsertRef);
    if (Snapper* ref = RefOfObj(obj))
        if (IsFullyAlive(ref)) UpdateRefLayer2Of(ref);
}

intptr_t MirrorPasted(Snapper* obj)
{
    Of<void (*)(Snapper*)>("ObjCenterClass", kBasicPasted)(obj);
    if (!HasLiveRef(obj)) return 0;
    CallVoid(obj, kSlotMirrorConnectRefs);
    return Ask(RefOfObj(obj), kSlotUpdateRefLayer2);
}

void MirrorDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    Of<void (*)(Snapper*, Snapper*, Snap*)>("ObjCenterClass", kSlotDisconnected)(obj, other, snap);
    if (HasLiveRef(obj) && gHooks.syncRefSides) gHooks.syncRefSides(obj);
}

intptr_t MirrorInDeadPool(Snapper* obj)
{
    Of<intptr_t (*)(Snapper*)>("ObjCenterClass", kSlotInDeadPool)(obj);
    return HasLiveRef(obj) ? Ask(obj, kSlotRemoveRef) : 0;
}

int32_t MirrorVerifyLoad(Snapper* obj) { return HasLiveRef(obj) ? 1 : 0; }

// ---- BasicRef ----

intptr_t AnswerZero() { return 0; }
void Nothing() { }
void NoTurn(Snapper*, double* a, double)
{
    if (a) *a = 0;
}

void SetSidesBroken(Snapper* obj, int32_t broken)
{
    for (const zname* side : kSides) {
        if (broken) {
            SafeBreakSnapNameConnect(obj, side);
            SafeBreakAttachNameConnect(obj, side);
        } else {
            SafeMendSnapNameConnect(obj, side);
            SafeMendAttachNameConnect(obj, side);
        }
    }
    if (auto fn = GetBasicClassHooks().setRefLinksBroken) fn(obj, broken);
    SetMultiSelectConnectsBroken(obj, broken);
}
void BreakRef(Snapper* obj) { SetSidesBroken(obj, 1); }
void MendRef(Snapper* obj) { SetSidesBroken(obj, 0); }

void RefLoaded(Snapper* obj)
{
    CallVoid(obj, kSlotMendRefObj);
    ReconnectSnaps(obj);
    if (!GetPropOrNil(obj, &zp::OneOneRef) && !HasProp(obj, &zp::Ref0Set) &&
        ModelHooks().forEachViewObj) {
        ModelHooks().forEachViewObj(
            [](Snapper* o, void* ref) {
                if (IsFullyAlive(o) && RefOfObj(o) == ref)
                    AddToRef0Set(o, static_cast<Snapper*>(ref));
            },
            obj);
    }
    Of<void (*)(Snapper*)>("ObjCursorClass", kBasicLoaded)(obj);
}

intptr_t RefInDeadPool(Snapper* obj)
{
    if (!IsClearingWindow()) {
        if (intptr_t count = GetPropOrNil(obj, &zp::refCount)) return count;
        std::vector<Snapper*> neighbours;
        for (Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next)
            if (IsFullyAlive(c->other) && !IsEdge(c->other)) neighbours.push_back(c->other);
        CallVoid(obj, kSlotBreakRefObj);
        pseq* set = GetConnectedSet(obj, 1, 0, 0, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; i++) {
            auto* member = static_cast<Snapper*>(set->cells[i]);
            if (member != obj && IsFullyAlive(member) && !IsInDeadpool(member))
                PutInDeadpool(member, 1);
        }
        if (set) DeleteSeq(set);
        for (Snapper* n : neighbours)
            if (IsFullyAlive(n) && !IsInDeadpool(n)) CallVoid(n, kSlotActivate);
    }
    return Of<intptr_t (*)(Snapper*)>("ObjCursorClass", kSlotInDeadPool)(obj);
}

// ---- MirrorRefClass ----

bool ReshapesOnSelect(Snapper* obj)
{
    return GetPropOrNil(obj, &zcp::MirrorRefReshapeOnSelect) != 0;
}

void UpdateSpacingSnaps(Snapper* obj)
{
    if (!GetPropOrNil(obj, &zp::ref0)) return;
    const struct {
        const zname *spacing, *side;
    } pairs[] = {{&zn::LeftSpacing, &zn::left}, {&zn::RightSpacing, &zn::right}};
    for (const auto& pair : pairs) {
        int32_t free = GetSnapNameConnect(obj, pair.side) ? 0 : 1;
        PutActivateAndShowSnap(obj, pair.spacing, free);
        if (Attach* attach = FindAttach(obj, pair.spacing)) PutAttachActive(attach, free);
    }
    if (IsInView(obj)) RedrawSnapper(obj, 0);
}

intptr_t RefSelected(Snapper* obj, Snapper* other)
{
    if (!ReshapesOnSelect(obj))
        return Of<intptr_t (*)(Snapper*, Snapper*)>("BasicRef", kSlotSelectedHere)(obj, other);
    CallVoid(obj, kSlotReshape);
    if (IsInView(obj)) RedrawSnapper(obj, 0);
    return 0;
}

intptr_t RefDeselected(Snapper* obj, Snapper* other)
{
    if (!ReshapesOnSelect(obj))
        return Of<intptr_t (*)(Snapper*, Snapper*)>("BasicRef", kSlotDeselectedHere)(obj, other);
    if (IsInView(obj)) RedrawSnapper(obj, 1);
    return Ask(obj, kSlotReshape);
}

intptr_t RefDrop(Snapper* obj, PointValue p)
{
    Of<void (*)(Snapper*, PointValue)>("BasicRef", kBasicDrop)(obj, p);
    return ReshapesOnSelect(obj) && IsFullyAlive(obj) ? Ask(obj, kSlotReshape) : 0;
}

void RefActivate(Snapper* obj)
{
    Of<void (*)(Snapper*)>("BasicRef", kSlotActivate)(obj);
    UpdateSpacingSnaps(obj);
}

void RefDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    UpdateSpacingSnaps(obj);
    CallVoid(obj, kSlotUpdateRefLayer2);
    if (other && IsFullyAlive(other)) CallVoid(other, kSlotUpdateRefLayer2);
    Of<void (*)(Snapper*, Snapper*, Snap*)>("BasicRef", kSlotDisconnected)(obj, other, snap);
}

void MirrorRefLoaded(Snapper* obj)
{
    Of<void (*)(Snapper*)>("BasicRef", kBasicLoaded)(obj);
    CallVoid(obj, kSlotUpdateRefLayer2);
    UpdateSpacingSnaps(obj);
}

void QuietSpacing(Snapper* obj)
{
    if (!IsAutoInsert()) return;
    PutActivateAndShowSnap(obj, &zn::LeftSpacing, 0);
    PutActivateAndShowSnap(obj, &zn::RightSpacing, 0);
}

void RefBeginAnimation(Snapper* obj, PointValue offset)
{
    QuietSpacing(obj);
    Of<void (*)(Snapper*, PointValue)>("BasicRef", kSlotBeginAnimation)(obj, offset);
}

void RefEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    QuietSpacing(obj);
    Of<void (*)(Snapper*, PointValue, double)>("BasicRef", kBasicEndAnimation)(obj, moved, turned);
}

int32_t UpdateStackLayer2(Snapper* obj, int32_t n) { return NumberStack(obj, n); }
void UpdateRefLayer2(Snapper* obj) { NumberRow(obj); }

// ---- Stack25DClass ----

void StackDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    Of<void (*)(Snapper*, Snapper*, Snap*)>("LonelyRemoveClass", kSlotDisconnected)(obj, other,
                                                                                    snap);
    // Everything standing on the part goes with it.
    std::vector<Snapper*> above;
    std::set<Snapper*> seen {obj};
    double a = GetObjBaseRot(obj) + kUp;
    for (Snapper* p = FindConnectByAngle(obj, kUp, &zg::dflt); p && seen.insert(p).second;
         p = FindConnectByAngle(p, InFrame(p, a), &zg::dflt))
        above.push_back(p);
    for (Snapper* p : above)
        if (IsFullyAlive(p) && !IsInDeadpool(p)) PutInDeadpool(p, 1);
}

}  // namespace

int32_t NumberStack(Snapper* obj, int32_t n)
{
    std::set<Snapper*> seen {obj};
    double a = GetObjBaseRot(obj) + kUp;
    for (Snapper* p = FindConnectAtAngle(obj, kUp); p && seen.insert(p).second;
         p = FindConnectAtAngle(p, InFrame(p, a))) {
        PutObjLayer2(p, n);
        n++;
    }
    return n;
}

void NumberRow(Snapper* obj)
{
    std::set<Snapper*> seen {obj};
    double ahead = GetObjBaseRot(obj);
    Snapper* e = obj;
    while (Snapper* next = FindConnectByAngle(e, InFrame(e, ahead), &zg::dflt)) {
        if (!seen.insert(next).second) break;
        e = next;
    }
    auto number = [](Snapper* s, int32_t n) {
        auto fn = Slot<int32_t (*)(Snapper*, int32_t)>(s, kSlotUpdateStackLayer2);
        return fn ? fn(s, n) : n;
    };
    int32_t n = number(e, 0);
    double back = GetObjBaseRot(e) + kPi;
    std::set<Snapper*> walked {e};
    for (Snapper* p = FindConnectByAngle(e, InFrame(e, back), &zg::dflt);
         p && walked.insert(p).second; p = FindConnectByAngle(p, InFrame(p, back), &zg::dflt))
        n = number(p, n);
}

void InitMirrorCenterClass()
{
    SnapperClass* klass = Make("MirrorCenterClass", "ObjCenterClass");
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicDrop, &MirrorDrop);
    Set(m, kSlotDisconnected, &MirrorDisconnected);
    Set(m, kSlotRotated, &Rotated);
    Set(m, kSlotInDeadPool, &MirrorInDeadPool);
    Set(m, kCursorVerifyLoad, &MirrorVerifyLoad);
    Set(m, kSlotUpdateText, &UpdateText);
    Set(m, kSlotAutoInsertRef, &AutoInsertRef);
    Set(m, kSlotMirrorConnectRefs, &MirrorConnectRefs);
    Set(m, kSlotRemoveRef, &RemoveRefSlot);
    Set(m, kSlotAlignText, &AlignText);
    Set(m, kBasicPasted, &MirrorPasted);
}

void InitBasicRef()
{
    SnapperClass* klass = Make("BasicRef", "ObjCursorClass");
    PutProp(klass, NoSnapHudSym(), 1);
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicLoaded, &RefLoaded);
    Set(m, kSlotLimitRot, &NoTurn);
    Set(m, kSlotBreakRefObj, &BreakRef);
    Set(m, kSlotMendRefObj, &MendRef);
    Set(m, kSlotInDeadPool, &RefInDeadPool);
    Set(m, kSlotBeginSnapStretch, &BreakRef);
    Set(m, kSlotEndSnapStretch, &MendRef);
    Set(m, kBasicHighlight, &AnswerZero);
    Set(m, kBasicSetRoom, &Nothing);
    Set(m, kBasicClearRoom, &AnswerZero);
    Set(m, kSlotMayTurnNew, &AnswerZero);
    Set(m, kSlotAllowRot, &AnswerZero);
}

void InitMirrorRefClass()
{
    SnapperClass* klass = Make("MirrorRefClass", "BasicRef");
    PutProp(klass, &zp::OneOneRef, 1);
    PutProp(klass, &zcp::MirrorRefReshapeOnSelect, 1);
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kSlotSelectedHere, &RefSelected);
    Set(m, kSlotDeselectedHere, &RefDeselected);
    Set(m, kBasicDrop, &RefDrop);
    Set(m, kSlotActivate, &RefActivate);
    Set(m, kSlotDisconnected, &RefDisconnected);
    Set(m, kBasicLoaded, &MirrorRefLoaded);
    Set(m, kSlotBeginAnimation, &RefBeginAnimation);
    Set(m, kBasicEndAnimation, &RefEndAnimation);
    Set(m, kSlotUpdateRefLayer2, &UpdateRefLayer2);
    Set(m, kSlotUpdateStackLayer2, &UpdateStackLayer2);
}

void InitStack25DClass()
{
    SnapperClass* klass = Make("Stack25DClass", "LonelyRemoveClass");
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SnapperMethod* center = ClassSlots(GetObjCenterClass());
    SnapperMethod* m = ClassSlots(klass);
    for (int32_t slot : {static_cast<int32_t>(kBasicDrag), static_cast<int32_t>(kCursorEnter),
                         static_cast<int32_t>(kCursorDontSnap)})
        m[slot] = center[slot];
    Set(m, kSlotDisconnected, &StackDisconnected);
    Set(m, kSlotLimitRot, &NoTurn);
    Set(m, kBasicSetRoom, &Nothing);
    Set(m, kSlotMayTurnNew, &AnswerZero);
    Set(m, kSlotAllowRot, &AnswerZero);
}

void SetMirrorHooks(const MirrorHooks& hooks) { gHooks = hooks; }
const MirrorHooks& GetMirrorHooks() { return gHooks; }
