// Free positions on attach-line chains: where an accessory snapped onto a row of holes may sit,
// keeping its margins to the items above and below, on a hole that is not blocked for its kind,
// within the chain and accepted by the caller's own test. The search steps up and down from the
// wanted point and takes the nearer result.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/custom/attach/updown.h"

struct Snapper;
struct Attach;
struct seq;

struct PlaceContext {
    Snapper* snapper;
    double upMargin, downMargin;  // the larger of the margin and its minimum
    double minUpMargin, minDownMargin;
    double upTotal, downTotal;
    double holeStep;
    double lineSqrLen;
    int32_t holeCount;
    int32_t hasFront;
    double frontUp, frontDown;
    Attach* attach;
    UpDownFilter filter;
    int32_t precision;
    double precisionScale;
    int32_t checkBlocked;
    seq* blockedHoles;  // the line owner's, when checkBlocked; entries: kind low 16 bits, hole high
    int32_t ignoreStepWhenClose;
    int32_t linear;
};

// One placement step: blocked, the span to move on by, the resulting point, whether it snapped.
struct PlaceStep {
    int32_t blocked;
    double span;
    PointValue point;
    int32_t stepped;
};

// Moving past blocked holes: blocked, the point, and whether the pass must stop.
struct BlockedHoleStep {
    int32_t blocked;
    PointValue point;
    int32_t stop;
};

// Answers nonzero when the accessory may sit at (x, y) on the attach.
typedef int32_t (*AttachPosTest)(Snapper* obj, Attach* attach, double x, double y);

PlaceContext InitPlaceContext(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                              int32_t precision, int32_t linear);
PlaceStep StepUp(PointValue p, const PlaceContext* ctx);
PlaceStep StepDown(PointValue p, const PlaceContext* ctx);
BlockedHoleStep CheckBlockedHoles(PointValue p, PointValue s, PointValue e,
                                  const PlaceContext* ctx);
BlockedHoleStep CheckBlockedHolesDown(PointValue p, PointValue s, PointValue e,
                                      const PlaceContext* ctx);
int32_t TestStepDown(PointValue p, const PlaceContext* ctx);
double OwnUpThick(const PlaceContext* ctx, const UpDownItem* item);
double OwnDownThick(const PlaceContext* ctx, const UpDownItem* item);

// The point is replaced by the chosen position, or left as it is with noRoom 1. Not a line
// attach: the point stays and noRoom is 0.
void FindFreeAttachPos(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                       AttachPosTest test, int32_t precision, int32_t linear, int32_t* noRoom,
                       PointValue* point);
// One step up from the point and, when that is free, one down; moved may be null.
void TestAttachPos(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                   int32_t precision, int32_t linear, int32_t* blocked, int32_t* moved);
// The same test with the object's own up and down extents replaced by the given ones (its
// stand-on and hang-down parts kept), the object itself left unchanged.
void TestAttachPosWithExtents(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                              int32_t precision, int32_t linear, double upThick, double downThick,
                              int32_t* blocked, int32_t* moved);
