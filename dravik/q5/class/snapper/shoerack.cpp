// The shoe rack of the Sindor line.
#include "dravik/q5/class/snapper/shoerack.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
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
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Draws, snaps, places and lists a wire rack that takes the width of the section it hangs in.
// InitShoeRackClass fills the class slots and default sizes, and builds the class graphs, snaps
// and attaches with the same makers that Reshape later runs on an object. A drag goes through
// DoSnap in two passes that share gDrag; the second asks DravikQ5ShoeRackPlace, which resizes the
// rack, may move the point and accepts or refuses it. FrameBoxes is the one source of the frame's
// measures, for both the plan drawing and the 3D body.
ZR_SOURCE_NAME("dravik/q5/class/snapper/shoerack");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "ShoeRack";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

// One state serves all racks, so it carries a single drag from the first pass of DoSnap to the
// second.
Q5DragState gDrag {};

template <class Fn> Fn Parent(int32_t slot)
{
    // The class named here must stay the base that InitShoeRackClass passes on; otherwise an
    // overriding slot would chain to a class the rack does not derive from.
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

rgb FrameRgb(const Snapper* obj)
{
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
}

// Start corner and size along each axis, in the rack's own coordinates.
struct Box {
    double x0, y0, z0, sx, sy, sz;
};
// The frame's pieces in drawing order: cross pieces, rails, posts.
std::vector<Box> FrameBoxes(double w, double d, double h)
{
    // The frame is 0.205 deep and centred on d / 2, and y2 is the back edge less the 0.006 of a
    // rail. With d = 0.383, y1 is 0.089, y2 is 0.288 and the back edge 0.294.
    const double y1 = d / 2 - 0.1025, y2 = d / 2 + 0.0965;
    // The posts start at -0.006 and are h long, so they end at h - 0.006, just where the rails
    // begin; the cross pieces lie on the rails from h upwards.
    return {{0.0375, y1, h, 0.005, 0.205, 0.005},
            {w - 0.0425, y1, h, 0.005, 0.205, 0.005},
            {0.002, y1, h - 0.006, w - 0.004, 0.006, 0.006},
            {0.002, y2, h - 0.006, w - 0.004, 0.006, 0.006},
            {0.002, y1, -0.006, 0.006, 0.006, h},
            {w - 0.008, y1, -0.006, 0.006, 0.006, h},
            {0.002, y2, -0.006, 0.006, 0.006, h},
            {w - 0.008, y2, -0.006, 0.006, 0.006, h}};
}

// Everything is rebuilt from the current properties, so a changed width, depth, height or colour
// shows only after this has run. The existing snap and attach lists are passed in to be reshaped
// in place.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = FrameRgb(obj);
    Graph* second = MakeShoeRackGraph2(nullptr, obj, w, d, h, colour);
    PutObjGraphs(obj, MakeShoeRackGraph(nullptr, obj, w, d, h, colour), second);
    MakeShoeRackSnaps(obj->snap, obj, w, d, h);
    MakeShoeRackAttaches(obj->attach, obj, w, d, h, colour);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* graph = MakeShoeRackFrame(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                     Real(obj, &zcs::height), FrameRgb(obj));
    PutGraphScale(graph, 2.5);
    return graph;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    if (!line || !IsAttachLine(line)) {
        // In the second pass the rack is refused at the point saved in gDrag, in the first at the
        // point just given.
        DravikQ5Refuse(obj, gDrag.second ? gDrag.saved : p);
        return 0;
    }
    // The first pass never snaps: it hands the point and line to DravikQ5FirstPass and returns 0.
    if (!gDrag.second) {
        DravikQ5FirstPass(obj, &gDrag, p, line);
        return 0;
    }
    const PointValue saved = gDrag.saved;
    // A copy, because the placing may move the point along the line; the snap below must use the
    // moved one.
    PointValue q = placement->point;
    if (!DravikQ5ShoeRackPlace(obj, line, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The name must match the one MakeShoeRackAttaches gives its line, or the items on it would
    // not be found.
    return DravikQ5NumberLineItems(obj, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, true, n);
}

void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // For an asking attach the height rises to the underside of the rails: 0.065 - 0.006 = 0.059
    // at the default height.
    if (asking) *z += Real(obj, &zcs::height) - 0.006;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[kDravikLookupKeySize];
    // The key holds the width times 100 as a whole number: 0.65 gives "Sindor ShoeRackW65".
    // Rounding keeps a product just under 65 from becoming 64.
    std::snprintf(key, sizeof key, "Sindor ShoeRackW%d", RoundToInt(Real(obj, &zcs::width) * 100));
    DravikQ5AddArticle(obj, owner, key, list);
}

// The frame's wires as bars in the rack's frame, placed where it hangs.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The negated comparisons also turn away a NaN, which would pass a plain "less than" test.
    if (!(w > 0.05) || !(d > 0) || !(h > 0)) return 0;
    std::vector<Q5Block3D> blocks;
    for (const Box& b : FrameBoxes(w, d, h))
        blocks.push_back(DravikQ5AxisBlock(b.x0, b.y0, b.z0, b.sx, b.sy, b.sz));
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    return DravikQ5Body3D({{blocks, "Chrome"}}, origin, rot);
}

}  // namespace

void DefineShoeRackSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    DefSelectFromOtherPkg(toolboxPkg, kPkg, kName, 4, antiAlias, forceFrame,
                          GetSingleSelectClass());
}

Graph* MakeShoeRackFrame(double w, double d, double h, rgb colour)
{
    Graph* graph = NewGraph();
    Graph* frame = AddSubGraphScaled(graph, 0, 0, 0, 1, &DravikGid::Shelf);
    for (const Box& b : FrameBoxes(w, d, h))
        DravikAddBox(DravikAddGroup(frame, &gd::None), b.x0, b.y0, b.z0, b.sx, b.sy, b.sz, colour,
                     kDravikNoOutline);
    return graph;
}

Graph* MakeShoeRackGraph(void*, Snapper*, double w, double d, double h, rgb colour)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, MakeShoeRackFrame(w, d, h, colour));
    return graph;
}

Graph* MakeShoeRackGraph2(void*, Snapper*, double w, double d, double h, rgb)
{
    Graph* graph = NewGraph();
    Graph* group = DravikAddGroup(graph, &gd::None);
    // Same depth and place as the frame, but over the full width, while the rails stop 0.002 short
    // at each end.
    DravikQ5OutlineBox(group, 0, d / 2 - 0.1025, h - 0.006, w, 0.205, 0.006);
    return graph;
}

Snap* MakeShoeRackSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    const double diff = DravikQ5VertAccSnapDiff(obj);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    // Sits at mid-width on the frame's back edge: (0.325, 0.294, 0.065) before projection for the
    // default sizes.
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Projected(w / 2, d / 2 + 0.1025, h));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, diff, 0, h);
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Projected(w, 0, 0), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    // Only a rack of depth 0.383, the class default, gets this further type.
    if (Same(d, 0.383)) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    PutSnapZGroup(right, &zg::right);
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* MakeShoeRackAttaches(Attach* list, Snapper*, double w, double d, double h, rgb)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* line =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, h),
                   DravikQ5Projected(w, d / 2, h), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : line;
}

int32_t ShoeRackLineFilter(Snapper* obj) { return DravikQ5IsVerticalAcc(obj) ? 1 : 0; }

int32_t ShoeRackClearanceTest(Snapper*, Attach* line, double x, double y)
{
    // The result is inverted: 1 means the clearance check gave zero. A null line gives 0.
    return line && !ShelfClearanceBelowTop(line, MakePoint(x, y)) ? 1 : 0;
}

int32_t DravikQ5ShoeRackPlace(Snapper* rack, Attach* line, PointValue* q)
{
    Snapper* section = line ? DravikGetRef0(line->obj) : nullptr;
    // A line without a section to measure (or an anti-gable) takes no rack.
    if (!rack || !section || !q || DravikQ5IsAntiGable(section)) return 0;
    // Each end on a wall refuses its own line only.
    if (DravikQ5IsWallRefused(section, line, 0)) return 0;
    const double w = Real(section, &zcs::width);
    // Both checks come before the first write, so a refusal up to here leaves the rack unchanged.
    if (!ShoeRackWidthFits(rack, w) || !ShelfDepthNot25(rack, section)) return 0;
    // The rack takes the section's width before a place is sought, since its shape depends on it.
    // A later refusal does not restore the old width.
    if (!Same(Real(rack, &zcs::width), w)) {
        PutRealProp(rack, &zcs::width, w);
        DravikQ5ReshapeDragged(rack);
    }
    // A section 0.52 deep gives 0.1405, any other depth 0.2205. The reshape that follows rebuilds
    // the snaps, which take their difference through DravikQ5VertAccSnapDiff.
    const double diff = Same(Real(section, &zcs::depth), 0.52) ? 0.1405 : 0.2205;
    if (!Same(Real(rack, &DravikQ5Prop::VertAccSnapDiff), diff)) {
        PutRealProp(rack, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(rack);
    }
    if (!DravikQ5FreePlaceOnLine(rack, line, &ShoeRackLineFilter, &ShoeRackClearanceTest, q))
        return 0;
    // Tested last because q may have been moved by the search above; the gable and upright checks
    // must judge the final point.
    return DravikQ5FitsRightGable(line, *q, 0) && DravikQ5IsUprightPosAllowed(rack, *q, line) ? 1
                                                                                              : 0;
}

void InitShoeRackClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "StraighShelfClass", true);
    if (!klass) return;
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const double w = 0.65, d = 0.383, h = 0.065;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    // FrameRgb reads this property back with the opposite cast, so both must keep to a DravikColor
    // pointer.
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, 0.065);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::HasFront, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Sindor");
    const rgb colour = DravikGetStdColorRgb("Chrome");
    // No object exists yet, so the makers get null for it and for the lists, and must go on
    // accepting both.
    PutClassGraphs(klass, MakeShoeRackGraph(nullptr, nullptr, w, d, h, colour),
                   MakeShoeRackGraph2(nullptr, nullptr, w, d, h, colour));
    PutClassSnaps(klass, MakeShoeRackSnaps(nullptr, nullptr, w, d, h), 0.9,
                  MakeShoeRackAttaches(nullptr, nullptr, w, d, h, colour));
    DravikQ5KeepDragState(&gDrag);
}
