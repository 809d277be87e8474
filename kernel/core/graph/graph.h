// The 2D graph: the display list from which every object's look is drawn. A graph is a tree of
// nodes whose inner nodes are collections; each node is one zero-filled heap record, a common
// head followed by the body of its kind. A collection owns its children, threaded through their
// next fields. This header holds the node records and the graph module's walks: attributes,
// ids, copying, deleting, dumping, bounds and picking. Construction is kernel/core/graph/def.h.
//
// Calls upward (the picture cache, the DWG exchange model) go through the hooks registered here;
// without them a gpixmap has only its own bitmap and a dwg node has no extent and is never hit.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

enum GraphKind : uint8_t {
    kGVector = 0,
    kGPolygon = 1,
    kGArc = 2,
    kGArc2 = 3,
    kGCircle = 4,
    kGText = 5,
    kGShade = 6,
    kGShadeCircle = 7,
    kGFrame = 8,
    kGCollection = 9,
    kGPath = 10,
    kGPxline = 11,
    kGEmpty = 12,
    kGPixmap = 13,
    kGEText = 14,
    kGCpline = 15,
    kGRText = 16,
    kGPoint = 17,
    kGFText = 18,
    kGEllipse = 19,
    kGEArc = 20,
    kGDwg = 21,
    kGraphKindCount = 22
};

// The packed point and element arrays hold at most this many entries (their counts are 16-bit).
constexpr int kGraphMaxPoints = 32768;
constexpr uint16_t kNoLayer2 = 0xffff;

struct Graph {
    Graph* next;
    uint8_t kind;
    uint8_t visible;
    uint16_t layer2;
    EnumSym id;
};

struct GVector : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue start;
    PointValue end;
    rgb lineColor;
};

// Polygon and shade keep their point count and capacity packed as two 16-bit halves.
struct GPolygon : Graph {
    int32_t lineType;
    int32_t lineWeight;
    uint16_t count;
    uint16_t capacity;
    PointValue* points;
    rgb lineColor;
    rgb fillColor;
};

struct GArc : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue centre;
    double radius;
    double start;
    double end;
    rgb lineColor;
};

// A ring sector between the first (inner) and second (outer) radius.
struct GArc2 : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue centre;
    double radius1;
    double radius2;
    double start;
    double end;
    rgb lineColor;
    rgb fillColor;
};

struct GCircle : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue centre;
    double radius;
    rgb lineColor;
    rgb fillColor;
};

enum {
    kGTextOpaque = 1,
    kGTextMeasured = 2,
    kGTextJustified = 4
};

struct GText : Graph {
    char* text;
    PointValue position;
    double height;
    FontWord font;
    uint32_t flags;
    rgb lineColor;
};

struct GShade : GPolygon {
    rgb shadeColor;
    uint32_t flags;
};

struct GShadeCircle : Graph {
    int32_t bevel;
    PointValue centre;
    double radius;
    rgb color0;  // used while the bevel flag is 0
    rgb color1;  // used while it is set
};

struct GFrame : Graph {
    int32_t bevel;
    int32_t shown;
    PointValue position;
    double width;
    double height;
    rgb color1;
    rgb color2;
};

// Vectors reserved for a collection, in pieces of a bounded size: the used slots are children of
// the collection, freed with the piece; the next piece is made when this one is full and more
// were reserved. Pieces taken over from an outline made before wait in the spare list of the
// piece in use and are filled before new ones are made.
struct GVectorBlock {
    GVectorBlock* previous;
    GVector* slots;
    int32_t count;  // slots of this piece the reservation uses
    int32_t used;
    int32_t pending;   // reserved beyond this piece
    int32_t capacity;  // slots allocated, count or more
    GVectorBlock* spare;
};

struct GCollection : Graph {
    Graph* first;
    PointValue position;
    double rotation;
    double scale;
    Graph* last;
    GVectorBlock* vectors;  // room reserved for its vectors (def.h), owned; never copied or saved
    int32_t others;         // a child was added other than from the reserved room
    uint32_t stamp;         // renewed by each change through the graph's functions (def.h)
    // With reserved vectors: the box of its children's own points while all are vectors, kept
    // for the stamp and vector edits it was found at (graph.cpp); 1 all vectors, 2 not.
    uint32_t boxStamp;
    uint32_t boxEdits;
    int32_t boxKind;
    BoxValue box;
};

enum GPathElemType : int32_t {
    kGPathMove = 0,
    kGPathLine = 1,
    kGPathArc = 2,
    kGPathEArc = 3
};

struct GPathElem {
    int32_t type;
    PointValue end;
    double startDir;
    double rotation;
    double rx;
    double ry;
};

struct GPath : Graph {
    uint32_t lineType;  // the code in the low 24 bits; the high 8 bits belong to others
    int32_t lineWeight;
    PointValue location;
    uint16_t count;
    uint16_t capacity;
    GPathElem* elems;
    uint8_t filled;
    uint8_t detectClose;
    rgb lineColor;
    rgb fillColor;
};

struct PxlineEntry {
    int32_t pen;  // 0 starts a new stroke at the point, 1 draws a line to it
    PointValue point;
};

struct GPxline : Graph {
    int32_t lineType;
    int32_t lineWeight;
    int32_t count;
    int32_t capacity;
    PxlineEntry* entries;
    rgb lineColor;
};

typedef struct ZrDibRec* DibHandle;

enum {
    kGPixmapCopyMode = 1,
    kGPixmapNaturalSize = 2
};

struct GPixmap : Graph {
    char* name;
    DibHandle bitmap;
    PointValue position;
    double width;
    double height;
    uint32_t flags;
};

struct GEText : Graph {
    char* text;
    PointValue position;
    int32_t readPos;
    rgb lineColor;
    uint32_t flags;
};

// Packed cpline words: bit 0 starts a new stroke, bits 1-15 x and 16-30 y (signed 15 bits).
struct GCpline : Graph {
    int32_t lineType;
    int32_t lineWeight;
    int32_t count;
    int32_t capacity;
    int32_t divisor;
    uint32_t* words;
    rgb lineColor;
};

struct GRText : Graph {
    char* text;
    PointValue position;
    double angle;
    double height;
    FontWord font;
    uint32_t flags;
    rgb lineColor;
};

struct GPoint : Graph {
    PointValue position;
    rgb lineColor;
};

struct GFText : Graph {
    char* text;
    PointValue position;
    double angle;
    int32_t layout;
    FontWord font;
    RectValue box;
    rgb lineColor;
};

struct GEllipse : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue centre;
    double rx;
    double ry;
    double rotation;
    rgb lineColor;
    rgb fillColor;
};

struct GEArc : Graph {
    int32_t lineType;
    int32_t lineWeight;
    PointValue centre;
    double rx;
    double ry;
    double rotation;
    double start;
    double end;
    rgb lineColor;
};

struct GDwg : Graph {
    void* block;  // not owned
    PointValue point;
};

// Bounds are grown in a box of minima and maxima; empty while min.x is HugeCoord.
typedef BoxValue BoundsBox;

// ---- Kinds ----

const char* GetGraphKindName(int kind);  // "vector" ... "dwg"; "etext" for the encoded text
int IsGraphCollection(const Graph* node);
int IsEmptyGraph(const Graph* graph);
// The cpline word's coordinates in graph units.
PointValue DecodeCplinePoint(uint32_t word, int32_t divisor);

// ---- Attributes and ids ----

int SetGraphLineType(Graph* node, int lineType);
void SetGraphLineWidth(Graph* node, int lineWeight);
void SetGraphLineColor(Graph* node, rgb color);
void SetGraphFillColor(Graph* node, rgb color);
void SetGraphLineColorIndex(Graph* node, int index);
void SetGraphFillColorIndex(Graph* node, int index);
void SetGraphLineTypeById(Graph* graph, EnumSym id, int lineType);
void PutGraphId(Graph* node, EnumSym id);
void SetGraphVisible(Graph* node, int flag);
void SetGraphLayer2(Graph* node, int value);
Graph* FindGraphById(Graph* graph, EnumSym id);
// Appends every gpath node of the tree, depth first in child order.
struct pseq;
void CollectGPaths(Graph* graph, pseq* paths);

// ---- Copying, deleting, dumping ----

Graph* CopyGraph(const Graph* node);
Graph* CopyGraphChain(const Graph* first);
void DeleteGraph(Graph* node);
void PrintGraph(FILE* file, const Graph* graph);
void PrintGraphTree(FILE* file, const Graph* node, int indent);
void PrintGraphNode(FILE* file, const Graph* node);
void PrintGraphToConsole(const Graph* graph);

// ---- Bounds ----

void AddGraphBounds(const Graph* node, PointValue position, double rotation, double scale,
                    BoundsBox* box);
RectValue GetGraphBoundsAt(const Graph* graph, PointValue origin, PointValue position,
                           double rotation, double scale);
RectValue GetGraphBounds(const Graph* graph);
RectValue ExtendGraphBoundsAt(const Graph* graph, PointValue origin, PointValue position,
                              double rotation, double scale, RectValue rect);
void AddArcBounds(BoundsBox* box, PointValue centre, double start, double end, double radius);
void AddCircleBounds(BoundsBox* box, PointValue centre, double radius);
PointValue GetEllipseHalfExtent(double rx, double ry, double rotation);
void AddEllipseBounds(BoundsBox* box, PointValue centre, double rx, double ry, double rotation);
void AddEllipticArcBounds(BoundsBox* box, PointValue centre, double rx, double ry, double rotation,
                          double start, double end);

// ---- Picking ----

int IsGraphHit(const Graph* graph, PointValue pick, PointValue origin, PointValue position,
               double rotation, double scale);
int IsGraphNodeHit(const Graph* node, PointValue pick, PointValue position, double rotation,
                   double scale);
// The crossing-number test of filled paths, with the half-open rule on chords.
int IsPointInGPath(PointValue pick, const Graph* path, PointValue position, double rotation,
                   double scale);
int IsPointInFilledGPath(PointValue pick, const GPath* path, PointValue position, double rotation,
                         double scale, double tol);

// ---- Calls upward ----

// The DWG exchange model draws, bounds and picks its own blocks (device units, placement as
// given).
struct PixWindowRec;
struct FeatureFilter;
struct GraphDwgHooks {
    void (*draw)(PixWindowRec* px, void* block, PointValue base, double rotation, double scale);
    void (*addBounds)(void* block, PointValue position, double rotation, double scale,
                      BoundsBox* box);
    int (*isHit)(void* block, PointValue pick, PointValue position, double rotation, double scale);
    void (*collectFeatures)(FeatureFilter* record, const void* owner, void* block,
                            PointValue origin, double rotation, double scale);
    // The entity drawn into the open PDF page, base in device units of the twips mapping.
    void (*drawPdf)(PixWindowRec* px, void* block, PointValue base, double rotation, double scale);
};
void SetGraphDwgHooks(const GraphDwgHooks* hooks);
const GraphDwgHooks* GetGraphDwgHooks();
