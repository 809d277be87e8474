// What a hatch is made of (see hatchparts.h).
#include "kernel/custom/dwgdirect/ent/hatchparts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/symref.h"

namespace {

constexpr double kHatchTurn = 2 * 3.14159265358979323846;
// The most values one stored list of a hatch part may hold.
constexpr int32_t kMaxPartValues = 1000000;

int32_t GetPartCount()
{
    const int32_t n = BinGetInt();
    if (n < 0 || n > kMaxPartValues) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    return n;
}

template <class T> int32_t PartCount(const T* array)
{
    return array ? std::min(array->count, kMaxPartValues) : 0;
}

void PutPartXY(const CPoint2D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
}

CPoint2D GetPartXY()
{
    const double x = BinGetReal();
    return CPoint2D(x, BinGetReal());
}

void PutPartValues(const std::vector<double>& values)
{
    BinPutInt(int32_t(values.size()));
    for (double v : values) BinPutReal(v);
}

std::vector<double> GetPartValues()
{
    const int32_t n = GetPartCount();
    std::vector<double> values;
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) values.push_back(BinGetReal());
    return values;
}

std::vector<double> PartValuesOf(const velkdwg::ValueArray<double>* a)
{
    std::vector<double> values;
    for (int32_t i = 0; i < PartCount(a); i++) values.push_back(a->items[i]);
    return values;
}

velkdwg::ValueArray<double>* PartValuesRecord(const std::vector<double>& values)
{
    auto* a = new velkdwg::ValueArray<double>(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); i++) a->items[i] = values[i];
    return a;
}

CPoint2D PartPoint(const velkdwg::Point2& p) { return CPoint2D(p.x, p.y); }
velkdwg::Point2 PartRecordPoint(const CPoint2D& p) { return {p.x, p.y}; }

}  // namespace

// ---- Edges ----

CEntHatchEdgeBase* CEntHatchEdgeBase::Create(int32_t type)
{
    switch (type) {
    case 0:
        return new CEntHatchLineEdge;
    case 1:
        return new CEntHatchCircArcEdge;
    case 2:
        return new CEntHatchEllipArcEdge;
    case 3:
        return new CEntHatchNurbEdge;
    default:
        return nullptr;
    }
}

CEntHatchEdgeBase* CEntHatchEdgeBase::FromRecord(const velkdwg::HatchEdgeRecord& r)
{
    switch (r.type) {
    case 0:
        return new CEntHatchLineEdge(PartPoint(r.a), PartPoint(r.b));
    case 1:
        return new CEntHatchCircArcEdge(PartPoint(r.a), r.radius, r.start, r.end, r.flags & 1);
    case 2: {
        auto* e = new CEntHatchEllipArcEdge;
        e->point1 = PartPoint(r.a);
        e->point2 = PartPoint(r.b);
        e->point3 = CPoint2D(-r.b.y * r.radius, r.b.x * r.radius);
        e->value1 = r.radius;
        e->value2 = r.start;
        e->value3 = r.end;
        e->value4 = (r.flags & 1) ? 1 : 0;
        return e;
    }
    case 3: {
        auto* e = new CEntHatchNurbEdge;
        e->degree = r.degree;
        e->rational = r.flags & 1;
        e->periodic = r.flags & 2;
        e->knots = PartValuesOf(r.knots);
        e->weights = PartValuesOf(r.weights);
        for (int32_t i = 0; i < PartCount(r.controlPoints); i++)
            e->controlPoints.push_back(PartPoint(r.controlPoints->items[i]));
        return e;
    }
    default:
        return nullptr;
    }
}

const char* CEntHatchEdgeBase::KindName(int32_t type)
{
    static const char* const names[] = {"cLineSeg2d", "cCircArc2d", "cEllipArc2d", "cNurbCurve2d"};
    return type >= 0 && type < 4 ? names[type] : "";
}

void CEntHatchLineEdge::Load()
{
    BinGetShort();
    start = GetPartXY();
    end = GetPartXY();
}

void CEntHatchLineEdge::Save() const
{
    BinPutShort(1);
    PutPartXY(start);
    PutPartXY(end);
}

void CEntHatchLineEdge::AppendPoints(std::vector<CPoint3D>* points) const
{
    points->push_back(CPoint3D(start.x, start.y, 0));
    points->push_back(CPoint3D(end.x, end.y, 0));
}

velkdwg::HatchEdgeRecord* CEntHatchLineEdge::MakeRecord() const
{
    auto* r = new velkdwg::HatchEdgeRecord;
    r->type = 0;
    r->a = PartRecordPoint(start);
    r->b = PartRecordPoint(end);
    return r;
}

void CEntHatchCircArcEdge::Load()
{
    BinGetShort();
    center = GetPartXY();
    radius = BinGetReal();
    startAngle = BinGetReal();
    endAngle = BinGetReal();
    clockwise = BinGetFlag();
}

void CEntHatchCircArcEdge::Save() const
{
    BinPutShort(1);
    PutPartXY(center);
    BinPutReal(radius);
    BinPutReal(startAngle);
    BinPutReal(endAngle);
    BinPutFlag(clockwise);
}

void CEntHatchCircArcEdge::AppendPoints(std::vector<CPoint3D>* points) const
{
    double r = radius, a = startAngle, b = endAngle;
    if (clockwise) r = -r, a = kHatchTurn - a, b = kHatchTurn - b;
    ArcToPoints(CPoint3D(center.x, center.y, 0), r, a, b, points);
}

velkdwg::HatchEdgeRecord* CEntHatchCircArcEdge::MakeRecord() const
{
    auto* r = new velkdwg::HatchEdgeRecord;
    r->type = 1;
    r->a = PartRecordPoint(center);
    r->radius = radius;
    r->start = startAngle;
    r->end = endAngle;
    r->flags = clockwise ? 1 : 0;
    return r;
}

void CEntHatchEllipArcEdge::Load()
{
    BinGetShort();
    point1 = GetPartXY();
    point2 = GetPartXY();
    point3 = GetPartXY();
    value1 = BinGetReal();
    value2 = BinGetReal();
    value3 = BinGetReal();
    value4 = BinGetReal();
}

void CEntHatchEllipArcEdge::Save() const
{
    BinPutShort(1);
    for (const CPoint2D& p : {point1, point2, point3}) PutPartXY(p);
    for (double v : {value1, value2, value3, value4}) BinPutReal(v);
}

velkdwg::HatchEdgeRecord* CEntHatchEllipArcEdge::MakeRecord() const
{
    auto* r = new velkdwg::HatchEdgeRecord;
    r->type = 2;
    r->a = PartRecordPoint(point1);
    r->b = PartRecordPoint(point2);
    r->radius = value1;
    r->start = value2;
    r->end = value3;
    r->flags = value4 != 0 ? 1 : 0;
    return r;
}

void CEntHatchNurbEdge::Load()
{
    BinGetShort();
    degree = BinGetInt();
    rational = BinGetFlag();
    periodic = BinGetFlag();
    knots = GetPartValues();
    weights = GetPartValues();
    const int32_t n = GetPartCount();
    controlPoints.clear();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) controlPoints.push_back(GetPartXY());
}

void CEntHatchNurbEdge::Save() const
{
    BinPutShort(1);
    BinPutInt(degree);
    BinPutFlag(rational);
    BinPutFlag(periodic);
    PutPartValues(knots);
    PutPartValues(weights);
    BinPutInt(int32_t(controlPoints.size()));
    for (const CPoint2D& p : controlPoints) PutPartXY(p);
}

void CEntHatchNurbEdge::AppendPoints(std::vector<CPoint3D>* points) const
{
    for (const CPoint2D& p : controlPoints) points->push_back(CPoint3D(p.x, p.y, 0));
}

velkdwg::HatchEdgeRecord* CEntHatchNurbEdge::MakeRecord() const
{
    auto* r = new velkdwg::HatchEdgeRecord;
    r->type = 3;
    r->degree = degree;
    r->flags = (rational ? 1 : 0) | (periodic ? 2 : 0);
    r->knots = PartValuesRecord(knots);
    r->weights = PartValuesRecord(weights);
    r->controlPoints = new velkdwg::ValueArray<velkdwg::Point2>(int32_t(controlPoints.size()));
    for (size_t i = 0; i < controlPoints.size(); i++)
        r->controlPoints->items[i] = PartRecordPoint(controlPoints[i]);
    return r;
}

// ---- Loops ----

CEntHatchLoopBase* CEntHatchLoopBase::Create(int32_t type)
{
    if (type & 2) return new CEntHatchPolylineLoop(type);
    return new CEntHatchEdgeLoop(type);
}

CEntHatchLoopBase* CEntHatchLoopBase::FromRecord(const velkdwg::HatchLoopRecord& r)
{
    CEntHatchLoopBase* loop = Create(r.flags);
    for (int32_t i = 0; i < PartCount(r.sources); i++)
        loop->assocObjs.push_back(r.sources->items[i]);
    for (int32_t i = 0; i < PartCount(r.points); i++)
        loop->boundary.push_back(PartPoint(r.points->items[i]));
    if (r.flags & 2) {
        auto* p = static_cast<CEntHatchPolylineLoop*>(loop);
        for (int32_t i = 0; i < PartCount(r.vertices); i++)
            p->vertices.push_back({PartPoint(r.vertices->items[i]),
                                   r.bulges && i < r.bulges->count ? r.bulges->items[i] : 0});
    } else {
        auto* e = static_cast<CEntHatchEdgeLoop*>(loop);
        for (int32_t i = 0; i < PartCount(r.edges); i++) {
            const velkdwg::HatchEdgeRecord* x = r.edges->items[i];
            // A kind of no class adds no edge.
            CEntHatchEdgeBase* edge = x ? CEntHatchEdgeBase::FromRecord(*x) : nullptr;
            if (edge) e->curves.emplace_back(edge);
        }
    }
    return loop;
}

std::vector<CPoint2D> CEntHatchLoopBase::GetBoundary() const
{
    if (!boundary.empty()) return boundary;
    std::vector<CPoint3D> points;
    AppendPoints(&points);
    std::vector<CPoint2D> out;
    for (const CPoint3D& p : points) out.push_back(CPoint2D(p.x, p.y));
    return out;
}

void CEntHatchLoopBase::DumpBase(TagWriter* w) const
{
    TagIndent(w);
    char type[100];
    snprintf(type, sizeof type, " type=\"0x%x\"", unsigned(loopType));
    TagPrintf(w, "<%s%s>", "CEntHatchLoopBase", type);
    TagIndentMore(w);
    TagNewline(w);
    DumpListOpen(w, "assocObjs", " nr=\"%d\"", int32_t(assocObjs.size()));
    for (int64_t h : assocObjs) DumpValue(w, "handle", "%lld", (long long)h);
    DumpListClose(w, "assocObjs");
    TagIndentLess(w);
    TagClose(w, "CEntHatchLoopBase");
    TagNewline(w);
}

void CEntHatchLoopBase::FillRecord(velkdwg::HatchLoopRecord* r) const
{
    r->flags = loopType;
    if (!assocObjs.empty()) {
        r->sources = new velkdwg::ValueArray<int64_t>(int32_t(assocObjs.size()));
        for (size_t i = 0; i < assocObjs.size(); i++) r->sources->items[i] = assocObjs[i];
    }
    // The library's own points where it gave them, else the definition's.
    const std::vector<CPoint2D> points = GetBoundary();
    r->points = new velkdwg::ValueArray<velkdwg::Point2>(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); i++) r->points->items[i] = PartRecordPoint(points[i]);
}

uint32_t CEntHatchPolylineLoop::GetMemSize() const
{
    return uint32_t(sizeof(*this) + vertices.capacity() * sizeof(CEntHatchVertex) +
                    boundary.capacity() * sizeof(CPoint2D) + assocObjs.capacity() * 8);
}

void CEntHatchPolylineLoop::TagDump(TagWriter* w) const
{
    TagOpen(w, "CEntHatchPolylineLoop");
    TagIndentMore(w);
    TagNewline(w);
    DumpBase(w);
    DumpListOpen(w, "vertices", " nr=\"%d\"", int32_t(vertices.size()));
    for (const CEntHatchVertex& v : vertices) {
        TagOpen(w, "Vertex");
        TagIndentMore(w);
        TagNewline(w);
        DumpValue(w, "point", "x %g, y %g", v.point.x, v.point.y);
        if (std::fabs(v.bulge) >= 1e-10) DumpValue(w, "bulge", "%g", v.bulge);
        TagIndentLess(w);
        TagClose(w, "Vertex");
        TagNewline(w);
    }
    DumpListClose(w, "vertices");
    TagIndentLess(w);
    TagClose(w, "CEntHatchPolylineLoop");
    TagNewline(w);
}

void CEntHatchPolylineLoop::Load()
{
    BinGetShort();
    const int32_t n = GetPartCount();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        BinGetShort();
        CEntHatchVertex v;
        v.point = GetPartXY();
        v.bulge = BinGetReal();
        vertices.push_back(v);
    }
}

void CEntHatchPolylineLoop::Save() const
{
    BinPutShort(1);
    BinPutInt(int32_t(vertices.size()));
    for (const CEntHatchVertex& v : vertices) {
        BinPutShort(1);
        PutPartXY(v.point);
        BinPutReal(v.bulge);
    }
}

CEntHatchLoopBase* CEntHatchPolylineLoop::Clone() const
{
    auto* copy = new CEntHatchPolylineLoop(loopType);
    copy->vertices = vertices;
    copy->boundary = boundary;
    return copy;
}

void CEntHatchPolylineLoop::AppendPoints(std::vector<CPoint3D>* points) const
{
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; i++) {
        const CEntHatchVertex &v = vertices[i], &w = vertices[(i + 1) % n];
        if (std::fabs(v.bulge) < 1e-10) {
            if (i == 0) points->push_back(CPoint3D(v.point.x, v.point.y, 0));
            points->push_back(CPoint3D(w.point.x, w.point.y, 0));
            continue;
        }
        double radius = 0, start = 0, end = 0;
        CPoint2D centre;
        BulgeToArc(v.point, w.point, v.bulge, &radius, &centre, &start, &end);
        ArcToPoints(CPoint3D(centre.x, centre.y, 0), radius, start, end, points);
    }
}

velkdwg::HatchLoopRecord* CEntHatchPolylineLoop::MakeRecord() const
{
    auto* r = new velkdwg::HatchLoopRecord;
    FillRecord(r);
    r->vertices = new velkdwg::ValueArray<velkdwg::Point2>(int32_t(vertices.size()));
    r->bulges = new velkdwg::ValueArray<double>(int32_t(vertices.size()));
    for (size_t i = 0; i < vertices.size(); i++) {
        r->vertices->items[i] = PartRecordPoint(vertices[i].point);
        r->bulges->items[i] = vertices[i].bulge;
    }
    return r;
}

uint32_t CEntHatchEdgeLoop::GetMemSize() const
{
    size_t n = sizeof(*this) + boundary.capacity() * sizeof(CPoint2D) + assocObjs.capacity() * 8;
    for (const auto& e : curves) {
        n += sizeof(CEntHatchNurbEdge);
        if (e->edgeType == 3) {
            const auto* s = static_cast<const CEntHatchNurbEdge*>(e.get());
            n += (s->knots.capacity() + s->weights.capacity()) * sizeof(double) +
                 s->controlPoints.capacity() * sizeof(CPoint2D);
        }
    }
    return uint32_t(n);
}

void CEntHatchEdgeLoop::TagDump(TagWriter* w) const
{
    TagOpen(w, "CEntHatchEdgeLoop");
    TagIndentMore(w);
    TagNewline(w);
    DumpBase(w);
    DumpListOpen(w, "curves", " nr=\"%d\"", int32_t(curves.size()));
    for (const auto& e : curves)
        DumpValue(w, "edge", "%s", CEntHatchEdgeBase::KindName(e->edgeType));
    DumpListClose(w, "curves");
    TagIndentLess(w);
    TagClose(w, "CEntHatchEdgeLoop");
    TagNewline(w);
}

void CEntHatchEdgeLoop::Load()
{
    BinGetShort();
    const int32_t n = GetPartCount();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        // No length follows by which to pass over a kind of no class: the model cannot be read on.
        std::unique_ptr<CEntHatchEdgeBase> edge(CEntHatchEdgeBase::Create(BinGetInt()));
        if (!edge) throw Dwg::CEntError {Dwg::kEntErrorDamaged};
        edge->Load();
        curves.push_back(std::move(edge));
    }
}

void CEntHatchEdgeLoop::Save() const
{
    BinPutShort(1);
    BinPutInt(int32_t(curves.size()));
    for (const auto& e : curves) {
        BinPutInt(e->edgeType);
        e->Save();
    }
}

CEntHatchLoopBase* CEntHatchEdgeLoop::Clone() const
{
    auto* copy = new CEntHatchEdgeLoop(loopType);
    for (const auto& e : curves) copy->curves.emplace_back(e->Clone());
    copy->boundary = boundary;
    return copy;
}

void CEntHatchEdgeLoop::AppendPoints(std::vector<CPoint3D>* points) const
{
    for (const auto& e : curves) e->AppendPoints(points);
}

velkdwg::HatchLoopRecord* CEntHatchEdgeLoop::MakeRecord() const
{
    auto* r = new velkdwg::HatchLoopRecord;
    FillRecord(r);
    r->edges = new velkdwg::PtrArray<velkdwg::HatchEdgeRecord>(int32_t(curves.size()));
    for (size_t i = 0; i < curves.size(); i++) r->edges->items[i] = curves[i]->MakeRecord();
    return r;
}

// ---- Pattern definitions, segments, gradient ----

CEntHatchPatternDef::CEntHatchPatternDef(const velkdwg::PatternLineRecord& r)
    : angle(r.angle),
      basePoint(PartPoint(r.base)),
      offset(PartPoint(r.offset)),
      dashes(PartValuesOf(r.dashes))
{
}

void CEntHatchPatternDef::Load()
{
    BinGetShort();
    angle = BinGetReal();
    basePoint = GetPartXY();
    offset = GetPartXY();
    dashes = GetPartValues();
}

void CEntHatchPatternDef::Save() const
{
    BinPutShort(1);
    BinPutReal(angle);
    PutPartXY(basePoint);
    PutPartXY(offset);
    PutPartValues(dashes);
}

velkdwg::PatternLineRecord* CEntHatchPatternDef::MakeRecord() const
{
    auto* r = new velkdwg::PatternLineRecord;
    r->angle = angle;
    r->base = PartRecordPoint(basePoint);
    r->offset = PartRecordPoint(offset);
    r->dashes = dashes.empty() ? nullptr : PartValuesRecord(dashes);
    return r;
}

uint32_t CEntHatchPatternDef::GetMemSize() const
{
    return uint32_t(sizeof(*this) + dashes.capacity() * sizeof(double));
}

void CEntHatchSegment::Load()
{
    BinGetShort();
    start = GetPartXY();
    end = GetPartXY();
}

void CEntHatchSegment::Save() const
{
    BinPutShort(1);
    PutPartXY(start);
    PutPartXY(end);
}

void CEntHatchGradient::Load()
{
    BinGetShort();
    char* text = BinGetOptStr();
    name = text ? text : "";
    delete[] text;
    gradientType = BinGetShort();
    gradientFlag = int8_t(BinGetByte());
    gradientValue1 = BinGetReal();
    gradientValue2 = BinGetReal();
    const int32_t n = GetPartCount();
    stops.clear();
    for (int32_t i = 0; i < n && !BinErrorCount(); i++) {
        CEntHatchGradientStop s;
        s.color.Load();
        s.value = BinGetReal();
        stops.push_back(s);
    }
}

void CEntHatchGradient::Save() const
{
    BinPutShort(1);
    BinPutOptStr(name.empty() ? nullptr : name.c_str());
    BinPutShort(int16_t(gradientType));
    BinPutFlag(gradientFlag != 0);
    BinPutReal(gradientValue1);
    BinPutReal(gradientValue2);
    BinPutInt(int32_t(stops.size()));
    for (const CEntHatchGradientStop& s : stops) {
        s.color.Save();
        BinPutReal(s.value);
    }
}
