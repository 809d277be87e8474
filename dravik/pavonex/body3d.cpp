// The 3D bodies of the series, from their own plan geometry and heights: a cylinder is its round
// body from the floor up through its plates, with its two top knobs; a Kelmar stand its base
// ring, two poles, ten slats across them and its two knobs; a wing its rods bent along their
// profile on round feet, the second wing its uprights with their fittings; a board a box of its
// size where its wing stands, as high as its elevation's line puts it (the elevations measure
// down from the top). Labels and elevation views have none.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dravik/pavonex/init.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/holder.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The chords of the rounds stray at most this far from them.
constexpr double kChord = 0.005;

// A multiple of four chords, so that the round reaches its radius along both axes.
std::vector<PointValue> Round(double x, double y, double r)
{
    int n = 8;
    if (r > kChord) n = std::max(8, static_cast<int>(std::ceil(kPi / std::acos(1 - kChord / r))));
    n = (n + 3) / 4 * 4;
    std::vector<PointValue> outline;
    for (int k = 0; k < n; ++k)
        outline.push_back(
            MakePoint(x + r * std::cos(2 * kPi * k / n), y + r * std::sin(2 * kPi * k / n)));
    return outline;
}

// An upright round from the height bottom up by h (z is down from the floor).
Q5Prism3D Column(double x, double y, double r, double bottom, double h)
{
    return Q5Prism3D {Round(x, y, r), -(bottom + h), h};
}

intptr_t Place(Snapper* obj, const std::vector<Q5Part3D>& parts, int32_t quality)
{
    return DravikQ5Body3D(parts, {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)},
                          GetObjRot(obj), quality);
}

}  // namespace

namespace {

// The round body from the floor up through its plates, and its two top knobs.
intptr_t CylinderBody(Snapper* obj, double r, const char* finish, int32_t quality)
{
    const double h = GetRealPropOrZero(obj, &zcs::height);
    if (!(h > 0)) return 0;
    constexpr double k = 0.025, t = 0.01;
    Q5Part3D body {{}, finish};
    body.prisms.push_back(Column(0, 0, r, 0, h + 2 * t));
    for (double x : {-r + k, r - k}) body.prisms.push_back(Column(x, 0, k, h + 2 * t, 2 * k));
    return Place(obj, {body}, quality);
}

}  // namespace

intptr_t PvnCylinderGet3D(Snapper* obj, int32_t quality)
{
    return CylinderBody(obj, 0.195, "ALU", quality);
}

intptr_t PvnCylinder2Get3D(Snapper* obj, int32_t quality)
{
    const auto* frame =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = frame ? DravikGetColorName(frame) : nullptr;
    return CylinderBody(obj, 0.2, name ? name : "Chrome", quality);
}

intptr_t PvnKelmarGet3D(Snapper* obj, int32_t quality)
{
    constexpr double R = 0.1835, H = 0.6085, pole = 0.018, e = R - 0.064, knob = 0.06;
    Q5Part3D chrome {{}, "Chrome"};
    chrome.prisms.push_back(Column(0, 0, R - 0.0035, 0, 0.03));
    for (double x : {-0.125, 0.125})
        chrome.blocks.push_back(DravikQ5AxisBlock(x - pole / 2, -pole / 2, -H, pole, pole, H));
    for (int i = 0; i <= 10; ++i)
        chrome.blocks.push_back(
            DravikQ5AxisBlock(-R, -pole / 2, -(H - 0.053 * i), 2 * R, pole, pole));
    for (double x : {-e, e}) chrome.prisms.push_back(Column(x, 0, knob / 2, H, knob));
    return Place(obj, {chrome}, quality);
}

namespace {

constexpr double kRod = 0.006;
// The first wing's height: its elevation measures down from its top, the floor that deep.
constexpr double kWingHeight = 1.998;

const char* ColourName(const Snapper* obj, EnumSym symbol, const char* none)
{
    const auto* colour = reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    return name ? name : none;
}

// A square bar of section t from p to q, both at the plan x (heights up from the floor).
Q5Block3D Bar(double x, double y0, double z0, double y1, double z1, double t)
{
    const double dy = y1 - y0, dz = z1 - z0, n = std::sqrt(dy * dy + dz * dz);
    const double ny = n > 0 ? -dz / n * t : 0, nz = n > 0 ? dy / n * t : t;
    return Q5Block3D {
        {x - t / 2, y0 - ny / 2, -(z0 - nz / 2)}, {t, 0, 0}, {0, dy, -dz}, {0, ny, -nz}};
}

}  // namespace

intptr_t PvnWingGet3D(Snapper* obj, int32_t quality)
{
    const double w = GetRealPropOrZero(obj, &zcs::width);
    if (!(w > 0)) return 0;
    Q5Part3D frame {{}, ColourName(obj, &DravikProp::FrameColor, "Chrome")};
    // The elevation's profile, its depths down from the top turned into heights: from 0.235
    // above the top down the back, bent forward 0.336 near the floor, down to it.
    auto up = [](double z) { return kWingHeight - z; };
    for (double x : PvnWingRods(w)) {
        frame.blocks.push_back(Bar(x, 0, up(1.449), 0, up(-0.235), kRod));
        frame.blocks.push_back(Bar(x, 0.336, up(1.968), 0, up(1.449), kRod));
        frame.blocks.push_back(Bar(x, 0.336, up(1.998), 0.336, up(1.968), kRod));
        frame.prisms.push_back(Column(x, -0.025, 0.025, 0, 0.01));
    }
    return Place(obj, {frame}, quality);
}

intptr_t PvnWing2Get3D(Snapper* obj, int32_t quality)
{
    const double w = GetRealPropOrZero(obj, &zcs::width), d = GetRealPropOrZero(obj, &zcs::depth),
                 h = GetRealPropOrZero(obj, &zcs::height);
    if (!(w > 0) || !(d > 0) || !(h > 0)) return 0;
    constexpr double c = 0.2, a = 0.004, b = 0.0035;
    Q5Part3D frame {{}, ColourName(obj, &DravikProp::FrameColor, "ALU")};
    for (double x : {c, w - c}) {
        frame.blocks.push_back(DravikQ5AxisBlock(x - b, -2 * a, -h, 2 * b, d, h));
        for (double xf : {x - a - b, x + a + b}) frame.prisms.push_back(Column(xf, -a, a, 0, h));
    }
    return Place(obj, {frame}, quality);
}

intptr_t PvnShelfGet3D(Snapper* obj, int32_t quality)
{
    // A board is drawn where its wing stands, at its height on the elevation's line.
    Snapper* view = GetSnapNameConnect(obj, &zn::center);
    Snapper* product = PvnGetRefProduct(view);
    Attach* line = view ? FindAttach(view, &zn::center) : nullptr;
    if (!product || !line || !IsAttachLine(line)) return 0;
    // The line runs up from the floor: the board stands as far above it as it is along it.
    const double floor =
        GetDistance(GetAttachLineGlobal(line).p1, GetSnapGlobalPos(obj, &zn::center));
    const double w = GetRealPropOrZero(obj, &zcs::width), d = GetRealPropOrZero(obj, &zcs::depth),
                 t = GetRealPropOrZero(obj, &zcs::height);
    if (!(w > 0) || !(d > 0) || !(t > 0)) return 0;
    Q5Part3D board {{DravikQ5AxisBlock(0, 0, -(floor + t), w, d, t)},
                    ColourName(obj, &DravikProp::FrameColor, "BeechFoil")};
    return Place(product, {board}, quality);
}

namespace {

bool OnWingBoard(Snapper* obj, Point3Value* origin, double* rot)
{
    return PvnOnWingBoard(obj, &DravikZname::ShelfAcc, origin, rot);
}

}  // namespace

bool PvnOnWingBoard(Snapper* obj, EnumSym snap, Point3Value* origin, double* rot)
{
    Snapper* board = GetSnapNameConnect(obj, snap);
    if (!board || static_cast<const void*>(board->klass) != GetClass("DravikPavonex", "PvnShelf"))
        return false;
    Snapper* view = GetSnapNameConnect(board, &zn::center);
    Snapper* product = PvnGetRefProduct(view);
    Attach* line = view ? FindAttach(view, &zn::center) : nullptr;
    Attach* boardLine = FindAttach(board, &DravikZname::ShelfHor);
    if (!product || !line || !IsAttachLine(line) || !boardLine || !IsAttachLine(boardLine))
        return false;
    const double floor =
        GetDistance(GetAttachLineGlobal(line).p1, GetSnapGlobalPos(board, &zn::center));
    const double along = GetSnapGlobalPos(obj, snap).x - GetAttachLineGlobal(boardLine).p1.x;
    const double across = GetRealPropOrZero(board, &zcs::depth) / 2;
    const double r = GetObjRot(product);
    *rot = r;
    *origin = {product->p.x + along * std::cos(r) - across * std::sin(r),
               product->p.y + along * std::sin(r) + across * std::cos(r),
               -(floor + GetRealPropOrZero(board, &zcs::height))};
    return true;
}

namespace {

// The stacked rounds of a cone or drum from radius r0 at the height z0 to r1 at z1.
void Taper(Q5Part3D* part, double r0, double z0, double r1, double z1, int steps)
{
    for (int i = 0; i < steps; ++i) {
        const double r = r0 + (r1 - r0) * i / steps;
        part->prisms.push_back(
            Column(0, 0, std::max(r, 0.003), z0 + (z1 - z0) * i / steps, (z1 - z0) / steps));
    }
}

}  // namespace

intptr_t PvnExtraGet3D(Snapper* obj, int32_t quality)
{
    const double h = GetRealPropOrZero(obj, &zcs::height);
    if (!(h > 0)) return 0;
    Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    double rot = GetObjRot(obj);
    if (!GetPropOrNil(obj, &DravikProp::IsIn2D)) {
        if (!GetSnapNameConnect(obj, &DravikZname::ShelfAcc)) return 0;
        if (!OnWingBoard(obj, &origin, &rot))
            origin = DravikQ5ShelfAccOrigin(obj, &DravikZname::ShelfAcc, &rot);
    }
    const double r = GetRealPropOrZero(obj, &zcp::radius);
    std::vector<Q5Part3D> parts;
    const void* klass = obj->klass;
    if (klass == GetClass("DravikPavonex", "ExtraLamp")) {
        Q5Part3D foot {{}, "Chrome"}, shade {{}, "MilkGlass"};
        foot.prisms.push_back(Column(0, 0, 0.1, 0, 0.02));
        foot.prisms.push_back(Column(0, 0, 0.0275, 0.02, std::max(h - 0.105, 0.001)));
        Taper(&shade, r, h - 0.085, 0.02, h, 4);
        parts = {foot, shade};
    } else if (klass == GetClass("DravikPavonex", "ExtraBarrel")) {
        Q5Part3D drum {{}, "BeechFoil"}, lid {{}, "Black"};
        Taper(&drum, r - 0.036, 0, r, h - 0.051, 6);
        lid.prisms.push_back(Column(0, 0, r, h - 0.051, 0.051));
        parts = {drum, lid};
    } else {
        const double c = h / 0.418;
        Q5Part3D stem {{}, "BeechFoil"}, crown {{}, "Black"};
        stem.prisms.push_back(Column(0, 0, 0.08 * c, 0, 0.003 * c));
        stem.prisms.push_back(Column(0, 0, 0.003 * c, 0.003 * c, 0.155 * c));
        Taper(&crown, 0.115 * c, 0.158 * c, 0, h, 6);
        parts = {stem, crown};
    }
    return DravikQ5Body3D(parts, origin, rot, quality);
}

namespace {

constexpr double kHolderD = 0.291, kHolderH = 0.016;

}  // namespace

intptr_t PvnCDHolderGet3D(Snapper* obj, int32_t quality)
{
    constexpr double W = 0.148, D = kHolderD, H = kHolderH, t = 0.004;
    Point3Value origin {};
    double rot = 0;
    if (!PvnHolderOrigin(obj, &origin, &rot)) return 0;
    Q5Part3D chrome {{}, "Chrome"};
    for (double x : {-W / 2, W / 2})
        chrome.blocks.push_back(DravikQ5AxisBlock(x - t / 2, -D / 2, -H, t, D, H));
    for (int i = 0; i < 21; ++i)
        chrome.blocks.push_back(
            DravikQ5AxisBlock(-W / 2, -D / 2 + 0.011 + i * 0.01345 - t / 4, -H, W, t / 2, t / 2));
    return DravikQ5Body3D({chrome}, origin, rot, quality);
}

intptr_t PvnCDGet3D(Snapper* obj, int32_t quality)
{
    constexpr double W = 0.142, D = 0.124, T = 0.01;
    Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    double rot = GetObjRot(obj);
    Q5Block3D box {};
    switch (static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::CDState))) {
    case 1:
        box = DravikQ5AxisBlock(0, 0, -T, W, D, T);
        break;
    case 2:
        box = DravikQ5AxisBlock(0, 0, -D, W, T, D);
        break;
    case 3:
        // Lying on a wing's board, its middle on the board's line.
        if (!OnWingBoard(obj, &origin, &rot)) return 0;
        box = DravikQ5AxisBlock(-W / 2, -D / 2, -T, W, D, T);
        break;
    case 4:
    case 5:
    case 6: {
        // Standing, sideways or turned in what holds it: in a CD holder on its wires at the place
        // along the holder's line, elsewhere where its host says.
        const int32_t state = static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::CDState));
        const EnumSym holding = state == 4   ? static_cast<EnumSym>(&zn::down)
                                : state == 5 ? static_cast<EnumSym>(&DravikZname::CompactDisc)
                                             : static_cast<EnumSym>(&zn::up);
        Snapper* host = GetSnapNameConnect(obj, holding);
        if (!host) return 0;
        const double w = state == 5 ? T : state == 4 ? W : D;
        const double d = state == 5 ? W : T;
        const double h = state == 6 ? W : D;
        double y = -d / 2, z = -h;
        Attach* line = FindAttach(host, &zn::down);
        if (static_cast<const void*>(host->klass) == GetClass("DravikPavonex", "CDHolder") &&
            line && IsAttachLine(line)) {
            if (!PvnHolderOrigin(host, &origin, &rot)) return 0;
            const LineValue l = GetAttachLineGlobal(line);
            const double len = GetDistance(l.p1, l.p2);
            const double t = len > 0 ? GetDistance(l.p1, GetSnapGlobalPos(obj, holding)) / len : 0;
            y += -kHolderD / 2 + t * kHolderD;
            z -= kHolderH;
        } else {
            origin = DravikQ5ShelfAccOrigin(obj, holding, &rot);
        }
        box = DravikQ5AxisBlock(-w / 2, y, z, w, d, h);
        break;
    }
    default:
        return 0;
    }
    return DravikQ5Body3D({{{box}, "MilkGlass"}}, origin, rot, quality);
}

intptr_t PvnLogoGet3D(Snapper* obj, int32_t quality)
{
    const double w = GetRealPropOrZero(obj, &zcs::width);
    if (!(w > 0)) return 0;
    Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    double rot = GetObjRot(obj);
    Q5Block3D slab {};
    if (static_cast<const void*>(obj->klass) == GetClass("DravikPavonex", "LogoQ5")) {
        // The series' logo: its glyphs' box, as high as what stands on it says.
        slab = DravikQ5AxisBlock(0, 0, -0.1, w, 0.795 * w / 1.9335, 0.1);
    } else {
        // The word mark: a slab of its box, 0.015 thick, lying or standing on its edge.
        const double s = w / 0.23;
        const bool standing = GetPropOrNil(obj, &DravikProp::IsLogoStanding) != 0;
        const double h = (standing ? 0.015 : 0.044) * s, d = (standing ? 0.044 : 0.015) * s;
        if (GetPropOrNil(obj, &DravikProp::IsIn2D)) {
            slab = DravikQ5AxisBlock(0, 0, -h, w, d, h);
        } else {
            if (!OnWingBoard(obj, &origin, &rot)) return 0;
            slab = DravikQ5AxisBlock(-w / 2, -d / 2, -h, w, d, h);
        }
    }
    return DravikQ5Body3D({{{slab}, "Chrome"}}, origin, rot, quality);
}

intptr_t PvnPaperHolderGet3D(Snapper* obj, int32_t quality)
{
    // Each wire frame at the base and at the rim, joined by posts at the outer corners.
    constexpr double H = 0.334, c = 0.003;
    Q5Part3D wire {{}, "Chrome"};
    for (const PvnPaperFrame& f : PvnPaperHolderFrames())
        for (double z : {-c * 2, -H}) {
            wire.blocks.push_back(
                DravikQ5AxisBlock(-f.a / 2 - c, -f.b / 2 - c, z, f.a + 2 * c, 2 * c, 2 * c));
            wire.blocks.push_back(
                DravikQ5AxisBlock(-f.a / 2 - c, f.b / 2 - c, z, f.a + 2 * c, 2 * c, 2 * c));
            wire.blocks.push_back(
                DravikQ5AxisBlock(-f.a / 2 - c, -f.b / 2 - c, z, 2 * c, f.b + 2 * c, 2 * c));
            wire.blocks.push_back(
                DravikQ5AxisBlock(f.a / 2 - c, -f.b / 2 - c, z, 2 * c, f.b + 2 * c, 2 * c));
        }
    for (double x : {-0.1995, 0.1995 - 2 * c})
        for (double y : {-0.1445, 0.1445 - 2 * c})
            wire.blocks.push_back(DravikQ5AxisBlock(x, y, -H, 2 * c, 2 * c, H));
    const Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    return DravikQ5Body3D({wire}, origin, GetObjRot(obj), quality);
}
