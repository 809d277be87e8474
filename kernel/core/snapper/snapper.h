// Snappers: the placed objects of a drawing. The record, its creation and deletion, position and
// rotation, transforms, layers, z-visibility, highlight and graphs. Deleted records are held back
// (the last 49) so that a stale pointer finds a record with a null class, never reused memory.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
struct Connect;

struct SnapperClass;
struct Snapper;
struct Graph;
struct Snap;
struct Attach;
struct ViewEntry;
struct MarkNode;

// A link to one view that shows the object; the object's views field is a head of the same layout
// (no object, no entry) whose next is the first link. The links belong to the view module.
struct ViewLink {
    ViewLink* next;
    ViewLink* prev;  // the previous link or the head
    Snapper* obj;
    ViewEntry* entry;
    MarkNode* mark;  // the object's node in the view's mark list while marked
    uint32_t flags;  // bit 0 drawable, bit 1 dragged
};
constexpr uint32_t kLinkDrawable = 1u << 0;
constexpr uint32_t kLinkDragged = 1u << 1;

// Bits of Snapper::flags: layer (0-7), layer2 (8-23), then single bits.
constexpr uint32_t kObjLayerMask = 0xffu;
constexpr int kObjLayer2Shift = 8;
constexpr uint32_t kObjLayer2Mask = 0xffffu << kObjLayer2Shift;
constexpr uint32_t kObjVisited = 1u << 24;
constexpr uint32_t kObjIsEdge = 1u << 25;
constexpr uint32_t kObjInGrid = 1u << 26;
constexpr uint32_t kObjBigInGrid = 1u << 27;
constexpr uint32_t kObjZVisible = 1u << 28;
constexpr uint32_t kObjHighlight = 1u << 29;
// The read's reshape step is still ahead of it; it asked for a reshape meanwhile.
constexpr uint32_t kObjReadReshapeAhead = 1u << 30;
constexpr uint32_t kObjReadReshapeHeld = 1u << 31;

// class, props (the property holder head), then:
struct Snapper : PropertyHolder {
    PointValue p;  // drawing position, metres
    double rot;    // radians in [0, 2 pi)
    Graph* graph;  // own copies, when the class has ownGraphs
    Graph* graph2;
    Snap* snap;
    Attach* attach;
    Connect* connect;  // the sentinel of the connection list; null once freed
    uint32_t flags;
    RectValue boundBox;  // relative to p; width -1 marks it stale
    ViewLink* views;     // the head
    void* gridEntries;
};

inline SnapperClass* ObjClass(const Snapper* obj)
{
    return reinterpret_cast<SnapperClass*>(obj->klass);
}

Snapper* NewSnapper(SnapperClass* klass, int32_t layer);
Snapper* NewEdgeSnapper(SnapperClass* klass, int32_t layer);
int32_t IsEdge(const Snapper* obj);
void DeleteSnapper(Snapper* obj);
typedef void (*SnapperDeleteHook)(Snapper* obj);
// Called for each object before it is freed; a hook added again is kept once.
void AddDeleteHook(SnapperDeleteHook hook);
void FreeSnapperModule();

PointValue GetObjPos(const Snapper* obj);
void SetObjPos(Snapper* obj, double x, double y);
double GetObjRot(const Snapper* obj);
void SetObjRot(Snapper* obj, double angle);
PointValue TransformObjPos(const Snapper* obj, PointValue local);
PointValue InverseTransformObjPos(const Snapper* obj, PointValue drawing);
PointValue TransformObjFPos(const Snapper* obj, float x, float y);
PointValue RotateObjFVector(const Snapper* obj, float x, float y);
PointValue GetRotatedPosAboutPoint(const Snapper* obj, double angle, PointValue q);

int32_t GetObjLayer(const Snapper* obj);
int32_t GetObjRealLayer(const Snapper* obj);
void PutObjLayer(Snapper* obj, int32_t layer);
int32_t GetObjLayer2(const Snapper* obj);
Snapper* PutObjLayer2(Snapper* obj, int32_t layer2);

void PutZVisible(Snapper* obj, int32_t on);
int32_t IsZVisible(const Snapper* obj);  // -1 or 0
void PutObjHighlight(Snapper* obj, int32_t on);
int32_t IsObjHighlight(const Snapper* obj);  // -1 or 0

Graph* GetObjGraph(const Snapper* obj);
Graph* GetObjGraph2(const Snapper* obj);
Graph* GetObjGraphNode(const Snapper* obj, EnumSym id);
void CopyClassGraphs(Snapper* obj);
void PutObjGraphs(Snapper* obj, Graph* graph, Graph* graph2);
Graph* SwapObjGraph(Snapper* obj, Graph* graph);
Snap* GetObjSnaps(const Snapper* obj);
Attach* GetObjAttaches(const Snapper* obj);
void PutObjSnaps(Snapper* obj, Snap* snaps);
void PutObjAttaches(Snapper* obj, Attach* attaches);
int32_t IsInView(const Snapper* obj);
ViewLink* GetObjViewLink(const Snapper* obj);

// The number of deleted records held back (at most 49).
int32_t CountHeldSnappers();
