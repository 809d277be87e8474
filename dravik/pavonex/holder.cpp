/*
 * Switches an object between a plan look and a front look by one property, IsIn2D, and by its link
 * through the ShelfAcc snap. The slot functions that PvnNewHolderClass sets build on the parent
 * class's slots and add what the look or the board calls for. The other functions take what
 * differs between classes as arguments, such as a PvnHolderLook, an article or a size. The flag
 * has to be set before a redraw, because graphs, outline and active lines are picked by reading it
 * back from the object.
 */
#include "dravik/pavonex/holder.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"

ZR_SOURCE_NAME("dravik/pavonex/holder");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

Snapper* Board(Snapper* obj) { return GetSnapNameConnect(obj, &DravikZname::ShelfAcc); }

intptr_t Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The height is settled here in the plan look only; on a board PvnHolderStandOn takes it from
    // the board.
    if (PvnHolderPlan(obj)) StandOnObjUnder(obj, p);
    return 0;
}

intptr_t DontSnap(Snapper* obj, PointValue p)
{
    // A drag that has left the board brings back the plan look; a holder still linked to a board
    // keeps the front look.
    if (!PvnHolderPlan(obj) && !Board(obj)) {
        PutProp(obj, &DravikProp::IsIn2D, 1);
        DravikQ5ReshapeDragged(obj);
    }
    auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->snap || GetSnapName(placement->snap) != &DravikZname::ShelfAcc) {
        auto parent = Cursor<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    // A holder with things on it stays in the plan: the board's look would drop them.
    if (CountConnects(obj) > 0) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return PvnSnapOnShelfLine(obj, p, placement);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Taken before the parent runs, so the test at the end goes by the look the holder had when
    // the link broke.
    const bool plan = PvnHolderPlan(obj);
    if (auto parent = Cursor<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // When a thing lying on the holder is taken away, the snap is that thing's own, and the holder
    // must stay.
    if (!snap || snap->obj != obj) return;
    // Off its board a front-drawn holder goes, and what it holds with it.
    if (!plan) PutInDeadpool(obj, 1);
}

int32_t IsHorizontal(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

}  // namespace

bool PvnHolderPlan(const Snapper* obj) { return !obj || GetPropOrNil(obj, &DravikProp::IsIn2D); }

Snap* PvnHolderSnaps(Snap* list)
{
    // With a list, the same call reshapes the snap already there and the given list comes back;
    // with null, the new snap is the list.
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* shelf = NewSnapXY(kPkg, klass, nullptr, 0, 0, 3 * kPi / 2, &DravikSnap::Q5ShelfLineH,
                            &DravikZname::ShelfAcc);
    AddSnapType1(shelf, &DravikSnap::DravikStd25D);
    PutSnapZGroup(shelf, &DravikZgroup::ShelfAcc);
    PutSnapDrawRot(shelf, kPi / 2);
    return list ? list : shelf;
}

Graph* PvnHolderOutline(const Snapper* obj, const PvnHolderLook& look)
{
    Graph* g = NewGraph();
    // The plan's rectangle is centred on the origin: 0.2 by 0.1 starts at (-0.1, -0.05).
    if (PvnHolderPlan(obj))
        AddGRect(g, -look.width / 2, -look.depth / 2, look.width, look.depth, &gd::None);
    else
        look.frontOutline(g, nullptr);
    return g;
}

void PvnHolderReshape(Snapper* obj, const PvnHolderLook& look)
{
    Graph* second = PvnHolderOutline(obj, look);
    PutObjGraphs(obj, PvnHolderPlan(obj) ? look.plan() : look.front(), second);
    // The object's own lists go in, so snaps and lines are remade in place and the returned
    // pointers need no keeping.
    PvnHolderSnaps(GetObjSnaps(obj));
    look.attaches(GetObjAttaches(obj), obj);
    InvalidateBoundBox(obj);
}

void PvnHolderStateChange(Snapper* obj, const PvnHolderLook& look)
{
    if (auto parent = Cursor<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    Snapper* shelf = Board(obj);
    if (!shelf && !PvnHolderPlan(obj)) {
        PutProp(obj, &DravikProp::IsIn2D, 1);
        DravikQ5RebuildInPlace(obj);
    }
    // Read afresh, as the switch above may just have set the plan look and the lines must follow
    // it.
    const bool plan = PvnHolderPlan(obj);
    if (Attach* line = look.planLine ? FindAttach(obj, look.planLine) : nullptr)
        PutAttachActive(line, plan);
    if (Attach* line = look.frontLine ? FindAttach(obj, look.frontLine) : nullptr)
        PutAttachActive(line, !plan);
    if (!plan && shelf) {
        PutObjLayer(obj, GetObjLayer(shelf));
        if (auto ref = ObjSlot<void (*)(Snapper*)>(shelf, kSlotUpdateRefLayer2)) ref(shelf);
    }
}

// n is the first number to give out and the result is the next free one, so calls can be chained.
// With n = 5 and three items, the second of them temporary, the others get 5 and 6 and 7 comes
// back.
int32_t PvnHolderStackLayer2(Snapper* obj, int32_t n, EnumSym line, bool lyingOnly)
{
    Attach* attach = FindAttach(obj, line);
    if (!attach) return n;
    // Done before the items are fetched, so that they are stacked by where they lie now.
    InvalidateUpDown(obj, line);
    pseq* items = GetUpDownItems(obj, attach, &IsHorizontal);
    for (int32_t i = 0, count = items ? CountSeq(items) : 0; i < count; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (!item || !item->snapper || item->temporary) continue;
        if (lyingOnly && !DravikIsHorizontalAcc(item->snapper)) continue;
        PutObjLayer2(item->snapper, n++);
    }
    return n;
}

// This and PvnHolderRefParts test opposite looks, so a holder asked through both is listed once.
void PvnHolderParts(Snapper* obj, ItemList* list, const char* article)
{
    if (PvnHolderPlan(obj)) DravikQ5AddArticle(obj, nullptr, article, list);
}

void PvnHolderRefParts(Snapper* obj, Snapper* owner, ItemList* list, const char* article)
{
    if (!PvnHolderPlan(obj)) DravikQ5AddArticle(obj, owner, article, list);
}

double PvnHolderStandOn(Snapper* obj, PointValue p, double height, double boardDrop)
{
    // With z at -0.7 and a height of 0.3 this gives -1.0. On a board whose stand height is -0.9, a
    // boardDrop of 0.02 gives -0.92.
    if (PvnHolderPlan(obj)) return GetRealPropOrZero(obj, &zp::z) - height;
    Snapper* shelf = Board(obj);
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(shelf, kStdStandOn3Dz);
    return stand ? stand(shelf, p) - boardDrop : 0;
}

void PvnHolderInfo(const char* textKey)
{
    char text[100];
    mSafeSPrintf(text, "%s", GetRs(kPkg, textKey));
    PutStatusText(text);
}

// Drawing, state change, parts and stand height are left for the class itself to set, after a test
// for null.
SnapperClass* PvnNewHolderClass(const char* name)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    return klass;
}

// The holder's own place is written first, so both outputs are filled even when false comes back.
// Here obj must not be null, as it is read before the look is tested.
bool PvnHolderOrigin(Snapper* obj, Point3Value* origin, double* rot)
{
    *origin = {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    *rot = GetObjRot(obj);
    if (PvnHolderPlan(obj)) return true;
    if (!Board(obj)) return false;
    if (!PvnOnWingBoard(obj, &DravikZname::ShelfAcc, origin, rot))
        *origin = DravikQ5ShelfAccOrigin(obj, &DravikZname::ShelfAcc, rot);
    return true;
}

void PvnPutHolderProps(SnapperClass* klass, double width, double height, double depth, double thick)
{
    PutProp(klass, &DravikProp::IsIn2D, 1);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    if (width > 0) PutRealProp(klass, &zcs::width, width);
    PutRealProp(klass, &zcs::height, height);
    PutRealProp(klass, &zcs::depth, depth);
    // The same value goes to both sides, so thick is half the room taken along a line.
    PutRealProp(klass, &zcs::UpThick, thick);
    PutRealProp(klass, &zcs::DownThick, thick);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
}
