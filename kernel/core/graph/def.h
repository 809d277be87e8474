// Graph construction: one constructor per node kind (the New form builds, the Add form also
// appends to a collection), the element adders of the point-list kinds, the per-kind accessors
// through which content code reshapes a node, and the graphic-path builder with its current
// point, current direction and construction attributes.
//
// The path builder keeps one construction state and one attribute set for the whole program:
// paths are built one at a time.
#pragma once

#include "kernel/core/graph/graph.h"

// Normalises an angle outside [0, 2pi) as fmod(a + 8pi, 2pi).
double NormGraphAngle(double a);

// ---- Collections ----

Graph* NewGraph();
Graph* NewGraphAt(PointValue position, double rotation);
void AppendGraph(Graph* collection, Graph* node);
Graph* NewGCollection(double x, double y, double rotation, EnumSym id);
Graph* AddSubGraph(Graph* graph, double x, double y, double rotation, EnumSym id);
Graph* AddSubGraphScaled(Graph* graph, double x, double y, double rotation, double scale,
                         EnumSym id);
Graph* PutGraphScale(Graph* collection, double scale);
double GetGraphScale(const Graph* collection);
// Room for count more vectors in one block the collection owns: AddGVector takes them from it
// without an allocation each. A large outline reserves its vectors once. The screen draws such a
// collection from a picture it keeps while the collection's stamp and the view stay the same.
void ReserveGVectors(Graph* collection, int count);
// The same, filling the pieces of old first, an outline that is being replaced: one made again
// reuses the memory of the one before instead of asking the heap for as much again. old is taken
// only when all its children came from its own reserved room; it is left an empty collection,
// and what the reservation does not need of its room is freed.
void ReserveGVectorsFrom(Graph* collection, int count, Graph* old);
// A collection's stamp is new when it is made, copied, added to or recoloured; moving a vector's
// point through PutGVectorPoint counts among the vector edits instead, as the vector does not
// know its collection.
uint32_t NewGraphStamp();
uint32_t GetGraphVectorEdits();

// ---- Primitives ----

Graph* NewGVector(double x0, double y0, double x1, double y1, EnumSym id);
Graph* AddGVector(Graph* graph, double x0, double y0, double x1, double y1, EnumSym id);
// The closed ring of n points as n vectors, each point to the next and the last to the first (one
// point: a vector from it to itself), as AddGVector adds them; taken from the reserved room, they
// keep the collection's box of its vector points known.
void AddGVectorRing(Graph* graph, const PointValue* points, int n, EnumSym id);
Graph* NewGVectorPts(PointValue start, PointValue end);
Graph* NewGPolygon();
Graph* NewGPolygonN(int capacity, EnumSym id);
Graph* NewGRect(double x, double y, double width, double height, EnumSym id);
Graph* NewGRect(double x, double y, double width, double height);
Graph* AddGRect(Graph* graph, double x, double y, double width, double height, EnumSym id);
Graph* NewGArc(double cx, double cy, double radius, double start, double end, EnumSym id);
Graph* AddGArc(Graph* graph, double cx, double cy, double radius, double start, double end,
               EnumSym id);
Graph* NewGArc2(double cx, double cy, double rx, double ry, double start, double end, EnumSym id);
Graph* AddGArc2(Graph* graph, double cx, double cy, double rx, double ry, double start, double end,
                EnumSym id);
Graph* NewGCircle(double cx, double cy, double radius, EnumSym id);
Graph* AddGCircle(Graph* graph, double cx, double cy, double radius, EnumSym id);
Graph* NewGText(PointValue position, double height, FontWord font, const char* text);
Graph* AddGText(Graph* graph, double height, const char* text, double x, double y, int face,
                int bold, int italic, EnumSym id);
Graph* NewGShade(int shadeFlag, int shadeColorIndex);
Graph* NewGShadeRect(int shadeFlag, int shadeColorIndex, double x, double y, double width,
                     double height);
Graph* NewGFrame(PointValue position, double width, double height, int bevel, int colorIndex);
Graph* NewGPxline(int capacity, EnumSym id);
Graph* NewGPixmap(double x, double y, double width, double height, const char* name, EnumSym id,
                  int copyMode, int naturalSize);
Graph* AddGPixmap(Graph* graph, double x, double y, double width, double height, const char* name,
                  EnumSym id, int copyMode, int naturalSize);
Graph* NewGPixmapDIB(double x, double y, double width, double height, DibHandle bitmap, EnumSym id,
                     int copyMode, int naturalSize);
Graph* AddGPixmapDIB(Graph* graph, double x, double y, double width, double height,
                     DibHandle bitmap, EnumSym id, int copyMode, int naturalSize);
Graph* NewGEText(double x, double y, EnumSym id);
Graph* AddGEText(Graph* graph, double x, double y, EnumSym id);
Graph* NewGCpline(int capacity, int divisor, EnumSym id);
Graph* NewGRText(double angle, double height, const char* text, double x, double y, int face,
                 int bold, int italic, EnumSym id);
Graph* AddGRText(Graph* graph, double angle, double height, const char* text, double x, double y,
                 int face, int bold, int italic, EnumSym id);
Graph* NewGPoint(double x, double y, EnumSym id);
Graph* AddGPoint(Graph* graph, double x, double y, EnumSym id);
Graph* NewGFText(double angle, int layout, RectValue box, const char* text, double x, double y,
                 int face, int bold, int italic, EnumSym id);
Graph* AddGFText(Graph* graph, double angle, int layout, RectValue box, const char* text, double x,
                 double y, int face, int bold, int italic, EnumSym id);
Graph* NewGEllipse(double cx, double cy, double rx, double ry, double rotation, EnumSym id);
Graph* AddGEllipse(Graph* graph, double cx, double cy, double rx, double ry, double rotation,
                   EnumSym id);
Graph* NewGEArc(double cx, double cy, double rx, double ry, double rotation, double start,
                double end, EnumSym id);
Graph* AddGEArc(Graph* graph, double cx, double cy, double rx, double ry, double rotation,
                double start, double end, EnumSym id);
Graph* NewGDwg(void* block);
Graph* AddGDwg(Graph* graph, void* block);

// Nodes that have no constructor of their own come from stored drawings; the loader makes them.
Graph* NewGraphNodeOfKind(int kind);

// ---- Element adders ----

void AddGPolygonPoint(Graph* polygon, PointValue p);
void AddGShadePoint(Graph* shade, PointValue p);
void AddGShadePointXY(Graph* shade, double x, double y);
void AddGPxlinePoint(Graph* pxline, PointValue p, int pen);
void AddGCplinePoint(Graph* cpline, int x, int y, int drawFlag);

// ---- Accessors ----

PointValue GetGVectorPoint(const Graph* node, int index);
void PutGVectorPoint(Graph* node, int index, PointValue p);
void PutGVectorPointById(Graph* graph, EnumSym id, int index, PointValue p);
PointValue GetGPolygonPoint(const Graph* node, int index);
void PutGPolygonPoint(Graph* node, int index, PointValue p);
void PutGRect(Graph* node, double x, double y, double width, double height);
void PutGRectWidth(Graph* node, double width);
void PutGRectHeight(Graph* node, double height);
Graph* PutGArcRadius(Graph* node, double radius);
Graph* PutGArcRadiusById(Graph* graph, EnumSym id, double radius);
void PutGArcStartById(Graph* graph, EnumSym id, double angle);
void PutGArcEndById(Graph* graph, EnumSym id, double angle);
const char* GetGText(const Graph* node);
void PutGTextString(Graph* node, const char* text);
void PutGTextStringById(Graph* graph, EnumSym id, const char* text);
double GetGTextHeight(const Graph* node);
void PutGTextHeight(Graph* node, double height);
void PutGTextHeightById(Graph* graph, EnumSym id, double height);
PointValue GetGTextPos(const Graph* node);
void PutGTextPos(Graph* node, PointValue p);
void PutGTextMeasured(Graph* node, int flag);
void PutGTextJustified(Graph* node, int flag);
void PutGRTextPos(Graph* node, PointValue p);
void PutGRTextJustified(Graph* node, int flag);
void PutGEText(Graph* node, const char* text);
void PutGETextFlag(Graph* node, int flag);
void PutGFrameRect(Graph* node, PointValue position, double width, double height);
void PutGFrameRectById(Graph* graph, EnumSym id, PointValue position, double width, double height);
void PutGFrameWidth(Graph* node, double width);
void PutGFrameWidthById(Graph* graph, EnumSym id, double width);
void PutGFrameHeight(Graph* node, double height);
void PutGFrameHeightById(Graph* graph, EnumSym id, double height);
void PutGFrameBevel(Graph* node, int bevel);
void PutGFrameBevelById(Graph* graph, EnumSym id, int bevel);
int GetGFrameBevelById(Graph* graph, EnumSym id);
void PutGFrameShown(Graph* node, int shown);
void PutGFrameShownById(Graph* graph, EnumSym id, int shown);
int GetGFrameShownById(Graph* graph, EnumSym id);
int GetGCplineCount(const Graph* node);
int GetGCplineDivisor(const Graph* node);
void GetGCplinePoints(const Graph* node, const uint32_t** words, int* count);
void LoadGPixmapPicture(Graph* node);
DibHandle GetGPixmapBitmap(const Graph* node);
void FreeGPixmapData(Graph* node);

// ---- Graphic paths ----

// A path's element array, zero-filled, of at least the capacity; null when memory is out. Up to
// 1024 elements they come back to free lists of their own: a path rebuilt at every step of a
// drag asks for arrays of 450 to 900 bytes, for which Wine's heap may walk thousands of freed
// blocks a little too small (those of a drawing gone before).
GPathElem* NewGPathElems(int capacity);
void FreeGPathElems(GPathElem* elems);

enum GPathAttrFlag : uint32_t {
    kGPathAttrEndPoint = 0x001,
    kGPathAttrMidPoint = 0x002,
    kGPathAttrSweep = 0x004,
    kGPathAttrStartDir = 0x008,
    kGPathAttrEndDir = 0x010,
    kGPathAttrRadius = 0x020,
    kGPathAttrLength = 0x040,
    kGPathAttrRotation = 0x100,
    kGPathAttrRadius2 = 0x200
};

struct GPathAttr {
    uint32_t flags;
    PointValue endPoint;
    PointValue midPoint;
    double sweep;
    double startDir;
    double endDir;
    double radius;
    double length;
    double rotation;
    double radius2;
};

Graph* NewGPath(double x, double y, int filled, EnumSym id);
Graph* AddGPath(Graph* graph, double x, double y, int filled, EnumSym id);
void PutGPathDetectClose(Graph* path, int flag);
void GPathMoveTo(Graph* path, PointValue p);
void GPathMoveToXY(Graph* path, double x, double y);
GPathElem* GPathLineTo(Graph* path, PointValue p);
GPathElem* GPathLineToXY(Graph* path, double x, double y);
void EndGPath(Graph* path, int close);
void AddGPathLine(Graph* path);
void AddGPathArc(Graph* path);
void AddGPathEArc(Graph* path);
void AddGPathRadiusArcTo(Graph* path, double x, double y, double radius);
void AddGPathEllipse(Graph* path, double rx, double ry, double step);
double GetGPathCurDir();
PointValue GetGPathCurPoint(double divisor);

void ResetGPathAttr();
const GPathAttr* GetGPathAttr();
void PutGPathAttrEndPoint(double x, double y);
void PutGPathAttrMidPoint(double x, double y);
void PutGPathAttrSweep(double angle);
void PutGPathAttrStartDir(double angle);
void PutGPathAttrStartDirCurrent();
void PutGPathAttrEndDir(double angle);
void PutGPathAttrRadius(double radius);
void PutGPathAttrLength(double length);
void PutGPathAttrRotation(double angle);
void PutGPathAttrRadius2(double radius);
