// The plain entities of the exchange model (see plain.h).
#include "kernel/custom/dwgdirect/ent/plain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"

namespace {

// The most a text leans (80 degrees); more is a damaged record.
constexpr double kMaxOblique = 1.3962634015954636;

constexpr double kPi = 3.14159265358979323846;
// The most vertices or faces a stored entity may hold.
constexpr int32_t kMaxStored = 1000000;

// GetPoint reads the three reals back in this same order, so the two change together or stored
// drawings stop loading.
void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

CPoint3D GetPoint()
{
    // x and y go into locals first because C++ leaves the order in which call arguments are
    // evaluated open; three reads inside one call could swap the coordinates.
    const double x = BinGetReal();
    const double y = BinGetReal();
    return CPoint3D(x, y, BinGetReal());
}

velkdwg::Point3 Rec(const CPoint3D& p) { return {p.x, p.y, p.z}; }
CPoint3D FromRec(const velkdwg::Point3& p) { return CPoint3D(p.x, p.y, p.z); }

// A zero normal (as some records bring) counts as the plan's.
CPoint3D UnitNormal(const CPoint3D& n)
{
    // After Normalize a real direction has a length near 1, so the test against 0.5 tells it from
    // one that could not be normalized. Callers can then compare the result exactly with (0, 0, 1)
    // to find the plan case.
    CPoint3D u = n;
    u.Normalize();
    return u.Length() < 0.5 ? CPoint3D(0, 0, 1) : u;
}

// The strokes carried from the plane of the normal (when ocs) into entity coordinates, then
// raised by the thickness: a top copy and the edges between the ends of bottom and top.
void PlaceAndRaise(std::vector<std::vector<CPoint3D>>* strokes, size_t from, const CPoint3D& normal,
                   double thickness, bool ocs)
{
    // Strokes before the index from belong to earlier work and stay as they are. The plane comes
    // first and the thickness second, since the raise runs along the normal in entity coordinates,
    // not along the z of the tilted plane.
    const CPoint3D n = UnitNormal(normal);
    if (ocs && n != CPoint3D(0, 0, 1)) {
        const CMatrix4x3 m = MakeOcsMatrix(n);
        for (size_t i = from; i < strokes->size(); i++)
            for (CPoint3D& p : (*strokes)[i]) p = p * m;
    }
    if (std::fabs(thickness) < 1e-10) return;
    const CPoint3D up = n * thickness;
    // The count is taken before the loop because the loop appends to the same list; with a live
    // size it would raise its own copies without end.
    const size_t count = strokes->size();
    for (size_t i = from; i < count; i++) {
        // The stroke and its two ends are copied before the first push_back, which may move the
        // outer vector's elements and leave references into it dangling.
        std::vector<CPoint3D> top = (*strokes)[i];
        if (top.empty()) continue;
        for (CPoint3D& p : top) p += up;
        const CPoint3D first = (*strokes)[i].front(), last = (*strokes)[i].back();
        strokes->push_back(std::move(top));
        strokes->push_back({first, first + up});
        // A closed stroke ends where it starts, so one edge joins its bottom and top. An open
        // two-point line of thickness 5 becomes four strokes: bottom, top, and an edge of length 5
        // at both ends.
        if (last != first) strokes->push_back({last, last + up});
    }
}

// The stored forms gained the plane and the thickness in their second version.
int16_t GetVersion() { return BinGetShort(); }

std::string GetText()
{
    // The buffer from BinGetOptStr belongs to the caller and is freed here with delete[] once
    // copied; a null gives the empty string.
    char* t = BinGetOptStr();
    std::string s = t ? t : "";
    delete[] t;
    return s;
}

// The square round a circle in the plan's own plane, a little larger than the points made on it.
bool CircleBox(const CPoint3D& centre, double radius, const CPoint3D& normal, double thickness,
               CPoint3D* low, CPoint3D* high)
{
    // Written as a negated comparison so that a radius that is not a number fails too. False means
    // there is no cheap box, and the caller has to make the real outline.
    if (!(radius > 0) || UnitNormal(normal) != CPoint3D(0, 0, 1) || std::fabs(thickness) >= 1e-10)
        return false;
    const double r = radius * (1 + 1e-9);
    *low = CPoint3D(centre.x - r, centre.y - r, centre.z);
    *high = CPoint3D(centre.x + r, centre.y + r, centre.z);
    return true;
}

// Segments of about 5 degrees, at least two.
void AddCurve(std::vector<CPoint3D>* out, double from, double to,
              CPoint3D (*at)(const void*, double), const void* self)
{
    // A quarter turn comes to about 18 segments, and a very short span still gets 2. The span has
    // to be finite, because an infinite or undefined one cannot be converted to an integer.
    const int32_t n = std::max(2, int32_t(std::ceil(std::fabs(to - from) / (kPi / 36))));
    // The loop runs to n inclusive, so n segments give n + 1 points with both ends among them. The
    // curve comes as a plain function pointer with an opaque object, which is why the lambda
    // passed in captures nothing.
    for (int32_t i = 0; i <= n; i++) out->push_back(at(self, from + (to - from) * i / n));
}

}  // namespace

// ---- Outlined ----

void CEntOutlined::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    // The entity's own points go through the block walk's transform before they are drawn. Work is
    // put off in steps: a cheap box test first, then the outline, then the pen, so an entity too
    // small to see costs little.
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info)) return;
    const CMatrix4x3 m = info.GetTransform();
    CPoint3D low, high;
    // Just the screen may drop an entity for its size; other outputs go on to the full outline. A
    // class without a cheap box returns false here and is tested again below by its real points.
    if (mode == kEntOutputScreen && GetStrokeBox(&low, &high)) {
        CPoint3D corners[8];
        // Bits 0, 1 and 2 of k choose the high x, y and z, so k = 5 is (high.x, low.y, high.z).
        // The transform may turn or tilt the box, so two opposite corners would not bound it on
        // the output.
        for (int k = 0; k < 8; k++)
            corners[k] =
                CPoint3D(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z) *
                m;
        // Within one pixel of the screen (a large plan seen whole) it inks nothing.
        if (IsWithinOnePixel(corners, 8)) return;
    }
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    // The chains on the output, one after the other (kept from one entity to the next: a plan
    // draws thousands); a stroke that starts where the last ended (a mesh face's edges) goes on
    // the same chain.
    struct Chain {
        // A half-open range of indices into points. Indices stay valid while points grows and
        // reallocates, where pointers would not.
        size_t from, to;
    };
    // One pair of buffers serves all calls, so they are cleared on entry, and what they hold is
    // good only until the next Draw.
    static std::vector<CPoint3D> points;
    static std::vector<Chain> chains;
    points.clear();
    chains.clear();
    std::vector<CPoint3D> dots;
    const std::vector<CPoint3D>* last = nullptr;
    for (const auto& s : strokes) {
        // A stroke of a single point has no segment to draw and goes out as a dot. It leaves last
        // alone, so a dot between two touching strokes does not break their chain.
        if (s.size() == 1) dots.push_back(s[0] * m);
        if (s.size() < 2) continue;
        // The ends are compared exactly and in entity coordinates, before the transform. last
        // points into strokes, which must therefore not change during this loop.
        const bool joins = last && last->back() == s.front();
        if (!joins) chains.push_back({points.size(), points.size()});
        // A joined stroke skips its first point, which the chain already holds. Strokes AB, BC and
        // DE give the points A B C D E and the chains 0..3 and 3..5.
        for (size_t i = joins ? 1 : 0; i < s.size(); i++) points.push_back(s[i] * m);
        chains.back().to = points.size();
        last = &s;
    }
    std::vector<std::vector<CPoint3D>> fills;
    Fills(&fills);
    // Within one pixel of the screen (a large plan seen whole) it inks nothing: no pen is made.
    bool blank = mode == kEntOutputScreen && dots.empty() && fills.empty();
    // Chains are judged one by one, and the first that is larger than a pixel ends the search. An
    // entity with no dots, fills or chains at all also stays blank on the screen.
    for (size_t i = 0; i < chains.size() && blank; i++)
        blank = IsWithinOnePixel(points.data() + chains[i].from, chains[i].to - chains[i].from);
    if (blank) return;
    ApplyPen(px, info);
    for (const CPoint3D& p : dots) DrawDot(px, mode, p);
    for (const Chain& c : chains) DrawSegmentRun(px, mode, points.data() + c.from, c.to - c.from);
    for (auto& f : fills) {
        for (CPoint3D& p : f) p = p * m;
        DrawFilledPolygon(px, mode, f);
    }
}

int32_t CEntOutlined::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    // The same three conditions as in Draw, so what is not drawn does not enlarge the extents
    // either; the box is then left as it came.
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    // The filled bands go in the same list, so a wide polyline counts with its full width and not
    // just its centre line.
    Fills(&strokes);
    for (const auto& s : strokes)
        for (const CPoint3D& p : s) box->Extend(p * m);
    return 0;
}

// The point is on the output, so the strokes are carried there and the distance is measured there.
// Strokes come before fills, and the first hit is recorded at the root and ends the search.
int32_t CEntOutlined::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    const double reach = GetPickReach(GetEffectiveLineweight(this, info));
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    for (const auto& s : strokes) {
        for (size_t i = 0; i < s.size(); i++) {
            // At i = 0 both ends are the first point. That makes a one-point stroke pickable, as a
            // segment of no length.
            const CPoint3D a = s[i ? i - 1 : 0] * m, b = s[i] * m;
            if (IsPointWithinReach(point, a.ToPoint2D(), b.ToPoint2D(), reach)) {
                if (root) root->SetLastHit(const_cast<CEntOutlined*>(this));
                return 1;
            }
        }
    }
    std::vector<std::vector<CPoint3D>> fills;
    Fills(&fills);
    // A point inside a filled band hits even when it lies further than the reach from the centre
    // line.
    for (auto& f : fills) {
        for (CPoint3D& p : f) p = p * m;
        if (f.size() >= 3 && IsPointInPolygon(point, f)) {
            if (root) root->SetLastHit(const_cast<CEntOutlined*>(this));
            return 1;
        }
    }
    return 0;
}

void CEntOutlined::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    // The sink asks for one of three things: faces for rendering, lines with snap points, or lines
    // alone. Faces are a separate path, which returns before the outline is made.
    if (sink->facesOnly) {
        // What the renderer shows, as the plan shows it: the show switches count.
        if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info)) return;
        std::vector<std::vector<CPoint3D>> faces;
        Faces(&faces);
        // Many kinds give no faces, so this leaves before the transform, colour and layer are
        // looked up.
        if (faces.empty()) return;
        const CMatrix4x3 m = info.GetTransform();
        const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
        const CBasic* layer = GetEffectiveLayer(this, info);
        for (auto& f : faces) {
            for (CPoint3D& p : f) p = p * m;
            sink->Face(f.data(), int32_t(f.size()), layer, rgb);
        }
        return;
    }
    // For snapping, the entity must be switched on and snappable. For plain lines it must be
    // drawable but IsSwitchedOn is not asked, so a mesh whose edges are switched off in the plan
    // still gives them here.
    if (!IsShownIn(info) || (sink->snappingOnly ? !IsSwitchedOn() || !IsSnappable(this, info)
                                                : !IsDrawable(this, info)))
        return;
    const CMatrix4x3 m = info.GetTransform();
    const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    // The inner loop starts at 1, so a stroke of one point gives no line.
    for (const auto& s : strokes)
        for (size_t i = 1; i < s.size(); i++) sink->Line(s[i - 1] * m, s[i] * m, rgb);
    if (!sink->snappingOnly) return;
    // An open stroke offers both its ends for snapping. A closed one has no ends to offer, and its
    // snap points have to come from Corners.
    for (const auto& s : strokes)
        if (s.size() >= 2 && !(s.front() == s.back())) {
            sink->End(s.front() * m, rgb);
            sink->End(s.back() * m, rgb);
        }
    std::vector<CPoint3D> corners;
    Corners(&corners);
    for (const CPoint3D& c : corners) sink->End(c * m, rgb);
    std::vector<CPoint3D> centres;
    Centres(&centres);
    for (const CPoint3D& c : centres) sink->Centre(c * m, rgb);
}

namespace {

// The arc of the plane of the normal carried through the transform, when that keeps it a circle
// in the output plane (plan view, equal scales): output centre, radius and counter-clockwise
// angles. False otherwise. Seen from above, a thick one's raised copy lies on it and its sides
// are points: it is the same arc.
bool OutputArc(const CPoint3D& centre, double radius, double start, double end,
               const CPoint3D& normal, double thickness, const CMatrix4x3& m, CPoint3D* c,
               double* r, double* a0, double* a1)
{
    // Everything below is read from where the combined transform sends the origin and the two unit
    // axes of the arc's own plane.
    const CPoint3D n = UnitNormal(normal);
    // Points are rows multiplied from the left, so the left matrix acts first: out of the arc's
    // plane, then through the block's transform.
    const CMatrix4x3 full = (n == CPoint3D(0, 0, 1) ? CMatrix4x3() : MakeOcsMatrix(n)) * m;
    // Subtracting the origin's image from the images of the axes removes the shift and leaves pure
    // directions and scales.
    const CPoint3D o = CPoint3D(0, 0, 0) * full;
    const CPoint3D ex = CPoint3D(1, 0, 0) * full - o, ey = CPoint3D(0, 1, 0) * full - o;
    const double sx = std::hypot(ex.x, ex.y), sy = std::hypot(ey.x, ey.y);
    // The axes must stay level, equally long and at right angles. Scaled by 2 both ways, a radius
    // of 5 becomes 10 and the arc passes; scaled by 2 and 3 the lengths differ by 1, far over the
    // tolerance, and the circle would be an ellipse.
    if (std::fabs(ex.z) > 1e-9 || std::fabs(ey.z) > 1e-9 || sx < 1e-12 ||
        std::fabs(sx - sy) > 1e-9 * sx || std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-9 * sx * sx)
        return false;
    // The raised copy falls on the arc only when the thickness points straight at the viewer. Any
    // sideways part would show a second, shifted arc, so such a one is refused.
    if (std::fabs(thickness) >= 1e-10) {
        const CPoint3D up = CPoint3D(0, 0, thickness) * full - o;
        if (std::hypot(up.x, up.y) > 1e-9 * sx) return false;
    }
    *c = centre * full;
    *r = radius * sx;
    // The two ends are carried as points and their angles measured again round the new centre, so
    // a rotation or a mirroring in the transform needs no angle arithmetic of its own.
    const CPoint3D p0 = CPoint3D(centre.x + radius * std::cos(start),
                                 centre.y + radius * std::sin(start), centre.z) *
                        full;
    const CPoint3D p1 =
        CPoint3D(centre.x + radius * std::cos(end), centre.y + radius * std::sin(end), centre.z) *
        full;
    // atan2 answers between -pi and pi, so the end may come out below the start. Ends at 90 and 0
    // degrees become 90 and 360. Equal ends become a full turn, which is how a closed arc comes
    // through.
    double b0 = std::atan2(p0.y - c->y, p0.x - c->x), b1 = std::atan2(p1.y - c->y, p1.x - c->x);
    // A mirroring transform runs the arc the other way round.
    if (ex.x * ey.y - ex.y * ey.x < 0) std::swap(b0, b1);
    while (b1 <= b0 + 1e-12) b1 += 2 * kPi;
    *a0 = b0, *a1 = b1;
    return true;
}

}  // namespace

// Offers the sink a true arc and falls back on the chords of the outline when the transform spoils
// the circle or the sink refuses. Snapping takes the base path, since that is where ends and
// centres are given.
void CEntArc::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    CPoint3D c;
    double r, a0, a1;
    if (!sink->snappingOnly && radius > 0 && IsShownIn(info) && IsDrawable(this, info) &&
        OutputArc(centre, radius, startAngle, endAngle, normal, thickness, info.GetTransform(), &c,
                  &r, &a0, &a1) &&
        sink->Arc(c, r, a0, a1, GetEffectiveColor(this, info).GetRgb()))
        return;
    CEntOutlined::MakeShapes(info, sink);
}

// A circle goes out as two half turns starting from the output angle of its zero point. The chords
// follow if either half is refused, so a sink is expected to answer alike for both.
void CEntCircle::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    CPoint3D c;
    double r, a0, a1;
    if (!sink->snappingOnly && radius > 0 && IsShownIn(info) && IsDrawable(this, info) &&
        OutputArc(centre, radius, 0, kPi, normal, thickness, info.GetTransform(), &c, &r, &a0,
                  &a1)) {
        const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
        if (sink->Arc(c, r, a0, a0 + kPi, rgb) && sink->Arc(c, r, a0 + kPi, a0 + 2 * kPi, rgb))
            return;
    }
    CEntOutlined::MakeShapes(info, sink);
}

// A true circle on the output is tested by distance to its rim, which needs no points at all. Seen
// tilted or stretched it is no circle any more, and the base class tests its segments.
int32_t CEntCircle::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    CPoint3D c;
    double r, a0, a1;
    if (radius > 0 && IsSwitchedOn() && IsShownIn(info) && IsDrawable(this, info) &&
        OutputArc(centre, radius, 0, kPi, normal, thickness, info.GetTransform(), &c, &r, &a0,
                  &a1)) {
        // The reach is at least 4 output units, however thin the line is.
        const double reach = std::max(4.0, GetPickReach(GetEffectiveLineweight(this, info)));
        // With the radius 100 and the reach 4, a point 103 from the centre misses the rim by 3 and
        // hits; the centre itself is 100 away and does not.
        if (std::fabs(std::hypot(point.x - c.x, point.y - c.y) - r) >= reach) return 0;
        if (root) root->SetLastHit(const_cast<CEntCircle*>(this));
        return 1;
    }
    return CEntOutlined::Pick(point, info);
}

void CEntArc::Centres(std::vector<CPoint3D>* centres) const
{
    // The centre is stored in the plane of the normal, so a tilted arc's centre needs the same
    // matrix as its outline, or the snap point would lie off the arc.
    const CPoint3D n = UnitNormal(normal);
    centres->push_back(n == CPoint3D(0, 0, 1) ? centre : centre * MakeOcsMatrix(n));
}

void CEntCircle::Centres(std::vector<CPoint3D>* centres) const
{
    const CPoint3D n = UnitNormal(normal);
    centres->push_back(n == CPoint3D(0, 0, 1) ? centre : centre * MakeOcsMatrix(n));
}

// An ellipse keeps its centre in entity coordinates, unlike arc and circle, so no plane matrix is
// applied here or in its outline.
void CEntEllipse::Centres(std::vector<CPoint3D>* centres) const { centres->push_back(centre); }

// ---- Arc ----

CEntArc::CEntArc(const velkdwg::ArcRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      centre(FromRec(r.centre)),
      radius(r.radius),
      startAngle(r.startAngle),
      endAngle(r.endAngle),
      normal(FromRec(r.normal)),
      thickness(r.thickness)
{
}

void CEntArc::Load()
{
    CEntBase::Load();
    // The version comes before the fields and decides which follow. A version 1 arc ends after its
    // angles, and normal and thickness keep the values the object already had.
    const int16_t version = GetVersion();
    centre = GetPoint();
    radius = BinGetReal();
    startAngle = BinGetReal();
    endAngle = BinGetReal();
    if (version >= 2) {
        normal = GetPoint();
        thickness = BinGetReal();
    }
}

void CEntArc::Save() const
{
    CEntBase::Save();
    // The number written here is what Load tests. A new field goes at the end, with a higher
    // number here and a matching test there, so that older drawings still read.
    BinPutShort(2);
    PutPoint(centre);
    BinPutReal(radius);
    BinPutReal(startAngle);
    BinPutReal(endAngle);
    PutPoint(normal);
    BinPutReal(thickness);
}

CEntBase* CEntArc::Clone(CBasic* o, DwgHandle h) const { return new CEntArc(*this, o, h); }

velkdwg::EntityRecord* CEntArc::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    // The record is held by the unique_ptr while it is filled, so an exception on the way frees
    // it; release then hands it to the caller, who owns it.
    auto r = std::make_unique<velkdwg::ArcRecord>();
    FillRecord(r.get(), context);
    r->centre = Rec(centre);
    r->radius = radius;
    r->startAngle = startAngle;
    r->endAngle = endAngle;
    r->normal = Rec(normal);
    r->thickness = thickness;
    return r.release();
}

// The box is that of the whole circle even for a short arc. Being too large is harmless, as Draw
// then just makes the real outline.
bool CEntArc::GetStrokeBox(CPoint3D* low, CPoint3D* high) const
{
    return CircleBox(centre, radius, normal, thickness, low, high);
}

void CEntArc::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    // Adds no stroke at all, not an empty one, so the entity is neither drawn nor hit.
    if (radius <= 0) return;
    const size_t from = strokes->size();
    strokes->emplace_back();
    // The points are made flat in the arc's own plane. PlaceAndRaise has to follow, as it alone
    // brings them into entity coordinates and adds the thickness.
    ArcToPoints(centre, radius, startAngle, endAngle, &strokes->back());
    PlaceAndRaise(strokes, from, normal, thickness, true);
}

// ---- Circle ----

CEntCircle::CEntCircle(const velkdwg::CircleRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      centre(FromRec(r.centre)),
      radius(r.radius),
      normal(FromRec(r.normal)),
      thickness(r.thickness)
{
}

void CEntCircle::Load()
{
    CEntBase::Load();
    const int16_t version = GetVersion();
    centre = GetPoint();
    radius = BinGetReal();
    if (version >= 2) {
        normal = GetPoint();
        thickness = BinGetReal();
    }
}

void CEntCircle::Save() const
{
    CEntBase::Save();
    BinPutShort(2);
    PutPoint(centre);
    BinPutReal(radius);
    PutPoint(normal);
    BinPutReal(thickness);
}

CEntBase* CEntCircle::Clone(CBasic* o, DwgHandle h) const { return new CEntCircle(*this, o, h); }

velkdwg::EntityRecord* CEntCircle::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::CircleRecord>();
    FillRecord(r.get(), context);
    r->centre = Rec(centre);
    r->radius = radius;
    r->normal = Rec(normal);
    r->thickness = thickness;
    return r.release();
}

bool CEntCircle::GetStrokeBox(CPoint3D* low, CPoint3D* high) const
{
    return CircleBox(centre, radius, normal, thickness, low, high);
}

void CEntCircle::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (radius <= 0) return;
    const size_t from = strokes->size();
    strokes->emplace_back();
    // Equal start and end angles ask for the whole turn.
    ArcToPoints(centre, radius, 0, 0, &strokes->back());
    PlaceAndRaise(strokes, from, normal, thickness, true);
}

// ---- Ellipse ----

CEntEllipse::CEntEllipse(const velkdwg::EllipseRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      centre(FromRec(r.centre)),
      majorAxis(FromRec(r.majorAxis)),
      ratio(r.radiusRatio),
      startParam(r.startAngle),
      endParam(r.endAngle),
      normal(FromRec(r.normal))
{
}

void CEntEllipse::Load()
{
    CEntBase::Load();
    const int16_t version = GetVersion();
    centre = GetPoint();
    majorAxis = GetPoint();
    ratio = BinGetReal();
    startParam = BinGetReal();
    endParam = BinGetReal();
    // The second version added just the normal here; an ellipse has no thickness in its stored
    // form.
    if (version >= 2) normal = GetPoint();
}

void CEntEllipse::Save() const
{
    CEntBase::Save();
    BinPutShort(2);
    PutPoint(centre);
    PutPoint(majorAxis);
    BinPutReal(ratio);
    BinPutReal(startParam);
    BinPutReal(endParam);
    PutPoint(normal);
}

CEntBase* CEntEllipse::Clone(CBasic* o, DwgHandle h) const { return new CEntEllipse(*this, o, h); }

velkdwg::EntityRecord* CEntEllipse::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::EllipseRecord>();
    FillRecord(r.get(), context);
    r->centre = Rec(centre);
    r->majorAxis = Rec(majorAxis);
    r->radiusRatio = ratio;
    r->startAngle = startParam;
    r->endAngle = endParam;
    r->normal = Rec(normal);
    return r.release();
}

void CEntEllipse::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    // Without a major axis the curve has no direction or size. The angles must be finite, since
    // the steps below add whole turns until the end passes the start and then divide the span into
    // segments.
    if (majorAxis.Length() < 1e-12 || !std::isfinite(startParam) || !std::isfinite(endParam))
        return;
    // A start of 3 and an end of 1 give the end 7.283, a sweep of 4.283 radians. Equal parameters
    // give a full turn, as for a closed ellipse.
    double end = endParam;
    // A turn at most: a record's parameters far apart would not make a longer curve.
    if (end - startParam > 2 * kPi) end = startParam + 2 * kPi;
    while (end <= startParam + 1e-12) end += 2 * kPi;
    strokes->emplace_back();
    // The two values are parameters of the curve, not angles seen from the centre; on a flat
    // ellipse the points therefore lie closer together near the ends of the major axis.
    AddCurve(
        &strokes->back(), startParam, end,
        [](const void* self, double t) {
            const auto* e = static_cast<const CEntEllipse*>(self);
            // The minor axis is not stored but derived from the normal. With the major axis (10,
            // 0, 0), the ratio 0.5 and the plan's normal it is (0, 5, 0), so t = 90 degrees lies 5
            // above the centre.
            const CPoint3D minor = UnitNormal(e->normal).Cross(e->majorAxis) * e->ratio;
            return e->centre + e->majorAxis * std::cos(t) + minor * std::sin(t);
        },
        this);
}

// ---- Point ----

CEntPoint::CEntPoint(const velkdwg::PointRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      position(FromRec(r.position)),
      normal(FromRec(r.normal)),
      thickness(r.thickness)
{
}

void CEntPoint::Load()
{
    CEntBase::Load();
    const int16_t version = GetVersion();
    position = GetPoint();
    if (version >= 2) {
        normal = GetPoint();
        thickness = BinGetReal();
    }
}

void CEntPoint::Save() const
{
    CEntBase::Save();
    BinPutShort(2);
    PutPoint(position);
    PutPoint(normal);
    BinPutReal(thickness);
}

CEntBase* CEntPoint::Clone(CBasic* o, DwgHandle h) const { return new CEntPoint(*this, o, h); }

velkdwg::EntityRecord* CEntPoint::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::PointRecord>();
    FillRecord(r.get(), context);
    r->position = Rec(position);
    r->normal = Rec(normal);
    r->thickness = thickness;
    return r.release();
}

void CEntPoint::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    // Without thickness this is a one-point stroke, which Draw turns into a dot; with it the point
    // becomes a line along the normal. The position is in entity coordinates already, so no plane
    // matrix is used.
    if (std::fabs(thickness) < 1e-10)
        strokes->push_back({position});
    else
        strokes->push_back({position, position + UnitNormal(normal) * thickness});
}

// ---- Lightweight polyline ----

uint32_t CEntPolyline::GetMemSize() const
{
    return uint32_t(sizeof(CEntPolyline) + vertices.size() * sizeof(Vertex));
}

CEntPolyline::CEntPolyline(const velkdwg::PolylineRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      closed(r.flags2 & 1),
      normal(FromRec(r.normal)),
      elevation(r.elevation),
      thickness(r.thickness),
      constantWidth(r.constantWidth)
{
    // A record may lack the array or single vertices, and both are passed over. The fields are
    // named in the order of Vertex, with the bulge before the widths.
    for (int32_t i = 0; r.vertices && i < r.vertices->count && i < kMaxStored; i++)
        if (const velkdwg::BulgeVertex* v = r.vertices->items[i])
            vertices.push_back({v->x, v->y, v->bulge, v->startWidth, v->endWidth});
}

void CEntPolyline::Load()
{
    CEntBase::Load();
    const int16_t version = GetVersion();
    closed = BinGetFlag();
    const int32_t n = BinGetInt();
    // The count is checked before it drives the loop, so a damaged one ends the load at once.
    if (n < 0 || n > kMaxStored) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    vertices.clear();
    // A damaged count stops at the stream's end, not at the count.
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        // The two reads of one declaration run from left to right, and so do those within braces,
        // so the order matches Save.
        const double x = BinGetReal(), y = BinGetReal();
        vertices.push_back({x, y, BinGetReal()});
        // The widths stand between the vertices, not after them, so the version has to be asked
        // for every vertex. Reading a version 1 polyline without this test would take the next
        // vertex for widths.
        if (version >= 2) {
            vertices.back().startWidth = BinGetReal();
            vertices.back().endWidth = BinGetReal();
        }
    }
    if (version >= 2) {
        normal = GetPoint();
        elevation = BinGetReal();
        thickness = BinGetReal();
        constantWidth = BinGetReal();
    }
    // A polyline needs two vertices; one stored with fewer is left out of the model.
    if (vertices.size() < 2) throw Dwg::CEntError {0};
}

void CEntPolyline::Save() const
{
    CEntBase::Save();
    BinPutShort(2);
    BinPutFlag(closed);
    BinPutInt(int32_t(vertices.size()));
    for (const Vertex& v : vertices) {
        BinPutReal(v.x);
        BinPutReal(v.y);
        BinPutReal(v.bulge);
        BinPutReal(v.startWidth);
        BinPutReal(v.endWidth);
    }
    PutPoint(normal);
    BinPutReal(elevation);
    BinPutReal(thickness);
    BinPutReal(constantWidth);
}

CEntBase* CEntPolyline::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntPolyline(*this, o, h);
}

velkdwg::EntityRecord* CEntPolyline::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::PolylineRecord>();
    FillRecord(r.get(), context);
    // Bit 0 alone carries the closed state, the same bit that the constructor reads.
    r->flags2 = closed ? 1 : 0;
    r->normal = Rec(normal);
    r->elevation = elevation;
    r->thickness = thickness;
    r->constantWidth = constantWidth;
    r->vertices = new velkdwg::PtrArray<velkdwg::BulgeVertex>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++) {
        const Vertex& v = vertices[i];
        // Here the bulge comes last, after the widths, unlike in Vertex. A negative width, which
        // the fills do not count as a width, goes out as 0.
        r->vertices->items[i] =
            new velkdwg::BulgeVertex {v.x, v.y, v.startWidth < 0 ? 0 : v.startWidth,
                                      v.endWidth < 0 ? 0 : v.endWidth, v.bulge};
    }
    return r.release();
}

namespace {

// The points of one segment of a bulged polyline in its own plane, the start left out.
void AddBulgeSegment(double ax, double ay, double bx, double by, double bulge, double z,
                     std::vector<CPoint3D>* out)
{
    // A straight piece needs its own branch, as the centre's offset below divides by the bulge.
    if (std::fabs(bulge) < 1e-12) {
        out->push_back(CPoint3D(bx, by, z));
        return;
    }
    const double dx = bx - ax, dy = by - ay, chord = std::hypot(dx, dy);
    // With both ends in one place there is no direction to lay an arc along and the division by
    // the chord would fail, so the piece shrinks to its end point.
    if (chord < 1e-12) {
        out->push_back(CPoint3D(bx, by, z));
        return;
    }
    // The arc's sweep (counter-clockwise for a positive bulge), its radius, and its centre off
    // the chord's middle along the chord's left normal: no angles, as its ends are known.
    const double sweep = 4 * std::atan(std::fabs(bulge));
    // From (0, 0) to (10, 0) with the bulge 0.5 the sweep is about 106 degrees, the radius 5 / 0.8
    // = 6.25 and the offset 10 * 0.75 / 2 = 3.75, so the centre is (5, 3.75). A bulge of 1 is a
    // half circle: radius 5, offset 0.
    const double r = std::fabs(chord / 2 / std::sin(sweep / 2));
    // The sign does the choosing of sides: it flips with a negative bulge, and again when the
    // bulge exceeds 1 in size and the arc is more than a half circle.
    const double off = chord * (1 - bulge * bulge) / (4 * bulge);
    const double cx = (ax + bx) / 2 - dy / chord * off, cy = (ay + by) / 2 + dx / chord * off;
    // The points between, as ArcToPoints walks an arc: the start's direction turned a step at a
    // time, then the end itself.
    const ArcTurn turn = ArcTurnFor(r, bulge > 0);
    // The unit direction from the centre to the start, which the loop turns step by step without a
    // sine or cosine per point.
    double ux = (ax - cx) / r, uy = (ay - cy) / r;
    for (double done = turn.angle; done < sweep; done += turn.angle) {
        // Both new components need the old ux, so the new one waits in a local until uy has been
        // worked out.
        const double turned = ux * turn.cosine - uy * turn.sine;
        uy = ux * turn.sine + uy * turn.cosine;
        ux = turned;
        out->push_back(CPoint3D(cx + r * ux, cy + r * uy, z));
    }
    // The given end is used, not the last turned direction, so rounding does not gather over the
    // steps and the next segment starts exactly where this one stops.
    out->push_back(CPoint3D(bx, by, z));
}

}  // namespace

void CEntPolyline::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    // The geometry is made by static functions from a plain Shape, so outline, fills and corners
    // do not depend on the entity itself. The values follow the order of Shape's fields.
    OutlineOf({vertices, closed, normal, elevation, thickness, constantWidth}, strokes);
}

void CEntPolyline::Fills(std::vector<std::vector<CPoint3D>>* polygons) const
{
    FillsOf({vertices, closed, normal, elevation, thickness, constantWidth}, polygons);
}

bool CEntPolyline::GetStrokeBox(CPoint3D* low, CPoint3D* high) const
{
    // Wide pieces are filled: the box would have to hold their bands too.
    if (vertices.empty() || constantWidth > 1e-12 || UnitNormal(normal) != CPoint3D(0, 0, 1) ||
        std::fabs(thickness) >= 1e-10)
        return false;
    // The box starts as the first vertex alone and grows; take widens it by a square of half side
    // r round a point, with r = 0 for a vertex.
    double x0 = vertices[0].x, y0 = vertices[0].y, x1 = x0, y1 = y0;
    auto take = [&](double x, double y, double r) {
        x0 = std::min(x0, x - r), y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    };
    // An open polyline has one segment fewer than vertices. The subtraction cannot wrap, as an
    // empty list was refused above.
    const size_t n = vertices.size(), segments = closed ? n : n - 1;
    for (size_t i = 0; i < n; i++) {
        const Vertex& v = vertices[i];
        // A single width of its own gives the polyline a fill, which this box would not cover.
        // Coordinates that are not numbers are refused too, because min and max could let them
        // pass unnoticed.
        if (v.startWidth > 0 || v.endWidth > 0 || !std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
        take(v.x, v.y, 0);
        // The bulge belongs to the segment that leaves the vertex, so the last vertex of an open
        // polyline has a bulge without effect.
        if (i >= segments || std::fabs(v.bulge) < 1e-12) continue;
        // A bulged piece lies on its circle.
        const Vertex& b = vertices[(i + 1) % n];
        double radius, start, end;
        CPoint2D centre;
        // The box takes in the whole circle. A half circle from (0, 0) to (10, 0) with the bulge 1
        // reaches down to y = -5, but the box also goes up to 5; it errs on the large side, which
        // costs no ink.
        BulgeToArc(CPoint2D(v.x, v.y), CPoint2D(b.x, b.y), v.bulge, &radius, &centre, &start, &end);
        if (!std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
            return false;
        take(centre.x, centre.y, std::fabs(radius) * (1 + 1e-9));
    }
    *low = CPoint3D(x0, y0, elevation);
    *high = CPoint3D(x1, y1, elevation);
    return true;
}

void CEntPolyline::OutlineOf(const Shape& shape, std::vector<std::vector<CPoint3D>>* strokes)
{
    const std::vector<Vertex>& vertices = shape.vertices;
    const bool closed = shape.closed;
    const double elevation = shape.elevation;
    const size_t from = strokes->size();
    strokes->emplace_back();
    // This reference holds only while strokes does not grow. PlaceAndRaise may append to it, so
    // out is not used after that call.
    std::vector<CPoint3D>& out = strokes->back();
    // The inner test keeps an empty list at 0 segments; 0 - 1 in an unsigned type would be a huge
    // count.
    const size_t n = vertices.size(), segments = closed ? n : (n ? n - 1 : 0);
    // The first point is added once here, because AddBulgeSegment leaves the start out. A closed
    // square gives five points, the last equal to the first, and so is recognized as closed when
    // snap ends are sought.
    if (n) out.push_back(CPoint3D(vertices[0].x, vertices[0].y, elevation));
    for (size_t i = 0; i < segments; i++) {
        const Vertex &a = vertices[i], &b = vertices[(i + 1) % n];
        AddBulgeSegment(a.x, a.y, b.x, b.y, a.bulge, elevation, &out);
    }
    PlaceAndRaise(strokes, from, shape.normal, shape.thickness, true);
}

void CEntPolyline::Corners(std::vector<CPoint3D>* corners) const
{
    CornersOf({vertices, closed, normal, elevation, thickness, constantWidth}, corners);
}

void CEntPolyline::CornersOf(const Shape& shape, std::vector<CPoint3D>* corners)
{
    const std::vector<Vertex>& vertices = shape.vertices;
    const size_t n = vertices.size();
    if (n < 2) return;
    // The ends come with the outline's strokes; a closed outline has none, so all its vertices
    // are corners.
    const bool closed = shape.closed;
    // The corners are wrapped as one stroke so that PlaceAndRaise can carry them out of their
    // plane. The thickness 0 keeps it from adding raised copies, so the first list holds the whole
    // result.
    std::vector<std::vector<CPoint3D>> placed(1);
    // An open polyline of four vertices gives its second and third; one of two vertices gives
    // none.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); i++)
        placed[0].push_back(CPoint3D(vertices[i].x, vertices[i].y, shape.elevation));
    PlaceAndRaise(&placed, 0, shape.normal, 0, true);
    corners->insert(corners->end(), placed[0].begin(), placed[0].end());
}

void CEntPolyline::FillsOf(const Shape& shape, std::vector<std::vector<CPoint3D>>* polygons)
{
    const std::vector<Vertex>& vertices = shape.vertices;
    const bool closed = shape.closed;
    const double elevation = shape.elevation, constantWidth = shape.constantWidth;
    const size_t n = vertices.size(), segments = closed ? n : (n ? n - 1 : 0);
    // Bands made by earlier callers may be in the list, so the plane matrix at the end is applied
    // from here on.
    const size_t from = polygons->size();
    for (size_t i = 0; i < segments; i++) {
        const Vertex &a = vertices[i], &b = vertices[(i + 1) % n];
        // A vertex of widths of its own; else the polyline's constant width.
        const bool own = a.startWidth > 0 || a.endWidth > 0;
        // As soon as one of a vertex's two widths is above zero both are taken from it, so a piece
        // can run from 0 to 8 as an arrowhead does, whatever the constant width is.
        const double w0 = own ? std::max(0.0, a.startWidth) : constantWidth;
        const double w1 = own ? std::max(0.0, a.endWidth) : constantWidth;
        if (w0 <= 1e-12 && w1 <= 1e-12) continue;
        // The start is put in by hand, as AddBulgeSegment adds just the points after it.
        std::vector<CPoint3D> line {CPoint3D(a.x, a.y, elevation)};
        AddBulgeSegment(a.x, a.y, b.x, b.y, a.bulge, elevation, &line);
        // Each piece a band whose width runs from the start's to the end's.
        for (size_t k = 1; k < line.size(); k++) {
            const CPoint3D p = line[k - 1], q = line[k];
            CPoint3D d = q - p;
            if (d.Length() < 1e-12) continue;
            d.Normalize();
            // The left normal of the piece within its plane. Both ends share the elevation, so the
            // direction has no z and the band stays flat.
            const CPoint3D side(-d.y, d.x, 0);
            // The width runs by the number of the piece, not by its length. For an arc in 4 pieces
            // widening from 0 to 8, the first goes from 0 to 2 and the last from 6 to 8, half of
            // it on either side.
            const double t0 = double(k - 1) / double(line.size() - 1);
            const double t1 = double(k) / double(line.size() - 1);
            const double h0 = (w0 + (w1 - w0) * t0) / 2, h1 = (w0 + (w1 - w0) * t1) / 2;
            // The corners run round the band, along one side and back on the other; a crosswise
            // order would make a bow tie that fills wrongly.
            polygons->push_back({p + side * h0, q + side * h1, q - side * h1, p - side * h0});
        }
    }
    const CPoint3D nrm = UnitNormal(shape.normal);
    // Fills are carried into entity coordinates but not raised: the thickness acts on the
    // outline's strokes alone.
    if (nrm != CPoint3D(0, 0, 1)) {
        const CMatrix4x3 m = MakeOcsMatrix(nrm);
        for (size_t i = from; i < polygons->size(); i++)
            for (CPoint3D& p : (*polygons)[i]) p = p * m;
    }
}

// ---- Text ----

CEntText::CEntText(const char* t, const CPoint3D& p, DwgHandle s, double h, double a, DwgHandle l,
                   CBasic* o, DwgHandle handle, DwgHandle lineType)
    : CEntOutlined(l, lineType, o, handle), text(t ? t : ""), position(p), height(h), rotation(a)
{
    style.Set(root, s);
}

CEntText::CEntText(const CEntText& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      text(s.text),
      position(s.position),
      height(s.height),
      rotation(s.rotation),
      alignment(s.alignment),
      widthFactor(s.widthFactor),
      oblique(s.oblique),
      horizontalMode(s.horizontalMode),
      verticalMode(s.verticalMode)
{
    // The style goes over as a handle that is set against root, not as a copied reference.
    style.Set(root, s.style.GetHandle());
}

CEntText::CEntText(const velkdwg::TextRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      text(r.contents ? r.contents : ""),
      position(FromRec(r.position)),
      height(r.height),
      rotation(r.rotation),
      alignment(FromRec(r.alignment)),
      widthFactor(r.widthFactor > 0 ? r.widthFactor : 1),
      oblique(std::isfinite(r.oblique) && std::fabs(r.oblique) <= kMaxOblique ? r.oblique : 0),
      horizontalMode(r.horizontalMode >= 0 && r.horizontalMode <= 5 ? r.horizontalMode : 0),
      verticalMode(r.verticalMode >= 0 && r.verticalMode <= 3 ? r.verticalMode : 0)
{
    style.Set(root, r.style);
}

void CEntText::Load()
{
    CEntBase::Load();
    const int16_t version = GetVersion();
    text = GetText();
    position = GetPoint();
    height = BinGetReal();
    rotation = BinGetReal();
    style.Load(root);
    if (version >= 2) {
        alignment = GetPoint();
        widthFactor = BinGetReal();
        horizontalMode = BinGetInt();
        verticalMode = BinGetInt();
        // Both modes choose branches in Draw and GetBox. A bad value in a stored drawing ends the
        // load, while the constructor from an exchange record puts 0 in its place and keeps the
        // text.
        if (horizontalMode < 0 || horizontalMode > 5 || verticalMode < 0 || verticalMode > 3)
            throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    }
    if (version >= 3) {
        oblique = BinGetReal();
        // Outline takes the tangent of this angle, which grows without bound towards 90 degrees;
        // at the limit of 80 it is still about 5.7.
        if (!std::isfinite(oblique) || std::fabs(oblique) > kMaxOblique)
            throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    }
}

void CEntText::Save() const
{
    CEntBase::Save();
    BinPutShort(3);
    BinPutOptStr(text.c_str());
    PutPoint(position);
    BinPutReal(height);
    BinPutReal(rotation);
    style.Save();
    PutPoint(alignment);
    BinPutReal(widthFactor);
    BinPutInt(horizontalMode);
    BinPutInt(verticalMode);
    BinPutReal(oblique);
}

CEntBase* CEntText::Clone(CBasic* o, DwgHandle h) const { return new CEntText(*this, o, h); }

void CEntText::FillText(velkdwg::TextRecord* r) const
{
    r->style = style.GetHandle();
    r->contents = velkdwg::CopyRecordText(text.c_str());
    r->position = Rec(position);
    // With both modes 0 the text hangs on its position and the second point has no use, so the
    // position is written twice and no stale point gets out.
    r->alignment = horizontalMode || verticalMode ? Rec(alignment) : Rec(position);
    r->height = height;
    r->rotation = rotation;
    r->widthFactor = widthFactor;
    r->oblique = oblique;
    r->horizontalMode = horizontalMode;
    r->verticalMode = verticalMode;
}

velkdwg::EntityRecord* CEntText::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::TextRecord>();
    FillRecord(r.get(), context);
    FillText(r.get());
    return r.release();
}

std::string DecodeDwgTextCodes(const std::string& t)
{
    // The limit is tested against what has been put out, not what has been read, so codes that
    // shrink to one character leave room for more text.
    constexpr size_t kMaxShown = 799;
    std::string out;
    for (size_t i = 0; i < t.size() && out.size() < kMaxShown; i++) {
        // A code needs a third character. Two percent signs at the very end have none, and are
        // copied as they stand.
        if (t[i] != '%' || i + 2 >= t.size() || t[i + 1] != '%') {
            out += t[i];
            continue;
        }
        const char c = t[i + 2];
        switch (c) {
        case 'd':
        case 'D':
            out += '\xB0';
            break;
        case 'p':
        case 'P':
            out += '\xB1';
            break;
        case 'c':
        case 'C':
            out += '\xD8';
            break;
        case '%':
            out += '%';
            break;
        // These two codes switch lines over and under the text. They are taken out and leave no
        // mark, since the result is a plain string.
        case 'o':
        case 'O':
        case 'u':
        case 'U':
            break;
        default:
            if (c >= '0' && c <= '9' && i + 4 < t.size() && std::isdigit((unsigned char)t[i + 3]) &&
                std::isdigit((unsigned char)t[i + 4])) {
                // Three digits name a character: %%065 gives 65, the letter A. The i += 4 below
                // and the loop's own step pass over all five characters.
                const int code = (c - '0') * 100 + (t[i + 3] - '0') * 10 + (t[i + 4] - '0');
                // Code 0 would end the string early wherever it is used as C text, and codes above
                // 255 do not fit a byte; both are swallowed without output.
                if (code > 0 && code < 256) out += char(code);
                i += 4;
                continue;
            }
            // Not a code: the percent signs stay.
            out += "%%";
            // Steps over the two percent signs alone, so the character after them is read next as
            // ordinary text: %%x stays %%x.
            i += 1;
            continue;
        }
        // With the loop's own step this passes over the three characters of a simple code.
        i += 2;
    }
    return out;
}

std::string CEntText::GetShownText() const { return DecodeDwgTextCodes(text); }

void CEntText::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info) || height <= 0) return;
    const CMatrix4x3 m = info.GetTransform();
    CPoint3D u(std::cos(rotation), std::sin(rotation), 0);
    CPoint3D anchor = position;
    double along = 0, up = 0;
    // In modes 3 and 5 the text runs from its position towards the alignment point, and the stored
    // rotation counts only when the two coincide.
    if (horizontalMode == 3 || horizontalMode == 5) {
        CPoint3D d = alignment - position;
        d.z = 0;
        if (d.Length() > 1e-12) u = d.Normalize();
    } else if (horizontalMode || verticalMode) {
        anchor = alignment;
        // The share of the run that lies before the anchor: 0 starts there, 0.5 is centred on it
        // and 1 ends at it. The next value does the same for the height, and GetBox must keep to
        // the same rules or picks would miss the drawn text.
        along = horizontalMode == 1 || horizontalMode == 4 ? 0.5 : horizontalMode == 2 ? 1.0 : 0.0;
        up = horizontalMode == 4 || verticalMode == 2 ? 0.5 : verticalMode == 3 ? 1.0 : 0.0;
    }
    const CPoint3D v(-u.y, u.x, 0);
    // Too small for a run (a plan's many texts seen whole): nothing to lay out.
    if (!IsTextRunTallEnough(anchor * m, (anchor + v * height) * m)) return;
    // The outline is not drawn; it is asked for because the derived classes leave it empty when
    // their text is hidden.
    std::vector<std::vector<CPoint3D>> box;
    Outline(&box);
    if (box.empty()) return;  // hidden, or nothing to show
    ApplyPen(px, info);
    const std::string shown = GetShownText();
    // Three carried points describe the run: its anchor, one unit along the base line and the top
    // of a letter. Turning, scale and mirroring of the block come through them without being
    // worked out here.
    DrawTextRun(px, mode, anchor * m, (anchor + u) * m, (anchor + v * height) * m, along, up,
                shown.c_str(), widthFactor, oblique);
}

void CEntText::GetBox(CPoint3D* origin, double* length, CPoint3D* direction) const
{
    // An estimate of 0.8 of the height per character, not a measure from the font: five characters
    // of height 10 come to 40. Codes are decoded first, so they do not lengthen the box.
    double w = 0.8 * height * widthFactor * double(GetShownText().size());
    CPoint3D u(std::cos(rotation), std::sin(rotation), 0);
    CPoint3D p = position;
    if (horizontalMode == 3 || horizontalMode == 5) {
        // Aligned and fit: the base line runs from the first point to the second.
        CPoint3D d = alignment - position;
        d.z = 0;
        // When both points coincide the base line has no direction, and the estimate and the
        // stored rotation stand.
        if (d.Length() > 1e-12) {
            w = d.Length();
            u = d.Normalize();
        }
    } else if (horizontalMode || verticalMode) {
        const double along = horizontalMode == 1 || horizontalMode == 4 ? 0.5
                             : horizontalMode == 2                      ? 1.0
                                                                        : 0.0;
        const double up = horizontalMode == 4 || verticalMode == 2 ? 0.5
                          : verticalMode == 3                      ? 1.0
                                                                   : 0.0;
        // Steps back from the alignment point to the lower left corner. A text 40 long, set to the
        // right of (100, 0) without rotation, starts at (60, 0); centred in its height of 10 it
        // also drops by 5.
        p = alignment - u * (w * along) - CPoint3D(-u.y, u.x, 0) * (height * up);
    }
    *origin = p;
    *length = w;
    *direction = u;
}

void CEntText::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (GetShownText().empty() || height <= 0) return;
    CPoint3D p, u;
    double w;
    GetBox(&p, &w, &u);
    // The glyphs' lean moves the box's top along the base line.
    const CPoint3D v = CPoint3D(-u.y, u.x, 0) * height + u * (std::tan(oblique) * height);
    // The first point comes again at the end, so the box is a closed stroke. With a height of 10
    // and a lean of 45 degrees the top edge is moved 10 along the base line.
    strokes->push_back({p, p + u * w, p + u * w + v, p + v, p});
}

// ---- Attribute definition ----

CEntAttrDef::CEntAttrDef(const char* t, const char* p, const char* value, int32_t f, double h,
                         DwgHandle l, DwgHandle lt, CBasic* o, DwgHandle handle)
    : CEntText(value, CPoint3D(0, 0, 0), 0, h, 0, l, o, handle, lt),
      tag(t ? t : ""),
      prompt(p ? p : ""),
      flags(f)
{
}

CEntAttrDef::CEntAttrDef(const velkdwg::AttrDefRecord& r, CBasic* o)
    : CEntText(r, o), tag(r.tag ? r.tag : ""), prompt(r.prompt ? r.prompt : ""), flags(r.flags3)
{
}

void CEntAttrDef::Load()
{
    // The text's whole stored form comes first, with its version. Tag, prompt and flags follow
    // without a version of their own, and the text's is not kept, so a new field here would need a
    // way to be told apart.
    CEntText::Load();
    tag = GetText();
    prompt = GetText();
    flags = BinGetInt();
}

void CEntAttrDef::Save() const
{
    CEntText::Save();
    BinPutOptStr(tag.c_str());
    BinPutOptStr(prompt.c_str());
    BinPutInt(flags);
}

CEntBase* CEntAttrDef::Clone(CBasic* o, DwgHandle h) const { return new CEntAttrDef(*this, o, h); }

velkdwg::EntityRecord* CEntAttrDef::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::AttrDefRecord>();
    FillRecord(r.get(), context);
    FillText(r.get());
    r->tag = velkdwg::CopyRecordText(tag.c_str());
    r->prompt = velkdwg::CopyRecordText(prompt.c_str());
    r->flags3 = flags;
    return r.release();
}

bool CEntAttrDef::IsShownIn(const CBlockInfo& info) const
{
    // Bit 8 shows the definition everywhere. Without it the definition shows outside a block
    // reference, or in one whose block is flagged as a loaded drawing; in an ordinary insert it
    // stays out of sight.
    if (flags & 8) return true;
    const CEntBlockRef* ref = info.GetCurrentBlockRef();
    const CBlock* b = ref ? ref->GetBlock() : nullptr;
    return !b || (b->GetFlags() & CBlock::kLoadedDrawing);
}

std::string CEntAttrDef::GetShownText() const
{
    // An empty default shows the tag instead, as it is written and without decoding. The base
    // class asks this method for the length too, so the box fits whichever is shown.
    return text.empty() ? tag : CEntText::GetShownText();
}

void CEntAttrDef::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    // With bit 1 set there is no outline, and CEntText::Draw stops on an empty one, so the text is
    // not drawn.
    if (!(flags & 1)) CEntText::Outline(strokes);
}

// ---- Attribute ----

CEntAttribute::CEntAttribute(const velkdwg::AttributeRecord& r, CBasic* o)
    : CEntText(r, o), tag(r.tag ? r.tag : ""), flags(r.flags3)
{
    // Kept by its insert, not found under a handle of the model.
    if (root && GetHandle()) root->RemoveObject(this);
    // The handle is cleared after the removal, which is made only while there is still one.
    GiveHandle(0);
}

void CEntAttribute::Load()
{
    CEntText::Load();
    tag = GetText();
    flags = BinGetInt();
}

void CEntAttribute::Save() const
{
    CEntText::Save();
    BinPutOptStr(tag.c_str());
    BinPutInt(flags);
}

CEntBase* CEntAttribute::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntAttribute(*this, o, h);
}

velkdwg::EntityRecord* CEntAttribute::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::AttributeRecord>();
    FillRecord(r.get(), context);
    FillText(r.get());
    r->tag = velkdwg::CopyRecordText(tag.c_str());
    r->flags3 = flags;
    return r.release();
}

void CEntAttribute::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (!(flags & 1)) CEntText::Outline(strokes);
}

// ---- Polyface mesh ----

CEntPolyFaceMesh::CEntPolyFaceMesh(const velkdwg::PolyFaceMeshRecord& r, CBasic* o)
    : CEntOutlined(r, o)
{
    for (int32_t i = 0; r.vertices && i < r.vertices->count && i < kMaxStored; i++)
        if (const velkdwg::Point3* p = r.vertices->items[i]) vertices.push_back(FromRec(*p));
    // Corners are vertex numbers from 1, and a minus sign hides the edge that starts there. They
    // are kept unchecked, so code that follows them has to test the range, as Outline, Faces and
    // SplitPolyFaceMesh do.
    for (int32_t i = 0; r.faces && i < r.faces->count && i < kMaxStored; i++)
        if (const velkdwg::MeshFace* f = r.faces->items[i])
            faces.push_back({{f->vertex[0], f->vertex[1], f->vertex[2], f->vertex[3]}});
}

uint32_t CEntPolyFaceMesh::GetMemSize() const
{
    return uint32_t(sizeof(CEntPolyFaceMesh) + vertices.size() * sizeof(CPoint3D) +
                    faces.size() * sizeof(Face));
}

void CEntPolyFaceMesh::Load()
{
    CEntBase::Load();
    // The version is read to move past it and then dropped, as the stored mesh has a single form.
    BinGetShort();
    const int32_t nv = BinGetInt();
    if (nv < 0 || nv > kMaxVertices) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    vertices.clear();
    for (int32_t i = 0; i < nv && !BinErrorCount(); i++) vertices.push_back(GetPoint());
    const int32_t nf = BinGetInt();
    if (nf < 0 || nf > kMaxStored) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    faces.clear();
    for (int32_t i = 0; i < nf && !BinErrorCount(); i++) {
        Face f;
        for (int32_t& k : f.index) k = BinGetInt();
        faces.push_back(f);
    }
}

void CEntPolyFaceMesh::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutInt(int32_t(vertices.size()));
    for (const CPoint3D& p : vertices) PutPoint(p);
    BinPutInt(int32_t(faces.size()));
    for (const Face& f : faces)
        for (int32_t k : f.index) BinPutInt(k);
}

CEntBase* CEntPolyFaceMesh::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntPolyFaceMesh(*this, o, h);
}

velkdwg::EntityRecord* CEntPolyFaceMesh::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::PolyFaceMeshRecord>();
    FillRecord(r.get(), context);
    r->vertices = new velkdwg::PtrArray<velkdwg::Point3>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++)
        r->vertices->items[i] = new velkdwg::Point3(Rec(vertices[i]));
    r->faces = new velkdwg::PtrArray<velkdwg::MeshFace>(int32_t(faces.size()));
    for (size_t i = 0; i < faces.size(); i++) {
        auto* f = new velkdwg::MeshFace;
        // The numbers go out with their signs, so the hidden edges stay hidden.
        for (int k = 0; k < 4; k++) f->vertex[k] = faces[i].index[k];
        r->faces->items[i] = f;
    }
    return r.release();
}

std::vector<std::unique_ptr<CEntPolyFaceMesh>> SplitPolyFaceMesh(const CEntPolyFaceMesh& mesh,
                                                                 int32_t limit)
{
    std::vector<std::unique_ptr<CEntPolyFaceMesh>> parts;
    const int32_t n = int32_t(mesh.vertices.size());
    // An empty result means that the mesh needs no splitting, or cannot be split: below 4 a part
    // might not hold one four-cornered face.
    if (n <= limit || limit < 4) return parts;
    std::map<int32_t, int32_t> index;  // the mesh's vertex to the part's, from 1
    auto start = [&] {
        // A part starts as a copy of the whole mesh so that it takes over the general properties,
        // and is then emptied. The handle 0 keeps it from sharing the mesh's own.
        parts.push_back(std::make_unique<CEntPolyFaceMesh>(mesh, mesh.GetOwner(), 0));
        parts.back()->vertices.clear();
        parts.back()->faces.clear();
        index.clear();
    };
    start();
    for (const CEntPolyFaceMesh::Face& f : mesh.faces) {
        int32_t fresh = 0;
        for (int32_t k : f.index) {
            const int32_t a = k < 0 ? -k : k;
            // A corner named twice within the face counts twice while it is new. The count may
            // thus be too high but not too low, and a part stays within the limit.
            if (a >= 1 && a <= n && !index.count(a)) fresh++;
        }
        // Decided before the face is begun, so a face lies whole in one part. With the limit 4,
        // the faces 1 2 3 4 and 3 4 5 6 make two parts, and the second holds the vertices 3 and 4
        // again.
        if (int32_t(parts.back()->vertices.size()) + fresh > limit) start();
        CEntPolyFaceMesh::Face g {{0, 0, 0, 0}};
        for (int c = 0; c < 4; c++) {
            const int32_t k = f.index[c], a = k < 0 ? -k : k;
            // A corner that names no vertex stays 0 in the part and is passed over there as it was
            // in the mesh.
            if (a < 1 || a > n) continue;
            // The number offered is the place a new vertex would get, counted from 1. If the
            // vertex is in the part already, emplace changes nothing and its first number is used
            // again.
            auto [it, added] = index.emplace(a, int32_t(parts.back()->vertices.size()) + 1);
            if (added) parts.back()->vertices.push_back(mesh.vertices[size_t(a - 1)]);
            g.index[c] = k < 0 ? -it->second : it->second;
        }
        parts.back()->faces.push_back(g);
    }
    return parts;
}

bool CEntPolyFaceMesh::IsSwitchedOn() const { return GetDwgShow3DFaces(); }

void CEntPolyFaceMesh::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const int32_t n = int32_t(vertices.size());
    for (const Face& f : faces) {
        // The corners that name a vertex; each keeps whether its edge is shown. Of a corner
        // and its repeat, the later one starts the edge onward.
        int32_t corner[4], count = 0;
        auto same = [](int32_t k, int32_t l) { return k == l || k == -l; };
        for (int32_t k : f.index) {
            const int32_t a = k < 0 ? -k : k;
            if (a < 1 || a > n) continue;
            // The repeat replaces the corner together with its sign. The face 1 2 3 -3 becomes 1 2
            // -3, so the edge from 3 back to 1 is hidden.
            if (count > 0 && same(corner[count - 1], k))
                corner[count - 1] = k;
            else
                corner[count++] = k;
        }
        // A face that closes by naming its first corner again has one corner too many; the last
        // goes, and the first keeps its sign.
        if (count > 1 && same(corner[count - 1], corner[0])) count--;
        for (int32_t i = 0; i < count; i++) {
            const int32_t k = corner[i], next = corner[(i + 1) % count];
            // The sign belongs to the edge leaving the corner: 1 -2 3 draws 1 to 2 and 3 to 1 but
            // not 2 to 3. Where the next corner is negative it still serves as an end.
            if (k < 0 || count < 2) continue;
            strokes->push_back(
                {vertices[size_t(k - 1)], vertices[size_t((next < 0 ? -next : next) - 1)]});
        }
        if (count == 1 && corner[0] > 0) strokes->push_back({vertices[size_t(corner[0] - 1)]});
    }
}

void CEntPolyFaceMesh::Faces(std::vector<std::vector<CPoint3D>>* out) const
{
    const int32_t n = int32_t(vertices.size());
    for (const Face& f : faces) {
        std::vector<CPoint3D> corners;
        int32_t last = 0;
        for (int32_t k : f.index) {
            const int32_t a = k < 0 ? -k : k;
            // Signs play no part here: a hidden edge still bounds the surface. Repeated neighbours
            // are dropped, so a triangle stored as 1 2 3 3 gives three corners.
            if (a < 1 || a > n || a == last) continue;
            corners.push_back(vertices[size_t(a - 1)]);
            last = a;
        }
        if (corners.size() > 3 && corners.back() == corners.front()) corners.pop_back();
        // Fewer than three corners span no surface, so a line or a dot of the mesh gives no face.
        if (corners.size() >= 3) out->push_back(std::move(corners));
    }
}

void CEntText::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    // A text has no surface to render, so it leaves before anything is laid out.
    if (sink->facesOnly) return;
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info) || height <= 0) return;
    const std::string shown = GetShownText();
    if (shown.empty()) return;
    CPoint3D p, u;
    double w;
    // GetBox has already applied the alignment, so the sink gets the lower left start and needs no
    // knowledge of the modes.
    GetBox(&p, &w, &u);
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D start = p * m, up = (p + CPoint3D(-u.y, u.x, 0) * height) * m;
    // The start is subtracted from the other two carried points, so the sink gets directions free
    // of the block's shift: one unit along the base line and the full letter height, both at
    // output scale.
    sink->Text(start, (p + u) * m - start, up - start, shown,
               GetEffectiveColor(this, info).GetRgb());
}
