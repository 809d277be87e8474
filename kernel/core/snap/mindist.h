// Placement on attaches by minimum distance: while a snapper is dragged, which active attach of
// another snapper near the pointer is nearest to which of its snaps, at which point and angle, and
// where the snapper goes so that the snap sits on the attach.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Attach;
struct AttachBuffer;

struct AttachMatch {
    double distance;  // squared; HugeCoord when there is none
    Snap* snap;
    Attach* attach;
    PointValue point;
    double angle;
};

struct SnapAngle {
    Snap* snap;
    double angle;  // local to the attach's owner
    Attach* attach;
    PointValue point;
};

AttachMatch FindSnapAttach(Snapper* obj, PointValue p);
void GetAttachesNear(Snapper* obj, PointValue p, double radius2, AttachBuffer* buffer);
SnapAngle GetMatchSnapAngle(Snapper* obj, PointValue p, Snap* snap, Attach* attach,
                            PointValue matchPoint, double matchAngle);
SnapAngle GetPointAttachAngle(Snapper* obj, PointValue p, Attach* attach);
SnapAngle GetSnapAngleTowards(Snapper* obj, PointValue p, Attach* attach, double direction);
AttachMatch MakeAttachMatch(double distance, Attach* attach, Snap* snap, PointValue point,
                            double angle);
SnapAngle MakeSnapAngle(Snap* snap, Attach* attach, double angle, PointValue point);
SnapAngle MakeLineSnapAngle(Snap* snap, Attach* lineAttach, PointValue point);
SnapAngle MakeCurveSnapAngle(Snap* snap, Attach* curveAttach, PointValue point, double angle);
void PlaceOnAttach(Snapper* obj, Snap* snap, Attach* attach, double x, double y, double angle,
                   PointValue* outPoint, double* outAngle);
// The snap that the searches try first for its snapper while set (null to clear), before the
// window's selected snap: a class that picks an end for a snapper still being brought in, which
// holds no selection, has it found again when it places the snapper anew.
void PutPreferredSnap(Snap* snap);
Snap* GetPreferredSnap();
// Whether a snap of the dragged snapper takes part with the attach.
int32_t IsSnapEligible(const Snap* snap, const Attach* attach);
void FreeAttachBuffer();
