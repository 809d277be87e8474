// The box solid: a block placed by its corner, which stacks on other boxes (the stack drawn from
// the bottom box up), follows a slope it is connected to, and looks for a free place among the
// boxes on a line attach.
#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/item/item.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"

// Registers a class of rectangular block and supplies the functions that its slots point to. A
// size change runs through ReshapeBox3D, which rebuilds the plan graphs, snaps and attaches from
// the width and depth properties; the height matters only to the elevation, the parts note and the
// mesh. Stacking rests on two connections of the same name: a box's left snap leads to what
// carries it, and its left attach to the box on top. Elevations are stored with z pointing down,
// so a higher top has a smaller z. InitBox3DClass has to run before boxes can be made, and the
// shared popup, surface and mesh work is left to the solid helpers.
ZR_SOURCE_NAME("std/common/solids/box");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr const char* kClass = "Box3D";
constexpr const char* kSurface = "SolidBox";

namespace sp = StdCommonProp;

// Set by InitBox3DClass, or looked up by IsBox3D on its first call if it is still null.
SnapperClass* gBox = nullptr;

// Fetches the base class's own handler, so that an override here can run it first and then add to
// it. The callers test the result for null before calling.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return SolidReal(obj, symbol); }

// Takes the colour from the holder, which may be a box or the class itself; for the class, the
// surface must already be declared.
Graph* BoxGraph(const PropertyHolder* holder, double w, double d)
{
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGRect(graph, 0, 0, w, d, &gd::None), GetSurfaceRGB(holder, kSurface));
    return graph;
}

// Serves two uses. With a null list it chains new snaps and returns the first; with an existing
// list it opens a reshape, runs the same table over it and returns that list. Keep the names and
// their order the same for both uses.
Snap* BuildBox3DSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    // Positions are in the box's own plan, with the corner at 0,0 and angles in radians. The left
    // snap sits in the middle of the left edge and shares its type with the left attach of
    // BuildBox3DAttaches, which is how one box connects to another.
    struct Handle {
        zname* name;
        double x, y, angle;
        snaptype* type;
    } const handles[] = {{&zn::left, 0, d / 2, kPi, &StdCommonSnap::SolidBox},
                         {&zn::right, w, d / 2, 0, nullptr},
                         {&zn::up, w / 2, 0, 4.71238898038469, nullptr},
                         {&zn::down, w / 2, d, kPi / 2, nullptr},
                         {&zn::center, 0, 0, 0, nullptr},
                         {&zn::center2, w / 2, d / 2, kPi, &StdCommonSnap::TrpAccessories}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Handle& h : handles) {
        last = NewSnapXY("StdCommon", stretch, last, h.x, h.y, h.angle, h.type, h.name);
        if (!first) first = last;
        // The corner snap is switched off but stays in the list, so it can still be found by name.
        if (h.name == &zn::center) PutSnapActive(last, 0);
        if (h.name == &zn::center2) PutSnapZGroup(last, &zg::center);
    }
    return list ? list : first;
}

// The left attach carries both a point and an angle at the same spot, 0.005 inside the left edge
// at half the depth. The drawing attaches hang behind it, so the left one stays the head of the
// chain.
Attach* BuildBox3DAttaches(double w, double d)
{
    Attach* left = AttachPointXY(nullptr, &zn::left, 0.005, d / 2, &StdCommonSnap::SolidBox);
    AttachAngleXY(left, 0.005, d / 2, 0, &StdCommonSnap::SolidBox);
    left->next = MakeDrawAttaches(0, w, d);
    return left;
}

// Reads the sizes from the properties, so a new width or depth must be stored before this runs.
// The results of the two builders are ignored because they work on the lists the box already has.
void ReshapeBox3D(Snapper* box)
{
    const double w = Real(box, &zcs::width), d = Real(box, &zcs::depth);
    PutObjGraphs(box, BoxGraph(box, w, d), BoxGraph(box, w, d));
    BuildBox3DSnaps(box->snap, w, d);
    // The builder's calls must lie between Begin and End to act on the existing attaches instead
    // of making a new chain.
    if (box->attach) {
        BeginAttachReshape(box->attach);
        BuildBox3DAttaches(w, d);
        EndAttachReshape();
    }
    InvalidateBoundBox(box);
}

// The parent runs first, so the reshape sees whatever properties it has set.
void EnterBox3D(Snapper* box, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(box, p);
    ReshapeBox3D(box);
}

void StateChanged(Snapper* box) { UpdateBox3DElevation(box); }

// The support is looked up at the middle of the box, since p need not lie there, and before the
// parent's drop runs. The stack is renumbered only if the support is itself a box.
void DropBox3D(Snapper* box, PointValue p)
{
    Snapper* under = StandOnObjUnder(box, GetSnapGlobalPos(box, &zn::center2));
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(box, p);
    if (under && IsBox3D(under)) OrderBox3DStack(box);
}

// Returns 0 when there is no attach to snap to or no room on it. Otherwise it snaps at the free
// position found, which may differ from the point first proposed.
int32_t SnapBox3D(Snapper* box, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) return 0;
    int32_t noRoom = 0;
    // Starts as the proposed point; FindFreeAttachPos receives its address and can move it. The
    // predicate passed along makes boxes the objects that count as neighbours.
    PointValue at = placement->point;
    FindFreeAttachPos(
        box, attach, placement->point, [](Snapper* o) { return IsBox3D(o); }, nullptr, 4, 0,
        &noRoom, &at);
    // A full line is reported through the box's own refusal handler, if it has one, before giving
    // up.
    if (noRoom) {
        if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(box, kStdDontSnap))
            dontSnap(box, p);
        return 0;
    }
    return SnapToAttach(box, placement->snap, attach, placement->angle, at);
}

void AnimateBox3DWidth(Snapper* box, PointValue at, double width)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdAnimateWidth))
        parent(box, at, width);
    // The width is read back after the parent has run instead of trusting the argument. Both
    // thicknesses are kept at half of it, so 0.7 gives 0.35 on each side, as in the class
    // defaults.
    const double half = Real(box, &zcs::width) / 2;
    PutRealProp(box, &zcs::UpThick, half);
    PutRealProp(box, &zcs::DownThick, half);
}

// Objects dropped on a box stand on its top.
double TopZByHeight(Snapper* box, PointValue)
{
    // Up is negative: a box with z at -0.5 and height 0.5 has its top at -1. UpdateBox3DElevation
    // reaches this through the slot when one box stands on another.
    return Real(box, &zp::z) - Real(box, &zcs::height);
}

// The popup's words differ from the properties: its length is the box's width, and its width is
// the box's depth. ApplyBox3DSetup must use the same pairing when it reads the values back.
void PutArgs(Snapper* box, PopupCallArgs* args)
{
    for (const char* flag :
         {"useLength", "useWidth", "useHeight", "useRotationX", "useRotationY", "useRotationZ"})
        PutPopupArgBool(args, flag, 1);
    for (const char* bound : {"maxLength", "maxWidth", "maxHeight"})
        PutPopupArgReal(args, bound, 100);
    for (const char* bound : {"minLength", "minWidth", "minHeight"})
        PutPopupArgReal(args, bound, 0.01);
    PutPopupArgReal(args, "length", Real(box, &zcs::width));
    PutPopupArgReal(args, "width", Real(box, &zcs::depth));
    PutPopupArgReal(args, "height", Real(box, &zcs::height));
    PutPopupArgReal(args, "rotationX", Real(box, &sp::RotateX));
    PutPopupArgReal(args, "rotationY", Real(box, &sp::RotateY));
    PutPopupArgReal(args, "rotationZ", Real(box, &sp::RotateZ));
}

// Width and depth are stored as plan changes because the drawing depends on them, the height as a
// 3D change only. After a cancel, or if the box is gone, nothing is stored and the marks stay as
// they began.
void ApplyBox3DSetup(void* context, PopupCallArgs* args)
{
    auto* box = static_cast<Snapper*>(context);
    SolidMarks marks;
    if (!args->cancelled && box && IsFullyAlive(box)) {
        const double before = Real(box, &zcs::width);
        StoreSolidValue(box, &zcs::width, SolidArg(args, "length", before), true, &marks);
        // Compares the stored width with the one before, using the same tolerance as
        // StoreSolidValue, so the two thicknesses follow only a width that really changed.
        if (std::fabs(Real(box, &zcs::width) - before) >= 1e-10) {
            PutRealProp(box, &zcs::UpThick, Real(box, &zcs::width) / 2);
            PutRealProp(box, &zcs::DownThick, Real(box, &zcs::width) / 2);
        }
        StoreSolidValue(box, &zcs::depth, SolidArg(args, "width", Real(box, &zcs::depth)), true,
                        &marks);
        StoreSolidValue(box, &zcs::height, SolidArg(args, "height", Real(box, &zcs::height)), false,
                        &marks);
        StoreSolidPlacement(box, args, {"rotationX", "rotationY", "rotationZ"}, &marks);
    }
    // Runs on the cancelled path too, since this call is what frees the popup arguments.
    FinishSolidApply(box, marks, args);
}

intptr_t OpenBox3DSetup()
{
    return OpenSolidSetup(kClass, "Box3DSetupPopupLabel", &PutArgs, &ApplyBox3DSetup);
}
// Drops the result, because the menu item takes a function that returns nothing.
void OpenSetupCommand() { OpenBox3DSetup(); }

void DoubleClickBox3D(Snapper*, PointValue) { OpenBox3DSetup(); }

void AddBox3DMenuItems(Snapper*, pseq* items, PointValue)
{
    AddSolidMenuItems(items, &OpenSetupCommand);
}

void GetBox3DParts(Snapper* box, ItemList* list)
{
    // The length buffers hold 30 characters, the size SolidLength passes on. The unit is written
    // once, after the height.
    char w[30], d[30], h[30], note[300];
    SolidLength(Real(box, &zcs::width), w, 0);
    SolidLength(Real(box, &zcs::depth), d, 0);
    SolidLength(Real(box, &zcs::height), h, 1);
    mSafeSPrintf(note, "%sx%sx%s", w, d, h);
    AddSolidPart(list, kClass, note);
}

// The block from its plan rectangle up by its height, turned about the centre of its base.
intptr_t GetBox3D(Snapper* box, int32_t)
{
    const double w = Real(box, &zcs::width), d = Real(box, &zcs::depth),
                 h = Real(box, &zcs::height);
    // A size that is zero, negative or absent gives no mesh, and 0 is returned.
    if (w <= 0 || d <= 0 || h <= 0) return 0;
    // The three Rotate properties are in degrees and are converted here, while VRotY is already in
    // radians because it comes straight from atan. The slope is added to the user's own turn about
    // the same axis, and the pivot is the middle of the base.
    const SolidFrame frame = GetSolidFrame(box, Real(box, &sp::RotateX) * kDeg,
                                           Real(box, &sp::RotateY) * kDeg + Real(box, &sp::VRotY),
                                           Real(box, &sp::RotateZ) * kDeg, {w / 2, d / 2, 0});
    // z points down: the top lies at -h.
    // Both kept from box to box: gathering builds thousands.
    static std::vector<Point3Value> corners;
    // Corners 0 to 3 go round the base, and corner i + 4 lies straight above corner i. The face
    // table below depends on this numbering.
    corners.assign({{0, 0, 0},
                    {w, 0, 0},
                    {w, d, 0},
                    {0, d, 0},
                    {0, 0, -h},
                    {w, 0, -h},
                    {w, d, -h},
                    {0, d, -h}});
    // With z down, each face is listed so that its right-hand normal points out of the block: 0,
    // 1, 2, 3 faces down and 4, 7, 6, 5 faces up.
    static const std::vector<std::vector<int32_t>> faces = {
        {0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    return static_cast<intptr_t>(DressSolid3D(box, SolidMesh3D(frame, corners, faces), kSurface));
}

}  // namespace

// A null object gives 0, so callers can pass the result of a connection lookup directly.
int32_t IsBox3D(const Snapper* obj)
{
    if (!gBox) gBox = static_cast<SnapperClass*>(GetClass("StdCommon", kClass));
    return obj && gBox && IsInstanceOf(gBox, obj) ? 1 : 0;
}

void UpdateBox3DElevation(Snapper* box)
{
    // Cleared first, so a box that has left a slope becomes level again even when nothing is
    // connected now. In that case z keeps its value.
    PutRealProp(box, &sp::VRotY, 0);
    // The left snap, used for stacking, wins over the centre snap when both are connected.
    Snapper* other = GetSnapNameConnect(box, &zn::left);
    if (!other) other = GetSnapNameConnect(box, &zn::center2);
    if (!other) return;
    if (HasProp(other, &sp::LeftTopZ) && HasProp(other, &sp::RightTopZ) &&
        HasProp(other, &zcs::width)) {
        const double L = Real(other, &sp::LeftTopZ), R = Real(other, &sp::RightTopZ);
        const double W = Real(other, &zcs::width), D = Real(other, &zcs::depth);
        if (W <= 0) return;
        // This is the middle of the other object's left edge, from which the distance up the slope
        // is measured.
        const PointValue p0 = TransformObjPos(other, MakePoint(0, D / 2));
        const PointValue p1 = GetSnapGlobalPos(box, &zn::center2);
        const double s = GetDistance(p1, p0);
        // Interpolates the top height at the box's centre and negates it, as z points down. With L
        // = 0, R = 1, W = 4 and the centre 2 along, the height is 0.5, so z becomes -0.5 and the
        // tilt atan(0.25), about 0.245 radians.
        PutRealProp(box, &zp::z, -(L + (R - L) / W * s));
        PutRealProp(box, &sp::VRotY, std::atan((R - L) / W));
        return;
    }
    // Without slope properties, the other object is asked for its top; if it has no such handler,
    // z is left alone.
    if (auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(other, kStdStandOn3Dz))
        PutRealProp(box, &zp::z, standOn(other, MakePoint(0, 0)));
}

// Walks down the left snaps to the lowest box, then up the left attaches, numbering from 1. Three
// stacked boxes get 1, 2 and 3 whichever of them was passed in. Something other than a box ends
// the walk.
void OrderBox3DStack(Snapper* box)
{
    Snapper* bottom = box;
    for (Snapper* below = GetSnapNameConnect(bottom, &zn::left); below && IsBox3D(below);
         below = GetSnapNameConnect(bottom, &zn::left)) {
        // Ends the walk if the connections lead back to the starting box.
        if (below == box) break;
        bottom = below;
    }
    int32_t layer2 = 1;
    PutObjLayer2(bottom, layer2);
    Snapper* current = bottom;
    for (Snapper* above = GetAttachNameConnect(current, &zn::left); above && IsBox3D(above);
         above = GetAttachNameConnect(current, &zn::left)) {
        if (above == bottom) break;
        current = above;
        PutObjLayer2(current, static_cast<int16_t>(++layer2));
    }
}

void InitBox3DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", kClass, parent, nullptr, nullptr);
    gBox = klass;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeBox3D);
    SetStdSlot(klass, kStdEnter, &EnterBox3D);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
    SetStdSlot(klass, kStdDrop, &DropBox3D);
    SetStdSlot(klass, kStdDoSnap, &SnapBox3D);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateBox3DWidth);
    SetStdSlot(klass, kStdStandOn3Dz, &TopZByHeight);
    SetStdSlot(klass, kStdClick2, &DoubleClickBox3D);
    SetStdSlot(klass, kStdGetContextMenu, &AddBox3DMenuItems);
    SetStdSlot(klass, kStdGetParts, &GetBox3DParts);
    SetStdSlot(klass, kSlotGet3D, &GetBox3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcs::width, 0.7},     {&zcs::depth, 0.5},      {&zcs::height, 0.5},
                       {&zcs::minWidth, 0.01}, {&zcs::maxWidth, 100},   {&zcs::stepWidth, 0.05},
                       {&zcs::minDepth, 0.01}, {&zcs::maxDepth, 100},   {&zcs::stepDepth, 0.05},
                       {&zcs::UpThick, 0.35},  {&zcs::DownThick, 0.35}, {&sp::RotateX, 0},
                       {&sp::RotateY, 0},      {&sp::RotateZ, 0}};
    // The thicknesses must stay half the width. The limits of 0.01 and 100 match those PutArgs
    // gives the popup for width and depth.
    for (const Default& value : reals) PutRealProp(klass, value.symbol, value.value);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // Has to come before the class graphs, which take their colour from this surface.
    DeclareSolidSurface(klass, kSurface, "SrfSolidBox", "PastelBlue");
    PutClassGraphs(klass, BoxGraph(klass, 0.7, 0.5), BoxGraph(klass, 0.7, 0.5));
    // Width 0.7 and depth 0.5 repeat the defaults above; change them together, or the class's
    // drawing and snaps will not fit its properties.
    PutClassSnaps(klass, BuildBox3DSnaps(nullptr, 0.7, 0.5), 0.9, BuildBox3DAttaches(0.7, 0.5));
}
