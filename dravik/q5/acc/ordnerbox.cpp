// The binder box of the series.
#include "dravik/q5/acc/ordnerbox.h"

#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Hangs a carcass on one side of a gable line and draws it there in 2D and 3D. DoSnap works out
// the side from the pointer, stores it in OrdnerBoxSnapSide for the line filter, looks for room
// and, if the side has changed, writes IsLeft and has the box reshaped. Graphs, snaps and the 3D
// body depend on that side: 1 puts the box at positive x, 0 at negative x. A smaller z lies
// higher, and the carcass starts at -kTop.
ZR_SOURCE_NAME("dravik/q5/acc/ordnerbox");

// It is a global because the filter is called with the item alone. DoSnap has to set it before
// searching for room. A refused snap leaves the refused side here, while IsLeft on the box stays
// as it was.
int32_t OrdnerBoxSnapSide = 0;

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kSame = 1e-10;
constexpr double kSheet = 0.004, kTop = 0.03, kDiff = 0.2205;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Keeps 0.0105 between the line and the box: at width 0.24 the box covers 0.0105 to 0.2505 on side
// 1 and -0.2505 to -0.0105 on side 0.
double X0(double w, int32_t side) { return side ? 0.0105 : -w - 0.0105; }

// Not above the line's second end: that line's items must leave the box its room too.
int32_t SecondLineFree(Snapper* box, Attach* line, PointValue* q, bool atEndToo)
{
    if (!line) return 1;  // no such line: nothing to check
    const PointValue e = GetAttachLineGlobal(line).p2;
    const bool below = q->y > e.y && std::fabs(q->y - e.y) >= kSame;
    // With the line's end at y = 1.0, a box at 0.8 passes unchecked and one at 1.2 is checked; one
    // at 1.0 is checked only with atEndToo.
    if (!below && !(atEndToo && std::fabs(q->y - e.y) < kSame)) return 1;
    auto notGableAcc = [](Snapper* item) {
        return DravikIsVerticalAcc(item) && !DravikIsGableAcc(item) ? 1 : 0;
    };
    // The search runs at the second line's own x. Only the y it finds goes back into q, so the box
    // stays on the line it was dropped on; on failure q is left unchanged.
    PointValue at = MakePoint(e.x, q->y);
    if (!DravikQ5FreePlaceOnLine(box, line, notGableAcc, nullptr, &at)) return 0;
    q->y = at.y;
    return 1;
}

int32_t DoSnap(Snapper* box, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(box, p, placement);
    if (!line) return 0;
    Snapper* owner = line->obj;
    Snapper* carried = DravikGetRef0(DravikGetGableOwner(line));
    if (carried && std::fabs(0.25 - Real(carried, &zcs::depth)) < kSame) {
        DravikQ5Refuse(box, p);
        return 0;
    }
    // The owner's rotation and the placement angle are taken off, so the side is measured against
    // the line itself and holds in a turned section too.
    OrdnerBoxSnapSide = DravikQ5SideOfAngle(GetPointAngle(placement->point, p) - GetObjRot(owner) -
                                            placement->angle);
    PointValue q = placement->point;
    bool free = DravikQ5FreePlaceOnLine(box, line, &OrdnerBoxLineFilter, nullptr, &q) != 0;
    // On side 0 the box reaches across the section to the left of its line, and
    // OrdnerBoxLineFilter passes over plain vertical accessories there. They are looked for on
    // that section's left line instead: the owner's own for a right line, the left neighbour's for
    // a left line. Without a neighbour nothing more is checked.
    if (free && OrdnerBoxSnapSide == 0) {
        if (DravikQ5IsLine(line, &DravikZname::RightVert))
            free = SecondLineFree(box, FindAttach(owner, &DravikZname::LeftVert), &q, true);
        else if (DravikQ5IsLine(line, &DravikZname::LeftVert))
            if (Snapper* n = GetSnapNameConnect(owner, &zn::left))
                free = SecondLineFree(box, FindAttach(n, &DravikZname::LeftVert), &q, false);
    }
    if (!free) {
        DravikQ5Refuse(box, p);
        return 0;
    }
    // IsLeft has to be written before the reshape, because OrdnerBoxReshape reads the side from
    // it. While the side stays the same, dragging costs no rebuild.
    if (GetPropOrNil(box, &zp::IsLeft) != OrdnerBoxSnapSide) {
        PutProp(box, &zp::IsLeft, OrdnerBoxSnapSide);
        DravikQ5PutBlockSide(box, OrdnerBoxSnapSide);
        DravikQ5ReshapeDragged(box);
    }
    return SnapToAttach(box, placement->snap, line, placement->angle, q);
}

Graph* ToolboxShape(Snapper* box)
{
    Graph* g =
        DrawOrdnerBox25D(Real(box, &zcs::width), Real(box, &zcs::depth), Real(box, &zcs::height),
                         DravikQ5ColourRgb(box, &DravikProp::FrameColor), 1);
    PutGraphScale(g, 2);
    return g;
}

// Two articles, each looked up on its own: the box and its shelves.
void GetRefParts(Snapper* box, Snapper* owner, ItemList* list)
{
    DravikQ5AccArticle(box, owner, "Q5 OrdnerBox", list);
    DravikQ5AccArticle(box, owner, "Q5 OrdnerBoxShelves", list);
}

// The carcass in 3D: back, bottom, sides, top and the three shelves as sheets.
intptr_t Get3D(Snapper* box, int32_t)
{
    const double w = Real(box, &zcs::width), d = Real(box, &zcs::depth),
                 h = Real(box, &zcs::height);
    if (!(w > 2 * kSheet) || !(d > kSheet) || !(h > kSheet)) return 0;
    const double x = X0(w, GetPropOrNil(box, &zp::IsLeft) ? 1 : 0), z = -kTop;
    // At height 0.36 the top sheet lies at z = -0.03 and the bottom at 0.33. The back and the
    // sides are kSheet taller than h, so they also cover the thickness of the bottom.
    std::vector<Q5Block3D> sheets {
        GableAccBlock({x, 0, z, w, kSheet, h + kSheet}),
        GableAccBlock({x, 0, z, w, d, kSheet}),
        GableAccBlock({x, 0, z + h, w, d, kSheet}),
        GableAccBlock({x, 0, z, kSheet, d, h + kSheet}),
        GableAccBlock({x + w - kSheet, 0, z, kSheet, d, h + kSheet}),
    };
    // The shelves divide the height into four: at 0.36 they lie at z = 0.06, 0.15 and 0.24. They
    // are narrower by two sheets and shallower by one, so they do not run into the sides or the
    // back.
    for (int k = 1; k <= 3; ++k)
        sheets.push_back(
            GableAccBlock({x + kSheet, kSheet, z + k * h / 4, w - 2 * kSheet, d - kSheet, kSheet}));
    return GableAccBody3D(box, sheets);
}

}  // namespace

int32_t OrdnerBoxLineFilter(Snapper* item)
{
    if (!item) return 0;
    if (!DravikIsGableAcc(item)) return OrdnerBoxSnapSide == 1 && DravikIsVerticalAcc(item) ? 1 : 0;
    // IsLeft is brought to 0 or 1 before the comparison, so any non-zero value counts as side 1.
    return (GetPropOrNil(item, &zp::IsLeft) ? 1 : 0) == OrdnerBoxSnapSide ? 1 : 0;
}

SnapperClass* SelectOrdnerBox(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "OrdnerBox", 4, a, b);
}

Graph* DrawOrdnerBox25D(double w, double d, double h, rgb colour, int32_t side)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    AppendGraph(g, DravikNewCabinetBodyGraph(X0(w, side), 0, -kTop, w, d, h, kSheet, 1, 0, 0, 0, 3,
                                             colour, colour, colour));
    return g;
}

Graph* MakeOrdnerBoxGraph(int32_t, double w, double d, double h, rgb colour, int32_t side)
{
    Graph* g = NewGraph();
    AppendGraph(g, DrawOrdnerBox25D(w, d, h, colour, side));
    return g;
}

Snap* MakeOrdnerBoxSnaps(Snap* list, double w, double d, double h, rgb, int32_t side)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    Snap* left = DravikQ5LeftLineSnap(kTop, DravikQ5Project(side ? w / 2 : -w / 2, d, h - kTop));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineVR);
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    DravikQ5LineCheckSnaps(left, kDiff, h, h);
    return list ? list : left;
}

void OrdnerBoxReshape(Snapper* box)
{
    const rgb c = DravikQ5ColourRgb(box, &DravikProp::FrameColor);
    const int32_t s = GetPropOrNil(box, &zp::IsLeft) ? 1 : 0;
    const double w = Real(box, &zcs::width), d = Real(box, &zcs::depth),
                 h = Real(box, &zcs::height);
    PutObjGraphs(box, MakeOrdnerBoxGraph(0, w, d, h, c, s), MakeOrdnerBoxGraph(0, w, d, h, c, s));
    MakeOrdnerBoxSnaps(GetObjSnaps(box), w, d, h, c, s);
    MakeCenterHorizontalAttach(GetObjAttaches(box), w);
    InvalidateBoundBox(box);
}

void DefineOrdnerBoxClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("OrdnerBox", kPkg, "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &OrdnerBoxReshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    constexpr double w = 0.24, d = 0.383, h = 0.36;
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, kTop);
    PutRealProp(klass, &zcs::DownThick, h + kTop);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    // Has to agree with the side 1 passed to the class graphs and snaps below. A new box dropped
    // on side 0 therefore differs from it, which sets off the reshape in DoSnap.
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 1);
    const rgb c = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, MakeOrdnerBoxGraph(0, w, d, h, c, 1),
                   MakeOrdnerBoxGraph(0, w, d, h, c, 1));
    PutClassSnaps(klass, MakeOrdnerBoxSnaps(nullptr, w, d, h, c, 1), 0.9,
                  MakeCenterHorizontalAttach(nullptr, w));
}
