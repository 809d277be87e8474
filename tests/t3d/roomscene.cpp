#include "tests/t3d/roomscene.h"

#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"

namespace {

using Parts = std::vector<Obj3D>;

Obj3D Box(Parts& parts, double x, double y, double z, double w, double d, double h,
          const char* state)
{
    Obj3D box = ClosedTube3D(x, y, z, w, d, h);
    PutPrimState3D(box, "", state, 1);
    if (box) parts.push_back(box);
    return box;
}

void Add(Parts& parts, Obj3D primitive, const char* state)
{
    if (!primitive) return;
    PutPrimState3D(primitive, "", state, 1);
    parts.push_back(primitive);
}

void Group(pseq* out, Parts& parts, double x, double y, double angle)
{
    Obj3D group = NewPrimList3D(int32_t(parts.size()), parts.data());
    PlacePrim3D(group, x, y, 0, angle);
    AppendPSeq(out, PrimAsPtr(group));
}

// A shelving unit or (with doors) a wardrobe, 0.8 wide and 0.4 deep.
void Unit(pseq* out, double x, double y, double angle, double height, int doors, const char* wood)
{
    Parts p;
    Box(p, 0, 0, 0, 0.02, 0.4, height, wood);
    Box(p, 0.78, 0, 0, 0.02, 0.4, height, wood);
    Box(p, 0.02, 0, 0, 0.76, 0.4, 0.02, wood);
    Box(p, 0.02, 0, height - 0.02, 0.76, 0.4, 0.02, wood);
    Box(p, 0.02, 0.39, 0.02, 0.76, 0.01, height - 0.04, "FiberBoard");
    for (double z = 0.4; z < height - 0.2; z += 0.35) Box(p, 0.02, 0.02, z, 0.76, 0.37, 0.02, wood);
    for (int d = 0; d < doors; ++d) {
        Box(p, 0.4 * d, -0.02, 0, 0.4, 0.02, height, "White");
        Add(p,
            ClosedCyl3D(0.4 * d + (d ? 0.05 : 0.35), -0.05, height / 2 - 0.1,
                        0.4 * d + (d ? 0.05 : 0.35), -0.05, height / 2 + 0.1, 0.008),
            "Chrome");
    }
    Group(out, p, x, y, angle);
}

void Chair(pseq* out, double x, double y, double angle)
{
    Parts p;
    Box(p, 0, 0, 0.45, 0.45, 0.45, 0.03, "Beech");
    Box(p, 0, 0.42, 0.48, 0.45, 0.03, 0.45, "Beech");
    for (double lx : {0.03, 0.42})
        for (double ly : {0.03, 0.42}) Add(p, Cyl3D(lx, ly, 0, lx, ly, 0.45, 0.015), "Steel");
    Group(out, p, x, y, angle);
}

void Lamp(pseq* out, double x, double y)
{
    Parts p;
    Add(p, Disk3D(0, 0, 0.001, 0, 0, 1, 0.15), "Chrome");
    Add(p, Cyl3D(0, 0, 0, 0, 0, 1.5, 0.012), "Chrome");
    Add(p, Torus3D(0, 0, 1.5, 0, 0, 1, 0.12, 0.01), "Aluminium");
    Add(p, Sphere3D(0, 0, 1.6, 0.15), "MilkGlass");
    Group(out, p, x, y, 0);
}

}  // namespace

void BuildFurnishedRoom(pseq* out)
{
    const double pi = 3.141592653589793;
    // The room: floorboards, walls, a window.
    Parts room;
    for (int i = 0; i < 40; ++i) Box(room, 0, i * 0.1, -0.02, 5, 0.098, 0.02, "Oak");
    Box(room, -0.1, -0.1, 0, 0.1, 4.2, 2.5, "White");
    Box(room, 5, -0.1, 0, 0.1, 4.2, 2.5, "White");
    Box(room, 0, -0.1, 0, 5, 0.1, 2.5, "AntiqueWhite");
    Box(room, 0, 4, 0, 1.5, 0.1, 2.5, "AntiqueWhite");
    Box(room, 3.5, 4, 0, 1.5, 0.1, 2.5, "AntiqueWhite");
    Box(room, 1.5, 4, 0, 2, 0.1, 0.9, "AntiqueWhite");
    Box(room, 1.5, 4, 2.2, 2, 0.1, 0.3, "AntiqueWhite");
    Add(room, RectWH3D(1.5, 4.05, 0.9, 2, 1.3, 0), "Glass");
    Box(room, 2.48, 4.02, 0.9, 0.04, 0.06, 1.3, "Aluminium");
    AppendPSeq(out, PrimAsPtr(NewPrimList3D(int32_t(room.size()), room.data())));
    // Six units along the walls.
    Unit(out, 0.1, 0.1, 0, 2.0, 0, "Birch");
    Unit(out, 0.95, 0.1, 0, 2.0, 0, "Birch");
    Unit(out, 1.8, 0.1, 0, 2.2, 2, "WhiteBirch");
    Unit(out, 2.65, 0.1, 0, 2.2, 2, "WhiteBirch");
    Unit(out, 4.9, 1.0, pi / 2, 1.2, 0, "Beech");
    Unit(out, 4.9, 2.0, pi / 2, 1.2, 2, "MahognyBeech");
    // The table and its chairs.
    Parts table;
    Box(table, 0, 0, 0.72, 1.6, 0.9, 0.04, "Oak");
    for (double lx : {0.05, 1.55})
        for (double ly : {0.05, 0.85}) {
            Obj3D leg = Cyl3D(lx, ly, 0, lx, ly, 0.72, 0.025);
            Add(table, leg, "Steel");
        }
    Group(out, table, 1.7, 1.6, 0);
    Chair(out, 1.9, 1.1, 0);
    Chair(out, 2.7, 1.1, 0);
    Chair(out, 2.35, 3.0, pi);
    Chair(out, 3.15, 3.0, pi);
    // The vitrine: aluminium frame, glass panes and shelves.
    Parts vitrine;
    for (double fx : {0.0, 0.58})
        for (double fy : {0.0, 0.38}) Box(vitrine, fx, fy, 0, 0.02, 0.02, 1.8, "Aluminium");
    Add(vitrine, RectWH3D(0.02, 0, 0, 0.56, 1.8, 0), "Vitrine");
    Add(vitrine, RectWH3D(0.02, 0.4, 0, 0.56, 1.8, 0), "Vitrine");
    for (double z : {0.4, 0.8, 1.2}) Add(vitrine, RectWD3D(0.02, 0.02, z, 0.56, 0.36, 0), "Glass");
    Group(out, vitrine, 4.3, 3.4, 0);
    Lamp(out, 0.5, 3.5);
    Lamp(out, 4.5, 0.7);
}
