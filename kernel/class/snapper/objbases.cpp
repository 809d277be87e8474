#include "kernel/class/snapper/objbases.h"

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/class/snapper/objbases");

namespace {

constexpr double kPi = 3.141592653589793;

enum : int32_t {
    kSlotActivate = 19,
    kSlotIsDisconnectable = 21,
    kSlotLimitRot = 57,
    kSlotShowMessage = 75,
    kSlotCanBeDraged = 107,
    kSlotUpdateStateChange = 112,
};

SnapperClass* gCenterClass = nullptr;

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> Fn Parent(const char* name, int32_t slot)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("ZR", name));
    return reinterpret_cast<Fn>(ClassSlots(klass)[slot]);
}
template <class Fn> void Set(SnapperMethod* m, int32_t slot, Fn fn)
{
    m[slot] = reinterpret_cast<SnapperMethod>(fn);
}
void CallPoint(Snapper* obj, int32_t slot, PointValue p)
{
    if (auto fn = Slot<void (*)(Snapper*, PointValue)>(obj, slot)) fn(obj, p);
}

SnapperClass* Make(const char* name, SnapperClass* parent)
{
    return NewSnapperClass("ZR", name, parent, nullptr, nullptr);
}

void ReshapeInGrid(Snapper* obj)
{
    FlushGridObj(obj);
    if (auto fn = Slot<void (*)(Snapper*)>(obj, kSlotReshape)) fn(obj);
    PutInGrid(obj);
}

void NoTurn(Snapper*, double* a, double)
{
    if (a) *a = 0;
}

// ---- BasicEdgeClass ----

void EdgeDrag(Snapper*, PointValue) { }

intptr_t InsertedAsEdge(Snapper* edge, Snapper* owner)
{
    PutProp(edge, &zcp::dropped, 1);
    auto* room = owner ? static_cast<Snapper*>(GetObjPropOrNil(owner, &zp::Room)) : nullptr;
    if (!room || !IsFullyAlive(room)) return 0;
    if (auto add = GetBasicClassHooks().addToRoom) {
        pseq* set = GetConnectedSet(edge, 1, 0, 0, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            add(room, static_cast<Snapper*>(set->cells[i]));
        if (set) DeleteSeq(set);
    }
    auto reshape = Slot<intptr_t (*)(Snapper*)>(edge, kSlotReshape);
    return reshape ? reshape(edge) : 0;
}

int32_t EdgeIsDisconnectable(Snapper* edge, Snapper*, int32_t* flag)
{
    int32_t broken = CountBrokenConnects(edge);
    if (flag) *flag = broken < 2 ? 1 : 0;
    return broken;
}

void EdgeDisconnected(Snapper* edge, Snapper*, Snap*)
{
    if (CountConnects(edge) > 1) {
        if (auto fn = Slot<void (*)(Snapper*)>(edge, kSlotActivate)) fn(edge);
        return;
    }
    // The neighbours left take back their snaps that pointed at the edge.
    for (Connect* c = edge->connect ? edge->connect->next : nullptr; c; c = c->next) {
        Snapper* other = c->other;
        if (!IsFullyAlive(other)) continue;
        for (Snap* s = other->snap; s; s = s->next)
            if (GetSnapConnectRaw(other, s) == edge) RemakeSnapConnect(other, s);
    }
}

int32_t EdgeVerifyLoad(Snapper* edge) { return CountConnects(edge) > 0 ? 1 : 0; }

// ---- ObjCenterClass ----

void CenterEnter(Snapper* obj, PointValue p)
{
    if (IsDropped(obj) || !IsFullyAlive(obj)) {
        Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kCursorEnter)(obj, p);
        return;
    }
    ZrPushCursor(static_cast<CursorKind>(2));
    if (!IsInView(obj)) BeginInsertAnimation(obj, p, obj->rot, GetObjCenterOffset(obj), obj->rot);
    CallPoint(obj, kCursorMove, p);
    ZrPopCursor();
}

void CenterDontSnap(Snapper* obj, PointValue p)
{
    Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kCursorDontSnap)(obj, p);
    PutAnimateOffset(GetObjCenterOffset(obj));
}

void CenterDrag(Snapper* obj, PointValue p)
{
    if (GetAnimation() || IsFirstDropPending() || IsRotateMode()) {
        Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kBasicDrag)(obj, p);
        return;
    }
    auto canDrag = Slot<intptr_t (*)(Snapper*)>(obj, kSlotCanBeDraged);
    if (canDrag && !canDrag(obj)) return;
    UndoMoveGroup(obj);
    BeginAnimation(obj, GetObjCenterOffset(obj), obj->rot);
}

// ---- LonelyRemoveClass ----

int32_t LonelyIsLonely(Snapper* obj) { return IsLonelyPart(obj); }

int32_t LonelyUpdateStateChange(Snapper* obj)
{
    if (!IsLonelyPart(obj)) return 0;
    // A pasted piece waits for the pointer to hang it, as a new one from the toolbox does.
    if (IsBinLoading() || IsPastedToHang(obj)) return 1;
    PutInDeadpool(obj, 1);
    return 0;
}

int32_t LonelySelect(Snapper* obj, PointValue p)
{
    if (IsLonelyPart(obj)) return 1;
    Parent<void (*)(Snapper*, PointValue)>("ObjCenterClass", kBasicSelect)(obj, p);
    return 0;
}

void LonelyDrop(Snapper* obj, PointValue p)
{
    ForgetToHang(obj);
    Attach* matched = GetAnimateAttach();
    // Its preview showed it at the pointer: when nothing takes it there, the user is told why
    // nothing stays.
    const SnapperClass* klass = ObjClass(obj);
    const std::string refused =
        !matched && IsLonelyPart(obj)
            ? DropRefusalText(klass ? klass->pkgName : nullptr, klass ? klass->name : nullptr,
                              GetAnimateNeed())
            : std::string();
    Parent<void (*)(Snapper*, PointValue)>("ObjCenterClass", kBasicDrop)(obj, p);
    if (IsFullyAlive(obj)) {
        if (matched || !IsLonelyPart(obj)) {
            Invalidate3DObj(obj);
            return;
        }
        PutInDeadpool(obj, 1);
    }
    if (!refused.empty()) HoldStatusText(refused.c_str());
}

void LonelyDisconnect(Snapper* obj, Snap* snap, int32_t)
{
    ClearStatusText();
    BreakSnapConnect(obj, snap);
    Snapper* other = GetSnapConnect(obj, snap);
    if (other && IsFullyAlive(other)) {
        int32_t ok = 1;
        if (auto ask = Slot<void (*)(Snapper*, Snapper*, int32_t*)>(other, kSlotIsDisconnectable))
            ask(other, obj, &ok);
        if (ok == 1) {
            if (auto fn = Slot<int32_t (*)(Snapper*, Snapper*, Snap*, int32_t)>(
                    obj, kCursorTryDisconnect))
                fn(obj, other, snap, 1);
            if (auto fn = Slot<void (*)(Snapper*)>(other, kSlotShowMessage)) fn(other);
            Invalidate3DObj(obj);
        } else {
            MendSnapConnect(obj, snap);
            DrawSnapMarker(snap, 0);
        }
        return;
    }
    CallSnapVoid(snap, kSnapTwinsState1);
    if (IsLonelyPart(obj)) PutInDeadpool(obj, 1);
}

// A lonely part read with a drawing has lost what it hung on; a pasted one is a piece copied
// without its carrier, which the paste gives to the pointer to be hung again.
int32_t LonelyVerifyLoad(Snapper* obj)
{
    if (!IsLonelyPart(obj)) return 1;
    if (!IsPastingObjects()) return 0;
    KeepToHang(obj);
    // Its snaps held what it hung on, which did not come with it: free, as a new part's are, so
    // that it can be hung again.
    for (Snap* s = obj->snap; s; s = s->next)
        if (!GetSnapConnectRaw(obj, s)) {
            s->saveGroup = &zg::none;
            s->flags = (s->flags & ~kSnapStateMask) | 1u;
        }
    return 1;
}

// ---- PrintOutFrameClass ----

void FrameSelect(Snapper* obj, PointValue p)
{
    Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kBasicSelect)(obj, p);
    if (!IsFullyAlive(obj)) return;
    PutProp(obj, &zcp::PrintOutFrameActive, 1);
    ReshapeInGrid(obj);
}

void FrameDeselect(Snapper* obj)
{
    Parent<void (*)(Snapper*)>("ObjCursorClass", kCursorDeselect)(obj);
    RemovePropIfAny(obj, &zcp::PrintOutFrameActive);
    ReshapeInGrid(obj);
}

void FrameLoaded(Snapper* obj)
{
    ReshapeInGrid(obj);
    Parent<void (*)(Snapper*)>("ObjCursorClass", kBasicLoaded)(obj);
}

void NoRoom(Snapper*, Snapper*) { }
intptr_t NoClearRoom(Snapper*) { return 0; }

// ---- TextSqrClass ----

void ReshapeDragged(Snapper* obj)
{
    AnimateReshaped(obj);
    if (auto fn = Slot<void (*)(Snapper*)>(obj, kSlotReshape)) fn(obj);
}

void TextSqrEnter(Snapper* obj, PointValue p)
{
    Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kCursorEnter)(obj, p);
    if (IsAnimating(obj)) ReshapeDragged(obj);
}

void TextSqrDragRelease(Snapper* obj, PointValue p)
{
    if (IsAnimating(obj)) ReshapeDragged(obj);
    Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kBasicDragRelease)(obj, p);
}

void TextSqrDragExit(Snapper* obj, PointValue p)
{
    if (IsAnimating(obj)) ReshapeDragged(obj);
    Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kBasicDragExit)(obj, p);
}

Graph* NoToolboxShape(Snapper*) { return nullptr; }

void DestroyCenter(ClassRecord* klass)
{
    if (klass == gCenterClass) gCenterClass = nullptr;
    DestroySnapperClass(klass);
}

}  // namespace

PointValue GetObjCenterOffset(Snapper* obj)
{
    RectValue box = GetObjGraphBox(obj, 1);
    return MakePoint(box.x + box.width / 2 - obj->p.x, box.y + box.height / 2 - obj->p.y);
}

std::string DropRefusalText(const char* pkg, const char* className, const char* needsKey)
{
    // A key without a text comes back as the key itself.
    auto own = [pkg](const std::string& key) -> std::string {
        if (!pkg || key.empty()) return "";
        const char* text = GetRs(pkg, key.c_str());
        return text && key != text ? text : "";
    };
    const std::string name = className ? className : "";
    std::string label = own(name + "Label");
    if (label.empty()) label = name;
    const std::string needs = own(needsKey ? std::string(needsKey) : name + "Needs");
    std::string text = GetRs("ZR", needs.empty() ? "NotPlacedHere" : "NotPlacedNeeds");
    // Filled by hand: a translated text is no format to trust.
    const std::string* const parts[] = {&label, &needs};
    for (const std::string* part : parts) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *part);
    }
    return text;
}

int32_t IsLonelyPart(Snapper* obj)
{
    SetMultiSelectConnectsBroken(obj, 1);
    int32_t n = 0;
    for (Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next)
        if (!(c->flags & kConnectBroken) && IsFullyAlive(c->other) && !IsEdge(c->other)) n++;
    SetMultiSelectConnectsBroken(obj, 0);
    return n == 0 ? 1 : 0;
}

void InitBasicEdgeClass()
{
    SnapperClass* klass = Make("BasicEdgeClass", GetBasicClass());
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicDrag, &EdgeDrag);
    Set(m, kSlotIsDisconnectable, &EdgeIsDisconnectable);
    Set(m, kSlotDisconnected, &EdgeDisconnected);
    Set(m, kSlotInsertedAsEdge, &InsertedAsEdge);
    Set(m, kCursorVerifyLoad, &EdgeVerifyLoad);
}

void InitObjCenterClass()
{
    SnapperClass* klass = Make("ObjCenterClass", GetObjCursorClass());
    klass->destroy = &DestroyCenter;
    gCenterClass = klass;
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicDrag, &CenterDrag);
    Set(m, kCursorEnter, &CenterEnter);
    Set(m, kCursorDontSnap, &CenterDontSnap);
}

SnapperClass* GetObjCenterClass()
{
    if (!gCenterClass) gCenterClass = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    return gCenterClass;
}

void InitLonelyRemoveClass()
{
    SnapperClass* klass = Make("LonelyRemoveClass", GetObjCenterClass());
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicSelect, &LonelySelect);
    Set(m, kBasicDrop, &LonelyDrop);
    Set(m, kCursorDisconnect, &LonelyDisconnect);
    Set(m, kCursorVerifyLoad, &LonelyVerifyLoad);
    Set(m, kSlotUpdateStateChange, &LonelyUpdateStateChange);
    Set(m, kBasicIsLonely, &LonelyIsLonely);
}

void InitPrintOutFrameClass()
{
    SnapperClass* klass = Make("PrintOutFrameClass", GetObjCursorClass());
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicSelect, &FrameSelect);
    Set(m, kCursorDeselect, &FrameDeselect);
    Set(m, kBasicLoaded, &FrameLoaded);
    Set(m, kSlotLimitRot, &NoTurn);
    Set(m, kBasicSetRoom, &NoRoom);
    Set(m, kBasicClearRoom, &NoClearRoom);
}

Graph* MakeTextSqrGraph(double x, double y, float w, float h, const char* text, int32_t show)
{
    Graph* g = NewGraph();
    Graph* rect = NewGPolygonN(4, &gd::None);
    for (PointValue c :
         {MakePoint(x, y), MakePoint(x + w, y), MakePoint(x + w, y + h), MakePoint(x, y + h)})
        AddGPolygonPoint(rect, c);
    SetGraphLineType(rect, 4);
    SetGraphFillColorIndex(rect, 8);
    AppendGraph(g, rect);
    Graph* label = AddGEText(g, 0, 0, nullptr);
    PutGEText(label, show && text ? text : "");
    return g;
}

Graph* MakeTextSqrGraph2(double x, double y, float w, float h)
{
    return NewGRect(x, y, w, h, &gd::None);
}

Snap* MakeTextSqrSnaps(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    return NewSnapXY("ZR", GetBasicSnapClass(), nullptr, 0, 0, kPi, nullptr, &zn::none);
}

Attach* MakeTextSqrAttaches(double x, double y, float w, float h, Attach* previous)
{
    if (previous) BeginAttachReshape(previous);
    const struct {
        zname* name;
        zgroup* group;
        double x, y;
    } corners[] = {{&zn::DrawUpLeft, &zg::DrawUpLeft, x, y},
                   {&zn::DrawDownLeft, &zg::DrawDownLeft, x, y + h},
                   {&zn::DrawUpRight, &zg::DrawUpRight, x + w, y},
                   {&zn::DrawDownRight, &zg::DrawDownRight, x + w, y + h}};
    Attach* first = nullptr;
    Attach* last = nullptr;
    for (const auto& c : corners) {
        last = AttachPointXY(last, c.name, c.x, c.y, &zt::Draw);
        if (!last) break;
        PutAttachZGroup(last, c.group);
        PutAttachCarry(last);
        if (!first) first = last;
    }
    if (previous) EndAttachReshape();
    return first;
}

void InitTextSqrClass()
{
    RectValue box = NullRect();
    SnapperClass* klass = Make("TextSqrClass", GetObjCursorClass());
    SetClassOwnGraphs(klass);
    PutClassGraphs(klass, MakeTextSqrGraph(box.x, box.y, 0, 0, "", 0),
                   MakeTextSqrGraph2(box.x, box.y, 0, 0));
    PutClassSnaps(klass, MakeTextSqrSnaps(nullptr), 0.9,
                  MakeTextSqrAttaches(box.x, box.y, 0, 0, nullptr));
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicDragRelease, &TextSqrDragRelease);
    Set(m, kBasicDragExit, &TextSqrDragExit);
    Set(m, kCursorEnter, &TextSqrEnter);
    Set(m, kBasicToolboxShape, &NoToolboxShape);
    Set(m, kSlotLimitRot, &NoTurn);
}
