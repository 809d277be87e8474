// The entity core of the exchange model (see entbase.h).
#include "kernel/custom/dwgdirect/ent/entbase.h"

#include <cstdlib>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"

int32_t NormalizeLineweight(int32_t code)
{
    static const int32_t kCodes[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50, 53,
                                     60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2};
    for (int32_t c : kCodes) {
        if (c == code) return code;
    }
    return -3;
}

CEntBase::CEntBase(CBasic* o) : CBasic(o->GetRoot(), 0), owner(o) { }

CEntBase::CEntBase(CBasic* o, DwgHandle h) : CBasic(o->GetRoot(), h), owner(o) { }

CEntBase::CEntBase(const CEntBase& s, CBasic* o, DwgHandle h)
    : CBasic(o->GetRoot(), h),
      owner(o),
      color(s.color),
      linetypeScale(s.linetypeScale),
      lineweight(s.lineweight),
      visible(s.visible)
{
    layer.Set(root, s.layer.GetHandle());
    linetype.Set(root, s.linetype.GetHandle());
}

CEntBase::CEntBase(DwgHandle l, DwgHandle lt, CBasic* o, DwgHandle h)
    : CBasic(o->GetRoot(), h), owner(o), color(CColor::LAYER, 0, 0)
{
    layer.Set(root, l);
    linetype.Set(root, lt);
}

CEntBase::CEntBase(const velkdwg::EntityRecord& r, CBasic* o)
    : CBasic(o->GetRoot(), r.handle),
      owner(o),
      color(CColor::FromRecord(r.color)),
      linetypeScale(r.lineTypeScale),
      lineweight(NormalizeLineweight(r.lineWeight)),
      visible(r.flags & 1)
{
    layer.Set(root, r.layer);
    linetype.Set(root, r.lineType);
}

CEntBase::~CEntBase()
{
    linetype.Set(nullptr, 0);
    layer.Set(nullptr, 0);
}

uint32_t CEntBase::GetMemSize() const { return sizeof(CEntBase); }

void CEntBase::Load()
{
    CBasic::Load();
    BinGetShort();
    layer.Load(root);
    linetype.Load(root);
    color.Load();
    int32_t weight = int8_t(BinGetByte());
    if (weight < -3) weight = uint8_t(weight);
    lineweight = weight;
    linetypeScale = BinGetReal();
    visible = BinGetFlag();
}

void CEntBase::Save() const
{
    CBasic::Save();
    BinPutShort(1);
    layer.Save();
    linetype.Save();
    color.Save();
    BinPutByte(uint8_t(lineweight));
    BinPutReal(linetypeScale);
    BinPutFlag(visible);
}

void CEntBase::Release()
{
    // The last reference: the entity leaves its block, which no longer deletes it.
    if (refCount == 1 && owner && owner->GetType() == kDwgBlock)
        static_cast<CBlock*>(owner)->RemoveEntity(this);
    ReleaseCount();
}

void CEntBase::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    (*handles)[layer.GetHandle()] = 1;
    if (const CBasic* l = layer.Get(); l && l->GetType() == kDwgLayer) {
        const CLayer* lay = static_cast<const CLayer*>(l);
        if (!lay->GetLineTypeRef().IsNull()) (*handles)[lay->GetLineTypeRef().GetHandle()] = 1;
    }
    (*handles)[linetype.GetHandle()] = 1;
}

void CEntBase::ApplyPen(PixWindowRec* px, const CBlockInfo& info) const
{
    ScrnSetLineColor(px, GetEffectiveColor(this, info).GetRgb());
    ScrnSetFillColor(px, GetIndexColor(0));
    CLineType* lt = GetEffectiveLineType(this, info);
    int32_t count = 0;
    const double* lengths = nullptr;
    double total = 0;
    if (lt) lt->GetPattern(&count, &lengths, &total);
    if (count > 0 && total > 1e-10)
        ScrnSetLineType(px, total, count, lengths, linetypeScale);
    else
        ScrnSetLineType(px, 1);
    ScrnSetLineWidth(px, GetEffectiveLineweight(this, info));
}

void CEntBase::FillRecord(velkdwg::EntityRecord* r, velkdwg::ExportContext* context) const
{
    r->handle = handle;
    r->layer = layer.GetHandle();
    r->lineType = linetype.GetHandle();
    r->color = color.ToRecordColor();
    r->lineWeight = lineweight;
    r->flags = visible ? 1 : 0;
    r->lineTypeScale = linetypeScale;
    r->context = context;
}

// ---- CInsertInfo ----

CInsertInfo::CInsertInfo(CBasic* entity, Snapper* s) : modelspaceSnapper(s)
{
    if (entity) entRef.Set(entity->GetRoot(), entity->GetHandle());
}

CInsertInfo::CInsertInfo(CBasic* entity, Snapper* s, const CPoint2D& p, const CPoint2D& off,
                         double sc, double rot)
    : modelspaceSnapper(s), mainP(p), mainOff(off), mainRot(rot), scale(sc)
{
    if (entity) entRef.Set(entity->GetRoot(), entity->GetHandle());
}

void CInsertInfo::Load(CRoot* root)
{
    BinGetShort();
    entRef.Load(root);
    auto point = [] {
        double x = BinGetReal();
        return CPoint2D(x, BinGetReal());
    };
    insP = point();
    mainP = point();
    mainOff = point();
    mainRot = BinGetReal();
    localRot = BinGetReal();
    localOff = point();
    scale = BinGetReal();
    validInsP = BinGetFlag();
}

void CInsertInfo::Save() const
{
    BinPutShort(1);
    entRef.Save();
    for (const CPoint2D* p : {&insP, &mainP, &mainOff}) {
        BinPutReal(p->x);
        BinPutReal(p->y);
    }
    BinPutReal(mainRot);
    BinPutReal(localRot);
    BinPutReal(localOff.x);
    BinPutReal(localOff.y);
    BinPutReal(scale);
    BinPutFlag(validInsP);
}

// ---- The factory ----

namespace {

typedef CEntBase* (*CreateByTypeFn)(CBasic* owner);
typedef CEntBase* (*CreateFromRecordFn)(const velkdwg::EntityRecord* record, CBasic* owner);

struct EntClass {
    int32_t type;
    int32_t code;
    CreateByTypeFn byType;
    CreateFromRecordFn fromRecord;
};

template <class T, class R> EntClass Entry(int32_t type, int32_t code)
{
    return {type, code, [](CBasic* o) -> CEntBase* { return new T(o); },
            [](const velkdwg::EntityRecord* r, CBasic* o) -> CEntBase* {
                return new T(*static_cast<const R*>(r), o);
            }};
}

struct Factory {
    std::map<int32_t, CreateByTypeFn> byType;
    std::map<int32_t, CreateFromRecordFn> fromRecord;
};

Factory& Tables()
{
    static Factory f = [] {
        Factory made;
        const EntClass classes[] = {
            Entry<CEntBlockRef, velkdwg::BlockRefRecord>(kDwgEntBlockRef, velkdwg::kRecBlockRef),
            Entry<CEntBlockStart, velkdwg::EntityRecord>(102, velkdwg::kRecBlockStart),
            Entry<CEntBlockEnd, velkdwg::EntityRecord>(103, velkdwg::kRecBlockEnd),
            Entry<CEntLine, velkdwg::LineRecord>(kDwgEntLine, velkdwg::kRecLine),
            Entry<CEntArc, velkdwg::ArcRecord>(kDwgEntArc, velkdwg::kRecArc),
            Entry<CEntCircle, velkdwg::CircleRecord>(kDwgEntCircle, velkdwg::kRecCircle),
            Entry<CEntEllipse, velkdwg::EllipseRecord>(kDwgEntEllipse, velkdwg::kRecEllipse),
            Entry<CEntPoint, velkdwg::PointRecord>(kDwgEntPoint, velkdwg::kRecPoint),
            Entry<CEntText, velkdwg::TextRecord>(kDwgEntText, velkdwg::kRecText),
            Entry<CEntPolyline, velkdwg::PolylineRecord>(kDwgEntPolyline, velkdwg::kRecPolyline),
            Entry<CEntAttrDef, velkdwg::AttrDefRecord>(kDwgEntAttrDef, velkdwg::kRecAttrDef),
            Entry<CEntPolyFaceMesh, velkdwg::PolyFaceMeshRecord>(kDwgEntPolyFaceMesh,
                                                                 velkdwg::kRecPolyFaceMesh),
            Entry<CEntSpline, velkdwg::SplineRecord>(128, velkdwg::kRecSpline),
            Entry<CEnt2dPolyline, velkdwg::Polyline2dRecord>(118, velkdwg::kRec2dPolyline),
            Entry<CEntFace, velkdwg::FaceRecord>(kDwgEntFace, velkdwg::kRecFace),
            Entry<CEntMText, velkdwg::MTextRecord>(113, velkdwg::kRecMText),
            Entry<CEntHatch, velkdwg::HatchRecord>(130, velkdwg::kRecHatch),
            Entry<CEntLeader, velkdwg::LeaderRecord>(129, velkdwg::kRecLeader),
            Entry<CEntMLine, velkdwg::MLineRecord>(105, velkdwg::kRecMLine),
            Entry<CEntProxyRef, velkdwg::ProxyRecord>(134, velkdwg::kRecProxy)};
        for (const EntClass& c : classes) {
            made.byType[c.type] = c.byType;
            made.fromRecord[c.code] = c.fromRecord;
        }
        // Classes that serve more than one kind: the kind comes with the type id or the record.
        made.byType[114] = [](CBasic* o) -> CEntBase* { return new CEntTrace(o, 114); };
        made.byType[115] = [](CBasic* o) -> CEntBase* { return new CEntTrace(o, 115); };
        made.byType[119] = [](CBasic* o) -> CEntBase* { return new CEnt3dPolyline(o, 119); };
        made.byType[131] = [](CBasic* o) -> CEntBase* { return new CEnt3dPolyline(o, 131); };
        made.byType[106] = [](CBasic* o) -> CEntBase* { return new CEntXLine(o, 106); };
        made.byType[107] = [](CBasic* o) -> CEntBase* { return new CEntXLine(o, 107); };
        made.fromRecord[velkdwg::kRecTrace] = made.fromRecord[velkdwg::kRecSolid] =
            [](const velkdwg::EntityRecord* r, CBasic* o) -> CEntBase* {
            return new CEntTrace(*static_cast<const velkdwg::TraceRecord*>(r), o);
        };
        made.fromRecord[velkdwg::kRec3dPolyline] = [](const velkdwg::EntityRecord* r,
                                                      CBasic* o) -> CEntBase* {
            return new CEnt3dPolyline(*static_cast<const velkdwg::Polyline3dRecord*>(r), o);
        };
        made.fromRecord[velkdwg::kRecPolygonMesh] = [](const velkdwg::EntityRecord* r,
                                                       CBasic* o) -> CEntBase* {
            return new CEnt3dPolyline(*static_cast<const velkdwg::PolygonMeshRecord*>(r), o);
        };
        made.fromRecord[velkdwg::kRecXLine] = made.fromRecord[velkdwg::kRecRay] =
            [](const velkdwg::EntityRecord* r, CBasic* o) -> CEntBase* {
            return new CEntXLine(*static_cast<const velkdwg::XLineRecord*>(r), o);
        };
        // The seven dimensions: type ids 121-127 for record codes 117-123.
        for (int32_t k = 0; k < 7; k++) {
            static const CreateByTypeFn kDims[7] = {
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 121); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 122); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 123); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 124); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 125); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 126); },
                [](CBasic* o) -> CEntBase* { return new CEntDimension(o, 127); }};
            made.byType[121 + k] = kDims[k];
            made.fromRecord[velkdwg::kRecDimAligned + k] = [](const velkdwg::EntityRecord* r,
                                                              CBasic* o) -> CEntBase* {
                return new CEntDimension(*static_cast<const velkdwg::DimensionRecord*>(r), o);
            };
        }
        return made;
    }();
    return f;
}

}  // namespace

CEntBase* CreateEntByType(int16_t type, CBasic* owner)
{
    auto it = Tables().byType.find(type);
    return it == Tables().byType.end() ? nullptr : it->second(owner);
}

CEntBase* CreateEntFromRecord(int32_t code, const velkdwg::EntityRecord* record, CBasic* owner)
{
    if (!record || record->kind != code) return nullptr;
    auto it = Tables().fromRecord.find(code);
    return it == Tables().fromRecord.end() ? nullptr : it->second(record, owner);
}

void CEntBase::Dump(TagWriter* w) const
{
    TagOpen(w, "CEntBase");
    TagIndentMore(w);
    TagNewline(w);
    CBasic::Dump(w);
    color.Dump(w);
    const CBasic* l = layer.Get();
    TagIndent(w);
    TagPrintf(w, "<reftoLayer handle=\"%lld\">%s</reftoLayer>", (long long)layer.GetHandle(),
              DumpEscaped(l && l->GetType() == kDwgLayer ? static_cast<const CLayer*>(l)->GetName()
                                                         : "*missing*")
                  .c_str());
    TagNewline(w);
    DumpValue(w, "visible", "%s", visible ? "true" : "false");
    const CBasic* lt = linetype.Get();
    DumpValue(w, "linetype", "%s",
              lt && lt->GetType() == kDwgLineType ? static_cast<const CLineType*>(lt)->GetName()
                                                  : " *missing* ");
    DumpValue(w, "lineweight", "%d", lineweight);
    DumpValue(w, "linetypeScale", "%g", linetypeScale);
    TagIndentLess(w);
    TagClose(w, "CEntBase");
    TagNewline(w);
}

void CInsertInfo::Dump(TagWriter* w) const
{
    constexpr double kDegrees = 180 / 3.14159265358979323846;
    TagOpen(w, "CInsertInfo");
    TagIndentMore(w);
    TagNewline(w);
    const CBasic* e = entRef.Get();
    TagIndent(w);
    TagPrintf(w, "<entRef handle=\"%lld\">%s</entRef>", (long long)entRef.GetHandle(),
              e && GetTypeName(e) ? GetTypeName(e) : "*missing*");
    TagNewline(w);
    TagIndent(w);
    TagPrintf(w, "<%s snapper=\"(%#x %s)\">", "modelspaceSnapper", 0u, "");
    TagPrintf(w, "</%s>", "modelspaceSnapper");
    TagNewline(w);
    DumpValue(w, "mainP", "x %g, y %g", mainP.x, mainP.y);
    DumpValue(w, "mainOff", "x %g, y %g", mainOff.x, mainOff.y);
    DumpValue(w, "mainRot", "%g", mainRot * kDegrees);
    DumpValue(w, "scale", "%g", scale);
    DumpValue(w, "localRot", "%g", localRot * kDegrees);
    DumpValue(w, "localOff", "x %g, y %g", localOff.x, localOff.y);
    DumpValue(w, "insP", "x %g, y %g", insP.x, insP.y);
    DumpValue(w, "validInsP", "%s", validInsP ? "true" : "false");
    TagIndentLess(w);
    TagClose(w, "CInsertInfo");
    TagNewline(w);
}
