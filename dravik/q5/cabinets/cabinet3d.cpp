// The cabinets', cabinet shelves' and sink's 3D bodies.
#include "dravik/q5/cabinets/cabinet3d.h"

#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Turns hung cabinets, chests, cabinet shelves and sinks into placed 3D bodies. The block builders
// lay out plates in the local frame of the bay from the object's size and door properties, and add
// nothing when the sizes leave no room for the boards. The body functions then read the reference
// position through the object's slot, let Placed move it to where the plan section stands, and
// pass blocks, finishes, origin and turn to DravikQ5Body3D. A result of 0 means that there is no
// body to show. Cabinets and chests add their stand-on height to z; shelves and sinks do not.
constexpr double t = kQ5CabinetBoard;

// A null object reads as size 0, which the size checks of the builders then refuse. Int and Finish
// have no such check and need an object.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}
const char* Finish(const Snapper* obj, EnumSym symbol)
{
    return DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)));
}

// Asks the object's own slot, so the kitchen cabinet answers with its own function. The point is
// always (0, 0), and a class without the slot stands at 0.
double StandOn(Snapper* obj)
{
    auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    return fn ? fn(obj, MakePoint(0, 0)) : 0;
}

// A leaf w wide from x0, shut in the front plane or turned open about its hinge.
Q5Block3D Leaf(double x0, double w, double d, double h, bool open, bool hingeLeft)
{
    // Shut, the leaf lies in front of the carcass, from depth d to d + t. Open, width and
    // thickness change places and it reaches w forward from d. A right leaf with x0 0.4145 and w
    // 0.4145 opens at x 0.813 for a board of 0.016, so its outer face stays flush with the
    // cabinet's side.
    if (!open) return DravikQ5AxisBlock(x0, d, t, w, t, h - 2 * t);
    const double x = hingeLeft ? x0 : x0 + w - t;
    return DravikQ5AxisBlock(x, d, t, t, w, h - 2 * t);
}

// A reference position in the plan section's frame, moved to where the section stands; the
// turn is the section's.
Point3Value Placed(Snapper* hungOn, double x, double y, double z, double* rot)
{
    // Without a section to hang on, the position is returned unmoved with a turn of 0. Only x and
    // y are transformed; z is a height and passes through unchanged. A null rot is allowed.
    Snapper* main = hungOn ? DravikGetRef0(hungOn) : nullptr;
    if (rot) *rot = main ? GetObjRot(main) : 0;
    if (!main) return {x, y, z};
    const PointValue at = TransformObjPos(main, MakePoint(x, y));
    return {at.x, at.y, z};
}

// Leaves the outputs untouched when the class has no such slot, so callers must set them to 0
// first.
void RefPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(obj, kStdGetRef3DPos))
        pos(obj, asking, x, y, z);
}

}  // namespace

// Tests whether IsLeft exists, not its value: an IsLeft of 0 still means one door, only hinged on
// the right.
void DravikQ5CabinetBlocks(const Snapper* obj, std::vector<Q5Block3D>* carcass,
                           std::vector<Q5Block3D>* doors)
{
    DravikQ5DoorCabinetBlocks(obj, !HasProp(obj, &zp::IsLeft), carcass, doors);
}

void DravikQ5DoorCabinetBlocks(const Snapper* obj, bool twoDoors, std::vector<Q5Block3D>* carcass,
                               std::vector<Q5Block3D>* doors)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    // Written as negated comparisons so that a size that is not a number is refused too. Below
    // these limits the inner plates would have no length.
    if (!(w > 2 * t) || !(d > t) || !(h > 2 * t)) return;
    // Either list may be null when only the other is wanted. Top and bottom take the full width,
    // the sides fit between them and the back between the sides, so no two plates overlap: at
    // height 0.756 and board 0.016 the sides are 0.724 high.
    if (carcass) {
        carcass->push_back(DravikQ5AxisBlock(x0, 0, 0, w, d, t));
        carcass->push_back(DravikQ5AxisBlock(x0, 0, h - t, w, d, t));
        carcass->push_back(DravikQ5AxisBlock(x0, 0, t, t, d, h - 2 * t));
        carcass->push_back(DravikQ5AxisBlock(x0 + w - t, 0, t, t, d, h - 2 * t));
        carcass->push_back(DravikQ5AxisBlock(x0 + t, 0, t, w - 2 * t, t, h - 2 * t));
    }
    if (!doors) return;
    const int32_t type = Int(obj, &StdCommonProp::DoorType);
    // A door type in neither group, apart from 6 and 13 with two doors, gets a carcass without
    // doors.
    const bool glass = type == 1 || type == 2 || type == 17,
               solid = type == 3 || type == 4 || type == 5 || type == 15 || type == 16;
    const bool openL = Int(obj, &DravikProp::IsOpenL) != 0, openR = Int(obj, &DravikProp::IsOpenR);
    if (twoDoors && (glass || solid || type == 6)) {
        // IsOpenL opens the leaf on the right half, hinged at the right edge, as drawn.
        doors->push_back(Leaf(x0 + w / 2, w / 2, d, h, openL, false));
        doors->push_back(Leaf(x0, w / 2, d, h, openR, true));
    } else if (twoDoors && type == 13) {
        // Sliding leaves of half the board's thickness, one behind the other. An open leaf moves
        // over the other half: with w 0.8 the rear one goes from x0 to x0 + 0.4. With both open
        // they have changed places and the front is closed again.
        doors->push_back(
            DravikQ5AxisBlock(x0 + (openR ? w / 2 : 0), d, t, w / 2, t / 2, h - 2 * t));
        doors->push_back(
            DravikQ5AxisBlock(x0 + (openL ? 0 : w / 2), d + t / 2, t, w / 2, t / 2, h - 2 * t));
    } else if (!twoDoors && (glass || solid)) {
        // A single door follows IsOpenL alone, whichever side its hinge is on.
        doors->push_back(Leaf(x0, w, d, h, openL, Int(obj, &zp::IsLeft) != 0));
    }
}

intptr_t DravikQ5CabinetBody3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, doors;
    DravikQ5CabinetBlocks(obj, &carcass, &doors);
    if (carcass.empty()) return 0;
    double x = 0, y = 0, z = 0, rot = 0;
    RefPos(obj, nullptr, &x, &y, &z);
    const Point3Value origin =
        Placed(GetSnapNameConnect(obj, &zn::left), x, y, z + StandOn(obj), &rot);
    return DravikQ5Body3D({{carcass, Finish(obj, &DravikProp::FrameColor)},
                           {doors, Finish(obj, &DravikProp::DravikColor)}},
                          origin, rot, quality);
}

// Places parts the caller has built, by the same steps as DravikQ5CabinetBody3D but without its
// check for an empty carcass.
intptr_t DravikQ5PlacedCabinetBody3D(Snapper* obj, const std::vector<Q5Part3D>& parts,
                                     int32_t quality)
{
    double x = 0, y = 0, z = 0, rot = 0;
    RefPos(obj, nullptr, &x, &y, &z);
    const Point3Value origin =
        Placed(GetSnapNameConnect(obj, &zn::left), x, y, z + StandOn(obj), &rot);
    return DravikQ5Body3D(parts, origin, rot, quality);
}

void DravikQ5ChestBlocks(const Snapper* obj, bool metal, std::vector<Q5Block3D>* carcass,
                         std::vector<Q5Block3D>* fronts)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 full = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    // In both cases t plus the opening computed below equals this h, so the lowest front also
    // covers the edge of the bottom board.
    const double h = metal ? full - t : full;
    if (!(w > 2 * t) || !(d > t) || !(h > 2 * t)) return;
    if (carcass) {
        carcass->push_back(DravikQ5AxisBlock(x0, 0, 0, w, d, t));
        carcass->push_back(DravikQ5AxisBlock(x0, 0, h - t, w, d, t));
        carcass->push_back(DravikQ5AxisBlock(x0, 0, t, t, d, h - 2 * t));
        carcass->push_back(DravikQ5AxisBlock(x0 + w - t, 0, t, t, d, h - 2 * t));
        carcass->push_back(DravikQ5AxisBlock(x0 + t, 0, t, w - 2 * t, t, h - 2 * t));
    }
    const int32_t n = Int(obj, &DravikProp::NoOfDrawers);
    // As drawn: the fronts fill the opening from the top board down, less a gap each.
    const double opening = metal ? full - 2 * t : full - t, gap = 0.003;
    // The carcass is already in its list here, so a chest with an unusable drawer count still gets
    // its body. The last test keeps every front taller than the gap, and n < 1 is tested first so
    // that the division is never by 0.
    if (!fronts || n < 1 || n > 64 || !(opening / n > 2 * gap)) return;
    const double each = opening / n;
    // A metal chest 0.632 high with a board of 0.016 has an opening of 0.6. Four drawers take 0.15
    // each, so the fronts are 0.147 high and the first starts at 0.0175.
    for (int32_t i = 0; i < n; ++i)
        fronts->push_back(
            DravikQ5AxisBlock(x0 + t, d, t + i * each + gap / 2, w - 2 * t, t, each - gap));
}

namespace {

intptr_t ChestBody3D(Snapper* obj, int32_t quality, bool metal)
{
    std::vector<Q5Block3D> carcass, fronts;
    DravikQ5ChestBlocks(obj, metal, &carcass, &fronts);
    if (carcass.empty()) return 0;
    double x = 0, y = 0, z = 0, rot = 0;
    RefPos(obj, nullptr, &x, &y, &z);
    const Point3Value origin =
        Placed(GetSnapNameConnect(obj, &zn::left), x, y, z + StandOn(obj), &rot);
    const char* frame = Finish(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D(
        {{carcass, frame}, {fronts, metal ? Finish(obj, &DravikProp::DravikColor) : frame}}, origin,
        rot, quality);
}

}  // namespace

intptr_t DravikQ5ChestBody3D(Snapper* obj, int32_t quality)
{
    return ChestBody3D(obj, quality, false);
}

intptr_t DravikQ5MetalChestBody3D(Snapper* obj, int32_t quality)
{
    return ChestBody3D(obj, quality, true);
}

// The section is found through the carrier, since the shelf hangs on the cabinet and the cabinet
// on the section. The block is centred on the reference point in width and thickness, but starts
// at it in depth.
intptr_t DravikQ5CabShelfBody3D(Snapper* obj, int32_t quality)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    if (!carrier || GetPropOrNil(obj, &DravikProp::IsVirtual) || !(w > 0) || !(d > 0) || !(h > 0))
        return 0;
    double x = 0, y = 0, z = 0, rot = 0;
    RefPos(obj, nullptr, &x, &y, &z);
    const Point3Value origin = Placed(GetSnapNameConnect(carrier, &zn::left), x, y, z, &rot);
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(-w / 2, 0, -h / 2, w, d, h)}, Finish(obj, &DravikProp::FrameColor)}},
        origin, rot, quality);
}

// Like the shelf, but the block starts at the reference point in width. Its z runs from -h to 0
// and z counts downwards, so the worktop lies wholly above that point.
intptr_t DravikQ5SinkBody3D(Snapper* obj, int32_t quality)
{
    Snapper* carrier = GetSnapNameConnect(obj, &DravikZname::Sink);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    if (!carrier || !(w > 0) || !(d > 0) || !(h > 0)) return 0;
    double x = 0, y = 0, z = 0, rot = 0;
    RefPos(obj, nullptr, &x, &y, &z);
    const Point3Value origin = Placed(GetSnapNameConnect(carrier, &zn::left), x, y, z, &rot);
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(0, 0, -h, w, d, h)}, Finish(obj, &DravikProp::FrameColor)}}, origin,
        rot, quality);
}
