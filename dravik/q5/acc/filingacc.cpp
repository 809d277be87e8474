// The filing accessory of the series.
#include "dravik/q5/acc/filingacc.h"

#include <cmath>
#include <initializer_list>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/cdrack.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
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
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Builds the hanging-file frame, decides which drawers take it, and registers it as a snapper
// class. A drop is first checked against the drawer's size. After a connection the picture, snaps
// and folder line are rebuilt, and the section around the drawer is told. Most methods reach the
// drawer through the connection at the center snap, so height, position and 3D body follow that
// drawer, and each has a fallback for when there is none. Stacking places the folders between the
// two sheets of the picture.
ZR_SOURCE_NAME("dravik/q5/acc/filingacc");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The catalogue sizes the picture and the line keep whatever the properties say.
constexpr double A = 0.444, B = 0.367, C = 0.061, T = 0.005;

Q5KeyCheck gKey {"dravik/q5/acc/filingacc", 200, 0};

// Looks the slot up on the named base class, not on the object, so an override can call the method
// it replaced without calling itself. The name must stay the one DefineFilingAccClass derives
// from. Callers here test the result for null before the call.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
Snapper* Carrier(Snapper* obj) { return DravikQ5FilingHolder(obj); }

struct Step {
    double x, y, z;
    bool move;
};

// One path at the corner, its steps relative to it, filled with chrome unless told not to.
void Path(Graph* g, double X, double Y, double Z, bool filled, std::initializer_list<Step> steps)
{
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    // The path's origin is the projected corner, so that point is subtracted from each projected
    // step. A list that begins with a line therefore starts drawing at the corner itself, while
    // one that begins with a move leaves the corner out.
    const PointValue o = DravikQ5Project(X, Y, Z);
    Graph* path = AddGPath(g, o.x, o.y, 1, &gd::None);
    if (filled) SetGraphFillColor(path, chrome);
    for (const Step& s : steps) {
        const PointValue q = DravikQ5Project(X + s.x, Y + s.y, Z + s.z);
        if (s.move)
            GPathMoveToXY(path, q.x - o.x, q.y - o.y);
        else
            GPathLineToXY(path, q.x - o.x, q.y - o.y);
    }
    EndGPath(path, 0);
}

void Reshape(Snapper* obj)
{
    if (!obj) return;
    // PutObjGraphs takes two graphs, so the picture is built twice instead of handing over one
    // graph in both places. The snap and attach lists are then updated in place, and the bounding
    // box is invalidated last, once the new shape is set.
    PutObjGraphs(obj, DravikQ5NewFilingAccGraph(obj), DravikQ5NewFilingAccGraph(obj));
    MakeCDRackSnaps(GetObjSnaps(obj));
    DravikQ5MakeFilingAccAttaches(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper*)
{
    // With a null snapper the left profile comes out in its detailed form.
    return DravikQ5ScaledGraph(DravikQ5NewFilingAccGraph(nullptr), 2.5);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    double offset = 0;
    if (Snapper* drawer = Carrier(obj)) {
        // The drawer's own answer is the base. Five sixths of its height come off and 0.03 is
        // added, so a drawer 0.3 high contributes 0.03 - 0.25 = -0.22. Without a drawer the offset
        // stays 0 and the base class alone decides.
        auto on = ObjSlot<double (*)(Snapper*, PointValue)>(drawer, kStdStandOn3Dz);
        offset = (on ? on(drawer, p) : 0) - 5.0 / 6.0 * Real(drawer, &zcs::height) + 0.03;
    }
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (parent ? parent(obj, p) : 0) + offset;
}

void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    double rx = 0, ry = 0, rz = 0;
    if (Snapper* drawer = Carrier(obj)) {
        // The drawer is asked for the position of the attach that matches the center snap; the
        // attach passed in is not used. Without a drawer, or without this slot on it, x and y are
        // 0. The lowering by 0.28 applies only when there is a drawer.
        if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                drawer, kStdGetRef3DPos))
            pos(drawer, MatchingAttach(obj, &zn::center), &rx, &ry, &rz);
        rz -= 0.28;
    }
    if (x) *x = rx;
    if (y) *y = ry;
    if (z) *z = rz;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 FilingAcc");
    DravikQ5AccArticle(obj, owner, key, list);
}

int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

// The two side rails and the cross bars at their ends, in chrome, in the middle of the drawer
// it stands in, resting on its walls just under its top edge (in that drawer's frame: x from its
// bay's left gable, y from the back, z up from its bottom), pulled out with it.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    Snapper* drawer = Carrier(obj);
    if (!drawer) return 0;
    const double w = Real(drawer, &zcs::width), d = Real(drawer, &zcs::depth);
    // An open drawer moves the frame forward by 0.7 of its depth. For a drawer 0.5 wide, 0.5 deep
    // and 0.3 high, x0 is 0.021 + 0.028 = 0.049, y0 is 0.0665 closed and 0.4165 open, and z0 is
    // 0.3 - 0.016 - 0.035 = 0.249.
    const double pull = GetPropOrNil(drawer, &DravikProp::IsOpenDrawer) ? 0.7 * d : 0;
    const double x0 = 0.021 + (w - A) / 2, y0 = pull + (d - B) / 2;
    const double z0 = Real(drawer, &zcs::height) - 0.016 - 7 * T;
    std::vector<Q5Block3D> frame {
        DravikQ5AxisBlock(x0, y0, z0, 3 * T, B, 7 * T),
        DravikQ5AxisBlock(x0 + A - 3 * T, y0, z0, 3 * T, B, 7 * T),
        DravikQ5AxisBlock(x0, y0, z0, A, T, T),
        DravikQ5AxisBlock(x0, y0 + B - T, z0, A, T, T),
    };
    return DravikQ5PlacedCabinetBody3D(drawer, {{frame, "Chrome"}}, quality);
}

}  // namespace

Snapper* DravikQ5FilingHolder(Snapper* obj)
{
    // The snap is looked up first, so an object without a center snap gives null and its
    // connection is not asked for.
    return obj && FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr;
}

void DravikQ5FilingConnected(Snapper* obj, Snapper* other)
{
    // The base class handles the connection first, then the object is reshaped, and the section is
    // told last, when both are done. The section is whatever the drawer's left snap is connected
    // to; an unconnected drawer ends the chain quietly.
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    ReshapeObj(obj);
    if (Snapper* drawer = Carrier(obj))
        if (Snapper* section = GetSnapNameConnect(drawer, &zn::left))
            CallObjSlot(section, kStdUpdateStateChange);
}

int32_t DravikQ5FilingAccFits(double w, double h)
{
    // The tolerance widens the range a little, so widths of exactly 0.365 and 0.555 and a height
    // of exactly 0.2745 still fit despite rounding. Height has no upper limit.
    return w <= 0.365 - kSame || w >= 0.555 + kSame || h <= 0.2745 - kSame ? 0 : 1;
}

int32_t DravikQ5SnapFilingAcc(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // A missing attach or owner leaves drawer null, which Real reads as width and height 0, and
    // that does not fit. The refusal therefore covers these cases too, and the snap call below can
    // use the attach without another test.
    Snapper* drawer = placement && placement->attach ? placement->attach->obj : nullptr;
    if (!placement ||
        !DravikQ5FilingAccFits(Real(drawer, &zcs::width), Real(drawer, &zcs::height))) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

int32_t DravikQ5FilingAccStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    // Layers go up in the order object, base class parts, right sheet, folders, left sheet. With n
    // = 10 and no base method, the right sheet gets 11 and numbering of folders starts at 12. If
    // there is no folder line, the left sheet gets 12 and 13 is returned as the next free layer.
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t m = parent ? parent(obj, n + 1) : n + 1;
    PutGidLayer(obj, &DravikGid::RightSheet, m);
    int32_t c = m + 1;
    // The order kept for the folder line is invalidated before the folders are numbered along it.
    InvalidateUpDown(obj, &DravikZname::HangMapVer);
    if (FindAttach(obj, &DravikZname::HangMapVer))
        c = DravikQ5NumberLineItems(obj, &DravikZname::HangMapVer, &NotBasic, false, c);
    PutGidLayer(obj, &DravikGid::LeftSheet, c);
    return c + 1;
}

Graph* DravikQ5NewFilingAccGraph(Snapper* obj)
{
    // This object is not named again; it matters through its lifetime, which spans the projections
    // made in this function. Keep it ahead of them.
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    Graph* left = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::LeftSheet);
    Graph* right = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::RightSheet);
    // The frame is centred on the origin: the left profile starts at x = -0.214, the right one at
    // 0.230, and both run from y = -0.1835 to 0.1835. The right profile uses negative x steps and
    // so grows inwards.
    const double la = A - 0.016, ra = A + 0.016;
    const double lx = -la / 2, rx = ra / 2, y = -B / 2;
    auto L = [](double x, double yy, double z) { return Step {x, yy, z, false}; };
    auto M = [](double x, double yy, double z) { return Step {x, yy, z, true}; };
    if (obj && !IsAnimating(obj)) {
        // Each profile is a filled silhouette followed by an unfilled path for its inner edges,
        // which must trace the same corners. Placed and at rest, the left one is only its bottom
        // strip, 3 * T wide and T high.
        Path(left, lx, y, C, true,
             {L(0, 0, T), L(0, B, T), L(0, B, 0), L(3 * T, B, 0), L(3 * T, 0, 0), L(0, 0, 0)});
        Path(left, lx, y, C, false, {L(0, B, 0)});
    } else {
        Path(left, lx, y, C, true,
             {M(2 * T, 0, T), L(2 * T, 0, 7 * T), L(2 * T, B, 7 * T), L(6 * T, B, 7 * T),
              L(6 * T, B, 6 * T), L(3 * T, B, 6 * T), L(3 * T, B, 0), M(2 * T, 0, T)});
        Path(left, lx, y, C, true,
             {L(0, 0, T), L(0, B, T), L(0, B, 0), L(3 * T, B, 0), L(3 * T, 0, 0), L(0, 0, 0)});
        Path(left, lx, y, C, false, {L(0, B, 0), M(0, B, T), L(2 * T, B, T), L(2 * T, B, 7 * T)});
    }
    Path(right, rx, y, C, true,
         {L(-3 * T, 0, 0), L(-3 * T, 0, 6 * T), L(-6 * T, 0, 6 * T), L(-6 * T, 0, 7 * T),
          L(-6 * T, B, 7 * T), L(-2 * T, B, 7 * T), L(-2 * T, B, T), L(0, B, T), L(0, B, 0),
          L(0, 0, 0)});
    Path(right, rx, y, C, false,
         {M(0, B, 0), L(-3 * T, B, 0), L(-3 * T, 0, 0), M(-3 * T, B, 0), L(-3 * T, B, 6 * T),
          L(-3 * T, 0, 6 * T), M(-3 * T, B, 6 * T), L(-6 * T, B, 6 * T), L(-6 * T, 0, 6 * T),
          M(-6 * T, B, 6 * T), L(-6 * T, B, 7 * T)});
    return g;
}

Attach* DravikQ5MakeFilingAccAttaches(Attach* list)
{
    // One routine serves both uses: with null it creates the line and returns it, with a list it
    // reshapes that list and returns it. The folder line lies at height 1.5 * C = 0.0915 over the
    // full depth, under the name the stacking code looks for.
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* line =
        AttachLine(nullptr, &DravikZname::HangMapVer, DravikQ5Project(0.025, -B / 2, 1.5 * C),
                   DravikQ5Project(0.025, B / 2, 1.5 * C), kPi / 2, 0, &DravikSnap::HangMapLine);
    PutAttachZGroup(line, &DravikZgroup::ShelfAcc);
    if (list) EndAttachReshape();
    return list ? list : line;
}

void DefineFilingAccClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("FilingAcc", "ZR", "LonelyRemoveClass");
    if (!klass) return;
    PutClassSelectLayer(klass, 0);
    PutClassMultiLayer2(klass, 1);
    SetStdSlot(klass, kStdConnected, &DravikQ5FilingConnected);
    SetStdSlot(klass, kStdDoSnap, &DravikQ5SnapFilingAcc);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5FilingAccStackLayers);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These defaults repeat the constants the picture is drawn from. Changing a property alone
    // does not change the drawing.
    PutRealProp(klass, &zcs::width, A);
    PutRealProp(klass, &zcs::depth, B);
    PutRealProp(klass, &zcs::height, C);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    PutClassGraphs(klass, DravikQ5NewFilingAccGraph(nullptr), DravikQ5NewFilingAccGraph(nullptr));
    PutClassSnaps(klass, MakeCDRackSnaps(nullptr), 0.9, DravikQ5MakeFilingAccAttaches(nullptr));
}
