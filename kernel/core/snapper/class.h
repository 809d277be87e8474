// Snapper class records: what all objects of a class share. A table of 200 method slots through
// which the kernel calls class behaviour, default property values, default graphs, the templates
// of snaps and attaches, the snapping distance, a flag word and the shadow's layer and offset. A
// new class starts as a copy of its parent's slots and inheritable flags.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/core/lazy.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;

constexpr int32_t kSnapperClassSlots = 200;

// A slot word; each slot is cast to its own signature at the call, the object first.
typedef void (*SnapperMethod)();

// Slots the object model calls itself.
enum SnapperSlot : int32_t {
    kSlotSelected = 4,
    kSlotSelectObjSelected = 5,
    kSlotDeselected = 7,
    kSlotSelectObjDeselected = 8,
    kSlotEnter = 11,
    kSlotDisconnected = 22,
    kSlotDeleteObj = 27,
    kSlotPostDeleteObj = 28,
    kSlotInsertedAsEdge = 33,
    kSlotNewEdge = 34,
    kSlotRotated = 38,
    kSlotBreakRefObj = 70,
    kSlotMendRefObj = 71,
    kSlotInDeadPool = 76,
    kSlotTryDisconnect = 79,
    kSlotReshape = 91,
    kSlotUpdateRefLayer2 = 95,
    kSlotRemoveRef = 97,
    kSlotDrawingTypeChanged = 104,
    kSlotNotifyWhenMoved = 105,
    kSlotRetract = 106,
    kSlotGetNavigate3D = 122,
    kSlotGet3D = 124,
    kSlotIsDrawConnection = 130,
    kSlotIsExtendedConnector = 131,
    kSlotBeforeZDraw = 147,
    kSlotAfterZDraw = 148,
    kSlotPrefersSnapPick = 179,
    kSlotTrimPlane3D = 180,
    kSlotPickGraph = 181,
};

// The basic protocol's slots of editing, which the drawing window's edit commands call.
enum EditSlot : int32_t {
    kBasicGroupDeleteOk = 87,
    kBasicCopy = 114,
    kBasicCut = 115,
    kBasicPaste = 116,
    kBasicEditDelete = 165,
};

// Bits of SnapperClass::flags.
enum SnapperClassFlag : uint32_t {
    kClassHidden = 1u << 0,
    kClassOwnGraphs = 1u << 1,
    kClassSelectLayer = 1u << 2,
    kClassSaveGraphs = 1u << 3,
    kClassDragFill = 1u << 4,
    kClassMultiLayer2 = 1u << 6,
    kClassSecondLayer = 1u << 7,
};
constexpr int kClassShadowLayerShift = 9;
constexpr uint32_t kClassShadowLayerMask = 0xffu << kClassShadowLayerShift;

// class (null), props, methods, name, parent, inherit, destroy, pkgName, then:
struct SnapperClass : ClassRecord {
    uint32_t flags;
    Graph* graph;   // owned
    Graph* graph2;  // owned; may be the very node of graph
    Snap* snaps;    // templates, owned
    double snapDistance2;
    Attach* attaches;   // templates, owned
    PointValue offset;  // of the shadow copy
};

inline SnapperMethod* ClassSlots(const SnapperClass* klass)
{
    return static_cast<SnapperMethod*>(klass->methods);
}

SnapperClass* NewSnapperClass(const char* pkgName, const char* name, SnapperClass* parent,
                              Graph* graph, Graph* graph2);
void InheritSnapperClass(ClassRecord* klass, ClassRecord* parent);
void DestroySnapperClass(ClassRecord* klass);

void PutClassSnaps(SnapperClass* klass, Snap* snaps, double distance, Attach* attaches);
void PutClassGraphs(SnapperClass* klass, Graph* graph, Graph* graph2);
void SetClassOwnGraphs(SnapperClass* klass);
void SetClassSaveGraphs(SnapperClass* klass);
void SetClassHidden(SnapperClass* klass);
void SetClassDragFill(SnapperClass* klass);
void PutClassSelectLayer(SnapperClass* klass, int32_t on);
SnapperClass* PutClassDragFill(SnapperClass* klass, int32_t on);
SnapperClass* PutClassMultiLayer2(SnapperClass* klass, int32_t on);
void PutClassSecondLayer(SnapperClass* klass, int32_t on, int32_t layer, PointValue offset);

const char* GetClassPkgName(const SnapperClass* klass);
const char* GetObjPkgName(const Snapper* obj);
Graph* GetClassGraph(const SnapperClass* klass);
int32_t GetClassShadowLayer(const SnapperClass* klass);

int32_t IsObjClassHidden(const Snapper* obj);  // -1 or 0
int32_t IsObjClassShown(const Snapper* obj);   // 1 or 0
int32_t IsObjMultiLayer2(const Snapper* obj);  // -1 or 0

double GetObjSnapDistance2(const Snapper* obj);
double GetObjSnapDistance(const Snapper* obj);
void PutObjSnapDistance(Snapper* obj, double distance);
