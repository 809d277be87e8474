// Primitive export.
#include "kernel/t3d/export3d.h"

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/transform3d.h"

ZR_SOURCE_NAME("kernel/t3d/export3d");

namespace {

// Reads the link stored offset bytes into the record. Callers rule out an offset of 0 first, as
// the record's own first bytes would then be taken for a pointer.
template <class T> T* NextAt(T* record, intptr_t offset)
{
    return *reinterpret_cast<T**>(reinterpret_cast<char*>(record) + offset);
}

// The offset belongs to the contents of this one primitive, so each walk asks for it anew.
intptr_t ContentsOffset(Obj3D primitive, uint32_t item)
{
    LtHandle contents = LW_CALL(LiPrimitiveGetContents, primitive);
    return LW_CALL(LiContentsFindOffset, contents, item);
}

}  // namespace

// Fills entries 7 to 13, 15 and 16 and leaves the others untouched for the exporter to supply. An
// exporter with its own version of a walk has to put it in after this call, which would overwrite
// it.
void InitPrimVisitor3D(PrimVisitorOps3D* ops)
{
    ops->walkVertices = WalkPrimVertices3D;
    ops->walkPolygonVertices = WalkPolygonVertices3D;
    ops->walkPolygons = WalkPrimPolygons3D;
    ops->mapPrim = MapPrim;
    ops->walkSeq = WalkPrimSeq3D;
    ops->walkChildren = WalkPrimChildren3D;
    ops->walkFacets = WalkPrimFacets3D;
    ops->setObj = SetObj;
    ops->getObj = GetObj;
}

void WalkPrimVertices3D(PrimExporter3D* exporter, Obj3D primitive)
{
    LiContentsVertex* first = nullptr;
    LW_CALL(LiPrimitiveGetProperty, primitive, uint32_t(LI_PRIM_PROP_FIRST_VERTEX), &first);
    if (!first) return;
    intptr_t offset = ContentsOffset(primitive, LI_CONTENTS_NEXT_VERTEX);
    if (!offset) return;
    for (LiContentsVertex* v = first; v;) {
        exporter->ops->vertex(exporter, v);
        v = NextAt(v, offset);
        // The list may close into a ring or end in null, and both stop the walk. The link is read
        // after the callback, so the callback must leave the vertex record in place.
        if (v == first) break;
    }
}

void WalkPolygonVertices3D(PrimExporter3D* exporter, Obj3D primitive,
                           const LiContentsPolygon* polygon)
{
    LiContentsVertexRef* first = nullptr;
    LW_CALL(LiPolygonGetProperty, primitive, polygon, uint32_t(LI_POLY_PROP_FIRST_VERTEX_REF),
            &first);
    for (LiContentsVertexRef* r = first; r;) {
        exporter->ops->vertexRef(exporter, r);
        r = r->next;
        if (r == first) break;
    }
}

void WalkPrimPolygons3D(PrimExporter3D* exporter, Obj3D primitive, int32_t all)
{
    LiContentsPolygon* first = nullptr;
    LW_CALL(LiPrimitiveGetProperty, primitive, uint32_t(LI_PRIM_PROP_FIRST_POLYGON), &first);
    if (!first) return;
    // The first polygon goes out before any offset is asked for, so a single polygon is exported
    // even where its contents hold no next link.
    exporter->ops->polygon(exporter, first);
    if (!all) return;
    intptr_t offset = ContentsOffset(primitive, LI_CONTENTS_NEXT_POLYGON);
    if (!offset) return;
    for (LiContentsPolygon* p = NextAt(first, offset); p && p != first; p = NextAt(p, offset))
        exporter->ops->polygon(exporter, p);
}

// Picks a walk by the primitive's type and calls it through the table, so an exporter's
// replacement is honoured. Nothing recurses here: group members and facets arrive at the
// exporter's primitive entry, and how much deeper the descent goes is up to that entry, for
// instance by calling mapPrim on them.
void MapPrim(PrimExporter3D* exporter, Obj3D primitive)
{
    const uint32_t type = LW_CALL(LiPrimitiveGetFlags, primitive) & LI_PRIM_TYPE_MASK;
    switch (type) {
    case LI_PRIM_TYPE_POLYGON:
        exporter->ops->walkPolygons(exporter, primitive, 0);
        break;
    case LI_PRIM_TYPE_MESH:
        exporter->ops->walkPolygons(exporter, primitive, 1);
        break;
    case LI_PRIM_TYPE_GROUP:
    case LI_PRIM_TYPE_INSTANCE:
        exporter->ops->walkChildren(exporter, primitive);
        break;
    case LI_PRIM_TYPE_SURFACE:
        exporter->ops->walkFacets(exporter, primitive);
        break;
    default:
        zprintf("MapPrim: Unhandled type %d\n", int(type));
        break;
    }
}

void WalkPrimSeq3D(PrimExporter3D* exporter, pseq* primitives)
{
    for (int i = primitives->first; i <= primitives->last; ++i)
        exporter->ops->primitive(exporter, PrimOfPtr(primitives->cells[i]));
}

void WalkPrimChildren3D(PrimExporter3D* exporter, Obj3D group)
{
    pseq* members = GetPrimChildren3D(group);
    // A direct call, not one through the table: an exporter's own walkSeq is not used for group
    // members.
    WalkPrimSeq3D(exporter, members);
    DeleteSeq(members);
}

void WalkPrimFacets3D(PrimExporter3D* exporter, Obj3D primitive)
{
    LW_CALL(LiPrimitiveCreateFacets, primitive, LtHandle(0));
    LtHandle facets = 0;
    LW_CALL(LiPrimitiveGetProperty, primitive, uint32_t(LI_PRIM_PROP_FACETS), &facets);
    if (!facets) return;
    // Triangulated before the hand-over, so that the exporter's primitive entry receives the
    // facets already split into triangles.
    LW_CALL(LiPrimitiveTriangulate, facets, 0u);
    exporter->ops->primitive(exporter, facets);
}

// Does nothing but report an error, as GetObj does; an exporter that needs these two entries puts
// its own functions there.
void SetObj() { ZR_ERROR("ERROR", "SetObj"); }

intptr_t GetObj()
{
    ZR_ERROR("ERROR", "GetObj");
    return 0;
}

// These are settings of the renderer, not arguments of one faceting call, so they have to be in
// place before any facets are made. Facets are made independent of the view, and refinement is
// limited to level 3.
void SetExportFaceting3D()
{
    LiTypedValue data {};
    data.type = LI_TYPE_BOOLEAN;
    data.value.integer = 0;
    ReportLiStatus(LW_CALL(LiControlSet, uint32_t(LI_CONTROL_FACET_VIEW_DEPEND), &data),
                   "mLiControlSet(LI_CONTROL_FACET_VIEW_DEPEND, &data)");
    LtHandle ref = LW_CALL(LiFacetRefinementCreate);
    data = LiTypedValue {};
    ReportLiStatus(
        LW_CALL(LiFacetRefinementGetCriterion, ref, uint32_t(LI_FACET_CRIT_MAX_LEVEL), &data),
        "mLiFacetRefinementGetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL, &data)");
    data = LiTypedValue {};
    data.type = LI_TYPE_NATURAL;
    data.value.integer = 3;
    ReportLiStatus(
        LW_CALL(LiFacetRefinementSetCriterion, ref, uint32_t(LI_FACET_CRIT_MAX_LEVEL), &data),
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL, &data)");
    data = LiTypedValue {};
    data.type = LI_TYPE_HANDLE;
    data.value.handle = ref;
    ReportLiStatus(LW_CALL(LiControlSet, uint32_t(LI_CONTROL_FACET_REFINEMENT), &data),
                   "mLiControlSet(LI_CONTROL_FACET_REFINEMENT, &data)");
}

// Works in three passes: all shapes are built, one exporter runs over the whole sequence, then the
// shapes are deleted. A null set still gets an exporter, with an empty sequence. The faceting is
// set after the first Reset3D, so that the reset cannot undo it.
void ExportPrims3D(PrimWriter3D* writer, const HashTable* snappers, int32_t quality)
{
    Reset3D();
    SetExportFaceting3D();
    pseq* primitives = NewPSeq(64);
    // A line per object only in developer mode: each opens and closes the log file, which a
    // debug user's export of thousands of bodies did once per body.
    const bool trace = IsDeveloperMode() != 0;
    // The mask is the index of the last bucket, hence the inclusive bound: a mask of 63 means 64
    // buckets. The key of each link is the snapper pointer itself.
    if (snappers)
        for (int b = 0; b <= snappers->mask; ++b)
            for (auto* e = static_cast<HashLink*>(snappers->buckets[b]); e; e = e->next) {
                auto* obj = reinterpret_cast<Snapper*>(e->key);
                if (IsAnimating(obj)) continue;
                if (trace)
                    zprintf("get3D %p %p %s\n", static_cast<void*>(obj), static_cast<void*>(obj),
                            ObjClass(obj)->name);
                auto get3D = reinterpret_cast<Get3DMethod>(ClassSlots(ObjClass(obj))[kSlotGet3D]);
                Obj3D shape = get3D ? get3D(obj, quality) : 0;
                // A snapper whose class has no get3D method ends up here too, and is left out like
                // one without a shape.
                if (!shape) continue;
                AppendPSeq(primitives, PrimAsPtr(shape));
                PutPrimOwner3D(shape, obj);
            }
    PrimExporter3D* exporter = writer->ops->newExporter(writer);
    // Without an exporter nothing is written, but the shapes built above still have to be deleted
    // below.
    if (exporter) {
        exporter->ops->exportSeq(exporter, primitives);
        exporter->ops->release(exporter);
    }
    // Deletion waits until the exporter is released, as the exporter works on these shapes during
    // its run. The sequence itself goes last because the marking loop reads the shapes from it.
    BeginPrimDelete3D();
    for (int i = primitives->first; i <= primitives->last; ++i)
        MarkPrimForDelete3D(PrimOfPtr(primitives->cells[i]));
    EndPrimDelete3D();
    Reset3D();
    DeleteSeq(primitives);
}
