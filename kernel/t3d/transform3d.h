// Transforms, primitive lists and deletion batches: primitives placed by transforms that compose
// in call order, gathered into group primitives (whose members the kernel records so that a batch
// reaches them), and destroyed at the end of a render, preview or export in one deletion batch
// that spares the shared states and the two caches of shared objects; the owners of exported
// primitives and the (empty) table of primitive attributes.
#pragma once

#include <cstdint>

#include "kernel/t3d/material3d.h"
#include "kernel/t3d/matrix3D.h"

class CStr;
struct pseq;
struct seq;
struct Snapper;

// Transforms; angles in radians. Each changes the primitive's transform, made on first need.
void TranslatePrim3D(Obj3D primitive, double x, double y, double z);
void RotatePrim3D(Obj3D primitive, double ax, double ay, double az, double angle);
void PlacePrim3D(Obj3D primitive, double x, double y, double z, double angle);
void ScalePrim3D(Obj3D primitive, double sx, double sy, double sz);
void SkewPrim3D(Obj3D primitive, double x1, double y1, double z1, double x2, double y2, double z2,
                double angle);
void TransformPrim3D(Obj3D primitive, const Matrix3D* matrix);

// The primitive's transform as a new matrix (the identity without one); null for no primitive.
Matrix3D* GetPrimMatrix3D(Obj3D primitive);
Matrix3D* Matrix3DfromLt(Matrix3D* out, const double* lt);
void Matrix3DtoLt(double* lt, const Matrix3D* matrix);

void PutPrimSidedness3D(Obj3D primitive, int32_t sidedness);

// Group primitives.
Obj3D NewPrimList3D(int32_t count, const Obj3D* primitives);
Obj3D NewPrimListFromSeq3D(seq* primitives);
// Elements are primitive handles carried as pointers.
Obj3D NewPrimListFromPSeq3D(pseq* primitives);
// The members as the renderer holds them, handles carried as pointers; the caller frees it.
pseq* GetPrimChildren3D(Obj3D group);
// A pointer-sequence element from a handle and back.
inline void* PrimAsPtr(Obj3D primitive) { return reinterpret_cast<void*>(uintptr_t(primitive)); }
inline Obj3D PrimOfPtr(const void* p) { return Obj3D(reinterpret_cast<uintptr_t>(p)); }

void PutPrimOwner3D(Obj3D primitive, Snapper* owner);
Snapper* GetPrimOwner3D(Obj3D primitive);

// One deletion batch: open, mark every top-level primitive built, close.
void BeginPrimDelete3D();
void MarkPrimForDelete3D(Obj3D primitive);
void EndPrimDelete3D();
// Destroys a primitive no one holds, with the members recorded for it, outside any batch; the
// groups of other callers keep their records.
void DestroyPrimNow3D(Obj3D primitive);
// The 3D reset's and the shutdown's release of every material and table.
void ReleaseMaterials3D();

// Primitive attributes ("DwgBlockName", "DwgLayerName"); nothing stores them, so every question
// answers 0 and leaves out as it was.
int32_t GetPrimAttribute3D(Obj3D primitive, const char* name, CStr* out);
void ClearPrimAttributes3D();

// The cache of shared objects: keys of up to eleven values under the address of a name.
struct PrimCacheKey3D {
    Obj3D primitive;
    int32_t count;
    int32_t values[11];
    uint32_t created;  // milliseconds since system start
};
PrimCacheKey3D* NewPrimCacheKey3D(Obj3D primitive, int32_t value);
// A new instance of the cached primitive whose key matches; the caller keeps its key.
Obj3D FindCachedPrim3D(const void* name, const PrimCacheKey3D* key);
// A new instance of the primitive, which is cached under the key; the key passes to the cache.
Obj3D PutCachedPrim3D(const void* name, PrimCacheKey3D* key, Obj3D primitive);
int32_t IsCachedPrim3D(Obj3D primitive);
void ReleasePrimCache3D();
void DeletePrimCache3D();

// The preview object cache, keyed by a 32-bit key.
Obj3D FindPreviewObj3D(int32_t key, const PrimCacheKey3D* probe);
Obj3D PutPreviewObj3D(int32_t key, PrimCacheKey3D* entry, Obj3D object);
int32_t IsPreviewObj3D(Obj3D object);
void ClearPreviewObj3D();
void FreePreviewObj3D();
