#include "tests/support/room3d.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include "tests/support/states3d.h"

namespace room3d {
namespace {

const char* const kBookStates[] = {"PastelRed", "PastelBlue",   "PastelGreen", "MatteBlue",
                                   "DarkGrey",  "PastelYellow", "LwTomato",    "AntiqueWhite",
                                   "DarkBrown", "Black"};

class Builder {
public:
    explicit Builder(const Kit& kit) : k_(kit) { }

    ~Builder()
    {
        // The primitives hold their materials now.
        for (auto& s : states_) k_.LiMaterialDestroy(s.second);
    }

    std::vector<LtHandle> prims;

    // A named state; "BoardOak" is the floorboards' oak, its tree lying along the boards.
    LtHandle State(const std::string& name)
    {
        auto it = states_.find(name);
        if (it != states_.end()) return it->second;
        const bool board = name == "BoardOak";
        LtHandle m = NamedState(k_, board ? "Oak" : name);
        if (board) {
            LtHandle colour = k_.LiMaterialGetShader(m, LI_SHADER_CLASS_COLOUR);
            LiTypedValue along {};
            along.type = LI_TYPE_VECTOR;
            along.value.triple[0] = 1;
            k_.LiShaderSetArg(colour, "axis direction", &along);
            k_.LiShaderDestroy(colour);
        }
        return states_[name] = m;
    }

    LtHandle Place(LtHandle prim, const std::string& state)
    {
        if (!state.empty()) k_.LiPrimitiveSetMaterial(prim, State(state));
        prims.push_back(prim);
        return prim;
    }

    // A box between two corners. Its own space starts at a corner moved by a number of the box,
    // so that the solid patterns of boxes in a row differ.
    LtHandle Box(double x0, double y0, double z0, double x1, double y1, double z1,
                 const std::string& state)
    {
        const float o[3] = {float(Wander() * 0.7), float(Wander() * 0.7), float(Wander() * 0.7)};
        const float a[3] = {o[0], o[1], o[2]};
        const float b[3] = {float(o[0] + std::fabs(x1 - x0)), float(o[1] + std::fabs(y1 - y0)),
                            float(o[2] + std::fabs(z1 - z0))};
        const float p[24] = {a[0], a[1], a[2], b[0], a[1], a[2], b[0], b[1],
                             a[2], a[0], b[1], a[2], a[0], a[1], b[2], b[0],
                             a[1], b[2], b[0], b[1], b[2], a[0], b[1], b[2]};
        const uint32_t sizes[6] = {4, 4, 4, 4, 4, 4};
        const uint32_t idx[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                  2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3};
        const uint32_t position = LI_VERTEX_POSITION;
        LiTypedValue data {};
        data.type = LI_TYPE_ARRAY;
        data.value.pointer = const_cast<float*>(p);
        LtHandle box = k_.LiPrimitiveCreateMesh(6, sizes, idx, 8, 1, &position, &data);
        Move(box, std::min(x0, x1) - o[0], std::min(y0, y1) - o[1], std::min(z0, z1) - o[2]);
        return Place(box, state);
    }

    LtHandle Cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r,
                      const std::string& state)
    {
        const double a[3] = {x0, y0, z0}, b[3] = {x1, y1, z1};
        return Place(k_.LiPrimitiveCreateCylinder(a, b, r), state);
    }

    LtHandle Sphere(double x, double y, double z, double r, const std::string& state)
    {
        const double c[3] = {x, y, z};
        return Place(k_.LiPrimitiveCreateSphere(c, r), state);
    }

    LtHandle Disk(double x, double y, double z, double r, const std::string& state)
    {
        const double c[3] = {x, y, z}, n[3] = {0, 0, -1};
        return Place(k_.LiPrimitiveCreateDisk(c, n, 0, r), state);
    }

    LtHandle Torus(double x, double y, double z, double ax, double ay, double az, double major,
                   double minor, const std::string& state)
    {
        const double c[3] = {x, y, z}, a[3] = {ax, ay, az};
        return Place(k_.LiPrimitiveCreateTorus(c, a, major, minor), state);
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
        LtHandle h = Torus(x, y, z, axis[0], axis[1], axis[2], 0.06, 0.008, "Chrome");
        const float start[3] = {float(len[0]), float(len[1]), float(len[2])};
        k_.LiPrimitiveSectionTorus(h, start, 180, 0, 360);
    }

    void Move(LtHandle prim, double x, double y, double z)
    {
        LtHandle t = k_.LiTransformCreate();
        const float by[3] = {float(x), float(y), float(z)};
        k_.LiTransformTranslate(t, by);
        k_.LiPrimitiveSetTransform(prim, t);
        k_.LiTransformDestroy(t);
    }

    // A number from a fixed sequence, 0 to 1.
    double Wander()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) * (1.0 / 16777216.0);
    }

    const Kit& kit() const { return k_; }

private:
    const Kit& k_;
    std::map<std::string, LtHandle> states_;
    uint32_t seed_ = 0x5EED;
};

// Books standing on a shelf from x0 to x1 (along the wall's run), their backs to the wall.
void Books(Builder& b, bool alongY, double run0, double run1, double wall, double depth,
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

void Carcass(Builder& b, const Unit& u, const std::vector<double>& shelves)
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
void Fronts(Builder& b, const Unit& u, double z0, double z1, int count, bool upright,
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

void Walls(Builder& b)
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

void Floor(Builder& b)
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
    LtHandle rug = b.Box(1.3, 1.15, -0.026, 3.7, 2.95, -0.02, "ChinaBlue");
    LtHandle space = b.kit().LiShaderCreate(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane");
    b.kit().LiPrimitiveSetTextureSpace(rug, space);
    b.kit().LiShaderDestroy(space);
}

void UnitsAlongLeftWall(Builder& b)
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

void UnitsAlongWindowWall(Builder& b)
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

void Vitrine(Builder& b)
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

void TableAndChairs(Builder& b)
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

    // One chair, placed four times.
    size_t first = b.prims.size();
    b.Box(-0.21, -0.21, -0.46, 0.21, 0.21, -0.42, "Beech");
    b.Box(-0.2, 0.19, -0.92, 0.2, 0.21, -0.46, "Beech");
    for (double x : {-0.18, 0.18})
        for (double y : {-0.18, 0.18}) b.Cylinder(x, y, 0, x, y, -0.42, 0.014, "Steel");
    std::vector<LtHandle> parts(b.prims.begin() + std::ptrdiff_t(first), b.prims.end());
    b.prims.resize(first);
    const Kit& k = b.kit();
    LtHandle chair = k.LiPrimitiveListCreate(uint32_t(parts.size()), parts.data());
    for (LtHandle p : parts) k.LiPrimitiveDestroy(p);
    const double places[4][3] = {{2.1, 1.3, 0}, {2.9, 1.3, 0}, {2.1, 2.8, 180}, {2.9, 2.8, 180}};
    for (const auto& at : places) {
        LtHandle seat = k.LiPrimitiveCreateInstance(chair);
        LtHandle t = k.LiTransformCreate();
        const float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        k.LiTransformRotateAxis(t, origin, axis, at[2]);
        const float by[3] = {float(at[0]), float(at[1]), 0};
        k.LiTransformTranslate(t, by);
        k.LiPrimitiveSetTransform(seat, t);
        k.LiTransformDestroy(t);
        b.prims.push_back(seat);
    }
    k.LiPrimitiveReferenceDestroy(chair, 0);
}

// The lamps' bodies; their shades glow from the light inside and cast no shadow.
void LampBodies(Builder& b)
{
    b.Disk(1.05, 1.25, -0.02, 0.16, "Steel");
    b.Cylinder(1.05, 1.25, 0, 1.05, 1.25, -0.02, 0.16, "Steel");
    b.Cylinder(1.05, 1.25, -0.02, 1.05, 1.25, -1.42, 0.012, "Steel");
    b.kit().LiPrimitiveSetShadowCast(b.Sphere(1.05, 1.25, -1.6, 0.18, "MilkGlass"), 0);
    b.Cylinder(2.5, 2.05, -2.5, 2.5, 2.05, -1.96, 0.004, "Black");
    b.kit().LiPrimitiveSetShadowCast(b.Sphere(2.5, 2.05, -1.8, 0.16, "MilkGlass"), 0);
}

LtHandle Light(const Kit& k, const char* kind,
               std::initializer_list<std::pair<const char*, LiTypedValue>> args)
{
    LtHandle l = k.LiShaderCreate(LI_SHADER_CLASS_LIGHT, kind);
    for (const auto& a : args) k.LiShaderSetArg(l, a.first, &a.second);
    return l;
}

LiTypedValue Value(int type, float a, float b = 0, float c = 0)
{
    LiTypedValue v {};
    v.type = type;
    if (type == LI_TYPE_FLOAT) {
        v.value.real = a;
    } else if (type == LI_TYPE_COLOUR || type == LI_TYPE_POINT || type == LI_TYPE_VECTOR) {
        v.value.triple[0] = a, v.value.triple[1] = b, v.value.triple[2] = c;
    } else {
        v.value.integer = int32_t(a);
    }
    return v;
}

LiTypedValue TextValue(const char* s)
{
    LiTypedValue v {};
    v.type = LI_TYPE_STRING;
    v.value.text = s;
    return v;
}

void Criterion(const Kit& k, LtHandle ref, uint32_t criterion, double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_DOUBLE;
    v.value.dbl = x;
    k.LiFacetRefinementSetCriterion(ref, criterion, &v);
}

void Refinement(const Kit& k, double silhouette)
{
    LtHandle ref = k.LiFacetRefinementCreate();
    Criterion(k, ref, LI_FACET_CRIT_SILHO_FLATNESS, silhouette);
    LiTypedValue v {};
    v.type = LI_TYPE_HANDLE;
    v.value.handle = ref;
    k.LiControlSet(LI_CONTROL_FACET_REFINEMENT, &v);
}

void Flag(const Kit& k, uint32_t control, int type, int32_t x)
{
    LiTypedValue v {};
    v.type = type;
    v.value.integer = x;
    k.LiControlSet(control, &v);
}

}  // namespace

void QuickControls(const Kit& k)
{
    Flag(k, LI_CONTROL_RAYTRACE_LEVEL, LI_TYPE_INTEGER, 1);
    Refinement(k, 0.0);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
}

void FullControls(const Kit& k)
{
    Refinement(k, 1.0);
    Flag(k, LI_CONTROL_RAYTRACE_LEVEL, LI_TYPE_INTEGER, 4);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
}

void HiddenControls(const Kit& k)
{
    Flag(k, LI_CONTROL_HIDDEN_INPUT_MASK, LI_TYPE_MASK, 6);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
    Flag(k, LI_CONTROL_HIDDEN_EDGE_GEOMETRY, LI_TYPE_BOOLEAN, 1);
}

uint32_t ShowRoom(const Kit& k, const Lamps& lamps, uint32_t width, uint32_t height, bool shadows)
{
    uint32_t count = 0;
    {
        Builder b(k);
        Walls(b);
        Floor(b);
        UnitsAlongLeftWall(b);
        UnitsAlongWindowWall(b);
        Vitrine(b);
        TableAndChairs(b);
        LampBodies(b);
        LtHandle list = k.LiPrimitiveListCreate(uint32_t(b.prims.size()), b.prims.data());
        k.LiPrimitiveListSet(list);
        k.LiPrimitiveReferenceDestroy(list, 0);
        for (LtHandle p : b.prims) k.LiPrimitiveDestroy(p);
        count = uint32_t(b.prims.size());
    }

    // The kernel's ambient light, the sun through the window and the two lamps.
    const float white = 255.0f / 256;
    std::vector<LtHandle> lights = {
        Light(k, "ambient",
              {{"intensity", Value(LI_TYPE_FLOAT, 2.8f)},
               {"colour", Value(LI_TYPE_COLOUR, white, white, white)}}),
        Light(k, "distant",
              {{"shadow type", Value(LI_TYPE_ENUM, 1)},
               {"location", Value(LI_TYPE_POINT, 0, 0, 0)},
               {"to", Value(LI_TYPE_POINT, 0.35f, 1, 0.75f)},
               {"shadow quality", Value(LI_TYPE_INTEGER, 7)},
               {"intensity", Value(LI_TYPE_FLOAT, 1.3f)},
               {"shadow resolution", Value(LI_TYPE_INTEGER, 1024)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"colour", Value(LI_TYPE_COLOUR, 1, 0.96f, 0.86f)}}),
        Light(k, "goniometric",
              {{"location", Value(LI_TYPE_POINT, 1.05f, 1.25f, -1.6f)},
               {"to", Value(LI_TYPE_POINT, 1.05f, 1.25f, 0)},
               {"equator zero", Value(LI_TYPE_POINT, 2.05f, 1.25f, -1.6f)},
               {"intensity units", Value(LI_TYPE_ENUM, 3)},
               {"intensity", Value(LI_TYPE_FLOAT, 2.2f)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"file name", TextValue(lamps.floorLamp.c_str())}}),
        Light(k, "goniometric",
              {{"location", Value(LI_TYPE_POINT, 2.5f, 2.05f, -1.8f)},
               {"to", Value(LI_TYPE_POINT, 2.5f, 2.05f, 0)},
               {"equator zero", Value(LI_TYPE_POINT, 3.5f, 2.05f, -1.8f)},
               {"intensity units", Value(LI_TYPE_ENUM, 3)},
               {"intensity", Value(LI_TYPE_FLOAT, 1.6f)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"file name", TextValue(lamps.pendant.c_str())}}),
    };
    LtHandle list = k.LiShaderListCreate(uint32_t(lights.size()), lights.data());
    k.LiLightListSet(list);
    k.LiShaderReferenceDestroy(list, 1);
    for (size_t i = 0; i < lights.size(); i++) {
        if (shadows && i > 0) k.LiLightCreateShadow(lights[i]);
        k.LiShaderDestroy(lights[i]);
    }

    LtHandle sky = k.LiShaderCreate(LI_SHADER_CLASS_BACKGROUND, "graduated");
    LiTypedValue top = Value(LI_TYPE_COLOUR, 0.42f, 0.58f, 0.92f),
                 bottom = Value(LI_TYPE_COLOUR, 0.82f, 0.88f, 0.98f);
    k.LiShaderSetArg(sky, "top colour", &top);
    k.LiShaderSetArg(sky, "bottom colour", &bottom);
    k.LiBackgroundSet(sky);
    k.LiShaderDestroy(sky);

    k.LiViewSetPinhole(LI_VIEW_CURRENT, kEye, kTarget, kUp, LI_PROJ_PERSPECTIVE, kAngle);
    k.LiViewSetResolution(LI_VIEW_CURRENT, width, height, 1.0);
    k.LiViewAutoClipping(LI_VIEW_CURRENT);
    return count;
}

}  // namespace room3d
