// The cylinder solid: standing on its base of radius "radius", "height" long along its axis,
// which RotateY tilts from the vertical and RotateZ turns.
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

// Registers a cylinder class drawn in plan as a disc of its radius, with the length kept in the
// height property. Reshaping rebuilds the disc and the snaps from the radius, and the setup popup
// writes radius, length, tilt and elevation back through the shared store functions. The mesh is
// made from just two mapped points, the centres of the ends, so the tilt is already contained in
// them. With z pointing down, the far end lies at minus the height before turning.
ZR_SOURCE_NAME("std/common/solids/cylinder");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr const char* kClass = "Cylinder3D";
constexpr const char* kSurface = "SolidCyl";

namespace sp = StdCommonProp;

double Real(const Snapper* obj, EnumSym symbol) { return SolidReal(obj, symbol); }

// Unlike the cone's list, this one begins with a centre snap. The radius snap alone is active and
// shows a marker. A null list builds a new chain; an existing one is reshaped.
Snap* CylinderSnaps(Snap* list, double radius)
{
    return BuildRoundSolidSnaps(list, {{&zn::center, 0, 0, kPi, false, false},
                                       {&zcn::extendRadius, radius, 0, 0, true, true},
                                       {&zcn::extendAngle1, 0, 0, 0, false, false},
                                       {&zcn::extendAngle2, 0, 0, 0, false, false},
                                       {&zcn::extendDepth, 0, 0, 0, false, false}});
}

// Depends on the radius already being stored. Two discs are built because PutObjGraphs is given
// two graphs, and the bound box is invalidated after the outline has changed.
void ReshapeCylinder3D(Snapper* c)
{
    const double r = Real(c, &zcp::radius);
    const rgb colour = GetSurfaceRGB(c, kSurface);
    PutObjGraphs(c, SolidDiscGraph(r, colour), SolidDiscGraph(r, colour));
    CylinderSnaps(c->snap, r);
    MakeCenterDrawAttach(c);
    InvalidateBoundBox(c);
}

// Returns the z of the highest point, for objects that stand on the cylinder. The edge of a tilted
// disc rises r * sin(t) above its centre.
double Cylinder3DTopZ(Snapper* c, PointValue)
{
    const double t = Real(c, &sp::RotateY) * kDeg;
    const double z0 = Real(c, &zp::z);
    const double side = std::fabs(Real(c, &zcp::radius) * std::sin(t));
    // While upright, the far end is the higher one, so its centre's rise and its rim's rise add
    // up. With z 0, height 0.75 and radius 0.25, a tilt of 60 degrees gives -(0.375 + 0.217),
    // about -0.592. Otherwise the base end is at least as high and only its rim counts.
    return IsSolidUpright(c) ? z0 - std::fabs(Real(c, &zcs::height) * std::cos(t)) - side
                             : z0 - side;
}

// The popup's length is the height property here; ApplyCylinder3DSetup reads it back under the
// same key. The radius limits repeat the class's own.
void PutArgs(Snapper* c, PopupCallArgs* args)
{
    for (const char* flag : {"useLength", "useRadius", "useRotationY", "useRotationZ"})
        PutPopupArgBool(args, flag, 1);
    PutPopupArgReal(args, "maxLength", 10);
    PutPopupArgReal(args, "minLength", 0.1);
    PutPopupArgReal(args, "maxRadius", 5);
    PutPopupArgReal(args, "minRadius", 0.05);
    PutPopupArgReal(args, "length", Real(c, &zcs::height));
    PutPopupArgReal(args, "radius", Real(c, &zcp::radius));
    PutPopupArgReal(args, "rotationY", Real(c, &sp::RotateY));
    PutPopupArgReal(args, "rotationZ", Real(c, &sp::RotateZ));
}

// Only the radius marks the plan as changed, since the disc depends on nothing else that is stored
// here. Length, tilt and elevation mark the 3D shape. A cancelled popup or a solid that is no
// longer alive stores nothing.
void ApplyCylinder3DSetup(void* context, PopupCallArgs* args)
{
    auto* c = static_cast<Snapper*>(context);
    SolidMarks marks;
    if (!args->cancelled && c && IsFullyAlive(c)) {
        StoreSolidValue(c, &zcp::radius, SolidArg(args, "radius", Real(c, &zcp::radius)), true,
                        &marks);
        StoreSolidValue(c, &zcs::height, SolidArg(args, "length", Real(c, &zcs::height)), false,
                        &marks);
        StoreSolidPlacement(c, args, {"rotationY", "rotationZ"}, &marks);
    }
    // Outside the condition on purpose of cleanup: the arguments are freed whether or not anything
    // was stored.
    FinishSolidApply(c, marks, args);
}

intptr_t OpenCylinder3DSetup()
{
    return OpenSolidSetup(kClass, "Cylinder3DSetupPopupLabel", &PutArgs, &ApplyCylinder3DSetup);
}
// Adapts the opener to the menu's signature by dropping its result.
void OpenCommand() { OpenCylinder3DSetup(); }
void DoubleClickCylinder3D(Snapper*, PointValue) { OpenCylinder3DSetup(); }
void AddCylinder3DMenuItems(Snapper*, pseq* items, PointValue)
{
    AddSolidMenuItems(items, &OpenCommand);
}

void GetCylinder3DParts(Snapper* c, ItemList* list)
{
    // Each length needs its own buffer, as both are read in the same format call; 30 is the size
    // SolidLength assumes.
    char r[30], l[30], note[300];
    mSafeSPrintf(note, "%s: %s, %s: %s", GetRs("StdCommon", "Radius"),
                 SolidLength(Real(c, &zcp::radius), r, 1), GetRs("StdCommon", "Length"),
                 SolidLength(Real(c, &zcs::height), l, 1));
    AddSolidPart(list, kClass, note);
}

// Closed at both ends, from the base up its axis.
intptr_t GetCylinder3D(Snapper* c, int32_t)
{
    const double r = Real(c, &zcp::radius), h = Real(c, &zcs::height);
    // Returns 0, meaning no mesh, unless both radius and height are positive.
    if (r <= 0 || h <= 0) return 0;
    // Angles are converted from degrees here because GetSolidFrame works in radians. The pivot is
    // the base centre, so tilting does not move it.
    const SolidFrame frame =
        GetSolidFrame(c, 0, Real(c, &sp::RotateY) * kDeg, Real(c, &sp::RotateZ) * kDeg, {0, 0, 0});
    // The base maps to the solid's own position and elevation. With a tilt of 90 degrees, no other
    // turn and height 0.75, the top maps to 0.75 towards negative x at the same z, and the
    // cylinder lies flat.
    const Point3Value base = frame.Map({0, 0, 0}), top = frame.Map({0, 0, -h});
    return static_cast<intptr_t>(
        DressSolid3D(c, ClosedCyl3D(base.x, base.y, base.z, top.x, top.y, top.z, r), kSurface));
}

}  // namespace

void InitCylinder3DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", kClass, parent, nullptr, nullptr);
    // Brings in the settings common to round solids, before the slots and defaults that belong to
    // the cylinder.
    SetUpRoundSolidClass(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeCylinder3D);
    SetStdSlot(klass, kStdEnter, &EnterRoundSolid);
    SetStdSlot(klass, kStdDrop, &DropRoundSolid);
    SetStdSlot(klass, kStdStandOn3Dz, &Cylinder3DTopZ);
    SetStdSlot(klass, kStdClick2, &DoubleClickCylinder3D);
    SetStdSlot(klass, kStdGetContextMenu, &AddCylinder3DMenuItems);
    SetStdSlot(klass, kStdGetParts, &GetCylinder3DParts);
    SetStdSlot(klass, kSlotGet3D, &GetCylinder3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcs::height, 0.75},    {&zcp::radius, 0.25}, {&zcs::depth, 0},
                       {&zcp::minRadius, 0.05}, {&zcp::maxRadius, 5}, {&zcp::stepRadius, 0.02},
                       {&sp::RotateY, 0},       {&sp::RotateZ, 0}};
    for (const Default& value : reals) PutRealProp(klass, value.symbol, value.value);
    DeclareSolidSurface(klass, kSurface, "SrfSolidCyl", "PastelRed");
    // Must follow the surface declaration, which is where the class gets its colour. The 0.25 used
    // below has to agree with the default radius above.
    const rgb colour = GetSurfaceRGB(klass, kSurface);
    PutClassGraphs(klass, SolidDiscGraph(0.25, colour), SolidDiscGraph(0.25, colour));
    PutClassSnaps(klass, CylinderSnaps(nullptr, 0.25), 0.9, MakeCenterDrawAttach(nullptr));
}
