// The cross support of the series.
#include "dravik/q5/vospet.h"

#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/error.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Draws, snaps and lists a pair of crossed braces whose length is fixed while the width follows
// the bay. The rise is derived from the two by DravikQ5VospetRise, and the graphs, the snaps, the
// 3D bars and the DownThick property all depend on it. In a drag, DoSnap takes the bay's width,
// writes it with VospetPutWidth and reshapes the object before it looks for a free place on the
// line. Width and DownThick must change together, so set the width of an object through
// VospetPutWidth.
ZR_SOURCE_NAME("dravik/q5/vospet");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Vospet";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

// Shared by successive DoSnap calls of a drag. DravikQ5SecondPassLine works on it, and the saved
// point in it is where a refused object is sent.
Q5DragState gDrag {};

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "Q5SupportClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width);
    PutObjGraphs(obj, VospetGraph(obj, w), VospetGraph(obj, w));
    // The snaps are reshaped in place, so the returned list can be ignored. The bound box is
    // invalidated last, when graphs and snaps have their new size.
    VospetSnaps(obj->snap, obj, w);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

// The length row of the toolbox sets the length and the width it was made for.
void TakeChoices(Snapper* obj)
{
    DravikQ5SetProductGroup(obj);
    DravikQ5SetVospetLength(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    TakeChoices(obj);
    const double w = Real(obj, &zcs::width), length = Real(obj, &DravikProp::VospetL);
    // With the class values w = 0.87 and L = 0.9 the rise is about 0.230, so the cross is shifted
    // to about 0.304 and its middle falls on 0.419, half of the 0.838 upright.
    const double c = DravikQ5VospetRise(w, length);
    Graph* graph = NewGraph();
    Graph* upright = AddGVector(graph, 0, 0, 0, 0.838, &gd::None);
    SetGraphLineType(upright, 0);
    SetGraphLineWidth(upright, 18);
    // The cross centred on the height 0.419.
    Graph* sub = AddSubGraphScaled(graph, 0, 0.419 - c / 2, 0, 1, &gd::None);
    AppendGraph(sub, VospetCross(w, length));
    return graph;
}

void Enter(Snapper* obj, PointValue p)
{
    TakeChoices(obj);
    // TakeChoices may have changed the length, and DownThick depends on it. Writing the width
    // again brings DownThick up to date before the parent's enter and the reshape use it.
    VospetPutWidth(obj, Real(obj, &zcs::width));
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5SecondPassLine(obj, &gDrag, p, placement);
    if (!line) return 0;
    Snapper* carrier = line->obj;
    Snapper* main = DravikGetRef0(carrier);
    const PointValue saved = gDrag.saved;
    PointValue q = placement->point;
    const double w = Real(main, &zcs::width);
    // The width offered is that of the object the carrier refers to. If there is none, Real gives
    // 0, and VospetFitsWidth refuses 0 because its ratio is below 0.395.
    if (DravikQ5IsWallRefused(main, line, 1) || !DravikQ5FindVertLine(carrier, q, nullptr) ||
        !VospetFitsWidth(obj, w)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // The object is rebuilt only when the width really differs. This comes before the search for a
    // free place, so that the search meets the new width and DownThick.
    if (std::fabs(w - Real(obj, &zcs::width)) >= kSame) {
        VospetPutWidth(obj, w);
        DravikQ5ReshapeDragged(obj);
    }
    // q is passed by address, so the search can move it along the line; the snap below uses q and
    // not the original placement point.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsSupportFilter, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void GetRefParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    char key[kDravikLookupKeySize];
    // The key holds the length in millimetres: 0.9 gives "Q5 CrossSupportL900". Rounding matters,
    // since a product just below a whole number would be cut to the wrong article by a plain cast.
    mSafeSPrintfN(key, sizeof key, "Q5 CrossSupportL%d",
                  static_cast<int>(std::lround(Real(obj, &DravikProp::VospetL) * 1000)));
    DravikQ5AddArticle(obj, listed, key, list);
}

// The two braces as flat bars between the uprights, each from a foot to the opposite head.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width);
    const double c = DravikQ5VospetRise(w, Real(obj, &DravikProp::VospetL));
    // A brace that does not reach across has rise 0 and gets no body. Written as negated
    // comparisons, the tests also turn away NaN.
    if (!(w > 0) || !(c > 0)) return 0;
    const double t = 0.012, d = Real(obj, &zcs::depth);
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    return DravikQ5Body3D(
        {{{DravikQ5Bar({0, 0, 0}, {w, 0, -c}, t, d), DravikQ5Bar({w, 0, 0}, {0, 0, -c}, t, d)},
          "Chrome"}},
        origin, rot);
}

}  // namespace

double DravikQ5VospetRise(double w, double length)
{
    // For example w = 0.54 and L = 0.9 give sqrt(0.81 - 0.2916) = 0.72. The test on s keeps a
    // width at or above L from reaching sqrt with a negative number, so callers can take 0 as "no
    // cross".
    const double s = length * length - w * w;
    return s > 0 ? std::sqrt(s) : 0;
}

Graph* VospetCross(double w, double length)
{
    const double c = DravikQ5VospetRise(w, length);
    Graph* graph = NewGraph();
    // The cross is centred on x = 0 and starts at height 0, whereas the 3D bars run from 0 to w
    // and downwards from their origin.
    const PointValue a = DravikQ5Projected(-w / 2, 0, 0), b = DravikQ5Projected(w / 2, 0, c);
    const PointValue e = DravikQ5Projected(w / 2, 0, 0), f = DravikQ5Projected(-w / 2, 0, c);
    AddGVector(graph, a.x, a.y, b.x, b.y, &gd::None);
    AddGVector(graph, e.x, e.y, f.x, f.y, &gd::None);
    return graph;
}

Graph* VospetGraph(Snapper* obj, double w)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, VospetCross(w, obj ? Real(obj, &DravikProp::VospetL) : 1.23));
    return graph;
}

Snap* VospetSnaps(Snap* list, Snapper* obj, double w)
{
    const double c = DravikQ5VospetRise(w, obj ? Real(obj, &DravikProp::VospetL) : 0.9);
    return DravikQ5SupportSnap(list, w, c, &DravikSnap::TiskelShelfLineV);
}

void VospetPutWidth(Snapper* obj, double w)
{
    // DownThick is the rise plus 0.15: width 0.87 with length 0.9 gives about 0.380. The length
    // must be set before this call. A null object is ignored.
    if (!obj) return;
    PutRealProp(obj, &zcs::width, w);
    PutRealProp(obj, &zcs::DownThick,
                DravikQ5VospetRise(w, Real(obj, &DravikProp::VospetL)) + 0.15);
}

int32_t VospetFitsWidth(Snapper* obj, double w)
{
    const double length = Real(obj, &DravikProp::VospetL);
    // This comes before the division, so a missing length (read as 0) is refused. For L = 0.9 the
    // widths accepted lie strictly between 0.3555 and 0.855. A ratio within 1e-10 of a bound
    // counts as on it, so rounding cannot let a bound through.
    if (!(length > 0) || w >= length) return 0;
    const double r = w / length;
    if (!(r < 0.95) || std::fabs(r - 0.95) < kSame) return 0;
    if (!(r > 0.395) || std::fabs(r - 0.395) < kSame) return 0;
    return 1;
}

void AddVospetSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    DefSelectFromOtherPkg(toolboxPkg, kPkg, kName, 3, antiAlias, forceFrame,
                          GetSingleSelectClass());
}

void InitVospetClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikQ5", "Q5SupportClass", true);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const double width = 0.87, length = 0.9;
    PutRealProp(klass, &zcs::width, width);
    PutRealProp(klass, &DravikProp::VospetL, length);
    PutRealProp(klass, &zcs::depth, 0.01);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    // The same formula as in VospetPutWidth, which takes an object and not a class. Change both
    // together, or fresh objects start with a different DownThick than resized ones.
    PutRealProp(klass, &zcs::DownThick, DravikQ5VospetRise(width, length) + 0.15);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutClassGraphs(klass, VospetGraph(nullptr, width), VospetGraph(nullptr, width));
    PutClassSnaps(klass, VospetSnaps(nullptr, nullptr, width), 2.0, MakeNoAttaches());
}
