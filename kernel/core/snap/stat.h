// Stationary snapping: after a snapper was placed, moved, turned or reshaped, the snaps around it
// that now lie exactly on a matching attach (position within 0.0005, angle within 1e-10) are
// handed to the classes' snapped and attached slots, which connect them. Nothing moves. Runs
// may nest (a class slot may start another); each level has its own snapped set.
// Also the snap update after changes: snap states and attach activation following the
// connections a snapper actually has.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Attach;
struct AttachBuffer;

// A nearest-attach candidate; distance is squared, HugeCoord (1.7976931348623147e308) when there
// is none.
struct StatCandidate {
    double distance;
    Snap* snap;
    Attach* attach;
    PointValue point;
    double angle;
};

// The attach a snap lies on, and the snap's angle relative to the attach's owner.
struct StatMatch {
    Attach* attach;
    double angle;
};

void SnapStationary(Snapper* obj);
void SnapStationaryLim(Snapper* obj, double margin);
void BeginSnapStatLim();
void GatherSnapStatLim(Snapper* obj, double margin);
void EndSnapStatLim();
void AddToSnappedSet(Snapper* obj);
void RemoveFromSnappedSet(Snapper* obj);
void RecordConnectedPair(Snapper* obj, Snapper* other);
typedef void (*SnapStartListener)(Snapper* obj);
typedef void (*SnappedListener)(Snapper* obj, Snapper* attachOwner);
void AddSnapStationaryStartListener(SnapStartListener fn);
void AddSnappedListener(SnappedListener fn);
StatCandidate StatNearestAttach(Snapper* obj, Snap* snap, PointValue p, double tolerance,
                                AttachBuffer* selection);
StatMatch FindCurrentMatch(Snapper* obj, Snap* snap, AttachBuffer* selection);
StatMatch IsSnapOnAttach(PointValue p, Snap* snap, double a, Attach* attach, PointValue q,
                         double angleA);
void SnapStationaryObj(Snapper* obj);
// The nesting depth of the runs (0 outside).
int32_t GetSnapStationaryDepth();
void FreeSnapStationary();

// For every like snap: the edge object connected there is deleted (deferred) and the snap freed.
void RemoveEdgesAtSnap(Snapper* obj, Snap* snap);

// Snap update after changes.
void ReconnectSnaps(Snapper* obj);
void DisconnectSnap(Snapper* obj, Snap* snap);
void ReconnectSnapTo(Snapper* obj, Snap* snap, Snapper* far);
void RestoreSnapConnection(Snapper* obj, Snap* snap, Snapper* far);
void ShareSaveGroupAtAngle(Snapper* obj, Snap* snap, double angle);
void UpdateSnapActivation(Snapper* obj);
int32_t IsSnapBlockedByAttach(Snapper* obj, Snap* snap);
int32_t IsBlockingAt(Snapper* obj, Snap* snap, Attach* attach, double angle);
int32_t SnapClassBlocksType(const Snap* snap, EnumSym type);
void UpdateAttachActivation(Snapper* obj);
