// The wall package's 3D bodies. Faces are built as convex planar polygons; a vertex of one face
// that lies inside an edge of another is put into that edge too, so that no crack opens where a
// face is split and its neighbour is not, and then each face becomes a fan of triangles.
#include "std/wall/body3d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "std/wall/window/place.h"

namespace {

// Turns plan sizes and heights into closed triangle meshes. The builders describe a body as
// outward-facing polygons and pass them to a FaceMesh, which merges equal points, holds the
// polygons back until the shell is complete and then triangulates them. Walls, window frames and
// door frames share AddWallShell, a frame being a short wall with one hole; panes and leaves go
// through AddBox. The remaining functions work on finished meshes: they join, place, mirror, check
// and measure them. Closedness depends on faces of one shell sharing vertex ids, so points should
// enter a mesh through Face.
constexpr double kPi = 3.14159265358979323846;
// Width of the frame's posts and head. Panes and closed leaves subtract it too, so they fill the
// frame's hole exactly: a window 1 m wide gets a pane of 0.9 m.
constexpr double kJamb = 0.05;
constexpr double kLeafThick = 0.04;
// Serves Between in two ways: as a fraction of the edge's length near its ends, and as a distance
// in metres from its line.
constexpr double kOnEdge = 1e-9;

// Collects the faces of one shell after another and triangulates each shell when it is closed.
// Vertex ids stay valid for the whole mesh, but lookup by position covers just the current shell.
class FaceMesh {
public:
    int32_t Vertex(Point3Value p)
    {
        // Points are matched after rounding to 1e-8 m, so a corner computed by two different
        // formulas still gets one id. The first point's coordinates are the ones kept. Coordinates
        // must be finite, since llround has no defined result for NaN or infinity.
        auto key = std::make_tuple(std::llround(p.x * 1e8), std::llround(p.y * 1e8),
                                   std::llround(p.z * 1e8));
        auto it = index_.find(key);
        if (it != index_.end()) return it->second;
        int32_t id = int32_t(mesh_.vertices.size());
        mesh_.vertices.push_back(p);
        index_[key] = id;
        return id;
    }
    // A convex planar loop, counter-clockwise seen from outside.
    void Face(std::initializer_list<Point3Value> loop)
    {
        std::vector<int32_t> ids;
        for (const Point3Value& p : loop) {
            int32_t id = Vertex(p);
            // Neighbouring points that merged into one vertex are reduced to one, here and across
            // the loop's end below. A quad with one collapsed side thus becomes a triangle, and
            // one with no area left, having under three ids, is dropped.
            if (ids.empty() || ids.back() != id) ids.push_back(id);
        }
        while (ids.size() > 1 && ids.front() == ids.back()) ids.pop_back();
        if (ids.size() >= 3) faces_.push_back(ids);
    }
    // A new shell: its vertices are not shared with the ones before.
    void NewShell()
    {
        Close();
        // Forgetting the positions gives touching shells separate vertices. Otherwise an edge
        // common to two boxes would carry four triangles and IsWallMeshClosed would reject the
        // mesh.
        index_.clear();
    }
    // Closes the last shell and moves the mesh out, so the object is finished after this call.
    WallMesh Finish()
    {
        Close();
        return std::move(mesh_);
    }

private:
    // Tells whether vertex w lies strictly inside the edge from a to b, by projecting it onto the
    // edge. For an edge from (0, 0, 0) to (2, 0, 0) and a point at (0.5, 0, 0), t is 0.25 and the
    // remaining offset is 0, so the result is true. The ends must differ, or dd is 0; Face ensures
    // that by removing repeated ids.
    bool Between(int32_t a, int32_t b, int32_t w) const
    {
        const Point3Value& p = mesh_.vertices[a];
        const Point3Value& q = mesh_.vertices[b];
        const Point3Value& r = mesh_.vertices[w];
        Point3Value d {q.x - p.x, q.y - p.y, q.z - p.z};
        Point3Value e {r.x - p.x, r.y - p.y, r.z - p.z};
        double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        double t = (d.x * e.x + d.y * e.y + d.z * e.z) / dd;
        if (t <= kOnEdge || t >= 1 - kOnEdge) return false;
        Point3Value f {e.x - t * d.x, e.y - t * d.y, e.z - t * d.z};
        return f.x * f.x + f.y * f.y + f.z * f.z < kOnEdge * kOnEdge;
    }
    // Triangulates the waiting faces. This has to wait until the shell has all its vertices,
    // because a face added later can put a vertex on an edge of an earlier one.
    void Close()
    {
        for (const std::vector<int32_t>& face : faces_) {
            // The loop with every vertex that lies inside one of its edges, in order along it.
            std::vector<int32_t> loop;
            // Runs parallel to loop: true for the face's own corners, false for vertices inserted
            // along an edge.
            std::vector<bool> corner;
            for (size_t i = 0; i < face.size(); i++) {
                int32_t a = face[i], b = face[(i + 1) % face.size()];
                loop.push_back(a);
                corner.push_back(true);
                std::vector<std::pair<double, int32_t>> inside;
                const Point3Value& p = mesh_.vertices[a];
                // Starting at first_ keeps vertices of earlier shells out, even where they lie on
                // this edge.
                for (int32_t w = first_; w < int32_t(mesh_.vertices.size()); w++) {
                    if (w == a || w == b || !Between(a, b, w)) continue;
                    const Point3Value& r = mesh_.vertices[w];
                    inside.push_back({std::hypot(r.x - p.x, r.y - p.y, r.z - p.z), w});
                }
                // Sorted by distance from a, so that the split edge runs forward piece by piece.
                std::sort(inside.begin(), inside.end());
                for (auto& in : inside) {
                    loop.push_back(in.second);
                    corner.push_back(false);
                }
            }
            size_t n = loop.size();
            // A fan may start only at a corner whose two neighbours are corners too; from any
            // other vertex a triangle could lie flat along a split edge. For a quad A B C D with x
            // inserted between A and B, the loop is A x B C D and the fan starts at C: C D A, C A
            // x, C x B. The value n means that no such corner was found.
            size_t origin = n;
            for (size_t i = 0; i < n && origin == n; i++)
                if (corner[(i + n - 1) % n] && corner[i] && corner[(i + 1) % n]) origin = i;
            if (origin < n) {
                for (size_t k = 1; k + 1 < n; k++)
                    mesh_.triangles.push_back(
                        {loop[origin], loop[(origin + k) % n], loop[(origin + k + 1) % n]});
                continue;
            }
            // When each corner touches a split edge, for example with two opposite sides of a quad
            // split, a new vertex at the average of the loop serves as the hub. It lies inside the
            // convex face, so none of the n triangles is flat.
            Point3Value c {0, 0, 0};
            for (int32_t id : loop) {
                c.x += mesh_.vertices[id].x / double(n);
                c.y += mesh_.vertices[id].y / double(n);
                c.z += mesh_.vertices[id].z / double(n);
            }
            int32_t centre = int32_t(mesh_.vertices.size());
            mesh_.vertices.push_back(c);
            for (size_t k = 0; k < n; k++)
                mesh_.triangles.push_back({centre, loop[k], loop[(k + 1) % n]});
        }
        faces_.clear();
        // The next shell's vertices begin here.
        first_ = int32_t(mesh_.vertices.size());
    }

    WallMesh mesh_;
    // Rounded position to vertex id, for the current shell.
    std::map<std::tuple<long long, long long, long long>, int32_t> index_;
    // Faces of the current shell as loops of ids, waiting for Close.
    std::vector<std::vector<int32_t>> faces_;
    // The first vertex of the current shell.
    int32_t first_ = 0;
};

// A solid run of a column, in heights above the level; hi < 0 stands for the top.
struct Run {
    double lo;
    double hi;
};
// The top may slope, so it has no single height; a run that reaches it carries this mark until
// hiAt is given an x. Tests look at the sign alone, so real heights must not be negative.
constexpr double kTop = -1;

// A slice of the wall between two neighbouring hole sides. Front and back ranges differ just at
// the wall's ends, where a mitre can shift one against the other.
struct Column {
    double fa, fb;  // front (y = 0) x range
    double ba, bb;  // back (y = depth) x range
    std::vector<Run> runs;
};

// Adds a box as its own shell from a corner and three edge vectors. The edges may be given in
// either handedness, which the open door leaf relies on.
void AddBox(FaceMesh& m, Point3Value o, Point3Value ax, Point3Value ay, Point3Value az)
{
    // Captures by reference, so it sees the corner and first edge as changed by the handedness
    // step. That step must therefore come before the first Face.
    auto at = [&](double i, double j, double k) {
        return Point3Value {o.x + i * ax.x + j * ay.x + k * az.x,
                            o.y + i * ax.y + j * ay.y + k * az.y,
                            o.z + i * ax.z + j * ay.z + k * az.z};
    };
    // Faces turn outward for a right-handed set of edges: a left-handed one starts at the
    // other end of its first edge.
    double det = ax.x * (ay.y * az.z - ay.z * az.y) - ax.y * (ay.x * az.z - ay.z * az.x) +
                 ax.z * (ay.x * az.y - ay.y * az.x);
    // With edges (-1, 0, 0), (0, 1, 0) and (0, 0, 1) the determinant is -1: the corner moves by -1
    // in x and the first edge becomes (1, 0, 0), which describes the same box.
    if (det < 0) {
        o = {o.x + ax.x, o.y + ax.y, o.z + ax.z};
        ax = {-ax.x, -ax.y, -ax.z};
    }
    m.NewShell();
    m.Face({at(0, 0, 0), at(0, 1, 0), at(1, 1, 0), at(1, 0, 0)});
    m.Face({at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)});
    m.Face({at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)});
    m.Face({at(0, 1, 0), at(0, 1, 1), at(1, 1, 1), at(1, 1, 0)});
    m.Face({at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)});
    m.Face({at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1)});
}

// Builds a wall in three passes: cut it into columns at the hole sides and each column into solid
// runs, give the runs their front, back, bottom and top faces, then add the upright faces between
// columns and at both ends. The width must not be 0, as the slope of the top is divided by it.
void AddWallShell(FaceMesh& m, const WallBodyShape& shape, Point3Value shift)
{
    const double w = shape.width, d = shape.depth, lvl = shape.level;
    const WallJoinState& j = shape.join;
    // Linear between the end heights: 3 on the left and 4 on the right give 3.5 halfway along.
    auto top = [&](double x) {
        return shape.leftHeight + (shape.rightHeight - shape.leftHeight) * x / w;
    };
    auto P = [&](double x, double y, double z) {
        return Point3Value {x + shift.x, y + shift.y, z + shift.z};
    };
    auto hiAt = [&](const Run& r, double x) { return lvl + (r.hi < 0 ? top(x) : r.hi); };

    // The clamped holes keep clear of both mitres, so the breaks below fall between the two ends
    // and no column is turned inside out.
    std::vector<WallHole> holes = ClampWallHoles(shape);
    std::vector<double> breaks;
    for (const WallHole& h : holes) {
        breaks.push_back(h.x0);
        breaks.push_back(h.x1);
    }
    std::sort(breaks.begin(), breaks.end());
    // Two holes with a common side would otherwise make a column of no width.
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [](double a, double b) { return std::fabs(a - b) < 1e-12; }),
                 breaks.end());
    std::vector<Column> cols;
    double fa = j.xLeftUp, ba = j.xLeftDown;
    // One column more than there are breaks; a wall without holes is a single column. Inner breaks
    // cut straight across the depth, and the first and last columns take up the mitres.
    for (size_t i = 0; i <= breaks.size(); i++) {
        Column c;
        c.fa = fa;
        c.ba = ba;
        c.fb = i < breaks.size() ? breaks[i] : w - j.xRightUp;
        c.bb = i < breaks.size() ? breaks[i] : w - j.xRightDown;
        // The breaks include each hole's sides, so a column is wholly inside or wholly outside a
        // hole and one point decides. A hole from 1 to 2 in a 4 m wall gives middles 0.5, 1.5 and
        // 3.
        double mid = (c.fa + c.fb) / 2;
        c.runs.push_back({0, kTop});
        for (const WallHole& h : holes) {
            if (mid <= h.x0 || mid >= h.x1) continue;
            std::vector<Run> cut;
            for (const Run& r : c.runs) {
                // The huge value stands in for the top in comparisons only; the run pushed below
                // keeps r.hi, so the mark for a sloping top survives the cut.
                double rhi = r.hi < 0 ? 1e300 : r.hi;
                if (h.z1 <= r.lo || h.z0 >= rhi) {
                    cut.push_back(r);
                    continue;
                }
                // A window hole from 1 to 2.2 turns the full run into 0 to 1 and 2.2 to the top. A
                // door hole from 0 to 2.1 leaves just the part above 2.1.
                if (h.z0 > r.lo) cut.push_back({r.lo, h.z0});
                if (h.z1 < rhi) cut.push_back({h.z1, r.hi});
            }
            c.runs = cut;
        }
        cols.push_back(c);
        fa = ba = c.fb;
    }

    for (const Column& c : cols) {
        // Each run gets its own bottom and top, which is where a hole's sill and the underside of
        // its lintel come from.
        for (const Run& r : c.runs) {
            double lo = lvl + r.lo;
            m.Face({P(c.fa, 0, lo), P(c.fb, 0, lo), P(c.fb, 0, hiAt(r, c.fb)),
                    P(c.fa, 0, hiAt(r, c.fa))});
            m.Face({P(c.bb, d, lo), P(c.ba, d, lo), P(c.ba, d, hiAt(r, c.ba)),
                    P(c.bb, d, hiAt(r, c.bb))});
            m.Face({P(c.fa, 0, lo), P(c.ba, d, lo), P(c.bb, d, lo), P(c.fb, 0, lo)});
            m.Face({P(c.fa, 0, hiAt(r, c.fa)), P(c.fb, 0, hiAt(r, c.fb)), P(c.bb, d, hiAt(r, c.bb)),
                    P(c.ba, d, hiAt(r, c.ba))});
        }
    }
    // Where two columns meet, what is solid on one side only is a face.
    for (size_t i = 1; i < cols.size(); i++) {
        // At an inner break the front and back x are equal, so the faces made here are square to
        // the wall.
        double x = cols[i].fa;
        auto heights = [&](const Column& c) {
            std::vector<std::pair<double, double>> v;
            for (const Run& r : c.runs) v.push_back({lvl + r.lo, hiAt(r, x)});
            return v;
        };
        // What a covers and b does not. A solid column 0 to 3 minus a window column 0 to 1 and 2.2
        // to 3 leaves 1 to 2.2, the side of the hole. Parts solid on both sides get no face, as
        // they lie inside the wall. The 1e-12 margin prevents slivers where intervals merely
        // touch.
        auto minus = [](const std::vector<std::pair<double, double>>& a,
                        const std::vector<std::pair<double, double>>& b) {
            std::vector<std::pair<double, double>> out;
            for (auto s : a) {
                std::vector<std::pair<double, double>> pieces {s};
                for (auto t : b) {
                    std::vector<std::pair<double, double>> next;
                    for (auto p : pieces) {
                        if (t.second <= p.first + 1e-12 || t.first >= p.second - 1e-12) {
                            next.push_back(p);
                            continue;
                        }
                        if (t.first > p.first + 1e-12) next.push_back({p.first, t.first});
                        if (t.second < p.second - 1e-12) next.push_back({t.second, p.second});
                    }
                    pieces = next;
                }
                out.insert(out.end(), pieces.begin(), pieces.end());
            }
            return out;
        };
        // Both differences are needed, because the face must look away from the solid side: toward
        // larger x for left minus right, toward smaller x for the other.
        auto left = heights(cols[i - 1]), right = heights(cols[i]);
        for (auto s : minus(left, right))
            m.Face({P(x, 0, s.first), P(x, d, s.first), P(x, d, s.second), P(x, 0, s.second)});
        for (auto s : minus(right, left))
            m.Face({P(x, d, s.first), P(x, 0, s.first), P(x, 0, s.second), P(x, d, s.second)});
    }
    // There is at least one column, so front and back exist. The end faces join the front and back
    // corners and so follow the mitre.
    const Column& first = cols.front();
    const Column& last = cols.back();
    for (const Run& r : first.runs)
        m.Face({P(first.ba, d, lvl + r.lo), P(first.fa, 0, lvl + r.lo),
                P(first.fa, 0, hiAt(r, first.fa)), P(first.ba, d, hiAt(r, first.ba))});
    for (const Run& r : last.runs)
        m.Face({P(last.fb, 0, lvl + r.lo), P(last.bb, d, lvl + r.lo),
                P(last.bb, d, hiAt(r, last.bb)), P(last.fb, 0, hiAt(r, last.fb))});
}

}  // namespace

std::vector<WallHole> ClampWallHoles(const WallBodyShape& shape)
{
    const WallJoinState& j = shape.join;
    // The larger of the two left offsets, since the hole goes straight through and must miss the
    // mitre on both faces; the right end does likewise.
    double xlo = std::max(j.xLeftUp, j.xLeftDown) + kWallBodyMinSolid;
    double xhi = std::min(shape.width - j.xRightUp, shape.width - j.xRightDown) - kWallBodyMinSolid;
    std::vector<WallHole> out;
    for (WallHole h : shape.holes) {
        // Dropped before the clamping, because comparisons with NaN are false and it could pass
        // through min and max unnoticed.
        if (!std::isfinite(h.x0) || !std::isfinite(h.x1) || !std::isfinite(h.z0) ||
            !std::isfinite(h.z1))
            continue;
        h.x0 = std::max(h.x0, xlo);
        h.x1 = std::min(h.x1, xhi);
        // A strip thinner than the least solid is not left under a hole: it is opened down to the
        // floor.
        if (h.z0 < kWallBodyMinSolid) h.z0 = 0;
        double t0 = shape.leftHeight + (shape.rightHeight - shape.leftHeight) * h.x0 / shape.width;
        double t1 = shape.leftHeight + (shape.rightHeight - shape.leftHeight) * h.x1 / shape.width;
        // The hole's top is level, so the lower end of the sloping top above it counts. With
        // heights 3 and 2 over 4 m, a hole from 1 to 2 has 2.75 and 2.5 above it and may reach
        // 2.49.
        h.z1 = std::min(h.z1, std::min(t0, t1) - kWallBodyMinSolid);
        // Tested after the clamping, so this also removes a hole lying wholly beyond an end or
        // above the top, whose size is now negative.
        if (h.x1 - h.x0 < kWallBodyMinSolid || h.z1 - h.z0 < kWallBodyMinSolid) continue;
        out.push_back(h);
    }
    return out;
}

WallMesh BuildWallBody(const WallBodyShape& shape)
{
    FaceMesh m;
    AddWallShell(m, shape, {0, 0, 0});
    return m.Finish();
}

int32_t GetRoundWallSegments(double radius, double depth, double angle1, double angle2,
                             double chordTolerance)
{
    // Brings the sweep into 0 to 2 kPi, also when angle2 is smaller than angle1. Equal angles mean
    // the full circle.
    double extent = std::fmod(angle2 - angle1 + 4 * kPi, 2 * kPi);
    if (extent < 1e-10) extent = 2 * kPi;
    double outer = radius + depth / 2;
    // A chord over angle s strays outer * (1 - cos(s / 2)) from the arc, solved here for s. With
    // outer 2 and tolerance 0.01, s is about 0.2001 and a full circle takes 32 segments. The
    // tolerance must be above 0.
    double step = chordTolerance < outer ? 2 * std::acos(1 - chordTolerance / outer) : kPi;
    // No segment spans more than a quarter turn, so a full ring has at least four even with a
    // coarse tolerance.
    step = std::min(step, kPi / 2);
    // The small subtraction keeps rounding noise from adding a segment when the division comes out
    // whole.
    return std::max(1, int32_t(std::ceil(extent / step - 1e-9)));
}

WallMesh BuildRoundWallBody(double radius, double depth, double angle1, double angle2, double level,
                            double height, double chordTolerance)
{
    int32_t n = GetRoundWallSegments(radius, depth, angle1, angle2, chordTolerance);
    // The same sweep as in GetRoundWallSegments; the two must change together, or the segment
    // count no longer fits the arc.
    double extent = std::fmod(angle2 - angle1 + 4 * kPi, 2 * kPi);
    if (extent < 1e-10) extent = 2 * kPi;
    double ri = radius - depth / 2, ro = radius + depth / 2;
    bool ring = extent >= 2 * kPi - 1e-10;
    FaceMesh m;
    auto at = [&](int32_t k, double r, double z) {
        // The last step of a full ring comes back to the first points exactly.
        double a = (ring && k == n) ? angle1 : angle1 + extent * k / n;
        return Point3Value {r * std::cos(a), r * std::sin(a), z};
    };
    double z0 = level, z1 = level + height;
    for (int32_t k = 0; k < n; k++) {
        m.Face({at(k, ro, z0), at(k + 1, ro, z0), at(k + 1, ro, z1), at(k, ro, z1)});
        m.Face({at(k + 1, ri, z0), at(k, ri, z0), at(k, ri, z1), at(k + 1, ri, z1)});
        m.Face({at(k, ri, z0), at(k + 1, ri, z0), at(k + 1, ro, z0), at(k, ro, z0)});
        m.Face({at(k, ri, z1), at(k, ro, z1), at(k + 1, ro, z1), at(k + 1, ri, z1)});
    }
    // A full ring has no ends; faces here would lie inside its solid.
    if (!ring) {
        m.Face({at(0, ri, z0), at(0, ro, z0), at(0, ro, z1), at(0, ri, z1)});
        m.Face({at(n, ro, z0), at(n, ri, z0), at(n, ri, z1), at(n, ro, z1)});
    }
    return m.Finish();
}

WallMesh BuildWindowFrame(double left, double right, double up, double down, double startH,
                          double height)
{
    FaceMesh m;
    // The frame is a slab the size of the opening with the glass's hole through it.
    WallBodyShape frame {left + right,
                         up + down,
                         {},
                         startH,
                         height,
                         height,
                         {{kJamb, left + right - kJamb, kJamb, height - kJamb}}};
    // The shift puts the object's origin inside the slab. With left 0.5 and right 0.7, the slab
    // runs from -0.5 to 0.7 and its hole from -0.45 to 0.65. If the opening is too small for a
    // hole, ClampWallHoles drops it and the frame is a solid slab.
    AddWallShell(m, frame, {-left, -up, 0});
    return m.Finish();
}

WallMesh BuildWindowPane(double left, double right, double up, double down, int32_t alignment,
                         double startH, double height)
{
    FaceMesh m;
    double y = GetWindowPaneLine(up, down, alignment);
    // The box is 0.025 thick, centred on the pane line, and spans the hole that BuildWindowFrame
    // leaves.
    AddBox(m, {kJamb - left, y - 0.0125, startH + kJamb}, {left + right - 2 * kJamb, 0, 0},
           {0, 0.025, 0}, {0, 0, height - 2 * kJamb});
    return m.Finish();
}

WallMesh BuildWindowBody(double left, double right, double up, double down, int32_t alignment,
                         double startH, double height)
{
    WallMesh m = BuildWindowFrame(left, right, up, down, startH, height);
    AppendWallMesh(&m, BuildWindowPane(left, right, up, down, alignment, startH, height));
    return m;
}

WallMesh BuildDoorFrame(double left, double right, double up, double down, double height)
{
    FaceMesh m;
    // The hole starts at height 0, so the frame has two posts and a head but no bar along the
    // floor.
    WallBodyShape frame {left + right,
                         up + down,
                         {},
                         0,
                         height,
                         height,
                         {{kJamb, left + right - kJamb, 0, height - kJamb}}};
    AddWallShell(m, frame, {-left, -up, 0});
    return m.Finish();
}

WallMesh BuildDoorLeaf(double left, double right, double up, double down, int32_t isUp,
                       int32_t isLeft, int32_t doorAngle, double height)
{
    FaceMesh m;
    DoorSymbolShape s = GetDoorSymbolShape(left, right, up, down, isUp, isLeft, doorAngle);
    // Ends at the underside of the frame's head.
    double leafH = height - kJamb;
    if (!s.open) {
        AddBox(m, {kJamb - left, s.closedY - kLeafThick / 2, 0}, {left + right - 2 * kJamb, 0, 0},
               {0, kLeafThick, 0}, {0, 0, leafH});
        return m.Finish();
    }
    // The leaf stands on its line from the hinge, on the side of the other jamb, so that it
    // clears the jamb it hangs on.
    double dx = s.leafEnd.x - s.hinge.x, dy = s.leafEnd.y - s.hinge.y;
    // Must not be 0, since the leaf's direction is divided by it: an open leaf needs its end away
    // from its hinge.
    double len = std::hypot(dx, dy);
    Point3Value across {-dy / len * kLeafThick, dx / len * kLeafThick, 0};
    // A leaf from (0, 0) to (0, -0.8) first gets across (0.04, 0). With isLeft set, toward is -1
    // and across becomes (-0.04, 0). The flip makes the edges left-handed, which AddBox puts
    // right.
    double toward = isLeft ? -1 : 1;
    if (across.x * toward < 0) across = {-across.x, -across.y, 0};
    AddBox(m, {s.hinge.x, s.hinge.y, 0}, {dx, dy, 0}, across, {0, 0, leafH});
    return m.Finish();
}

WallMesh BuildDoorBody(double left, double right, double up, double down, int32_t isUp,
                       int32_t isLeft, int32_t doorAngle, double height)
{
    WallMesh m = BuildDoorFrame(left, right, up, down, height);
    AppendWallMesh(&m, BuildDoorLeaf(left, right, up, down, isUp, isLeft, doorAngle, height));
    return m;
}

void AppendWallMesh(WallMesh* to, const WallMesh& mesh)
{
    // Taken before the insert, as it is the offset for the new triangles: with 8 vertices present,
    // triangle 0 1 2 becomes 8 9 10. The two meshes must be different objects.
    const int32_t base = int32_t(to->vertices.size());
    to->vertices.insert(to->vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (const auto& t : mesh.triangles)
        to->triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

void PlaceWallMesh(WallMesh* mesh, double dx, double dy, double dz, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // The new point is computed in full before it is assigned, so both lines of the rotation use
    // the old x and y. Turning (1, 0, 0) by kPi / 2 and moving it by (2, 0, 0) gives (2, 1, 0).
    for (Point3Value& p : mesh->vertices)
        p = {p.x * c - p.y * s + dx, p.x * s + p.y * c + dy, p.z + dz};
}

void MirrorWallMeshY(WallMesh* mesh, double at)
{
    for (Point3Value& p : mesh->vertices) p.y = 2 * at - p.y;
    // A mirror reverses the turning sense, so two corners of each triangle change places.
    for (auto& t : mesh->triangles) std::swap(t[1], t[2]);
}

// Counts directed edges: each must occur once and its reverse once. Vertices are compared by id,
// not position, so shells that touch can still pass, while faces with separate copies of a corner
// fail. An empty mesh counts as closed.
int32_t IsWallMeshClosed(const WallMesh& mesh)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> edges;
    for (const auto& t : mesh.triangles)
        for (int k = 0; k < 3; k++) edges[{t[k], t[(k + 1) % 3]}]++;
    for (const auto& [e, count] : edges) {
        if (count != 1) return 0;
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != 1) return 0;
    }
    return 1;
}

// Sums signed tetrahedra from the origin to each triangle; in a closed mesh the parts outside the
// body cancel. Triangle (1, 0, 0), (0, 1, 0), (0, 0, 1) contributes 1 before the division, or 1/6.
// Inward-facing triangles make the result negative.
double GetWallMeshVolume(const WallMesh& mesh)
{
    double v = 0;
    for (const auto& t : mesh.triangles) {
        const Point3Value& a = mesh.vertices[t[0]];
        const Point3Value& b = mesh.vertices[t[1]];
        const Point3Value& c = mesh.vertices[t[2]];
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
             a.z * (b.x * c.y - b.y * c.x);
    }
    return v / 6;
}

void GetWallMeshBounds(const WallMesh& mesh, Point3Value* lo, Point3Value* hi)
{
    *lo = {1e300, 1e300, 1e300};
    *hi = {-1e300, -1e300, -1e300};
    // With no vertices the starting values remain, lo above hi, which tells a caller that the
    // bounds are empty.
    for (const Point3Value& p : mesh.vertices) {
        lo->x = std::min(lo->x, p.x);
        lo->y = std::min(lo->y, p.y);
        lo->z = std::min(lo->z, p.z);
        hi->x = std::max(hi->x, p.x);
        hi->y = std::max(hi->y, p.y);
        hi->z = std::max(hi->z, p.z);
    }
}
