// The graph module's walks over a built graph: attribute setters, ids, find, copy, delete, dump,
// bounds and picking. Placement: a node point q is placed at P + s * R(theta) * q; a collection
// hands its children its placed position, the sum of the rotations and the product of scales.
#include "kernel/core/graph/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/graph/thinlines.h"
#include "kernel/core/piccache.h"

// Walks a graph by node->kind and, for collections, along the first and next chain of children.
// The line and colour setters go through ForSubtree, which renews the stamps that KeptVectorBox
// compares before it trusts its stored box. CopyGraph and DeleteGraph mirror each other: what the
// one duplicates the other frees. Bounds and picking rebuild the same placed shapes, with curves
// recovered from the previous end point, so a change to the geometry of a kind has to reach both.
ZR_SOURCE_NAME("kernel/core/graph/graph");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEps = 1e-10;

#define IMPOSSIBLE() \
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible")

GraphDwgHooks gDwgHooks;
bool gHasDwgHooks = false;

// Calls f on the leaves alone; a collection itself is never passed to f. Each collection on the
// way gets a new stamp, which makes data kept under the old stamp, such as the box of
// KeptVectorBox, count as stale.
template <class F> void ForSubtree(Graph* node, F f)
{
    if (!node) return;
    if (node->kind == kGCollection) {
        auto* collection = static_cast<GCollection*>(node);
        collection->stamp = NewGraphStamp();
        for (Graph* c = collection->first; c; c = c->next) ForSubtree(c, f);
        return;
    }
    f(node);
}

// A bytewise copy: pointers in the result still refer to the arrays and texts of the source, until
// the case in CopyGraph replaces them. The next link is cut so that the copy does not hang in the
// chain of its source.
template <class T> T* CopyRecord(const Graph* node, size_t size)
{
    T* copy = static_cast<T*>(malloc(size));
    memcpy(copy, node, size);
    copy->next = nullptr;
    return copy;
}

template <class E> E* CopyArray(const E* from, int count, int capacity)
{
    // The spare entries beyond count start as zero bytes. With count 0 the source is not read, so
    // it may be null.
    E* to = static_cast<E*>(calloc(capacity, sizeof(E)));
    if (count) memcpy(to, from, count * sizeof(E));
    return to;
}

// Copied arrays keep room for at least four entries, so a copy of an empty array can grow.
int CopyCapacity(int count) { return count < 4 ? 4 : count; }

PointValue Place(PointValue q, PointValue p, double theta, double s)
{
    return TransformScalePoint(q, p, theta, s);
}

// Keeps the sign of its input: -1 stays -1, so the result lies between minus one turn and one
// turn, both excluded.
double Fmod2Pi(double a) { return std::fmod(a, kTwoPi); }

void Extend(BoundsBox* box, PointValue p) { ExtendBox(box, p.x, p.y); }

double NormBounds(double a)
{
    // Brings an angle into 0 to one turn. The constant is four turns, so inputs down to minus four
    // turns come out positive: -1.5708 becomes 23.562 and then 4.712. An angle already in range is
    // returned unchanged, to the last bit.
    return (a < 0 || a >= kTwoPi) ? std::fmod(a + 25.132741228718345, kTwoPi) : a;
}

// Text boxes: the four corners and the corner test.
int InsideCorners(const PointValue c[4], PointValue q)
{
    // The point must lie on the left of each edge or on it, so the corners must run
    // counterclockwise. For the edge (0,0) to (2,0) the point (1,1) gives 2 and passes, while
    // (1,-1) gives -2 and fails. Two equal corners mean a box without area, which nothing hits.
    for (int i = 0; i < 4; ++i) {
        PointValue a = c[i], b = c[(i + 1) % 4];
        if (std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps) return 0;
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return 0;
    }
    return 1;
}

// Extends the box by the placed path, following the elements as WalkGPath does in gpath.cpp but
// with exact curve extents instead of flattened points. It ignores whether the path is filled.
void AddPathBounds(const GPath* g, PointValue P, double theta, double s, BoundsBox* box)
{
    PointValue L = Place(g->location, P, theta, s);
    PointValue prev {0, 0};
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue e = Place(el.end, L, theta, s);
        switch (el.type) {
        case kGPathMove:
        case kGPathLine:
            Extend(box, e);
            break;
        case kGPathArc: {
            PointValue c;
            double r, a, sw;
            GetTangentArc(prev, e, Fmod2Pi(el.startDir + theta), &c, &r, &a, &sw);
            // The arc is straight here. Its start was already added by the element before, so the
            // end is enough.
            if (r == HugeCoord) {
                Extend(box, e);
                break;
            }
            double end = a + sw;
            // A negative sweep runs backwards. Swapping gives the same arc from its lower to its
            // higher angle, which is the order AddArcBounds expects.
            if (end < a) std::swap(a, end);
            AddArcBounds(box, c, a, end, r);
            break;
        }
        case kGPathEArc: {
            PointValue c;
            double a, sw;
            double rot = Fmod2Pi(el.rotation + theta);
            GetTangentEllipseArc(prev, e, Fmod2Pi(el.startDir + theta), rot, el.rx * s, el.ry * s,
                                 &c, &a, &sw);
            double lo = std::fmin(a, a + sw), hi = std::fmax(a, a + sw);
            AddEllipticArcBounds(box, c, el.rx * s, el.ry * s, rot, lo, hi);
            break;
        }
        default:
            break;
        }
        prev = e;
    }
}

// The same left-of-every-edge test as InsideCorners, for a polygon of any size. It holds for
// convex polygons whose placed points run counterclockwise; a repeated neighbouring point makes
// the answer 0. Points on an edge count as hits.
int IsConvexHit(const GPolygon* p, PointValue q, PointValue P, double theta, double s)
{
    // Fewer than three points enclose no area.
    if (p->count < 3) {
        ZR_ERROR("ASSERT", "incomplete polygon arg");
        return 0;
    }
    for (int i = 0; i < p->count; ++i) {
        PointValue a = Place(p->points[i], P, theta, s);
        PointValue b = Place(p->points[(i + 1) % p->count], P, theta, s);
        if (std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps) return 0;
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return 0;
    }
    return 1;
}

int IsRingSectorHit(PointValue q, PointValue c, double r1, double r2, double start, double end)
{
    double dx = q.x - c.x, dy = q.y - c.y;
    // The centre has no direction, so it is refused before atan2 is asked for one.
    if (std::fabs(dx) < kEps && std::fabs(dy) < kEps) return 0;
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += kTwoPi;
    // Equal angles mean no angular limit. A full ring stored as 0 to one turn arrives as 0 and 0
    // after the caller's fmod, so just the radii decide. When start is greater than end the sector
    // runs through angle 0: from 5.5 to 0.5 the angle 6 is accepted and 3 is refused.
    if (std::fabs(end - start) >= kEps) {
        if (start < end) {
            if (angle < start || angle > end) return 0;
        } else if (!(angle > start || angle < end)) {
            return 0;
        }
    }
    double d2 = dx * dx + dy * dy;
    // Comparing squares saves the root. Both rims count as hits, and r1 has to be the inner
    // radius.
    return r1 * r1 <= d2 && d2 <= r2 * r2;
}

bool Near(PointValue a, PointValue b, double tol)
{
    // Compares each axis on its own, so the region is a square rather than a disc. The bounds are
    // strict, hence a zero tolerance matches nothing.
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

// Whether q lies on the ray's segment from a to b, within the tolerance.
bool OnSegment(PointValue q, PointValue a, PointValue b, double tol)
{
    return IsPointOnSegment(q, a, b, tol) != 0;
}

}  // namespace

// ---- Hooks ----

void SetGraphDwgHooks(const GraphDwgHooks* hooks)
{
    // The structure is copied, so the caller's own need not outlive the call. Passing null turns
    // the hooks off through the flag; the old contents stay but are no longer handed out.
    gHasDwgHooks = hooks != nullptr;
    if (hooks) gDwgHooks = *hooks;
}

const GraphDwgHooks* GetGraphDwgHooks() { return gHasDwgHooks ? &gDwgHooks : nullptr; }

// ---- Kinds ----

const char* GetGraphKindName(int kind)
{
    const GraphKindOps* k = GetGraphKindOps(kind);
    return k ? k->name : "nil";
}

int IsGraphCollection(const Graph* node) { return node && node->kind == kGCollection; }

int IsEmptyGraph(const Graph* graph) { return !graph || graph->kind == kGEmpty; }

PointValue DecodeCplinePoint(uint32_t word, int32_t divisor)
{
    // Unpacks two signed 15-bit numbers: x from bits 1 to 15 and y from bits 16 to 30. A set top
    // bit of a field means negative, hence the subtraction. The word 0xFFFE gives x = 0x7fff,
    // which becomes -1, and y = 0; with divisor 10 the point is (-0.1, 0). A zero divisor counts
    // as 1.
    int x = static_cast<int>((word >> 1) & 0x7fff);
    int y = static_cast<int>((word >> 16) & 0x7fff);
    if (x & 0x4000) x -= 0x8000;
    if (y & 0x4000) y -= 0x8000;
    double d = divisor ? divisor : 1;
    return PointValue {x / d, y / d};
}

// ---- Attributes ----

int SetGraphLineType(Graph* node, int lineType)
{
    if (lineType < 0 || lineType > 11) ZR_ERROR("ASSERT", "bad linetype");
    ForSubtree(node, [&](Graph* n) {
        const GraphKindOps* k = GetGraphKindOps(n->kind);
        // Kinds without a setter are passed over, so a mixed collection can be given a line type
        // as a whole.
        if (k && k->setLineType) k->setLineType(n, lineType);
    });
    return 0;
}

void SetGraphLineWidth(Graph* node, int lineWeight)
{
    ForSubtree(node, [&](Graph* n) {
        const GraphKindOps* k = GetGraphKindOps(n->kind);
        // The operation returns the address of the field inside the node, which lets one loop
        // write it whatever the record's layout.
        if (k && k->lineWeight) *k->lineWeight(n) = lineWeight;
    });
}

void SetGraphLineColor(Graph* node, rgb color)
{
    ForSubtree(node, [&](Graph* n) {
        // A null address means that the kind has no line colour, and the node is left as it is.
        if (rgb* c = GetGraphLineColorOf(n)) *c = color;
    });
}

void SetGraphFillColor(Graph* node, rgb color)
{
    ForSubtree(node, [&](Graph* n) {
        if (rgb* c = GetGraphFillColorOf(n)) *c = color;
    });
}

void SetGraphLineColorIndex(Graph* node, int index)
{
    // Indices run from 0 to 40 inclusive, the same range as for fill colours.
    if (index < 0 || index > 40) ZR_ERROR("ASSERT", "bad line color");
    SetGraphLineColor(node, GetIndexColor(index));
}

void SetGraphFillColorIndex(Graph* node, int index)
{
    if (index < 0 || index > 40) ZR_ERROR("ASSERT", "bad fill color");
    SetGraphFillColor(node, GetIndexColor(index));
}

void SetGraphLineTypeById(Graph* graph, EnumSym id, int lineType)
{
    // An id that is not found changes nothing. An id that names a collection changes all the
    // leaves under it.
    if (Graph* n = FindGraphById(graph, id)) SetGraphLineType(n, lineType);
}

void PutGraphId(Graph* node, EnumSym id)
{
    if (node) node->id = id;
}

void SetGraphVisible(Graph* node, int flag)
{
    // Marks this node alone: the children of a collection keep their own flags.
    if (node) node->visible = static_cast<uint8_t>(flag);
}

// Unlike ForSubtree this also writes the collections themselves, and it leaves their stamps alone.
// The value is cut to 16 bits.
void SetGraphLayer2(Graph* node, int value)
{
    if (!node) return;
    node->layer2 = static_cast<uint16_t>(value);
    if (node->kind == kGCollection)
        for (Graph* c = static_cast<GCollection*>(node)->first; c; c = c->next)
            SetGraphLayer2(c, value);
}

Graph* FindGraphById(Graph* graph, EnumSym id)
{
    if (!graph) return nullptr;
    if (graph->id == id) return graph;
    if (graph->kind != kGCollection) {
        // Reached when a leaf is given as the root of the search and does not carry the id. The
        // recursion below enters collections only, so it does not end up here.
        ZR_ERROR("ASSERT", "call inconsistency");
        return nullptr;
    }
    auto* c = static_cast<GCollection*>(graph);
    // Looks at all the direct children before going deeper, so with duplicate ids the one nearest
    // the root of the search wins over one nested in an earlier sibling.
    for (Graph* n = c->first; n; n = n->next)
        if (n->id == id) return n;
    for (Graph* n = c->first; n; n = n->next)
        if (n->kind == kGCollection)
            if (Graph* found = FindGraphById(n, id)) return found;
    return nullptr;
}

void CollectGPaths(Graph* graph, pseq* paths)
{
    if (!graph) return;
    // The sequence receives the graph's own nodes, not copies: they stay owned by the graph and
    // dangle once it is deleted.
    if (graph->kind == kGPath) AppendPSeq(paths, graph);
    if (graph->kind == kGCollection)
        for (Graph* c = static_cast<GCollection*>(graph)->first; c; c = c->next)
            CollectGPaths(c, paths);
}

// ---- Copying and deleting ----

Graph* CopyGraph(const Graph* node)
{
    // Each case duplicates what its node owns, so that source and copy can be deleted
    // independently. A new kind that owns memory needs its own case here and in DeleteGraph.
    if (!node) return nullptr;
    switch (node->kind) {
    case kGVector:
        return CopyRecord<GVector>(node, sizeof(GVector));
    case kGArc:
        return CopyRecord<GArc>(node, sizeof(GArc));
    case kGArc2:
        return CopyRecord<GArc2>(node, sizeof(GArc2));
    case kGCircle:
        return CopyRecord<GCircle>(node, sizeof(GCircle));
    case kGShadeCircle:
        return CopyRecord<GShadeCircle>(node, sizeof(GShadeCircle));
    case kGFrame:
        return CopyRecord<GFrame>(node, sizeof(GFrame));
    case kGEmpty:
        return CopyRecord<Graph>(node, sizeof(Graph));
    case kGPoint:
        return CopyRecord<GPoint>(node, sizeof(GPoint));
    case kGEllipse:
        return CopyRecord<GEllipse>(node, sizeof(GEllipse));
    case kGEArc:
        return CopyRecord<GEArc>(node, sizeof(GEArc));
    case kGDwg:
        // The copy points at the same block as its source. DeleteGraph does not free that block
        // either, so the node is just a reference to it.
        return CopyRecord<GDwg>(node, sizeof(GDwg));
    case kGPolygon:
    case kGShade: {
        // A shade starts with the polygon's layout but is longer, so the size is chosen by kind
        // while the shared part is handled as a polygon. With the smaller size the shade's extra
        // fields would be lost.
        auto* c = node->kind == kGShade ? CopyRecord<GPolygon>(node, sizeof(GShade))
                                        : CopyRecord<GPolygon>(node, sizeof(GPolygon));
        int capacity = CopyCapacity(c->count);
        c->points = CopyArray(c->points, c->count, capacity);
        c->capacity = static_cast<uint16_t>(capacity);
        return c;
    }
    case kGPxline: {
        auto* c = CopyRecord<GPxline>(node, sizeof(GPxline));
        c->capacity = CopyCapacity(c->count);
        c->entries = CopyArray(c->entries, c->count, c->capacity);
        return c;
    }
    case kGCpline: {
        auto* c = CopyRecord<GCpline>(node, sizeof(GCpline));
        c->capacity = CopyCapacity(c->count);
        c->words = CopyArray(c->words, c->count, c->capacity);
        return c;
    }
    case kGPath: {
        auto* c = CopyRecord<GPath>(node, sizeof(GPath));
        int capacity = CopyCapacity(c->count);
        GPathElem* elems = NewGPathElems(capacity);
        // If no element room could be had, the copy becomes a path of zero elements and zero
        // capacity instead of keeping the source's pointer, which would later be freed twice.
        if (elems && c->count) memcpy(elems, c->elems, c->count * sizeof(GPathElem));
        c->elems = elems;
        c->capacity = static_cast<uint16_t>(elems ? capacity : 0);
        if (!elems) c->count = 0;
        return c;
    }
    case kGText: {
        auto* c = CopyRecord<GText>(node, sizeof(GText));
        c->text = CopyStr(c->text);
        return c;
    }
    case kGRText: {
        auto* c = CopyRecord<GRText>(node, sizeof(GRText));
        c->text = CopyStr(c->text);
        return c;
    }
    case kGFText: {
        auto* c = CopyRecord<GFText>(node, sizeof(GFText));
        c->text = CopyStr(c->text);
        return c;
    }
    case kGEText: {
        auto* c = CopyRecord<GEText>(node, sizeof(GEText));
        c->text = CopyStr(c->text);
        return c;
    }
    case kGCollection: {
        auto* c = CopyRecord<GCollection>(node, sizeof(GCollection));
        // The reserved vector blocks belong to the source. In the copy each child is allocated by
        // itself, so the block list is cleared; DeleteGraph then frees the children one by one.
        c->vectors = nullptr;
        c->others = 0;
        c->stamp = NewGraphStamp();
        // The record was copied bytewise, so first still points at the source's children here and
        // can serve as the input of the chain copy. The last link has to be found again, since it
        // too pointed into the source.
        c->first = CopyGraphChain(c->first);
        c->last = c->first;
        while (c->last && c->last->next) c->last = c->last->next;
        return c;
    }
    case kGPixmap: {
        auto* c = CopyRecord<GPixmap>(node, sizeof(GPixmap));
        if (c->name) {
            // A named picture is loaded again by its name, with the bitmap pointer taken from the
            // source cleared beforehand. An unnamed one gets its own duplicate of the bitmap.
            c->name = CopyStr(c->name);
            c->bitmap = nullptr;
            LoadGPixmapPicture(c);
        } else if (c->bitmap) {
            c->bitmap = ZrCopyDIB(c->bitmap);
        }
        return c;
    }
    default:
        IMPOSSIBLE();
        return nullptr;
    }
}

Graph* CopyGraphChain(const Graph* first)
{
    Graph* head = nullptr;
    // Points at the link to be filled next, first head and then the next field of the latest copy,
    // so the first node needs no special case. A node that could not be copied is left out and the
    // chain stays whole.
    Graph** tail = &head;
    for (const Graph* n = first; n; n = n->next) {
        Graph* copy = CopyGraph(n);
        if (!copy) continue;
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

void FreeGPixmapData(Graph* node)
{
    auto* p = static_cast<GPixmap*>(node);
    // The release needs the name, so it comes before the free. Both pointers are cleared
    // afterwards, which makes a second call on the same node do nothing.
    if (p->name) ReleasePicture(p->name, 1);
    free(p->name);
    p->name = nullptr;
    if (p->bitmap) ZrFreeDIB(p->bitmap);
    p->bitmap = nullptr;
}

// Frees the node and what it owns, but does not unlink it: the caller must first take it out of
// its parent's chain. Null is accepted.
void DeleteGraph(Graph* node)
{
    if (!node) return;
    switch (node->kind) {
    case kGPolygon:
    case kGShade:
        free(static_cast<GPolygon*>(node)->points);
        break;
    case kGText:
        free(static_cast<GText*>(node)->text);
        break;
    case kGRText:
        free(static_cast<GRText*>(node)->text);
        break;
    case kGFText:
        free(static_cast<GFText*>(node)->text);
        break;
    case kGEText:
        free(static_cast<GEText*>(node)->text);
        break;
    case kGPath:
        FreeGPathElems(static_cast<GPath*>(node)->elems);
        break;
    case kGPxline:
        free(static_cast<GPxline*>(node)->entries);
        break;
    case kGCpline:
        free(static_cast<GCpline*>(node)->words);
        break;
    case kGPixmap:
        FreeGPixmapData(node);
        break;
    case kGCollection: {
        auto* collection = static_cast<GCollection*>(node);
        // Must come while the collection still exists, because the thin-line picture is looked up
        // by this collection.
        if (collection->vectors) ForgetThinVectorPicture(collection);
        // Reserved vectors own nothing: they go with their pieces. The piece of the last one
        // found is asked first, as the reserved vectors follow each other.
        const GVectorBlock* hit = nullptr;
        auto reserved = [&](const Graph* child) {
            if (child->kind != kGVector || !collection->vectors) return false;
            const auto in = [child](const GVectorBlock* b) {
                // Compares addresses as integers, since the order of pointers into different
                // allocations is not defined. The range is half open: the byte just past the last
                // slot already belongs to something else.
                const auto at = reinterpret_cast<uintptr_t>(child);
                const auto from = reinterpret_cast<uintptr_t>(b->slots);
                return at >= from && at < from + sizeof(GVector) * size_t(b->count);
            };
            if (hit && in(hit)) return true;
            for (const GVectorBlock* b = collection->vectors; b; b = b->previous)
                if (in(b)) {
                    hit = b;
                    return true;
                }
            return false;
        };
        // Only the reserved room holds the children of an outline made of it alone: they are not
        // walked, since they are millions.
        Graph* c = collection->vectors && !collection->others ? nullptr : collection->first;
        while (c) {
            // The link is read before the child is freed, as it lies inside the child.
            Graph* next = c->next;
            if (!reserved(c)) DeleteGraph(c);
            c = next;
        }
        // Comes after the loop over the children, because reserved children and their next links
        // lie inside these slots. Each block also heads a chain of spare blocks, which is freed
        // before the block itself.
        for (GVectorBlock* b = collection->vectors; b;) {
            GVectorBlock* previous = b->previous;
            for (GVectorBlock* spare = b->spare; spare;) {
                GVectorBlock* next = spare->spare;
                free(spare->slots);
                free(spare);
                spare = next;
            }
            free(b->slots);
            free(b);
            b = previous;
        }
        break;
    }
    default:
        break;
    }
    free(node);
}

// ---- Dump ----

namespace {

void Out(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Out(FILE* file, const char* format, ...)
{
    // Text beyond 1023 characters is cut off by vsnprintf.
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Without a real file the text goes to the console. It is passed as an argument of a fixed
    // format, so a percent sign in it is not read as a conversion.
    if (!file || file == stdout || file == stderr)
        zprintf("%s", text);
    else
        fputs(text, file);
}

const char* IdName(EnumSym id) { return FindEnumNameOr(id, "nil"); }

// Keeps just the low bits of the address, enough to tell nodes apart by eye in a dump but not a
// unique key where pointers are wider.
unsigned Identity(const Graph* n) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(n)); }

}  // namespace

void PrintGraphNode(FILE* file, const Graph* node)
{
    if (!node) return;
    const char* name = "nil";
    if (const GraphKindOps* k = GetGraphKindOps(node->kind))
        name = k->name;
    else
        IMPOSSIBLE();
    switch (node->kind) {
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        Out(file, "[%x %s (%g %g %g %g), id %s, layer2 %d] ", Identity(node), name, v->start.x,
            v->start.y, v->end.x, v->end.y, IdName(node->id), node->layer2);
        break;
    }
    case kGPxline:
    case kGCpline: {
        // Both polyline kinds carry count and capacity, but in different records, so each is read
        // through its own type.
        int count = node->kind == kGPxline ? static_cast<const GPxline*>(node)->count
                                           : static_cast<const GCpline*>(node)->count;
        int capacity = node->kind == kGPxline ? static_cast<const GPxline*>(node)->capacity
                                              : static_cast<const GCpline*>(node)->capacity;
        Out(file, "[%x %s, n %d, sz %d, id %s, layer2 %d] ", Identity(node), name, count, capacity,
            IdName(node->id), node->layer2);
        break;
    }
    default:
        Out(file, "[%x %s %s, layer2 %d] ", Identity(node), name, IdName(node->id), node->layer2);
    }
}

void PrintGraphTree(FILE* file, const Graph* node, int indent)
{
    if (!node) return;
    if (node->kind != kGCollection) {
        PrintGraphNode(file, node);
        return;
    }
    if (indent > 0) Out(file, "\n");
    // The indent doubles as a depth counter, 4 per level. Indents 0 to 40 allow eleven nested
    // collections; the next one, at 44, ends that branch, so a collection that contains itself
    // cannot recurse forever.
    if (indent > 40) {
        Out(file, "Circular graph ???\n");
        return;
    }
    const auto* c = static_cast<const GCollection*>(node);
    Out(file, "%*s[collection %x, p (%g %g), s %g, %s, layer2 %d", indent, "", Identity(node),
        c->position.x, c->position.y, c->scale, IdName(node->id), node->layer2);
    // The stored rotation is in radians and is shown in degrees.
    Out(file, ", rot %g]\n", c->rotation * 180 / kPi);
    Out(file, "%*s", indent + 4, "");
    for (const Graph* child = c->first; child; child = child->next)
        PrintGraphTree(file, child, indent + 4);
    Out(file, "\n%*s", indent, "");
}

void PrintGraph(FILE* file, const Graph* graph)
{
    PrintGraphTree(file, graph, 0);
    Out(file, "\n");
}

void PrintGraphToConsole(const Graph* graph) { PrintGraph(stdout, graph); }

// ---- Bounds ----

void AddArcBounds(BoundsBox* box, PointValue c, double start, double end, double r)
{
    // The ends are added first and the compass points the arc passes after that. An arc of radius
    // 1 from 45 to 135 degrees has both ends at height 0.707, but it passes 90 degrees, so the
    // point at height 1 is added too.
    Extend(box, GetPolarPoint(c, start, r));
    Extend(box, GetPolarPoint(c, end, r));
    start = NormBounds(start);
    end = NormBounds(end);
    for (double a : {0.0, kPi / 2, kPi, 3 * kPi / 2})
        if (IsAngleInArc(a, start, end)) Extend(box, GetPolarPoint(c, a, r));
}

void AddCircleBounds(BoundsBox* box, PointValue c, double r)
{
    // Two opposite corners are enough to span the box.
    ExtendBox(box, c.x - r, c.y - r);
    ExtendBox(box, c.x + r, c.y + r);
}

PointValue GetEllipseHalfExtent(double a, double b, double phi)
{
    // Half width and half height of the box around an ellipse turned by phi. With half axes 2 and
    // 1 and a quarter turn the result is 1 wide and 2 high, the axes having changed places.
    double c = std::cos(phi), s = std::sin(phi);
    return PointValue {std::sqrt(a * a * c * c + b * b * s * s),
                       std::sqrt(a * a * s * s + b * b * c * c)};
}

void AddEllipseBounds(BoundsBox* box, PointValue c, double rx, double ry, double rotation)
{
    PointValue h = GetEllipseHalfExtent(rx, ry, rotation);
    ExtendBox(box, c.x + h.x, c.y + h.y);
    ExtendBox(box, c.x - h.x, c.y - h.y);
}

void AddEllipticArcBounds(BoundsBox* box, PointValue c, double rx, double ry, double rotation,
                          double start, double end)
{
    // A vanishing half axis has no usable direction angles, so the circle of the larger one serves
    // as a generous box. Written as a negation, the test also catches NaN radii.
    if (!(rx >= kEps && ry >= kEps)) {
        AddCircleBounds(box, c, rx >= ry ? rx : ry);
        return;
    }
    PointValue origin {0, 0};
    PointValue ps = AddPoint(
        c, RotatePoint(PointValue {rx * std::cos(start), ry * std::sin(start)}, origin, rotation));
    PointValue pe = AddPoint(
        c, RotatePoint(PointValue {rx * std::cos(end), ry * std::sin(end)}, origin, rotation));
    Extend(box, ps);
    Extend(box, pe);
    // The points where the rotated ellipse touches its box: the parameters where x or y peak.
    double cr = std::cos(rotation), sr = std::sin(rotation);
    // Setting the derivative of the turned ellipse's x to zero gives the parameter tx, and
    // likewise ty for y. The opposite extreme lies half a turn further, which gives four
    // candidates.
    double tx = std::atan2(-ry * sr, rx * cr);
    double ty = std::atan2(ry * cr, rx * sr);
    // Start and end are ellipse parameters, but the test below compares directions seen from the
    // centre, which differ unless the radii are equal. So both ends are converted through their
    // actual points.
    double d0 = GetPointAngle(c, ps), d1 = GetPointAngle(c, pe);
    // For a whole turn the two end points agree but for rounding. Making the directions exactly
    // equal keeps a tiny difference from passing for a tiny arc.
    if (std::fabs(std::fmod(end - start, kTwoPi)) < kEps && std::fabs(end - start) > kEps) d1 = d0;
    for (double t : {tx, tx + kPi, ty, ty + kPi}) {
        PointValue q =
            RotatePoint(PointValue {rx * std::cos(t), ry * std::sin(t)}, origin, rotation);
        PointValue p = AddPoint(c, q);
        if (IsAngleInArc(GetPointAngle(c, p), d0, d1)) Extend(box, p);
    }
}

namespace {

// The bounds of one node placed at P, turned by theta and scaled by s, one function per kind.
using BoundsFn = void (*)(const Graph* node, PointValue P, double theta, double s, BoundsBox* box);

void VectorBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* v = static_cast<const GVector*>(node);
    Extend(box, Place(v->start, P, theta, s));
    Extend(box, Place(v->end, P, theta, s));
}

// Polygons and shades.
void PolygonBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* p = static_cast<const GPolygon*>(node);
    for (int i = 0; i < p->count; ++i) Extend(box, Place(p->points[i], P, theta, s));
}

void ArcBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    // The rotation moves the centre and is also added to both angles, whereas the scale affects
    // just the radius.
    const auto* a = static_cast<const GArc*>(node);
    AddArcBounds(box, Place(a->centre, P, theta, s), Fmod2Pi(a->start + theta),
                 Fmod2Pi(a->end + theta), a->radius * s);
}

// A ring sector: its centre, the ends of both arcs and the outer arc's extremes.
void Arc2Bounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* a = static_cast<const GArc2*>(node);
    PointValue c = Place(a->centre, P, theta, s);
    double start = Fmod2Pi(a->start + theta), end = Fmod2Pi(a->end + theta);
    Extend(box, c);
    for (double r : {a->radius1 * s, a->radius2 * s}) {
        Extend(box, GetPolarPoint(c, start, r));
        Extend(box, GetPolarPoint(c, end, r));
    }
    start = NormBounds(start);
    end = NormBounds(end);
    // The inner arc's extremes need no test: they lie between the centre and the outer extreme in
    // the same direction, and the box already has both.
    for (double ang : {0.0, kPi / 2, kPi, 3 * kPi / 2})
        if (IsAngleInArc(ang, start, end)) Extend(box, GetPolarPoint(c, ang, a->radius2 * s));
}

void CircleBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* c = static_cast<const GCircle*>(node);
    AddCircleBounds(box, Place(c->centre, P, theta, s), c->radius * s);
}

void ShadeCircleBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* c = static_cast<const GShadeCircle*>(node);
    AddCircleBounds(box, Place(c->centre, P, theta, s), c->radius * s);
}

void TextBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* t = static_cast<const GText*>(node);
    if (!t->text || !*t->text) return;
    PointValue at = Place(t->position, P, theta, s);
    // Justified text is measured by its four corners, other text by a rectangle. In both cases the
    // rotation moves the anchor, while the text itself stays level. Empty text adds nothing to the
    // box, not even its position.
    if (t->flags & kGTextJustified) {
        PointValue c[4];
        GetTextCorners(at, 0, t->height, t->font, 1, t->text, s, c);
        for (const PointValue& q : c) Extend(box, q);
    } else {
        RectValue r =
            GetTextRect(at, t->height, t->font, t->text, s, (t->flags & kGTextMeasured) != 0);
        ExtendBox(box, r.x, r.y);
        ExtendBox(box, r.x + r.width, r.y + r.height);
    }
}

void FrameBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* f = static_cast<const GFrame*>(node);
    // The corner is turned with the graph, but the sides stay parallel to the axes and are just
    // scaled: a width of 5 at scale 2 reaches 10 to the right of the placed corner.
    PointValue c = Place(f->position, P, theta, s);
    Extend(box, c);
    ExtendBox(box, c.x + f->width * s, c.y + f->height * s);
}

// The box of a reserved collection's own vector points, found once per stamp; false when not all
// its children are vectors.
bool KeptVectorBox(const GCollection* c, BoxValue* out)
{
    // The box is a cache inside the node, so a const collection is written here.
    auto* k = const_cast<GCollection*>(c);
    // The box is found anew when none was made yet, when the collection's stamp changed or when
    // the count of vector edits moved on. Code that changes a child's points must cause one of the
    // latter two, or an old box is returned.
    if (k->boxKind == 0 || k->boxStamp != c->stamp || k->boxEdits != GetGraphVectorEdits()) {
        k->boxStamp = c->stamp;
        k->boxEdits = GetGraphVectorEdits();
        k->box = MakeEmptyBox();
        k->boxKind = 1;
        for (const Graph* n = c->first; n; n = n->next) {
            if (n->kind != kGVector) {
                // Kind 2 records that the children are mixed. This is remembered as well, so the
                // walk is not repeated just to fail again. The box is then incomplete, and the
                // false result tells the caller not to use it.
                k->boxKind = 2;
                break;
            }
            const auto* v = static_cast<const GVector*>(n);
            ExtendBox(&k->box, v->start.x, v->start.y);
            ExtendBox(&k->box, v->end.x, v->end.y);
        }
    }
    *out = k->box;
    return k->boxKind == 1;
}

void CollectionBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* c = static_cast<const GCollection*>(node);
    PointValue cp = Place(c->position, P, theta, s);
    double rot = Fmod2Pi(c->rotation + theta);
    // Unturned and at a positive scale the placement keeps the order of the coordinates, so the
    // placed box of the points is the box of the placed points, to the last bit: an outline of
    // millions of vectors is not walked for every bound asked.
    BoxValue own;
    // The kept box is in the collection's own coordinates. It can thus serve placements at any
    // position, while the stamp depends on the contents alone.
    if (c->vectors && std::fabs(rot) < 1e-10 && s * c->scale > 0 && KeptVectorBox(c, &own)) {
        // A collection without points leaves its box inverted, and placing that would add false
        // corners.
        if (own.min.x <= own.max.x) {
            Extend(box, Place(own.min, cp, rot, s * c->scale));
            Extend(box, Place(own.max, cp, rot, s * c->scale));
        }
        return;
    }
    // Children get the collection's placed position as their origin, so position, rotation and
    // scale build up level by level: scale 2 inside scale 3 reaches a leaf as 6.
    for (const Graph* n = c->first; n; n = n->next) AddGraphBounds(n, cp, rot, s * c->scale, box);
}

void PathBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    AddPathBounds(static_cast<const GPath*>(node), P, theta, s, box);
}

void PxlineBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* p = static_cast<const GPxline*>(node);
    for (int i = 0; i < p->count; ++i) Extend(box, Place(p->entries[i].point, P, theta, s));
}

void NoBounds(const Graph*, PointValue, double, double, BoundsBox*) { }

// Pictures are placed at their corner, never turned.
void PixmapBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* p = static_cast<const GPixmap*>(node);
    PointValue c = Place(p->position, P, theta, s);
    Extend(box, c);
    ExtendBox(box, c.x + p->width * s, c.y + p->height * s);
}

void ETextBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    // Runs the drawing code without a target, so that it just extends the box. The same layout
    // code thus answers for bounds, and for picking in IsGraphNodeHit.
    DrawEText(nullptr, const_cast<GEText*>(static_cast<const GEText*>(node)), P, theta, s, box,
              nullptr);
}

void CplineBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* c = static_cast<const GCpline*>(node);
    for (int i = 0; i < c->count; ++i)
        Extend(box, Place(DecodeCplinePoint(c->words[i], c->divisor), P, theta, s));
}

void RTextBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* t = static_cast<const GRText*>(node);
    if (!t->text || !*t->text) return;
    PointValue c[4];
    // Unlike plain text this one turns: its own angle is added to that of the placement, and the
    // corners, not a level rectangle, span the box.
    GetTextCorners(Place(t->position, P, theta, s), theta + t->angle, t->height, t->font,
                   t->flags & 1, t->text, s, c);
    for (const PointValue& q : c) Extend(box, q);
}

void PointBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    Extend(box, Place(static_cast<const GPoint*>(node)->position, P, theta, s));
}

void FTextBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* t = static_cast<const GFText*>(node);
    if (!t->text || !*t->text) return;
    RectValue r = GetFTextRect(Place(t->position, P, theta, s), theta + t->angle, t->layout,
                               t->font, t->text, s, t->box);
    ExtendBox(box, r.x, r.y);
    ExtendBox(box, r.x + r.width, r.y + r.height);
}

void EllipseBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* e = static_cast<const GEllipse*>(node);
    AddEllipseBounds(box, Place(e->centre, P, theta, s), e->rx * s, e->ry * s,
                     Fmod2Pi(e->rotation + theta));
}

void EArcBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    const auto* e = static_cast<const GEArc*>(node);
    AddEllipticArcBounds(box, Place(e->centre, P, theta, s), e->rx * s, e->ry * s,
                         Fmod2Pi(e->rotation + theta), Fmod2Pi(e->start), Fmod2Pi(e->end));
}

// A dwg node has an extent only through the exchange model's hooks.
void DwgBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    if (gHasDwgHooks && gDwgHooks.addBounds)
        gDwgHooks.addBounds(static_cast<const GDwg*>(node)->block, P, theta, s, box);
}

// Built once before use and indexed by kind. AddGraphBounds calls the entry without testing it, so
// each new kind needs an entry here, even if it is just NoBounds.
const GraphKindTable<BoundsFn> kBounds = [] {
    GraphKindTable<BoundsFn> t;
    t[kGVector] = VectorBounds;
    t[kGPolygon] = PolygonBounds;
    t[kGArc] = ArcBounds;
    t[kGArc2] = Arc2Bounds;
    t[kGCircle] = CircleBounds;
    t[kGText] = TextBounds;
    t[kGShade] = PolygonBounds;
    t[kGShadeCircle] = ShadeCircleBounds;
    t[kGFrame] = FrameBounds;
    t[kGCollection] = CollectionBounds;
    t[kGPath] = PathBounds;
    t[kGPxline] = PxlineBounds;
    t[kGEmpty] = NoBounds;
    t[kGPixmap] = PixmapBounds;
    t[kGEText] = ETextBounds;
    t[kGCpline] = CplineBounds;
    t[kGRText] = RTextBounds;
    t[kGPoint] = PointBounds;
    t[kGFText] = FTextBounds;
    t[kGEllipse] = EllipseBounds;
    t[kGEArc] = EArcBounds;
    t[kGDwg] = DwgBounds;
    return t;
}();

}  // namespace

// Grows the box and never shrinks it, so calls for several graphs can share one box. The kind is
// checked against the table size first, as an index past the end would call through stray memory.
void AddGraphBounds(const Graph* node, PointValue P, double theta, double s, BoundsBox* box)
{
    if (!node) return;
    if (node->kind >= kGraphKindCount) {
        IMPOSSIBLE();
        return;
    }
    kBounds[node->kind](node, P, theta, s, box);
}

RectValue GetGraphBoundsAt(const Graph* graph, PointValue origin, PointValue position,
                           double rotation, double scale)
{
    // The result is relative to origin and in scaled units: origin (10,0), position (15,0) and
    // scale 2 give the base (10,0).
    PointValue base {(position.x - origin.x) * scale, (position.y - origin.y) * scale};
    BoundsBox box = MakeEmptyBox();
    AddGraphBounds(graph, base, rotation, scale, &box);
    // A minimum that is still HugeCoord means that nothing extended the box. The answer is then an
    // empty rectangle at the placed position instead of one with huge numbers.
    if (box.min.x == HugeCoord) return MakeRect(base.x, base.y, 0, 0);
    return MakeRect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

RectValue GetGraphBounds(const Graph* graph)
{
    BoundsBox box = MakeEmptyBox();
    AddGraphBounds(graph, PointValue {0, 0}, 0, 1, &box);
    if (box.min.x == HugeCoord) return MakeRect(0, 0, 0, 0);
    return MakeRect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

RectValue ExtendGraphBoundsAt(const Graph* graph, PointValue origin, PointValue position,
                              double rotation, double scale, RectValue rect)
{
    PointValue base {(position.x - origin.x) * scale, (position.y - origin.y) * scale};
    // The given rectangle is the starting box, so the result always contains it, and an empty
    // graph returns it as it was. It has to be in the same scaled units, relative to origin.
    BoundsBox box {{rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}};
    AddGraphBounds(graph, base, rotation, scale, &box);
    return MakeRect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

// ---- Picking ----

int IsPointInFilledGPath(PointValue q, const GPath* g, PointValue P, double theta, double s,
                         double tol)
{
    // Counts how often a level ray from the point to the left crosses the outline; an odd count
    // means inside. An unfilled path is never hit. The box test comes first, as it is far cheaper
    // than the crossings.
    if (!g->filled) return 0;
    BoundsBox box = MakeEmptyBox();
    AddPathBounds(g, P, theta, s, &box);
    if (box.min.x == HugeCoord) return 0;
    if (q.x <= box.min.x - tol || q.x >= box.max.x + tol || q.y <= box.min.y - tol ||
        q.y >= box.max.y + tol)
        return 0;
    // One unit left of the box, so the end of the ray is surely outside the path.
    PointValue rayEnd {box.min.x - 1, q.y};
    LineValue ray {q, rayEnd};
    int parity = 0;
    PointValue L = Place(g->location, P, theta, s);
    PointValue prev {0, 0}, subStart {0, 0};
    bool open = false;
    auto crossSegment = [&](PointValue a, PointValue b) {
        int found = 0;
        PointValue x;
        IntersectSegmentsTol(LineValue {a, b}, ray, &found, &x, tol);
        return found != 0;
    };
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue e = Place(el.end, L, theta, s);
        switch (el.type) {
        case kGPathMove:
            // An unclosed subpath gets its closing chord here, and an odd count answers at once.
            // One that ends at its start carries its parity on into the next, so a closed loop
            // inside another cuts a hole.
            if (open && !Near(subStart, prev, tol)) {
                if (crossSegment(prev, subStart)) parity ^= 1;
                if (parity) return 1;
            }
            subStart = e;
            open = true;
            break;
        case kGPathLine: {
            if (Near(prev, e, tol)) break;
            // A line lying along the ray has no single crossing point, so it counts as one
            // crossing.
            if (OnSegment(prev, q, rayEnd, tol) && OnSegment(e, q, rayEnd, tol)) {
                parity ^= 1;
                break;
            }
            int found = 0;
            PointValue x;
            IntersectSegmentsTol(LineValue {prev, e}, ray, &found, &x, tol);
            // A crossing at the start of an element was already seen at the end of the one before;
            // counting it twice would cancel it out.
            if (found && !Near(x, prev, tol)) parity ^= 1;
            break;
        }
        case kGPathArc:
        case kGPathEArc: {
            int count = 0;
            PointValue x1, x2;
            if (el.type == kGPathArc) {
                PointValue c;
                double r, a, sw;
                GetTangentArc(prev, e, Fmod2Pi(el.startDir + theta), &c, &r, &a, &sw);
                if (r == HugeCoord) {
                    IntersectSegmentsTol(LineValue {prev, e}, ray, &count, &x1, tol);
                } else {
                    // The intersection is given the lower angle first, so a negative sweep changes
                    // the ends: a = 0.5 with sweep -1 becomes -0.5 to 0.5. If even the upper end
                    // is negative, both move up by a turn, as from -2 and -1 to 4.28 and 5.28.
                    double start = sw >= 0 ? a : a + sw, end = sw >= 0 ? a + sw : a;
                    if (end < 0) {
                        start += kTwoPi;
                        end += kTwoPi;
                    }
                    IntersectSegmentSweptArc(q, rayEnd, c, r, start, end, &count, &x1, &x2, tol);
                }
            } else {
                PointValue c;
                double a, sw, rot = Fmod2Pi(el.rotation + theta);
                GetTangentEllipseArc(prev, e, Fmod2Pi(el.startDir + theta), rot, el.rx * s,
                                     el.ry * s, &c, &a, &sw);
                double lo = std::fmin(a, a + sw), hi = std::fmax(a, a + sw);
                IntersectSegmentEllipseArc(q, rayEnd, c, el.rx * s, el.ry * s, rot, NormBounds(lo),
                                           NormBounds(hi), &count, &x1, &x2);
            }
            // One crossing flips the parity unless it is the start point already counted. Two
            // crossings cancel each other, so they matter only when exactly one of them is that
            // start point.
            if (count == 1 && !Near(x1, prev, tol))
                parity ^= 1;
            else if (count == 2 && (Near(x1, prev, tol) != Near(x2, prev, tol)))
                parity ^= 1;
            break;
        }
        default:
            IMPOSSIBLE();
        }
        prev = e;
    }
    // The last subpath has no move after it, so its closing chord is tested here.
    if (open && !Near(subStart, prev, tol) && crossSegment(prev, subStart)) parity ^= 1;
    return parity;
}

int IsPointInGPath(PointValue q, const Graph* node, PointValue P, double theta, double s)
{
    // Answers the same question as IsPointInFilledGPath but without a tolerance: lines and
    // circular arcs are decided by comparing rows, and only elliptic arcs go through an
    // intersection call.
    if (!node || node->kind != kGPath) return 0;
    const auto* g = static_cast<const GPath*>(node);
    if (!g->filled) return 0;
    BoundsBox box = MakeEmptyBox();
    AddPathBounds(g, P, theta, s, &box);
    if (box.min.x == HugeCoord || q.x < box.min.x || q.x > box.max.x || q.y < box.min.y ||
        q.y > box.max.y)
        return 0;
    int parity = 0;
    // The half-open crossing rule of one chord.
    auto chord = [&](PointValue a, PointValue b) {
        // The lower end of a chord is left out and the upper one included. At a corner of height 1
        // between a chord from 0 to 1 and one from 1 to 2, a pick at height 1 counts only the
        // first. Level chords never count, so the division below cannot be by zero.
        if ((a.y < q.y && q.y <= b.y) || (b.y < q.y && q.y <= a.y)) {
            double x = a.x + (b.x - a.x) / (b.y - a.y) * (q.y - a.y);
            if (x < q.x) parity ^= 1;
        }
    };
    PointValue rayEnd {box.min.x - 1, q.y};
    PointValue L = Place(g->location, P, theta, s);
    PointValue prev {0, 0}, subStart {0, 0};
    bool open = false;
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue e = Place(el.end, L, theta, s);
        switch (el.type) {
        case kGPathMove:
            // Each finished subpath is closed and decided by itself. A point inside one is a hit
            // at once, whatever later subpaths cover, so here an inner loop does not cut a hole.
            if (open) {
                chord(prev, subStart);
                if (parity) return 1;
            }
            subStart = e;
            open = true;
            break;
        case kGPathLine:
            chord(prev, e);
            break;
        case kGPathArc: {
            PointValue c;
            double r, a, sw;
            GetTangentArc(prev, e, Fmod2Pi(el.startDir + theta), &c, &r, &a, &sw);
            if (r == HugeCoord) {
                chord(prev, e);
                break;
            }
            // Pieces between the top and bottom points of the circle run monotonically in y.
            PointValue from = prev;
            double lo = std::fmin(a, a + sw), hi = std::fmax(a, a + sw);
            std::vector<double> cuts;
            // The cuts are the angles a quarter turn above zero and each half turn from there that
            // fall strictly inside the sweep. For 0 to a whole turn k starts at 0 and gives 90 and
            // 270 degrees, so the arc falls into three pieces.
            for (double k = std::ceil((lo - kPi / 2) / kPi); kPi / 2 + k * kPi < hi; k += 1) {
                double cut = kPi / 2 + k * kPi;
                if (cut > lo) cuts.push_back(cut);
            }
            // The cuts were gathered upwards, but the pieces must follow the path from its
            // previous point, which for a negative sweep means downwards.
            if (sw < 0) std::reverse(cuts.begin(), cuts.end());
            // Each piece crosses the pick's row once at most, on its own half of the circle: a
            // point between the piece and its chord is told by the arc, not by the chord.
            auto piece = [&](PointValue a0, PointValue b0) {
                if (!((a0.y < q.y && q.y <= b0.y) || (b0.y < q.y && q.y <= a0.y))) return;
                const double dy = q.y - c.y;
                // The fmax keeps a row that rounding puts just outside the circle from yielding
                // the root of a negative number.
                const double half = std::sqrt(std::fmax(0.0, r * r - dy * dy));
                // The middle of the piece's ends tells which half it is on. For the circle of
                // radius 5 around (0,0), the piece from (5,0) to (0,5) and the pick (3,3), half is
                // 4, so the arc crosses at x = 4, right of the pick, and is not counted. The chord
                // would cross at x = 2 and be counted wrongly.
                const double x = (a0.x + b0.x) / 2 >= c.x ? c.x + half : c.x - half;
                if (x < q.x) parity ^= 1;
            };
            for (double cut : cuts) {
                PointValue to = GetPolarPoint(c, cut, r);
                piece(from, to);
                from = to;
            }
            piece(from, e);
            break;
        }
        case kGPathEArc: {
            PointValue c;
            double a, sw, rot = Fmod2Pi(el.rotation + theta);
            GetTangentEllipseArc(prev, e, Fmod2Pi(el.startDir + theta), rot, el.rx * s, el.ry * s,
                                 &c, &a, &sw);
            int count = 0;
            PointValue x1, x2;
            double lo = std::fmin(a, a + sw), hi = std::fmax(a, a + sw);
            // The ray from the pick to the left edge of the box takes the place of the row test
            // here, and crossings are counted by the rule of IsPointInFilledGPath, with the fixed
            // small tolerance.
            IntersectSegmentEllipseArc(q, rayEnd, c, el.rx * s, el.ry * s, rot, NormBounds(lo),
                                       NormBounds(hi), &count, &x1, &x2);
            if (count == 1 && !Near(x1, prev, kEps))
                parity ^= 1;
            else if (count == 2 && (Near(x1, prev, kEps) != Near(x2, prev, kEps)))
                parity ^= 1;
            break;
        }
        default:
            IMPOSSIBLE();
        }
        prev = e;
    }
    if (open) chord(prev, subStart);
    return parity;
}

int IsGraphNodeHit(const Graph* node, PointValue q, PointValue P, double theta, double s)
{
    if (!node) return 0;
    // Hits are about covered area: the line kinds, points, pixmaps and empty nodes always answer
    // 0, even directly under the pick.
    switch (node->kind) {
    case kGVector:
    case kGArc:
    case kGPxline:
    case kGCpline:
    case kGEmpty:
    case kGPixmap:
    case kGPoint:
    case kGEArc:
        return 0;
    case kGPolygon:
    case kGShade:
        return IsConvexHit(static_cast<const GPolygon*>(node), q, P, theta, s);
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        return IsRingSectorHit(q, Place(a->centre, P, theta, s), a->radius1 * s, a->radius2 * s,
                               Fmod2Pi(a->start + theta), Fmod2Pi(a->end + theta));
    }
    case kGCircle:
    case kGShadeCircle: {
        PointValue c = node->kind == kGCircle ? static_cast<const GCircle*>(node)->centre
                                              : static_cast<const GShadeCircle*>(node)->centre;
        double r = node->kind == kGCircle ? static_cast<const GCircle*>(node)->radius
                                          : static_cast<const GShadeCircle*>(node)->radius;
        PointValue m = Place(c, P, theta, s);
        return GetSqrDistance(q, m) <= (r * s) * (r * s);
    }
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        PointValue c = Place(e->centre, P, theta, s);
        // The pick is turned back around the centre instead of turning the ellipse. Divided by the
        // scaled half axes the ellipse becomes the unit circle, so for half axes 2 and 1 an offset
        // of (1, 0.5) gives 0.25 + 0.25, a hit.
        PointValue t = RotatePoint(q, c, -Fmod2Pi(e->rotation + theta));
        double x = (t.x - c.x) / (e->rx * s), y = (t.y - c.y) / (e->ry * s);
        return x * x + y * y <= 1;
    }
    case kGText: {
        const auto* t = static_cast<const GText*>(node);
        if (!t->text || !*t->text) return 0;
        PointValue at = Place(t->position, P, theta, s);
        if (t->flags & kGTextJustified) {
            PointValue c[4];
            GetTextCorners(at, 0, t->height, t->font, 1, t->text, s, c);
            return InsideCorners(c, q);
        }
        RectValue r = GetTextRect(at, t->height, t->font, t->text, s, 1);
        return r.x <= q.x && q.x <= r.x + r.width && r.y <= q.y && q.y <= r.y + r.height;
    }
    case kGFrame: {
        const auto* f = static_cast<const GFrame*>(node);
        PointValue c = Place(f->position, P, theta, s);
        return c.x <= q.x && q.x <= c.x + f->width * s && c.y <= q.y && q.y <= c.y + f->height * s;
    }
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue cp = Place(c->position, P, theta, s);
        double rot = Fmod2Pi(c->rotation + theta);
        // The first child that is hit decides. The children get the same combined placement as in
        // CollectionBounds, so what is hit is where the bounds say it is.
        for (const Graph* n = c->first; n; n = n->next)
            if (IsGraphNodeHit(n, q, cp, rot, s * c->scale)) return 1;
        return 0;
    }
    case kGPath:
        return IsPointInFilledGPath(q, static_cast<const GPath*>(node), P, theta, s, kEps);
    case kGEText: {
        // Picking writes the offset under the point into the node.
        auto* e = const_cast<GEText*>(static_cast<const GEText*>(node));
        // Cleared first, because an offset left from an earlier pick would read as a hit. The walk
        // sets it when the point falls on the text, and zero afterwards means a miss.
        e->readPos = 0;
        DrawEText(nullptr, e, P, theta, s, nullptr, &q);
        return e->readPos != 0;
    }
    case kGRText: {
        const auto* t = static_cast<const GRText*>(node);
        if (!t->text || !*t->text) return 0;
        PointValue c[4];
        GetTextCorners(Place(t->position, P, theta, s), theta + t->angle, t->height, t->font,
                       t->flags & 1, t->text, s, c);
        return InsideCorners(c, q);
    }
    case kGFText: {
        const auto* t = static_cast<const GFText*>(node);
        if (!t->text || !*t->text) return 0;
        RectValue r = GetFTextRect(Place(t->position, P, theta, s), theta + t->angle, t->layout,
                                   t->font, t->text, s, t->box);
        PointValue o {r.x, r.y};
        PointValue u = RotatePoint(q, o, -theta);
        return r.x <= u.x && u.x <= r.x + r.width && r.y <= u.y && u.y <= r.y + r.height;
    }
    case kGDwg:
        // Without an installed hook these nodes are never hit, just as they have no bounds.
        return gHasDwgHooks && gDwgHooks.isHit
                   ? gDwgHooks.isHit(static_cast<const GDwg*>(node)->block, q, P, theta, s)
                   : 0;
    default:
        IMPOSSIBLE();
        return 0;
    }
}

int IsGraphHit(const Graph* graph, PointValue pick, PointValue origin, PointValue position,
               double rotation, double scale)
{
    // Pick and position are both shifted by origin and scaled, so they share the coordinates of
    // GetGraphBoundsAt. With origin (10,0) and scale 2 a pick at (15,0) is tested at (10,0).
    PointValue q {(pick.x - origin.x) * scale, (pick.y - origin.y) * scale};
    PointValue p {(position.x - origin.x) * scale, (position.y - origin.y) * scale};
    return IsGraphNodeHit(graph, q, p, rotation, scale);
}
