#include "tests/support/roomplan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace room3d {
namespace {

const char* const kBookStates[] = {"PastelRed", "PastelBlue",   "PastelGreen", "MatteBlue",
                                   "DarkGrey",  "PastelYellow", "LwTomato",    "AntiqueWhite",
                                   "DarkBrown", "Black"};

// The pieces made so far, through the maker.
class Plan {
public:
    explicit Plan(Maker& maker) : m_(maker) { }

    std::vector<Piece> pieces;

    Maker& maker() { return m_; }

    Piece Box(double x0, double y0, double z0, double x1, double y1, double z1,
              const std::string& state)
    {
        const double origin[3] = {Wander() * 0.7, Wander() * 0.7, Wander() * 0.7};
        const double lo[3] = {std::min(x0, x1), std::min(y0, y1), std::min(z0, z1)};
        const double hi[3] = {std::max(x0, x1), std::max(y0, y1), std::max(z0, z1)};
        return Keep(m_.Box(lo, hi, origin, state));
    }

    Piece Cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r,
                   const std::string& state)
    {
        const double a[3] = {x0, y0, z0}, b[3] = {x1, y1, z1};
        return Keep(m_.Cylinder(a, b, r, state));
    }

    Piece Sphere(double x, double y, double z, double r, const std::string& state)
    {
        const double c[3] = {x, y, z};
        return Keep(m_.Sphere(c, r, state));
    }

    Piece Disk(double x, double y, double z, double r, const std::string& state)
    {
        const double c[3] = {x, y, z}, n[3] = {0, 0, -1};
        return Keep(m_.Disk(c, n, r, state));
    }

    Piece Torus(double x, double y, double z, double ax, double ay, double az, double major,
                double minor, const std::string& state)
    {
        const double c[3] = {x, y, z}, a[3] = {ax, ay, az};
        return Keep(m_.Torus(c, a, major, minor, state));
    }

    // A chrome bow handle on a front facing (nx, ny, 0), its middle at (x, y, z).
    void Handle(double x, double y, double z, double nx, double ny, bool upright = true)
    {
        // The bow's plane holds the front's normal n and the handle's length l; swept half a turn
        // from l about l x n, it passes n at its middle.
        double len[3] = {0, 0, -1};
        if (!upright) len[0] = -ny, len[1] = nx, len[2] = 0;
        const double axis[3] = {len[1] * 0 - len[2] * ny, len[2] * nx - len[0] * 0,
                                len[0] * ny - len[1] * nx};
        Piece h = Torus(x, y, z, axis[0], axis[1], axis[2], 0.06, 0.008, "Chrome");
        if (h) m_.HalfTorus(h, len);
    }

    // A number from a fixed sequence, 0 to 1.
    double Wander()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) * (1.0 / 16777216.0);
    }

private:
    Piece Keep(Piece p)
    {
        if (p) pieces.push_back(p);
        return p;
    }

    Maker& m_;
    uint32_t seed_ = 0x5EED;
};

// Books standing on a shelf from run0 to run1 (along the wall's run), their backs to the wall.
void Books(Plan& b, bool alongY, double run0, double run1, double wall, double depth,
           double shelfTop, double most)
{
    double at = run0 + 0.01;
    while (at < run1 - 0.05) {
        double w = 0.02 + 0.03 * b.Wander(), h = most * (0.65 + 0.35 * b.Wander());
        double d = depth * (0.7 + 0.25 * b.Wander());
        if (b.Wander() < 0.12) {
            at += 0.04 + 0.08 * b.Wander();  // a gap
            continue;
        }
        const char* state = kBookStates[int(b.Wander() * 10) % 10];
        double end = std::min(at + w, run1 - 0.01);
        if (alongY)
            b.Box(wall, at, shelfTop - h, wall + d, end, shelfTop, state);
        else
            b.Box(at, wall, shelfTop - h, end, wall + d, shelfTop, state);
        at = end + 0.002;
    }
}

// A carcass against a wall: sides, top, plinth, back and shelves. The unit runs from run0 to run1
// along the wall (y when alongY, else x) and stands `depth` out from it.
struct Unit {
    bool alongY;
    double run0, run1, depth, height;
    std::string body;
};

void Carcass(Plan& b, const Unit& u, const std::vector<double>& shelves)
{
    const double t = 0.02, top = -u.height;
    auto panel = [&](double r0, double r1, double d0, double d1, double z0, double z1,
                     const std::string& state) {
        if (u.alongY)
            b.Box(d0, r0, z0, d1, r1, z1, state);
        else
            b.Box(r0, d0, z0, r1, d1, z1, state);
    };
    panel(u.run0, u.run0 + t, 0, u.depth, top, 0, u.body);
    panel(u.run1 - t, u.run1, 0, u.depth, top, 0, u.body);
    panel(u.run0 + t, u.run1 - t, 0, u.depth, top, top + t, u.body);
    panel(u.run0 + t, u.run1 - t, 0.02, u.depth, -0.08, 0, u.body);  // plinth
    panel(u.run0 + t, u.run1 - t, 0, 0.01, top + t, -0.08, u.body);  // back
    for (double z : shelves) panel(u.run0 + t, u.run1 - t, 0.01, u.depth - 0.01, z, z + t, u.body);
}

// Fronts closing a unit from z0 (upper) to z1, divided into `count` along the run, each with a
// handle; `upright` handles for doors, level ones for drawers.
void Fronts(Plan& b, const Unit& u, double z0, double z1, int count, bool upright,
            const std::vector<std::string>& states)
{
    const double gap = 0.003, t = 0.018;
    const double width = (u.run1 - u.run0) / count;
    for (int i = 0; i < count; i++) {
        double r0 = u.run0 + i * width + gap, r1 = u.run0 + (i + 1) * width - gap;
        const std::string& state = states[size_t(i) % states.size()];
        double hz = upright ? (z0 + z1) / 2 : z0 + 0.06;
        double hr = upright ? (i % 2 == 0 ? r1 - 0.06 : r0 + 0.06) : (r0 + r1) / 2;
        if (u.alongY) {
            b.Box(u.depth, r0, z0 + gap, u.depth + t, r1, z1 - gap, state);
            b.Handle(u.depth + t, hr, hz, 1, 0, upright);
        } else {
            b.Box(r0, u.depth, z0 + gap, r1, u.depth + t, z1 - gap, state);
            b.Handle(hr, u.depth + t, hz, 0, 1, upright);
        }
    }
}

void Walls(Plan& b)
{
    b.Box(-0.1, -0.1, -2.5, 0, 4.1, 0, "AntiqueWhite");
    b.Box(5, -0.1, -2.5, 5.1, 4.1, 0, "AntiqueWhite");
    b.Box(0, 4, -2.5, 5, 4.1, 0, "AntiqueWhite");
    b.Box(-0.1, -0.1, -2.6, 5.1, 4.1, -2.5, "White");
    // The window wall, open from x 1.5 to 3.5 and z -2.2 to -1.0.
    b.Box(0, -0.1, -2.5, 1.5, 0, 0, "AntiqueWhite");
    b.Box(3.5, -0.1, -2.5, 5, 0, 0, "AntiqueWhite");
    b.Box(1.5, -0.1, -1.0, 3.5, 0, 0, "AntiqueWhite");
    b.Box(1.5, -0.1, -2.5, 3.5, 0, -2.2, "AntiqueWhite");
    // Frame, mullion, pane and sill.
    b.Box(1.5, -0.08, -2.2, 3.5, -0.02, -2.15, "WhitePlastic");
    b.Box(1.5, -0.08, -1.05, 3.5, -0.02, -1.0, "WhitePlastic");
    b.Box(1.5, -0.08, -2.15, 1.55, -0.02, -1.05, "WhitePlastic");
    b.Box(3.45, -0.08, -2.15, 3.5, -0.02, -1.05, "WhitePlastic");
    b.Box(2.475, -0.08, -2.15, 2.525, -0.02, -1.05, "WhitePlastic");
    b.Box(1.55, -0.055, -2.15, 3.45, -0.045, -1.05, "Glass");
    b.Box(1.45, -0.1, -1.03, 3.55, 0.2, -1.0, "WhitePlastic");
    // The curtain rod with its rings.
    b.Cylinder(1.25, 0.12, -2.32, 3.75, 0.12, -2.32, 0.012, "Steel");
    for (int i = 0; i < 24; i++)
        b.Torus(1.3 + i * 0.1, 0.12, -2.32, 1, 0, 0, 0.022, 0.005, "Chrome");
}

void Floor(Plan& b)
{
    // Boards along x over a dark base that shows in the joints.
    b.Box(0, 0, 0, 5, 4, 0.02, "DarkBrown");
    const int boards = 28;
    for (int i = 0; i < boards; i++) {
        double y0 = 4.0 * i / boards + 0.0015, y1 = 4.0 * (i + 1) / boards - 0.0015;
        // Boards of two lengths, their joints staggered.
        double cut = 1.2 + 2.6 * b.Wander();
        b.Box(0, y0, -0.02, cut - 0.0015, y1, 0, "BoardOak");
        b.Box(cut + 0.0015, y0, -0.02, 5, y1, 0, "BoardOak");
    }
    // The rug under the table, its dots laid in the floor's plane.
    Piece rug = b.Box(1.3, 1.15, -0.026, 3.7, 2.95, -0.02, "ChinaBlue");
    if (rug) b.maker().FloorSpace(rug);
}

void UnitsAlongLeftWall(Plan& b)
{
    Unit shelf {true, 0.8, 1.8, 0.4, 2.0, "Birch"};
    Carcass(b, shelf, {-0.5, -0.9, -1.3, -1.7});
    for (double z : {-0.5, -0.9, -1.3, -1.7}) Books(b, true, 0.82, 1.78, 0.02, 0.3, z, 0.32);
    Unit wardrobe {true, 1.8, 2.8, 0.6, 2.2, "WhiteBirch"};
    Carcass(b, wardrobe, {-1.8});
    Fronts(b, wardrobe, -2.2, -0.08, 2, true, {"WhitePlastic"});
    Unit drawers {true, 2.8, 3.6, 0.4, 1.8, "MahognyBeech"};
    Carcass(b, drawers, {-0.35, -0.62, -0.9, -1.35});
    Fronts(b, drawers, -0.89, -0.62, 1, false, {"Beech"});
    Fronts(b, drawers, -0.62, -0.35, 1, false, {"Beech"});
    Fronts(b, drawers, -0.35, -0.08, 1, false, {"Beech"});
    Books(b, true, 2.82, 3.58, 0.02, 0.3, -0.9, 0.3);
    Books(b, true, 2.82, 3.58, 0.02, 0.3, -1.35, 0.3);
}

void UnitsAlongWindowWall(Plan& b)
{
    Unit tall {false, 0.8, 1.4, 0.35, 2.0, "Pine"};
    Carcass(b, tall, {-0.45, -0.85, -1.25, -1.65});
    Books(b, false, 0.82, 1.38, 0.02, 0.28, -0.45, 0.3);
    Books(b, false, 0.82, 1.38, 0.02, 0.28, -1.25, 0.3);
    // Balls on two shelves.
    for (int i = 0; i < 3; i++) {
        b.Sphere(0.93 + i * 0.17, 0.17, -0.92, 0.06, i == 1 ? "Gold" : "LwTomato");
        b.Sphere(0.93 + i * 0.17, 0.17, -1.72, 0.06, i == 1 ? "ChinaBlue" : "Steel");
    }
    Unit board {false, 1.6, 3.4, 0.45, 0.6, "Beech"};
    Carcass(b, board, {});
    Fronts(b, board, -0.58, -0.08, 3, true, {"WhitePlastic"});
    Unit wardrobe {false, 3.6, 4.6, 0.6, 2.2, "Oak"};
    Carcass(b, wardrobe, {-1.8});
    Fronts(b, wardrobe, -2.2, -0.08, 2, true, {"Mirror", "Oak"});
}

void Vitrine(Plan& b)
{
    const double x0 = 0.05, x1 = 0.7, y0 = 0.05, y1 = 0.7, top = -1.8, p = 0.025;
    for (double x : {x0, x1 - p})
        for (double y : {y0, y1 - p}) b.Box(x, y, top, x + p, y + p, 0, "Aluminium");
    b.Box(x0, y0, top, x1, y1, top + 0.03, "Aluminium");
    b.Box(x0, y0, -0.1, x1, y1, 0, "Aluminium");
    b.Box(x1 - 0.012, y0 + p, top + 0.03, x1 - 0.006, y1 - p, -0.1, "Vitrine");
    b.Box(x0 + p, y1 - 0.012, top + 0.03, x1 - p, y1 - 0.006, -0.1, "Vitrine");
    b.Box(x0 + 0.006, y0 + p, top + 0.03, x0 + 0.012, y1 - p, -0.1, "Vitrine");
    b.Box(x0 + p, y0 + 0.006, top + 0.03, x1 - p, y0 + 0.012, -0.1, "Vitrine");
    for (double z : {-0.55, -1.0, -1.4})
        b.Box(x0 + p, y0 + p, z - 0.008, x1 - p, y1 - p, z, "Glass");
    b.Sphere(0.25, 0.3, -0.67, 0.11, "Gold");
    b.Sphere(0.5, 0.45, -0.64, 0.08, "BlueGlass");
    b.Sphere(0.38, 0.38, -1.1, 0.09, "ChinaBlue");
    b.Torus(0.38, 0.38, -1.43, 0, 0, 1, 0.1, 0.02, "Chrome");
    b.Sphere(0.3, 0.5, -0.18, 0.07, "Steel");
}

void TableAndChairs(Plan& b)
{
    b.Box(1.7, 1.6, -0.76, 3.3, 2.5, -0.72, "VarnishedWood");
    for (double x : {1.78, 3.22})
        for (double y : {1.68, 2.42}) b.Cylinder(x, y, 0, x, y, -0.72, 0.025, "Steel");
    // A bowl of fruit.
    b.Torus(2.5, 2.05, -0.80, 0, 0, 1, 0.13, 0.035, "ChinaBlue");
    b.Sphere(2.5, 2.05, -0.81, 0.06, "AppleRed");
    b.Sphere(2.44, 1.98, -0.80, 0.05, "LwYellow");
    b.Sphere(2.57, 2.1, -0.80, 0.055, "AppleRed");
    b.Sphere(2.43, 2.12, -0.80, 0.05, "PastelGreen");
    b.Sphere(2.57, 1.99, -0.80, 0.05, "LwTomato");

    // One chair, standing four times.
    auto chair = [&b] {
        std::vector<Piece> before;
        before.swap(b.pieces);
        b.Box(-0.21, -0.21, -0.46, 0.21, 0.21, -0.42, "Beech");
        b.Box(-0.2, 0.19, -0.92, 0.2, 0.21, -0.46, "Beech");
        for (double x : {-0.18, 0.18})
            for (double y : {-0.18, 0.18}) b.Cylinder(x, y, 0, x, y, -0.42, 0.014, "Steel");
        before.swap(b.pieces);
        return before;
    };
    for (Piece seat :
         b.maker().Repeat(chair, {{2.1, 1.3, 0}, {2.9, 1.3, 0}, {2.1, 2.8, 180}, {2.9, 2.8, 180}}))
        b.pieces.push_back(seat);
}

// The lamps' bodies; their shades glow from the light inside and cast no shadow.
void LampBodies(Plan& b)
{
    b.Disk(1.05, 1.25, -0.02, 0.16, "Steel");
    b.Cylinder(1.05, 1.25, 0, 1.05, 1.25, -0.02, 0.16, "Steel");
    b.Cylinder(1.05, 1.25, -0.02, 1.05, 1.25, -1.42, 0.012, "Steel");
    Piece shade = b.Sphere(1.05, 1.25, -1.6, 0.18, "MilkGlass");
    if (shade) b.maker().CastsNoShadow(shade);
    b.Cylinder(2.5, 2.05, -2.5, 2.5, 2.05, -1.96, 0.004, "Black");
    shade = b.Sphere(2.5, 2.05, -1.8, 0.16, "MilkGlass");
    if (shade) b.maker().CastsNoShadow(shade);
}

}  // namespace

std::vector<Piece> MakeRoom(Maker& maker)
{
    Plan plan(maker);
    Walls(plan);
    Floor(plan);
    UnitsAlongLeftWall(plan);
    UnitsAlongWindowWall(plan);
    Vitrine(plan);
    TableAndChairs(plan);
    LampBodies(plan);
    return plan.pieces;
}

}  // namespace room3d
