// The plain entities of the exchange model (see plain.h).
#include "kernel/custom/dwgdirect/ent/plain.h"

#include <cmath>
#include <memory>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The most vertices or faces a stored entity may hold.
constexpr int32_t kMaxStored = 1000000;

void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

CPoint3D GetPoint()
{
    const double x = BinGetReal();
    const double y = BinGetReal();
    return CPoint3D(x, y, BinGetReal());
}

velkdwg::Point3 Rec(const CPoint3D& p) { return {p.x, p.y, p.z}; }

std::string GetText()
{
    char* t = BinGetOptStr();
    std::string s = t ? t : "";
    delete[] t;
    return s;
}

// Segments of about 5 degrees, at least two.
void AddCurve(std::vector<CPoint3D>* out, double from, double to,
              CPoint3D (*at)(const void*, double), const void* self)
{
    const int32_t n = std::max(2, int32_t(std::ceil(std::fabs(to - from) / (kPi / 36))));
    for (int32_t i = 0; i <= n; i++) out->push_back(at(self, from + (to - from) * i / n));
}

}  // namespace

// ---- Outlined ----

void CEntOutlined::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return;
    ApplyPen(px, info);
    const CMatrix4x3 m = info.GetTransform();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    for (const auto& s : strokes) {
        if (s.size() == 1) DrawDot(px, mode, s[0] * m);
        for (size_t i = 1; i < s.size(); i++) DrawSegment(px, mode, s[i - 1] * m, s[i] * m);
    }
}

int32_t CEntOutlined::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    for (const auto& s : strokes)
        for (const CPoint3D& p : s) box->Extend(p * m);
    return 0;
}

int32_t CEntOutlined::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (!IsSwitchedOn() || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    for (const auto& s : strokes) {
        for (size_t i = 0; i < s.size(); i++) {
            const CPoint3D a = s[i ? i - 1 : 0] * m, b = s[i] * m;
            if (IsPointNearSegment(point, a.ToPoint2D(), b.ToPoint2D())) {
                if (root) root->SetLastHit(const_cast<CEntOutlined*>(this));
                return 1;
            }
        }
    }
    return 0;
}

void CEntOutlined::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    if (sink->snappingOnly ? !IsSwitchedOn() || !IsSnappable(this, info) : !IsDrawable(this, info))
        return;
    const CMatrix4x3 m = info.GetTransform();
    const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
    std::vector<std::vector<CPoint3D>> strokes;
    Outline(&strokes);
    for (const auto& s : strokes)
        for (size_t i = 1; i < s.size(); i++) sink->Line(s[i - 1] * m, s[i] * m, rgb);
}

// ---- Arc ----

void CEntArc::Load()
{
    CEntBase::Load();
    BinGetShort();
    centre = GetPoint();
    radius = BinGetReal();
    startAngle = BinGetReal();
    endAngle = BinGetReal();
}

void CEntArc::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(centre);
    BinPutReal(radius);
    BinPutReal(startAngle);
    BinPutReal(endAngle);
}

CEntBase* CEntArc::Clone(CBasic* o, DwgHandle h) const { return new CEntArc(*this, o, h); }

velkdwg::EntityRecord* CEntArc::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::ArcRecord>();
    FillRecord(r.get(), context);
    r->centre = Rec(centre);
    r->radius = radius;
    r->startAngle = startAngle;
    r->endAngle = endAngle;
    return r.release();
}

void CEntArc::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    strokes->emplace_back();
    ArcToPoints(centre, radius, startAngle, endAngle, &strokes->back());
}

// ---- Circle ----

void CEntCircle::Load()
{
    CEntBase::Load();
    BinGetShort();
    centre = GetPoint();
    radius = BinGetReal();
}

void CEntCircle::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(centre);
    BinPutReal(radius);
}

CEntBase* CEntCircle::Clone(CBasic* o, DwgHandle h) const { return new CEntCircle(*this, o, h); }

velkdwg::EntityRecord* CEntCircle::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::CircleRecord>();
    FillRecord(r.get(), context);
    r->centre = Rec(centre);
    r->radius = radius;
    return r.release();
}

void CEntCircle::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    strokes->emplace_back();
    ArcToPoints(centre, radius, 0, 0, &strokes->back());
}

// ---- Ellipse ----

void CEntEllipse::Load()
{
    CEntBase::Load();
    BinGetShort();
    centre = GetPoint();
    majorAxis = GetPoint();
    ratio = BinGetReal();
    startParam = BinGetReal();
    endParam = BinGetReal();
}

void CEntEllipse::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(centre);
    PutPoint(majorAxis);
    BinPutReal(ratio);
    BinPutReal(startParam);
    BinPutReal(endParam);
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
    return r.release();
}

void CEntEllipse::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    double end = endParam;
    while (end <= startParam + 1e-12) end += 2 * kPi;
    strokes->emplace_back();
    AddCurve(
        &strokes->back(), startParam, end,
        [](const void* self, double t) {
            const auto* e = static_cast<const CEntEllipse*>(self);
            const CPoint3D minor(-e->majorAxis.y * e->ratio, e->majorAxis.x * e->ratio, 0);
            return e->centre + e->majorAxis * std::cos(t) + minor * std::sin(t);
        },
        this);
}

// ---- Point ----

void CEntPoint::Load()
{
    CEntBase::Load();
    BinGetShort();
    position = GetPoint();
}

void CEntPoint::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(position);
}

CEntBase* CEntPoint::Clone(CBasic* o, DwgHandle h) const { return new CEntPoint(*this, o, h); }

velkdwg::EntityRecord* CEntPoint::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::PointRecord>();
    FillRecord(r.get(), context);
    r->position = Rec(position);
    return r.release();
}

void CEntPoint::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    strokes->push_back({position});
}

// ---- Lightweight polyline ----

uint32_t CEntPolyline::GetMemSize() const
{
    return uint32_t(sizeof(CEntPolyline) + vertices.size() * sizeof(Vertex));
}

void CEntPolyline::Load()
{
    CEntBase::Load();
    BinGetShort();
    closed = BinGetFlag();
    const int32_t n = BinGetInt();
    if (n < 0 || n > kMaxStored) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    vertices.clear();
    // A damaged count stops at the stream's end, not at the count.
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        const double x = BinGetReal(), y = BinGetReal();
        vertices.push_back({x, y, BinGetReal()});
    }
}

void CEntPolyline::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutFlag(closed);
    BinPutInt(int32_t(vertices.size()));
    for (const Vertex& v : vertices) {
        BinPutReal(v.x);
        BinPutReal(v.y);
        BinPutReal(v.bulge);
    }
}

CEntBase* CEntPolyline::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntPolyline(*this, o, h);
}

velkdwg::EntityRecord* CEntPolyline::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::PolylineRecord>();
    FillRecord(r.get(), context);
    r->flags2 = closed ? 1 : 0;
    r->vertices = new velkdwg::PtrArray<velkdwg::BulgeVertex>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++)
        r->vertices->items[i] =
            new velkdwg::BulgeVertex {vertices[i].x, vertices[i].y, 0, 0, vertices[i].bulge};
    return r.release();
}

void CEntPolyline::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    strokes->emplace_back();
    std::vector<CPoint3D>& out = strokes->back();
    const size_t n = vertices.size(), segments = closed ? n : (n ? n - 1 : 0);
    if (n) out.push_back(CPoint3D(vertices[0].x, vertices[0].y, 0));
    for (size_t i = 0; i < segments; i++) {
        const Vertex &a = vertices[i], &b = vertices[(i + 1) % n];
        if (std::fabs(a.bulge) < 1e-12) {
            out.push_back(CPoint3D(b.x, b.y, 0));
            continue;
        }
        double radius, start, end;
        CPoint2D centre;
        BulgeToArc(CPoint2D(a.x, a.y), CPoint2D(b.x, b.y), a.bulge, &radius, &centre, &start, &end);
        std::vector<CPoint3D> arc;
        ArcToPoints(CPoint3D(centre.x, centre.y, 0),
                    a.bulge < 0 ? -std::fabs(radius) : std::fabs(radius), start, end, &arc);
        for (size_t k = 1; k < arc.size(); k++) out.push_back(arc[k]);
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
      rotation(s.rotation)
{
    style.Set(root, s.style.GetHandle());
}

void CEntText::Load()
{
    CEntBase::Load();
    BinGetShort();
    text = GetText();
    position = GetPoint();
    height = BinGetReal();
    rotation = BinGetReal();
    style.Load(root);
}

void CEntText::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    BinPutOptStr(text.c_str());
    PutPoint(position);
    BinPutReal(height);
    BinPutReal(rotation);
    style.Save();
}

CEntBase* CEntText::Clone(CBasic* o, DwgHandle h) const { return new CEntText(*this, o, h); }

void CEntText::FillText(velkdwg::TextRecord* r) const
{
    r->style = style.GetHandle();
    r->contents = velkdwg::CopyRecordText(text.c_str());
    r->position = r->alignment = Rec(position);
    r->height = height;
    r->rotation = rotation;
}

velkdwg::EntityRecord* CEntText::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::TextRecord>();
    FillRecord(r.get(), context);
    FillText(r.get());
    return r.release();
}

void CEntText::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (text.empty() || height <= 0) return;
    const double w = 0.8 * height * double(text.size());
    const CPoint3D u(std::cos(rotation), std::sin(rotation), 0), v(-u.y, u.x, 0);
    const CPoint3D& p = position;
    strokes->push_back({p, p + u * w, p + u * w + v * height, p + v * height, p});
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

void CEntAttrDef::Load()
{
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

void CEntAttrDef::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    if (!(flags & 1)) CEntText::Outline(strokes);
}

// ---- Polyface mesh ----

uint32_t CEntPolyFaceMesh::GetMemSize() const
{
    return uint32_t(sizeof(CEntPolyFaceMesh) + vertices.size() * sizeof(CPoint3D) +
                    faces.size() * sizeof(Face));
}

void CEntPolyFaceMesh::Load()
{
    CEntBase::Load();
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
        for (int k = 0; k < 4; k++) f->vertex[k] = faces[i].index[k];
        r->faces->items[i] = f;
    }
    return r.release();
}

bool CEntPolyFaceMesh::IsSwitchedOn() const { return GetDwgShow3DFaces(); }

void CEntPolyFaceMesh::Outline(std::vector<std::vector<CPoint3D>>* strokes) const
{
    const int32_t n = int32_t(vertices.size());
    for (const Face& f : faces) {
        std::vector<CPoint3D> s;
        for (int32_t k : f.index)
            if (k >= 1 && k <= n) s.push_back(vertices[size_t(k - 1)]);
        if (!s.empty()) strokes->push_back(s);
    }
}
