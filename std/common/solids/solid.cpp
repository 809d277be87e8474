// What the solids share.
#include "std/common/solids/solid.h"

#include <cmath>
#include <utility>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/ui/popup/measure.h"
#include "std/common/classkit.h"
#include "std/common/parts.h"
#include "std/common/stdsyms.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Smaller differences count as no change when values are stored, and as exactly on the boundary in
// IsSolidUpright.
constexpr double kEps = 1e-10;

namespace sp = StdCommonProp;

// Gets the base handler that the shared enter and drop functions extend. They check it for null
// before calling.
template <class Fn> Fn RadiusCentre(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "RadiusCenterClass", slot);
}

// The output must not be the same array as either input, since it is overwritten while the inputs
// are still being read.
void Multiply(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            out[i][j] = 0;
            for (int k = 0; k < 3; k++) out[i][j] += a[i][k] * b[k][j];
        }
}

// Builds the rotation matrix about axis 0, 1 or 2 (x, y, z) for an angle in radians. It starts
// from the identity and fills the plane of the other two axes, taken in cyclic order: for axis 1,
// a is 2 and b is 0, which gives the sine the right sign for a turn about y.
void Axis(int axis, double angle, double out[3][3])
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out[i][j] = i == j ? 1 : 0;
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    out[a][a] = c;
    out[a][b] = -s;
    out[b][a] = s;
    out[b][b] = c;
}

// Shared by the solids' meshes: made on first use by LocalAutoAxis and released by the quit
// callback.
TextureSpace* gLocalAutoAxis = nullptr;

void FreeLocalAutoAxis() { DeleteTextureSpace(&gLocalAutoAxis); }

// The solids' default texture space, made once.
const TextureSpace* LocalAutoAxis()
{
    if (!gLocalAutoAxis) {
        gLocalAutoAxis = NewTextureSpace("local auto axis", 1);
        // Registered only when the space is made, so repeated calls do not add further callbacks.
        PutQuitCallback(&FreeLocalAutoAxis);
    }
    return gLocalAutoAxis;
}

}  // namespace

// An absent property reads as 0, so a solid without one of its sizes ends up with no mesh.
double SolidReal(const Snapper* solid, EnumSym symbol) { return GetRealPropOrZero(solid, symbol); }

// The surface is put in the class's table before LoadClassSurfaces runs. Class set-up must call
// this before asking for the surface colour.
void DeclareSolidSurface(SnapperClass* klass, const char* surface, const char* label,
                         const char* state)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStdSurface(table, NewSurface(surface, label, kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName(state), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

// Works on the selected object and returns 0 unless it is an instance of the named class. The
// solid becomes the popup's context, which the apply function later gets back, so apply must check
// again that it is still alive.
intptr_t OpenSolidSetup(const char* className, const char* titleKey, SolidArgsFn put,
                        SolidApplyFn apply)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
    Snapper* solid = GetSelectObj();
    if (!klass || !solid || !IsInstanceOf(klass, solid)) return 0;
    ZrWidget window = ZrGetWidgetExact("ZR", "Measurement", "Window");
    if (window && ZrIsPopupVisible(window)) {
        PopupCallArgs* current = FindPopupCallArgs("ZR", "Measurement");
        auto* other = current ? static_cast<Snapper*>(current->context) : nullptr;
        // An open popup is kept only if it belongs to a living solid of the same class. The life
        // check comes before klass is read, as the earlier solid may have gone in the meantime.
        if (!current || !other || !IsFullyAlive(other) || other->klass != solid->klass)
            ZrPopupHide(window);
    }
    PopupCallArgs* args = NewPopupCallArgs(solid);
    // The solid's own fields come first; elevation, lock and title are then added the same way for
    // all kinds.
    put(solid, args);
    PutPopupArgBool(args, "useZ", 1);
    PutPopupArgBool(args, "useLockZ", 1);
    // Shown with the sign turned, so a stored z of -0.5 appears as 0.5 above the floor.
    // StoreSolidPlacement turns it back.
    PutPopupArgReal(args, "z", -SolidReal(solid, &zp::z));
    PutPopupArgBool(args, "lockZ", GetPropOrNil(solid, &zp::LockZ) ? 1 : 0);
    PutPopupArgStr(args, "title", GetRs("StdCommon", titleKey));
    PutPopupCaller("ZR", "Measurement", apply, args);
    OpenMeasurementPopup();
    return RunPopupCallback("ZR", "Measurement");
}

// Callers pass the current value as the fallback, so a key missing from the popup leaves the
// property as it was.
double SolidArg(const PopupCallArgs* args, const char* key, double absent)
{
    const auto* v = static_cast<const double*>(GetPopupArg(args, key));
    return v ? *v : absent;
}

// Marks a change only if the value really differs, which spares a redraw when the popup is
// confirmed untouched. The plan flag chooses between redrawing the plan as well and rebuilding
// only the 3D shape.
void StoreSolidValue(Snapper* solid, EnumSym symbol, double value, bool plan, SolidMarks* marks)
{
    if (std::fabs(value - SolidReal(solid, symbol)) < kEps) return;
    PutRealProp(solid, symbol, value);
    (plan ? marks->plan : marks->threeD) = true;
}

void StoreSolidPlacement(Snapper* solid, const PopupCallArgs* args,
                         std::initializer_list<const char*> rotations, SolidMarks* marks)
{
    // The sign is turned twice: the fallback is given as a height, like the popup's value, and the
    // result goes back to z pointing down.
    StoreSolidValue(solid, &zp::z, -SolidArg(args, "z", -SolidReal(solid, &zp::z)), false, marks);
    for (const char* key : rotations) {
        // The letter at index 8 of a key such as "rotationX" picks the property. Keys must have at
        // least nine characters, and a letter other than X or Y means Z.
        EnumSym symbol = key[8] == 'X' ? &sp::RotateX : key[8] == 'Y' ? &sp::RotateY : &sp::RotateZ;
        StoreSolidValue(solid, symbol, SolidArg(args, key, SolidReal(solid, symbol)), false, marks);
    }
    if (const auto* lock = static_cast<const int32_t*>(GetPopupArg(args, "lockZ"))) {
        const intptr_t now = GetPropOrNil(solid, &zp::LockZ);
        // Compares the two as yes or no, not by value. A lock change sets no mark, so on its own
        // it causes no redraw.
        if ((*lock != 0) != (now != 0)) PutProp(solid, &zp::LockZ, *lock ? 1 : 0);
    }
}

// A plan change reshapes the solid and also renews its 3D shape; a 3D change skips the reshape.
// With no marks the solid is not touched, so it may then be null. The arguments are freed in every
// case and must not be used afterwards.
void FinishSolidApply(Snapper* solid, const SolidMarks& marks, PopupCallArgs* args)
{
    if (marks.plan) RefreshObj(solid, [&] { ReshapeObj(solid); });
    if (marks.plan || marks.threeD) {
        Invalidate3DObj(solid);
        FlushUpdates();
    }
    FreeMeasurementArgs(args);
}

// Each snap is chained to the one before it. With an existing list the same calls run as a reshape
// and that list is returned, so a class should pass the same names in the same order both times.
Snap* BuildRoundSolidSnaps(Snap* list, std::initializer_list<RoundSnap> snaps)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const RoundSnap& r : snaps) {
        last = NewSnapXY("StdCommon", stretch, last, r.x, r.y, r.angle, nullptr, r.name);
        if (!first) first = last;
        if (!r.active) PutSnapActive(last, 0);
        if (r.marker) PutSnapShowSymbol(last, 1);
    }
    return list ? list : first;
}

void SetUpRoundSolidClass(SnapperClass* klass)
{
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    for (auto [symbol, value] : {std::pair<EnumSym, double> {&zcp::radiusExtendDir, 0},
                                 {&zcp::angle1, 0},
                                 {&zcp::angle2, 0}})
        PutRealProp(klass, symbol, value);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
}

Graph* SolidDiscGraph(double radius, rgb colour)
{
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGCircle(graph, 0, 0, radius, &gd::None), colour);
    return graph;
}

// Calls ReshapeObj instead of one class's function, because cone and cylinder share this handler
// and reshape differently.
void EnterRoundSolid(Snapper* solid, PointValue p)
{
    if (auto parent = RadiusCentre<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(solid, p);
    ReshapeObj(solid);
}

// The parent finishes the drop first; only then does the solid take its elevation from what lies
// under p.
void DropRoundSolid(Snapper* solid, PointValue p)
{
    if (auto parent = RadiusCentre<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(solid, p);
    StandOnObjUnder(solid, p);
}

// The opener receives no object: the set-up functions given here find the solid through the
// current selection.
void AddSolidMenuItems(pseq* items, void (*open)())
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, open, nullptr));
}

void AddSolidPart(ItemList* list, const char* component, const char* note)
{
    AddStdComponentItem(list, component, note);
}

// The buffer must have room for 30 characters. The returned text is meant for direct use in a
// format call.
const char* SolidLength(double metres, char* buffer, int withUnit)
{
    return FormatDistUnit(buffer, 30, metres, withUnit);
}

// True for a RotateY from 0 to below 90 degrees and for one above 270, where the far end is higher
// than the base. Exactly 90 or 270, within kEps, counts as lying down, so rounding cannot tip the
// result.
int32_t IsSolidUpright(const Snapper* solid)
{
    const double y = SolidReal(solid, &sp::RotateY);
    return (y < 90 && std::fabs(y - 90) >= kEps) || (y > 270 && std::fabs(y - 270) >= kEps) ? 1 : 0;
}

// Turns a vector without moving it, so it suits directions as well as offsets from the pivot.
Point3Value SolidFrame::Direction(Point3Value v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Takes the offset from the pivot, turns it and adds the origin; the pivot itself therefore lands
// exactly on the origin.
Point3Value SolidFrame::Map(Point3Value p) const
{
    const Point3Value d = Direction({p.x - pivot.x, p.y - pivot.y, p.z - pivot.z});
    return {origin.x + d.x, origin.y + d.y, origin.z + d.z};
}

// Angles are in radians. The matrix is plan * Z * Y * X, so a point is turned about X first, then
// Y, then Z, and last by the solid's rotation in the plan. Changing the order of the products
// changes the shape's pose.
SolidFrame GetSolidFrame(const Snapper* solid, double rotateX, double rotateY, double rotateZ,
                         Point3Value pivot)
{
    double rx[3][3], ry[3][3], rz[3][3], plan[3][3], a[3][3], b[3][3];
    Axis(0, rotateX, rx);
    Axis(1, rotateY, ry);
    Axis(2, rotateZ, rz);
    Axis(2, solid->rot, plan);
    Multiply(ry, rx, a);
    Multiply(rz, a, b);
    SolidFrame frame {};
    Multiply(plan, b, frame.m);
    // The pivot itself stays where the plan puts it.
    const double px = pivot.x * std::cos(solid->rot) - pivot.y * std::sin(solid->rot);
    // Only the plan rotation moves the pivot. For a box 0.7 by 0.5 the pivot is (0.35, 0.25); with
    // a plan rotation of 90 degrees it lies at (-0.25, 0.35) from the solid's position.
    const double py = pivot.x * std::sin(solid->rot) + pivot.y * std::cos(solid->rot);
    frame.origin = {solid->p.x + px, solid->p.y + py, SolidReal(solid, &zp::z) + pivot.z};
    frame.pivot = pivot;
    return frame;
}

// Maps the vertices through the frame and flattens the polygons into a list of sizes and one run
// of indices. A box gives 24 floats, six sizes of 4 and 24 indices; a cone of 32 segments gives 99
// floats, 33 sizes and 128 indices.
Obj3D SolidMesh3D(const SolidFrame& frame, const std::vector<Point3Value>& vertices,
                  const std::vector<std::vector<int32_t>>& polygons)
{
    // Kept from mesh to mesh: gathering builds thousands of them.
    static std::vector<float> positions;
    static std::vector<int32_t> sizes, indices;
    // The buffers still hold the previous mesh and must be emptied first; clearing keeps their
    // memory for reuse.
    positions.clear();
    sizes.clear();
    indices.clear();
    for (const Point3Value& v : vertices) {
        const Point3Value w = frame.Map(v);
        positions.push_back(static_cast<float>(w.x));
        positions.push_back(static_cast<float>(w.y));
        positions.push_back(static_cast<float>(w.z));
    }
    for (const auto& polygon : polygons) {
        sizes.push_back(static_cast<int32_t>(polygon.size()));
        indices.insert(indices.end(), polygon.begin(), polygon.end());
    }
    return PolygonMesh3D(static_cast<int32_t>(sizes.size()), sizes.data(), indices.data(),
                         positions.data());
}

// Passes a missing primitive on as 0, so mesh builders need no check of their own. Otherwise it
// returns the same primitive with its surface and texture applied.
Obj3D DressSolid3D(Snapper* solid, Obj3D primitive, const char* surface)
{
    if (!primitive) return 0;
    ApplySurface(solid, primitive, surface);
    ApplySurfaceTexture(solid, primitive, surface, LocalAutoAxis());
    return primitive;
}
