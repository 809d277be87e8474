// Graph construction and per-kind accessors. Every node is a zero-filled heap record; the
// constructors fill the head (visible, layer2 none) and the attribute defaults of their kind.
#include "kernel/core/graph/def.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/smallheap.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/graph/thinlines.h"
#include "kernel/core/piccache.h"

// Builds drawing nodes, links them into collections and edits them by kind. The New functions make
// a loose node with its defaults, the Add functions also append it to a collection, and accessors
// look it up directly or by id. Vectors may live in blocks reserved on their collection instead of
// on the heap, and stamps with a count of edits tell whether a collection's kept box still holds.
// Paths are drawn through one shared cursor and one shared attribute set: NewGPath resets the
// cursor, the Put functions collect attributes, and an element function turns them into elements.
// So one path is built at a time, with ResetGPathAttr between elements.
ZR_SOURCE_NAME("kernel/core/graph/def");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;
// One tolerance for coordinates and for angles in radians.
constexpr double kEps = 1e-10;

#define CALL_INCONSISTENCY() ZR_ERROR("ASSERT", "call inconsistency")

// A kind without operations gets a bare head.
size_t NodeSize(int kind)
{
    const GraphKindOps* k = GetGraphKindOps(kind);
    return k ? k->size : sizeof(Graph);
}

// Writes only the head. A reused record keeps its other fields, so the caller has to write those.
template <class T> T* Head(T* node, int kind, EnumSym id)
{
    node->kind = static_cast<uint8_t>(kind);
    node->visible = 1;
    node->layer2 = kNoLayer2;
    node->id = id;
    return node;
}

// The size comes from the kind, not from T, so the two have to belong together.
template <class T> T* Alloc(int kind, EnumSym id = nullptr)
{
    return Head(static_cast<T*>(calloc(1, NodeSize(kind))), kind, id);
}

template <class T> void LineDefaults(T* node)
{
    node->lineType = 1;
    node->lineWeight = 18;
    node->lineColor = MakeRgbKind(RgbKindForeground);
}

// Fills a record from any source, a heap node or a reserved slot, so both kinds of vector start
// out alike.
GVector* VectorRecord(GVector* v, double x0, double y0, double x1, double y1, EnumSym id)
{
    Head(v, kGVector, id);
    LineDefaults(v);
    v->start = PointValue {x0, y0};
    v->end = PointValue {x1, y1};
    return v;
}

// A piece holds at most this many vectors: a large reservation is many small blocks rather than
// one huge one that a crowded 32-bit address space may not have.
constexpr int kVectorPiece = 65536;

// May give fewer slots than asked for; the caller carries the rest as pending.
GVectorBlock* NewVectorBlock(int count)
{
    const int size = count < kVectorPiece ? count : kVectorPiece;
    auto* block = static_cast<GVectorBlock*>(calloc(1, sizeof(GVectorBlock)));
    auto* slots = block ? static_cast<GVector*>(calloc(size_t(size), sizeof(GVector))) : nullptr;
    // Reached when either allocation failed; free accepts the null block.
    if (!slots) {
        free(block);
        return nullptr;
    }
    block->slots = slots;
    block->count = size;
    block->capacity = size;
    return block;
}

// The piece after previous for count more reserved vectors: the first spare one, else a new one;
// the rest of the spare list goes on with it. Null only when a new one was needed and there is no
// memory for it. A spare piece's slots are not cleared: each is written whole when it is taken.
GVectorBlock* NextVectorBlock(GVectorBlock* previous, GVectorBlock* spare, int count)
{
    GVectorBlock* block = spare;
    if (block) {
        spare = block->spare;
        // A spare may be larger than needed. Its count is cut to the need while its capacity
        // stays, so a later reservation can use all of it.
        block->count = count < block->capacity ? count : block->capacity;
        block->used = 0;
    } else if (!(block = NewVectorBlock(count))) {
        return nullptr;
    }
    block->previous = previous;
    // What this piece could not cover. Reserving 150000 gives pieces of 65536, 65536 and 18928
    // slots, with 84464, 18928 and 0 pending after each, and a further piece is made only when the
    // one before it is full.
    block->pending = count - block->count;
    block->spare = spare;
    return block;
}

void FreeVectorBlocks(GVectorBlock* spare)
{
    while (spare) {
        // Read before the block that holds it is freed.
        GVectorBlock* next = spare->spare;
        free(spare->slots);
        free(spare);
        spare = next;
    }
}

// The next reserved slot of the collection, null when none is left.
GVector* ReservedVector(GCollection* c)
{
    GVectorBlock* block = c->vectors;
    if (!block) return nullptr;
    if (block->used == block->count) {
        // The reservation is used up; AddGVector then falls back to a heap node.
        if (block->pending <= 0) return nullptr;
        GVectorBlock* next = NextVectorBlock(block, block->spare, block->pending);
        if (!next) return nullptr;
        // The new piece has taken over both the pending count and the spare list, so the old one
        // must let go of them or they would be counted and freed twice.
        block->pending = 0;
        block->spare = nullptr;
        c->vectors = block = next;
    }
    return &block->slots[block->used++];
}

// The kind check behind most accessors. A null node or a wrong kind raises the assertion and gives
// null, so callers only test the result.
template <class T> T* As(Graph* node, int kind)
{
    if (!node || node->kind != kind) {
        CALL_INCONSISTENCY();
        return nullptr;
    }
    return static_cast<T*>(node);
}

template <class T> const T* As(const Graph* node, int kind)
{
    // The cast only shares the check; the result is const again.
    return As<T>(const_cast<Graph*>(node), kind);
}

// Polygon or shade, for the accessors that accept both.
GPolygon* AsPolygonOrShade(Graph* node)
{
    // Gives null without a report and leaves it to the caller whether that is an error.
    if (!node || (node->kind != kGPolygon && node->kind != kGShade)) return nullptr;
    return static_cast<GPolygon*>(node);
}

Graph* Appended(Graph* graph, Graph* node)
{
    AppendGraph(graph, node);
    // The node comes back even when the collection was refused, in which case it is linked to
    // nothing.
    return node;
}

// The packed arrays are 16-bit: a full array of kGraphMaxPoints entries cannot grow further.
bool GrowPoints(GPolygon* p)
{
    if (p->count < p->capacity) return true;
    if (p->capacity >= kGraphMaxPoints) {
        ZR_ERROR("ERROR", "graph point array full (%d points)", kGraphMaxPoints);
        return false;
    }
    // Grows 4, 8, 16 and so on, with the last step cut to kGraphMaxPoints so that the capacity
    // fits its 16 bits.
    int capacity = p->capacity ? p->capacity * 2 : 4;
    if (capacity > kGraphMaxPoints) capacity = kGraphMaxPoints;
    // Kept apart from p->points, because a failed realloc leaves the old array valid and still in
    // use.
    auto* points = static_cast<PointValue*>(realloc(p->points, capacity * sizeof(PointValue)));
    if (!points) return false;
    p->points = points;
    p->capacity = static_cast<uint16_t>(capacity);
    return true;
}

void AddPoint(GPolygon* p, PointValue point)
{
    // A point that finds no room is dropped and the polygon stays as it was.
    if (!GrowPoints(p)) return;
    p->points[p->count++] = point;
}

void SetRectPoints(GPolygon* p, double x, double y, double w, double h)
{
    // This corner order is relied on elsewhere: points 1 and 2 form the side at x + w, points 2
    // and 3 the side at y + h.
    PointValue corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const PointValue& c : corners) AddPoint(p, c);
}

GPolygon* NewPolygonRecord(int kind, int capacity, EnumSym id)
{
    auto* p = Alloc<GPolygon>(kind, id);
    LineDefaults(p);
    p->fillColor = MakeRgbKind(RgbKindNone);
    // Clamped to 1 at least and kGraphMaxPoints at most, so the cast to 16 bits loses nothing. The
    // count stays 0: this is room, not points.
    if (capacity < 1) capacity = 1;
    if (capacity > kGraphMaxPoints) capacity = kGraphMaxPoints;
    p->capacity = static_cast<uint16_t>(capacity);
    p->points = static_cast<PointValue*>(calloc(capacity, sizeof(PointValue)));
    return p;
}

// An unknown id gives null quietly, while a node of another kind under that id is reported.
template <class T> T* FindKind(Graph* graph, EnumSym id, int kind)
{
    Graph* node = FindGraphById(graph, id);
    if (!node) return nullptr;
    return As<T>(node, kind);
}

}  // namespace

// Brings an angle into 0 up to 2 pi. An angle already there comes back bit for bit.
double NormGraphAngle(double a)
{
    if (a >= 0 && a < kTwoPi) return a;
    // fmod keeps the sign of its argument, so 8 pi is added first, which serves angles down to -8
    // pi: -pi/2 becomes 7.5 pi and then 1.5 pi.
    return std::fmod(a + kEightPi, kTwoPi);
}

// ---- Collections ----

namespace {

// Raised before use, so the first stamp handed out is 1.
uint32_t gStamps = 0;
// One count for all collections: moving an end of any vector puts every kept box in doubt.
uint32_t gVectorEdits = 0;

}  // namespace

uint32_t NewGraphStamp() { return ++gStamps; }
uint32_t GetGraphVectorEdits() { return gVectorEdits; }

namespace {

void Link(GCollection* c, Graph* node)
{
    // Cleared because the node, perhaps a reused slot, may still point at an old neighbour.
    node->next = nullptr;
    if (c->last)
        c->last->next = node;
    else
        c->first = node;
    c->last = node;
    // The new stamp no longer matches boxStamp, so the kept box counts as out of date unless the
    // caller renews it, as AddGVectorRing does.
    c->stamp = NewGraphStamp();
}

}  // namespace

Graph* NewGCollection(double x, double y, double rotation, EnumSym id)
{
    auto* c = Alloc<GCollection>(kGCollection, id);
    // A fresh stamp shared with boxStamp below: the box is known from the start, which lets
    // AddGVectorRing grow it.
    c->stamp = NewGraphStamp();
    // No children: all of them are vectors, in an empty box.
    c->boxStamp = c->stamp;
    c->boxEdits = gVectorEdits;
    c->boxKind = 1;
    c->box = MakeEmptyBox();
    c->position = PointValue {x, y};
    c->rotation = rotation;
    // Needs setting, since the zero-filled record would scale everything to nothing.
    c->scale = 1.0;
    return c;
}

Graph* NewGraph() { return NewGCollection(0, 0, 0, nullptr); }

Graph* NewGraphAt(PointValue position, double rotation)
{
    return NewGCollection(position.x, position.y, rotation, nullptr);
}

// Links a node at the end. The node must not be in another collection, because its next pointer is
// overwritten. A null node is ignored, while a wrong collection is reported.
void AppendGraph(Graph* collection, Graph* node)
{
    auto* c = As<GCollection>(collection, kGCollection);
    if (!c || !node) return;
    Link(c, node);
    // Records that a child lives outside the reserved pieces, which stops ReserveGVectorsFrom from
    // taking them.
    c->others = 1;
}

Graph* AddSubGraph(Graph* graph, double x, double y, double rotation, EnumSym id)
{
    Graph* sub = NewGCollection(x, y, rotation, id);
    if (graph && graph->kind == kGCollection)
        AppendGraph(graph, sub);
    else
        CALL_INCONSISTENCY();
    // Returned even when graph was no collection; AddSubGraphScaled counts on that when it sets
    // the scale.
    return sub;
}

Graph* AddSubGraphScaled(Graph* graph, double x, double y, double rotation, double scale,
                         EnumSym id)
{
    Graph* sub = AddSubGraph(graph, x, y, rotation, id);
    static_cast<GCollection*>(sub)->scale = scale;
    return sub;
}

Graph* PutGraphScale(Graph* collection, double scale)
{
    if (auto* c = As<GCollection>(collection, kGCollection)) c->scale = scale;
    // Handed back whatever the outcome, so that calls can be nested.
    return collection;
}

double GetGraphScale(const Graph* collection)
{
    const auto* c = As<GCollection>(collection, kGCollection);
    return c ? c->scale : 0.0;
}

namespace {

// Room for count more vectors, spare pieces given to the collection taken first.
void Reserve(GCollection* c, int count, GVectorBlock* spare)
{
    GVectorBlock* block = c->vectors;
    // Slots still open to the collection: those free in the current piece and those promised but
    // not yet allocated.
    const int left = block ? block->count - block->used + block->pending : 0;
    if (left >= count) {
        // Enough is reserved already, so the pieces offered go back to the heap.
        FreeVectorBlocks(spare);
        return;
    }
    if (block && spare) {
        // Finds the end of the offered list, so that the collection's own spares hang behind it
        // and neither list is lost.
        GVectorBlock* tail = spare;
        while (tail->spare) tail = tail->spare;
        tail->spare = block->spare;
        block->spare = spare;
    }
    if (block && block->used == block->count) {
        // A full piece only gives its reservation to the new one.
        block->pending = 0;
        // If there is no memory the full piece stays current with nothing pending, and further
        // vectors come from the heap.
        if (GVectorBlock* next = NextVectorBlock(block, block->spare, count)) {
            block->spare = nullptr;
            c->vectors = next;
        }
    } else if (block) {
        // Only the shortfall is added, and nothing is allocated until the piece is full: with 30
        // slots left and 100 wanted, 70 become pending.
        block->pending += count - left;
    } else if (GVectorBlock* next = NextVectorBlock(nullptr, spare, count)) {
        c->vectors = next;
    }
}

}  // namespace

// Prepares slots for vectors added later by AddGVector or AddGVectorRing. No vector appears yet,
// and a count of 0 or less does nothing.
void ReserveGVectors(Graph* collection, int count)
{
    auto* c = As<GCollection>(collection, kGCollection);
    if (!c || count <= 0) return;
    Reserve(c, count, nullptr);
}

// Reserves like ReserveGVectors, but reuses the memory of a collection that is being replaced.
// Pointers to the old collection's vectors are dead afterwards.
void ReserveGVectorsFrom(Graph* collection, int count, Graph* old)
{
    auto* c = As<GCollection>(collection, kGCollection);
    if (!c || count <= 0) return;
    GVectorBlock* spare = nullptr;
    // A null, a different kind or the collection itself is quietly not used as a source.
    auto* o = old && old != collection && old->kind == kGCollection ? static_cast<GCollection*>(old)
                                                                    : nullptr;
    // A single child outside the pieces rules this out, because dropping the child list would lose
    // that child.
    if (o && o->vectors && !o->others) {
        // Its children live in its pieces alone: taken with them, it is left an empty collection.
        ForgetThinVectorPicture(o);
        GVectorBlock* pieces = o->vectors;
        o->vectors = nullptr;
        // The children sit in slots about to be reused or freed, so the list has to be emptied
        // together with the pieces.
        o->first = o->last = nullptr;
        o->stamp = NewGraphStamp();
        // As many pieces as the reservation fills are kept; the rest go back to the heap now.
        int64_t kept = 0;
        // Keeps pieces until their capacity covers the count and frees the rest. For 100000
        // vectors and three full pieces of 65536, two are kept and the third is freed.
        auto take = [&](GVectorBlock* b) {
            if (kept >= count) {
                free(b->slots);
                free(b);
                return;
            }
            kept += b->capacity;
            b->spare = spare;
            spare = b;
        };
        while (pieces) {
            // Read before take, which may free the piece.
            GVectorBlock* previous = pieces->previous;
            for (GVectorBlock* s = pieces->spare; s;) {
                // Likewise read first, since take either frees the block or rewrites its spare
                // link.
                GVectorBlock* next = s->spare;
                take(s);
                s = next;
            }
            take(pieces);
            pieces = previous;
        }
    }
    // Runs in every case; with no pieces taken it is an ordinary reservation.
    Reserve(c, count, spare);
}

// ---- Primitives ----

Graph* NewGVector(double x0, double y0, double x1, double y1, EnumSym id)
{
    return VectorRecord(Alloc<GVector>(kGVector, id), x0, y0, x1, y1, id);
}

// Uses a reserved slot when there is one and a heap node otherwise. A slot is part of its piece's
// array and must never be freed by itself.
Graph* AddGVector(Graph* graph, double x0, double y0, double x1, double y1, EnumSym id)
{
    if (graph && graph->kind == kGCollection) {
        if (GVector* slot = ReservedVector(static_cast<GCollection*>(graph))) {
            // Linked directly and not through AppendGraph, so that others stays clear and the
            // pieces can still be reused.
            Link(static_cast<GCollection*>(graph), VectorRecord(slot, x0, y0, x1, y1, id));
            return slot;
        }
    }
    // Also the way for a null or wrong graph, which AppendGraph then reports.
    return Appended(graph, NewGVector(x0, y0, x1, y1, id));
}

// Adds n vectors that join the points in order and lead back to the first: three points give 0-1,
// 1-2 and 2-0.
void AddGVectorRing(Graph* graph, const PointValue* points, int n, EnumSym id)
{
    auto* c = As<GCollection>(graph, kGCollection);
    if (!c || !points || n <= 0) return;
    // The box of the points known before grows by the ring's and stays known: an outline's box
    // is there when it is built, not found by a walk of its millions of vectors.
    bool boxed = c->boxKind == 1 && c->boxStamp == c->stamp && c->boxEdits == gVectorEdits;
    BoxValue box = c->box;
    for (int i = 0; i < n; ++i) {
        const PointValue a = points[i], b = points[i + 1 < n ? i + 1 : 0];
        GVector* slot = ReservedVector(c);
        if (!slot) {
            // The heap vector is not counted into the box here, so the box is given up for the
            // whole ring.
            boxed = false;
            AddGVector(graph, a.x, a.y, b.x, b.y, id);
            continue;
        }
        Link(c, VectorRecord(slot, a.x, a.y, b.x, b.y, id));
        // The order of the kept box's walk: start, then end.
        for (const PointValue p : {a, b}) {
            box.min.x = std::min(box.min.x, p.x);
            box.min.y = std::min(box.min.y, p.y);
            box.max.x = std::max(box.max.x, p.x);
            box.max.y = std::max(box.max.y, p.y);
        }
    }
    if (boxed) {
        c->box = box;
        // Renewed last, because every Link above made a new stamp. boxEdits needs no change, as it
        // was equal to the edit count when the loop began.
        c->boxStamp = c->stamp;
    }
}

Graph* NewGVectorPts(PointValue start, PointValue end)
{
    return NewGVector(start.x, start.y, end.x, end.y, nullptr);
}

Graph* NewGPolygon() { return NewPolygonRecord(kGPolygon, 4, nullptr); }

Graph* NewGPolygonN(int capacity, EnumSym id) { return NewPolygonRecord(kGPolygon, capacity, id); }

Graph* NewGRect(double x, double y, double width, double height, EnumSym id)
{
    GPolygon* p = NewPolygonRecord(kGPolygon, 4, id);
    SetRectPoints(p, x, y, width, height);
    return p;
}

Graph* NewGRect(double x, double y, double width, double height)
{
    return NewGRect(x, y, width, height, nullptr);
}

Graph* AddGRect(Graph* graph, double x, double y, double width, double height, EnumSym id)
{
    return Appended(graph, NewGRect(x, y, width, height, id));
}

Graph* NewGArc(double cx, double cy, double radius, double start, double end, EnumSym id)
{
    auto* a = Alloc<GArc>(kGArc, id);
    LineDefaults(a);
    a->centre = PointValue {cx, cy};
    a->radius = radius;
    // After this the end may be the smaller angle: 1.5 pi to 2.5 pi is stored as 1.5 pi and 0.5
    // pi, an arc that passes through 0.
    a->start = NormGraphAngle(start);
    a->end = NormGraphAngle(end);
    return a;
}

Graph* AddGArc(Graph* graph, double cx, double cy, double radius, double start, double end,
               EnumSym id)
{
    return Appended(graph, NewGArc(cx, cy, radius, start, end, id));
}

Graph* NewGArc2(double cx, double cy, double rx, double ry, double start, double end, EnumSym id)
{
    auto* a = Alloc<GArc2>(kGArc2, id);
    LineDefaults(a);
    a->fillColor = MakeRgbKind(RgbKindNone);
    a->centre = PointValue {cx, cy};
    a->radius1 = rx;
    a->radius2 = ry;
    a->start = NormGraphAngle(start);
    a->end = NormGraphAngle(end);
    return a;
}

Graph* AddGArc2(Graph* graph, double cx, double cy, double rx, double ry, double start, double end,
                EnumSym id)
{
    return Appended(graph, NewGArc2(cx, cy, rx, ry, start, end, id));
}

Graph* NewGCircle(double cx, double cy, double radius, EnumSym id)
{
    auto* c = Alloc<GCircle>(kGCircle, id);
    LineDefaults(c);
    c->fillColor = MakeRgbKind(RgbKindNone);
    c->centre = PointValue {cx, cy};
    c->radius = radius;
    return c;
}

Graph* AddGCircle(Graph* graph, double cx, double cy, double radius, EnumSym id)
{
    return Appended(graph, NewGCircle(cx, cy, radius, id));
}

Graph* NewGText(PointValue position, double height, FontWord font, const char* text)
{
    auto* t = Alloc<GText>(kGText);
    // Null becomes an empty string, so a reader of a new node need not expect a null text.
    t->text = CopyStr(text ? text : "");
    t->position = position;
    t->height = height;
    t->font = font;
    t->lineColor = MakeRgbKind(RgbKindForeground);
    return t;
}

Graph* AddGText(Graph* graph, double height, const char* text, double x, double y, int face,
                int bold, int italic, EnumSym id)
{
    Graph* t = NewGText(PointValue {x, y}, height, MakeFont(face, bold, italic), text);
    // NewGText takes no id, so it is set here before the node is linked.
    t->id = id;
    return Appended(graph, t);
}

Graph* NewGShade(int shadeFlag, int shadeColorIndex)
{
    // The record was sized for kGShade, which makes this cast valid; a shade is a polygon with a
    // few more fields.
    auto* s = static_cast<GShade*>(NewPolygonRecord(kGShade, 4, nullptr));
    s->shadeColor = GetIndexColor(shadeColorIndex);
    // Only the lowest bit counts, so a flag of 2 means off.
    s->flags = shadeFlag & 1;
    return s;
}

Graph* NewGShadeRect(int shadeFlag, int shadeColorIndex, double x, double y, double width,
                     double height)
{
    Graph* s = NewGShade(shadeFlag, shadeColorIndex);
    SetRectPoints(static_cast<GPolygon*>(s), x, y, width, height);
    return s;
}

Graph* NewGFrame(PointValue position, double width, double height, int bevel, int colorIndex)
{
    auto* f = Alloc<GFrame>(kGFrame);
    f->bevel = bevel;
    // Set explicitly, since a zero-filled frame would start out hidden.
    f->shown = 1;
    f->position = position;
    f->width = width;
    f->height = height;
    f->color1 = MakeRgbKind(RgbKindNone);
    f->color2 = GetIndexColor(colorIndex);
    return f;
}

Graph* NewGPxline(int capacity, EnumSym id)
{
    auto* p = Alloc<GPxline>(kGPxline, id);
    LineDefaults(p);
    // At least one entry, so that the array is never asked for with size 0.
    if (capacity < 1) capacity = 1;
    p->capacity = capacity;
    p->entries = static_cast<PxlineEntry*>(calloc(capacity, sizeof(PxlineEntry)));
    return p;
}

// A pixmap known by name. Its picture is requested at once through LoadPicture and fetched by that
// name again whenever the bitmap is wanted.
Graph* NewGPixmap(double x, double y, double width, double height, const char* name, EnumSym id,
                  int copyMode, int naturalSize)
{
    auto* p = Alloc<GPixmap>(kGPixmap, id);
    p->name = CopyStr(name);
    p->position = PointValue {x, y};
    p->width = width;
    p->height = height;
    p->flags = (copyMode ? kGPixmapCopyMode : 0) | (naturalSize ? kGPixmapNaturalSize : 0);
    // Comes after the name is set, since that is all it works from.
    LoadGPixmapPicture(p);
    return p;
}

Graph* AddGPixmap(Graph* graph, double x, double y, double width, double height, const char* name,
                  EnumSym id, int copyMode, int naturalSize)
{
    return Appended(graph, NewGPixmap(x, y, width, height, name, id, copyMode, naturalSize));
}

// A pixmap that carries its own bitmap handle. The name stays null, and that is how
// GetGPixmapBitmap tells the two sorts apart.
Graph* NewGPixmapDIB(double x, double y, double width, double height, DibHandle bitmap, EnumSym id,
                     int copyMode, int naturalSize)
{
    auto* p = Alloc<GPixmap>(kGPixmap, id);
    p->bitmap = bitmap;
    p->position = PointValue {x, y};
    p->width = width;
    p->height = height;
    p->flags = (copyMode ? kGPixmapCopyMode : 0) | (naturalSize ? kGPixmapNaturalSize : 0);
    return p;
}

Graph* AddGPixmapDIB(Graph* graph, double x, double y, double width, double height,
                     DibHandle bitmap, EnumSym id, int copyMode, int naturalSize)
{
    return Appended(graph, NewGPixmapDIB(x, y, width, height, bitmap, id, copyMode, naturalSize));
}

// Starts without a text; PutGEText supplies it.
Graph* NewGEText(double x, double y, EnumSym id)
{
    auto* e = Alloc<GEText>(kGEText, id);
    e->position = PointValue {x, y};
    e->lineColor = MakeRgbKind(RgbKindForeground);
    return e;
}

Graph* AddGEText(Graph* graph, double x, double y, EnumSym id)
{
    return Appended(graph, NewGEText(x, y, id));
}

Graph* NewGCpline(int capacity, int divisor, EnumSym id)
{
    auto* c = Alloc<GCpline>(kGCpline, id);
    LineDefaults(c);
    if (capacity < 1) capacity = 1;
    c->capacity = capacity;
    c->divisor = divisor;
    c->words = static_cast<uint32_t*>(calloc(capacity, sizeof(uint32_t)));
    return c;
}

Graph* NewGRText(double angle, double height, const char* text, double x, double y, int face,
                 int bold, int italic, EnumSym id)
{
    auto* t = Alloc<GRText>(kGRText, id);
    t->text = CopyStr(text ? text : "");
    t->position = PointValue {x, y};
    t->angle = angle;
    t->height = height;
    t->font = MakeFont(face, bold, italic);
    t->lineColor = MakeRgbKind(RgbKindForeground);
    return t;
}

Graph* AddGRText(Graph* graph, double angle, double height, const char* text, double x, double y,
                 int face, int bold, int italic, EnumSym id)
{
    return Appended(graph, NewGRText(angle, height, text, x, y, face, bold, italic, id));
}

Graph* NewGPoint(double x, double y, EnumSym id)
{
    auto* p = Alloc<GPoint>(kGPoint, id);
    p->position = PointValue {x, y};
    p->lineColor = MakeRgbKind(RgbKindForeground);
    return p;
}

Graph* AddGPoint(Graph* graph, double x, double y, EnumSym id)
{
    return Appended(graph, NewGPoint(x, y, id));
}

// Unlike NewGText and NewGRText it takes no height, but a box and a layout number.
Graph* NewGFText(double angle, int layout, RectValue box, const char* text, double x, double y,
                 int face, int bold, int italic, EnumSym id)
{
    auto* t = Alloc<GFText>(kGFText, id);
    t->text = CopyStr(text ? text : "");
    t->position = PointValue {x, y};
    t->angle = angle;
    t->layout = layout;
    t->font = MakeFont(face, bold, italic);
    t->box = box;
    t->lineColor = MakeRgbKind(RgbKindForeground);
    return t;
}

Graph* AddGFText(Graph* graph, double angle, int layout, RectValue box, const char* text, double x,
                 double y, int face, int bold, int italic, EnumSym id)
{
    return Appended(graph, NewGFText(angle, layout, box, text, x, y, face, bold, italic, id));
}

Graph* NewGEllipse(double cx, double cy, double rx, double ry, double rotation, EnumSym id)
{
    auto* e = Alloc<GEllipse>(kGEllipse, id);
    LineDefaults(e);
    e->fillColor = MakeRgbKind(RgbKindNone);
    e->centre = PointValue {cx, cy};
    e->rx = rx;
    e->ry = ry;
    e->rotation = rotation;
    return e;
}

Graph* AddGEllipse(Graph* graph, double cx, double cy, double rx, double ry, double rotation,
                   EnumSym id)
{
    return Appended(graph, NewGEllipse(cx, cy, rx, ry, rotation, id));
}

Graph* NewGEArc(double cx, double cy, double rx, double ry, double rotation, double start,
                double end, EnumSym id)
{
    auto* e = Alloc<GEArc>(kGEArc, id);
    LineDefaults(e);
    e->centre = PointValue {cx, cy};
    e->rx = rx;
    e->ry = ry;
    e->rotation = rotation;
    // The angles are stored as given, while NewGArc and NewGArc2 normalise theirs.
    e->start = start;
    e->end = end;
    return e;
}

Graph* AddGEArc(Graph* graph, double cx, double cy, double rx, double ry, double rotation,
                double start, double end, EnumSym id)
{
    return Appended(graph, NewGEArc(cx, cy, rx, ry, rotation, start, end, id));
}

Graph* NewGDwg(void* block)
{
    auto* d = Alloc<GDwg>(kGDwg);
    // Only the pointer is kept; nothing is copied from the block.
    d->block = block;
    return d;
}

Graph* AddGDwg(Graph* graph, void* block) { return Appended(graph, NewGDwg(block)); }

Graph* NewGraphNodeOfKind(int kind)
{
    // An unknown kind becomes kGEmpty. Only the head is filled in: colours, arrays and texts stay
    // zero for the caller to set.
    if (kind < 0 || kind >= kGraphKindCount) kind = kGEmpty;
    return Alloc<Graph>(kind);
}

// ---- Element adders ----

void AddGPolygonPoint(Graph* polygon, PointValue p)
{
    // Takes kGPolygon alone; a shade has its own adder, because the kind has to match exactly.
    if (auto* poly = As<GPolygon>(polygon, kGPolygon)) AddPoint(poly, p);
}

void AddGShadePoint(Graph* shade, PointValue p)
{
    if (auto* s = As<GShade>(shade, kGShade)) AddPoint(s, p);
}

void AddGShadePointXY(Graph* shade, double x, double y)
{
    AddGShadePoint(shade, PointValue {x, y});
}

void AddGPxlinePoint(Graph* pxline, PointValue p, int pen)
{
    auto* px = As<GPxline>(pxline, kGPxline);
    if (!px) return;
    if (px->count >= px->capacity) {
        // Doubles like the polygon's array, but with an int capacity and no upper limit.
        int capacity = px->capacity > 0 ? px->capacity * 2 : 4;
        auto* entries =
            static_cast<PxlineEntry*>(realloc(px->entries, capacity * sizeof(PxlineEntry)));
        // Without memory the point is dropped and the old array stays in place.
        if (!entries) return;
        px->entries = entries;
        px->capacity = capacity;
    }
    px->entries[px->count++] = PxlineEntry {pen != 0, p};
}

// Packs a point into one word: bit 0 is set when drawFlag is 0, bits 1 to 15 hold x and bits 16 to
// 30 hold y.
void AddGCplinePoint(Graph* cpline, int x, int y, int drawFlag)
{
    auto* c = As<GCpline>(cpline, kGCpline);
    if (!c) return;
    if (c->count >= c->capacity) {
        int capacity = c->capacity > 0 ? c->capacity * 2 : 4;
        auto* words = static_cast<uint32_t*>(realloc(c->words, capacity * sizeof(uint32_t)));
        if (!words) return;
        // realloc leaves the added part undefined, while the array made by NewGCpline began
        // zeroed.
        memset(words + c->capacity, 0, (capacity - c->capacity) * sizeof(uint32_t));
        c->words = words;
        c->capacity = capacity;
    }
    // For x 5, y 3 and drawFlag 0 this is 10 | 0x30000 | 1 = 0x3000b. Only the low 15 bits of a
    // coordinate survive, so -1 is stored as 0x7fff.
    uint32_t word = ((static_cast<uint32_t>(x) & 0x7fff) << 1) |
                    ((static_cast<uint32_t>(y) & 0x7fff) << 16) | (drawFlag == 0 ? 1u : 0u);
    c->words[c->count++] = word;
}

// ---- Accessors ----

PointValue GetGVectorPoint(const Graph* node, int index)
{
    const auto* v = As<GVector>(node, kGVector);
    if (!v) return PointValue {0, 0};
    if (index != 0 && index != 1) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return PointValue {0, 0};
    }
    // Index 0 is the start and 1 the end; anything else was reported above and answered with the
    // origin.
    return index == 0 ? v->start : v->end;
}

void PutGVectorPoint(Graph* node, int index, PointValue p)
{
    auto* v = As<GVector>(node, kGVector);
    if (!v) return;
    if (index != 0 && index != 1) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return;
    }
    (index == 0 ? v->start : v->end) = p;
    // A vector does not know its collection, so the shared count is raised and all kept boxes are
    // distrusted.
    ++gVectorEdits;
}

void PutGVectorPointById(Graph* graph, EnumSym id, int index, PointValue p)
{
    // An id that is not found is ignored without a report; the other ById setters do the same.
    if (Graph* node = FindGraphById(graph, id)) PutGVectorPoint(node, index, p);
}

// Reads polygons only, whereas PutGPolygonPoint below writes to shades too.
PointValue GetGPolygonPoint(const Graph* node, int index)
{
    const auto* p = As<GPolygon>(node, kGPolygon);
    if (!p) return PointValue {0, 0};
    if (index < 0 || index >= p->count) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return PointValue {0, 0};
    }
    return p->points[index];
}

void PutGPolygonPoint(Graph* node, int index, PointValue p)
{
    GPolygon* poly = AsPolygonOrShade(node);
    if (!poly) {
        ZR_ERROR("ASSERT", "call inconsitency");
        return;
    }
    if (index < 0 || index >= poly->count) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return;
    }
    poly->points[index] = p;
}

void PutGRect(Graph* node, double x, double y, double width, double height)
{
    // Any other kind is left alone without a report.
    GPolygon* p = AsPolygonOrShade(node);
    if (!p) return;
    // A polygon of fewer points takes the missing corners.
    while (p->count < 4)
        if (GrowPoints(p))
            p->points[p->count++] = PointValue {0, 0};
        else
            return;
    // Replaces the first four points in the order SetRectPoints uses; any points after them stay.
    PointValue corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    for (int i = 0; i < 4; ++i) p->points[i] = corners[i];
}

void PutGRectWidth(Graph* node, double width)
{
    auto* p = As<GPolygon>(node, kGPolygon);
    if (!p) return;
    if (p->count < 4) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return;
    }
    // Point 0 is the fixed corner and points 1 and 2 follow: with x 10 and width 5 both move to
    // 15. This holds only for corners in the order of SetRectPoints.
    double x0 = p->points[0].x;
    p->points[1].x = x0 + width;
    p->points[2].x = x0 + width;
}

void PutGRectHeight(Graph* node, double height)
{
    auto* p = As<GPolygon>(node, kGPolygon);
    if (!p) return;
    if (p->count < 4) {
        ZR_ERROR("ASSERT", "index out of bounds");
        return;
    }
    // The same for the other direction, where points 2 and 3 follow point 0.
    double y0 = p->points[0].y;
    p->points[2].y = y0 + height;
    p->points[3].y = y0 + height;
}

Graph* PutGArcRadius(Graph* node, double radius)
{
    if (auto* a = As<GArc>(node, kGArc)) a->radius = radius;
    return node;
}

Graph* PutGArcRadiusById(Graph* graph, EnumSym id, double radius)
{
    Graph* node = FindGraphById(graph, id);
    // Null tells the caller that no node has this id.
    return node ? PutGArcRadius(node, radius) : nullptr;
}

void PutGArcStartById(Graph* graph, EnumSym id, double angle)
{
    // The angle is stored as given, without the normalising that NewGArc does.
    if (auto* a = FindKind<GArc>(graph, id, kGArc)) a->start = angle;
}

void PutGArcEndById(Graph* graph, EnumSym id, double angle)
{
    if (auto* a = FindKind<GArc>(graph, id, kGArc)) a->end = angle;
}

// Returns the node's own string, not a copy, or null for another kind.
const char* GetGText(const Graph* node)
{
    const auto* t = As<GText>(node, kGText);
    return t ? t->text : nullptr;
}

void PutGTextString(Graph* node, const char* text)
{
    if (auto* t = As<GText>(node, kGText)) ReplaceStr(&t->text, text ? text : "");
}

void PutGTextStringById(Graph* graph, EnumSym id, const char* text)
{
    if (Graph* node = FindGraphById(graph, id)) PutGTextString(node, text);
}

double GetGTextHeight(const Graph* node)
{
    const auto* t = As<GText>(node, kGText);
    return t ? t->height : 0.0;
}

void PutGTextHeight(Graph* node, double height)
{
    if (auto* t = As<GText>(node, kGText)) t->height = height;
}

void PutGTextHeightById(Graph* graph, EnumSym id, double height)
{
    if (Graph* node = FindGraphById(graph, id)) PutGTextHeight(node, height);
}

PointValue GetGTextPos(const Graph* node)
{
    const auto* t = As<GText>(node, kGText);
    return t ? t->position : PointValue {0, 0};
}

void PutGTextPos(Graph* node, PointValue p)
{
    if (auto* t = As<GText>(node, kGText)) t->position = p;
}

void PutGTextMeasured(Graph* node, int flag)
{
    // The cast is unchecked, so the node must be a GText and not null.
    auto* t = static_cast<GText*>(node);
    // Clears the bit and sets it again from the flag's lowest bit, leaving the other flags
    // untouched.
    t->flags = (t->flags & ~uint32_t(kGTextMeasured)) | ((flag & 1) ? kGTextMeasured : 0);
}

void PutGTextJustified(Graph* node, int flag)
{
    auto* t = static_cast<GText*>(node);
    t->flags = (t->flags & ~uint32_t(kGTextJustified)) | ((flag & 1) ? kGTextJustified : 0);
}

void PutGRTextPos(Graph* node, PointValue p)
{
    if (auto* t = As<GRText>(node, kGRText)) t->position = p;
}

void PutGRTextJustified(Graph* node, int flag)
{
    // Needs a GRText, as the kind is not checked; only bit 0 of the flags changes.
    auto* t = static_cast<GRText*>(node);
    t->flags = (t->flags & ~1u) | (flag & 1);
}

void PutGEText(Graph* node, const char* text)
{
    // Needs a GEText. A null text is passed on as null here, not turned into an empty string as in
    // PutGTextString.
    ReplaceStr(&static_cast<GEText*>(node)->text, text);
}

void PutGETextFlag(Graph* node, int flag)
{
    auto* e = static_cast<GEText*>(node);
    e->flags = (e->flags & ~1u) | (flag & 1);
}

void PutGFrameRect(Graph* node, PointValue position, double width, double height)
{
    // This and the other frame setters do not check the kind, so the node, or the id in their ById
    // forms, must belong to a GFrame.
    auto* f = static_cast<GFrame*>(node);
    f->position = position;
    f->width = width;
    f->height = height;
}

void PutGFrameRectById(Graph* graph, EnumSym id, PointValue position, double width, double height)
{
    if (Graph* node = FindGraphById(graph, id)) PutGFrameRect(node, position, width, height);
}

void PutGFrameWidth(Graph* node, double width) { static_cast<GFrame*>(node)->width = width; }

void PutGFrameWidthById(Graph* graph, EnumSym id, double width)
{
    if (Graph* node = FindGraphById(graph, id)) PutGFrameWidth(node, width);
}

void PutGFrameHeight(Graph* node, double height) { static_cast<GFrame*>(node)->height = height; }

void PutGFrameHeightById(Graph* graph, EnumSym id, double height)
{
    if (Graph* node = FindGraphById(graph, id)) PutGFrameHeight(node, height);
}

void PutGFrameBevel(Graph* node, int bevel) { static_cast<GFrame*>(node)->bevel = bevel; }

void PutGFrameBevelById(Graph* graph, EnumSym id, int bevel)
{
    if (Graph* node = FindGraphById(graph, id)) PutGFrameBevel(node, bevel);
}

int GetGFrameBevelById(Graph* graph, EnumSym id)
{
    Graph* node = FindGraphById(graph, id);
    // Answers 0 for an unknown id too, so 0 does not prove that the frame exists.
    return node ? static_cast<GFrame*>(node)->bevel : 0;
}

void PutGFrameShown(Graph* node, int shown) { static_cast<GFrame*>(node)->shown = shown; }

void PutGFrameShownById(Graph* graph, EnumSym id, int shown)
{
    if (Graph* node = FindGraphById(graph, id)) PutGFrameShown(node, shown);
}

int GetGFrameShownById(Graph* graph, EnumSym id)
{
    Graph* node = FindGraphById(graph, id);
    return node ? static_cast<GFrame*>(node)->shown : 0;
}

int GetGCplineCount(const Graph* node)
{
    const auto* c = As<GCpline>(node, kGCpline);
    return c ? c->count : 0;
}

int GetGCplineDivisor(const Graph* node)
{
    const auto* c = As<GCpline>(node, kGCpline);
    return c ? c->divisor : 0;
}

// Gives the node's own array, which a later AddGCplinePoint may move. For another kind the outputs
// are left untouched, so the caller should set them beforehand; either may be null.
void GetGCplinePoints(const Graph* node, const uint32_t** words, int* count)
{
    const auto* c = As<GCpline>(node, kGCpline);
    if (!c) return;
    if (words) *words = c->words;
    if (count) *count = c->count;
}

// ---- Pictures ----

void LoadGPixmapPicture(Graph* node)
{
    auto* p = static_cast<GPixmap*>(node);
    // A pixmap made from a bitmap has no name and nothing to load.
    if (p->name) LoadPicture(p->name, 0);
}

DibHandle GetGPixmapBitmap(const Graph* node)
{
    const auto* p = static_cast<const GPixmap*>(node);
    // A name wins over a handle, and the picture is looked up by it on each call.
    return p->name ? GetPicture(p->name, 1) : p->bitmap;
}

// ---- Graphic paths ----

namespace {

// The pen of the path under construction: where the current subpath began, where the pen stands
// and which way it was heading. It is kept outside the node, so it does not return when an older
// path is taken up again.
struct GPathState {
    PointValue subStart {0, 0};
    PointValue current {0, 0};
    double direction = 0;
    // While false, the next element other than a move first starts a subpath at the origin.
    bool subOpen = false;
};

GPathState gPath;
// The attributes for the next element. The flags say which of the fields count.
GPathAttr gAttr;

bool SameXY(PointValue a, PointValue b)
{
    return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps;
}

// For two equal points atan2 answers 0, so callers that care about direction test for that first.
double DirectionTo(PointValue a, PointValue b)
{
    return NormGraphAngle(std::atan2(b.y - a.y, b.x - a.x));
}

// Adds one element and moves the pen to its end. Null means nothing was added for this end. The
// returned pointer holds only until a later element makes the array grow.
GPathElem* AppendGPathElem(Graph* node, int type, PointValue end)
{
    auto* path = static_cast<GPath*>(node);
    if (!gPath.subOpen && type != kGPathMove) {
        // GPathMoveTo comes back here with a move, which skips this branch, so the recursion is
        // one level deep.
        GPathMoveTo(node, PointValue {0, 0});
        // The implied move already stands at the origin, so an element ending there has nothing to
        // add.
        if (SameXY(end, PointValue {0, 0})) return nullptr;
    }
    // Grows one element early: a capacity of 4 becomes 8 when the fourth element is added.
    if (path->count + 1 >= path->capacity && path->capacity < kGraphMaxPoints) {
        int capacity = path->capacity ? path->capacity * 2 : 4;
        if (capacity > kGraphMaxPoints) capacity = kGraphMaxPoints;
        GPathElem* elems = NewGPathElems(capacity);
        if (!elems) return nullptr;
        // The old elements are copied before their array is released, and the path changes only
        // after the new array was obtained.
        if (path->count) memcpy(elems, path->elems, path->count * sizeof(GPathElem));
        FreeGPathElems(path->elems);
        path->elems = elems;
        path->capacity = static_cast<uint16_t>(capacity);
    }
    // Only a path at kGraphMaxPoints gets here, since a smaller one grew above.
    if (path->count >= path->capacity) {
        ZR_ERROR("ERROR", "graph point array full (%d points)", kGraphMaxPoints);
        return nullptr;
    }
    GPathElem* elem = &path->elems[path->count++];
    *elem = GPathElem {type, end, 0, 0, 0, 0};
    // An element that ends where it starts closes nothing, even at the subpath start.
    bool moved = !SameXY(end, gPath.current);
    gPath.current = end;
    // Coming back to the subpath's start closes it. EndGPath then adds no closing line, and
    // further drawing needs a new move or starts from the origin.
    if (path->detectClose && type != kGPathMove && moved && SameXY(end, gPath.subStart))
        gPath.subOpen = false;
    return elem;
}

void AddGPathArcStartDir(Graph* path, double theta, PointValue end)
{
    PointValue centre;
    double radius, alpha, sweep;
    // Worked out before the element is added, because that moves the pen from the arc's start to
    // its end.
    GetTangentArc(gPath.current, end, theta, &centre, &radius, &alpha, &sweep);
    // Travel is at right angles to the radius, ahead of it when counter-clockwise and behind it
    // when clockwise. An arc from angle 0 with sweep pi/2 ends at the top, heading along pi.
    gPath.direction = sweep > 0 ? NormGraphAngle(alpha + sweep + kPi / 2)
                                : NormGraphAngle(alpha + sweep - kPi / 2);
    // The element stores only its end and start direction; together with the previous end they
    // determine the circle.
    if (GPathElem* elem = AppendGPathElem(path, kGPathArc, end)) elem->startDir = theta;
}

// The arc that leaves the current point along theta with the given signed sweep and radius.
void AddGPathSweepArc(Graph* path, double theta, double sweep, double radius)
{
    // The angle at which the centre sees the current point: a quarter turn behind the heading when
    // counter-clockwise, ahead of it when clockwise.
    double beta = sweep > 0 ? theta - kPi / 2 : theta + kPi / 2;
    PointValue p = gPath.current;
    // From the pen to the centre, then out to the end. From (0, 0) with theta 0, sweep pi/2 and
    // radius 10, beta is -pi/2, the centre (0, 10) and the end (10, 10).
    PointValue end {p.x + radius * (std::cos(beta + kPi) + std::cos(beta + sweep)),
                    p.y + radius * (std::sin(beta + kPi) + std::sin(beta + sweep))};
    AddGPathArcStartDir(path, theta, end);
}

void AddGPathEArcTo(Graph* path, PointValue end, double theta, double rotation, double rx,
                    double ry)
{
    // Saved because the append below moves the pen, and the tangent computation still needs the
    // start.
    PointValue start = gPath.current;
    GPathElem* elem = AppendGPathElem(path, kGPathEArc, end);
    if (!elem) return;
    elem->startDir = theta;
    elem->rotation = rotation;
    elem->rx = rx;
    elem->ry = ry;
    // The direction of travel at the end, in drawing coordinates.
    PointValue centre;
    double t0, sweep;
    GetTangentEllipseArc(start, end, theta, rotation, rx, ry, &centre, &t0, &sweep);
    double t = t0 + sweep;
    // The derivative of (rx cos t, ry sin t), which points along counter-clockwise travel and is
    // therefore reversed for a negative sweep.
    PointValue d {-rx * std::sin(t), ry * std::cos(t)};
    if (sweep < 0) d = PointValue {-d.x, -d.y};
    double c = std::cos(rotation), s = std::sin(rotation);
    // Turns the tangent by the ellipse's rotation before taking its angle.
    gPath.direction = NormGraphAngle(std::atan2(s * d.x + c * d.y, c * d.x - s * d.y));
}

// Finds the end point from the directions of travel at both ends. The sign of phi chooses the way
// round: positive or about 0 is counter-clockwise, negative is clockwise.
void AddGPathEArcByDirs(Graph* path, double theta, double phi)
{
    const GPathAttr& a = gAttr;
    bool ccw = phi > 0 || std::fabs(phi) < kEps;
    double rho = a.rotation;
    // The two points are found in the ellipse's own axes, hence the rotation is taken off the
    // directions here and applied to the points below.
    PointValue s = EllipseTangentPoint(NormGraphAngle(theta - rho), a.radius, a.radius2);
    PointValue f = EllipseTangentPoint(NormGraphAngle(phi - rho), a.radius, a.radius2);
    if (!ccw) {
        // Clockwise travel has the same heading at the opposite point of the ellipse.
        s = PointValue {-s.x, -s.y};
        f = PointValue {-f.x, -f.y};
    }
    PointValue origin {0, 0};
    s = RotatePoint(s, origin, rho);
    f = RotatePoint(f, origin, rho);
    PointValue p = gPath.current;
    // Both points are relative to the centre, so their difference is the step from the pen. On a
    // circle of radius 10 with directions 0 and pi/2 they are (0, -10) and (10, 0), a step of (10,
    // 10).
    PointValue end {p.x - s.x + f.x, p.y - s.y + f.y};
    AddGPathEArcTo(path, end, theta, rho, a.radius, a.radius2);
}

// An angle seen from the centre of an axis-aligned ellipse as the ellipse's parameter.
double EllipseParam(double a, double rx, double ry)
{
    a = NormGraphAngle(a);
    // On the axes angle and parameter agree, and the tangent would run off to infinity at two of
    // them.
    for (double q : {0.0, kPi / 2, kPi, 3 * kPi / 2})
        if (std::fabs(a - q) < kEps) return a;
    // With rx 2 and ry 1, the angle pi/4 gives atan(2), about 1.107.
    double t = std::atan(std::tan(a) * rx / ry);
    // atan covers only the right half, so an angle in the left half needs a half turn more: 3 pi/4
    // gives -1.107 + pi, about 2.034.
    if (IsAngleInArc(a, kPi / 2, 3 * kPi / 2)) t += kPi;
    return NormGraphAngle(t);
}

}  // namespace

namespace {

// Before each array: its list (kElemLists for none) and room for the elements' alignment.
struct ElemsHead {
    size_t list;
    size_t unused;
};
constexpr size_t kElemLists = 9;  // 4, 8, ... 1024 elements
// Free arrays by size, each linked through its own first bytes. All threads share these lists, so
// they are touched only under gElemLock.
GPathElem* gElemLists[kElemLists];
std::atomic_flag gElemLock = ATOMIC_FLAG_INIT;

// Holds the spin lock for its scope. It must not be nested, as a second hold on the same thread
// would wait forever.
struct ElemHold {
    ElemHold()
    {
        while (gElemLock.test_and_set(std::memory_order_acquire)) { }
    }
    ~ElemHold() { gElemLock.clear(std::memory_order_release); }
};

// Valid only for arrays from NewGPathElems, which have this head in front of them.
ElemsHead* HeadOfElems(GPathElem* elems) { return reinterpret_cast<ElemsHead*>(elems) - 1; }

}  // namespace

// Returns a zeroed array with room for at least capacity elements, or null without memory. It must
// be released with FreeGPathElems, because the heap block begins at the head and not at the array.
GPathElem* NewGPathElems(int capacity)
{
    if (capacity < 1) capacity = 1;
    // The first size that fits: 5 elements take list 1 with 8, while 1025 pass all nine lists and
    // get a block of their own.
    size_t list = 0;
    while (list < kElemLists && (size_t(4) << list) < size_t(capacity)) list++;
    // The checking heap sees every array by itself.
    if (list < kElemLists && CurrentHeapMode() != HeapMode::Check) {
        const size_t bytes = (size_t(4) << list) * sizeof(GPathElem);
        GPathElem* elems = nullptr;
        {
            ElemHold hold;
            elems = gElemLists[list];
            // Takes the first free array off; its first bytes hold the address of the next.
            if (elems) gElemLists[list] = *reinterpret_cast<GPathElem**>(elems);
        }
        if (elems) {
            // Clears the link and the old elements, so a reused array looks like a new one. The
            // lock is already released by then.
            memset(elems, 0, bytes);
            return elems;
        }
        auto* head = static_cast<ElemsHead*>(calloc(1, sizeof(ElemsHead) + bytes));
        if (!head) return nullptr;
        // Written once. The head lies outside the elements, so it survives clearing and reuse and
        // tells FreeGPathElems where the array belongs.
        head->list = list;
        return reinterpret_cast<GPathElem*>(head + 1);
    }
    auto* head = static_cast<ElemsHead*>(
        calloc(1, sizeof(ElemsHead) + size_t(capacity) * sizeof(GPathElem)));
    if (!head) return nullptr;
    // Marks a block that goes straight back to the heap.
    head->list = kElemLists;
    return reinterpret_cast<GPathElem*>(head + 1);
}

void FreeGPathElems(GPathElem* elems)
{
    if (!elems) return;
    ElemsHead* head = HeadOfElems(elems);
    if (head->list >= kElemLists) {
        free(head);
        return;
    }
    // From here on the array is kept for reuse and not returned to the heap. The lock covers both
    // writes below, so no other thread sees a half-linked list.
    ElemHold hold;
    *reinterpret_cast<GPathElem**>(elems) = gElemLists[head->list];
    gElemLists[head->list] = elems;
}

// Makes an empty path and puts the shared pen at the origin, heading along 0 with no open subpath.
// A path still being drawn should be finished before this call.
Graph* NewGPath(double x, double y, int filled, EnumSym id)
{
    auto* p = Alloc<GPath>(kGPath, id);
    p->lineType = 1;
    p->lineWeight = 18;
    p->lineColor = MakeRgbKind(RgbKindForeground);
    p->fillColor = MakeRgbKind(RgbKindNone);
    p->location = PointValue {x, y};
    p->capacity = 4;
    p->elems = NewGPathElems(4);
    p->filled = static_cast<uint8_t>(filled);
    // Closing by return to the start is on until PutGPathDetectClose turns it off.
    p->detectClose = 1;
    gPath.current = PointValue {0, 0};
    gPath.direction = 0;
    gPath.subOpen = false;
    return p;
}

Graph* AddGPath(Graph* graph, double x, double y, int filled, EnumSym id)
{
    return Appended(graph, NewGPath(x, y, filled, id));
}

void PutGPathDetectClose(Graph* path, int flag)
{
    static_cast<GPath*>(path)->detectClose = flag & 1;
}

void GPathMoveTo(Graph* path, PointValue p)
{
    // Start and open flag are set before the append, which would otherwise see no open subpath and
    // call back here.
    gPath.subStart = p;
    gPath.subOpen = true;
    AppendGPathElem(path, kGPathMove, p);
}

void GPathMoveToXY(Graph* path, double x, double y) { GPathMoveTo(path, PointValue {x, y}); }

GPathElem* GPathLineTo(Graph* path, PointValue p)
{
    // A line of no length has no direction, so the previous heading is kept.
    if (!SameXY(p, gPath.current)) gPath.direction = DirectionTo(gPath.current, p);
    return AppendGPathElem(path, kGPathLine, p);
}

GPathElem* GPathLineToXY(Graph* path, double x, double y)
{
    return GPathLineTo(path, PointValue {x, y});
}

void EndGPath(Graph* path, int close)
{
    // A filled path is closed whatever the argument says. A subpath that has already closed itself
    // gets no second line.
    if (gPath.subOpen && (close || static_cast<GPath*>(path)->filled))
        GPathLineTo(path, gPath.subStart);
    gPath.subOpen = false;
}

void AddGPathLine(Graph* path)
{
    // At most two passes: if the attributes match nothing and hold no start direction, the current
    // heading is filled in and they are tried again. A length alone thus continues straight on.
    for (;;) {
        const GPathAttr& a = gAttr;
        // The flags are compared as a whole, so an attribute left over from an earlier element
        // prevents the match.
        if (a.flags == kGPathAttrEndPoint) {
            GPathLineTo(path, a.endPoint);
        } else if (a.flags == (kGPathAttrStartDir | kGPathAttrLength)) {
            // Set here because this branch bypasses GPathLineTo, which otherwise keeps the heading
            // up to date.
            gPath.direction = a.startDir;
            PointValue p = gPath.current;
            AppendGPathElem(path, kGPathLine,
                            PointValue {p.x + a.length * std::cos(a.startDir),
                                        p.y + a.length * std::sin(a.startDir)});
        } else if (a.flags & kGPathAttrStartDir) {
            // The start direction is already there, so another pass would change nothing.
            ZR_ERROR("ERROR", "AddGPathLine: unknown combination of attributes");
        } else {
            PutGPathAttrStartDirCurrent();
            continue;
        }
        return;
    }
}

void AddGPathArc(Graph* path)
{
    // Each known combination is reduced to a start direction and an end point. As with lines, a
    // missing start direction is filled in from the heading for one more try.
    for (;;) {
        const GPathAttr& a = gAttr;
        PointValue p = gPath.current;
        switch (a.flags) {
        case kGPathAttrEndPoint | kGPathAttrMidPoint: {
            PointValue centre;
            double radius, s, e;
            if (!GetArcFrom3Points(p, a.midPoint, a.endPoint, &centre, &radius, &s, &e)) {
                // Three points on one line: the circle through them is the line itself.
                GPathLineTo(path, a.endPoint);
                return;
            }
            double delta = DirectionTo(p, centre);
            // The start tangent is at right angles to the line towards the centre. From (0, 0)
            // through (1, 1) to (2, 0) the centre is (1, 0) and delta 0; the middle point lies
            // left of the chord, so the arc runs clockwise and starts along pi/2.
            double theta =
                IsPointLeftOfLine(a.midPoint, p, a.endPoint) ? delta + kPi / 2 : delta - kPi / 2;
            AddGPathArcStartDir(path, theta, a.endPoint);
            return;
        }
        case kGPathAttrEndPoint | kGPathAttrSweep:
            // An arc leaves its chord by half its sweep: a chord along pi/4 with a sweep of pi/2
            // starts along 0.
            AddGPathArcStartDir(path, DirectionTo(p, a.endPoint) - a.sweep / 2, a.endPoint);
            return;
        case kGPathAttrEndPoint | kGPathAttrStartDir:
            AddGPathArcStartDir(path, a.startDir, a.endPoint);
            return;
        case kGPathAttrEndPoint | kGPathAttrEndDir:
            // The chord's direction lies midway between the two tangents: with a chord along pi/4
            // and an end along pi/2, the start is 0.
            AddGPathArcStartDir(path, 2 * DirectionTo(p, a.endPoint) - a.endDir, a.endPoint);
            return;
        case kGPathAttrEndPoint | kGPathAttrRadius:
            AddGPathRadiusArcTo(path, a.endPoint.x, a.endPoint.y, a.radius);
            return;
        case kGPathAttrSweep | kGPathAttrStartDir | kGPathAttrRadius:
            AddGPathSweepArc(path, a.startDir, a.sweep, a.radius);
            return;
        case kGPathAttrSweep | kGPathAttrEndDir | kGPathAttrRadius:
            // The start direction is the end direction turned back by the sweep.
            AddGPathSweepArc(path, NormGraphAngle(a.endDir - a.sweep), a.sweep, a.radius);
            return;
        default:
            if (a.flags & kGPathAttrStartDir) {
                ZR_ERROR("ERROR", "AddGPathArc: unknown combination of attributes");
                return;
            }
            // Adds the missing flag, and the loop then tries the combination again.
            PutGPathAttrStartDirCurrent();
        }
    }
}

// Draws the arc of the given radius that spans at most a half circle; a negative radius makes it
// clockwise.
void AddGPathRadiusArcTo(Graph* path, double x, double y, double radius)
{
    PointValue end {x, y};
    bool clockwise = radius < 0;
    double r = std::fabs(radius);
    double gamma = DirectionTo(gPath.current, end);
    double h = GetDistance(gPath.current, end) / 2;
    double theta;
    // Half the chord equals the radius, a half circle. Tested before the error below, so that a
    // radius short by rounding alone is accepted.
    if (std::fabs(h - r) < kEps) {
        theta = clockwise ? gamma + kPi / 2 : gamma - kPi / 2;
    } else if (r < h) {
        ZR_ERROR("ERROR", "AddGPathRadiusArcTo: Radius (%f) less than wanted distance (%f)!", r, h);
        return;
    } else {
        // The start turns away from the chord by asin(h / r), half the sweep: with h 5 and r 10
        // that is pi/6.
        theta = clockwise ? gamma + std::asin(h / r) : gamma - std::asin(h / r);
    }
    AddGPathArcStartDir(path, theta, end);
}

void AddGPathEArc(Graph* path)
{
    // The shape of the ellipse, which three of the combinations below need complete.
    constexpr uint32_t kEllipse = kGPathAttrRotation | kGPathAttrRadius | kGPathAttrRadius2;
    for (;;) {
        const GPathAttr& a = gAttr;
        switch (a.flags) {
        case kEllipse | kGPathAttrStartDir | kGPathAttrSweep: {
            double sweep = a.sweep;
            if (std::fabs(sweep) < kEps || std::fabs(sweep - kTwoPi) < kEps) {
                AppendGPathElem(path, kGPathLine, gPath.current);
                return;
            }
            // Starting along pi/2 with sweep -pi/4 gives pi/4. The correction below makes it -7
            // pi/4, the same heading with the sign that means clockwise.
            double phi = NormGraphAngle(a.startDir) + sweep;
            // The sign of the end direction tells the way round: a clockwise arc that ends
            // heading along 0 ends at -2 pi, not at 0 (which reads as counter-clockwise).
            if (sweep < 0 && (phi > 0 || std::fabs(phi) < kEps)) phi -= kTwoPi;
            AddGPathEArcByDirs(path, a.startDir, phi);
            return;
        }
        case kEllipse | kGPathAttrStartDir | kGPathAttrEndDir:
            // The end direction is passed on with its sign, so a negative one asks for the
            // clockwise arc.
            AddGPathEArcByDirs(path, a.startDir, a.endDir);
            return;
        case kEllipse | kGPathAttrStartDir | kGPathAttrEndPoint:
            AddGPathEArcTo(path, a.endPoint, a.startDir, a.rotation, a.radius, a.radius2);
            return;
        case kGPathAttrRotation | kGPathAttrStartDir | kGPathAttrEndDir | kGPathAttrEndPoint: {
            double theta = a.startDir, phi = a.endDir;
            if (std::fabs(phi - NormGraphAngle(theta + kPi)) < kEps ||
                std::fabs(phi - NormGraphAngle(theta - kPi)) < kEps)
                ZR_ERROR("ERROR", "EArc indetermined: StartAng = EndAng +/- 180");
            else if (std::fabs(phi - theta) < kEps)
                ZR_ERROR("ERROR", "EArc indetermined: StartAng = EndAng");
            else
                ZR_ERROR("ERROR", "AddGPathEArcEndAng not done yet");
            return;
        }
        default:
            if (a.flags & kGPathAttrStartDir) {
                ZR_ERROR("ERROR", "AddGPathEArc: Unknown combination of attributes");
                return;
            }
            // Reached only without a start direction; the current heading stands in and the switch
            // runs again.
            PutGPathAttrStartDirCurrent();
        }
    }
}

// Approximates the ellipse by lines, adding no arc elements. The two direction attributes serve
// here as angles seen from the centre, and step is the parameter distance between points in
// radians.
void AddGPathEllipse(Graph* path, double rx, double ry, double step)
{
    const GPathAttr& a = gAttr;
    if (a.flags != (kGPathAttrStartDir | kGPathAttrEndDir)) {
        ZR_ERROR("ERROR", "AddGPathEllipse: unknown combination of attributes");
        return;
    }
    // Written this way round so that a NaN is refused along with 0 and negative steps, before the
    // division below.
    if (!(step > 0)) {
        ZR_ERROR("ERROR", "AddGPathEllipse: step %f not above 0", step);
        return;
    }
    // Both radii negative ask for clockwise; the signs are then dropped.
    bool clockwise = rx < 0 && ry < 0;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    double t0 = EllipseParam(a.startDir, rx, ry);
    double t1 = EllipseParam(a.endDir, rx, ry);
    // Always above 0: from 1.5 pi counter-clockwise to 0.5 pi it is pi, and equal angles give a
    // full turn.
    double sweep;
    if (!clockwise)
        sweep = t1 > t0 ? t1 - t0 : t1 + kTwoPi - t0;
    else
        sweep = t1 < t0 ? t0 - t1 : t0 + kTwoPi - t1;
    PointValue p = gPath.current;
    // Placed so that the current point is the ellipse's point at t0.
    PointValue centre {p.x - rx * std::cos(t0), p.y - ry * std::sin(t0)};
    // Whole steps only: a sweep of pi with step 1 gives 3, with points at 0, 1, 2 and 3.
    int n = static_cast<int>(sweep / step);
    for (int i = 0; i <= n; ++i) {
        double t = NormGraphAngle(clockwise ? t0 - i * step : t0 + i * step);
        GPathLineTo(path, PointValue {centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)});
    }
    // Covers what is left after the whole steps, so that the last point is exactly the end angle.
    if (std::fabs(sweep - n * step) >= kEps)
        GPathLineTo(path, PointValue {centre.x + rx * std::cos(t1), centre.y + ry * std::sin(t1)});
}

double GetGPathCurDir() { return gPath.direction; }

PointValue GetGPathCurPoint(double divisor)
{
    // A divisor of about 0 gives the origin instead of a division by it.
    if (std::fabs(divisor) < kEps) return PointValue {0, 0};
    return PointValue {gPath.current.x / divisor, gPath.current.y / divisor};
}

// Clears only the flags; the old values stay but are not read without them. The element functions
// leave the flags set and match them exactly, so this belongs before the attributes of each new
// element.
void ResetGPathAttr() { gAttr.flags = 0; }
// Points at the live set, so later Put calls show through it.
const GPathAttr* GetGPathAttr() { return &gAttr; }

// Like the other Put functions, stores the value and marks it as given; the order of the calls
// does not matter.
void PutGPathAttrEndPoint(double x, double y)
{
    gAttr.flags |= kGPathAttrEndPoint;
    gAttr.endPoint = PointValue {x, y};
}

void PutGPathAttrMidPoint(double x, double y)
{
    gAttr.flags |= kGPathAttrMidPoint;
    gAttr.midPoint = PointValue {x, y};
}

// The sign carries the way round, negative being clockwise.
void PutGPathAttrSweep(double angle)
{
    gAttr.flags |= kGPathAttrSweep;
    gAttr.sweep = angle;
}

void PutGPathAttrStartDir(double angle)
{
    gAttr.flags |= kGPathAttrStartDir;
    gAttr.startDir = angle;
}

// Takes the heading at the moment of the call. The element functions use it to supply a missing
// start direction.
void PutGPathAttrStartDirCurrent() { PutGPathAttrStartDir(gPath.direction); }

void PutGPathAttrEndDir(double angle)
{
    gAttr.flags |= kGPathAttrEndDir;
    gAttr.endDir = angle;
}

// The radius of an arc, or the first radius of an ellipse. For an arc given by end point and
// radius, a negative value means clockwise.
void PutGPathAttrRadius(double radius)
{
    gAttr.flags |= kGPathAttrRadius;
    gAttr.radius = radius;
}

void PutGPathAttrLength(double length)
{
    gAttr.flags |= kGPathAttrLength;
    gAttr.length = length;
}

void PutGPathAttrRotation(double angle)
{
    gAttr.flags |= kGPathAttrRotation;
    gAttr.rotation = angle;
}

void PutGPathAttrRadius2(double radius)
{
    gAttr.flags |= kGPathAttrRadius2;
    gAttr.radius2 = radius;
}
