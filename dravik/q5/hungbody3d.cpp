// The 3D bodies of the series' hung supports and desks.
#include "dravik/q5/hungbody3d.h"

#include <cmath>
#include <vector>

#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/body3d.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"

namespace {

// Builds the meshes of blocks and prisms and works out where in the drawing they stand. The origin
// functions find the plan section a part belongs to, read the part's reference position in that
// section's frame and carry it into the drawing, handing back the section's turn as well.
// DravikQ5Body3D then takes that origin and turn together: each point is turned about the frame's
// zero first and moved to the origin afterwards. Nothing is kept between calls.
Point3Value Add(Point3Value p, Point3Value q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
// Turns about the z axis only, so heights pass unchanged: a quarter turn takes (1, 0, z) to (0, 1,
// z).
Point3Value Turn(Point3Value p, double rot)
{
    const double c = std::cos(rot), s = std::sin(rot);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

Obj3D BlockPrim(Q5Block3D b, Point3Value origin, double rot)
{
    // The corner is turned along with the edges, but the origin is added to the corner alone,
    // because the edges are directions. Adding the origin before the turn would swing the body
    // round the drawing's zero.
    b = {Turn(b.corner, rot), Turn(b.a, rot), Turn(b.b, rot), Turn(b.c, rot)};
    const Point3Value o = Add(origin, b.corner);
    // Points 0 to 3 go round the face at the corner, and 4 to 7 are the same points moved by edge
    // c. The index table below relies on this order.
    const Point3Value v[8] = {
        o,           Add(o, b.a),           Add(Add(o, b.a), b.b),           Add(o, b.b),
        Add(o, b.c), Add(Add(o, b.a), b.c), Add(Add(Add(o, b.a), b.b), b.c), Add(Add(o, b.b), b.c)};
    float positions[24];
    for (int i = 0; i < 8; ++i) {
        positions[3 * i] = static_cast<float>(v[i].x);
        positions[3 * i + 1] = static_cast<float>(v[i].y);
        positions[3 * i + 2] = static_cast<float>(v[i].z);
    }
    const int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    // The faces wind outward as long as a, b and c form a right-handed triple, as positive extents
    // along x, y and z do. A left-handed triple turns all six inside out.
    const int32_t indices[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
    return PolygonMesh3D(6, sizes, indices, positions);
}

Obj3D PrismPrim(const Q5Prism3D& p, Point3Value origin, double rot)
{
    const size_t n = p.outline.size();
    // An outline under three points has no area. The negated test also turns away a thickness that
    // is not a number, and the 0 returned makes the caller leave the prism out.
    if (n < 3 || !(p.h > 0)) return 0;
    std::vector<float> positions;
    // The first n points are the outline at z, the next n the same outline at z + h, so point i
    // and point n + i lie on one edge of the thickness.
    for (double z : {p.z, p.z + p.h})
        for (const PointValue& q : p.outline) {
            // Stood up by a quarter turn about x: the outline's winding keeps its faces outward.
            const Point3Value at =
                p.upright ? Point3Value {q.x, -z, q.y} : Point3Value {q.x, q.y, z};
            const Point3Value v = Add(origin, Turn(at, rot));
            positions.insert(positions.end(), {static_cast<float>(v.x), static_cast<float>(v.y),
                                               static_cast<float>(v.z)});
        }
    std::vector<int32_t> sizes {static_cast<int32_t>(n), static_cast<int32_t>(n)};
    std::vector<int32_t> indices;
    // The cap at z runs backwards and the other forwards, so that they face apart. A triangle
    // gives caps 2 1 0 and 3 4 5, then sides 0 1 4 3, 1 2 5 4 and 2 0 3 5: five faces in all.
    for (size_t i = 0; i < n; ++i) indices.push_back(static_cast<int32_t>(n - 1 - i));
    for (size_t i = 0; i < n; ++i) indices.push_back(static_cast<int32_t>(n + i));
    for (size_t i = 0; i < n; ++i) {
        // The remainder closes the outline by joining its last point to the first.
        const auto a = static_cast<int32_t>(i), b = static_cast<int32_t>((i + 1) % n);
        sizes.push_back(4);
        indices.insert(indices.end(),
                       {a, b, b + static_cast<int32_t>(n), a + static_cast<int32_t>(n)});
    }
    return PolygonMesh3D(static_cast<int32_t>(sizes.size()), sizes.data(), indices.data(),
                         positions.data());
}

}  // namespace

Q5Block3D DravikQ5AxisBlock(double x, double y, double z, double w, double d, double h)
{
    return {{x, y, z}, {w, 0, 0}, {0, d, 0}, {0, 0, h}};
}

// The bar's length and slope come from x and z only; q.y is not read, and the depth runs from p.y.
Q5Block3D DravikQ5Bar(Point3Value p, Point3Value q, double t, double depth)
{
    const double dx = q.x - p.x, dz = q.z - p.z, len = std::hypot(dx, dz);
    // The normal is the direction turned a quarter in the x-z plane and scaled to t. From (0, 0,
    // 0) to (3, 0, 4) with t = 0.02 it is (-0.016, 0.012), and the corner moves back half of that
    // to (0.008, -0.006), which centres the bar on its line. Equal ends would divide by zero, so
    // they take a normal along z.
    const double nx = len > 0 ? -dz / len * t : 0, nz = len > 0 ? dx / len * t : t;
    return {{p.x - nx / 2, p.y, p.z - nz / 2}, {dx, 0, dz}, {0, depth, 0}, {nx, 0, nz}};
}

namespace {

using RefPos = void (*)(Snapper*, Attach*, double*, double*, double*);

// Asks the line's owner for the reference y it gives to parts on that line; 0 when there is no
// line or the owner has no such slot.
double LineRefY(Attach* line)
{
    double x = 0, y = 0, z = 0;
    if (line)
        if (auto pos = ObjSlot<RefPos>(line->obj, kStdGetRef3DPos))
            pos(line->obj, line, &x, &y, &z);
    return y;
}

// The plan section whose bay a part hung by its left snap spans. Touching lone elevations lay
// one's left gable line on the other's right one, and the part may take the right one: it then
// spans the next bay, whose elevation owns the left line there. dy moves the part from the line
// it took to that one.
Snapper* SpannedSection(Snapper* obj, double* dy)
{
    *dy = 0;
    Snapper* carrier =
        obj && FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    Snapper* main = carrier ? DravikGetRef0(carrier) : nullptr;
    Attach* took = main ? MatchingAttach(obj, &zn::left) : nullptr;
    // Without a line there is nothing to choose between, so the carrier's own section stands and
    // dy stays 0.
    if (!took || !IsAttachLine(took)) return main;
    const EnumSym name = GetAttachName(took);
    const bool right = name == &DravikZname::RightVert || name == &DravikZname::RightVert2;
    if (!right) return main;
    // The second pair of lines is matched only with its own kind: RightVert2 looks for LeftVert2,
    // not for LeftVert.
    const EnumSym wanted =
        name == &DravikZname::RightVert ? &DravikZname::LeftVert : &DravikZname::LeftVert2;
    // Global coordinates are needed because the two lines belong to different elevations.
    const LineValue l = GetAttachLineGlobal(took);
    // Only a right line leads here, so walking the drawing's objects stays rare.
    View* view = GetObjView(carrier);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* other = e->link ? e->link->obj : nullptr;
        if (!other || other == carrier || !IsFullyAlive(other)) continue;
        Attach* a = FindAttach(other, wanted);
        Snapper* next = a && IsAttachLine(a) ? DravikGetRef0(other) : nullptr;
        // Another elevation of the same section is no neighbour, so the search goes on past it.
        if (!next || next == main) continue;
        const LineValue m = GetAttachLineGlobal(a);
        // Only the first end points are compared, with a tolerance of 1e-6 for rounding. The first
        // elevation that matches is taken.
        if (std::hypot(m.p1.x - l.p1.x, m.p1.y - l.p1.y) > 1e-6) continue;
        *dy = LineRefY(a) - LineRefY(took);
        return next;
    }
    // No elevation joins on at the right line, so the part keeps the section it hangs on.
    return main;
}

// Without a section the turn is 0 and the reference position is used as it is. The rot pointer may
// be null.
Point3Value PlacedOrigin(Snapper* obj, double* rot, bool standOn)
{
    double dy = 0;
    Snapper* main = SpannedSection(obj, &dy);
    if (rot) *rot = main ? GetObjRot(main) : 0;
    double x = 0, y = 0, z = 0;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, void*, double*, double*, double*)>(obj, kStdGetRef3DPos))
        pos(obj, nullptr, &x, &y, &z);
    // The shift between the lines is in the section's frame, so it has to go in before the
    // transform below, which then turns it with the section.
    y += dy;
    if (standOn)
        if (auto height = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz))
            z += height(obj, MakePoint(0, 0));
    // The reference position is in the plan section's own frame: the body goes where the
    // section stands, not at the drawing's origin.
    if (main) {
        // The transform works in plan; z already holds the height and is left alone.
        const PointValue at = TransformObjPos(main, MakePoint(x, y));
        x = at.x;
        y = at.y;
    }
    return {x, y, z};
}

}  // namespace

Point3Value DravikQ5HungOrigin(Snapper* obj, double* rot) { return PlacedOrigin(obj, rot, true); }
Point3Value DravikQ5HungBackOrigin(Snapper* obj, double* rot)
{
    // The section answers for its upright line at its back: its frame has the depth's middle on
    // y = 0, the line's answer half the depth behind it.
    return PlacedOrigin(obj, rot, true);
}
Point3Value DravikQ5RefOrigin(Snapper* obj, double* rot) { return PlacedOrigin(obj, rot, false); }

Point3Value DravikQ5ShelfAccOrigin(Snapper* obj, EnumSym snap, double* rot)
{
    Snapper* shelf = obj && FindSnap(obj, snap) ? GetSnapNameConnect(obj, snap) : nullptr;
    Snapper* main = DravikGetRef0(shelf);
    double dy = 0;
    // The shelf's direct section comes first. Only when it has none is the spanned bay looked up,
    // and only then can dy differ from 0.
    if (!main && shelf) main = SpannedSection(shelf, &dy);
    if (rot) *rot = main ? GetObjRot(main) : 0;
    double x = 0, y = 0, z = 0;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, void*, double*, double*, double*)>(obj, kStdGetRef3DPos))
        pos(obj, nullptr, &x, &y, &z);
    y += dy;
    if (main) {
        const PointValue at = TransformObjPos(main, MakePoint(x, y));
        x = at.x;
        y = at.y;
    }
    return {x, y, z};
}

void DravikQ5FinishState(const char* finish, const char** pkg, const char** state)
{
    *pkg = "DravikMain";
    *state = Q5FinishOfColour(finish);
}

intptr_t DravikQ5Body3D(const std::vector<Q5Part3D>& parts, Point3Value origin, double rot,
                        int32_t quality)
{
    std::vector<Obj3D> prims;
    for (const Q5Part3D& part : parts) {
        const char *pkg = nullptr, *state = nullptr;
        DravikQ5FinishState(part.finish, &pkg, &state);
        // A prim of 0 is no mesh and must not reach the list.
        for (const Q5Block3D& b : part.blocks)
            if (Obj3D prim = BlockPrim(b, origin, rot)) {
                if (quality >= kQ5FinishQuality) PutPrimState3D(prim, pkg, state, 0);
                prims.push_back(prim);
            }
        for (const Q5Prism3D& p : part.prisms)
            if (Obj3D prim = PrismPrim(p, origin, rot)) {
                PutPrimState3D(prim, pkg, state, 0);
                prims.push_back(prim);
            }
    }
    if (prims.empty()) return 0;
    // A single mesh is returned as itself; a list is made only for two or more.
    if (prims.size() == 1) return static_cast<intptr_t>(prims.front());
    return static_cast<intptr_t>(NewPrimList3D(static_cast<int32_t>(prims.size()), prims.data()));
}
