// The line entity of the exchange model (see line.h).
#include "kernel/custom/dwgdirect/ent/line.h"

#include <cmath>
#include <memory>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"

namespace {

void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

CPoint3D GetPoint()
{
    // x and y are read in statements of their own because the order in which a call's arguments
    // are evaluated is unspecified; z, the last value stored, can then be read in the call itself.
    double x = BinGetReal();
    double y = BinGetReal();
    return CPoint3D(x, y, BinGetReal());
}

}  // namespace

CEntLine::CEntLine(const CPoint3D& s, const CPoint3D& e, DwgHandle l, DwgHandle lt, CBasic* o,
                   DwgHandle h)
    : CEntBase(l, lt, o, h), start(s), end(e), normal(0, 0, 1)
{
}

CEntLine::CEntLine(const velkdwg::LineRecord& r, CBasic* o)
    : CEntBase(r, o),
      start(r.start.x, r.start.y, r.start.z),
      end(r.end.x, r.end.y, r.end.z),
      normal(r.normal.x, r.normal.y, r.normal.z),
      thickness(r.thickness)
{
}

void CEntLine::Load()
{
    CEntBase::Load();
    // Skips the short that Save writes ahead of the points. It has to be consumed, or the reals
    // after it would be read from the wrong place.
    BinGetShort();
    start = GetPoint();
    end = GetPoint();
    normal = GetPoint();
    thickness = BinGetReal();
}

// The order of the fields is the stored format: a change here needs the same change in Load, since
// nothing in the data names the values.
void CEntLine::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(start);
    PutPoint(end);
    PutPoint(normal);
    BinPutReal(thickness);
}

bool CEntLine::IsDegenerate() const { return start == end; }

// Tells whether the extrusion can be ignored, so that the line is one segment and not a four-sided
// outline: with next to no thickness, or when the normal is (0, 0, 1) and the view looks straight
// along it.
bool CEntLine::IsFlat(const CBlockInfo& info) const
{
    if (std::fabs(thickness) < 1e-10) return true;
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D o = CPoint3D(0, 0, 0) * m, z = CPoint3D(0, 0, 1) * m;
    // The height axis vanishes when the block's origin and the point one unit above it land on the
    // same output x and y: (5, 7, 0) and (5, 7, 1) make a plan view, (5, 7, 0) and (5, 8, 0) do
    // not.
    const bool planView = std::fabs(o.x - z.x) < 1e-10 && std::fabs(o.y - z.y) < 1e-10;
    return planView && normal == CPoint3D(0, 0, 1);
}

void CEntLine::GetExtrusionCorners(CPoint3D c[4]) const
{
    // The normal is used at its stored length: (0, 0, 1) with thickness 3 raises the far side by
    // 3, (0, 0, 2) would raise it by 6. A negative thickness extrudes the other way.
    const CPoint3D up(normal.x * thickness, normal.y * thickness, normal.z * thickness);
    c[0] = start;
    c[1] = CPoint3D(start.x + up.x, start.y + up.y, start.z + up.z);
    c[2] = CPoint3D(end.x + up.x, end.y + up.y, end.z + up.z);
    c[3] = end;
}

void CEntLine::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    if (!IsDrawable(this, info)) return;
    const CMatrix4x3 m = info.GetTransform();
    const bool flat = IsFlat(info);
    // Within one pixel of the screen it inks nothing: no pen is made.
    const CPoint3D ends[2] = {start * m, end * m};
    if (flat && mode == kEntOutputScreen && IsWithinOnePixel(ends, 2)) return;
    ApplyPen(px, info);
    if (flat) {
        DrawSegment(px, mode, ends[0], ends[1]);
        return;
    }
    CPoint3D c[4];
    GetExtrusionCorners(c);
    for (int i = 0; i < 4; i++) DrawSegment(px, mode, c[i] * m, c[(i + 1) % 4] * m);
}

void CEntLine::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    if (IsDegenerate() || !(sink->snappingOnly ? IsSnappable(this, info) : IsDrawable(this, info)))
        return;
    const CMatrix4x3 m = info.GetTransform();
    const uint32_t rgb = GetEffectiveColor(this, info).GetRgb();
    if (sink->snappingOnly) {
        sink->End(start * m, rgb);
        sink->End(end * m, rgb);
    }
    if (IsFlat(info)) {
        sink->Line(start * m, end * m, rgb);
        return;
    }
    CPoint3D c[4];
    GetExtrusionCorners(c);
    for (int i = 0; i < 4; i++) sink->Line(c[i] * m, c[(i + 1) % 4] * m, rgb);
}

int32_t CEntLine::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    // A line that is not drawn leaves the box untouched; CPickIndex then sees an empty box and
    // looks at the entity on every pick.
    if (IsDegenerate() || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    if (IsFlat(info)) {
        box->Extend(start * m);
        box->Extend(end * m);
        return 0;
    }
    CPoint3D c[4];
    GetExtrusionCorners(c);
    for (const CPoint3D& p : c) box->Extend(p * m);
    return 0;
}

int32_t CEntLine::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    if (IsDegenerate() || !IsDrawable(this, info)) return 0;
    const CMatrix4x3 m = info.GetTransform();
    const double reach = GetPickReach(GetEffectiveLineweight(this, info));
    // Takes points in the block's frame but compares them after the transform, in output x and y,
    // so the reach counts output units whatever the block's scale.
    auto near = [&](const CPoint3D& a, const CPoint3D& b) {
        const CPoint3D pa = a * m, pb = b * m;
        return IsPointWithinReach(point, CPoint2D(pa.x, pa.y), CPoint2D(pb.x, pb.y), reach) != 0;
    };
    bool hit = false;
    if (IsFlat(info)) {
        hit = near(start, end);
    } else {
        CPoint3D c[4];
        GetExtrusionCorners(c);
        for (int i = 0; i < 4 && !hit; i++) hit = near(c[i], c[(i + 1) % 4]);
    }
    if (hit && root) root->SetLastHit(const_cast<CEntLine*>(this));
    return hit ? 1 : 0;
}

CEntBase* CEntLine::Clone(CBasic* o, DwgHandle h) const { return new CEntLine(*this, o, h); }

velkdwg::EntityRecord* CEntLine::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::LineRecord>();
    FillRecord(r.get(), context);
    r->start = {start.x, start.y, start.z};
    r->end = {end.x, end.y, end.z};
    r->normal = {normal.x, normal.y, normal.z};
    r->thickness = thickness;
    // Ownership passes to the caller here; up to this line the unique_ptr frees the record should
    // FillRecord throw.
    return r.release();
}

void CEntLine::Dump(TagWriter* w) const
{
    TagOpen(w, DumpTypeName(this));
    TagIndentMore(w);
    TagNewline(w);
    CEntBase::Dump(w);
    DumpValue(w, "start", "x %g, y %g, z %g", start.x, start.y, start.z);
    DumpValue(w, "end", "x %g, y %g, z %g", end.x, end.y, end.z);
    DumpValue(w, "normal", "x %g, y %g, z %g", normal.x, normal.y, normal.z);
    DumpValue(w, "thickness", "%g", thickness);
    TagIndentLess(w);
    TagClose(w, DumpTypeName(this));
    TagNewline(w);
}
