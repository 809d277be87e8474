// The insert of the exchange model (see blockref.h).
#include "kernel/custom/dwgdirect/ent/blockref.h"

#include <cmath>
#include <memory>
#include <set>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/pickindex.h"
#include "kernel/custom/dwgdirect/root.h"

namespace {

// Places a block's entities into the drawing, once or as a grid of rows and columns, and does so
// alike for drawing, shapes, extents and picking. Those walks push the insert on the shared
// context, push an offset for each grid cell, visit the block's entities and undo both in reverse
// order. The context also stops blocks that contain themselves and ends a walk that grows too
// large. AddExtents notes whether the insert shows anything, and Draw and Pick skip it if not. The
// stored form and the exchange record carry the same placement and the attribute values.
void PutPoint(const CPoint3D& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}

// x and y go through locals because C++ does not fix the order in which arguments are evaluated;
// three reads in one call could swap the coordinates.
CPoint3D GetPoint()
{
    double x = BinGetReal();
    double y = BinGetReal();
    return CPoint3D(x, y, BinGetReal());
}

CPoint3D FromRec(const velkdwg::Point3& p) { return CPoint3D(p.x, p.y, p.z); }
velkdwg::Point3 ToRec(const CPoint3D& p) { return {p.x, p.y, p.z}; }

// The blocks whose handles are being collected: ends the walk through nested inserts.
std::set<DwgHandle>& CollectingBlocks()
{
    // Shared by the nested CollectHandles calls. A call removes the handle it put in, so the set
    // is empty again once the outermost walk has ended.
    static std::set<DwgHandle> blocks;
    return blocks;
}

}  // namespace

CEntBlockRef::CEntBlockRef(DwgHandle b, const CPoint3D& p, const CPoint3D& s, const CPoint3D& n,
                           double r, DwgHandle l, DwgHandle lt, CBasic* o, DwgHandle h)
    : CEntBase(l, lt, o, h), position(p), scale(s), normal(n), rotation(r)
{
    block.Set(root, b);
}

CEntBlockRef::CEntBlockRef(const velkdwg::BlockRefRecord& r, CBasic* o)
    : CEntBase(r, o),
      position(FromRec(r.position)),
      scale(FromRec(r.scale)),
      normal(FromRec(r.normal)),
      rotation(r.rotation),
      rowCount(int16_t(r.rows)),
      colCount(int16_t(r.columns)),
      rowSpacing(r.rowSpacing),
      colSpacing(r.columnSpacing)
{
    block.Set(root, r.block);
    // Values beyond kMaxValues are dropped and null items skipped. Load rejects a larger count, so
    // an insert taken from a record can be read back after saving.
    for (int32_t i = 0; r.attributes && i < r.attributes->count && i < kMaxValues; i++)
        if (const velkdwg::AttributeRecord* a = r.attributes->items[i])
            values.push_back(std::make_unique<CEntAttribute>(*a, o));
}

CEntBlockRef::CEntBlockRef(const CEntBlockRef& s, CBasic* o, DwgHandle h)
    : CEntBase(s, o, h),
      attributes(s.attributes),
      position(s.position),
      scale(s.scale),
      normal(s.normal),
      rotation(s.rotation),
      rowCount(s.rowCount),
      colCount(s.colCount),
      rowSpacing(s.rowSpacing),
      colSpacing(s.colSpacing)
{
    // Only the handle is taken from the source; the reference is set anew with the copy's own
    // root.
    block.Set(root, s.block.GetHandle());
    // The values are copied too, with handle 0 in place of their old ones, so that two objects do
    // not share a handle.
    for (const auto& v : s.values) values.push_back(std::make_unique<CEntAttribute>(*v, o, 0));
}

CEntBlockRef::~CEntBlockRef()
{
    delete transform;
    block.Set(nullptr, 0);
}

void CEntBlockRef::Load()
{
    // The reads must follow the order of the writes in Save exactly, as the fields carry no names
    // or lengths.
    CEntBase::Load();
    const int16_t version = BinGetShort();
    block.Load(root);
    position = GetPoint();
    scale = GetPoint();
    normal = GetPoint();
    rotation = BinGetReal();
    rowCount = BinGetShort();
    colCount = BinGetShort();
    rowSpacing = BinGetReal();
    colSpacing = BinGetReal();
    const int32_t count = BinGetInt();
    // The first version stored no attribute values.
    if (count < 0 || count > (version >= 2 ? kMaxValues : 0))
        throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    // Values the insert already had are replaced, not added to.
    values.clear();
    // A read error ends the loop, so a broken stream does not produce a long row of empty values.
    for (int32_t i = 0; i < count && !BinErrorCount(); i++) {
        values.push_back(std::make_unique<CEntAttribute>(owner));
        values.back()->Load();
    }
}

void CEntBlockRef::Save() const
{
    CEntBase::Save();
    // The version Load tests: from 2 on, attribute values may follow the placement.
    BinPutShort(2);
    block.Save();
    PutPoint(position);
    PutPoint(scale);
    PutPoint(normal);
    BinPutReal(rotation);
    BinPutShort(rowCount);
    BinPutShort(colCount);
    BinPutReal(rowSpacing);
    BinPutReal(colSpacing);
    BinPutInt(int32_t(values.size()));
    for (const auto& v : values) v->Save();
}

void CEntBlockRef::Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const
{
    CBlock* b = GetBlock();
    // isEmpty comes from an earlier AddExtents and saves walking a block that shows nothing.
    // ContainsBlock ends the recursion when the block is already being expanded further out.
    if (!b || isEmpty || info.ContainsBlock(this) || !IsDrawable(this, info)) return;
    // Called before PushBlock, while the context still describes the insert's surroundings.
    ApplyPen(px, info);
    // The walk hands the context on to the block's entities, which push their own inserts.
    auto* self = const_cast<CEntBlockRef*>(this);
    // A plan's many texts: the DC held and a font kept selected from one run to the next.
    const bool runs = mode == kEntOutputScreen && px;
    // Only the entities' primitives draw meanwhile: the pen and the device's resolution are
    // asked once, not before each of thousands of lines.
    if (runs) ZrBeginTextRuns(px);
    if (runs) ZrHoldPxState(px);
    info.PushBlock(self);
    ForEachCell([&](const CPoint3D& offset) {
        // A cell is charged with all its entities before it is visited: a block of 1000 entities
        // in a 10 by 10 grid costs 100000. Returning false here comes before PushTransform, so the
        // stack stays balanced.
        if (!info.Expand(b->GetEntities().size())) return false;
        // Pushed after the insert's matrix and therefore applied before it: the offset is in the
        // block's own coordinates, and the insert's scale and rotation act on it too.
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
        for (const auto& [h, e] : b->GetEntities()) e->Draw(px, mode, info, snapper);
        info.PopTransform();
        return true;
    });
    info.PopBlock();
    // Drawn after PopBlock: the values are not part of the block, so its matrix and layer rules
    // must not apply to them.
    for (const auto& v : values) v->Draw(px, mode, info, snapper);
    if (runs) ZrReleasePxState(px);
    if (runs) ZrEndTextRuns(px);
}

// The same walk as Draw, but it does not look at isEmpty, so it needs no AddExtents before it.
void CEntBlockRef::MakeShapes(CBlockInfo& info, CShapeSink* sink) const
{
    CBlock* b = GetBlock();
    if (!b || info.ContainsBlock(this) || !IsDrawable(this, info)) return;
    info.PushBlock(const_cast<CEntBlockRef*>(this));
    ForEachCell([&](const CPoint3D& offset) {
        if (!info.Expand(b->GetEntities().size())) return false;
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
        for (const auto& [h, e] : b->GetEntities()) e->MakeShapes(info, sink);
        info.PopTransform();
        return true;
    });
    info.PopBlock();
    // Its attribute values, as it draws them: an exploded door keeps its width.
    for (const auto& v : values) v->MakeShapes(info, sink);
}

int32_t CEntBlockRef::AddExtents(CBoundBox3D* box, CBlockInfo& info) const
{
    CBlock* b = GetBlock();
    if (!b || !IsDrawable(this, info)) return 0;
    // A block met again inside itself adds nothing and reports itself empty; its outer occurrence
    // already supplies the extents.
    if (info.ContainsBlock(this)) return 1;
    // A box of its own, so that emptiness is judged for this insert alone and not for what the
    // caller's box already held.
    CBoundBox3D inner;
    info.PushBlock(const_cast<CEntBlockRef*>(this));
    ForEachCell([&](const CPoint3D& offset) {
        if (!info.Expand(b->GetEntities().size())) return false;
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
        for (const auto& [h, e] : b->GetEntities()) e->AddExtents(&inner, info);
        info.PopTransform();
        return true;
    });
    info.PopBlock();
    for (const auto& v : values) v->AddExtents(&inner, info);
    // A walk cut short has not seen the whole block: it does not decide that it shows nothing.
    const bool empty = inner.IsEmpty();
    if (!info.WasCut()) isEmpty = empty;
    if (!empty) box->Union(inner);
    // 1 means nothing was found. A missing block or an insert that is not drawable returned 0
    // above.
    return empty ? 1 : 0;
}

int32_t CEntBlockRef::Pick(const CPoint2D& point, CBlockInfo& info) const
{
    CBlock* b = GetBlock();
    if (!b || isEmpty || info.ContainsBlock(this) || !IsDrawable(this, info)) return 0;
    int32_t hit = 0;
    // A big block's pick looks only at the entities near the point.
    constexpr size_t kIndexedPick = 64;
    // From 64 entities on the block's index is used; for smaller blocks the plain scan does.
    const CPickIndex* index = b->GetEntities().size() >= kIndexedPick ? b->GetPickIndex() : nullptr;
    info.PushBlock(const_cast<CEntBlockRef*>(this));
    ForEachCell([&](const CPoint3D& offset) {
        if (!info.Expand(b->GetEntities().size())) return false;
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
        // When PickIndexed returns false the cell is scanned entity by entity, as without an
        // index. The scan stops at the first hit.
        if (!index || !PickIndexed(*index, point, info, &hit)) {
            for (const auto& [h, e] : b->GetEntities()) {
                if ((hit = e->Pick(point, info)) != 0) break;
            }
        }
        // Popped on a hit as well; the return value then ends the grid walk.
        info.PopTransform();
        return hit == 0;
    });
    info.PopBlock();
    // Attribute values are asked only if the block gave no hit, and outside its transform.
    for (size_t i = 0; i < values.size() && !hit; i++) hit = values[i]->Pick(point, info);
    return hit;
}

CEntBase* CEntBlockRef::Clone(CBasic* o, DwgHandle h) const
{
    return new CEntBlockRef(*this, o, h);
}

velkdwg::EntityRecord* CEntBlockRef::MakeExchangeRecord(velkdwg::ExportContext* context) const
{
    auto r = std::make_unique<velkdwg::BlockRefRecord>();
    // Must come first: the attribute records built further down take their colour from r.
    FillRecord(r.get(), context);
    r->block = block.GetHandle();
    r->position = ToRec(position);
    r->scale = ToRec(scale);
    r->rotation = rotation;
    r->normal = ToRec(normal);
    r->rows = rowCount;
    r->columns = colCount;
    r->rowSpacing = rowSpacing;
    r->columnSpacing = colSpacing;
    // The twelve numbers are written only if SetTransform was called; the placement fields above
    // are filled either way.
    if (transform) {
        r->transform = new double[12];
        for (int i = 0; i < 12; i++) r->transform[i] = transform->m[i];
    }
    // Full attribute values take precedence. The simple attributes are used only when there are
    // none.
    if (!values.empty()) {
        r->attributes = new velkdwg::PtrArray<velkdwg::AttributeRecord>(int32_t(values.size()));
        for (size_t i = 0; i < values.size(); i++)
            r->attributes->items[i] =
                static_cast<velkdwg::AttributeRecord*>(values[i]->MakeExchangeRecord(nullptr));
    } else if (!attributes.empty()) {
        r->attributes = new velkdwg::PtrArray<velkdwg::AttributeRecord>(int32_t(attributes.size()));
        for (size_t i = 0; i < attributes.size(); i++) {
            const Attribute& a = attributes[i];
            auto* ar = new velkdwg::AttributeRecord();
            ar->layer = a.layer;
            ar->lineType = a.lineType;
            ar->color = r->color;
            ar->tag = velkdwg::CopyRecordText(a.tag.c_str());
            ar->contents = velkdwg::CopyRecordText(a.value.c_str());
            // The simple attributes are all placed at the insert's position.
            ar->position = ar->alignment = r->position;
            ar->height = a.height;
            ar->flags3 = a.flags;
            r->attributes->items[i] = ar;
        }
    }
    return r.release();
}

void CEntBlockRef::CollectHandles(std::map<DwgHandle, int32_t>* handles) const
{
    CEntBase::CollectHandles(handles);
    for (const auto& v : values) v->CollectHandles(handles);
    CBlock* b = GetBlock();
    // Without this test, a block that inserts itself would recurse without end. If A inserts B and
    // B inserts A, the second A stops here.
    if (!b || CollectingBlocks().count(b->GetHandle())) return;
    CollectingBlocks().insert(b->GetHandle());
    (*handles)[b->GetHandle()] = 1;
    for (const auto& [h, e] : b->GetEntities()) e->CollectHandles(handles);
    // Taken out again, so the set holds only blocks now being walked; a later insert of the same
    // block is walked anew.
    CollectingBlocks().erase(b->GetHandle());
}

CBlock* CEntBlockRef::GetBlock() const
{
    CBasic* b = block.Get();
    // Null when the handle leads to nothing or to an object of another type; callers must expect
    // that.
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

void CEntBlockRef::SetTransform(const CMatrix4x3& m)
{
    // The insert keeps its own copy and replaces an earlier one. GetInsertMatrix does not read it
    // but works from position, scale, rotation and normal.
    delete transform;
    transform = new CMatrix4x3(m);
}

CMatrix4x3 CEntBlockRef::GetInsertMatrix() const
{
    CPoint3D base;
    if (CBlock* b = GetBlock()) base = b->GetOrigin();
    const CMatrix4x3 toBase(CPoint3D(1, 1, 1), CPoint3D(-base.x, -base.y, -base.z));
    const CMatrix4x3 scaling(scale, CPoint3D(0, 0, 0));
    const double c = std::cos(rotation), s = std::sin(rotation);
    const CMatrix4x3 turn(CPoint3D(c, s, 0), CPoint3D(-s, c, 0), CPoint3D(0, 0, 1),
                          CPoint3D(0, 0, 0));
    CMatrix4x3 ocs = MakeOcsMatrix(normal);
    ocs.SetTranslation(position);
    // Applied from left to right: move the block's origin to zero, scale, turn, then align to the
    // normal and move to position. With origin (10, 0, 0), scale 2, a quarter turn, normal +z and
    // position (100, 50, 0), the point (13, 0, 0) becomes (3, 0, 0), (6, 0, 0), (0, 6, 0) and
    // finally (100, 56, 0).
    return toBase * scaling * turn * ocs;
}

// Visits the cells row by row. A row or column count of 0 or less visits none, and a false from
// visit ends the whole grid, not just the row.
void CEntBlockRef::ForEachCell(const std::function<bool(const CPoint3D& offset)>& visit) const
{
    // A scale of (nearly) zero gives no cell offset rather than a division by it.
    auto offset = [](int32_t n, double spacing, double s) {
        // Spacing is given at drawing size, but the offset is scaled by the insert later, so the
        // scale is divided out first: column 3 at spacing 10 and scale 2 gives 15, which scaling
        // turns back into 30.
        return std::fabs(s) < 1e-10 ? 0.0 : n * spacing / s;
    };
    int32_t cells = 0;
    for (int32_t i = 0; i < rowCount; i++) {
        for (int32_t j = 0; j < colCount; j++) {
            // Compared before counting up, so exactly kMaxCells cells are visited before the cut.
            if (cells++ == kMaxCells) {
                zprintf("CEntBlockRef: grid of %d x %d cut at %d cells\n", rowCount, colCount,
                        kMaxCells);
                return;
            }
            if (!visit(CPoint3D(offset(j, colSpacing, scale.x), offset(i, rowSpacing, scale.y), 0)))
                return;
        }
    }
}

void CEntBlockRef::Dump(TagWriter* w) const
{
    TagOpen(w, DumpTypeName(this));
    TagIndentMore(w);
    TagNewline(w);
    CEntBase::Dump(w);
    const CBlock* b = GetBlock();
    TagIndent(w);
    // The handle is written even if the block cannot be found, so a dangling reference can be
    // traced; the name then reads *missing*.
    TagPrintf(w, "<reftoBlock handle=\"%lld\">%s</reftoBlock>", (long long)block.GetHandle(),
              DumpEscaped(b ? b->GetName() : "*missing*").c_str());
    TagNewline(w);
    DumpValue(w, "position", "x %g, y %g, z %g", position.x, position.y, position.z);
    DumpValue(w, "normal", "x %g, y %g, z %g", normal.x, normal.y, normal.z);
    DumpValue(w, "scale", "x %g, y %g, z %g", scale.x, scale.y, scale.z);
    DumpValue(w, "rotation", "%g", rotation);
    DumpValue(w, "rowCount", "%d", rowCount);
    DumpValue(w, "colCount", "%d", colCount);
    // The list shows the number of attribute values and has no children.
    DumpListOpen(w, "attributes", " size=\"%d\"", int(values.size()));
    DumpListClose(w, "attributes");
    TagIndentLess(w);
    TagClose(w, DumpTypeName(this));
    TagNewline(w);
}
