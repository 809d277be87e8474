// The small steps the series' accessories share.
#include "dravik/q5/accshared2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/init.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Supplies the pictures, snaps, layer numbers and fit tests that several accessories need, mostly
// as plain functions without state. The exception is the layer numbering, which keeps a static
// list of the owners in progress because it calls itself again through the items' own methods. The
// enter and stand-on steps look up a parent class's method by name, run it when found and add
// their own step. The drawing parts set the shared projection context and return it to zero.
constexpr const char kPkg[] = "DravikQ5";
constexpr double kSame = 1e-10;

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

}  // namespace

void DravikQ5OutlineBox(Graph* parent, double x, double y, double z, double a, double b, double c)
{
    constexpr double kHalfPi = 1.5707963267948966;
    ProjectionContext* context = GetProjectionContext();
    // One row per face: its corner, the two turns and the size before turning. For a box 0.8 x 0.4
    // x 0.02 the sizes are 0.8 x 0.4 on top, 0.8 x 0.02 in front and 0.02 x 0.4 at the side.
    const struct {
        double x, y, z, ra, rb, w, d;
    } faces[] = {
        {x, y, z, 0, 0, a, b}, {x, y + b, z, kHalfPi, 0, a, c}, {x, y, z, 0, -kHalfPi, c, b}};
    for (const auto& f : faces) {
        SetProjectionOffset(context, f.x, f.y, f.z);
        SetProjectionRotation(context, f.ra, f.rb, 0);
        PointValue at {0, 0};
        ProjectPoint(&at, 0, 0, 0, context);
        Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
        SetGraphLineType(path, 4);
        // The offset already went into the path's own origin, so it is cleared before the
        // rectangle is added; kept, it would count twice. The rotation has to stay until the
        // rectangle is projected.
        SetProjectionOffset(context, 0, 0, 0);
        AddProjectedRect(path, 0, 0, 0, f.w, f.d, 1, context);
        EndGPath(path, 0);
        SetProjectionRotation(context, 0, 0, 0);
        SetProjectionOffset(context, 0, 0, 0);
    }
}

double DravikQ5VertAccSnapDiff(const PropertyHolder* obj)
{
    // The test is for presence, not value, so a stored 0 is answered as 0 and does not fall back
    // to 0.2205.
    return obj && HasProp(obj, &DravikQ5Prop::VertAccSnapDiff)
               ? GetRealPropOrZero(obj, &DravikQ5Prop::VertAccSnapDiff)
               : 0.2205;
}

Snap* DravikQ5LeftLineSnap(double z, PointValue drawPos)
{
    constexpr double kHalfPi = 1.5707963267948966;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    PointValue p {0, 0};
    ProjectPoint(&p, 0, 0, z, GetProjectionContext());
    // It has no previous snap and so starts a new list; further snaps take the returned one as
    // their prev.
    Snap* left = NewSnap(kPkg, klass, nullptr, p, kHalfPi, &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, drawPos);
    return left;
}

Snap* DravikQ5LineCheckSnaps(Snap* prev, double diff, double z1, double z2)
{
    constexpr double kHalfPi = 1.5707963267948966;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    PointValue p {0, 0};
    // With diff 0.2205 the pair lies at y -0.2205 and 0.2205, one on either side of the
    // accessory's origin.
    ProjectPoint(&p, 0, -diff, z1, GetProjectionContext());
    Snap* left2 = NewSnap(kPkg, klass, prev, p, kHalfPi, &DravikSnap::Q5ShelfLineV, &zn::left2);
    ProjectPoint(&p, 0, diff, z2, GetProjectionContext());
    Snap* none = NewSnap(kPkg, klass, left2, p, kHalfPi, &DravikSnap::Q5ShelfLineV2, &zn::none);
    for (Snap* s : {left2, none}) {
        PutSnapZGroup(s, &DravikZgroup::lineCheck);
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    return none;
}

int32_t DravikQ5NumberLineItems(Snapper* owner, EnumSym line, int32_t (*filter)(Snapper*),
                                bool backwards, int32_t n)
{
    // An item numbers what hangs on it in turn; one that leads back to a carrier being
    // numbered (a hanger's lower attach connected to its own bar) would never end.
    static std::vector<Snapper*> numbering;
    // An owner met again gives back n unchanged, so the loop ends there and uses up no layer.
    if (std::find(numbering.begin(), numbering.end(), owner) != numbering.end()) return n;
    numbering.push_back(owner);
    // From n = 5, with three items of which the second carries two, the items get 5, 6 and 9, the
    // carried ones 7 and 8, and the answer is 10. A hidden item takes no number, and what it
    // carries is not numbered through it.
    ForEachLineItem(owner, line, filter, backwards, [&](Snapper* item) {
        if (GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, n);
        auto next = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        n = next ? next(item, n + 1) : n + 1;
    });
    // Nested calls remove their own entries before they return, so the last entry here is this
    // owner again.
    numbering.pop_back();
    return n;
}

Graph* TrouserHolderToolboxShape(Snapper* obj)
{
    if (!obj) return nullptr;
    ReshapeObj(obj);
    Graph* graph = NewGraph();
    Graph* group = AddSubGraphScaled(graph, 0, 0, 0, 3, &gd::None);
    // The group gets a copy because the object keeps its own graph. An object without a graph
    // yields an empty group.
    if (const Graph* own = GetObjGraph(obj)) AppendGraph(group, CopyGraph(own));
    return graph;
}

int32_t ShoeRackWidthFits(Snapper*, double width)
{
    return Same(width, 0.46) || Same(width, 0.65) || Same(width, 0.85) ? 1 : 0;
}

int32_t ShelfDepthNot25(Snapper*, Snapper* section)
{
    return section && !Same(GetRealPropOrZero(section, &zcs::depth), 0.25) ? 1 : 0;
}

int32_t ShelfClearanceBelowTop(const Attach* line, PointValue p)
{
    if (!line) return 0;
    // With the line's first end at y 1.0, a place at 0.9 passes (0.1 left over) and one at 0.7
    // fails; exactly 0.2 below fails too.
    return p.y + 0.2 - GetAttachLineGlobal(line).p1.y >= kSame ? 1 : 0;
}

void GableAccEnterReshape(Snapper* obj, PointValue p)
{
    if (auto enter = ClassSlot<void (*)(Snapper*, PointValue)>(kPkg, "GableAcc", kStdEnter))
        enter(obj, p);
    ReshapeObj(obj);
}

void FloatShelfEnter(Snapper* obj, PointValue p)
{
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(obj, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
    if (auto enter =
            ClassSlot<void (*)(Snapper*, PointValue)>(kPkg, "StraighShelfClass", kStdEnter))
        enter(obj, p);
    // The class's enter runs first and may end the object's life, hence the test before the
    // reshape.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

double FloatShelfStandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent =
        ClassSlot<double (*)(Snapper*, PointValue)>(kPkg, "StraighShelfClass", kStdStandOn3Dz);
    // A parent height of 0.418 becomes 0.4; without the parent method the answer is -0.018.
    return (parent ? parent(obj, p) : 0) - 0.018;
}

Attach* FloatShelfStd25DAttach(Snapper* obj, PointValue* offset, int32_t* kind)
{
    const bool open = obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer);
    // An open tray 0.4 deep gives (0.035, 0.28). Offset and kind are filled in even when there is
    // no object and the answer is null.
    if (offset) *offset = MakePoint(0.035, open ? 0.7 * GetRealPropOrZero(obj, &zcs::depth) : 0);
    if (kind) *kind = 2;
    return obj ? FindAttach(obj, &DravikZname::ShelfHor) : nullptr;
}
