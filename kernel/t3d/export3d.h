// Primitive export: every snapper's 3D shape is built, faceted by the renderer and walked
// primitive by primitive, polygon by polygon and vertex by vertex, each handed to an exporter of
// the caller's (the CAD exporters' 3D faces). The exporter is a record whose first word is its
// table of operations; the kernel fills the walking entries and drives the run.
#pragma once

#include <cstdint>

#include "kernel/t3d/material3d.h"

struct HashTable;
struct Snapper;
struct pseq;
struct PrimExporter3D;

// The exporter's operations, in the order of the table.
struct PrimVisitorOps3D {
    void (*unused0)();
    void (*polygon)(PrimExporter3D* exporter, const LiContentsPolygon* polygon);        // 1
    void (*vertex)(PrimExporter3D* exporter, const LiContentsVertex* vertex);           // 2
    void (*vertexRef)(PrimExporter3D* exporter, const LiContentsVertexRef* reference);  // 3
    void (*unused4)();
    void (*primitive)(PrimExporter3D* exporter, Obj3D primitive);   // 5
    void (*exportSeq)(PrimExporter3D* exporter, pseq* primitives);  // 6
    // The kernel's walks (InitPrimVisitor3D).
    void (*walkVertices)(PrimExporter3D* exporter, Obj3D primitive);  // 7
    void (*walkPolygonVertices)(PrimExporter3D* exporter, Obj3D primitive,
                                const LiContentsPolygon* polygon);                 // 8
    void (*walkPolygons)(PrimExporter3D* exporter, Obj3D primitive, int32_t all);  // 9
    void (*mapPrim)(PrimExporter3D* exporter, Obj3D primitive);                    // 10
    void (*walkSeq)(PrimExporter3D* exporter, pseq* primitives);                   // 11
    void (*walkChildren)(PrimExporter3D* exporter, Obj3D group);                   // 12
    void (*walkFacets)(PrimExporter3D* exporter, Obj3D primitive);                 // 13
    void (*release)(PrimExporter3D* exporter);                                     // 14
    void (*setObj)();                                                              // 15
    intptr_t (*getObj)();                                                          // 16
};

struct PrimExporter3D {
    const PrimVisitorOps3D* ops;
};

// The caller's writer: entry 2 makes the exporter of one run.
struct PrimWriterOps3D {
    void (*unused0)();
    void (*unused1)();
    PrimExporter3D* (*newExporter)(struct PrimWriter3D* writer);
};
struct PrimWriter3D {
    const PrimWriterOps3D* ops;
};

// A snapper class's get3D method (slot 124): the snapper's 3D shape, or 0.
typedef Obj3D (*Get3DMethod)(Snapper* obj, int32_t flag);

void InitPrimVisitor3D(PrimVisitorOps3D* ops);
void WalkPrimVertices3D(PrimExporter3D* exporter, Obj3D primitive);
void WalkPolygonVertices3D(PrimExporter3D* exporter, Obj3D primitive,
                           const LiContentsPolygon* polygon);
void WalkPrimPolygons3D(PrimExporter3D* exporter, Obj3D primitive, int32_t all);
void MapPrim(PrimExporter3D* exporter, Obj3D primitive);
void WalkPrimSeq3D(PrimExporter3D* exporter, pseq* primitives);
void WalkPrimChildren3D(PrimExporter3D* exporter, Obj3D group);
void WalkPrimFacets3D(PrimExporter3D* exporter, Obj3D primitive);
void SetObj();
intptr_t GetObj();

// The export run over a set of snappers (HashSet), in its bucket order, each shape asked of get3D
// at the quality (0, a preview's, unless the exporter wants more).
void ExportPrims3D(PrimWriter3D* writer, const HashTable* snappers, int32_t quality = 0);
void SetExportFaceting3D();
