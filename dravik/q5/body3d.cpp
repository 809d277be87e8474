// Boxes to meshes: eight corners and six faces each, counter-clockwise seen from outside, with z
// pointing down as in the rest of the 3D scene (a height h lies at z = -h).
#include "dravik/q5/body3d.h"

#include <cmath>
#include <cstring>

#include "dravik/main/finish3d.h"
#include "dravik/main/series.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"

namespace {

// Tolerance for lengths: an extent or a lift below it counts as nothing, and the rung loop adds it
// to the height so that rounding cannot drop a rung lying exactly at the top.
constexpr double kEps = 1e-10;
// Wheel bodies: a castor's housing, a foot's round plate, seen square in plan.
constexpr double kWheelSide = 0.05;
constexpr double kFootSide = 0.04;

// Absolute differences, so corners given in reverse still count. A flat sheet, say 0.5 by 0.3 with
// h0 equal to h1, scores 2 and is kept; a line scores 1 and is dropped.
int32_t CountExtents(const Q5Box& b)
{
    return (std::fabs(b.x1 - b.x0) >= kEps) + (std::fabs(b.y1 - b.y0) >= kEps) +
           (std::fabs(b.h1 - b.h0) >= kEps);
}

Obj3D BoxMesh(const Q5Box& b, double c, double s, PointValue at, double z)
{
    float positions[24];
    const double xs[2] = {b.x0, b.x1}, ys[2] = {b.y0, b.y1}, hs[2] = {b.h0, b.h1};
    for (int i = 0; i < 8; ++i) {
        // Bit 1 of i picks y and bit 2 the height, while x takes bit 0 flipped by bit 1. Corners 0
        // to 3 thus go (x0,y0), (x1,y0), (x1,y1), (x0,y1) round the edge; plain bits would cut
        // across the diagonal, and the face table relies on this order.
        const double x = xs[(i & 1) ^ ((i >> 1) & 1)], y = ys[(i >> 1) & 1], h = hs[i >> 2];
        positions[3 * i] = static_cast<float>(at.x + x * c - y * s);
        positions[3 * i + 1] = static_cast<float>(at.y + x * s + y * c);
        positions[3 * i + 2] = static_cast<float>(z - h);
    }
    // Corners 0..3 round the base, 4..7 above them.
    const int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    // Base, top, then the four sides. The winding holds for x0 < x1, y0 < y1 and h0 < h1; swapping
    // the ends of one axis mirrors the box and turns its faces inwards.
    const int32_t faces[24] = {0, 1, 2, 3, 4, 7, 6, 5, 0, 4, 5, 1,
                               1, 5, 6, 2, 2, 6, 7, 3, 3, 7, 4, 0};
    return PolygonMesh3D(6, sizes, faces, positions);
}

void AppendBoxes(std::vector<Obj3D>* parts, const std::vector<Q5Box>& boxes, int32_t quality,
                 double c, double s, PointValue at, double z)
{
    for (const Q5Box& b : boxes) {
        if (CountExtents(b) < 2) continue;
        Obj3D mesh = BoxMesh(b, c, s, at, z);
        if (!mesh) continue;
        if (quality >= kQ5FinishQuality && b.finish)
            PutPrimState3D(mesh, "DravikMain", b.finish, 0);
        parts->push_back(mesh);
    }
}

}  // namespace

// Turn, place and elevation go into the vertices themselves, so the group is already in scene
// coordinates and must not be placed again.
Obj3D Q5BoxesBody3D(const Snapper* obj, const std::vector<Q5Box>& boxes, int32_t quality)
{
    if (!obj) return 0;
    std::vector<Obj3D> parts;
    AppendBoxes(&parts, boxes, quality, std::cos(obj->rot), std::sin(obj->rot), obj->p,
                GetRealPropOrZero(obj, &zp::z));
    if (parts.empty()) return 0;
    return NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
}

// Cosine 1, sine 0 and a zero origin leave plan coordinates as they are; heights still come out as
// z = -h.
void Q5AppendBoxes3D(std::vector<Obj3D>* parts, const std::vector<Q5Box>& boxes, int32_t quality)
{
    if (parts) AppendBoxes(parts, boxes, quality, 1, 0, MakePoint(0, 0), 0);
}

void Q5AddGableFrame(std::vector<Q5Box>* boxes, double x0, double y0, double x1, double y1,
                     double h0, double h, const char* finish)
{
    if (!boxes || h <= 0) return;
    // Worked in the gable's own terms: u along its depth, v across its thickness.
    const bool alongX = x1 - x0 > y1 - y0;
    // A square plan fails the strict comparison above and takes y as its depth.
    const double u0 = alongX ? x0 : y0, u1 = alongX ? x1 : y1;
    const double v0 = alongX ? y0 : x0, v1 = alongX ? y1 : x1;
    auto add = [&](double a0, double b0, double a1, double b1, double lo, double hi) {
        boxes->push_back(alongX ? Q5Box {a0, b0, lo, a1, b1, hi, finish}
                                : Q5Box {b0, a0, lo, b1, a1, hi, finish});
    };
    add(u0, v0, u0 + kQ5GablePost, v1, h0, h0 + h);
    add(u1 - kQ5GablePost, v0, u1, v1, h0, h0 + h);
    const double mid = (v0 + v1) / 2;
    // Rung centres are measured from h0. A gable 0.6 high gets them at 0.0385, 0.2215, 0.4045 and
    // 0.5875; the next, 0.7705, is past the top.
    for (double z = kQ5FirstRung; z <= h + kEps; z += kQ5RungStep)
        add(u0 + kQ5GablePost, mid - kQ5GableRung / 2, u1 - kQ5GablePost, mid + kQ5GableRung / 2,
            h0 + z - kQ5GableRung / 2, h0 + z + kQ5GableRung / 2);
}

const char* Q5FinishOfColour(const char* colour)
{
    static const struct {
        const char* colour;
        const char* finish;
    } kFinishes[] = {{"Black", "DravikBlackFoil"},
                     {"BeechFoil", "DravikBirchVaneerHorizontal"},
                     {"Beech", "DravikBirchVaneerHorizontal"},
                     {"BeechVeneer", "DravikBirchVaneerHorizontal"},
                     {"OakVeneer", "DravikCherryVeneer"},
                     {"Birch", "DravikBirchVaneerHorizontal"},
                     {"MilkGlass", "DravikMilkGlass"},
                     {"Clear", "DravikBirchVaneerHorizontal"},
                     {"GreenGlass", "DravikGreenGlass"},
                     {"Chrome", "DravikChrome"},
                     {"Cherry", "DravikCherryVeneer"},
                     {"WalnutVeneer", "DravikWalnutVeneer"},
                     {"White", "DravikMetalWhite"},
                     {"Steel", "DravikSatinZink"},
                     {"ALU", "DravikSatinZink"},
                     {"Carbon", "DravikBlackGlass"},
                     {"BlackMetallic", "DravikBlackGlass"},
                     {"BirchVaneer", "DravikBirchVaneerVertical"}};
    if (!colour) return "DravikMetalWhite";
    // The table goes first, so its entries win over a product material of the same name.
    for (const auto& f : kFinishes)
        if (std::strcmp(colour, f.colour) == 0) return f.finish;
    // Any other colour the product has a material of its own for, by its name.
    int32_t count = 0;
    // The prefix is skipped and the rest must match in full: a colour "Walnut" would need a state
    // called "DravikWalnut".
    const char* const* names = DravikGetMaterialStateNames(&count);
    for (int32_t i = 0; names && i < count; ++i)
        if (std::strncmp(names[i], "Dravik", 6) == 0 && std::strcmp(names[i] + 6, colour) == 0)
            return names[i];
    return "DravikMetalWhite";
}

void Q5AddWheelBoxes(std::vector<Q5Box>* boxes, int32_t kind, const std::vector<PointValue>& feet)
{
    const double lift = DravikGetWheelZDiff(kind);
    if (!boxes || kind < 1 || lift < kEps) return;
    // Each foot point is the centre of a square body: kind 1 at x = 1 spans 0.98 to 1.02, a higher
    // kind 0.975 to 1.025.
    const double half = (kind == 1 ? kFootSide : kWheelSide) / 2;
    const char* finish = kind == 1 ? "DravikChrome" : "DravikBlackGlass";
    for (const PointValue& p : feet)
        boxes->push_back({p.x - half, p.y - half, 0, p.x + half, p.y + half, lift, finish});
}
