// The further entity kinds of an imported drawing (see kinds.h).
#include "kernel/custom/dwgdirect/ent/kinds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dict.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"

namespace {

// The most points a stored or recorded entity may hold.
constexpr int32_t kMaxPoints = 1000000;

// Goes out as three reals in the order x, y, z, which GetPoint reads back. The stored forms carry
// no field names, so every Load in this file depends on repeating the order of its Save exactly.
void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

// x and y are read into locals first because C++ leaves the order in which call arguments are
// evaluated open. With three reads inside the constructor call the coordinates could come back
// swapped; with one read left there, the order is fixed.
CPoint3D GetPoint()
{
    const double x = BinGetReal();
    const double y = BinGetReal();
    return CPoint3D(x, y, BinGetReal());
}

velkdwg::Point3 Rec(const CPoint3D& p) { return {p.x, p.y, p.z}; }
CPoint3D FromRec(const velkdwg::Point3& p) { return CPoint3D(p.x, p.y, p.z); }

// BinGetOptStr hands over an array that the reader must free, or null for a text stored as null.
// Both null and an empty text come out as an empty string here; the proxy reads its names by hand
// because it has to tell the two apart.
std::string GetText()
{
    char* t = BinGetOptStr();
    std::string s = t ? t : "";
    delete[] t;
    return s;
}

// Reads the length word in front of a stored list. A negative length or one above kMaxPoints means
// damaged data and throws before any element is read, so that no loop or allocation is sized by a
// wild number.
int32_t GetCount()
{
    const int32_t n = BinGetInt();
    if (n < 0 || n > kMaxPoints) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    return n;
}

void PutPoints(const std::vector<CPoint3D>& ps)
{
    BinPutInt(int32_t(ps.size()));
    for (const CPoint3D& p : ps) PutPoint(p);
}

// The loop also stops at the first read error, so the list returned may be shorter than the stored
// count. Without that test a truncated store would go on adding up to a million points that were
// not read.
std::vector<CPoint3D> GetPoints()
{
    const int32_t n = GetCount();
    std::vector<CPoint3D> ps;
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) ps.push_back(GetPoint());
    return ps;
}

void PutReals(const std::vector<double>& vs)
{
    BinPutInt(int32_t(vs.size()));
    for (double v : vs) BinPutReal(v);
}

std::vector<double> GetReals()
{
    const int32_t n = GetCount();
    std::vector<double> vs;
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) vs.push_back(BinGetReal());
    return vs;
}

// The number of elements to take from a record's array: 0 for a null array, so callers need no
// null test of their own, and at most kMaxPoints. A negative count passes through, and loops of
// the form i < Count(a) then do not run.
template <class T> int32_t Count(const T* array)
{
    return array ? std::min(array->count, kMaxPoints) : 0;
}

// Makes an exchange array of exactly the list's length, also for an empty list. The caller takes
// the new array over, in practice by storing it in the record it is building.
velkdwg::ValueArray<velkdwg::Point3>* PointArray(const std::vector<CPoint3D>& ps)
{
    auto* a = new velkdwg::ValueArray<velkdwg::Point3>(int32_t(ps.size()));
    for (size_t i = 0; i < ps.size(); i++) a->items[i] = Rec(ps[i]);
    return a;
}

velkdwg::ValueArray<double>* RealArray(const std::vector<double>& vs)
{
    auto* a = new velkdwg::ValueArray<double>(int32_t(vs.size()));
    for (size_t i = 0; i < vs.size(); i++) a->items[i] = vs[i];
    return a;
}

// A normal of no usable length becomes the world's z axis. The test at 0.5 separates the two
// outcomes of Normalize with a wide margin: a normalized vector is about 1 long, a zero vector
// that could not be normalized stays near 0.
CPoint3D UnitNormal(const CPoint3D& n)
{
    CPoint3D u = n;
    u.Normalize();
    return u.Length() < 0.5 ? CPoint3D(0, 0, 1) : u;
}

// Turns points from the entity's own plane into world coordinates, for the strokes from index from
// on. Callers append to lists that may already hold other strokes, and those must not be turned
// again. For the normal (0,0,-1) the arbitrary-axis rule gives the axes (-1,0,0) and (0,1,0), so
// the point (3,4,5) becomes (-3,4,-5).
void ToOcs(std::vector<std::vector<CPoint3D>>* strokes, size_t from, const CPoint3D& normal)
{
    const CPoint3D n = UnitNormal(normal);
    if (n == CPoint3D(0, 0, 1)) return;
    // MakeOcsMatrix takes its third row from the vector as given, so the normal has to be of unit
    // length here. A normal of length 2 would double the elevation of every point.
    const CMatrix4x3 m = MakeOcsMatrix(n);
    for (size_t i = from; i < strokes->size(); i++)
        for (CPoint3D& p : (*strokes)[i]) p = p * m;
}

}  // namespace

// ---- Spline ----

CEntSpline::CEntSpline(const velkdwg::SplineRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      startTangent(FromRec(r.startTangent)),
      endTangent(FromRec(r.endTangent)),
      degree(r.degree),
      flags(r.flags2)
{
    // The four lists are taken over one by one and may each be absent; their lengths are not
    // compared with each other or with the degree.
    for (int32_t i = 0; i < Count(r.fitPoints); i++)
        fitPoints.push_back(FromRec(r.fitPoints->items[i]));
    for (int32_t i = 0; i < Count(r.controlPoints); i++)
        controlPoints.push_back(FromRec(r.controlPoints->items[i]));
    for (int32_t i = 0; i < Count(r.knots); i++) knots.push_back(r.knots->items[i]);
    for (int32_t i = 0; i < Count(r.weights); i++) weights.push_back(r.weights->items[i]);
}

CEntSpline::CEntSpline(const CEntSpline& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      fitPoints(s.fitPoints),
      controlPoints(s.controlPoints),
      knots(s.knots),
      weights(s.weights),
      startTangent(s.startTangent),
      endTangent(s.endTangent),
      degree(s.degree),
      flags(s.flags)
{
}

// Counts the elements in use, not the capacity the vectors have reserved.
uint32_t CEntSpline::GetMemSize() const
{
    return uint32_t(sizeof(CEntSpline) +
                    (fitPoints.size() + controlPoints.size()) * sizeof(CPoint3D) +
                    (knots.size() + weights.size()) * sizeof(double));
}

// Reads what Save wrote, in the same order. The short after the base's data is the form's version
// word; it has to be consumed to keep the reading in step, though its value is not looked at.
void CEntSpline::Load()
{
    CEntBase::Load();
    BinGetShort();
    degree = BinGetInt();
    flags = BinGetInt();
    startTangent = GetPoint();
    endTangent = GetPoint();
    fitPoints = GetPoints();
    controlPoints = GetPoints();
    knots = GetReals();
    weights = GetReals();
}

void CEntSpline::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutInt(degree);
    BinPutInt(flags);
    PutPoint(startTangent);
    PutPoint(endTangent);
    PutPoints(fitPoints);
    PutPoints(controlPoints);
    PutReals(knots);
    PutReals(weights);
}

CEntBase* CEntSpline::Clone(CBasic* o, DwgHandle h) const { return new CEntSpline(*this, o, h); }

// The record stays in a unique_ptr until it is complete, so that it is freed if a step in between
// throws; release then gives it to the caller. The other entity kinds build their records in the
// same way.
velkdwg::EntityRecord* CEntSpline::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::SplineRecord>();
    FillRecord(r.get(), context);
    r->fitPoints = PointArray(fitPoints);
    r->controlPoints = PointArray(controlPoints);
    r->knots = RealArray(knots);
    r->weights = RealArray(weights);
    r->startTangent = Rec(startTangent);
    r->endTangent = Rec(endTangent);
    r->degree = degree;
    r->flags2 = flags;
    return r.release();
}

// Two or more fit points take precedence over the control points. The stroke joins the chosen
// points by straight lines: degree, knots, weights and tangents are carried for storing and
// exchange and do not enter here.
void CEntSpline::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const std::vector<CPoint3D>& through = fitPoints.size() >= 2 ? fitPoints : controlPoints;
    if (through.empty()) return;
    strokes->push_back(through);
    // Bit 2 of the flags closes the stroke by repeating the first point: A, B, C becomes A, B, C,
    // A. It is not repeated if the ends already coincide, which would add a side without length,
    // or for two points, where it would only run back over the same line.
    if ((flags & 2) && through.size() > 2 && through.front() != through.back())
        strokes->back().push_back(through.front());
}

// ---- Trace and solid ----

CEntTrace::CEntTrace(const velkdwg::TraceRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      type(r.kind == velkdwg::kRecSolid ? 115 : 114),
      normal(FromRec(r.normal)),
      thickness(r.thickness)
{
    // Null corners are passed over, so the list can hold fewer than four points. GetOutlineCorners
    // and MakeExchangeRecord are written for any number.
    for (int32_t i = 0; i < Count(r.corners); i++)
        if (r.corners->items[i]) corners.push_back(FromRec(*r.corners->items[i]));
}

CEntTrace::CEntTrace(const CEntTrace& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      type(s.type),
      corners(s.corners),
      normal(s.normal),
      thickness(s.thickness)
{
}

uint32_t CEntTrace::GetMemSize() const
{
    return uint32_t(sizeof(CEntTrace) + corners.size() * sizeof(CPoint3D));
}

// The type number, trace or solid, is not part of this stored form. Load leaves it as the object
// was constructed with.
void CEntTrace::Load()
{
    CEntBase::Load();
    BinGetShort();
    corners = GetPoints();
    normal = GetPoint();
    thickness = BinGetReal();
}

void CEntTrace::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoints(corners);
    PutPoint(normal);
    BinPutReal(thickness);
}

CEntBase* CEntTrace::Clone(CBasic* o, DwgHandle h) const { return new CEntTrace(*this, o, h); }

velkdwg::EntityRecord* CEntTrace::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::TraceRecord>(type == 115 ? velkdwg::kRecSolid
                                                                : velkdwg::kRecTrace);
    FillRecord(r.get(), context);
    r->normal = Rec(normal);
    r->thickness = thickness;
    // The exchange form has four corners: three repeat the last.
    const size_t n = corners.size();
    r->corners = new velkdwg::PtrArray<velkdwg::Point3>(4);
    // The index is held at the last corner: three corners give 0, 1, 2, 2, and one corner is
    // repeated four times. n is tested first because n - 1 would wrap around for an empty list,
    // which goes out as four points at the origin.
    for (size_t i = 0; i < 4; i++)
        r->corners->items[i] =
            new velkdwg::Point3(n ? Rec(corners[std::min(i, n - 1)]) : velkdwg::Point3 {0, 0, 0});
    return r.release();
}

// Gives the corners as a ring in world coordinates, without repeating the first one at the end.
// Fewer than three corners make no area and give an empty list, which Outline and Fills take as
// nothing to show.
std::vector<CPoint3D> CEntTrace::GetOutlineCorners() const
{
    std::vector<CPoint3D> out;
    if (corners.size() < 3) return out;
    if (corners.size() == 4) {
        // Four corners are stored in zigzag order, so the last two change places to walk round the
        // edge. A unit square stored as (0,0), (1,0), (0,1), (1,1) becomes the ring (0,0), (1,0),
        // (1,1), (0,1); taken as stored, its sides would cross like a bow tie.
        out = {corners[0], corners[1], corners[3], corners[2]};
        // A triangle repeats its third corner as the fourth.
        if (corners[3] == corners[2]) out = {corners[0], corners[1], corners[2]};
    } else {
        out = corners;
    }
    // ToOcs works on lists of strokes, so the single ring is wrapped into one and taken out again.
    std::vector<std::vector<CPoint3D>> one {out};
    ToOcs(&one, 0, normal);
    return one[0];
}

// Without thickness the outline is the closed ring alone. With thickness a second ring is added,
// shifted along the unit normal, and an upright at each corner: four corners give two rings and
// four uprights, six strokes. A negative thickness shifts against the normal.
void CEntTrace::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    std::vector<CPoint3D> c = GetOutlineCorners();
    if (c.empty()) return;
    c.push_back(c.front());
    strokes->push_back(c);
    if (std::fabs(thickness) < 1e-10) return;
    // The corners are already in world coordinates at this point, and so is the normal, so the
    // shift can be added to them directly. Normalizing first makes the distance equal to the
    // thickness whatever the length of the stored normal.
    const CPoint3D up = UnitNormal(normal) * thickness;
    std::vector<CPoint3D> top = c;
    for (CPoint3D& p : top) p += up;
    strokes->push_back(top);
    // c ends with its first corner again, so stopping one short of the end draws each upright
    // once.
    for (size_t i = 0; i + 1 < c.size(); i++) strokes->push_back({c[i], c[i] + up});
}

// The fill is the base ring alone; the shifted ring and the sides that thickness adds are left to
// Outline as lines.
void CEntTrace::Fills(std::vector<std::vector<CPoint3D>>* polygons) const
{
    std::vector<CPoint3D> c = GetOutlineCorners();
    if (!c.empty()) polygons->push_back(std::move(c));
}

// ---- 2D polyline ----

CEnt2dPolyline::CEnt2dPolyline(const velkdwg::Polyline2dRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      closed(r.flags2 & 0x100),
      curveType(r.flags2 & 0xFF),
      normal(FromRec(r.normal)),
      elevation(r.elevation),
      thickness(r.thickness),
      startWidth(r.values[0]),
      endWidth(r.values[1])
{
    // values[0], values[1] and values[2] of a record's vertex are its start width, end width and
    // bulge, in the order of the fields of Vertex. The list is filled by position, so the two
    // orders must stay in step.
    for (int32_t i = 0; i < Count(r.vertices); i++)
        if (const velkdwg::Polyline2dVertex* v = r.vertices->items[i])
            vertices.push_back(
                {FromRec(v->position), v->values[0], v->values[1], v->values[2], v->flags});
}

CEnt2dPolyline::CEnt2dPolyline(const CEnt2dPolyline& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      vertices(s.vertices),
      closed(s.closed),
      curveType(s.curveType),
      normal(s.normal),
      elevation(s.elevation),
      thickness(s.thickness),
      startWidth(s.startWidth),
      endWidth(s.endWidth)
{
}

uint32_t CEnt2dPolyline::GetMemSize() const
{
    return uint32_t(sizeof(CEnt2dPolyline) + vertices.size() * sizeof(Vertex));
}

// Reads the polyline's own values and then the counted vertices, each as position, two widths,
// bulge and flags, as Save wrote them. The vertex list is emptied first because the loop appends
// to it.
void CEnt2dPolyline::Load()
{
    CEntBase::Load();
    BinGetShort();
    closed = BinGetFlag();
    curveType = BinGetInt();
    normal = GetPoint();
    elevation = BinGetReal();
    thickness = BinGetReal();
    startWidth = BinGetReal();
    endWidth = BinGetReal();
    const int32_t n = GetCount();
    vertices.clear();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        Vertex v;
        v.position = GetPoint();
        v.startWidth = BinGetReal();
        v.endWidth = BinGetReal();
        v.bulge = BinGetReal();
        v.flags = BinGetInt();
        vertices.push_back(v);
    }
    // A polyline needs two vertices; one stored with fewer is left out of the model.
    if (vertices.size() < 2) throw Dwg::CEntError {0};
}

void CEnt2dPolyline::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutFlag(closed);
    BinPutInt(curveType);
    PutPoint(normal);
    BinPutReal(elevation);
    BinPutReal(thickness);
    BinPutReal(startWidth);
    BinPutReal(endWidth);
    BinPutInt(int32_t(vertices.size()));
    for (const Vertex& v : vertices) {
        PutPoint(v.position);
        BinPutReal(v.startWidth);
        BinPutReal(v.endWidth);
        BinPutReal(v.bulge);
        BinPutInt(v.flags);
    }
}

CEntBase* CEnt2dPolyline::Clone(CBasic* o, DwgHandle h) const
{
    return new CEnt2dPolyline(*this, o, h);
}

velkdwg::EntityRecord* CEnt2dPolyline::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::Polyline2dRecord>();
    FillRecord(r.get(), context);
    r->normal = Rec(normal);
    r->values[0] = startWidth, r->values[1] = endWidth;
    r->thickness = thickness;
    r->elevation = elevation;
    // Puts back together what the constructor took apart: the curve type in the low byte and the
    // closed mark in bit 0x100. A closed polyline of curve type 5 goes out as 0x105 and comes in
    // again as the same pair; other bits of the incoming word are not kept.
    r->flags2 = (curveType & 0xFF) | (closed ? 0x100 : 0);
    r->vertices = new velkdwg::PtrArray<velkdwg::Polyline2dVertex>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++) {
        const Vertex& v = vertices[i];
        r->vertices->items[i] = new velkdwg::Polyline2dVertex {
            Rec(v.position), {v.startWidth, v.endWidth, v.bulge, 0}, v.flags, 0};
    }
    return r.release();
}

// Brings the vertices into the form of CEntPolyline, so that its outline, fill and corner code
// serves this kind too. The z of each position is dropped here; the height comes from the
// polyline's elevation, which the callers pass along.
std::vector<CEntPolyline::Vertex> CEnt2dPolyline::FlatVertices() const
{
    std::vector<CEntPolyline::Vertex> out;
    bool fitted = false;
    // If any vertex carries bit 8, those with bit 16 are left out; if none does, they stay. Flags
    // 16, 8, 8, 16 leave the two in the middle, while 16, 16, 16 keep all three, so a polyline
    // that has nothing but such vertices can still be drawn. The first loop must finish before the
    // second one can decide.
    for (const Vertex& v : vertices) fitted = fitted || (v.flags & 8);
    for (const Vertex& v : vertices) {
        if (fitted && (v.flags & 16)) continue;
        out.push_back({v.position.x, v.position.y, v.bulge, v.startWidth, v.endWidth});
    }
    return out;
}

// Outline, Fills and Corners all pass the same flattened vertices to the static functions of
// CEntPolyline, so what is drawn, filled and snapped to agrees. A change to FlatVertices reaches
// all three.
void CEnt2dPolyline::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (vertices.size() < 2) return;
    const std::vector<CEntPolyline::Vertex> flat = FlatVertices();
    CEntPolyline::OutlineOf({flat, closed, normal, elevation, thickness, 0}, strokes);
}

void CEnt2dPolyline::Fills(std::vector<std::vector<CPoint3D>>* polygons) const
{
    if (vertices.size() < 2) return;
    const std::vector<CEntPolyline::Vertex> flat = FlatVertices();
    CEntPolyline::FillsOf({flat, closed, normal, elevation, thickness, 0}, polygons);
}

void CEnt2dPolyline::Corners(std::vector<CPoint3D>* corners) const
{
    if (vertices.size() < 2) return;
    const std::vector<CEntPolyline::Vertex> flat = FlatVertices();
    CEntPolyline::CornersOf({flat, closed, normal, elevation, thickness, 0}, corners);
}

// ---- 3D polyline and polygon mesh ----

CEnt3dPolyline::CEnt3dPolyline(const velkdwg::Polyline3dRecord& r, CBasic* o)
    : CEntOutlined(r, o), type(119), flags(r.flags2)
{
    // points and pointFlags are filled together and stay parallel: entry i of one belongs to entry
    // i of the other. A null vertex is left out of both.
    for (int32_t i = 0; i < Count(r.vertices); i++)
        if (const velkdwg::FlagVertex* v = r.vertices->items[i]) {
            points.push_back(FromRec(v->position));
            pointFlags.push_back(v->flag);
        }
}

// A mesh keeps its grid of points for storing and export, and beside it, where the record brings
// graphics, a block holding its faces. Drawing, bounds and picking go by that block when it can be
// found and by the grid when it cannot.
CEnt3dPolyline::CEnt3dPolyline(const velkdwg::PolygonMeshRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      type(131),
      flags(r.flags2),
      mSize(r.mSize),
      nSize(r.nSize),
      mDensity(r.mDensity),
      nDensity(r.nDensity)
{
    for (int32_t i = 0; i < Count(r.vertices); i++)
        if (const velkdwg::FlagVertex* v = r.vertices->items[i]) {
            points.push_back(FromRec(v->position));
            pointFlags.push_back(v->flag);
        }
    // Without graphics or a root the block reference stays unset, GetFacesBlock gives null, and
    // the mesh shows as the lines of its grid.
    if (!r.graphics || !root) return;
    CBlock* faces = nullptr;
    {
        // The faces block gets a new handle from the root itself, not one read from the file, so
        // it must not be run through the translation of file handles. The inner braces end this
        // state before the faces are added, as their handles do come from the file.
        CRoot::TranslationAside aside(root);
        faces = new CBlock("*P", "", CPoint3D(0, 0, 0), root, root->NewHandle());
        // The block is marked as not exported because MakeExchangeRecord writes the mesh as its
        // grid and makes no reference to the block.
        faces->SetFlags(faces->GetFlags() | CBlock::kNotExported);
        root->AddBlock(faces);
        block.Set(root, faces->GetHandle());
    }
    // The faces are the drawing's records: their handles and layers are translated as theirs.
    faces->AddDataEntities(r.graphics);
    // The joined mesh copies the first face's references, which are translated already.
    CRoot::TranslationAside aside(root);
    faces->MergeFacesToMesh();
}

CEnt3dPolyline::CEnt3dPolyline(const CEnt3dPolyline& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      type(s.type),
      points(s.points),
      pointFlags(s.pointFlags),
      flags(s.flags),
      mSize(s.mSize),
      nSize(s.nSize),
      mDensity(s.mDensity),
      nDensity(s.nDensity)
{
    // The copy refers to the same faces block by its handle; the faces themselves are not
    // duplicated. The reference is set through the copy's own root.
    if (s.block.GetHandle()) block.Set(root, s.block.GetHandle());
}

// Each point counts its coordinates and one byte for its flag. The faces block is not included.
uint32_t CEnt3dPolyline::GetMemSize() const
{
    return uint32_t(sizeof(CEnt3dPolyline) + points.size() * (sizeof(CPoint3D) + 1));
}

// One form serves both kinds; a plain polyline stores the mesh sizes and densities too. IsMesh
// goes by the type, which is not read here, so the object has to be constructed as the right kind
// before it is loaded.
void CEnt3dPolyline::Load()
{
    CEntBase::Load();
    const int16_t version = BinGetShort();
    flags = BinGetInt();
    mSize = BinGetInt();
    nSize = BinGetInt();
    mDensity = BinGetInt();
    nDensity = BinGetInt();
    const int32_t n = GetCount();
    points.clear();
    pointFlags.clear();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        points.push_back(GetPoint());
        pointFlags.push_back(uint8_t(BinGetShort()));
    }
    // The faces block was added to the form with version 2. A mesh stored with version 1 has no
    // such reference, and reading one would take the bytes of whatever comes next.
    if (version >= 2 && IsMesh()) block.Load(root);
}

void CEnt3dPolyline::Save() const
{
    CEntBase::Save();
    // The version word depends on the kind: 2 for a mesh, which ends with its block reference, and
    // 1 for a polyline, which has none. Load uses both the word and the kind to decide whether to
    // read the reference.
    BinPutShort(IsMesh() ? 2 : 1);
    BinPutInt(flags);
    BinPutInt(mSize);
    BinPutInt(nSize);
    BinPutInt(mDensity);
    BinPutInt(nDensity);
    BinPutInt(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); i++) {
        PutPoint(points[i]);
        // A point without an entry in pointFlags is stored with flag 0, so the form has one flag
        // for each point and Load can read them in pairs.
        BinPutShort(int16_t(i < pointFlags.size() ? pointFlags[i] : 0));
    }
    if (IsMesh()) block.Save();
}

CEntBase* CEnt3dPolyline::Clone(CBasic* o, DwgHandle h) const
{
    return new CEnt3dPolyline(*this, o, h);
}

velkdwg::EntityRecord* CEnt3dPolyline::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    // Both record kinds hold their vertices in the same array type, so it is built once and given
    // to whichever record is made below. The faces block does not go into either record.
    auto vs = new velkdwg::PtrArray<velkdwg::FlagVertex>(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); i++)
        vs->items[i] = new velkdwg::FlagVertex {Rec(points[i]),
                                                i < pointFlags.size() ? pointFlags[i] : uint8_t(0)};
    if (IsMesh()) {
        auto r = std::make_unique<velkdwg::PolygonMeshRecord>();
        FillRecord(r.get(), context);
        r->mSize = mSize, r->nSize = nSize, r->mDensity = mDensity, r->nDensity = nDensity;
        r->flags2 = flags;
        r->vertices = vs;
        return r.release();
    }
    auto r = std::make_unique<velkdwg::Polyline3dRecord>();
    FillRecord(r.get(), context);
    r->flags2 = flags;
    r->vertices = vs;
    return r.release();
}

// The switch for 3D faces applies to meshes; a 3D polyline is shown whatever its setting.
bool CEnt3dPolyline::IsSwitchedOn() const { return !IsMesh() || GetDwgShow3DFaces(); }

// Null for a polyline, for a mesh without a block, and for a handle that leads to an object of
// another type. The type is checked before the cast because a handle alone does not say what it
// refers to.
CBlock* CEnt3dPolyline::GetFacesBlock() const
{
    CBasic* b = IsMesh() ? block.Get() : nullptr;
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

// A mesh with a block lets each of its faces draw itself, with the same info and so without any
// further transform. The mesh's own switch and visibility are tested first and hide all faces at
// once.
void CEnt3dPolyline::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    CBlock* b = GetFacesBlock();
    if (!b) return CEntOutlined::Draw(px, mode, info, snapper);
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return;
    for (const auto& [h, e] : b->GetEntities()) e->Draw(px, mode, info, snapper);
}

// The result is gathered in the box; the return value on this path is 0 whether or not a face
// added anything.
int32_t CEnt3dPolyline::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    CBlock* b = GetFacesBlock();
    if (!b) return CEntOutlined::AddExtents(box, info);
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return 0;
    for (const auto& [h, e] : b->GetEntities()) e->AddExtents(box, info);
    return 0;
}

// The first face that reports a hit ends the search, and its return value is passed on. The mesh
// is noted as the last hit after the face's own Pick has run, so that it replaces whatever the
// face noted.
int32_t CEnt3dPolyline::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    CBlock* b = GetFacesBlock();
    if (!b) return CEntOutlined::Pick(point, info);
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return 0;
    for (const auto& [h, e] : b->GetEntities())
        if (int32_t hit = e->Pick(point, info)) {
            // The mesh is what was hit, as the drawing holds it.
            if (root) root->SetLastHit(const_cast<CEnt3dPolyline*>(this));
            return hit;
        }
    return 0;
}

void CEnt3dPolyline::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    CBlock* b = GetFacesBlock();
    if (!b) return CEntOutlined::MakeShapes(info, sink);
    for (const auto& [h, e] : b->GetEntities()) e->MakeShapes(info, sink);
}

// The block's handle is entered even if the block cannot be found, so the reference itself is
// counted. The handles its faces use are added when the block is there.
void CEnt3dPolyline::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    if (!block.GetHandle()) return;
    (*handles)[block.GetHandle()] = 1;
    if (CBlock* b = GetFacesBlock())
        for (const auto& [h, e] : b->GetEntities()) e->CollectHandles(handles);
}

// A polyline gives one stroke through its points, closed by bit 0x100 of the flags when it has
// more than two. A mesh gives one stroke for each row and one for each column of its grid, so
// every inner point is passed twice.
void CEnt3dPolyline::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (!IsMesh()) {
        if (points.empty()) return;
        strokes->push_back(points);
        if ((flags & 0x100) && points.size() > 2) strokes->back().push_back(points.front());
        return;
    }
    // The grid's rows and columns; a short record has no grid.
    if (mSize < 1 || nSize < 1 || double(mSize) * nSize > double(points.size())) return;
    // Bit 1 joins the last row to the first and therefore closes the columns; bit 2 joins the last
    // column to the first and closes the rows. The two loops below use them crosswise for this
    // reason.
    const bool mClosed = flags & 1, nClosed = flags & 2;
    for (int32_t m = 0; m < mSize; m++) {
        std::vector<CPoint3D> row;
        // The points are stored row by row, so point (m, n) stands at m * nSize + n: with rows of
        // three, (1, 1) is point 4.
        for (int32_t n = 0; n < nSize; n++) row.push_back(points[size_t(m) * nSize + n]);
        // Two points are not closed, as the closing line would only run back over the first one.
        if (nClosed && nSize > 2) row.push_back(row.front());
        strokes->push_back(std::move(row));
    }
    for (int32_t n = 0; n < nSize; n++) {
        std::vector<CPoint3D> column;
        for (int32_t m = 0; m < mSize; m++) column.push_back(points[size_t(m) * nSize + n]);
        if (mClosed && mSize > 2) column.push_back(column.front());
        strokes->push_back(std::move(column));
    }
}

// Gives the points where two segments meet. An open polyline has none at its ends: of four points
// the two inner ones are listed, while a closed one lists all four. The size test at the start
// also keeps points.size() - 1 from wrapping around.
void CEnt3dPolyline::Corners(std::vector<CPoint3D>* corners) const
{
    if (IsMesh() || points.size() < 2) return;
    const bool closed = (flags & 0x100) && points.size() > 2;
    for (size_t i = closed ? 0 : 1; i < (closed ? points.size() : points.size() - 1); i++)
        corners->push_back(points[i]);
}

// Makes one four-sided face for each cell of the grid, under the same size test as Outline. That
// test also keeps both sizes above zero, which the remainders in the lambda below need as
// divisors.
void CEnt3dPolyline::Faces(std::vector<std::vector<CPoint3D>>* faces) const
{
    if (!IsMesh() || mSize < 1 || nSize < 1 || double(mSize) * nSize > double(points.size()))
        return;
    const bool mClosed = flags & 1, nClosed = flags & 2;
    // A closed direction has one more strip of cells, from the last line back to the first. A grid
    // of 3 by 4 points has 2 * 3 = 6 faces when open and 3 * 4 = 12 when closed both ways.
    const int32_t rows = mClosed ? mSize : mSize - 1, columns = nClosed ? nSize : nSize - 1;
    // The remainders take an index one past the end back to 0, which is what connects the closing
    // strip. In an open direction the index does not get that far and is unchanged.
    auto at = [&](int32_t m, int32_t n) { return points[size_t(m % mSize) * nSize + n % nSize]; };
    // The four corners of a cell are listed round its edge, not row by row, so that consecutive
    // ones share a side.
    for (int32_t m = 0; m < rows; m++)
        for (int32_t n = 0; n < columns; n++)
            faces->push_back({at(m, n), at(m, n + 1), at(m + 1, n + 1), at(m + 1, n)});
}

// ---- 3D face ----

CEntFace::CEntFace(const velkdwg::FaceRecord& r, CBasic* o) : CEntOutlined(r, o), visibleEdges(0)
{
    // At most four corners are taken, however many the record has. Bit i of visibleEdges belongs
    // to the edge that starts at corner i.
    const int32_t n = std::min(Count(r.corners), 4);
    for (int32_t i = 0; i < n; i++) {
        if (!r.corners->items[i]) continue;
        corner[i] = FromRec(r.corners->items[i]->position);
        if (r.corners->items[i]->edge & 1) visibleEdges |= 1 << i;
    }
    // Three corners: the fourth repeats the third.
    for (int32_t i = std::max(n, 1); i < 4; i++) corner[i] = corner[i - 1];
}

CEntFace::CEntFace(const CEntFace& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h), visibleEdges(s.visibleEdges)
{
    for (int i = 0; i < 4; i++) corner[i] = s.corner[i];
}

void CEntFace::Load()
{
    CEntBase::Load();
    BinGetShort();
    for (CPoint3D& c : corner) c = GetPoint();
    // The mask keeps the four bits that stand for edges, whatever else the stored number holds.
    visibleEdges = BinGetInt() & 15;
}

void CEntFace::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    for (const CPoint3D& c : corner) PutPoint(c);
    BinPutInt(visibleEdges);
}

CEntBase* CEntFace::Clone(CBasic* o, DwgHandle h) const { return new CEntFace(*this, o, h); }

velkdwg::EntityRecord* CEntFace::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::FaceRecord>();
    FillRecord(r.get(), context);
    r->corners = new velkdwg::PtrArray<velkdwg::FaceCorner>(4);
    // Spreads the edge bits over the corners again, one each, as the constructor collected them.
    // All four corners go out, so a triangle is written with its third corner repeated.
    for (int i = 0; i < 4; i++)
        r->corners->items[i] = new velkdwg::FaceCorner {Rec(corner[i]), (visibleEdges >> i) & 1};
    return r.release();
}

bool CEntFace::IsSwitchedOn() const { return GetDwgShow3DFaces(); }

// A triangle is not marked as such; it is known by its fourth corner being equal to the third.
int32_t CEntFace::GetVertexCount() const { return corner[3] == corner[2] ? 3 : 4; }

void CEntFace::Faces(std::vector<std::vector<CPoint3D>>* faces) const
{
    const int32_t n = GetVertexCount();
    faces->push_back(std::vector<CPoint3D>(corner, corner + n));
}

// Draws the visible edges as separate two-point strokes. On a four-cornered face visibleEdges 5
// (binary 0101) gives the edges 0-1 and 2-3. In a triangle the remainder leads the third edge back
// to corner 0, and the bit of the fourth edge is not looked at.
void CEntFace::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const int32_t n = GetVertexCount();
    for (int32_t i = 0; i < n; i++)
        if (visibleEdges & (1 << i)) strokes->push_back({corner[i], corner[(i + 1) % n]});
}

// ---- Ray and construction line ----

CEntXLine::CEntXLine(const velkdwg::XLineRecord& r, CBasic* o)
    : CEntBase(r, o),
      type(r.kind == velkdwg::kRecRay ? 107 : 106),
      base(FromRec(r.base)),
      direction(FromRec(r.direction))
{
}

// As with the trace, the type that tells a ray from a construction line is not stored here. The
// direction is kept at the length it was given, not normalized.
void CEntXLine::Load()
{
    CEntBase::Load();
    BinGetShort();
    base = GetPoint();
    direction = GetPoint();
}

void CEntXLine::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(base);
    PutPoint(direction);
}

CEntBase* CEntXLine::Clone(CBasic* o, DwgHandle h) const { return new CEntXLine(*this, o, h); }

velkdwg::EntityRecord* CEntXLine::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r =
        std::make_unique<velkdwg::XLineRecord>(type == 107 ? velkdwg::kRecRay : velkdwg::kRecXLine);
    FillRecord(r.get(), context);
    r->base = Rec(base);
    r->direction = Rec(direction);
    return r.release();
}

// ---- Multiline text ----

std::vector<std::string> SplitMTextLines(const std::string& s)
{
    // The list starts with one empty line, so the result has at least one entry even for an empty
    // text; Layout relies on that when it subtracts one from the number of lines. As an example,
    // {\H2;A}\PB\~C gives the two lines "A" and "B C": the braces and the height code vanish, \P
    // starts a line and \~ is a space.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); i++) {
        const char c = s[i];
        if (c == '{' || c == '}') continue;
        // A backslash as the very last character has no code after it and is kept as text. This
        // test also makes the read of the next character below stay inside the string.
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back() += c;
            continue;
        }
        // Advancing i here consumes the code letter, so no case below has to skip it.
        const char code = s[++i];
        switch (code) {
        case 'P':
            lines.emplace_back();
            break;
        case '~':
            lines.back() += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            lines.back() += code;
            break;
        case 'S': {
            // A stacked fraction up to ';': its parts around '^', '/' or '#' joined by '/'.
            const size_t end = s.find(';', i + 1);
            // With a ';' the part between the 'S' and the ';' is taken, so \S1#2; yields 1/2.
            // Without one the rest of the text belongs to the fraction. i is then put on the ';'
            // and the loop's own step passes it.
            std::string part =
                s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char& p : part)
                if (p == '^' || p == '#') p = '/';
            lines.back() += part;
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        case 'f':
        case 'F':
        case 'H':
        case 'W':
        case 'Q':
        case 'T':
        case 'A':
        case 'C':
        case 'c':
        case 'p': {
            // Codes with a value up to ';'.
            const size_t end = s.find(';', i + 1);
            // The value is dropped together with its ';'. If no ';' follows, the rest of the text
            // counts as the value and the loop ends.
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        default:
            // Switches without a value (\L, \l, \O, \o, \K, \k and others).
            break;
        }
    }
    return lines;
}

// Values outside their range are replaced on the way in: a line spacing that is not positive
// becomes 1, an attachment outside 1 to 9 becomes 1 (top left), and a direction or spacing style
// of 0 becomes 1. Layout can therefore split the attachment into row and column without testing
// it.
CEntMText::CEntMText(const velkdwg::MTextRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      contents(r.contents ? r.contents : ""),
      position(FromRec(r.position)),
      xAxis(FromRec(r.second)),
      height(r.geometry[0]),
      width(r.geometry[1]),
      lineSpacing(r.geometry[2] > 0 ? r.geometry[2] : 1),
      attachment(r.values[0] >= 1 && r.values[0] <= 9 ? r.values[0] : 1),
      direction(r.values[1] ? r.values[1] : 1),
      spacingStyle(r.values[2] ? r.values[2] : 1)
{
    style.Set(root, r.style);
    // Without graphics, or without a handle for their block, no block is made, and the text is
    // drawn line by line from Layout.
    if (!root || !r.graphics || !r.graphicsBlock) return;
    // The graphics' block takes a handle the file leaves free, so that it comes into a model
    // like the file's own handles.
    auto* graphics = new CBlock("*P", "", CPoint3D(0, 0, 0), root, DwgHandle(r.graphicsBlock));
    // Not exported, since MakeExchangeRecord writes the text by its contents and does not refer to
    // the block. Here the block's handle goes through the translation like any handle of the file,
    // in contrast to the faces block of a mesh, which has a handle of the root's own.
    graphics->SetFlags(graphics->GetFlags() | CBlock::kNotExported);
    root->AddBlock(graphics);
    block.Set(root, DwgHandle(r.graphicsBlock));
    graphics->AddDataEntities(r.graphics);
}

CEntMText::CEntMText(const CEntMText& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      contents(s.contents),
      position(s.position),
      xAxis(s.xAxis),
      height(s.height),
      width(s.width),
      lineSpacing(s.lineSpacing),
      attachment(s.attachment),
      direction(s.direction),
      spacingStyle(s.spacingStyle)
{
    style.Set(root, s.style.GetHandle());
    // The copy shows through the same block (it is not copied).
    block.Set(root, s.block.GetHandle());
}

// Version 1 of this form ends with the text style; the reference to the graphics block came with
// version 2.
void CEntMText::Load()
{
    CEntBase::Load();
    const int16_t version = BinGetShort();
    contents = GetText();
    position = GetPoint();
    xAxis = GetPoint();
    height = BinGetReal();
    width = BinGetReal();
    lineSpacing = BinGetReal();
    attachment = BinGetInt();
    direction = BinGetInt();
    spacingStyle = BinGetInt();
    style.Load(root);
    if (version >= 2) block.Load(root);
    // An attachment outside 1 to 9 cannot be split into a row and a column, so it is taken as a
    // sign of damaged data. The constructor replaces such a value; a stored one was already
    // checked there and must be right.
    if (attachment < 1 || attachment > 9) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
}

void CEntMText::Save() const
{
    CEntBase::Save();
    BinPutShort(2);
    BinPutOptStr(contents.c_str());
    PutPoint(position);
    PutPoint(xAxis);
    BinPutReal(height);
    BinPutReal(width);
    BinPutReal(lineSpacing);
    BinPutInt(attachment);
    BinPutInt(direction);
    BinPutInt(spacingStyle);
    style.Save();
    block.Save();
}

CEntBase* CEntMText::Clone(CBasic* o, DwgHandle h) const { return new CEntMText(*this, o, h); }

// Writes the text by its contents and settings; the graphics block takes no part. The contents are
// copied because the record needs a text of its own.
velkdwg::EntityRecord* CEntMText::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::MTextRecord>();
    FillRecord(r.get(), context);
    r->style = style.GetHandle();
    r->position = Rec(position);
    r->second = Rec(xAxis);
    r->contents = velkdwg::CopyRecordText(contents.c_str());
    r->geometry[0] = height;
    r->geometry[1] = width;
    r->geometry[2] = lineSpacing;
    r->values[0] = attachment;
    r->values[1] = direction;
    r->values[2] = spacingStyle;
    return r.release();
}

std::vector<std::string> CEntMText::GetLines() const { return SplitMTextLines(contents); }

// Null when there is no block or the handle leads to something else. Draw, AddExtents, Pick and
// MakeShapes all take that as the signal to fall back on the laid-out lines.
CBlock* CEntMText::GetGraphicsBlock() const
{
    CBasic* b = block.Get();
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

// With a block the bounds come from the real graphics; without one they come from the estimated
// boxes that Outline makes. An empty text has no bounds in either case.
int32_t CEntMText::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    if (contents.empty() || !IsDrawable(this, info)) return 0;
    CBlock* b = GetGraphicsBlock();
    if (!b) return CEntOutlined::AddExtents(box, info);
    for (const auto& [h, e] : b->GetEntities()) e->AddExtents(box, info);
    return 0;
}

int32_t CEntMText::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (contents.empty() || !IsDrawable(this, info)) return 0;
    CBlock* b = GetGraphicsBlock();
    if (!b) return CEntOutlined::Pick(point, info);
    for (const auto& [h, e] : b->GetEntities())
        if (int32_t hit = e->Pick(point, info)) {
            // The text is what was hit, not a piece of its graphics.
            if (root) root->SetLastHit(const_cast<CEntMText*>(this));
            return hit;
        }
    return 0;
}

void CEntMText::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    if (CBlock* b = GetGraphicsBlock()) {
        (*handles)[block.GetHandle()] = 1;
        for (const auto& [h, e] : b->GetEntities()) e->CollectHandles(handles);
    }
}

// Breaks the contents into lines and places each one on its baseline, giving the direction of
// writing through the parameter. A line's along value is the part of its length that lies before
// its start point: 0 for left, 0.5 for centred and 1 for right attachment.
std::vector<CEntMText::Line> CEntMText::Layout(CPoint3D* direction) const
{
    std::vector<Line> out;
    // Written as a negated comparison so that a height that is not a number is refused as well.
    // The direction is then left untouched, which is harmless to callers because they get no lines
    // to use it with.
    if (!(height > 0)) return out;
    const std::vector<std::string> lines = GetLines();
    // The writing direction is the x axis vector flattened into the xy plane. If nothing is left
    // of it, as for a vector straight up, the text runs along x; normalizing a zero vector would
    // give no direction at all.
    CPoint3D u(xAxis.x, xAxis.y, 0);
    if (u.Length() < 1e-12) u = CPoint3D(1, 0, 0);
    u.Normalize();
    *direction = u;
    const CPoint3D v(-u.y, u.x, 0);
    // The distance between baselines is 5/3 of the height, times the line spacing. Three lines of
    // height 3 at spacing 1 are 5 apart, and their box is 3 + 2 * 5 = 13 high.
    const double pitch = height * 5.0 / 3.0 * lineSpacing;
    const double boxHeight = height + pitch * double(lines.size() - 1);
    // The attachment: columns left, centre, right; rows top, middle, bottom.
    const int32_t col = (attachment - 1) % 3, row = (attachment - 1) / 3;
    // Finds the top of the box from the attachment point: nothing is added for the top row, half
    // the box height for the middle and all of it for the bottom. Attachment 5 is column 1, row 1,
    // so a box 13 high starts 6.5 above the position.
    const CPoint3D top = position + v * (boxHeight * 0.5 * row);
    for (size_t i = 0; i < lines.size(); i++) {
        // A line of spaces makes no entry but keeps its place, because the position is worked out
        // from the index i and not from the number of lines made. In the box of 13 the baselines
        // lie 3, 8 and 13 below the top, and the third is at the bottom.
        if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
        out.push_back({lines[i], top - v * (height + pitch * double(i)), 0.5 * col});
    }
    return out;
}

// The graphics that came with the text are preferred, as they hold its real shape. The laid-out
// lines are drawn in one pen, without the formatting that SplitMTextLines dropped.
void CEntMText::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    if (contents.empty() || !IsDrawable(this, info)) return;
    if (CBlock* b = GetGraphicsBlock()) {
        for (const auto& [h, e] : b->GetEntities()) e->Draw(px, mode, info, snapper);
        return;
    }
    CPoint3D u;
    const std::vector<Line> lines = Layout(&u);
    if (lines.empty()) return;
    ApplyPen(px, info);
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D v(-u.y, u.x, 0);
    // Three points go through the transform instead of an angle and a size: the start, a point one
    // unit along the writing direction and one a text height above. This way a turned, scaled or
    // mirrored insert is carried over to the text.
    for (const Line& l : lines)
        DrawTextRun(px, mode, l.start * m, (l.start + u) * m, (l.start + v * height) * m, l.along,
                    0, l.text.c_str());
}

// Gives a box for each line in place of its letters, so that a text without graphics has a size.
void CEntMText::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    CPoint3D u;
    const std::vector<Line> lines = Layout(&u);
    const CPoint3D v(-u.y, u.x, 0);
    for (const Line& l : lines) {
        // The box at about 0.8 height per character.
        const double w = 0.8 * height * double(l.text.size());
        // Goes back from the start to the left end of the line. Ten characters of height 2 are
        // taken as 0.8 * 2 * 10 = 16 wide, so a centred line begins 8 before its start point and a
        // right-attached one 16 before.
        const CPoint3D p = l.start - u * (w * l.along);
        strokes->push_back({p, p + u * w, p + u * w + v * height, p + v * height, p});
    }
}

// ---- Hatch ----

namespace {

CPoint2D From2(const velkdwg::Point2& p) { return CPoint2D(p.x, p.y); }

// The red, green and blue of a colour as 0xRRGGBB.
uint32_t ToRrggbb(const CColor& c)
{
    // The channels are taken out one at a time and put together anew, so the result does not
    // depend on how the rgb type arranges them.
    const rgb v = c.GetRgb();
    return uint32_t(GetRgbRed(v)) << 16 | uint32_t(GetRgbGreen(v)) << 8 | uint32_t(GetRgbBlue(v));
}

// The reverse of ToRrggbb. Bits above the lowest 24 are ignored.
CColor FromRrggbb(uint32_t c)
{
    return CColor::Rgb(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

}  // namespace

// Copies the record's settings and builds the owned parts: the gradient, the loops, the pattern
// line families and the seed points. The finished lines are not filled from a record; they stay
// empty here and PatternStrokes works the pattern out.
CEntHatch::CEntHatch(const velkdwg::HatchRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      normal(FromRec(r.normal)),
      associative(r.associative != 0),
      solid(r.solid != 0),
      elevation(r.elevation),
      hatchValue1(r.pixelSize),
      hatchValue2(r.gradientTint),
      style(r.style),
      objType(r.objType),
      patternName(r.pattern ? r.pattern : ""),
      patternType(r.patternType),
      hatchValue3(r.angle),
      hatchValue4(r.scale),
      hatchFlag(r.patternDouble ? -1 : 0)
{
    if (r.gradient) {
        gradient = std::make_unique<CEntHatchGradient>();
        gradient->name = r.gradientName ? r.gradientName : "";
        gradient->gradientType = r.gradientType;
        gradient->gradientFlag = r.gradientOneColour ? -1 : 0;
        gradient->gradientValue1 = r.gradientAngle;
        gradient->gradientValue2 = r.gradientShift;
        // A stop whose value the record does not give takes its own index: three colours with two
        // values make the third stop's value 2. This also covers a record without a list of
        // values.
        for (int32_t i = 0; i < Count(r.gradientColours); i++) {
            CEntHatchGradientStop s;
            s.color = FromRrggbb(uint32_t(r.gradientColours->items[i]));
            s.value = r.gradientValues && i < r.gradientValues->count ? r.gradientValues->items[i]
                                                                      : double(i);
            gradient->stops.push_back(s);
        }
    }
    for (int32_t i = 0; i < Count(r.loops); i++)
        if (const velkdwg::HatchLoopRecord* l = r.loops->items[i])
            loops.emplace_back(CEntHatchLoopBase::FromRecord(*l));
    for (int32_t i = 0; i < Count(r.patternLines); i++)
        if (const velkdwg::PatternLineRecord* l = r.patternLines->items[i])
            patternDefs.emplace_back(*l);
    // The seed points are plain pairs in the hatch's plane and are carried along without being
    // used for drawing.
    for (int32_t i = 0; i < Count(r.seeds); i++) seedPoints.push_back(From2(r.seeds->items[i]));
}

CEntHatch::CEntHatch(const CEntHatch& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      normal(s.normal),
      associative(false),  // a copy is associated with nothing
      solid(s.solid),
      elevation(s.elevation),
      hatchValue1(s.hatchValue1),
      hatchValue2(s.hatchValue2),
      style(s.style),
      objType(s.objType),
      patternName(s.patternName),
      patternType(s.patternType),
      hatchValue3(s.hatchValue3),
      hatchValue4(s.hatchValue4),
      hatchFlag(s.hatchFlag),
      patternDefs(s.patternDefs),
      lines(s.lines),
      seedPoints(s.seedPoints)
{
    // Gradient and loops are held by unique_ptr and have to be copied in depth. A loop is copied
    // through its own Clone, so that a polyline loop and an edge loop each keep their class.
    if (s.gradient) gradient = std::make_unique<CEntHatchGradient>(*s.gradient);
    for (const auto& l : s.loops) loops.emplace_back(l->Clone());
}

// Adds up the reserved capacity of the lists. The 4 bytes for each loop and pattern definition
// stand beside the sizes these report for themselves.
uint32_t CEntHatch::GetMemSize() const
{
    size_t n = sizeof(CEntHatch) + patternName.capacity();
    for (const auto& l : loops) n += l->GetMemSize();
    for (const CEntHatchPatternDef& d : patternDefs) n += d.GetMemSize();
    n += lines.capacity() * sizeof(CEntHatchSegment) + loops.capacity() * 4 +
         patternDefs.capacity() * 4 + seedPoints.capacity() * 16;
    return uint32_t(n);
}

// Writes the loops in full, but for lines, pattern definitions and seed points just the number of
// entries in an empty list element. The gradient's element is written for a hatch without a
// gradient as well, then with nothing in it.
void CEntHatch::Dump(TagWriter* w) const
{
    TagOpen(w, DumpTypeName(this));
    TagIndentMore(w);
    TagNewline(w);
    CEntBase::Dump(w);
    DumpValue(w, "patternName", "%s", patternName.empty() ? "-nil-" : patternName.c_str());
    DumpValue(w, "patternType", "%d", patternType);
    TagOpen(w, "CEntHatchGradient");
    TagIndentMore(w);
    TagNewline(w);
    if (gradient) DumpValue(w, "name", "%s", gradient->name.c_str());
    TagIndentLess(w);
    TagClose(w, "CEntHatchGradient");
    TagNewline(w);
    DumpValue(w, "solid", "%s", solid ? "true" : "false");
    DumpValue(w, "associative", "%s", associative ? "true" : "false");
    DumpValue(w, "style", "%d", style);
    DumpValue(w, "objType", "%d", objType);
    DumpListOpen(w, "loops", " nr=\"%d\"", int32_t(loops.size()));
    for (const auto& l : loops) l->TagDump(w);
    DumpListClose(w, "loops");
    DumpListOpen(w, "lines", " nr=\"%d\"", int32_t(lines.size()));
    DumpListClose(w, "lines");
    DumpListOpen(w, "patternDefs", " nr=\"%d\"", int32_t(patternDefs.size()));
    DumpListClose(w, "patternDefs");
    DumpListOpen(w, "seedPoints", " nr=\"%d\"", int32_t(seedPoints.size()));
    DumpListClose(w, "seedPoints");
    TagIndentLess(w);
    TagClose(w, DumpTypeName(this));
    TagNewline(w);
}

// The stored form's version word: 1 to 3 the forms before the hatch's parts had forms of their
// own (loops as their points, later what they are made of; a gradient of colours), 4 today's.
constexpr int16_t kHatchFormVersion = 4;

// The lists are emptied before anything is read, because both forms append to them. Then the
// version word decides: below 4 the rest is read by LoadEarlierForm, otherwise here in the order
// of Save.
void CEntHatch::Load()
{
    CEntBase::Load();
    const int16_t version = BinGetShort();
    loops.clear();
    patternDefs.clear();
    lines.clear();
    seedPoints.clear();
    gradient.reset();
    if (version < kHatchFormVersion) return LoadEarlierForm(version);
    normal = GetPoint();
    associative = BinGetFlag();
    solid = BinGetFlag();
    elevation = BinGetReal();
    hatchValue1 = BinGetReal();
    hatchValue2 = BinGetReal();
    style = BinGetShort();
    objType = BinGetShort();
    patternName = GetText();
    patternType = BinGetShort();
    hatchValue3 = BinGetReal();
    hatchValue4 = BinGetReal();
    hatchFlag = int8_t(BinGetByte());
    // One byte tells whether a gradient follows. Without it there would be no way to know whether
    // the next bytes belong to a gradient or are the number of loops.
    if (BinGetByte()) {
        gradient = std::make_unique<CEntHatchGradient>();
        gradient->Load();
    }
    const int32_t n = GetCount();
    // The loop's type stands in front of its data because Create needs it to choose the class, and
    // only the object of that class knows how to read the rest.
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        std::unique_ptr<CEntHatchLoopBase> loop(CEntHatchLoopBase::Create(BinGetInt()));
        loop->Load();
        loops.push_back(std::move(loop));
    }
    const int32_t defs = GetCount();
    for (int32_t i = 0; i < defs && !BinErrorCount(); i++) patternDefs.emplace_back().Load();
    const int32_t segments = GetCount();
    for (int32_t i = 0; i < segments && !BinErrorCount(); i++) lines.emplace_back().Load();
    const int32_t seeds = GetCount();
    for (int32_t i = 0; i < seeds && !BinErrorCount(); i++) {
        const double x = BinGetReal();
        seedPoints.push_back(CPoint2D(x, BinGetReal()));
    }
    // Then the boundary each loop came with from the library, which it is drawn by.
    for (auto& l : loops) {
        // The boundaries come after all other data, one counted list for each loop in the order of
        // the loops. There is no number of loops here, so it is the list read above that decides
        // how many are taken.
        const int32_t m = GetCount();
        for (int32_t k = 0; k < m && !BinErrorCount(); k++) {
            const double x = BinGetReal();
            l->boundary.push_back(CPoint2D(x, BinGetReal()));
        }
    }
}

// Continues after the version word, on lists that Load has emptied. These forms hold fewer fields;
// those they do not have, such as associative and patternType, keep the values the object was
// constructed with.
void CEntHatch::LoadEarlierForm(int16_t version)
{
    normal = GetPoint();
    elevation = BinGetReal();
    patternName = GetText();
    solid = BinGetFlag();
    style = BinGetInt();
    hatchValue3 = BinGetReal();
    hatchValue4 = BinGetReal();
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        // In these forms a loop is its type and its boundary points. What the loop is made of
        // follows much later, from the third form on, and is added to the same objects.
        std::unique_ptr<CEntHatchLoopBase> loop(CEntHatchLoopBase::Create(BinGetInt()));
        const int32_t m = GetCount();
        for (int32_t k = 0; k < m && !BinErrorCount(); k++) {
            const double x = BinGetReal();
            loop->boundary.push_back(CPoint2D(x, BinGetReal()));
        }
        loops.push_back(std::move(loop));
    }
    const int32_t defs = GetCount();
    for (int32_t i = 0; i < defs && !BinErrorCount(); i++) {
        CEntHatchPatternDef& d = patternDefs.emplace_back();
        d.angle = BinGetReal();
        // Declarations in one statement are carried out from left to right, so the three reads
        // keep their order. The y of the offset is read last, on its own in the constructor call.
        const double bx = BinGetReal(), by = BinGetReal(), ox = BinGetReal();
        d.basePoint = CPoint2D(bx, by);
        d.offset = CPoint2D(ox, BinGetReal());
        d.dashes = GetReals();
    }
    // From the second form on: whether a gradient follows, then its one-colour flag, angle,
    // shift, tint, name and colours.
    if (version >= 2 && BinGetByte()) {
        gradient = std::make_unique<CEntHatchGradient>();
        // These forms store no objType, so it is set along with the gradient that they do store.
        objType = 1;
        gradient->gradientFlag = BinGetInt() ? -1 : 0;
        gradient->gradientValue1 = BinGetReal();
        gradient->gradientValue2 = BinGetReal();
        hatchValue2 = BinGetReal();
        gradient->name = GetText();
        const int32_t colours = GetCount();
        for (int32_t i = 0; i < colours && !BinErrorCount(); i++) {
            CEntHatchGradientStop s;
            s.color = FromRrggbb(uint32_t(BinGetInt()) & 0xFFFFFF);
            // The stops' values are not stored in these forms, so each takes its index, as the
            // constructor does for a record without values.
            s.value = double(i);
            gradient->stops.push_back(s);
        }
    }
    // From the third on: what each loop is made of (vertices with bulges, then edges of a kind,
    // flags, two points and three values, a spline's degree and lists).
    if (version < 3) return;
    for (auto& l : loops) {
        const int32_t vertices = GetCount();
        // The vertices are read for every loop but kept only in one whose type has bit 2, the
        // polyline loops. Skipping the read for other loops would lose the place in the data; the
        // test on the bit is also what makes the cast right.
        for (int32_t k = 0; k < vertices && !BinErrorCount(); k++) {
            CEntHatchVertex v;
            const double x = BinGetReal(), y = BinGetReal();
            v.point = CPoint2D(x, y);
            v.bulge = BinGetReal();
            if (l->loopType & 2)
                static_cast<CEntHatchPolylineLoop*>(l.get())->vertices.push_back(v);
        }
        const int32_t edges = GetCount();
        for (int32_t k = 0; k < edges && !BinErrorCount(); k++) {
            // The edge is read into an exchange record, so that CEntHatchEdgeBase::FromRecord
            // builds it just as it does for a hatch coming from a drawing.
            velkdwg::HatchEdgeRecord e;
            e.type = BinGetInt();
            // No length follows by which to pass over a kind of no class.
            if (e.type < 0 || e.type > 3) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
            e.flags = BinGetInt();
            const double ax = BinGetReal(), ay = BinGetReal();
            const double bx = BinGetReal(), by = BinGetReal();
            e.a = {ax, ay};
            e.b = {bx, by};
            e.radius = BinGetReal();
            e.start = BinGetReal();
            e.end = BinGetReal();
            // Kind 3 alone has more data: its degree, knots, weights and control points. For the
            // other kinds the next edge follows at once.
            if (e.type == 3) {
                e.degree = BinGetInt();
                e.knots = RealArray(GetReals());
                e.weights = RealArray(GetReals());
                const int32_t m = GetCount();
                e.controlPoints = new velkdwg::ValueArray<velkdwg::Point2>(m);
                for (int32_t j = 0; j < m && !BinErrorCount(); j++) {
                    const double x = BinGetReal();
                    e.controlPoints->items[j] = {x, BinGetReal()};
                }
            }
            // As with the vertices, the edge has been read in full before it is decided whether
            // the loop can hold it. A loop with bit 2 is a polyline loop and has no list of
            // curves.
            if (!(l->loopType & 2))
                static_cast<CEntHatchEdgeLoop*>(l.get())->curves.emplace_back(
                    CEntHatchEdgeBase::FromRecord(e));
        }
    }
}

// Writes today's form, whatever form the hatch was loaded from. Any change to the order or the
// fields here needs the same change in Load, and a new version number with a branch for the old
// one if stored hatches are to remain readable.
void CEntHatch::Save() const
{
    CEntBase::Save();
    BinPutShort(kHatchFormVersion);
    PutPoint(normal);
    BinPutFlag(associative);
    BinPutFlag(solid);
    BinPutReal(elevation);
    BinPutReal(hatchValue1);
    BinPutReal(hatchValue2);
    BinPutShort(int16_t(style));
    BinPutShort(int16_t(objType));
    BinPutOptStr(patternName.empty() ? nullptr : patternName.c_str());
    BinPutShort(int16_t(patternType));
    BinPutReal(hatchValue3);
    BinPutReal(hatchValue4);
    BinPutFlag(hatchFlag != 0);
    BinPutByte(gradient ? 1 : 0);
    if (gradient) gradient->Save();
    BinPutInt(int32_t(loops.size()));
    // Create needs the type before the loop exists, so the hatch writes it and the loop then adds
    // its own data.
    for (const auto& l : loops) {
        BinPutInt(l->loopType);
        l->Save();
    }
    BinPutInt(int32_t(patternDefs.size()));
    for (const CEntHatchPatternDef& d : patternDefs) d.Save();
    BinPutInt(int32_t(lines.size()));
    for (const CEntHatchSegment& s : lines) s.Save();
    BinPutInt(int32_t(seedPoints.size()));
    for (const CPoint2D& p : seedPoints) {
        BinPutReal(p.x);
        BinPutReal(p.y);
    }
    for (const auto& l : loops) {
        BinPutInt(int32_t(l->boundary.size()));
        for (const CPoint2D& p : l->boundary) {
            BinPutReal(p.x);
            BinPutReal(p.y);
        }
    }
}

CEntBase* CEntHatch::Clone(CBasic* o, DwgHandle h) const { return new CEntHatch(*this, o, h); }

// Lists that are empty are left out of the record, apart from the loops, which get an array in any
// case. The finished lines and the loops' ready-made boundaries are not passed on by this function
// itself.
velkdwg::EntityRecord* CEntHatch::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::HatchRecord>();
    FillRecord(r.get(), context);
    r->normal = Rec(normal);
    r->associative = associative ? 1 : 0;
    r->solid = solid ? 1 : 0;
    r->elevation = elevation;
    r->pixelSize = hatchValue1;
    r->gradientTint = hatchValue2;
    r->style = style;
    r->objType = objType;
    r->pattern = velkdwg::CopyRecordText(patternName.c_str());
    r->patternType = patternType;
    r->angle = hatchValue3;
    r->scale = hatchValue4;
    r->patternDouble = hatchFlag ? 1 : 0;
    if (gradient) {
        r->gradient = 1;
        r->gradientType = gradient->gradientType;
        r->gradientOneColour = gradient->gradientFlag ? 1 : 0;
        r->gradientAngle = gradient->gradientValue1;
        r->gradientShift = gradient->gradientValue2;
        r->gradientName = velkdwg::CopyRecordText(gradient->name.c_str());
        // Colours and values are written as two arrays of the same length, so entry i of both
        // describes stop i. Both are left out if there are no stops.
        if (!gradient->stops.empty()) {
            const int32_t n = int32_t(gradient->stops.size());
            r->gradientColours = new velkdwg::ValueArray<int32_t>(n);
            r->gradientValues = new velkdwg::ValueArray<double>(n);
            for (int32_t i = 0; i < n; i++) {
                r->gradientColours->items[i] = int32_t(ToRrggbb(gradient->stops[size_t(i)].color));
                r->gradientValues->items[i] = gradient->stops[size_t(i)].value;
            }
        }
    }
    r->loops = new velkdwg::PtrArray<velkdwg::HatchLoopRecord>(int32_t(loops.size()));
    for (size_t i = 0; i < loops.size(); i++) r->loops->items[i] = loops[i]->MakeRecord();
    if (!patternDefs.empty()) {
        r->patternLines =
            new velkdwg::PtrArray<velkdwg::PatternLineRecord>(int32_t(patternDefs.size()));
        for (size_t i = 0; i < patternDefs.size(); i++)
            r->patternLines->items[i] = patternDefs[i].MakeRecord();
    }
    if (!seedPoints.empty()) {
        r->seeds = new velkdwg::ValueArray<velkdwg::Point2>(int32_t(seedPoints.size()));
        for (size_t i = 0; i < seedPoints.size(); i++)
            r->seeds->items[i] = {seedPoints[i].x, seedPoints[i].y};
    }
    return r.release();
}

// Appends the pattern as two-point strokes in world coordinates. Finished lines are used if the
// hatch has them; otherwise each pattern definition is spread into a family of parallel lines,
// which are cut where they cross the loops, and the pieces inside are broken into dashes.
// Everything is worked out in the hatch's plane and turned by ToOcs at the end.
void CEntHatch::PatternStrokes(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (solid || loops.empty()) return;
    const size_t from = strokes->size();
    // The finished lines it came with stand for its pattern.
    if (!lines.empty()) {
        for (const CEntHatchSegment& s : lines) {
            if (strokes->size() - from >= kMaxPatternStrokes) break;
            strokes->push_back(
                {CPoint3D(s.start.x, s.start.y, elevation), CPoint3D(s.end.x, s.end.y, elevation)});
        }
        ToOcs(strokes, from, normal);
        return;
    }
    std::vector<std::vector<CPoint2D>> rings;
    for (const auto& l : loops) rings.push_back(l->GetBoundary());
    // The box starts inside out, so the first point sets all four sides. If no ring has a point it
    // stays that way, and the test below returns before its huge values are used.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& ring : rings)
        for (const CPoint2D& p : ring) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    if (!(x1 >= x0 && y1 >= y0)) return;
    size_t made = 0;
    for (const CEntHatchPatternDef& pl : patternDefs) {
        // (dx, dy) is the unit vector along the family's lines and (nx, ny) the one across them, a
        // quarter turn to the left. The spacing is the part of the offset that lies across: at
        // angle 0 the offset (2, 5) gives 5. It is negative if the offset points to the other
        // side.
        const double dx = std::cos(pl.angle), dy = std::sin(pl.angle);
        const double nx = -dy, ny = dx;
        const double spacing = pl.offset.x * nx + pl.offset.y * ny;
        const double shift = pl.offset.x * dx + pl.offset.y * dy;
        // Lines without spacing would all lie on one another, and the division below would have no
        // usable result.
        if (std::fabs(spacing) < 1e-9) continue;
        // The family's lines that cross the loops' box.
        double lo = 1e300, hi = -1e300;
        for (const CPoint2D& c :
             {CPoint2D(x0, y0), CPoint2D(x1, y0), CPoint2D(x0, y1), CPoint2D(x1, y1)}) {
            const double t = ((c.x - pl.basePoint.x) * nx + (c.y - pl.basePoint.y) * ny) / spacing;
            lo = std::min(lo, t), hi = std::max(hi, t);
        }
        if (hi - lo > double(kMaxPatternStrokes)) continue;  // too dense to draw
        // The length of one period of dashes and gaps. Gaps are negative numbers, so their size is
        // added. A family without dashes has length 0 and is drawn in unbroken lines.
        double length = 0;
        for (double d : pl.dashes) length += std::fabs(d);
        for (int64_t k = int64_t(std::floor(lo)); k <= int64_t(std::ceil(hi)); k++) {
            const double ox = pl.basePoint.x + pl.offset.x * double(k),
                         oy = pl.basePoint.y + pl.offset.y * double(k);
            // Where the line crosses the loops, as distances along it from its origin.
            std::vector<double> cuts;
            for (const auto& ring : rings) {
                const size_t n = ring.size();
                // The remainder joins the last point of the ring to the first, so the boundary
                // needs no repeated end point. A ring of fewer than two points has no edges.
                for (size_t i = 0; n >= 2 && i < n; i++) {
                    const CPoint2D &a = ring[i], &b = ring[(i + 1) % n];
                    const double sa = (a.x - ox) * nx + (a.y - oy) * ny;
                    const double sb = (b.x - ox) * nx + (b.y - oy) * ny;
                    if ((sa > 0) == (sb > 0)) continue;  // half-open: a vertex on the line once
                    // sa and sb are the signed distances of the edge's ends from the line. One is
                    // above zero and the other is not, so their difference cannot be zero; t is
                    // then the place of the crossing on the edge, from 0 at a to 1 at b.
                    const double t = sa / (sa - sb);
                    const double px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
                    cuts.push_back((px - ox) * dx + (py - oy) * dy);
                }
            }
            // Once sorted, the cuts are used in pairs, from entering the area to leaving it, which
            // is the even-odd rule. Cuts at 0, 2, 5 and 9 draw 0 to 2 and 5 to 9 and leave the
            // hole between them free. The cuts of all loops must be in one list for this, or holes
            // would be drawn over.
            std::sort(cuts.begin(), cuts.end());
            const double phase = shift * double(k);
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
                const double u0 = cuts[i], u1 = cuts[i + 1];
                auto add = [&](double a, double b) {
                    // The limit counts over all families of the hatch. When it is reached further
                    // strokes are dropped, and those made so far are still returned.
                    if (made >= kMaxPatternStrokes) return;
                    strokes->push_back({CPoint3D(ox + dx * a, oy + dy * a, elevation),
                                        CPoint3D(ox + dx * b, oy + dy * b, elevation)});
                    made++;
                };
                if (length < 1e-12) {
                    add(u0, u1);
                    continue;
                }
                // The dashes from the start of the period at or before u0.
                double u = phase + std::floor((u0 - phase) / length) * length;
                // Walks through the dash list again and again, moving u by the size of each entry;
                // a negative entry is a gap and just moves on. The limit on steps ends the walk
                // where the period is tiny compared with the piece to be filled.
                for (size_t step = 0; u < u1 && step < 100000; step++) {
                    const double d = pl.dashes[step % pl.dashes.size()];
                    const double e = u + std::fabs(d);
                    if (d >= 0) add(std::max(u, u0), std::min(d > 0 ? e : u, u1));
                    u = e;
                }
            }
        }
    }
    // The strokes were built in the hatch's plane at its elevation and are turned together,
    // starting at from, so that strokes the caller already had stay where they are.
    ToOcs(strokes, from, normal);
}

bool CEntHatch::IsSwitchedOn() const { return GetDwgShowHatchPattern(); }

// Each loop gives a closed ring with its first point repeated at the end. Draw, Pick and the base
// class's code all build on these rings; a loop of fewer than two points gives none.
void CEntHatch::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const size_t from = strokes->size();
    for (const auto& l : loops) {
        const std::vector<CPoint2D> points = l->GetBoundary();
        if (points.size() < 2) continue;
        // The boundary stands at the hatch's elevation, as its fill does.
        std::vector<CPoint3D> ring;
        for (const CPoint2D& p : points) ring.push_back(CPoint3D(p.x, p.y, elevation));
        ring.push_back(ring.front());
        strokes->push_back(std::move(ring));
    }
    ToOcs(strokes, from, normal);
}

// A solid or gradient hatch is filled as one set of rings, a pattern hatch is drawn stroke by
// stroke.
void CEntHatch::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    if (!IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info)) return;
    if (solid || gradient) {
        ApplyPen(px, info);
        // A gradient is shown as one even colour, the middle of its two ends. It is set after
        // ApplyPen, which would otherwise put the entity's own colour back. GetGradientFill has
        // red in its lowest byte, hence the order of the shifts.
        if (gradient) {
            const uint32_t f = GetGradientFill();
            ScrnSetLineColor(px, MakeRgb(int(f & 0xFF), int(f >> 8 & 0xFF), int(f >> 16 & 0xFF)));
        }
        std::vector<std::vector<CPoint3D>> rings;
        Outline(&rings);
        const CMatrix4x3 m = info.GetTransform();
        for (auto& r : rings) {
            // Takes off the repeated first point that Outline adds; the fill gets each ring with
            // every corner once.
            r.pop_back();
            for (CPoint3D& p : r) p = p * m;
        }
        // All rings go into a single call, so that a hole can be told from the area around it.
        // Filled one by one, an inner loop would be painted over.
        if (!rings.empty()) DrawFilledRings(px, mode, rings);
    } else {
        ApplyPen(px, info);
        std::vector<std::vector<CPoint3D>> pattern;
        PatternStrokes(&pattern);
        const CMatrix4x3 m = info.GetTransform();
        for (const auto& st : pattern) DrawSegment(px, mode, st[0] * m, st[1] * m);
    }
    // The base class draws last, so its lines lie on top of the fill or pattern.
    CEntOutlined::Draw(px, mode, info, snapper);
}

// The base class adds its shapes first; what follows adds the strokes of a pattern. A solid or
// gradient hatch adds no strokes here, and neither does a sink that collects for snapping.
void CEntHatch::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    CEntOutlined::MakeShapes(info, sink);
    if (solid || gradient || sink->snappingOnly || !IsShownIn(info) || !IsDrawable(this, info))
        return;
    const CMatrix4x3 m = info.GetTransform();
    const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
    std::vector<std::vector<CPoint3D>> pattern;
    PatternStrokes(&pattern);
    for (const auto& st : pattern) {
        const CPoint3D a = st[0] * m, b = st[1] * m;
        if ((b - a).Length() > 1e-10) sink->Line(a, b, rgb);  // a dot makes no line
    }
}

// Mixes the gradient's first two colours half and half. The result is 0xBBGGRR, the reverse order
// of the stops' 0xRRGGBB: for 0xFF0000 and 0x00FF00 the red and green channels are 127.5 each,
// rounded to 128, and the result is 0x008080. Without any stop the first colour is a middle grey.
uint32_t CEntHatch::GetGradientFill() const
{
    auto channel = [](uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
    const std::vector<CEntHatchGradientStop> none;
    const auto& stops = gradient ? gradient->stops : none;
    const uint32_t first = stops.empty() ? 0x808080 : ToRrggbb(stops[0].color);
    uint32_t second = stops.size() > 1 ? ToRrggbb(stops[1].color) : first;
    // With one colour, or fewer than two stops, the second end is a grey made from the tint, held
    // between 0 and 1: 0.5 becomes 128 in each channel. In that case a second stop's colour is not
    // used.
    if ((gradient && gradient->gradientFlag) || stops.size() < 2) {
        // The tint (carried as the second hatch value) runs from black (0) to white (1).
        const uint32_t t = uint32_t(std::lround(std::clamp(hatchValue2, 0.0, 1.0) * 255));
        second = t << 16 | t << 8 | t;
    }
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {  // red, green, blue of 0xRRGGBB
        const uint32_t v =
            uint32_t(std::lround((channel(first, shift) + channel(second, shift)) / 2));
        // The shift is mirrored, which moves red from the top byte to the lowest and blue the
        // other way.
        out |= v << (16 - shift);
    }
    return out;
}

// The boundary is tried first through the base class, whose Pick serves pattern hatches as well.
// The inside counts for solid and gradient hatches; between the lines of a pattern there is no
// hit.
int32_t CEntHatch::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (CEntOutlined::Pick(point, info)) return 1;
    if (!(solid || gradient) || !IsSwitchedOn() || !IsShownIn(info) || !IsDrawable(this, info))
        return 0;
    std::vector<std::vector<CPoint3D>> rings;
    Outline(&rings);
    const CMatrix4x3 m = info.GetTransform();
    // Each ring that contains the point flips the answer. A point in the outer loop alone ends as
    // inside; one that is also in a hole is flipped twice and ends as outside, matching what the
    // fill shows.
    bool inside = false;
    for (auto& r : rings) {
        for (CPoint3D& p : r) p = p * m;
        if (IsPointInPolygon(point, r)) inside = !inside;
    }
    if (inside && root) root->SetLastHit(const_cast<CEntHatch*>(this));
    return inside ? 1 : 0;
}

// The area of each loop is added or subtracted by how many other loops surround it. A 10 by 10
// square with a 4 by 4 hole gives 100 - 16 = 84, and a 2 by 2 island in that hole has depth 2 and
// brings it to 88.
double CEntHatch::GetFillArea() const
{
    // Loops nested by depth: an odd depth is a hole.
    double area = 0;
    for (size_t i = 0; i < loops.size(); i++) {
        const std::vector<CPoint2D> ps = loops[i]->GetBoundary();
        if (ps.size() < 3) continue;
        // The cross products of neighbouring points sum to twice the area, positive or negative by
        // the direction the loop runs in. The sign is dropped below, since the depth decides
        // whether the loop counts as area or hole.
        double a = 0;
        for (size_t k = 0; k < ps.size(); k++) {
            const CPoint2D &p = ps[k], &q = ps[(k + 1) % ps.size()];
            a += p.x * q.y - q.x * p.y;
        }
        int depth = 0;
        for (size_t j = 0; j < loops.size(); j++) {
            const std::vector<CPoint2D> other = loops[j]->GetBoundary();
            if (j == i || other.size() < 3) continue;
            std::vector<CPoint3D> ring;
            for (const CPoint2D& p : other) ring.push_back(CPoint3D(p.x, p.y, 0));
            // The loop's first point stands for the whole loop, which holds as long as loops lie
            // inside or outside one another without crossing.
            depth += IsPointInPolygon(ps[0], ring);
        }
        area += (depth % 2 ? -1 : 1) * std::fabs(a) / 2;
    }
    return area;
}

// ---- Dimensions ----

CEntDimension::CEntDimension(const velkdwg::DimensionRecord& r, CBasic* o)
    : CEntBase(r, o),
      type(r.kind - velkdwg::kRecDimAligned + 121),
      normal(FromRec(r.normal)),
      position(FromRec(r.position)),
      textMiddle(FromRec(r.textMiddle)),
      rotation(r.rotation),
      leaderLength(r.leaderLength),
      measurement(r.measurement),
      text(r.text ? r.text : "")
{
    // The type number in the initializer list is worked out from the distance to kRecDimAligned.
    // It relies on the record kinds of the dimensions following one another in the same order as
    // the type numbers from 121 on.
    for (int i = 0; i < 4; i++) points[i] = FromRec(r.points[i]);
    dimBlock.Set(root, r.block);
}

CEntDimension::CEntDimension(const CEntDimension& s, CBasic* o, DwgHandle h)
    : CEntBase(s, o, h),
      type(s.type),
      normal(s.normal),
      position(s.position),
      textMiddle(s.textMiddle),
      rotation(s.rotation),
      leaderLength(s.leaderLength),
      measurement(s.measurement),
      text(s.text)
{
    for (int i = 0; i < 4; i++) points[i] = s.points[i];
    // The copy shows the same block as its source; the block is not copied. The reference is set
    // through the copy's root.
    dimBlock.Set(root, s.dimBlock.GetHandle());
}

// The block reference stands first in this form. The type is not stored here and stays as the
// object was constructed with.
void CEntDimension::Load()
{
    CEntBase::Load();
    BinGetShort();
    dimBlock.Load(root);
    normal = GetPoint();
    position = GetPoint();
    textMiddle = GetPoint();
    for (CPoint3D& p : points) p = GetPoint();
    rotation = BinGetReal();
    leaderLength = BinGetReal();
    measurement = BinGetReal();
    text = GetText();
}

void CEntDimension::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    dimBlock.Save();
    PutPoint(normal);
    PutPoint(position);
    PutPoint(textMiddle);
    for (const CPoint3D& p : points) PutPoint(p);
    BinPutReal(rotation);
    BinPutReal(leaderLength);
    BinPutReal(measurement);
    BinPutOptStr(text.c_str());
}

// Everything a dimension shows comes from this block. If it is null the dimension is not drawn,
// picked or exported, and adds nothing to the bounds.
CBlock* CEntDimension::GetDimBlock() const
{
    CBasic* b = dimBlock.Get();
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

// The insert is made anew for each call and lives as long as the caller keeps the pointer; it is
// not entered into the drawing. It has the dimension's owner, through which it finds its block.
// Null if the dimension has no block.
std::unique_ptr<CEntBlockRef> CEntDimension::MakeShownRef() const
{
    if (!GetDimBlock()) return nullptr;
    // An insert of the block with the dimension's own layer, colour, line type and lineweight:
    // what its block holds on layer "0" or by block shows as the dimension does.
    velkdwg::BlockRefRecord r;
    FillRecord(&r, nullptr);
    // FillRecord puts in the dimension's own handle. It is cleared so that the temporary insert
    // does not carry the handle of an entity that exists.
    r.handle = 0;
    r.block = int64_t(dimBlock.GetHandle());
    return std::make_unique<CEntBlockRef>(r, owner);
}

void CEntDimension::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    if (!IsDrawable(this, info)) return;
    if (auto ref = MakeShownRef()) ref->Draw(px, mode, info, snapper);
}

int32_t CEntDimension::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    if (!IsDrawable(this, info)) return 0;
    if (auto ref = MakeShownRef()) ref->AddExtents(box, info);
    return 0;
}

int32_t CEntDimension::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (!IsDrawable(this, info)) return 0;
    // The insert is destroyed when this function returns. Noting the dimension as the last hit is
    // therefore more than a convenience: the root must not be left with a pointer to the insert.
    auto ref = MakeShownRef();
    const int32_t hit = ref ? ref->Pick(point, info) : 0;
    // The dimension is what was hit, not a line of its block.
    if (hit && root) root->SetLastHit(const_cast<CEntDimension*>(this));
    return hit;
}

void CEntDimension::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    if (!IsDrawable(this, info)) return;
    if (auto ref = MakeShownRef()) ref->MakeShapes(info, sink);
}

CEntBase* CEntDimension::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntDimension(*this, o, h);
}

velkdwg::EntityRecord* CEntDimension::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    // Exported as a reference to its block: what it shows, without the dimension's own data.
    if (!GetDimBlock()) {
        // This path does not reach FillRecord, so the context is deleted here. The caller gets
        // null for a dimension without a block and must not use the context afterwards.
        delete context;
        return nullptr;
    }
    auto r = std::make_unique<velkdwg::BlockRefRecord>();
    FillRecord(r.get(), context);
    r->block = dimBlock.GetHandle();
    return r.release();
}

// The block's handle is entered in any case; the temporary insert then adds the handles it
// collects for itself.
void CEntDimension::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    (*handles)[dimBlock.GetHandle()] = 1;
    if (auto ref = MakeShownRef()) ref->CollectHandles(handles);
}

// ---- Leader ----

CEntLeader::CEntLeader(const velkdwg::LeaderRecord& r, CBasic* o)
    : CEntBase(r, o), annoHeight(r.annoHeight), annoWidth(r.annoWidth), annoType(r.annoType)
{
    // Both references are set through the root, and so are not in the initializer list with the
    // plain values.
    firstRef.Set(root, r.firstRef);
    secondRef.Set(root, r.secondRef);
    for (int32_t i = 0; i < Count(r.vertices); i++)
        vertices.push_back(FromRec(r.vertices->items[i]));
}

CEntLeader::CEntLeader(const CEntLeader& s, CBasic* o, DwgHandle h)
    : CEntBase(s, o, h),
      vertices(s.vertices),
      annoHeight(s.annoHeight),
      annoWidth(s.annoWidth),
      annoType(s.annoType)
{
    // The copy refers to the same two objects as its source, by handle.
    firstRef.Set(root, s.firstRef.GetHandle());
    secondRef.Set(root, s.secondRef.GetHandle());
}

// Reads both references first, then the sizes and type of the annotation, and the vertices last.
// GetPoints replaces the list as a whole, so nothing needs to be emptied.
void CEntLeader::Load()
{
    CEntBase::Load();
    BinGetShort();
    firstRef.Load(root);
    secondRef.Load(root);
    annoHeight = BinGetReal();
    annoWidth = BinGetReal();
    annoType = int16_t(BinGetShort());
    vertices = GetPoints();
}

void CEntLeader::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    firstRef.Save();
    secondRef.Save();
    BinPutReal(annoHeight);
    BinPutReal(annoWidth);
    BinPutShort(int16_t(annoType));
    PutPoints(vertices);
}

CEntBase* CEntLeader::Clone(CBasic* o, DwgHandle h) const { return new CEntLeader(*this, o, h); }

// The vertices are given by their number alone; the list element has no entries.
void CEntLeader::Dump(TagWriter* w) const
{
    TagOpen(w, DumpTypeName(this));
    TagIndentMore(w);
    TagNewline(w);
    CEntBase::Dump(w);
    DumpListOpen(w, "vertices", " nr=\"%d\"", int32_t(vertices.size()));
    DumpListClose(w, "vertices");
    DumpValue(w, "annoHeight", "%g", annoHeight);
    DumpValue(w, "annoWidth", "%g", annoWidth);
    DumpValue(w, "annoType", "%d", annoType);
    TagIndentLess(w);
    TagClose(w, DumpTypeName(this));
    TagNewline(w);
}

// ---- Multiline ----

namespace {

// Takes a null array as an empty list, through Count. ValueRecord is the way back and makes an
// array for an empty list too.
std::vector<double> Values(const velkdwg::ValueArray<double>* a)
{
    std::vector<double> v;
    for (int32_t i = 0; i < Count(a); i++) v.push_back(a->items[i]);
    return v;
}

velkdwg::ValueArray<double>* ValueRecord(const std::vector<double>& v)
{
    auto* a = new velkdwg::ValueArray<double>(int32_t(v.size()));
    for (size_t i = 0; i < v.size(); i++) a->items[i] = v[i];
    return a;
}

void PutValues(const std::vector<double>& v)
{
    BinPutInt(int32_t(v.size()));
    for (double x : v) BinPutReal(x);
}

std::vector<double> GetValues()
{
    const int32_t n = GetCount();
    std::vector<double> v;
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) v.push_back(BinGetReal());
    return v;
}

// Accepts null and gives null for an object of any other type, so callers can pass what a
// reference returns without testing it first.
const CMLineStyle* AsMLineStyle(const CBasic* b)
{
    return b && b->GetType() == kDwgMLineStyle ? static_cast<const CMLineStyle*>(b) : nullptr;
}

}  // namespace

// The flags word is split into three marks: bit 1 closed, bit 2 no start caps, bit 4 no end caps.
// MakeExchangeRecord puts them together again, so 5 stands for a closed multiline without end
// caps.
CEntMLine::CEntMLine(const velkdwg::MLineRecord& r, CBasic* o)
    : CEntOutlined(r, o),
      normal(FromRec(r.normal)),
      scale(r.scale),
      justification(r.justification),
      closed(r.flags2 & 1),
      noStartCaps(r.flags2 & 2),
      noEndCaps(r.flags2 & 4)
{
    style.Set(root, r.style);
    for (int32_t i = 0; i < Count(r.vertices); i++) {
        const velkdwg::MLineVertexRecord* v = r.vertices->items[i];
        if (!v) continue;
        Vertex made {FromRec(v->point), FromRec(v->axis), FromRec(v->miter), {}};
        for (int32_t k = 0; k < Count(v->parameters); k++) {
            const velkdwg::MLineParametersRecord* p = v->parameters->items[k];
            // A null entry becomes an empty one instead of being passed over. Entry k belongs to
            // element k of the style, and leaving one out would move all later distances to the
            // wrong element.
            made.parameters.push_back(p ? Parameters {Values(p->areaFills), Values(p->segments)}
                                        : Parameters {});
        }
        vertices.push_back(std::move(made));
    }
}

CEntMLine::CEntMLine(const CEntMLine& s, CBasic* o, DwgHandle h)
    : CEntOutlined(s, o, h),
      vertices(s.vertices),
      normal(s.normal),
      scale(s.scale),
      justification(s.justification),
      closed(s.closed),
      noStartCaps(s.noStartCaps),
      noEndCaps(s.noEndCaps)
{
    // The style is shared between the copy and its source, which matters for ResetColor, as that
    // changes the style itself.
    style.Set(root, s.style.GetHandle());
}

uint32_t CEntMLine::GetMemSize() const
{
    size_t size = sizeof(CEntMLine) + vertices.capacity() * sizeof(Vertex);
    for (const Vertex& v : vertices) {
        size += v.parameters.capacity() * sizeof(Parameters);
        for (const Parameters& p : v.parameters)
            size += (p.areaFills.capacity() + p.segments.capacity()) * sizeof(double);
    }
    return uint32_t(size);
}

// Each of the three marks is a byte of which the lowest bit counts. The vertices follow, each with
// a counted list of parameters and each of these with two counted lists, all held to the same
// limit by GetCount.
void CEntMLine::Load()
{
    CEntBase::Load();
    BinGetShort();
    scale = BinGetReal();
    normal = GetPoint();
    style.Load(root);
    justification = uint8_t(BinGetByte());
    closed = BinGetByte() & 1;
    noStartCaps = BinGetByte() & 1;
    noEndCaps = BinGetByte() & 1;
    const int32_t n = GetCount();
    vertices.clear();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        Vertex v;
        v.point = GetPoint();
        v.axis = GetPoint();
        v.miter = GetPoint();
        const int32_t e = GetCount();
        for (int32_t k = 0; k < e && !BinErrorCount(); k++) {
            Parameters p;
            p.areaFills = GetValues();
            p.segments = GetValues();
            v.parameters.push_back(std::move(p));
        }
        vertices.push_back(std::move(v));
    }
}

void CEntMLine::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutReal(scale);
    PutPoint(normal);
    style.Save();
    BinPutByte(justification);
    BinPutBool(closed);
    BinPutBool(noStartCaps);
    BinPutBool(noEndCaps);
    BinPutInt(int32_t(vertices.size()));
    for (const Vertex& v : vertices) {
        PutPoint(v.point);
        PutPoint(v.axis);
        PutPoint(v.miter);
        BinPutInt(int32_t(v.parameters.size()));
        for (const Parameters& p : v.parameters) {
            PutValues(p.areaFills);
            PutValues(p.segments);
        }
    }
}

CEntBase* CEntMLine::Clone(CBasic* o, DwgHandle h) const { return new CEntMLine(*this, o, h); }

velkdwg::EntityRecord* CEntMLine::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::MLineRecord>();
    FillRecord(r.get(), context);
    r->style = int64_t(style.GetHandle());
    r->normal = Rec(normal);
    r->scale = scale;
    r->justification = justification;
    r->flags2 = (closed ? 1 : 0) | (noStartCaps ? 2 : 0) | (noEndCaps ? 4 : 0);
    r->vertices = new velkdwg::PtrArray<velkdwg::MLineVertexRecord>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++) {
        const Vertex& v = vertices[i];
        auto* vr = new velkdwg::MLineVertexRecord;
        // Each vertex record is placed in its array before it is filled, and the parameter records
        // below likewise, so that everything allocated can be reached from r at any time.
        r->vertices->items[i] = vr;
        vr->point = Rec(v.point), vr->axis = Rec(v.axis), vr->miter = Rec(v.miter);
        vr->parameters =
            new velkdwg::PtrArray<velkdwg::MLineParametersRecord>(int32_t(v.parameters.size()));
        for (size_t k = 0; k < v.parameters.size(); k++) {
            auto* pr = new velkdwg::MLineParametersRecord;
            vr->parameters->items[k] = pr;
            pr->areaFills = ValueRecord(v.parameters[k].areaFills);
            pr->segments = ValueRecord(v.parameters[k].segments);
        }
    }
    return r.release();
}

// The number of parallel lines is a matter of the style, not of the stored distances. Without a
// style it is 0 and Outline gives nothing.
int32_t CEntMLine::GetElementCount() const
{
    const CMLineStyle* s = AsMLineStyle(style.Get());
    return s ? int32_t(s->GetElements().size()) : 0;
}

// Builds the line of one style element. At each vertex the point is moved along the miter vector
// by the element's first distance: the point (10, 0) with miter (0, 1) and distance 0.5 gives (10,
// 0.5). Measuring along the miter makes neighbouring segments meet at the corner.
std::vector<CPoint3D> CEntMLine::ElementLine(int32_t i) const
{
    std::vector<CPoint3D> line;
    for (const Vertex& v : vertices) {
        // A vertex without the element's distance leaves the element out there.
        if (size_t(i) >= v.parameters.size() || v.parameters[size_t(i)].segments.empty()) continue;
        line.push_back(v.point + v.miter * v.parameters[size_t(i)].segments[0]);
    }
    // Closing is decided by the points this element really has, since vertices may have been left
    // out above.
    if (closed && line.size() > 2) line.push_back(line.front());
    return line;
}

void CEntMLine::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const int32_t n = GetElementCount();
    for (int32_t i = 0; i < n; i++) {
        std::vector<CPoint3D> line = ElementLine(i);
        if (!line.empty()) strokes->push_back(std::move(line));
    }
}

// Draws the elements one by one instead of using Outline, because each has a colour of its own.
// ApplyPen sets the pen once, and after that just the colour changes.
void CEntMLine::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    if (!IsDrawable(this, info)) return;
    ApplyPen(px, info);
    const CMLineStyle* s = AsMLineStyle(style.Get());
    if (!s) return;
    const CMatrix4x3 m = info.GetTransform();
    for (int32_t i = 0; i < int32_t(s->GetElements().size()); i++) {
        // Each element in its own colour, by layer and by block as the entity's would be.
        const CColor& c = s->GetElements()[size_t(i)]->colour;
        CColor shown = c;
        // A colour by layer is taken from the layer in effect for the multiline, one by block from
        // the insert being drawn. If no layer is found, the element's own colour value is used as
        // it stands.
        if (c.GetKind() == CColor::LAYER) {
            if (CLayer* l = GetEffectiveLayer(this, info)) shown = l->GetColor();
        } else if (c.GetKind() == CColor::BLOCK) {
            shown = info.GetBlockColor();
        }
        ScrnSetLineColor(px, shown.GetRgb());
        const std::vector<CPoint3D> line = ElementLine(i);
        // An element with a single point has no segment, so it is shown as a dot. With no points
        // neither this nor the loop below draws anything.
        if (line.size() == 1) DrawDot(px, mode, line[0] * m);
        for (size_t k = 1; k < line.size(); k++)
            DrawSegment(px, mode, line[k - 1] * m, line[k] * m);
    }
}

// A multiline also depends on the line types of its style's elements, so these are entered beside
// the style itself.
void CEntMLine::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    (*handles)[style.GetHandle()] = 1;
    if (const CMLineStyle* s = AsMLineStyle(style.Get()))
        for (const CMLineStyleElement* e : s->GetElements())
            (*handles)[e->lineType.GetHandle()] = 1;
}

void CEntMLine::ResetColor()
{
    // The style's elements are what a multiline shows: they go by layer, for every multiline of
    // the style.
    if (auto* s = const_cast<CMLineStyle*>(AsMLineStyle(style.Get())))
        for (CMLineStyleElement* e : s->GetElements()) e->colour = CColor(CColor::LAYER, 0, 0);
}

int32_t CountLeadersLeftOut(const CRoot& root)
{
    // Goes through the entities of each block once, so a leader in a block that is inserted many
    // times counts as one.
    int32_t n = 0;
    for (const auto& [h, b] : root.GetBlocks())
        for (const auto& [eh, e] : b->GetEntities()) n += e->GetType() == 129 ? 1 : 0;
    return n;
}

// ---- Proxy ----

CEntProxyRef::CEntProxyRef(const velkdwg::ProxyRecord& r, CBasic* o)
    : CEntBase(r, o),
      className(r.className ? r.className : ""),
      dxfName(r.dxfName ? r.dxfName : ""),
      hasClassName(r.className != nullptr),
      hasDxfName(r.dxfName != nullptr)
{
    // Without a root there is no place for a block, and the proxy keeps its names alone.
    if (!root) return;
    // The block's handle is one the file leaves free, so that it is taken over like the
    // file's own handles when the drawing comes into a model.
    const DwgHandle key = r.graphicsBlock ? DwgHandle(r.graphicsBlock) : root->NewHandle();
    auto* graphics = new CBlock("*P", "", CPoint3D(0, 0, 0), root, key);
    // This block is not marked as kept from export, unlike those of a text or a mesh:
    // MakeExchangeRecord sends the proxy out as a reference to it, so the block has to go out as
    // well.
    root->AddBlock(graphics);
    block.Set(root, key);
    graphics->AddDataEntities(r.graphics);
}

CEntProxyRef::CEntProxyRef(const CEntProxyRef& s, CBasic* o, DwgHandle h)
    : CEntBase(s, o, h),
      className(s.className),
      dxfName(s.dxfName),
      hasClassName(s.hasClassName),
      hasDxfName(s.hasDxfName)
{
    // Both proxies refer to one graphics block.
    block.Set(root, s.block.GetHandle());
}

// The names are read here by hand and not by GetText, which would turn a null into an empty text.
// The two marks record which it was, so that Save writes a null again for a name the drawing did
// not have.
void CEntProxyRef::Load()
{
    CEntBase::Load();
    BinGetShort();
    block.Load(root);
    char* c = BinGetOptStr();
    hasClassName = c != nullptr;
    className = c ? c : "";
    delete[] c;
    char* d = BinGetOptStr();
    hasDxfName = d != nullptr;
    dxfName = d ? d : "";
    delete[] d;
}

void CEntProxyRef::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    block.Save();
    BinPutOptStr(hasClassName ? className.c_str() : nullptr);
    BinPutOptStr(hasDxfName ? dxfName.c_str() : nullptr);
}

CBlock* CEntProxyRef::GetGraphicsBlock() const
{
    CBasic* b = block.Get();
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

// The proxy has no shape of its own; it passes the call on to the entities of its graphics block,
// with the same info and no further transform. AddExtents and MakeShapes work in the same way, and
// without a block none of them does anything.
void CEntProxyRef::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    if (CBlock* b = GetGraphicsBlock())
        for (const auto& [h, e] : b->GetEntities()) e->Draw(px, mode, info, snapper);
}

int32_t CEntProxyRef::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    if (CBlock* b = GetGraphicsBlock())
        for (const auto& [h, e] : b->GetEntities()) e->AddExtents(box, info);
    return 0;
}

// The first entity hit ends the search. As for a mesh or a text, the last hit is set after the
// entity's Pick, so that it is the proxy that remains noted.
int32_t CEntProxyRef::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    CBlock* b = GetGraphicsBlock();
    if (!b) return 0;
    for (const auto& [h, e] : b->GetEntities())
        if (int32_t hit = e->Pick(point, info)) {
            // The proxy is what was hit, not a piece of its graphics.
            if (root) root->SetLastHit(const_cast<CEntProxyRef*>(this));
            return hit;
        }
    return 0;
}

void CEntProxyRef::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    if (CBlock* b = GetGraphicsBlock())
        for (const auto& [h, e] : b->GetEntities()) e->MakeShapes(info, sink);
}

CEntBase* CEntProxyRef::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntProxyRef(*this, o, h);
}

velkdwg::EntityRecord* CEntProxyRef::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    // A reference to its graphics block: what it shows; the names do not go out.
    auto r = std::make_unique<velkdwg::BlockRefRecord>();
    FillRecord(r.get(), context);
    r->block = int64_t(block.GetHandle());
    return r.release();
}

// The block's handle is entered whether or not the block is found, followed by what its entities
// refer to.
void CEntProxyRef::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    (*handles)[block.GetHandle()] = 1;
    if (CBlock* b = GetGraphicsBlock())
        for (const auto& [h, e] : b->GetEntities()) e->CollectHandles(handles);
}

void CEntProxyRef::Dump(TagWriter* w) const
{
    TagOpen(w, DumpTypeName(this));
    TagIndentMore(w);
    TagNewline(w);
    CEntBase::Dump(w);
    const CBlock* b = GetGraphicsBlock();
    TagIndent(w);
    // The handle is written even if no block is found for it; the text then says so in place of
    // the name. The name is escaped because it goes between tags.
    TagPrintf(w, "<reftoBlock handle=\"%lld\">%s</reftoBlock>", (long long)block.GetHandle(),
              b ? DumpEscaped(b->GetName()).c_str() : "*missing*");
    TagNewline(w);
    DumpValue(w, "dxfName", "%s", dxfName.c_str());
    DumpValue(w, "className", "%s", className.c_str());
    TagIndentLess(w);
    TagClose(w, DumpTypeName(this));
    TagNewline(w);
}

// Text has no faces, so a sink that wants nothing else gets nothing. Otherwise the choice is the
// same as in Draw: the graphics block if there is one, else the laid-out lines, each given to the
// sink as a text.
void CEntMText::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    if (sink->facesOnly) return;
    if (contents.empty() || !IsDrawable(this, info)) return;
    if (CBlock* b = GetGraphicsBlock()) {
        for (const auto& [h, e] : b->GetEntities()) e->MakeShapes(info, sink);
        return;
    }
    CPoint3D u;
    const std::vector<Line> lines = Layout(&u);
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D v(-u.y, u.x, 0);
    const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
    for (const Line& l : lines) {
        // The line's left end, at about 0.8 height per character.
        const CPoint3D p = l.start - u * (0.8 * height * double(l.text.size()) * l.along);
        const CPoint3D start = p * m;
        // The two directions are differences of transformed points, which removes the shift of the
        // transform and keeps its turn and scale. The first is one unit along the writing, the
        // second one text height upwards.
        sink->Text(start, (p + u) * m - start, (p + v * height) * m - start, l.text, rgb);
    }
}
