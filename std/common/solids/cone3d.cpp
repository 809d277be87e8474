// The cone solid: a base of radius "radius" on the elevation z and its apex "height" up its
// axis; RotateY tilts the axis, RotateZ turns it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/item/item.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"

// Registers a cone class whose plan shows only its base, so the radius drives the drawing while
// height and tilt affect just the mesh and the top elevation. ReshapeCone3D turns the stored
// radius into graphs and snaps; the setup popup stores new values and then has the solid redrawn
// through the shared finish step. GetCone3D reads the same properties when the 3D shape is asked
// for. Since z points down, the apex lies at minus the height. Entering and dropping are handled
// by the functions shared between round solids.
ZR_SOURCE_NAME("std/common/solids/cone3d");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
// Number of corners on the base circle, and also the index of the apex, which follows them in the
// vertex list.
constexpr int32_t kSegments = 32;
constexpr const char* kClass = "Cone3D";
constexpr const char* kSurface = "SolidCone";

namespace sp = StdCommonProp;

double Real(const Snapper* obj, EnumSym symbol) { return SolidReal(obj, symbol); }

// The radius snap sits on the rim and moves with the radius; the others stay at the centre. Null
// builds a new chain, while an existing list is reshaped and returned.
Snap* ConeSnaps(Snap* list, double radius)
{
    return BuildRoundSolidSnaps(list, {{&zcn::extendRadius, radius, 0, 0, true, false},
                                       {&zcn::extendAngle1, 0, 0, 0, false, false},
                                       {&zcn::extendAngle2, 0, 0, 0, false, false},
                                       {&zcn::extendDepth, 0, 0, 0, false, false}});
}

// The base and a dot at the apex.
Graph* ConeGraph(double radius, rgb colour)
{
    Graph* graph = SolidDiscGraph(radius, colour);
    Graph* apex = AddGCircle(graph, 0, 0, 0.001, &gd::None);
    SetGraphLineType(apex, 6);
    SetGraphFillColorIndex(apex, 1);
    return graph;
}

// The radius must be stored before this runs. Graphs and snaps are rebuilt from it first, and the
// bound box is invalidated last, once the new outline is in place.
void ReshapeCone3D(Snapper* c)
{
    const double r = Real(c, &zcp::radius);
    const rgb colour = GetSurfaceRGB(c, kSurface);
    PutObjGraphs(c, ConeGraph(r, colour), ConeGraph(r, colour));
    ConeSnaps(c->snap, r);
    MakeCenterDrawAttach(c);
    InvalidateBoundBox(c);
}

// Finds the highest point of the tilted cone, which is the smallest z. That is either the apex, h
// * cos(t) above the base centre, or the raised edge of the base, r * sin(t) above it.
double Cone3DTopZ(Snapper* c, PointValue)
{
    const double t = Real(c, &sp::RotateY) * kDeg;
    const double z0 = Real(c, &zp::z);
    const double side = std::fabs(Real(c, &zcp::radius) * std::sin(t));
    // With z 0, height 0.55 and radius 0.25, a tilt of 0 gives -0.55. At 60 degrees the apex wins,
    // 0.275 against 0.217; at 80 degrees the rim wins, 0.246 against 0.096. Once the cone is not
    // upright the apex is no higher than the base centre, so only the rim counts.
    return IsSolidUpright(c) ? z0 - std::max(std::fabs(Real(c, &zcs::height) * std::cos(t)), side)
                             : z0 - side;
}

// The radius limits are the same as the class's minRadius and maxRadius set in InitCone3DClass;
// keep the two in step.
void PutArgs(Snapper* c, PopupCallArgs* args)
{
    for (const char* flag : {"useHeight", "useRadius", "useRotationY", "useRotationZ"})
        PutPopupArgBool(args, flag, 1);
    PutPopupArgReal(args, "maxHeight", 10);
    PutPopupArgReal(args, "minHeight", 0.1);
    PutPopupArgReal(args, "maxRadius", 5);
    PutPopupArgReal(args, "minRadius", 0.05);
    PutPopupArgReal(args, "height", Real(c, &zcs::height));
    PutPopupArgReal(args, "radius", Real(c, &zcp::radius));
    PutPopupArgReal(args, "rotationY", Real(c, &sp::RotateY));
    PutPopupArgReal(args, "rotationZ", Real(c, &sp::RotateZ));
}

// The radius is stored as a plan change, since it alters the drawn disc, and the height as a 3D
// change, since the plan does not show it. Passing the current value as the fallback means a
// missing argument changes nothing.
void ApplyCone3DSetup(void* context, PopupCallArgs* args)
{
    auto* c = static_cast<Snapper*>(context);
    SolidMarks marks;
    if (!args->cancelled && c && IsFullyAlive(c)) {
        StoreSolidValue(c, &zcp::radius, SolidArg(args, "radius", Real(c, &zcp::radius)), true,
                        &marks);
        StoreSolidValue(c, &zcs::height, SolidArg(args, "height", Real(c, &zcs::height)), false,
                        &marks);
        StoreSolidPlacement(c, args, {"rotationY", "rotationZ"}, &marks);
    }
    // Called after a cancel as well, because it releases the arguments.
    FinishSolidApply(c, marks, args);
}

intptr_t OpenCone3DSetup()
{
    return OpenSolidSetup(kClass, "Cone3DSetupPopupLabel", &PutArgs, &ApplyCone3DSetup);
}
// The menu item needs a function without a result, so this drops the one OpenCone3DSetup returns.
void OpenCommand() { OpenCone3DSetup(); }
void DoubleClickCone3D(Snapper*, PointValue) { OpenCone3DSetup(); }
void AddCone3DMenuItems(Snapper*, pseq* items, PointValue)
{
    AddSolidMenuItems(items, &OpenCommand);
}

void GetCone3DParts(Snapper* c, ItemList* list)
{
    // Two length buffers are needed because both texts are in use during the one format call.
    char r[30], h[30], note[300];
    mSafeSPrintf(note, "%s: %s, %s: %s", GetRs("StdCommon", "Radius"),
                 SolidLength(Real(c, &zcp::radius), r, 1), GetRs("StdCommon", "Height"),
                 SolidLength(Real(c, &zcs::height), h, 1));
    AddSolidPart(list, kClass, note);
}

// The base polygon and a fan of triangles to the apex.
intptr_t GetCone3D(Snapper* c, int32_t)
{
    const double r = Real(c, &zcp::radius), h = Real(c, &zcs::height);
    // Without a positive radius and height there is no solid, and 0 stands for no mesh.
    if (r <= 0 || h <= 0) return 0;
    // The pivot is the centre of the base, so that point stays put while the axis tilts and turns.
    // There is no turn about X.
    const SolidFrame frame =
        GetSolidFrame(c, 0, Real(c, &sp::RotateY) * kDeg, Real(c, &sp::RotateZ) * kDeg, {0, 0, 0});
    std::vector<Point3Value> vertices;
    // Vertices 0 to 31 go round the rim in steps of 11.25 degrees; number 8, for example, lies at
    // 90 degrees, at (0, r, 0).
    for (int32_t i = 0; i < kSegments; i++) {
        const double a = 2 * kPi * i / kSegments;
        vertices.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    // Must be added straight after the rim, because the side triangles refer to it by index
    // kSegments.
    vertices.push_back({0, 0, -h});
    std::vector<std::vector<int32_t>> polygons;
    std::vector<int32_t> base;
    for (int32_t i = kSegments - 1; i >= 0; i--) base.push_back(i);
    polygons.push_back(base);
    // The remainder closes the ring: the last triangle uses 31, 32 and 0.
    for (int32_t i = 0; i < kSegments; i++) polygons.push_back({i, kSegments, (i + 1) % kSegments});
    return static_cast<intptr_t>(DressSolid3D(c, SolidMesh3D(frame, vertices, polygons), kSurface));
}

}  // namespace

void InitCone3DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", kClass, parent, nullptr, nullptr);
    // Gives the class the settings shared by round solids before the cone's own slots and defaults
    // are added.
    SetUpRoundSolidClass(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeCone3D);
    SetStdSlot(klass, kStdEnter, &EnterRoundSolid);
    SetStdSlot(klass, kStdDrop, &DropRoundSolid);
    SetStdSlot(klass, kStdStandOn3Dz, &Cone3DTopZ);
    SetStdSlot(klass, kStdClick2, &DoubleClickCone3D);
    SetStdSlot(klass, kStdGetContextMenu, &AddCone3DMenuItems);
    SetStdSlot(klass, kStdGetParts, &GetCone3DParts);
    SetStdSlot(klass, kSlotGet3D, &GetCone3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcs::height, 0.55},    {&zcp::radius, 0.25}, {&zcs::depth, 0},
                       {&zcp::minRadius, 0.05}, {&zcp::maxRadius, 5}, {&zcp::stepRadius, 0.02},
                       {&zcs::minDepth, 0},     {&zcs::maxDepth, 0},  {&zcs::stepDepth, 0},
                       {&sp::RotateY, 0},       {&sp::RotateZ, 0}};
    // Depth and its limits and step are all 0, so the cone's size is described by radius and
    // height alone.
    for (const Default& value : reals) PutRealProp(klass, value.symbol, value.value);
    DeclareSolidSurface(klass, kSurface, "SrfSolidCone", "BrownBeech");
    // The colour can be read only after the surface has been declared on the class. The 0.25 in
    // the next calls repeats the default radius.
    const rgb colour = GetSurfaceRGB(klass, kSurface);
    PutClassGraphs(klass, ConeGraph(0.25, colour), ConeGraph(0.25, colour));
    PutClassSnaps(klass, ConeSnaps(nullptr, 0.25), 0.9, MakeCenterDrawAttach(nullptr));
}
