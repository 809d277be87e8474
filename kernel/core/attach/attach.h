// Attaches: the places on a snapper where the snaps of other snappers connect, a point (with the
// angles at which snaps may sit there) or a line. Every class carries attach templates built by
// its attach builder; every new snapper gets its own copies, which share the template's info.
// When an object changes shape its class calls the builder again on the object's own list, and
// the builders then rebuild the existing attaches in place (the reshape cursor).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Curve;
struct CurvePoint;

enum AttachKind : uint32_t {
    kAttachPoint = 1,
    kAttachLine = 2,
    kAttachCurve = 3,
};
constexpr uint32_t kAttachKindMask = 0xffu;
constexpr uint32_t kAttachActive = 1u << 8;

// Bits of AttachInfo::flags.
enum AttachInfoFlag : uint32_t {
    kAttachXPriority = 1u << 0,
    kAttachNeverNegate = 1u << 1,
    kAttachAlwaysActive = 1u << 2,
    kAttachAcceptAnyRot = 1u << 3,
    kAttachAutoActive = 1u << 4,
    kAttachShared = 1u << 6,
};

struct AttachInfo {
    EnumSym name;   // a zname
    EnumSym group;  // a zgroup
    uint32_t flags;
};

struct AttachAngle {
    AttachAngle* next;
    PointValue position;  // local
    double angle;         // [0, 2 pi), local
    double currentAngle;
    int32_t enabled;
    EnumSym type;  // a snaptype the snap must also accept, or null
};

struct AttachPointData {
    PointValue position;
    AttachAngle* snapAngles;  // newest first
};

struct Attach;
struct AttachLineData {
    PointValue p0, p1;
    double angle;
    double step;     // 0: free positions
    uint32_t flags;  // bit 0 blocking, bit 1 reversed in its chain
    Attach* joinedPrev;
    Attach* joinedNext;
};

struct AttachCurveData {
    Curve* curve;  // owned, local
    double step;
    double angle;
    double areaAngle;
    uint32_t flags;  // bit 0 areaSnap, bit 1 relativeAngle
};

struct Attach {
    AttachInfo* info;  // shared between a template and its copies
    Snapper* obj;      // null in a class template
    Attach* next;
    uint32_t kind;      // kind in bits 0-7, bit 8 active
    void* gridEntries;  // kept by the spatial grid
    EnumSym type;       // the snaptype accepted, or null
    void* geometry;     // AttachPointData, AttachLineData or AttachCurveData by kind
};

inline uint32_t AttachKindOf(const Attach* attach) { return attach->kind & kAttachKindMask; }
// A point that takes a snap at any turn: the snap search offers the pointer's direction from it.
inline bool IsAnyTurnPoint(const Attach* attach)
{
    return attach && AttachKindOf(attach) == kAttachPoint && attach->info &&
           (attach->info->flags & kAttachAcceptAnyRot);
}

// Builders: prev is the attach after which a new one is linked (null for a new list).
Attach* AttachPoint(Attach* prev, EnumSym name, PointValue position, EnumSym type);
Attach* AttachPointXY(Attach* prev, EnumSym name, double x, double y, EnumSym type);
Attach* AttachLine(Attach* prev, EnumSym name, PointValue p0, PointValue p1, double angle,
                   double step, EnumSym type);
Attach* AttachLineXY(Attach* prev, EnumSym name, double x0, double y0, double x1, double y1,
                     double angle, double step, EnumSym type);
// A curve attach keeps its own copy of the curve (local coordinates); areaSnap and relativeAngle
// take their low bits.
Attach* AttachCurve(Attach* prev, EnumSym name, const Curve* curve, double angle, double step,
                    int32_t areaSnap, int32_t relativeAngle, double areaAngle, EnumSym type);
Curve* GetAttachCurve(const Attach* attach);
void PutAttachXPriority(Attach* attach);
void PutAttachCarry(Attach* attach);
void PutAttachAutoActive(Attach* attach);

void BeginAttachReshape(Attach* list);
int32_t EndAttachReshape();
Attach* GetAttachReshape();
Attach* LastAttach(Attach* list, const void* reshaping);
Attach* AppendAttachList(Attach* attach, Attach* list, const void* reshaping);

Attach* CopyAttaches(const Attach* templates, Snapper* obj);
void DeleteAttaches(Attach* list);
void PutAttachOwners(Snapper* obj);
void FreeAttachInfos();
int32_t CountAttachInfos();

Attach* FindAttach(const Snapper* obj, EnumSym name);
Attach* FindAttachChecked(const Snapper* obj, EnumSym name, const char* caller);

PointValue GetAttachPointPos(const Attach* attach);
PointValue GetAttachPos(const Snapper* obj, EnumSym name);
PointValue TransformAttach(const Snapper* obj, EnumSym name);
LineValue GetAttachLineData(const Attach* attach);
LineValue GetAttachLineGlobal(const Attach* attach);
LineValue GetAttachLinePos(const Snapper* obj, EnumSym name);
LineValue GetAttachLineGlobalPos(const Snapper* obj, EnumSym name);
int32_t IsAttachLine(const Attach* attach);
double GetAttachLineAngle(const Attach* attach);
double GetAttachLineStep(const Attach* attach);
EnumSym GetAttachName(const Attach* attach);
EnumSym GetAttachSnapType(const Attach* attach);

PointValue SnapToLineStep(const Attach* attach, PointValue point, PointValue start, PointValue end);
PointValue SnapToLineStepUp(const Attach* attach, PointValue point, PointValue start,
                            PointValue end, double divisions);
PointValue SnapToLineStepDown(const Attach* attach, PointValue point, PointValue start,
                              PointValue end, double divisions);
// The point moved to the nearest whole step along the curve, measured from the curve's start
// through the previous vertex; hint is the segment cursor of the curve walk.
PointValue SnapToCurveStep(const Attach* attach, PointValue point, PointValue previous,
                           const CurvePoint* previousVertex, CurvePoint** hint);
int32_t GetLineStepIndex(const Attach* attach, PointValue point);
int32_t GetLineStepCount(const Attach* attach);
void ExtendRectByAttaches(const Snapper* obj, RectValue* rect);

// An angle given to a builder, into [0, 2 pi).
double NormaliseAttachAngle(double angle);

// ---- Group, type, activation and the plain lookups at a place ----

EnumSym GetAttachZGroup(const Attach* attach);
Attach* PutAttachZGroup(Attach* attach, EnumSym group);
void PutAttachSnapType(Attach* attach, EnumSym type);
// -1 or 0; inline, as the snap searches ask it of thousands of attaches.
inline int32_t IsAttachActive(const Attach* attach)
{
    return (attach->kind & kAttachActive) ? -1 : 0;
}
void ActivateAttach(Attach* attach);
void DeactivateAttach(Attach* attach);
void PutAttachActive(Attach* attach, int32_t on);
// Every point attach of the group with an enabled snap angle equal to the angle; lines and curves
// are left alone. Deactivation passes over attaches that carry any rotation.
void ActivateAttachesAtAngle(Snapper* obj, double angle, EnumSym group);
void DeactivateAttachesAtAngle(Snapper* obj, double angle, EnumSym group);
Attach* FindAttachAt(const Snapper* obj, double x, double y, double angle, EnumSym group,
                     double tolerance);
Attach* FindAttachAtPoint(const Snapper* obj, double x, double y, double angle, EnumSym group);

// ---- Snap angles of a point attach ----

AttachAngle* AddAttachAngle(Attach* attach, PointValue position, double angle, EnumSym type);
AttachAngle* AttachAngleXY(Attach* attach, double x, double y, double angle, EnumSym type);
void DeleteAttachAngles(Attach* attach);
void PutAngleReshape(AttachAngle* record);
AttachAngle* GetAngleReshape();
