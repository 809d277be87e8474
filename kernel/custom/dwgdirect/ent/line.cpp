// The line entity of the exchange model (see line.h).
#include "kernel/custom/dwgdirect/ent/line.h"

#include <cmath>
#include <memory>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/output.h"

namespace {

void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

CPoint3D GetPoint()
{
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
    BinGetShort();
    start = GetPoint();
    end = GetPoint();
    normal = GetPoint();
    thickness = BinGetReal();
}

void CEntLine::Save() const
{
    CEntBase::Save();
    BinPutShort(1);
    PutPoint(start);
    PutPoint(end);
    PutPoint(normal);
    BinPutReal(thickness);
}

void CEntLine::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper*) const
{
    if (!IsDrawable(this, info)) return;
    ApplyPen(px, info);
    const CMatrix4x3 m = info.GetTransform();
    if (std::fabs(thickness) < 1e-10) {
        DrawSegment(px, mode, start * m, end * m);
        return;
    }
    // Extruded: the outline of the four corners.
    const CPoint3D up(normal.x * thickness, normal.y * thickness, normal.z * thickness);
    const CPoint3D c[4] = {start, CPoint3D(start.x + up.x, start.y + up.y, start.z + up.z),
                           CPoint3D(end.x + up.x, end.y + up.y, end.z + up.z), end};
    for (int i = 0; i < 4; i++) DrawSegment(px, mode, c[i] * m, c[(i + 1) % 4] * m);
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
