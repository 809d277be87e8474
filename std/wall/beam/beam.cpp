// Ceiling beams.
#include "std/wall/beam/beam.h"

#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/wall/body3dslot.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

namespace {

// Registers a beam class derived from RectCenterClass and supplies its slots. One table of end
// points drives both the snaps and the attaches, so the two agree when a beam is built and when
// Reshape runs on it. Snapping onto an attach copies a height from the object behind it into the
// beam before SnapToAttach is called. The 3D slot reads the beam's size, height and z afresh,
// makes a box mesh from them and passes it to MakeWallMesh3D. DefineBeamClass looks its parent up
// by name, so the parent class has to be defined first.
constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "StdCommonWall";

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    PutObjGraphs(obj, BuildBeamGraph(w, d), BuildBeamGraph(w, d));
    // The builders return the list they are given, so the results of this call and the next can be
    // dropped here.
    BuildBeamSnaps(obj->snap, w, d);
    BuildBeamAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

int32_t DoSnap(Snapper* beam, PointValue, const SnapAngle* placement)
{
    Attach* attach = placement->attach;
    if (attach && attach->obj) {
        // Reshape reads width and depth but not height: the new height takes effect in
        // GetBeamBody, the next time the 3D body is made. Without an attach, or when the attach
        // has no object, the beam keeps the height it had.
        PutRealProp(beam, &zcs::height, GetBeamHeightFromWall(attach->obj));
        AnimateReshaped(beam);
        ReshapeObj(beam);
    }
    return SnapToAttach(beam, placement->snap, attach, placement->angle, placement->point);
}

int32_t VerifyLoad(Snapper* obj, int32_t version)
{
    static const EnumSym kReals[] = {&zcs::width, &zcs::depth, &zcs::height};
    // The count must follow the length of kReals. A failed check ends the load with 0 before the
    // parent class is asked.
    if (!CheckFiniteOnLoad(obj, "Beam", obj->p, obj->rot, kReals, 3)) return 0;
    auto parent = reinterpret_cast<int32_t (*)(Snapper*, int32_t)>(
        ClassSlots(static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass")))[kStdVerifyLoad]);
    // An empty parent slot counts as success.
    return parent ? parent(obj, version) : 1;
}

struct End {
    EnumSym name, group, type;
    bool right;
    double angle;
};
// Each end is listed twice at the same point, once per line type. The angles point out of the
// beam: kPi at x = 0 and 0 at x = width.
const End kEnds[] = {
    {&zn::left, &zg::left, &zt::WallUpLine, false, kPi},
    {&zn::left, &zg::left, &zt::WallDownLine, false, kPi},
    {&zn::right, &zg::right, &zt::WallUpLine, true, 0},
    {&zn::right, &zg::right, &zt::WallDownLine, true, 0},
};

}  // namespace

Graph* BuildBeamGraph(double width, double depth)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, width, depth, &gd::None);
    return g;
}

Snap* BuildBeamSnaps(Snap* list, double width, double depth)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    Snap* first = nullptr;
    Snap* s = nullptr;
    for (const End& e : kEnds) {
        // The previous snap is passed in as the one to follow, with null for the first, and the
        // first is kept as the head to return for a new list.
        s = NewSnapXY(kPkg, handle, s, e.right ? width : 0, depth / 2, e.angle, e.type, e.name);
        PutSnapZGroup(s, e.group);
        if (!first) first = s;
    }
    return list ? list : first;
}

Attach* BuildBeamAttaches(Attach* list, double width, double depth)
{
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const End& e : kEnds) {
        const double x = e.right ? width : 0;
        a = AttachPointXY(a, e.name, x, depth / 2, e.type);
        // Angle attaches are added only when a new list is built; a reshape goes over the points
        // and their groups.
        if (!list) AttachAngleXY(a, x, depth / 2, e.angle, e.type);
        PutAttachZGroup(a, e.group);
        if (!first) first = a;
    }
    if (list) EndAttachReshape();
    return list ? list : first;
}

double GetBeamHeightFromWall(const Snapper* wall)
{
    // The left height is used whichever end of the wall the beam meets, so a wall with a sloping
    // top gives one height along its whole length.
    if (HasProp(wall, &zp::WallLeftHeight)) return Real(wall, &zp::WallLeftHeight);
    return Real(wall, &zcs::height);
}

WallMesh GetBeamBody(Snapper* beam)
{
    if (IsLeftOutOf3D(beam)) return {};
    const double w = Real(beam, &zcs::width), d = Real(beam, &zcs::depth);
    // The z property counts downward, hence the minus sign. With z 0, height 5 and depth 0.1 the
    // box runs from 4.9 up to 5.
    const double top = -Real(beam, &zp::z) + Real(beam, &zcs::height);
    // Written as a negated comparison so that a NaN size also gives an empty mesh, which GetBeam3D
    // turns into 0.
    if (!(w > 0) || !(d > 0)) return {};
    return BuildBoxBody(0, 0, w, d, top - d, top);
}

intptr_t GetBeam3D(Snapper* beam, int32_t)
{
    return MakeWallMesh3D(beam, GetBeamBody(beam), "Beam");
}

void DefineBeamClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Beam", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kWallSlotGet3D, &GetBeam3D);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 2},
        {&zcs::depth, 0.1},
        {&zcs::height, 5},
        {&zcs::minWidth, 2},
        {&zcs::maxWidth, 50},
        {&zcs::stepWidth, 0.1},
        {&zcs::minDepth, 0.05},
        {&zcs::maxDepth, 0.5},
        {&zcs::stepDepth, 0.01},
        {&zcs::minHeight, 0.5},
        {&zcs::maxHeight, 20},
        {&zcs::stepHeight, 0.1},
        {&StdWallProp::beamRaising, 2},
        {&StdWallProp::beamStepRaising, 0.1},
        {&StdWallProp::beamMinRaising, 0},
    };
    for (const Default& d : reals) PutRealProp(klass, d.symbol, d.value);
    // These sizes repeat the width and depth defaults above; change them together, or the class's
    // graphs, snaps and attaches no longer fit a beam of default size.
    PutClassGraphs(klass, BuildBeamGraph(2, 0.1), BuildBeamGraph(2, 0.1));
    PutClassSnaps(klass, BuildBeamSnaps(nullptr, 2, 0.1), 0.9, BuildBeamAttaches(nullptr, 2, 0.1));
}
