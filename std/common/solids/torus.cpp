// The torus solid: a ring of centre-line radius "radius" and tube diameter "depth", lying on the
// elevation z; RotateY tilts its axis, RotateZ turns it.
#include <cmath>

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
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"

// Draws the torus in plan, opens its dialog and builds its tilted 3D body. The solid stores the
// ring's centre-line radius and the tube's diameter, whereas the dialog and the article line speak
// of inner and outer radius. PutArgs converts one way, as radius minus and plus half the depth,
// and ApplyTorus3DSetup converts back through TorusFromRadii. InitTorus3DClass fills the slots and
// defaults, and must declare the surface before it asks for the class's colour.
ZR_SOURCE_NAME("std/common/solids/torus");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kEps = 1e-10;
constexpr const char* kClass = "Torus3D";
constexpr const char* kSurface = "SolidTorus";

namespace sp = StdCommonProp;

double Real(const Snapper* obj, EnumSym symbol) { return SolidReal(obj, symbol); }

// The outer radius is pulled on the positive x axis, the inner one on the negative. With radius
// 0.2 and depth 0.1 the handles stand at 0.25 and -0.15. The last three entries are inactive, and
// the order has to stay the same, since a present list is placed again in that order.
Snap* TorusSnaps(Snap* list, double radius, double depth)
{
    return BuildRoundSolidSnaps(list, {{&zcn::extendRadius, radius + depth / 2, 0, 0, true, true},
                                       {&zcn::extendDepth, -(radius - depth / 2), 0, 0, true, true},
                                       {&zcn::extendAngle1, 0, 0, 0, false, false},
                                       {&zcn::extendAngle2, 0, 0, 0, false, false},
                                       {&zcn::extendDepth, 0, 0, 0, false, false}});
}

// A filled ring and a cover over the seam it leaves at angle 0.
Graph* TorusGraph(double radius, double depth, rgb colour)
{
    Graph* graph = NewGraph();
    const double in = radius - depth / 2, out = radius + depth / 2;
    // The arc stops 0.01 degree short of a full turn, at 359.99 degrees, which leaves the seam.
    SetGraphFillColor(AddGArc2(graph, 0, 0, in, out, 0, 6.283010774254388, &gd::None), colour);
    // The cover starts at 359 degrees and is slightly narrower than the ring, so that it stays
    // within both edges: for radii 0.15 and 0.25 it runs from 0.1515 to 0.249975.
    Graph* cover = AddGArc2(graph, 0, 0, 1.01 * in, 0.9999 * out, 6.265732014659642,
                            0.017453292519943295, &gd::None);
    SetGraphFillColor(cover, colour);
    SetGraphLineType(cover, 0);
    return graph;
}

void ReshapeTorus3D(Snapper* t)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    const rgb colour = GetSurfaceRGB(t, kSurface);
    PutObjGraphs(t, TorusGraph(r, d, colour), TorusGraph(r, d, colour));
    TorusSnaps(t->snap, r, d);
    MakeCenterDrawAttach(t);
    InvalidateBoundBox(t);
}

// The ring turns about its own centre, half a tube above the base, so a tilt raises one side by
// radius times the sine. With z 0, radius 0.2 and depth 0.1 the top is at -0.1 when flat and at
// -0.3 at 90 degrees. The absolute value makes tilts to either side count alike.
double Torus3DTopZ(Snapper* t, PointValue)
{
    const double theta = Real(t, &sp::RotateY) * kDeg;
    return (Real(t, &zp::z) - Real(t, &zcs::depth)) -
           std::fabs(Real(t, &zcp::radius) * std::sin(theta));
}

Graph* Torus3DToolboxShape(Snapper* t)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGCircle(graph, 0, 0, r + d / 2, &gd::None), GetSurfaceRGB(t, kSurface));
    // Added after the outer disc so that it covers the middle; the hole is a second disc in colour
    // index 2, not a gap as in TorusGraph.
    SetGraphFillColorIndex(AddGCircle(graph, 0, 0, r - d / 2, &gd::None), 2);
    return graph;
}

// Just the two outlines, with no fill and no surface lookup.
Graph* Torus3DAnimateShape(Snapper* t)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    Graph* graph = NewGraph();
    AddGCircle(graph, 0, 0, r + d / 2, &gd::None);
    AddGCircle(graph, 0, 0, r - d / 2, &gd::None);
    return graph;
}

void PutArgs(Snapper* t, PopupCallArgs* args)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    for (const char* flag : {"useRadiusIn", "useRadiusOut", "useRotationY", "useRotationZ"})
        PutPopupArgBool(args, flag, 1);
    for (const char* bound : {"maxRadiusIn", "maxRadiusOut"}) PutPopupArgReal(args, bound, 5);
    for (const char* bound : {"minRadiusIn", "minRadiusOut"}) PutPopupArgReal(args, bound, 0.05);
    // For radius 0.2 and depth 0.1 the dialog shows 0.15 and 0.25.
    PutPopupArgReal(args, "radiusIn", r - d / 2);
    PutPopupArgReal(args, "radiusOut", r + d / 2);
    PutPopupArgReal(args, "rotationY", Real(t, &sp::RotateY));
    PutPopupArgReal(args, "rotationZ", Real(t, &sp::RotateZ));
}

void ApplyTorus3DSetup(void* context, PopupCallArgs* args)
{
    auto* t = static_cast<Snapper*>(context);
    SolidMarks marks;
    if (!args->cancelled && t && IsFullyAlive(t)) {
        // Both old values are read before anything is stored, as each of the dialog's radii
        // depends on the two together.
        const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
        double radius = 0, depth = 0;
        // Changing one radius moves both stored values: inner 0.15 kept and outer raised from 0.25
        // to 0.35 gives depth 0.2 and radius 0.25. Untouched radii convert back to the stored
        // values, within the tolerance of StoreSolidValue, so nothing is marked.
        TorusFromRadii(SolidArg(args, "radiusIn", r - d / 2),
                       SolidArg(args, "radiusOut", r + d / 2), &radius, &depth);
        StoreSolidValue(t, &zcs::depth, depth, true, &marks);
        StoreSolidValue(t, &zcp::radius, radius, true, &marks);
        StoreSolidPlacement(t, args, {"rotationY", "rotationZ"}, &marks);
    }
    // Also runs after a cancel, with empty marks, to free the arguments.
    FinishSolidApply(t, marks, args);
}

intptr_t OpenTorus3DSetup()
{
    return OpenSolidSetup(kClass, "Torus3DSetupPopupLabel", &PutArgs, &ApplyTorus3DSetup);
}
void OpenCommand() { OpenTorus3DSetup(); }
void DoubleClickTorus3D(Snapper*, PointValue) { OpenTorus3DSetup(); }
void AddTorus3DMenuItems(Snapper*, pseq* items, PointValue)
{
    AddSolidMenuItems(items, &OpenCommand);
}

void GetTorus3DParts(Snapper* t, ItemList* list)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    char in[30], out[30], note[300];
    mSafeSPrintf(note, "%s %s, %s %s", GetRs("StdCommon", "RadiusStretchR1"),
                 SolidLength(r - d / 2, in, 1), GetRs("StdCommon", "RadiusStretchR2"),
                 SolidLength(r + d / 2, out, 1));
    AddSolidPart(list, kClass, note);
}

// Resting on the floor: its centre half a tube above the elevation.
intptr_t GetTorus3D(Snapper* t, int32_t)
{
    const double r = Real(t, &zcp::radius), d = Real(t, &zcs::depth);
    // Without a ring or a tube there is no body.
    if (r <= 0 || d <= 0) return 0;
    // The pivot is the tube's centre height, so the tilt and turn leave the ring's centre where it
    // is and change its axis only.
    const SolidFrame frame = GetSolidFrame(t, 0, Real(t, &sp::RotateY) * kDeg,
                                           Real(t, &sp::RotateZ) * kDeg, {0, 0, -d / 2});
    const Point3Value c = frame.Map({0, 0, -d / 2});
    // Local z points down, so -1 is the upward axis of the untilted ring.
    const Point3Value axis = frame.Direction({0, 0, -1});
    // The primitive takes the tube's radius, hence half the stored diameter.
    return static_cast<intptr_t>(
        DressSolid3D(t, Torus3D(c.x, c.y, c.z, axis.x, axis.y, axis.z, r, d / 2), kSurface));
}

}  // namespace

void TorusFromRadii(double in, double out, double* radius, double* depth)
{
    if (in > out || std::fabs(in - out) < kEps) {
        // From 0.052 on the outer radius wins: inner 0.3 and outer 0.2 become 0.199 and 0.2. The
        // inner one then is at least 0.051, above the dialog's minimum of 0.05. Below that the
        // inner radius wins: 0.05 and 0.05 become 0.05 and 0.051.
        if (out > 0.052 || std::fabs(out - 0.052) < kEps)
            in = out - 0.001;
        else
            out = in + 0.001;  // the outer radius never stays inside the inner one
    }
    *depth = out - in;
    *radius = out - *depth / 2;
}

void InitTorus3DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", kClass, parent, nullptr, nullptr);
    SetUpRoundSolidClass(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeTorus3D);
    SetStdSlot(klass, kStdEnter, &EnterRoundSolid);
    SetStdSlot(klass, kStdDrop, &DropRoundSolid);
    SetStdSlot(klass, kStdStandOn3Dz, &Torus3DTopZ);
    SetStdSlot(klass, kStdClick2, &DoubleClickTorus3D);
    SetStdSlot(klass, kStdGetContextMenu, &AddTorus3DMenuItems);
    SetStdSlot(klass, kStdGetParts, &GetTorus3DParts);
    SetStdSlot(klass, kStdToolboxShape, &Torus3DToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &Torus3DAnimateShape);
    SetStdSlot(klass, kSlotGet3D, &GetTorus3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcp::radius, 0.2},  {&zcs::depth, 0.1},       {&zcp::minRadius, 0.05},
                       {&zcp::maxRadius, 5}, {&zcp::stepRadius, 0.02}, {&zcs::minDepth, 0.05},
                       {&zcs::maxDepth, 2},  {&zcs::stepDepth, 0.001}, {&sp::RotateY, 0},
                       {&sp::RotateZ, 0}};
    for (const Default& value : reals) PutRealProp(klass, value.symbol, value.value);
    DeclareSolidSurface(klass, kSurface, "SrfSolidTorus", "PastelYellow");
    const rgb colour = GetSurfaceRGB(klass, kSurface);
    // The numbers repeat the default radius and depth from the table above and have to follow
    // them.
    PutClassGraphs(klass, TorusGraph(0.2, 0.1, colour), TorusGraph(0.2, 0.1, colour));
    PutClassSnaps(klass, TorusSnaps(nullptr, 0.2, 0.1), 0.9, MakeCenterDrawAttach(nullptr));
}
