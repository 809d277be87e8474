// Graph records in the binary stream. Kinds without a stored form (shade, gpixmap, etext, point,
// dwg) are logged and travel as empty nodes with their head, so that neither a save nor a load
// stops half-way on them.
#include "kernel/core/graph/save.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/kind.h"

ZR_SOURCE_NAME("kernel/core/graph/save");

namespace {

#define SIGNAL(text) IOSignalException((text), kZrSourceName, __LINE__)

// A report that must not unwind the save or load around it: the error log only.
void LogOnly(const char* text, int line)
{
    FILE* log = OpenErrorLog(kZrSourceName, line);
    if (!log) return;
    if (log != stdout && log != stderr) {
        fprintf(log, "%s\n", text);
        FClose(log);
    }
}

bool Failed() { return BinLastError() != nullptr; }

constexpr int kMaxGraphDepth = 1000;

// ---- Writing ----

void PutColor(rgb c)
{
    BinPutByte(static_cast<uint8_t>(GetRgbKind(c)));
    BinPutByte(static_cast<uint8_t>(GetRgbRed(c)));
    BinPutByte(static_cast<uint8_t>(GetRgbGreen(c)));
    BinPutByte(static_cast<uint8_t>(GetRgbBlue(c)));
}

void PutFont(FontWord f)
{
    BinPutShort(static_cast<int16_t>(GetFontFace(f)));
    BinPutBool(GetFontBold(f));
    BinPutBool(GetFontItalic(f));
}

void PutLine(int32_t lineType, rgb color, int32_t weight)
{
    BinPutByte(static_cast<uint8_t>(lineType));
    PutColor(color);
    BinPutInt(weight);
}

void PutHead(int kind, const Graph* node)
{
    BinPutByte(static_cast<uint8_t>(kind));
    BinPutByte(node ? node->visible : 1);
    BinPutInt(node ? node->layer2 : kNoLayer2);
    BinSaveSymbol(node ? node->id : nullptr);
}

// ---- Reading ----

struct Reader {
    int version;

    bool Old() const { return version < 308; }

    int Byte()
    {
        int c = BinGetByte();
        if (c < 0) {
            SIGNAL("EndOfFileError");
            return 0;
        }
        return c;
    }
    PointValue Point() { return Old() ? BinGetFloatPoint() : BinGetPoint(); }
    double Real() { return Old() ? BinGetFloat() : BinGetReal(); }
    rgb Color4()
    {
        int kind = Byte() & 7;
        int r = Byte(), g = Byte(), b = Byte();
        return static_cast<rgb>(r) | (static_cast<rgb>(g) << 8) | (static_cast<rgb>(b) << 16) |
               (static_cast<rgb>(kind) << 24);
    }
    rgb Color() { return version < 212 ? GetIndexColor(Byte()) : Color4(); }
    int32_t Weight() { return version >= 315 ? BinGetInt() : 18; }
    FontWord Font()
    {
        int face = static_cast<uint16_t>(BinGetShort());
        int bold = Byte();
        int italic = Byte();
        return MakeFont(face, bold, italic);
    }
    // A text that cannot be read is left empty, never null.
    char* Text()
    {
        int size = 64;
        char* buffer = new char[size];
        char* text = BinGetStr(&buffer, &size) ? CopyStr(buffer) : nullptr;
        delete[] buffer;
        if (!text) {
            SIGNAL("StrExpected (graph text)");
            text = CopyStr("");
        }
        return text;
    }
    // Whether n entries of at least minBytes each can still be in the stream.
    bool Fits(long n, long minBytes)
    {
        long length = BinFileLength();
        long at = BinTell();
        if (length < 0 || at < 0) return true;
        return n <= (length - at) / minBytes;
    }
};

template <class T> T* Make(int kind, const Graph& head)
{
    T* node = static_cast<T*>(NewGraphNodeOfKind(kind));
    node->visible = head.visible;
    node->layer2 = head.layer2;
    node->id = head.id;
    return node;
}

Graph* ReadPolygon(Reader& in, const Graph& head)
{
    auto* p = Make<GPolygon>(kGPolygon, head);
    int count = static_cast<uint16_t>(BinGetShort());
    int capacity = static_cast<uint16_t>(BinGetShort());
    p->lineType = in.Byte();
    p->lineColor = in.Color();
    p->lineWeight = in.Weight();
    p->fillColor = in.Color();
    int room = std::max(count, capacity);
    if (room > kGraphMaxPoints || !in.Fits(count, in.Old() ? 8 : 16)) {
        SIGNAL("bad polygon size (out of memory)");
        room = count = 0;
    }
    p->capacity = static_cast<uint16_t>(room);
    p->points = static_cast<PointValue*>(calloc(std::max(room, 1), sizeof(PointValue)));
    for (int i = 0; i < count && !Failed(); ++i) p->points[p->count++] = in.Point();
    return p;
}

Graph* ReadPath(Reader& in, const Graph& head)
{
    auto* p = Make<GPath>(kGPath, head);
    p->lineType = static_cast<uint32_t>(BinGetInt()) & 0xffffffu;
    p->lineWeight = in.Weight();
    p->location = BinGetPoint();
    int count = static_cast<uint16_t>(BinGetShort());
    int capacity = static_cast<uint16_t>(BinGetShort());
    p->filled = static_cast<uint8_t>(in.Byte());
    p->detectClose = in.Byte() ? 1 : 0;
    p->lineColor = in.Color4();
    p->fillColor = in.Color4();
    int elemBytes = in.version >= 482 ? 49 : 25;
    int room = std::max(count, capacity);
    if (room > kGraphMaxPoints || !in.Fits(count, elemBytes)) {
        SIGNAL("bad gpath size (out of memory)");
        room = count = 0;
    }
    p->capacity = static_cast<uint16_t>(room);
    p->elems = NewGPathElems(std::max(room, 1));
    for (int i = 0; i < count && !Failed(); ++i) {
        GPathElem& e = p->elems[p->count++];
        e.type = in.Byte();
        // Damaged element types are refused here rather than met by every drawing later.
        if (e.type > kGPathEArc) {
            SIGNAL("bad gpath element type");
            p->count--;
            break;
        }
        e.end = BinGetPoint();
        e.startDir = BinGetReal();
        if (in.version >= 482) {
            e.rotation = BinGetReal();
            e.rx = BinGetReal();
            e.ry = BinGetReal();
        }
    }
    return p;
}

// Pxline and cpline capacities are checked before any memory is taken.
bool CheckPolyPolySize(Reader& in, int32_t count, int32_t capacity, int entryBytes)
{
    if (count < 0 || capacity < count || capacity > 0xFFFFFF || !in.Fits(count, entryBytes)) {
        SIGNAL("bad poly-poly-line size (out of memory)");
        return false;
    }
    return true;
}

// The room taken for a stored capacity: the points are in the file, but the room beyond them
// is only a number, and a damaged one must not take hundreds of megabytes. Room past that
// bound shrinks to the points; the next added point grows it again.
int32_t PolyPolyRoom(int32_t count, int32_t capacity)
{
    return capacity > kGraphMaxPoints && capacity > count ? count : capacity;
}

Graph* ReadPxline(Reader& in, const Graph& head)
{
    auto* p = Make<GPxline>(kGPxline, head);
    int32_t count = BinGetInt();
    int32_t capacity = BinGetInt();
    p->lineType = in.Byte();
    p->lineColor = in.Color();
    p->lineWeight = in.Weight();
    if (!CheckPolyPolySize(in, count, capacity, in.Old() ? 9 : 17)) count = capacity = 0;
    capacity = PolyPolyRoom(count, capacity);
    p->capacity = capacity;
    p->entries = static_cast<PxlineEntry*>(calloc(std::max(capacity, 1), sizeof(PxlineEntry)));
    if (!p->entries) {
        SIGNAL("bad poly-poly-line size (out of memory)");
        p->capacity = 0;
        return p;
    }
    for (int i = 0; i < count && !Failed(); ++i) {
        PxlineEntry& e = p->entries[p->count++];
        e.pen = in.Byte();
        e.point = in.Point();
        if (e.pen > 1) {
            SIGNAL("bad pxline pen flag");
            p->count--;
            break;
        }
    }
    return p;
}

Graph* ReadCpline(Reader& in, const Graph& head)
{
    auto* c = Make<GCpline>(kGCpline, head);
    int32_t count = BinGetInt();
    int32_t capacity = BinGetInt();
    c->divisor = BinGetInt();
    c->lineType = in.Byte();
    c->lineColor = in.Color();
    c->lineWeight = in.Weight();
    if (!CheckPolyPolySize(in, count, capacity, 5)) count = capacity = 0;
    capacity = PolyPolyRoom(count, capacity);
    c->capacity = capacity;
    c->words = static_cast<uint32_t*>(calloc(std::max(capacity, 1), sizeof(uint32_t)));
    if (!c->words) {
        SIGNAL("bad poly-poly-line size (out of memory)");
        c->capacity = 0;
        return c;
    }
    for (int i = 0; i < count && !Failed(); ++i) {
        uint32_t stroke = in.Byte() ? 1u : 0u;
        uint32_t x = static_cast<uint16_t>(BinGetShort()) & 0x7fffu;
        uint32_t y = static_cast<uint16_t>(BinGetShort()) & 0x7fffu;
        c->words[c->count++] = stroke | (x << 1) | (y << 16);
    }
    return c;
}

}  // namespace

// ---- Writing ----

void BinSaveGraph(const Graph* graph, int version)
{
    BinPutByte(1);
    BinSaveGraphNode(graph, version);
    BinPutByte(2);
}

namespace {

// ---- One writer per stored kind: the body after the head ----

void SaveVector(const Graph* node, int)
{
    const auto* v = static_cast<const GVector*>(node);
    BinPutPoint(v->start);
    BinPutPoint(v->end);
    PutLine(v->lineType, v->lineColor, v->lineWeight);
}

void SavePolygon(const Graph* node, int)
{
    const auto* p = static_cast<const GPolygon*>(node);
    BinPutShort(static_cast<int16_t>(p->count));
    BinPutShort(static_cast<int16_t>(p->capacity));
    PutLine(p->lineType, p->lineColor, p->lineWeight);
    PutColor(p->fillColor);
    for (int i = 0; i < p->count; ++i) BinPutPoint(p->points[i]);
}

void SaveArc(const Graph* node, int)
{
    const auto* a = static_cast<const GArc*>(node);
    BinPutPoint(a->centre);
    BinPutReal(a->radius);
    BinPutReal(a->start);
    BinPutReal(a->end);
    PutLine(a->lineType, a->lineColor, a->lineWeight);
}

void SaveArc2(const Graph* node, int)
{
    const auto* a = static_cast<const GArc2*>(node);
    BinPutPoint(a->centre);
    BinPutReal(a->radius1);
    BinPutReal(a->radius2);
    BinPutReal(a->start);
    BinPutReal(a->end);
    PutLine(a->lineType, a->lineColor, a->lineWeight);
    PutColor(a->fillColor);
}

void SaveCircle(const Graph* node, int)
{
    const auto* c = static_cast<const GCircle*>(node);
    BinPutPoint(c->centre);
    BinPutReal(c->radius);
    PutLine(c->lineType, c->lineColor, c->lineWeight);
    PutColor(c->fillColor);
}

void SaveText(const Graph* node, int)
{
    const auto* t = static_cast<const GText*>(node);
    BinPutPoint(t->position);
    BinPutReal(t->height);
    PutFont(t->font);
    BinPutBool(t->flags & kGTextOpaque);
    BinPutBool(t->flags & kGTextJustified);
    PutColor(t->lineColor);
    BinPutStr(t->text);
    BinPutBool(t->flags & kGTextMeasured);
}

void SaveShadeCircle(const Graph* node, int)
{
    const auto* c = static_cast<const GShadeCircle*>(node);
    BinPutPoint(c->centre);
    BinPutReal(c->radius);
    BinPutBool(c->bevel);
    PutColor(c->color0);
    PutColor(c->color1);
}

void SaveFrame(const Graph* node, int)
{
    const auto* f = static_cast<const GFrame*>(node);
    BinPutPoint(f->position);
    BinPutReal(f->width);
    BinPutReal(f->height);
    BinPutBool(f->bevel);
    BinPutBool(f->shown);
    PutColor(f->color1);
    PutColor(f->color2);
}

void SaveCollection(const Graph* node, int version)
{
    const auto* c = static_cast<const GCollection*>(node);
    BinPutPoint(c->position);
    BinPutReal(c->rotation);
    BinPutReal(c->scale);
    BinPutByte(1);
    for (const Graph* child = c->first; child; child = child->next)
        BinSaveGraphNode(child, version);
    BinPutByte(2);
}

void SavePath(const Graph* node, int)
{
    const auto* p = static_cast<const GPath*>(node);
    BinPutInt(static_cast<int32_t>(p->lineType & 0xffffffu));
    BinPutInt(p->lineWeight);
    BinPutPoint(p->location);
    BinPutShort(static_cast<int16_t>(p->count));
    BinPutShort(static_cast<int16_t>(p->capacity));
    BinPutByte(p->filled);
    BinPutBool(p->detectClose);
    PutColor(p->lineColor);
    PutColor(p->fillColor);
    for (int i = 0; i < p->count; ++i) {
        const GPathElem& e = p->elems[i];
        BinPutByte(static_cast<uint8_t>(e.type));
        BinPutPoint(e.end);
        BinPutReal(e.startDir);
        BinPutReal(e.rotation);
        BinPutReal(e.rx);
        BinPutReal(e.ry);
    }
}

void SavePxline(const Graph* node, int)
{
    const auto* p = static_cast<const GPxline*>(node);
    BinPutInt(p->count);
    BinPutInt(p->capacity);
    PutLine(p->lineType, p->lineColor, p->lineWeight);
    for (int i = 0; i < p->count; ++i) {
        BinPutByte(static_cast<uint8_t>(p->entries[i].pen));
        BinPutPoint(p->entries[i].point);
    }
}

// An empty node is its head alone.
void SaveEmpty(const Graph*, int) { }

void SaveCpline(const Graph* node, int)
{
    const auto* c = static_cast<const GCpline*>(node);
    BinPutInt(c->count);
    BinPutInt(c->capacity);
    BinPutInt(c->divisor);
    PutLine(c->lineType, c->lineColor, c->lineWeight);
    for (int i = 0; i < c->count; ++i) {
        uint32_t w = c->words[i];
        int x = static_cast<int>((w >> 1) & 0x7fff), y = static_cast<int>((w >> 16) & 0x7fff);
        if (x & 0x4000) x -= 0x8000;
        if (y & 0x4000) y -= 0x8000;
        BinPutBool(w & 1);
        BinPutShort(static_cast<int16_t>(x));
        BinPutShort(static_cast<int16_t>(y));
    }
}

void SaveRText(const Graph* node, int)
{
    const auto* t = static_cast<const GRText*>(node);
    BinPutPoint(t->position);
    BinPutReal(t->angle);
    BinPutReal(t->height);
    PutFont(t->font);
    BinPutBool(t->flags & 1);
    PutColor(t->lineColor);
    BinPutStr(t->text);
}

void SaveFText(const Graph* node, int)
{
    const auto* t = static_cast<const GFText*>(node);
    BinPutPoint(t->position);
    BinPutReal(t->angle);
    BinPutInt(t->layout);
    BinPutRect(t->box);
    PutFont(t->font);
    PutColor(t->lineColor);
    BinPutStr(t->text);
}

void SaveEllipse(const Graph* node, int)
{
    const auto* e = static_cast<const GEllipse*>(node);
    BinPutPoint(e->centre);
    BinPutReal(e->rx);
    BinPutReal(e->ry);
    BinPutReal(e->rotation);
    PutLine(e->lineType, e->lineColor, e->lineWeight);
    PutColor(e->fillColor);
}

void SaveEArc(const Graph* node, int)
{
    const auto* e = static_cast<const GEArc*>(node);
    BinPutPoint(e->centre);
    BinPutReal(e->rx);
    BinPutReal(e->ry);
    BinPutReal(e->rotation);
    BinPutReal(e->start);
    BinPutReal(e->end);
    PutLine(e->lineType, e->lineColor, e->lineWeight);
}

using SaveFn = void (*)(const Graph* node, int version);

// Shades, pictures, encoded texts, points and dwg nodes have no stored form.
const GraphKindTable<SaveFn> kSavers = [] {
    GraphKindTable<SaveFn> t;
    t[kGVector] = SaveVector;
    t[kGPolygon] = SavePolygon;
    t[kGArc] = SaveArc;
    t[kGArc2] = SaveArc2;
    t[kGCircle] = SaveCircle;
    t[kGText] = SaveText;
    t[kGShadeCircle] = SaveShadeCircle;
    t[kGFrame] = SaveFrame;
    t[kGCollection] = SaveCollection;
    t[kGPath] = SavePath;
    t[kGPxline] = SavePxline;
    t[kGEmpty] = SaveEmpty;
    t[kGCpline] = SaveCpline;
    t[kGRText] = SaveRText;
    t[kGFText] = SaveFText;
    t[kGEllipse] = SaveEllipse;
    t[kGEArc] = SaveEArc;
    return t;
}();

}  // namespace

void BinSaveGraphNode(const Graph* node, int version)
{
    BinPutByte(1);
    if (!node) {
        PutHead(kGEmpty, nullptr);
        return;
    }
    SaveFn save = node->kind < kGraphKindCount ? kSavers[node->kind] : nullptr;
    if (!save) {
        LogOnly(node->kind == kGShade
                    ? "save shade nyi"
                    : "Ostravend has produced an error that should be logically impossible",
                __LINE__);
        PutHead(kGEmpty, node);
        return;
    }
    PutHead(node->kind, node);
    save(node, version);
}

// ---- Reading ----

namespace {

// ---- One reader per stored kind: the body after the head ----

Graph* ReadVector(Reader& in, const Graph& head)
{
    auto* v = Make<GVector>(kGVector, head);
    v->start = in.Point();
    v->end = in.Point();
    v->lineType = in.Byte();
    v->lineColor = in.Color();
    v->lineWeight = in.Weight();
    return v;
}

Graph* ReadArc(Reader& in, const Graph& head)
{
    auto* a = Make<GArc>(kGArc, head);
    a->centre = in.Point();
    a->radius = in.Real();
    a->start = in.Real();
    a->end = in.Real();
    a->lineType = in.Byte();
    a->lineColor = in.Color();
    a->lineWeight = in.Weight();
    return a;
}

Graph* ReadArc2(Reader& in, const Graph& head)
{
    auto* a = Make<GArc2>(kGArc2, head);
    a->centre = in.Point();
    a->radius1 = in.Real();
    a->radius2 = in.Real();
    a->start = in.Real();
    a->end = in.Real();
    a->lineType = in.Byte();
    a->lineColor = in.Color();
    a->lineWeight = in.Weight();
    a->fillColor = in.Color();
    return a;
}

Graph* ReadCircle(Reader& in, const Graph& head)
{
    auto* c = Make<GCircle>(kGCircle, head);
    c->centre = in.Point();
    c->radius = in.Real();
    c->lineType = in.Byte();
    c->lineColor = in.Color();
    c->lineWeight = in.Weight();
    c->fillColor = in.Color();
    return c;
}

Graph* ReadText(Reader& in, const Graph& head)
{
    auto* t = Make<GText>(kGText, head);
    t->position = in.Point();
    t->height = in.Real();
    t->font = in.Font();
    if (in.Byte()) t->flags |= kGTextOpaque;
    if (in.version >= 460 && in.Byte()) t->flags |= kGTextJustified;
    t->lineColor = in.Color();
    t->text = in.Text();
    if (in.version >= 228 && !Failed() && in.Byte()) t->flags |= kGTextMeasured;
    return t;
}

Graph* ReadShadeCircle(Reader& in, const Graph& head)
{
    auto* c = Make<GShadeCircle>(kGShadeCircle, head);
    c->centre = in.Point();
    c->radius = in.Real();
    c->bevel = in.Byte() ? 1 : 0;
    c->color0 = in.Color();
    c->color1 = in.Color();
    return c;
}

Graph* ReadFrame(Reader& in, const Graph& head)
{
    auto* f = Make<GFrame>(kGFrame, head);
    f->position = in.Point();
    f->width = in.Real();
    f->height = in.Real();
    f->bevel = in.Byte() ? 1 : 0;
    f->shown = in.version >= 466 ? (in.Byte() ? 1 : 0) : 1;
    f->color1 = in.Color();
    f->color2 = in.Color();
    return f;
}

// The children between their begin and end marks; damaged bytes must not nest collections
// deeper than the stack can walk.
Graph* ReadCollection(Reader& in, const Graph& head)
{
    auto* c = Make<GCollection>(kGCollection, head);
    c->position = BinGetPoint();
    c->rotation = BinGetReal();
    c->scale = BinGetReal();
    int tag = BinGetByte();
    if (tag != 1) {
        if (tag >= 0) BinUngetByte(tag);
        SIGNAL("Begin Collection expected");
        return c;
    }
    static int depth = 0;
    if (depth >= kMaxGraphDepth) {
        SIGNAL("Graph nested too deep");
        return c;
    }
    ++depth;
    while (!Failed()) {
        int next = BinPeekByte();
        if (next == 2) break;
        Graph* child = BinLoadGraphNode(in.version);
        if (!child) {
            SIGNAL(next < 0 ? "EndOfFileError" : "End Collection expected");
            break;
        }
        if (Failed()) {
            DeleteGraph(child);
            break;
        }
        AppendGraph(c, child);
    }
    --depth;
    if (!Failed()) {
        tag = BinGetByte();
        if (tag != 2) {
            if (tag >= 0) BinUngetByte(tag);
            SIGNAL("End Collection expected");
        }
    }
    return c;
}

Graph* ReadEmpty(Reader&, const Graph& head) { return Make<Graph>(kGEmpty, head); }

Graph* ReadRText(Reader& in, const Graph& head)
{
    auto* t = Make<GRText>(kGRText, head);
    t->position = in.Point();
    t->angle = in.Real();
    t->height = in.Real();
    t->font = in.Font();
    if (in.version >= 460 && in.Byte()) t->flags |= 1;
    t->lineColor = in.Color4();
    t->text = in.Text();
    return t;
}

Graph* ReadFText(Reader& in, const Graph& head)
{
    auto* t = Make<GFText>(kGFText, head);
    t->position = BinGetPoint();
    t->angle = BinGetReal();
    t->layout = BinGetInt();
    t->box = BinGetRect();
    t->font = in.Font();
    t->lineColor = in.Color4();
    t->text = in.Text();
    return t;
}

Graph* ReadEllipse(Reader& in, const Graph& head)
{
    auto* e = Make<GEllipse>(kGEllipse, head);
    e->centre = BinGetPoint();
    e->rx = BinGetReal();
    e->ry = BinGetReal();
    e->rotation = BinGetReal();
    e->lineType = in.Byte();
    e->lineColor = in.Color();
    e->lineWeight = in.Weight();
    e->fillColor = in.Color();
    return e;
}

// Before version 482 an elliptic arc kept only its colour.
Graph* ReadEArc(Reader& in, const Graph& head)
{
    auto* e = Make<GEArc>(kGEArc, head);
    e->centre = BinGetPoint();
    e->rx = BinGetReal();
    e->ry = BinGetReal();
    e->rotation = BinGetReal();
    e->start = BinGetReal();
    e->end = BinGetReal();
    if (in.version >= 482) {
        e->lineType = in.Byte();
        e->lineColor = in.Color();
        e->lineWeight = in.Weight();
    } else {
        e->lineColor = in.Color4();
    }
    return e;
}

using ReadFn = Graph* (*)(Reader& in, const Graph& head);

const GraphKindTable<ReadFn> kReaders = [] {
    GraphKindTable<ReadFn> t;
    t[kGVector] = ReadVector;
    t[kGPolygon] = ReadPolygon;
    t[kGArc] = ReadArc;
    t[kGArc2] = ReadArc2;
    t[kGCircle] = ReadCircle;
    t[kGText] = ReadText;
    t[kGShadeCircle] = ReadShadeCircle;
    t[kGFrame] = ReadFrame;
    t[kGCollection] = ReadCollection;
    t[kGPath] = ReadPath;
    t[kGPxline] = ReadPxline;
    t[kGEmpty] = ReadEmpty;
    t[kGCpline] = ReadCpline;
    t[kGRText] = ReadRText;
    t[kGFText] = ReadFText;
    t[kGEllipse] = ReadEllipse;
    t[kGEArc] = ReadEArc;
    return t;
}();

// A kind without a stored form (or no kind at all) is logged and read as an empty node.
Graph* ReadBody(Reader& in, int kind, const Graph& head)
{
    ReadFn read = kind >= 0 && kind < kGraphKindCount ? kReaders[kind] : nullptr;
    if (read) return read(in, head);
    LogOnly(kind == kGShade ? "save shade nyi"
                            : "Ostravend has produced an error that should be logically impossible",
            __LINE__);
    return Make<Graph>(kGEmpty, head);
}

}  // namespace

Graph* BinLoadGraphNode(int version)
{
    int tag = BinGetByte();
    if (tag != 1) {
        if (tag >= 0) BinUngetByte(tag);
        return nullptr;
    }
    Reader in {version};
    int kind = in.Byte();
    Graph head {};
    head.visible = 1;
    head.layer2 = kNoLayer2;
    if (version >= 403) {
        head.visible = static_cast<uint8_t>(in.Byte());
        head.layer2 = static_cast<uint16_t>(BinGetInt());
    }
    head.id = BinLoadSymbol();
    return ReadBody(in, kind, head);
}

Graph* BinLoadGraph(int version)
{
    if (Failed()) return nullptr;
    int tag = BinGetByte();
    if (tag != 1) {
        if (tag >= 0) BinUngetByte(tag);
        SIGNAL("Begin Graph expected");
        return nullptr;
    }
    Graph* graph = BinLoadGraphNode(version);
    if (!graph && !Failed()) SIGNAL("Begin Node expected");
    if (Failed()) {
        DeleteGraph(graph);
        return nullptr;
    }
    tag = BinGetByte();
    if (tag != 2) {
        if (tag >= 0) BinUngetByte(tag);
        SIGNAL("End Graph expected");
        DeleteGraph(graph);
        return nullptr;
    }
    return graph;
}
