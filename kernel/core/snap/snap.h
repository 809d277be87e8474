// Snaps: the connecting points a snapper offers to the attaches of others, each a position and an
// angle in the owner's frame, a list of snap types, a state and switches; and snap classes, whose
// 38 handler slots the snap's own anonymous class copies from a named pattern class. A snapper
// class keeps template snaps; every new snapper gets copies sharing their class records, and the
// last snap to go frees the shared record. The drag-time behaviour, states, markers and snapping
// work on these records elsewhere.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"
#include "kernel/core/lazy.h"

struct Snapper;
struct SnapperClass;
struct pseq;
struct Attach;
struct Curve;

constexpr int32_t kSnapClassSlots = 38;
typedef void (*SnapMethod)();

// class (null), props, methods, name, parent, inherit, destroy, pkgName, then:
struct SnapClass : ClassRecord {
    EnumSym snapName;         // a zname; the snap's name
    EnumSym group;            // a zgroup
    SnapperClass* edgeClass;  // the class of the edge object inserted at the snap
    double value;
    pseq* blockingTypes;  // snaptypes, or null
    int32_t shares;       // snaps holding this as their own record; 0 for a pattern class
};

inline SnapMethod* SnapClassSlots(const SnapClass* klass)
{
    return static_cast<SnapMethod*>(klass->methods);
}

struct SnapTypeNode {
    SnapTypeNode* next;
    EnumSym type;
};

// Bits of Snap::flags.
constexpr uint32_t kSnapStateMask = 0x3ffu;
constexpr uint32_t kSnapEnabled = 1u << 10;
constexpr uint32_t kSnapShow = 1u << 11;
constexpr uint32_t kSnapInsertEdge = 1u << 12;
constexpr uint32_t kSnapNeverConnect = 1u << 13;
constexpr uint32_t kSnapInactiveAnimation = 1u << 14;
constexpr uint32_t kSnapShowSymbol = 1u << 15;
constexpr uint32_t kSnapDeactivated = 1u << 16;
constexpr int kSnapPairRoleShift = 17;
constexpr uint32_t kSnapPairRoleMask = 3u << kSnapPairRoleShift;
constexpr uint32_t kSnapPairCurrent = 1u << 19;
constexpr uint32_t kSnapForcedLoose = 1u << 20;

struct Snap {
    SnapClass* snapClass;
    IntHash* props;  // the snap's own table, or null; never shared
    PointValue p;
    double rot;
    FloatPoint drawP;
    float drawRot;
    Snapper* obj;
    uint32_t flags;
    Snap* next;
    Snap* twin;
    SnapTypeNode* types;
    EnumSym saveGroup;  // zgroup of the connection; ZR:zgroup(none) while free
};

SnapClass* NewSnapClass(const char* pkgName, const char* className, SnapClass* parent);
SnapClass* AllocSnapClass(const char* pkgName, const char* className, SnapClass* parent);
void InheritSnapClass(ClassRecord* klass, ClassRecord* parent);
void FreeSnapClass(ClassRecord* klass);
// The own records of snaps still alive: each is freed with the last snap that holds it.
int32_t CountOwnSnapClasses();
// A copy of a snap made outside CopySnaps holds its record through these (pattern classes are
// left alone).
void HoldSnapClass(SnapClass* klass);
void DropSnapClass(SnapClass* klass);

void BeginSnapReshape(Snap* list);
Snap* NewSnap(const char* pkgName, SnapClass* klass, Snap* prev, PointValue point, double angle,
              EnumSym type, EnumSym name);
Snap* NewSnapXY(const char* pkgName, SnapClass* klass, Snap* prev, double x, double y, double angle,
                EnumSym type, EnumSym name);
Snap* NewTwinSnapXY(const char* pkgName, SnapClass* klass, Snap* first, double x, double y,
                    double angle, EnumSym type, EnumSym name);
void AddSnapType1(Snap* snap, EnumSym type);
Snap* CopySnaps(const Snap* templates, Snapper* owner);
void FreeSnaps(Snap* list);

Snap* FindSnap(const Snapper* obj, EnumSym name);
Snap* FindSnapAnyTwin(const Snapper* obj, EnumSym name);
Snap* GetNamedSnap(const Snapper* obj, EnumSym name, const char* caller);
PointValue GetSnapPos(const Snapper* obj, EnumSym name);
PointValue GetSnapGlobalPos(const Snapper* obj, EnumSym name);
void PutSnapPos2(Snapper* obj, EnumSym name, PointValue point);
void PutSnapPos2X(Snapper* obj, EnumSym name, double x);
Snap* PutActivateAndShowSnap(Snapper* obj, EnumSym name, int32_t on);
int32_t IsSnapNameConnected(const Snapper* obj, EnumSym name);

// Setters that walk the twin pair.
void PutSnapShowSymbol(Snap* snap, int32_t on);
void PutSnapNoStationary(Snap* snap, int32_t on);
void PutSnapNoDrag(Snap* snap, int32_t on);
void PutSnapActive(Snap* snap, int32_t on);
void PutSnapShown(Snap* snap);
void PutSnapHidden(Snap* snap);
void PutSnapState3(Snap* snap);
void PutSnapZGroup(Snap* snap, EnumSym group);
void PutSnapName(Snap* snap, EnumSym name);
void PutSnapEdgeClass(Snap* snap, SnapperClass* edgeClass);
void PutSnapDrawPos(Snap* snap, PointValue point);
void PutSnapDrawRot(Snap* snap, double angle);
void PutSnapRot(Snap* snap, double angle);
void PutSnapPos(Snap* snap, PointValue point);

void PutSnapActiveState(Snap* snap, int32_t on);
void PutSnapCurrent(Snap* snap, int32_t on);
void SwitchPairCurrent(Snap* from, Snap* to);
void PairSnaps(Snap* first, Snap* second);

int32_t GetSnapState(const Snap* snap);
int32_t IsSnapShown(const Snap* snap);
int32_t IsSnapNeverConnect(const Snap* snap);
int32_t IsSnapNew(const Snap* snap);
int32_t IsSnapState3(const Snap* snap);
int32_t IsSnapConnected(const Snap* snap);
int32_t IsSnapUnconnected(const Snap* snap);
int32_t GetSnapPairRole(const Snap* snap);
int32_t IsFirstOfPair(const Snap* snap);
int32_t IsSecondOfPair(const Snap* snap);
int32_t SnapAcceptsType(const Snap* snap, EnumSym type);
EnumSym GetSnapName(const Snap* snap);
EnumSym GetSnapClassGroup(const Snap* snap);

// Connection queries on snaps.
Snap* FindShownSnapAtAngle(const Snapper* obj, double angle, EnumSym zgroup);
Attach* FindMatchingAttach(const Snapper* obj, const Snap* snap);
void GatherSnapsAtPoint(const Snapper* obj, EnumSym type, EnumSym zgroup, double x, double y,
                        HashSet* set);
void GatherSnapsAtPointAngle(const Snapper* obj, EnumSym type, double angle, EnumSym zgroup,
                             double x, double y, HashSet* set);
void GatherSnapsOnSegment(const Snapper* obj, EnumSym type, double angle, EnumSym zgroup,
                          PointValue start, PointValue end, HashSet* set);
// The curve is in drawing coordinates.
void GatherSnapsOnCurve(const Snapper* obj, EnumSym type, EnumSym zgroup, const Curve* curve,
                        HashSet* set);
Attach* MatchingAttach(const Snapper* obj, EnumSym name);

// States and markers.
struct Graph;
void SetSnapState(Snap* snap, int32_t state);
void SetStateOfSnapsAt(Snap* snap, int32_t state);
void DrawSnapMarker(Snap* snap, int32_t mode);
void DrawSnapMarkerUnlessDragged(Snap* snap);
void DrawSnapMarkers(Snapper* obj);
Graph* GetSnapHandleGraph(Snap* snap);  // a new graph, the caller deletes it
// The box (drawing coordinates) extended by the snapper's markers.
RectValue GetSnapMarkersBox(Snapper* obj, RectValue box);
Snap* PickSnapAt(Snapper* obj, double x, double y);
int32_t IsSnapHit(Snap* snap, double x, double y);
double GetSnapMarkerBaseSize();
double GetSnapMarkerSize();
double GetSnapSizeFactor();
void PutSnapSizeFactor(double factor);
void FreeSnapsAtAngle(Snapper* obj, Snap* snap);
