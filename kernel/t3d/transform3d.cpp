// Transforms, primitive lists, deletion batches and the caches of shared objects.
#include "kernel/t3d/transform3d.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/state3d.h"

// Changes primitives' transforms, groups primitives into lists, and controls when primitives,
// states and shaders are destroyed. NewPrimList3D records the members of each group, and both ways
// of deleting follow those records down to the leaves. A batch runs from BeginPrimDelete3D through
// the marks to EndPrimDelete3D and gathers handles in sets, so that something reached twice is
// released once. The two caches keep master objects and hand out a new group around a master each
// time; the deletion functions pass over masters until their cache is cleared.
ZR_SOURCE_NAME("kernel/t3d/transform3d");

namespace {

// Callers give angles in radians and the renderer's calls take degrees: pi / 2 becomes 90.
constexpr double kDegrees = 180 / 3.141592653589793;

// Group primitive -> seq of its members as NewPrimList3D recorded them.
HashTable* gChildren = nullptr;
// The open batch.
HashTable* gBatchPrims = nullptr;
HashTable* gBatchStates = nullptr;
HashTable* gBatchShaders = nullptr;
// Primitive -> the snapper that made it.
HashTable* gOwners = nullptr;
// Attribute name -> primitive -> text.
std::map<std::string, std::map<Obj3D, std::string>>* gAttributes = nullptr;

// A cache of shared objects: a key (a name's address or a number) -> pseq of keys, and the set
// of the objects it holds.
struct SharedCache {
    // Each cell of a pseq is a PrimCacheKey3D that the cache owns and ClearShared frees.
    HashTable* keys = nullptr;
    // Being in this set is what protects an object from MarkPrimForDelete3D and DestroyPrimNow3D.
    HashTable* objects = nullptr;
};
SharedCache gPrimCache;
SharedCache gPreviewCache;

// Runs the operation on the primitive's transform, made and attached when it has none; the
// reference the kit answered is given back afterwards.
template <class Op> void WithTransform(Obj3D primitive, Op op)
{
    // Primitive 0 is ignored, so callers may pass on a failed or empty result without a check.
    if (!primitive) return;
    LtHandle transform = LW_CALL(LiPrimitiveGetTransform, primitive);
    if (!transform) {
        transform = LW_CALL(LiTransformCreate);
        if (!transform) return;
        LW_CALL(LiPrimitiveSetTransform, primitive, transform);
    }
    // An existing transform is added to, not replaced, so successive calls build on each other and
    // their order matters.
    op(transform);
    LW_CALL(LiTransformDestroy, transform);
}

// Drops only the record of the members; the member primitives themselves are left alone.
void FreeChildren(Obj3D group)
{
    if (!gChildren || !IsHashKey(gChildren, intptr_t(group))) return;
    DeleteSeq(reinterpret_cast<seq*>(GetHash(gChildren, intptr_t(group))));
    RemoveHash(gChildren, intptr_t(group));
}

void DeleteChildrenTable()
{
    if (!gChildren) return;
    // The table holds the seqs as plain numbers, so they are deleted one by one before it. mask is
    // the last bucket's index: a mask of 15 means 16 buckets.
    for (int b = 0; b <= gChildren->mask; ++b)
        for (auto* e = static_cast<IntHashEntry*>(gChildren->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next))
            DeleteSeq(reinterpret_cast<seq*>(e->value));
    DeleteHash(gChildren);
    gChildren = nullptr;
}

// The set's members, copied so that the set may change while they are visited.
template <class Fn> void ForEachInSet(HashTable* set, Fn fn)
{
    if (!set) return;
    std::vector<intptr_t> members;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            members.push_back(e->key);
    for (intptr_t m : members) fn(m);
}

// A shader reference for the batch; one already there gives its new reference back at once.
void AddBatchShader(LtHandle shader)
{
    if (!shader) return;
    // The set holds one reference per shader. If two primitives share a shader, the first
    // reference is kept for EndPrimDelete3D and the second is released here.
    if (IsInHashSet(gBatchShaders, intptr_t(shader)))
        LW_CALL(LiShaderDestroy, shader);
    else
        PutHashSet(gBatchShaders, intptr_t(shader));
}

// The shaders a material is asked for. The texture-space shader belongs to the primitive and is
// fetched from there.
constexpr uint32_t kBatchShaderClasses[] = {LI_SHADER_CLASS_COLOUR, LI_SHADER_CLASS_REFLECTANCE,
                                            LI_SHADER_CLASS_DISPLACEMENT,
                                            LI_SHADER_CLASS_TRANSPARENCY};

// Counts are compared first, so no value beyond either key's count is read; {7} and {7, 0} differ.
// The primitive and the creation time play no part.
bool KeysMatch(const PrimCacheKey3D* stored, const PrimCacheKey3D* probe)
{
    if (stored->count != probe->count) return false;
    for (int i = stored->count - 1; i >= 0; --i)
        if (stored->values[i] != probe->values[i]) return false;
    return true;
}

Obj3D FindShared(SharedCache& cache, intptr_t key, const PrimCacheKey3D* probe)
{
    if (!cache.keys) cache.keys = NewHash(16);
    auto* entries = reinterpret_cast<pseq*>(GetHashOrNull(cache.keys, key));
    // A null probe finds nothing, though the key table exists from here on.
    if (!entries || !probe) return 0;
    for (int i = entries->first; i <= entries->last; ++i) {
        auto* stored = static_cast<PrimCacheKey3D*>(entries->cells[i]);
        // The caller gets a group of its own around the master, so it can move or delete the group
        // without disturbing other users. Deleting it stops at the master, which the object set
        // protects.
        if (KeysMatch(stored, probe)) return NewPrimList3D(1, &stored->primitive);
    }
    return 0;
}

// Takes over entry, which must come from the C allocator because ClearShared gives it to
// std::free. The answer is a group around the object, as on a later hit, and not the object
// itself.
Obj3D PutShared(SharedCache& cache, intptr_t key, PrimCacheKey3D* entry, Obj3D object)
{
    if (!cache.keys) cache.keys = NewHash(32);
    if (!cache.objects) cache.objects = NewHash(16);
    IntHashEntry* e = GetHashEntry(cache.keys, key);
    // A value of 0 means that the key is new and has no pseq yet.
    if (!e->value) e->value = reinterpret_cast<intptr_t>(NewPSeq(6));
    entry->primitive = object;
    // Equal keys are not looked for. FindShared searches from the front, so the older of two equal
    // entries wins.
    AppendPSeq(reinterpret_cast<pseq*>(e->value), entry);
    PutHashSet(cache.objects, intptr_t(object));
    return NewPrimList3D(1, &object);
}

// Destroys every cached object in one batch and frees the keys; the tables stay.
void ClearShared(SharedCache& cache)
{
    // The object set must be emptied first: MarkPrimForDelete3D skips whatever is in it, and the
    // masters would survive.
    if (cache.objects) ClearHashSet(cache.objects);
    BeginPrimDelete3D();
    if (cache.keys) {
        for (int b = 0; b <= cache.keys->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(cache.keys->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next)) {
                auto* entries = reinterpret_cast<pseq*>(e->value);
                for (int i = entries->first; i <= entries->last; ++i) {
                    auto* k = static_cast<PrimCacheKey3D*>(entries->cells[i]);
                    MarkPrimForDelete3D(k->primitive);
                    // Marking has copied the handle, so the key can go before the batch ends.
                    std::free(k);
                }
                DeleteSeq(entries);
            }
        ClearHashSet(cache.keys);
    }
    EndPrimDelete3D();
}

}  // namespace

// ---- Transforms

void TranslatePrim3D(Obj3D primitive, double x, double y, double z)
{
    // The renderer takes vectors as floats, so the doubles are narrowed here.
    const float by[3] = {float(x), float(y), float(z)};
    WithTransform(primitive, [&](LtHandle t) { LW_CALL(LiTransformTranslate, t, by); });
}

void RotatePrim3D(Obj3D primitive, double ax, double ay, double az, double angle)
{
    // The axis runs through the origin, so a primitive that was moved away before swings round it.
    const float origin[3] = {0, 0, 0};
    const float axis[3] = {float(ax), float(ay), float(az)};
    WithTransform(primitive, [&](LtHandle t) {
        LW_CALL(LiTransformRotateAxis, t, origin, axis, angle * kDegrees);
    });
}

void PlacePrim3D(Obj3D primitive, double x, double y, double z, double angle)
{
    const float origin[3] = {0, 0, 0};
    const float axis[3] = {0, 0, 1};
    const float by[3] = {float(x), float(y), float(z)};
    // Turning comes first so that the offset is not turned as well. With a quarter turn and a move
    // by (10, 0, 0), the point (1, 0, 0) goes to (0, 1, 0) and then to (10, 1, 0); the other order
    // would end at (0, 11, 0).
    WithTransform(primitive, [&](LtHandle t) {
        LW_CALL(LiTransformRotateAxis, t, origin, axis, angle * kDegrees);
        LW_CALL(LiTransformTranslate, t, by);
    });
}

void ScalePrim3D(Obj3D primitive, double sx, double sy, double sz)
{
    WithTransform(primitive, [&](LtHandle t) { LW_CALL(LiTransformScale, t, sx, sy, sz); });
}

void SkewPrim3D(Obj3D primitive, double x1, double y1, double z1, double x2, double y2, double z2,
                double angle)
{
    const float first[3] = {float(x1), float(y1), float(z1)};
    const float second[3] = {float(x2), float(y2), float(z2)};
    WithTransform(primitive, [&](LtHandle t) {
        LW_CALL(LiTransformSkew, t, first, second, angle * kDegrees);
    });
}

void TransformPrim3D(Obj3D primitive, const Matrix3D* matrix)
{
    // Both checks come before anything is created, so the early return has nothing to release.
    if (!primitive || !matrix) return;
    double lt[16];
    Matrix3DtoLt(lt, matrix);
    LtHandle defined = LW_CALL(LiTransformCreate);
    LW_CALL(LiTransformDefine, defined, lt);
    WithTransform(primitive, [&](LtHandle t) { LW_CALL(LiTransformConcatenate, t, defined); });
    // The temporary transform is needed only for the concatenation and is released whether or not
    // the primitive could take it.
    LW_CALL(LiTransformDestroy, defined);
}

Matrix3D* GetPrimMatrix3D(Obj3D primitive)
{
    if (!primitive) return nullptr;
    // Each call makes a new matrix. A primitive without a transform gets it as NewMatrix3D made
    // it, and no transform is attached, unlike in WithTransform.
    Matrix3D* matrix = NewMatrix3D();
    LtHandle transform = LW_CALL(LiPrimitiveGetTransform, primitive);
    if (!transform) return matrix;
    double lt[16] = {};
    LW_CALL(LiTransformGetMatrix, transform, lt);
    Matrix3DfromLt(matrix, lt);
    LW_CALL(LiTransformDestroy, transform);
    return matrix;
}

// Takes the first three columns of a 4 by 4 matrix stored by rows, so lt[12] to lt[14] land in
// m[9] to m[11].
Matrix3D* Matrix3DfromLt(Matrix3D* out, const double* lt)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) out->m[row * 3 + col] = float(lt[row * 4 + col]);
    // The fourth column has no place in Matrix3D. Anything but 0, 0, 0, 1 there is lost, and only
    // developers are told.
    if ((lt[3] != 0 || lt[7] != 0 || lt[11] != 0 || lt[15] != 1) && IsDeveloper())
        zprintf("Matrix3DfromLt: warning not normal matrix\n");
    return out;
}

void Matrix3DtoLt(double* lt, const Matrix3D* matrix)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) lt[row * 4 + col] = matrix->m[row * 3 + col];
        // Puts back the fourth column that Matrix3D leaves out: 0 in lt[3], lt[7] and lt[11], and
        // 1 in lt[15].
        lt[row * 4 + 3] = row == 3 ? 1 : 0;
    }
}

void PutPrimSidedness3D(Obj3D primitive, int32_t sidedness)
{
    LW_CALL(LiPrimitiveSetSidedness, primitive, uint32_t(sidedness));
}

// ---- Groups

Obj3D NewPrimList3D(int32_t count, const Obj3D* primitives)
{
    // An empty list is 0 and not an empty group, which the callers with filtered sequences rely
    // on.
    if (count <= 0) return 0;
    LtHandle list = LW_CALL(LiPrimitiveListCreate, uint32_t(count), primitives);
    Obj3D group = LW_CALL(LiPrimitiveCreateInstance, list);
    // The list was needed only to make the instance, so this function's reference to it is given
    // back even if the instance failed.
    LW_CALL(LiPrimitiveReferenceDestroy, list, 0u);
    if (!group) return 0;
    if (!gChildren) gChildren = NewHash(180);
    // The renderer may reuse the handle of a destroyed group. An old record under it has to go
    // first, or its seq would be lost when the new one is stored.
    FreeChildren(group);
    seq* members = NewSeq(count);
    for (int i = 0; i < count; ++i) AppendSeq(members, int32_t(primitives[i]));
    PutHash(gChildren, intptr_t(group), reinterpret_cast<intptr_t>(members));
    return group;
}

Obj3D NewPrimListFromSeq3D(seq* primitives)
{
    // Zeros are removed from the caller's own seq, not from a copy. If nothing is left, the count
    // is 0 and so is the answer.
    RemoveSeqValue(primitives, 0);
    std::vector<Obj3D> members;
    for (int i = primitives->first; i <= primitives->last; ++i)
        members.push_back(Obj3D(primitives->cells[i]));
    return NewPrimList3D(int32_t(members.size()), members.data());
}

Obj3D NewPrimListFromPSeq3D(pseq* primitives)
{
    // As with the seq, empty cells are taken out of the caller's sequence itself; the rest are
    // handles kept as pointers.
    RemoveAllPSeq(primitives, nullptr);
    std::vector<Obj3D> members;
    for (int i = primitives->first; i <= primitives->last; ++i)
        members.push_back(PrimOfPtr(primitives->cells[i]));
    return NewPrimList3D(int32_t(members.size()), members.data());
}

pseq* GetPrimChildren3D(Obj3D group)
{
    // Asks the renderer and not gChildren, so it still works after a batch has dropped the
    // records. The pseq is new for each call, and empty if the query fails.
    pseq* children = NewPSeq(6);
    LiContentsMember* first = nullptr;
    if (LW_CALL(LiPrimitiveGetProperty, group, uint32_t(LI_PRIM_PROP_MEMBERS), &first) != 0)
        return children;
    LiContentsMember* m = first;
    while (m) {
        if (m->primitive) AppendPSeq(children, PrimAsPtr(m->primitive));
        m = m->next;
        // The members may form a ring, so the walk ends on returning to the first as well as on
        // null.
        if (m == first) break;
    }
    return children;
}

void PutPrimOwner3D(Obj3D primitive, Snapper* owner)
{
    if (!gOwners) gOwners = NewHash(100);
    // A later owner replaces the earlier one. The snapper is only pointed to and is never freed
    // through this table.
    PutHash(gOwners, intptr_t(primitive), reinterpret_cast<intptr_t>(owner));
}

Snapper* GetPrimOwner3D(Obj3D primitive)
{
    return reinterpret_cast<Snapper*>(GetHashOrNull(gOwners, intptr_t(primitive)));
}

// ---- Deletion batches

void BeginPrimDelete3D()
{
    // Creates the sets that are missing but empties none. Batches therefore do not nest: a second
    // begin joins the marks already made, and the first end destroys them all.
    if (!gBatchPrims) gBatchPrims = NewHash(512);
    if (!gBatchStates) gBatchStates = NewHash(512);
    if (!gBatchShaders) gBatchShaders = NewHash(128);
}

void MarkPrimForDelete3D(Obj3D primitive)
{
    // Masters of both caches are skipped here, which is what stops the descent from a handed-out
    // group.
    if (!primitive || IsCachedPrim3D(primitive) || IsPreviewObj3D(primitive)) return;
    if (!gBatchPrims) {
        ZR_ERROR("ASSERT", "MarkPrimForDelete3D: no deletion batch is open");
        return;
    }
    PutHashSet(gBatchPrims, intptr_t(primitive));
    State3D* state = GetPrimState3D(primitive);
    // A shared state serves other primitives too, so neither it nor its shaders enter the batch.
    if (state && !IsSharedState3D(state)) {
        PutHashSet(gBatchStates, intptr_t(state));
        LtHandle fallback = 0;
        int32_t known = GetDefaultMaterial3D(&fallback);
        // Shaders are collected only from a registered material that is known not to be the
        // default one, since the default stands in for many primitives.
        if (state->material && known && state->material != fallback &&
            IsRegisteredMaterial3D(state->material))
            for (uint32_t shaderClass : kBatchShaderClasses)
                AddBatchShader(LW_CALL(LiMaterialGetShader, state->material, shaderClass));
    }
    AddBatchShader(LW_CALL(LiPrimitiveGetTextureSpace, primitive));
    if (gChildren && IsHashKey(gChildren, intptr_t(primitive))) {
        // The entry goes first: a member may name its group again.
        seq* members = reinterpret_cast<seq*>(GetHash(gChildren, intptr_t(primitive)));
        RemoveHash(gChildren, intptr_t(primitive));
        for (int i = members->first; i <= members->last; ++i)
            MarkPrimForDelete3D(Obj3D(members->cells[i]));
        DeleteSeq(members);
    }
}

void EndPrimDelete3D()
{
    // Primitives go first because they use the shaders and states, then shaders, and states last.
    ForEachInSet(gBatchPrims, [](intptr_t p) {
        FreeChildren(Obj3D(p));
        ReportLiStatus(LW_CALL(LiPrimitiveDestroy, Obj3D(p)), "mLiPrimitiveDestroy((LtPrim)x)");
    });
    if (gBatchPrims) ClearHashSet(gBatchPrims);
    ForEachInSet(gBatchShaders, [](intptr_t s) {
        if (s)
            ReportLiStatus(LW_CALL(LiShaderDestroy, LtHandle(s)), "mLiShaderDestroy((LtShader)x)");
    });
    if (gBatchShaders) ClearHashSet(gBatchShaders);
    ForEachInSet(gBatchStates, [](intptr_t s) { FreeState3D(reinterpret_cast<State3D*>(s)); });
    if (gBatchStates) ClearHashSet(gBatchStates);
    // Drops the records of surviving groups as well. Marking such a group in a later batch reaches
    // the group alone, not its members.
    DeleteChildrenTable();
}

void DestroyPrimNow3D(Obj3D primitive)
{
    // Works without a batch and leaves states and shaders alone. No set catches repeats here, so a
    // primitive must occur only once among the recorded members.
    if (!primitive || IsCachedPrim3D(primitive) || IsPreviewObj3D(primitive)) return;
    if (gChildren && IsHashKey(gChildren, intptr_t(primitive))) {
        seq* members = reinterpret_cast<seq*>(GetHash(gChildren, intptr_t(primitive)));
        // The record is taken out before the descent, so a member that names its group again
        // cannot start an endless loop.
        RemoveHash(gChildren, intptr_t(primitive));
        for (int i = members->first; i <= members->last; ++i)
            DestroyPrimNow3D(Obj3D(members->cells[i]));
        DeleteSeq(members);
    }
    ReportLiStatus(LW_CALL(LiPrimitiveDestroy, primitive), "mLiPrimitiveDestroy((LtPrim)x)");
}

void ReleaseMaterials3D()
{
    if (!gBatchShaders) gBatchShaders = NewHash(128);
    if (!gBatchStates) gBatchStates = NewHash(4);
    // The walk only collects. Freeing a state inside the callback could change the list being
    // walked. Shared states are taken too, as this is the full release.
    ForEachMaterial3D(
        [](State3D* state, void*) {
            LtHandle fallback = 0;
            GetDefaultMaterial3D(&fallback);
            if (state->material && state->material != fallback)
                for (uint32_t shaderClass : kBatchShaderClasses)
                    AddBatchShader(LW_CALL(LiMaterialGetShader, state->material, shaderClass));
            PutHashSet(gBatchStates, intptr_t(state));
        },
        nullptr);
    // Also destroys primitives still marked from an open batch; with no primitive set there are
    // simply none.
    EndPrimDelete3D();
    // The register is forgotten only after the states in it have been freed.
    ForgetMaterials3D();
    // Nulling the pointers lets a later BeginPrimDelete3D or PutPrimOwner3D start with new tables.
    for (HashTable** set : {&gBatchPrims, &gBatchStates, &gBatchShaders, &gOwners}) {
        if (*set) DeleteHash(*set);
        *set = nullptr;
    }
    DeleteChildrenTable();
}

// ---- Attributes

int32_t GetPrimAttribute3D(Obj3D primitive, const char* name, CStr* out)
{
    if (!gAttributes || !name) return 0;
    // Names are compared by their text, unlike in the primitive cache, where the address counts.
    // find adds no entry for an unknown name, and out stays untouched on a miss.
    auto table = gAttributes->find(name);
    if (table == gAttributes->end()) return 0;
    auto text = table->second.find(primitive);
    if (text == table->second.end()) return 0;
    *out = text->second.c_str();
    return 1;
}

void ClearPrimAttributes3D()
{
    if (!gAttributes) return;
    // The attribute names stay registered; only their texts go.
    for (auto& table : *gAttributes) table.second.clear();
}

// ---- Caches of shared objects

PrimCacheKey3D* NewPrimCacheKey3D(Obj3D primitive, int32_t value)
{
    // Zeroed memory from calloc leaves the unused values at 0 and suits the std::free in
    // ClearShared.
    auto* key = static_cast<PrimCacheKey3D*>(std::calloc(1, sizeof(PrimCacheKey3D)));
    key->primitive = primitive;
    key->count = 1;
    key->values[0] = value;
    key->created = ZrTickCount();
    return key;
}

Obj3D FindCachedPrim3D(const void* name, const PrimCacheKey3D* key)
{
    // The name's address is the key, so lookups must use the same pointer as the put; an equal
    // string elsewhere in memory misses.
    return FindShared(gPrimCache, reinterpret_cast<intptr_t>(name), key);
}

Obj3D PutCachedPrim3D(const void* name, PrimCacheKey3D* key, Obj3D primitive)
{
    return PutShared(gPrimCache, reinterpret_cast<intptr_t>(name), key, primitive);
}

int32_t IsCachedPrim3D(Obj3D primitive)
{
    // True for masters only; the groups handed out around them are ordinary primitives and can be
    // deleted.
    return gPrimCache.objects && IsInHashSet(gPrimCache.objects, intptr_t(primitive)) ? 1 : 0;
}

void ReleasePrimCache3D() { ClearShared(gPrimCache); }

void DeletePrimCache3D()
{
    // Deletes the tables without visiting their entries, so ReleasePrimCache3D has to come first
    // to destroy the objects and free the keys.
    if (gPrimCache.keys) DeleteHash(gPrimCache.keys);
    if (gPrimCache.objects) DeleteHash(gPrimCache.objects);
    gPrimCache = SharedCache {};
    delete gAttributes;
    gAttributes = nullptr;
}

Obj3D FindPreviewObj3D(int32_t key, const PrimCacheKey3D* probe)
{
    return FindShared(gPreviewCache, key, probe);
}

Obj3D PutPreviewObj3D(int32_t key, PrimCacheKey3D* entry, Obj3D object)
{
    return PutShared(gPreviewCache, key, entry, object);
}

int32_t IsPreviewObj3D(Obj3D object)
{
    return gPreviewCache.objects && IsInHashSet(gPreviewCache.objects, intptr_t(object)) ? 1 : 0;
}

void ClearPreviewObj3D() { ClearShared(gPreviewCache); }

void FreePreviewObj3D()
{
    // Clearing comes first because the tables hold the only record of the masters and keys. Unlike
    // DeletePrimCache3D, this needs no separate release before it.
    ClearPreviewObj3D();
    if (gPreviewCache.keys) DeleteHash(gPreviewCache.keys);
    if (gPreviewCache.objects) DeleteHash(gPreviewCache.objects);
    gPreviewCache = SharedCache {};
}
