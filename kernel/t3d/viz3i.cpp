/*
 * Keeps trees of named entities (meshes, grids, spheres and others, grouped by blocks that own
 * their children) and copies, filters, smooths and frees them or turns them into renderer objects.
 * Tree walks use explicit stacks, so depth costs no call stack. Visibility flags steer smoothing
 * and conversion: a selection sets them on the current tree, and the conversion then skips what is
 * hidden. The current root, the two binary flags and the single output are shared module state.
 * The write flag must be set before the output is opened, and closing is what puts a finished file
 * in place.
 */
#include "kernel/t3d/viz3i.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"

ZR_SOURCE_NAME("kernel/t3d/viz3i");

namespace {

constexpr double kTiny = 1e-10;
// Degrees per radian; the thresholds here are in degrees, the geometry helpers' angles in radians.
constexpr double kDegrees = 180.0 / 3.141592653589793;
// Corners whose normals differ by less than this many degrees share one vertex.
constexpr double kSameNormalDegrees = 0.01;

Viz3IEntity* gRoot = nullptr;
int32_t gWriteBinary = 0;
int32_t gReadBinary = 0;

// The open output file: the console for the standard streams, else a file written beside its
// target and moved over it when complete.
struct OutputFile {
    FILE* file = nullptr;
    // Borrowed from the caller, who must keep it alive until the output is closed.
    std::string* text = nullptr;
    bool console = false;
    // Stays set after a short write, so that closing can refuse to replace the target.
    bool failed = false;
    std::string target;
    std::string temp;
};
OutputFile gOut;

// Used when a constructor gets a null name; an empty name is kept as it is.
const char* DefaultName(int32_t kind)
{
    switch (kind) {
    case kViz3IHeader:
        return "HEADER";
    case kViz3IBlock:
        return "BLOCK";
    case kViz3IDisk:
        return "DISK";
    case kViz3IMesh:
        return "MESH";
    case kViz3ISqrMesh:
        return "SQRMESH";
    case kViz3IPolygon:
        return "POLYGON";
    case kViz3ISphere:
        return "SPHERE";
    default:
        return "";
    }
}

// Takes over the payload, which must be of the type that kind stands for, since the casts and
// deletes elsewhere go by kind alone. New entities start visible.
Viz3IEntity* NewEntity(const char* name, int32_t kind, void* payload)
{
    return new Viz3IEntity {name ? name : DefaultName(kind), kind, 1, payload};
}

// A null source gives an empty vector, which the mesh code reads as "no normals".
std::vector<float> CopyFloats(const float* from, size_t count)
{
    return from ? std::vector<float>(from, from + count) : std::vector<float>();
}

// A block without a payload does not count as one, so BlockOf may be dereferenced after this test.
bool IsBlock(const Viz3IEntity* entity)
{
    return entity && entity->kind == kViz3IBlock && entity->payload;
}

Viz3IBlock* BlockOf(const Viz3IEntity* entity) { return static_cast<Viz3IBlock*>(entity->payload); }

// Frees one entity's payload and record; a block's children must be gone already.
void FreeOne(Viz3IEntity* entity)
{
    // The payload is an untyped pointer, so it has to be cast back to its real type for the delete
    // to run the destructors of its vectors.
    switch (entity->kind) {
    case kViz3IHeader:
        if (auto* header = static_cast<Viz3IHeader*>(entity->payload)) {
            if (header->first) DeleteStrSeq(header->first);
            if (header->second) DeleteStrSeq(header->second);
            delete header;
        }
        break;
    case kViz3IBlock:
        delete static_cast<Viz3IBlock*>(entity->payload);
        break;
    case kViz3IDisk:
        delete static_cast<Viz3IDisk*>(entity->payload);
        break;
    case kViz3IMesh:
        delete static_cast<Viz3IMesh*>(entity->payload);
        break;
    case kViz3ISqrMesh:
        delete static_cast<Viz3ISqrMesh*>(entity->payload);
        break;
    case kViz3IPolygon:
        delete static_cast<Viz3IPolygon*>(entity->payload);
        break;
    case kViz3ISphere:
        delete static_cast<Viz3ISphere*>(entity->payload);
        break;
    default:
        // The record of an unknown kind cannot be told apart; only the entity goes.
        ZR_ERROR("ERROR", "%s", "DeleteViz3IEntity: <Unknown Entity>");
        break;
    }
    delete entity;
}

// A copy of one entity; a block is copied without its children.
Viz3IEntity* CopyOne(const Viz3IEntity* e)
{
    // The name is passed even when empty, so the constructor does not put the default name in its
    // place.
    const char* name = e->name.c_str();
    Viz3IEntity* copy = nullptr;
    switch (e->kind) {
    case kViz3IHeader: {
        const Viz3IHeader* h = GetViz3IHeader(e);
        copy = NewViz3IHeader(name, h ? h->first : nullptr, h ? h->second : nullptr);
        break;
    }
    case kViz3IBlock: {
        const Viz3IBlock* b = BlockOf(e);
        const float position[3] = {b->x, b->y, b->z};
        copy = NewViz3IBlock(name, position);
        // The plain block constructor leaves root at 0, so the flag is carried over separately.
        BlockOf(copy)->root = b->root;
        break;
    }
    case kViz3IDisk: {
        const Viz3IDisk* d = GetViz3IDisk(e);
        const float centre[3] = {d->x, d->y, d->z};
        copy = NewViz3IDisk(name, centre, d->radius);
        break;
    }
    case kViz3IMesh: {
        const Viz3IMesh* m = GetViz3IMesh(e);
        const int32_t nv = static_cast<int32_t>(m->vertices.size() / 3);
        copy = NewViz3IMesh(name, m->np(), m->counts.data(), m->indices.data(), nv,
                            m->vertices.data(), m->normals.empty() ? nullptr : m->normals.data());
        break;
    }
    case kViz3ISqrMesh: {
        const Viz3ISqrMesh* s = GetViz3ISqrMesh(e);
        copy = NewViz3ISqrMesh(name, s->mCount, s->nCount, s->mClosed, s->nClosed, s->points.data(),
                               s->normals.empty() ? nullptr : s->normals.data());
        break;
    }
    case kViz3IPolygon: {
        const Viz3IPolygon* p = GetViz3IPolygon(e);
        copy = NewViz3IPolygon(name, p->count(), p->points.data(),
                               p->normals.empty() ? nullptr : p->normals.data());
        break;
    }
    case kViz3ISphere: {
        const Viz3ISphere* s = GetViz3ISphere(e);
        copy = NewViz3ISphere(name, s->x, s->y, s->z, s->radius);
        break;
    }
    default:
        ZR_ERROR("ERROR", "%s", "CopyViz3IEntity: <Unknown Entity>");
        return nullptr;
    }
    // The constructors make visible entities; a hidden source must stay hidden in the copy. They
    // can also reject their data and return null.
    if (copy) copy->visible = e->visible;
    return copy;
}

bool MapBlockChecked(const Viz3IEntity* entity)
{
    if (IsBlock(entity)) return true;
    ZR_ERROR("ERROR", "%s", "mMapViz3IBlock: <Incorrect Block!>");
    return false;
}

// ---- Smoothing ----

int Compare(float a, float b)
{
    // Subtracts in double so that the tolerance is not lost to float rounding. Neighbouring floats
    // of size 0.001 or more already lie further apart than 1e-10, so the tolerance matters for
    // values near zero and larger ones have to be equal.
    const double d = static_cast<double>(a) - static_cast<double>(b);
    if (d < -kTiny) return -1;
    if (d > kTiny) return 1;
    return 0;
}

// Orders by x, then y, then z, which brings the corners at one place next to each other after
// sorting.
int ComparePosition(const Viz3ICorner& a, const Viz3ICorner& b)
{
    if (int c = Compare(a.x, b.x)) return c;
    if (int c = Compare(a.y, b.y)) return c;
    return Compare(a.z, b.z);
}

int CompareNormal(const Viz3ICorner& a, const Viz3ICorner& b)
{
    if (int c = Compare(a.nx, b.nx)) return c;
    if (int c = Compare(a.ny, b.ny)) return c;
    return Compare(a.nz, b.nz);
}

bool SamePoint(const float* a, const float* b)
{
    return Compare(a[0], b[0]) == 0 && Compare(a[1], b[1]) == 0 && Compare(a[2], b[2]) == 0;
}

// The angle in degrees between two vectors, or a negative value when it is undefined.
double AngleDegrees(float ax, float ay, float az, float bx, float by, float bz)
{
    const Point3f u {ax, ay, az};
    const Point3f v {bx, by, bz};
    int32_t undefined = 0;
    const double angle = AngleBetween3D(&u, &v, &undefined);
    return undefined ? -1.0 : angle * kDegrees;
}

bool BelowAngle(double degrees, double threshold)
{
    // Strictly below: at a threshold of 30, an angle of 30 fails, as does one within 1e-10 of it.
    // The negative mark for an undefined angle fails too, so such a pair is neither averaged nor
    // merged by normal.
    return degrees >= 0 && degrees < threshold && std::fabs(degrees - threshold) >= kTiny;
}

// The corner numbers in the order of the comparison; equal corners keep their order, so the
// first of them represents the others.
template <class Less>
std::vector<int32_t> SortedCorners(const std::vector<Viz3ICorner>& corners, Less less)
{
    std::vector<int32_t> order(corners.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return less(corners[a], corners[b]); });
    return order;
}

// Each corner's normal becomes the normalised sum of its face normal and the face normals of
// the corners at its place that lie within the threshold of it.
void AverageNormals(std::vector<Viz3ICorner>& corners, double threshold)
{
    // The sums read this snapshot of the face normals. Reading the corners themselves would feed
    // normals already averaged into later pairs and make the result depend on their order.
    const std::vector<Viz3ICorner> faces = corners;
    const std::vector<int32_t> order =
        SortedCorners(corners, [](const Viz3ICorner& a, const Viz3ICorner& b) {
            return ComparePosition(a, b) < 0;
        });
    size_t i = 0;
    while (i < order.size()) {
        // The range from i to end holds the corners at one place; each pair in it is tested once
        // and adds to both sides.
        size_t end = i + 1;
        while (end < order.size() && ComparePosition(faces[order[end]], faces[order[i]]) == 0)
            ++end;
        for (size_t a = i; a < end; ++a)
            for (size_t b = a + 1; b < end; ++b) {
                const Viz3ICorner& fa = faces[order[a]];
                const Viz3ICorner& fb = faces[order[b]];
                // The test is pairwise and does not spread: with normals at 0, 25 and 50 degrees
                // and a threshold of 30, the middle corner blends with both others, while the
                // outer two do not blend with each other.
                if (!BelowAngle(AngleDegrees(fa.nx, fa.ny, fa.nz, fb.nx, fb.ny, fb.nz), threshold))
                    continue;
                Viz3ICorner& ca = corners[order[a]];
                Viz3ICorner& cb = corners[order[b]];
                ca.nx += fb.nx, ca.ny += fb.ny, ca.nz += fb.nz;
                cb.nx += fa.nx, cb.ny += fa.ny, cb.nz += fa.nz;
            }
        // Hands nx, ny and nz over as an array of three, so these fields must stay adjacent and in
        // this order in the corner record.
        for (size_t a = i; a < end; ++a) NormalizeVec3f(&corners[order[a]].nx);
        i = end;
    }
}

// Corners at the representative's place (and with its normal, when byNormal) take its id.
void MergeCorners(std::vector<Viz3ICorner>& corners, bool byNormal)
{
    // Sorting by normal as well puts corners with near-equal normals side by side, because the
    // pass below compares neighbours in this order with the current representative.
    const std::vector<int32_t> order =
        SortedCorners(corners, [byNormal](const Viz3ICorner& a, const Viz3ICorner& b) {
            int c = ComparePosition(a, b);
            if (c == 0 && byNormal) c = CompareNormal(a, b);
            return c < 0;
        });
    if (order.empty()) return;
    // Each corner starts with its own number as id, and a representative keeps it. Comparing with
    // the representative and not with the previous corner stops drift: normals at 0, 0.008 and
    // 0.016 degrees give two vertices, as the third is 0.016 from the first.
    int32_t rep = order[0];
    for (size_t k = 1; k < order.size(); ++k) {
        Viz3ICorner& c = corners[order[k]];
        const Viz3ICorner& r = corners[rep];
        bool same = ComparePosition(c, r) == 0;
        if (same && byNormal)
            same = BelowAngle(AngleDegrees(c.nx, c.ny, c.nz, r.nx, r.ny, r.nz), kSameNormalDegrees);
        if (same)
            c.id = r.id;
        else
            rep = order[k];
    }
}

double PlaneAngle(double px, double py, double qx, double qy)
{
    return GetPointAngle(PointValue {px, py}, PointValue {qx, qy}) * kDegrees;
}

// 1 when corner 1 lies inside the other corners: the polygon turns the other way there.
bool SecondCornerInside(const float* const* p, int32_t k)
{
    // Counts, for each axis, the pairs of corners that share a coordinate. The axis with the most
    // is dropped, so a polygon lying flat in an axis plane is not projected onto a line. Four
    // corners at z = 5 share z in all six pairs and are measured in (x, y).
    int32_t same[3] = {0, 0, 0};
    for (int32_t a = 0; a < k; ++a)
        for (int32_t b = a + 1; b < k; ++b)
            for (int axis = 0; axis < 3; ++axis)
                if (std::fabs(static_cast<double>(p[a][axis]) - p[b][axis]) < kTiny) ++same[axis];
    int u = 0, v = 1;  // onto (x, y)
    if (same[2] >= same[0] && same[2] >= same[1]) {
        u = 0, v = 1;
    } else if (same[0] >= same[1] && same[0] >= same[2]) {
        u = 1, v = 2;
    } else {
        u = 2, v = 0;
    }
    // Seen from corner 1, the walk goes 0, 2, 3 and on to k - 1, then back to 0, adding up signed
    // turns. A full circle means the other corners surround it; from outside, the turns cancel to
    // 0.
    const double cx = p[1][u], cy = p[1][v];
    double sum = 0;
    int32_t current = 0;
    for (int32_t step = 0; step < k - 1; ++step) {
        const int32_t next = step == k - 2 ? 0 : step + 2;
        double turn = PlaneAngle(cx, cy, p[next][u], p[next][v]) -
                      PlaneAngle(cx, cy, p[current][u], p[current][v]);
        // Brings each turn back to the short way round; a step from 350 to 10 degrees counts as
        // 20, not -340.
        if (turn > 180 + kTiny) turn -= 360;
        if (turn < -180 - kTiny) turn += 360;
        sum += turn;
        current = next;
    }
    // Rounded because the sum of many floating-point angles seldom hits 360 exactly.
    const int32_t turns = RoundToInt(sum);
    return turns == 360 || turns == -360;
}

// Takes the cross product of the first two edges, so the corner order decides the side. Fewer than
// three corners, or three first corners on a line, give a zero normal.
void FaceNormal(const float* const* p, int32_t k, float* n)
{
    n[0] = n[1] = n[2] = 0;
    if (k <= 2) return;
    const double ax = static_cast<double>(p[1][0]) - p[0][0];
    const double ay = static_cast<double>(p[1][1]) - p[0][1];
    const double az = static_cast<double>(p[1][2]) - p[0][2];
    const double bx = static_cast<double>(p[2][0]) - p[1][0];
    const double by = static_cast<double>(p[2][1]) - p[1][1];
    const double bz = static_cast<double>(p[2][2]) - p[1][2];
    n[0] = static_cast<float>(ay * bz - az * by);
    n[1] = static_cast<float>(az * bx - ax * bz);
    n[2] = static_cast<float>(ax * by - ay * bx);
    NormalizeVec3f(n);
    // At a corner that bends inwards the cross product points the wrong way. For (0,0), (1,1),
    // (4,0), (1,4) in the xy plane it gives z = -1 although the outline runs counter-clockwise;
    // corner 1 lies inside the other three, so the normal is turned to +1.
    if (k >= 4 && SecondCornerInside(p, k)) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
}

// A square mesh entity turned into a mesh in place, keeping its name.
void SqrMeshToMeshInPlace(Viz3IEntity* entity)
{
    // The parent block holds a pointer to this entity, so its contents are exchanged and the
    // record stays where it is. When the conversion fails, the grid is left untouched.
    Viz3IEntity* mesh = ConvertViz3ISqrMesh(entity);
    if (!mesh) return;
    delete static_cast<Viz3ISqrMesh*>(entity->payload);
    entity->name = mesh->name;
    entity->kind = kViz3IMesh;
    entity->visible = 1;
    entity->payload = mesh->payload;
    // The payload now belongs to the original entity; the temporary record goes without it.
    mesh->payload = nullptr;
    delete mesh;
}

}  // namespace

// ---- Constructors ----

Viz3IEntity* NewViz3IHeader(const char* name, const strseq* first, const strseq* second)
{
    // Both sequences are copied, so the caller keeps its own. A null one becomes a new sequence,
    // which leaves both pointers of the payload set.
    auto* header = new Viz3IHeader {first ? CopyStrSeq(first) : NewStrSeq(1),
                                    second ? CopyStrSeq(second) : NewStrSeq(1)};
    return NewEntity(name, kViz3IHeader, header);
}

Viz3IEntity* NewViz3IBlock(const char* name, const float* position)
{
    auto* block = new Viz3IBlock {};
    if (position) block->x = position[0], block->y = position[1], block->z = position[2];
    return NewEntity(name, kViz3IBlock, block);
}

Viz3IEntity* NewViz3IRootBlock(const char* name, const float* position)
{
    Viz3IEntity* block = NewViz3IBlock(name, position);
    BlockOf(block)->root = 1;
    return block;
}

Viz3IEntity* NewViz3IDisk(const char* name, const float* centre, double radius)
{
    auto* disk = new Viz3IDisk {};
    if (centre) disk->x = centre[0], disk->y = centre[1], disk->z = centre[2];
    disk->radius = radius;
    return NewEntity(name, kViz3IDisk, disk);
}

// Copies its arrays after checking them, or reports and returns null. No polygons at all is valid
// and gives an empty mesh.
Viz3IEntity* NewViz3IMesh(const char* name, int32_t np, const int32_t* counts,
                          const int32_t* indices, int32_t vertexCount, const float* vertices,
                          const float* normals)
{
    // The counts are summed first, because their total is the length of indices and bounds the
    // check below. 64 bits keep large counts from overflowing.
    int64_t corners = 0;
    for (int32_t i = 0; counts && i < np; ++i) {
        if (counts[i] < 0) {
            ZR_ERROR("ERROR", "NewViz3IMesh: negative corner count %d in %s", counts[i],
                     name ? name : "MESH");
            return nullptr;
        }
        corners += counts[i];
    }
    if (np < 0 || (np > 0 && !counts) || (corners > 0 && !indices)) {
        ZR_ERROR("ERROR", "NewViz3IMesh: no polygons in %s", name ? name : "MESH");
        return nullptr;
    }
    // Later code indexes the vertices without checks, so each index is verified here. Null
    // vertices pass when no corner refers to them.
    for (int64_t i = 0; i < corners; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount || !vertices) {
            ZR_ERROR("ERROR", "NewViz3IMesh: index %d not below %d vertices in %s", indices[i],
                     vertexCount, name ? name : "MESH");
            return nullptr;
        }
    auto* mesh = new Viz3IMesh {};
    if (np > 0) {
        mesh->counts.assign(counts, counts + np);
        mesh->indices.assign(indices, indices + corners);
    }
    // Vertices are kept up to the largest index used: with ten given and 5 as the largest index,
    // six are stored. Normals, one for each vertex, are cut to the same length.
    const size_t nv = static_cast<size_t>(CountViz3IMeshVertices(mesh));
    mesh->vertices = CopyFloats(vertices, nv * 3);
    if (normals) mesh->normals = CopyFloats(normals, nv * 3);
    return NewEntity(name, kViz3IMesh, mesh);
}

Viz3IEntity* NewViz3ISqrMesh(const char* name, int32_t mCount, int32_t nCount, int32_t mClosed,
                             int32_t nClosed, const float* points, const float* normals)
{
    if (mCount < 0 || nCount < 0) {
        ZR_ERROR("ERROR", "NewViz3ISqrMesh: negative size %d x %d in %s", mCount, nCount,
                 name ? name : "SQRMESH");
        return nullptr;
    }
    // Widened before multiplying, so that the product of two large sizes does not overflow 32
    // bits.
    const size_t n = static_cast<size_t>(mCount) * static_cast<size_t>(nCount) * 3;
    auto* sqr = new Viz3ISqrMesh {mCount, nCount, mClosed, nClosed, {}, {}};
    // Without points the grid is filled with zeros, so its size still matches mCount times nCount
    // and the caller can fill it in later.
    sqr->points = points ? CopyFloats(points, n) : std::vector<float>(n, 0.0f);
    if (normals) sqr->normals = CopyFloats(normals, n);
    return NewEntity(name, kViz3ISqrMesh, sqr);
}

Viz3IEntity* NewViz3IPolygon(const char* name, int32_t count, const float* points,
                             const float* normals)
{
    auto* polygon = new Viz3IPolygon {};
    // Without points the polygon stays empty, and normals are ignored since they would have
    // nothing to belong to.
    if (count > 0 && points) {
        polygon->points = CopyFloats(points, static_cast<size_t>(count) * 3);
        if (normals) polygon->normals = CopyFloats(normals, static_cast<size_t>(count) * 3);
    }
    return NewEntity(name, kViz3IPolygon, polygon);
}

Viz3IEntity* NewViz3ISphere(const char* name, double x, double y, double z, double radius)
{
    auto* sphere = new Viz3ISphere {static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(z), radius};
    return NewEntity(name, kViz3ISphere, sphere);
}

// ---- Payloads ----

template <class T> static T* PayloadOf(const Viz3IEntity* entity, int32_t kind)
{
    // The kind is what makes this cast valid; any other kind, or a null entity, gives null, which
    // callers can test instead of the kind.
    return entity && entity->kind == kind ? static_cast<T*>(entity->payload) : nullptr;
}

Viz3IHeader* GetViz3IHeader(const Viz3IEntity* e)
{
    return PayloadOf<Viz3IHeader>(e, kViz3IHeader);
}
Viz3IBlock* GetViz3IBlock(const Viz3IEntity* e) { return PayloadOf<Viz3IBlock>(e, kViz3IBlock); }
Viz3IDisk* GetViz3IDisk(const Viz3IEntity* e) { return PayloadOf<Viz3IDisk>(e, kViz3IDisk); }
Viz3IMesh* GetViz3IMesh(const Viz3IEntity* e) { return PayloadOf<Viz3IMesh>(e, kViz3IMesh); }
Viz3ISqrMesh* GetViz3ISqrMesh(const Viz3IEntity* e)
{
    return PayloadOf<Viz3ISqrMesh>(e, kViz3ISqrMesh);
}
Viz3IPolygon* GetViz3IPolygon(const Viz3IEntity* e)
{
    return PayloadOf<Viz3IPolygon>(e, kViz3IPolygon);
}
Viz3ISphere* GetViz3ISphere(const Viz3IEntity* e)
{
    return PayloadOf<Viz3ISphere>(e, kViz3ISphere);
}

// ---- Blocks ----

void AppendViz3IBlock(Viz3IEntity* block, Viz3IEntity* entity)
{
    if (!IsBlock(block)) {
        ZR_ERROR("ERROR", "%s", "AppendViz3IBlock: <Incorrect Block!>");
        return;
    }
    if (entity) BlockOf(block)->children.push_back(entity);
}

void ClearViz3IBlock(Viz3IEntity* block)
{
    if (!IsBlock(block)) {
        ZR_ERROR("ERROR", "%s", "ClearViz3IBlock: <Incorrect Block!>");
        MapBlockChecked(block);
        return;
    }
    // Moved out first, so that the block is already empty while its former children are being
    // deleted.
    std::vector<Viz3IEntity*> children = std::move(BlockOf(block)->children);
    BlockOf(block)->children.clear();
    for (Viz3IEntity* child : children) DeleteViz3IEntity(child);
}

const float* GetViz3IBlockPos(const Viz3IEntity* block)
{
    if (!IsBlock(block)) {
        ZR_ERROR("ERROR", "%s", "CountViz3IBlock: <Incorrect Block!>");
        return nullptr;
    }
    // Points at x inside the block, with y and z read after it. It follows changes of the block
    // and is valid as long as the block lives.
    return &BlockOf(block)->x;
}

int32_t IsViz3IRootBlock(const Viz3IEntity* entity)
{
    return IsBlock(entity) && BlockOf(entity)->root ? 1 : 0;
}

void SetViz3IBlockRoot(Viz3IEntity* block, int32_t flag)
{
    if (!IsBlock(block)) {
        ZR_ERROR("ERROR", "%s", "CountViz3IBlock: <Incorrect Block!>");
        return;
    }
    BlockOf(block)->root = flag;
}

// With "A" and "e", a child block A and the entities named e inside it become visible, while a
// sibling block B is hidden and not entered, so the flags below B keep their old values. Blocks
// nested in A must be called A as well to show. A null name matches nothing, and the top block's
// own flag is left alone.
void SelectViz3IBlock(Viz3IEntity* block, const char* blockName, const char* entityName)
{
    if (!IsBlock(block)) return;
    std::vector<Viz3IEntity*> open {block};
    while (!open.empty()) {
        Viz3IEntity* b = open.back();
        open.pop_back();
        for (Viz3IEntity* child : BlockOf(b)->children) {
            if (IsBlock(child)) {
                child->visible = blockName && child->name == blockName ? 1 : 0;
                if (child->visible) open.push_back(child);
            } else {
                child->visible = entityName && child->name == entityName ? 1 : 0;
            }
        }
    }
}

// ---- Whole entities ----

void DeleteViz3IEntity(Viz3IEntity* entity)
{
    std::vector<Viz3IEntity*> pending;
    if (entity) pending.push_back(entity);
    while (!pending.empty()) {
        Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (IsBlock(e)) {
            std::vector<Viz3IEntity*>& children = BlockOf(e)->children;
            // The children go on the stack before their block is freed, because the list that
            // holds them dies with it. Reversed, they come off the stack in their original order.
            pending.insert(pending.end(), children.rbegin(), children.rend());
            children.clear();
        }
        FreeOne(e);
    }
}

void FreeViz3IEntity(Viz3IEntity* entity)
{
    if (entity) DeleteViz3IEntity(entity);
}

// A shallow copy of a block has no children. In a deep copy, a child that cannot be copied is left
// out and the rest goes on.
Viz3IEntity* CopyViz3IEntity(const Viz3IEntity* entity, int32_t deep)
{
    if (!entity) return nullptr;
    Viz3IEntity* top = CopyOne(entity);
    if (!top || !deep || !IsBlock(entity)) return top;
    std::vector<std::pair<const Viz3IEntity*, Viz3IEntity*>> open {{entity, top}};
    while (!open.empty()) {
        // Copied by value, since the next line removes the element.
        auto [source, copy] = open.back();
        open.pop_back();
        for (const Viz3IEntity* child : BlockOf(source)->children) {
            Viz3IEntity* c = CopyOne(child);
            if (!c) continue;
            // Attached at once, even when its own children follow later; siblings therefore keep
            // their order whatever the stack does.
            BlockOf(copy)->children.push_back(c);
            if (IsBlock(child)) open.emplace_back(child, c);
        }
    }
    return top;
}

Viz3IEntity* DupViz3IEntity(const Viz3IEntity* entity) { return CopyViz3IEntity(entity, 1); }

// Makes one four-cornered polygon for each grid cell and leaves the grid itself unchanged. The
// grid's normals are not passed on. A grid that yields no cells becomes a mesh without vertices,
// since the mesh constructor keeps only those in use.
Viz3IEntity* ConvertViz3ISqrMesh(const Viz3IEntity* entity)
{
    const Viz3ISqrMesh* sqr = GetViz3ISqrMesh(entity);
    if (!sqr) return nullptr;
    const int32_t m = sqr->mCount, n = sqr->nCount;
    std::vector<float> vertices = sqr->points;
    // The mesh has its z values with the opposite sign to the grid's.
    for (size_t i = 2; i < vertices.size(); i += 3) vertices[i] = -vertices[i];
    std::vector<int32_t> indices;
    if (m > 0 && n > 0) {
        // Point (i, j) is stored at i * n + j. For m = 2 and n = 3 this loop covers 0 to 2: it
        // makes {0, 3, 4, 1} and {1, 4, 5, 2}, and index 2 ends a row, so it gives {2, 5, 3, 0} if
        // the n direction is closed and nothing otherwise.
        const int32_t last = (m - 1) * n;
        for (int32_t j = 0; j < last; ++j) {
            if ((j + 1) % n != 0)
                indices.insert(indices.end(), {j, j + n, j + n + 1, j + 1});
            else if (sqr->nClosed)
                indices.insert(indices.end(), {j, j + n, j + 1, j - n + 1});
        }
        // Joins the last row back to the first, again without the step past the end of the row.
        if (sqr->mClosed)
            for (int32_t f = 0; f <= n - 2; ++f)
                indices.insert(indices.end(), {f, last + f, last + f + 1, f + 1});
    }
    const std::vector<int32_t> counts(indices.size() / 4, 4);
    return NewViz3IMesh(entity->name.c_str(), static_cast<int32_t>(counts.size()), counts.data(),
                        indices.data(), m * n, vertices.data(), nullptr);
}

// ---- Smoothing ----

void SmoothViz3I(Viz3IEntity* entity, double angle, int32_t onlyVisible)
{
    SmoothViz3IEntity(entity, angle, onlyVisible);
}

void SmoothViz3IEntity(Viz3IEntity* entity, double angle, int32_t onlyVisible)
{
    std::vector<Viz3IEntity*> pending;
    if (entity) pending.push_back(entity);
    while (!pending.empty()) {
        Viz3IEntity* e = pending.back();
        pending.pop_back();
        // A hidden block is skipped together with everything under it.
        if (onlyVisible && !e->visible) continue;
        if (e->kind > kViz3ISphere || e->kind < 0) {
            ZR_ERROR("ERROR", "%s", "SmoothViz3IEntity: <Unknown Entity>");
            continue;
        }
        if (IsBlock(e)) {
            const std::vector<Viz3IEntity*>& children = BlockOf(e)->children;
            pending.insert(pending.end(), children.rbegin(), children.rend());
            continue;
        }
        // Shared vertices and computed normals need index lists, so a grid becomes a mesh for
        // good. Disks, polygons and spheres pass through unchanged.
        if (e->kind == kViz3ISqrMesh && e->payload) SqrMeshToMeshInPlace(e);
        if (Viz3IMesh* mesh = GetViz3IMesh(e)) SmoothViz3IMesh(mesh, angle);
    }
}

// Compacts the index and count lists in place. The vertex list keeps its entries, including those
// no polygon uses any more.
void CleanViz3IMesh(Viz3IMesh* mesh)
{
    const std::vector<float>& v = mesh->vertices;
    auto at = [&](int32_t index) { return &v[static_cast<size_t>(index) * 3]; };
    size_t read = 0, write = 0, polygons = 0;
    std::vector<int32_t> kept;
    for (int32_t p = 0; p < mesh->np(); ++p) {
        const int32_t count = mesh->counts[p];
        kept.clear();
        for (int32_t k = 0; k < count; ++k) {
            const int32_t index = mesh->indices[read + k];
            // Compares places and not indices, so two vertices with equal coordinates count as a
            // repeat. Corners A, B, B, C, A become A, B, C, the closing A going after the loop.
            if (kept.empty() || !SamePoint(at(index), at(kept.back()))) kept.push_back(index);
        }
        read += count;
        if (kept.size() > 1 && SamePoint(at(kept.back()), at(kept.front()))) kept.pop_back();
        if (kept.size() < 3) continue;
        // A polygon can only shrink, so write stays at or behind read and no unread index is
        // overwritten.
        std::copy(kept.begin(), kept.end(), mesh->indices.begin() + write);
        write += kept.size();
        mesh->counts[polygons++] = static_cast<int32_t>(kept.size());
    }
    mesh->indices.resize(write);
    mesh->counts.resize(polygons);
}

// Splits the mesh into one record per polygon corner, gives each its face normal, then merges
// equal corners into a new vertex list. A cube of six quads has 24 corners: angle 30 keeps 24
// vertices, as its faces meet at 90 degrees; angle 100 averages them into 8; angle 0 gives 8
// without normals.
void SmoothViz3IMesh(Viz3IMesh* mesh, double angle)
{
    if (!mesh || mesh->np() == 0) return;
    mesh->normals.clear();
    // Repeated corners must go first, since a first edge of length zero would give the face a zero
    // normal.
    CleanViz3IMesh(mesh);
    if (mesh->np() == 0) {
        mesh->vertices.clear();
        return;
    }
    const std::vector<float>& v = mesh->vertices;
    std::vector<Viz3ICorner> corners(mesh->indices.size());
    std::vector<const float*> points;
    size_t corner = 0;
    for (int32_t p = 0; p < mesh->np(); ++p) {
        const int32_t count = mesh->counts[p];
        points.clear();
        for (int32_t k = 0; k < count; ++k)
            points.push_back(&v[static_cast<size_t>(mesh->indices[corner + k]) * 3]);
        float normal[3];
        FaceNormal(points.data(), count, normal);
        // The id starts as the corner's own number, which marks it as its own representative until
        // merging changes it.
        for (int32_t k = 0; k < count; ++k, ++corner)
            corners[corner] = {points[k][0],
                               points[k][1],
                               points[k][2],
                               normal[0],
                               normal[1],
                               normal[2],
                               static_cast<int32_t>(corner)};
    }
    // Zero merges by place alone and stores no normals. A negative angle stores the plain face
    // normals without averaging, so the faces look flat.
    const bool withNormals = std::fabs(angle) >= kTiny;
    if (withNormals) {
        if (angle > 0) AverageNormals(corners, angle);
        MergeCorners(corners, true);
    } else {
        MergeCorners(corners, false);
    }
    // The representatives, in corner order, become the vertices.
    std::vector<int32_t> newIndex(corners.size(), -1);
    std::vector<float> vertices, normals;
    int32_t nv = 0;
    for (size_t c = 0; c < corners.size(); ++c) {
        const Viz3ICorner& r = corners[c];
        // A corner that took another's id is no representative and adds no vertex; its newIndex
        // stays -1 and is not read.
        if (r.id != static_cast<int32_t>(c)) continue;
        newIndex[c] = nv++;
        vertices.insert(vertices.end(), {r.x, r.y, r.z});
        if (withNormals) normals.insert(normals.end(), {r.nx, r.ny, r.nz});
    }
    // Each corner reaches its vertex through its representative. With ids 0, 1, 0, 3 the new
    // vertices are 0, 1 and 2, and the indices become 0, 1, 0, 2.
    for (size_t c = 0; c < corners.size(); ++c) mesh->indices[c] = newIndex[corners[c].id];
    mesh->vertices = std::move(vertices);
    mesh->normals = std::move(normals);
}

// The largest index plus one, so vertices after the last one used are not counted. Without corners
// it is 0.
int32_t CountViz3IMeshVertices(int32_t np, const int32_t* counts, const int32_t* indices)
{
    if (!counts || !indices) return 0;
    int32_t largest = -1;
    size_t corner = 0;
    for (int32_t p = 0; p < np; ++p)
        for (int32_t k = 0; k < counts[p]; ++k) largest = std::max(largest, indices[corner++]);
    return largest + 1;
}

int32_t CountViz3IMeshVertices(const Viz3IMesh* mesh)
{
    if (!mesh || mesh->counts.empty()) return 0;
    return CountViz3IMeshVertices(mesh->np(), mesh->counts.data(), mesh->indices.data());
}

void NormalizeVec3f(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector of length zero stays zero instead of being divided into NaN.
    if (length == 0.0f) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// ---- The current tree ----

Viz3IEntity* GetViz3IRoot() { return gRoot; }

// Replaces the pointer and frees nothing; a tree set earlier stays with whoever still holds it.
void SetViz3IRoot(Viz3IEntity* entity) { gRoot = entity; }

void FreeViz3IRoot()
{
    Viz3IEntity* root = gRoot;
    // Cleared before the tree goes, so that the current root does not point at entities being
    // deleted.
    gRoot = nullptr;
    FreeViz3IEntity(root);
}

// ---- File forms and the output file ----

void SetViz3IBinaryByName(const char* fileName) { gWriteBinary = HasTailEx(fileName, ".3dc", 1); }

int32_t IsViz3IBinary() { return gWriteBinary; }

// Reading has a flag of its own, so choosing an input form does not change how the output is
// written.
void SetViz3IReadBinaryByName(const char* fileName)
{
    gReadBinary = HasTailEx(fileName, ".3dc", 1);
}

int32_t IsViz3IReadBinary() { return gReadBinary; }

void OpenViz3IFile(const char* fileName, const char*, const char*)
{
    // An output still open is completed first, which also moves its file into place.
    if (gOut.file || gOut.text) CloseViz3IFile();
    gOut = OutputFile {};
    if (!fileName) return;
    if (std::strcmp(fileName, "stdout") == 0) {
        gOut.file = stdout;
        gOut.console = true;
        return;
    }
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, fileName);
    gOut.target = MakeAbsolutePath(expanded);
    // The data goes to a neighbour of the target, such as scene.3dc.new for scene.3dc, so the
    // existing file stays whole until the new one is complete.
    gOut.temp = gOut.target + ".new";
    // The flag is read here, so a later change does not alter the mode of the open file. If
    // opening fails, writes are dropped and closing returns 0.
    gOut.file =
        gWriteBinary ? FOpenStd(gOut.temp.c_str(), "wb") : FOpen(gOut.temp.c_str(), "wt+", "rw-");
}

void OpenViz3IText(std::string* text)
{
    if (gOut.file || gOut.text) CloseViz3IFile();
    gOut = OutputFile {};
    // Stays off after this text is closed; a later binary file needs its flag set again.
    gWriteBinary = 0;
    gOut.text = text;
}

int32_t CloseViz3IFile()
{
    // Taken out and reset first, so no output is open afterwards whichever way the function
    // returns.
    OutputFile out = std::move(gOut);
    gOut = OutputFile {};
    if (out.text) return 1;
    if (!out.file) return 0;
    if (out.console) return 1;
    // The error state has to be read before closing, which ends the stream.
    const bool failed = out.failed || ferror(out.file) != 0;
    // Buffered bytes may reach the disk only now, so a full disk can show up here. The file is
    // closed even after a failed write, since it is replaced or removed next.
    const bool closed = FClose(out.file) == 0;
    if (failed || !closed || !ZrReplaceFile(out.temp.c_str(), out.target.c_str())) {
        // On failure the partial file goes and the target is not replaced.
        RemoveFile(out.temp.c_str());
        return 0;
    }
    return 1;
}

FILE* GetViz3IFile() { return gOut.file; }

// Sends bytes to the text, the console or the file, whichever is open; with none open they are
// dropped. A failed write is not reported here but makes the closing call return 0.
void WriteViz3IFile(const char* bytes, size_t count)
{
    if (gOut.text) {
        gOut.text->append(bytes, count);
        return;
    }
    if (!gOut.file || count == 0) return;
    if (gOut.file == stdout || gOut.file == stderr) {
        // Printed as a string with a length limit, so console output ends at the first zero byte,
        // unlike the text and file forms.
        zprintf("%.*s", static_cast<int>(count), bytes);
        return;
    }
    if (std::fwrite(bytes, 1, count, gOut.file) != count) gOut.failed = true;
}

// ---- Conversion to 3D objects ----

namespace {

// Frees the sequence of handles, not the objects they name, so unfinished lists go when their
// stack entry does.
struct SeqDelete {
    void operator()(seq* s) const { DeleteSeq(s); }
};
using ObjectSeq = std::unique_ptr<seq, SeqDelete>;

Obj3D MeshObject(const Viz3IMesh* mesh)
{
    const float* normals = mesh->normals.empty() ? nullptr : mesh->normals.data();
    Obj3D object = normals
                       ? PolygonMeshNormals3D(mesh->np(), mesh->counts.data(), mesh->indices.data(),
                                              mesh->vertices.data(), normals)
                       : PolygonMesh3D(mesh->np(), mesh->counts.data(), mesh->indices.data(),
                                       mesh->vertices.data());
    if (object) PutPrimSidedness3D(object, 1);
    return object;
}

// The object of an entity that is not a block.
Obj3D LeafObject(const Viz3IEntity* e)
{
    switch (e->kind) {
    case kViz3IMesh:
        return MeshObject(GetViz3IMesh(e));
    case kViz3ISqrMesh: {
        Viz3IEntity* mesh = ConvertViz3ISqrMesh(e);
        // The temporary mesh must live until the object has been built from its arrays.
        const Obj3D object = mesh ? MeshObject(GetViz3IMesh(mesh)) : 0;
        FreeViz3IEntity(mesh);
        return object;
    }
    case kViz3ISphere: {
        const Viz3ISphere* s = GetViz3ISphere(e);
        return Sphere3D(s->x, s->y, s->z, s->radius);
    }
    // Headers, disks and polygons have no object form here and give 0.
    default:
        if (e->kind > kViz3ISphere)
            ZR_ERROR("ERROR", "%s", "GetObj3DFromViz3IEntity: <Unknown Entity>");
        return 0;
    }
}

}  // namespace

// Walks the tree depth first and closes a block once its children are done. For a block at (1, 0,
// 0) holding one at (0, 2, 0) with a sphere at the origin, the inner list moves by 2 in y and the
// outer by 1 in x, so the sphere ends at (1, 2, 0).
Obj3D GetObj3DFromViz3IEntity(const Viz3IEntity* entity)
{
    if (!entity || !entity->visible || !entity->payload) return 0;
    if (!IsBlock(entity)) return LeafObject(entity);
    // Blocks still open, each with the objects of its children so far.
    struct Open {
        const Viz3IEntity* block;
        size_t next;
        ObjectSeq objects;
    };
    std::vector<Open> open;
    open.push_back({entity, 0, ObjectSeq(NewSeq(4))});
    Obj3D result = 0;
    while (!open.empty()) {
        // This reference dies when a block is pushed or popped, so nothing may use it after either
        // step.
        Open& top = open.back();
        const std::vector<Viz3IEntity*>& children = BlockOf(top.block)->children;
        if (top.next < children.size()) {
            const Viz3IEntity* child = children[top.next++];
            if (!child->visible || !child->payload) continue;
            if (IsBlock(child)) {
                open.push_back({child, 0, ObjectSeq(NewSeq(4))});
            } else if (const Obj3D object = LeafObject(child)) {
                AppendSeq(top.objects.get(), static_cast<int32_t>(object));
            }
            continue;
        }
        // The block's objects become one list placed at the block's position.
        Obj3D list = 0;
        // A block with nothing to show makes no list and adds nothing to its parent.
        if (CountSeq(top.objects.get()) > 0) {
            list = NewPrimListFromSeq3D(top.objects.get());
            const Viz3IBlock* b = BlockOf(top.block);
            if (list) TranslatePrim3D(list, b->x, b->y, b->z);
        }
        // Also frees the block's sequence; its objects live on as members of the list.
        open.pop_back();
        if (open.empty())
            result = list;
        else if (list)
            AppendSeq(open.back().objects.get(), static_cast<int32_t>(list));
    }
    return result;
}

Obj3D GetObj3DFromViz3I(const Viz3IEntity* entity)
{
    return entity ? GetObj3DFromViz3IEntity(entity) : 0;
}

// Leaves its selection in the visibility flags of the current tree, where later smoothing and
// conversion will see it. The root's own flag is not set, so a hidden root gives 0.
Obj3D GetObj3DFromViz3ISelection(const char* blockName, const char* entityName)
{
    if (!gRoot) return 0;
    SelectViz3IBlock(gRoot, blockName, entityName);
    const Obj3D object = GetObj3DFromViz3I(gRoot);
    if (object) PutPrimSidedness3D(object, 1);
    return object;
}
