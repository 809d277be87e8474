// The sphere solid: resting on its lowest point at the elevation z.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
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

// Builds the sphere's plan graphs, handles, article line and 3D body from its stored radius,
// elevation z and surface. InitSphere3DClass puts the functions into the class's slots, and they
// are reached from there. The dialog gets the present radius through PutArgs and brings it back
// through ApplySphere3DSetup, whose marks tell FinishSolidApply what to redraw. Heights grow
// downwards, so a point above the base is found by subtracting from z.
ZR_SOURCE_NAME("std/common/solids/sphere");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kClass = "Sphere3D";
constexpr const char* kSurface = "SolidSphere";

double Real(const Snapper* obj, EnumSym symbol) { return SolidReal(obj, symbol); }

// Serves two calls that must agree on the order of the handles: InitSphere3DClass passes no list
// and gets a new one, ReshapeSphere3D passes the solid's own list to have it placed again. The
// handle for the radius sits on the plan's positive x axis at the sphere's edge; the angle and
// depth handles are inactive.
Snap* SphereSnaps(Snap* list, double radius)
{
    return BuildRoundSolidSnaps(list, {{&zn::center, 0, 0, kPi, false, false},
                                       {&zcn::extendRadius, radius, 0, 0, true, false},
                                       {&zcn::extendAngle1, 0, 0, 0, false, false},
                                       {&zcn::extendAngle2, 0, 0, 0, false, false},
                                       {&zcn::extendDepth, 0, 0, 0, false, false}});
}

void ReshapeSphere3D(Snapper* s)
{
    const double r = Real(s, &zcp::radius);
    const rgb colour = GetSurfaceRGB(s, kSurface);
    // Two separate graphs are built, one for each argument, rather than one graph passed twice.
    PutObjGraphs(s, SolidDiscGraph(r, colour), SolidDiscGraph(r, colour));
    SphereSnaps(s->snap, r);
    MakeCenterDrawAttach(s);
    InvalidateBoundBox(s);
}

// The top lies one diameter above the base: with z 0 and radius 0.25 it is at -0.5.
double Sphere3DTopZ(Snapper* s, PointValue) { return Real(s, &zp::z) - 2 * Real(s, &zcp::radius); }

Graph* Sphere3DToolboxShape(Snapper* s)
{
    // Reshaped first so that the graph copied below shows the present radius and colour; the
    // object's snaps and attach are placed again as well.
    ReshapeSphere3D(s);
    return CopyGraph(GetObjGraph(s));
}

// The bounds are the dialog's own constants; the class's minRadius and maxRadius properties are
// not read here.
void PutArgs(Snapper* s, PopupCallArgs* args)
{
    PutPopupArgBool(args, "useRadius", 1);
    PutPopupArgReal(args, "maxRadius", 5);
    PutPopupArgReal(args, "minRadius", 0.05);
    PutPopupArgReal(args, "radius", Real(s, &zcp::radius));
}

void ApplySphere3DSetup(void* context, PopupCallArgs* args)
{
    auto* s = static_cast<Snapper*>(context);
    SolidMarks marks;
    if (!args->cancelled && s && IsFullyAlive(s)) {
        // The present radius stands in for an absent argument, so that case compares equal and
        // neither stores nor marks anything.
        StoreSolidValue(s, &zcp::radius, SolidArg(args, "radius", Real(s, &zcp::radius)), true,
                        &marks);
        StoreSolidPlacement(s, args, {}, &marks);
    }
    // Reached after a cancel or for a dead solid too, with both marks still false, because this
    // call also frees the arguments.
    FinishSolidApply(s, marks, args);
}

intptr_t OpenSphere3DSetup()
{
    return OpenSolidSetup(kClass, "Sphere3DSetupPopupLabel", &PutArgs, &ApplySphere3DSetup);
}
// Neither the menu command nor the double click passes a solid on: OpenSolidSetup works on the
// selection and is given the class name to check it.
void OpenCommand() { OpenSphere3DSetup(); }
void DoubleClickSphere3D(Snapper*, PointValue) { OpenSphere3DSetup(); }
void AddSphere3DMenuItems(Snapper*, pseq* items, PointValue)
{
    AddSolidMenuItems(items, &OpenCommand);
}

void GetSphere3DParts(Snapper* s, ItemList* list)
{
    char r[30], note[300];
    mSafeSPrintf(note, "%s: %s", GetRs("StdCommon", "Radius"),
                 SolidLength(Real(s, &zcp::radius), r, 1));
    AddSolidPart(list, kClass, note);
}

intptr_t GetSphere3D(Snapper* s, int32_t)
{
    const double r = Real(s, &zcp::radius);
    // A radius of zero or less gives no body.
    if (r <= 0) return 0;
    // The primitive is placed by its centre, one radius above the base: z 0 and radius 0.25 put it
    // at -0.25. No frame is needed, since a sphere has no rotation to show.
    return static_cast<intptr_t>(
        DressSolid3D(s, Sphere3D(s->p.x, s->p.y, Real(s, &zp::z) - r, r), kSurface));
}

}  // namespace

void InitSphere3DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", kClass, parent, nullptr, nullptr);
    SetUpRoundSolidClass(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeSphere3D);
    SetStdSlot(klass, kStdEnter, &EnterRoundSolid);
    SetStdSlot(klass, kStdDrop, &DropRoundSolid);
    SetStdSlot(klass, kStdStandOn3Dz, &Sphere3DTopZ);
    SetStdSlot(klass, kStdClick2, &DoubleClickSphere3D);
    SetStdSlot(klass, kStdGetContextMenu, &AddSphere3DMenuItems);
    SetStdSlot(klass, kStdGetParts, &GetSphere3DParts);
    SetStdSlot(klass, kStdToolboxShape, &Sphere3DToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &GetSphere3D);
    // Its class graphs come before its surface table exists: they take the state's colour.
    const rgb colour = GetSurfaceStateColor("PastelGreen");
    // The 0.25 here and in the snaps repeats the default radius set below; change them together.
    PutClassGraphs(klass, SolidDiscGraph(0.25, colour), SolidDiscGraph(0.25, colour));
    PutClassSnaps(klass, SphereSnaps(nullptr, 0.25), 0.9, MakeCenterDrawAttach(nullptr));
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcp::radius, 0.25},  {&zcs::depth, 0},         {&zcp::minRadius, 0.1},
                       {&zcp::maxRadius, 50}, {&zcp::stepRadius, 0.02}, {&zcs::minDepth, 0},
                       {&zcs::maxDepth, 0},   {&zcs::stepDepth, 0}};
    for (const Default& value : reals) PutRealProp(klass, value.symbol, value.value);
    DeclareSolidSurface(klass, kSurface, "SrfSolidSphere", "PastelGreen");
}
