// The free-standing wire paper holder: a small open basket of five wire frames that stands on the
// floor or on what it is dropped on, and takes newspapers on its centre. One article line.
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"

// Defines the paper holder class and the functions its slots call. InitPaperHolderClass builds the
// class drawings, snap and attach with the same helpers that Reshape later uses on a placed
// object, so a change to a helper reaches both. The list helpers work in two ways: given null they
// make a new list, given an existing one they reshape it in place. Drop runs the slot of
// ObjCursorClass first and then adds its own step.
ZR_SOURCE_NAME("dravik/pavonex/paperholder");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
constexpr double W = 0.399, D = 0.289, kBar = 0.003;

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

// A frame of four bars 2c wide on the edges of the a by b rectangle round the origin.
Graph* Frame(double a, double b, double c)
{
    Graph* g = NewGraph();
    // Each row is x, y, width, height. The bars are centred on the edges, so the outside measures
    // a + 2c by b + 2c: 0.399 by 0.1224 with c 0.003 gives 0.405 by 0.1284, with the bars
    // overlapping at the corners.
    const double bars[4][4] = {{-a / 2 - c, -b / 2 - c, a + 2 * c, 2 * c},
                               {-a / 2 - c, b / 2 - c, a + 2 * c, 2 * c},
                               {-a / 2 - c, -b / 2 - c, 2 * c, b + 2 * c},
                               {a / 2 - c, -b / 2 - c, 2 * c, b + 2 * c}};
    for (const auto& r : bars)
        SetGraphFillColorIndex(AddGRect(g, r[0], r[1], r[2], r[3], &gd::None), 2);
    return g;
}

Graph* Graph1()
{
    Graph* g = NewGraph();
    for (const PvnPaperFrame& f : PvnPaperHolderFrames()) AppendGraph(g, Frame(f.a, f.b, kBar));
    return g;
}

Graph* Graph2()
{
    Graph* g = NewGraph();
    // Runs along the centre lines of the outermost bars, so their outer 0.003 lies beyond it.
    AddGRect(g, -W / 2, -D / 2, W, D, &gd::None);
    return g;
}

Snap* Snaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* center = NewSnapXY(kPkg, klass, nullptr, 0, 0, 3 * kPi / 2, &zt::NilSnap, &zn::center);
    PutSnapDrawRot(center, kPi / 2);
    return list ? list : center;
}

Attach* Attaches(Attach* list)
{
    // Begin and End bracket the rebuild of an existing list; a new list needs neither.
    if (list) BeginAttachReshape(list);
    Attach* center = AttachPointXY(nullptr, &zn::center, 0, 0, &PvnSym::PHolder);
    AttachAngleXY(center, 0, 0, kPi / 2, nullptr);
    PutAttachZGroup(center, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : center;
}

void Reshape(Snapper* obj)
{
    Graph* second = Graph2();
    PutObjGraphs(obj, Graph1(), second);
    Snaps(GetObjSnaps(obj));
    Attaches(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

// The bitmap icon is preferred. Without it the object's drawing is copied, so that the object
// keeps its own graph. A null object, or one without a drawing, gives an empty graph.
Graph* ToolboxShape(Snapper* obj)
{
    Graph* icon = PvnToolboxIcon("paperholder.bmp", 1, 1.09);
    if (icon) return icon;
    Graph* g = NewGraph();
    if (const Graph* own = obj ? GetObjGraph(obj) : nullptr) AppendGraph(g, CopyGraph(own));
    return g;
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    // The parent's result is dropped: the slot answers 0 whether or not the parent ran.
    if (auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    StandOnObjUnder(obj, p);
    return 0;
}

void Info(Snapper*)
{
    char text[100];
    mSafeSPrintf(text, "%s", GetRs(kPkg, "PaperHolderInfo"));
    PutStatusText(text);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Cursor<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

void Parts(Snapper* obj, ItemList* list)
{
    DravikQ5AddArticle(obj, nullptr, "Pvn PaperHolder", list);
}

// What is laid into the holder lies on its bottom, 12 mm above its base.
double StandOn(Snapper* obj, PointValue) { return GetRealPropOrZero(obj, &zp::z) - 0.012; }

}  // namespace

// Built on the first call and shared by reference after that. The largest a and b equal W and D,
// so a new outer size has to go into those constants too, or Graph2 and the depth property no
// longer fit the bars.
const std::vector<PvnPaperFrame>& PvnPaperHolderFrames()
{
    // Two across the whole width, three across the whole depth.
    static const std::vector<PvnPaperFrame> frames = {
        {0.399, 0.1224}, {0.399, 0.1781}, {0.1262, 0.289}, {0.2004, 0.289}, {0.2746, 0.289}};
    return frames;
}

void InitPaperHolderClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "PaperHolder", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdShowMessage, &Info);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdGetParts, &Parts);
    // Heights in this slot are negative upwards: a holder whose z is 0 answers -0.012, one whose z
    // is -0.5 answers -0.512.
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kSlotGet3D, &PvnPaperHolderGet3D);
    PutClassGraphs(klass, Graph1(), Graph2());
    PutClassSnaps(klass, Snaps(nullptr), 0.5, Attaches(nullptr));
    PutRealProp(klass, &zcs::height, 0.334);
    PutRealProp(klass, &zcs::depth, D);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &zp::AllowCopyTo25D, 1);
}
