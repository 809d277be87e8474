// The compact series' corner uprights: TiskelUprightCorner1 and TiskelUprightCorner2 join two
// runs at a right angle in the plan (the left face looks towards -x, the right face towards -y),
// each with its numbered elevation TiskelUprightCorner1_25D / _2_25D seen along the diagonal, and
// the corner wire shelves CornerWireShelf1 / 2 that a wire shelf turns into on a corner's line.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct GableInfo;
struct Graph;
struct Snap;
struct Snapper;

void InitTiskelUprightCorner1Class();
void InitTiskelUprightCorner2Class();
void InitTiskelUprightCorner125DClass();
void InitTiskelUprightCorner225DClass();
void InitTiskelCornerWireShelf1Class();
void InitTiskelCornerWireShelf2Class();

// The post offsets of the two kinds: the distance between the faces' ends.
constexpr double kTiskelCorner1Post = 0.0425;
constexpr double kTiskelCorner2Post = 0.10311;

// ---- the plan corner ----

// What the builders are given: the corner (null for the class templates), its kind (1 for the
// second), the two gable records (null without a corner) and the label.
struct TiskelCornerShape {
    Snapper* obj;
    int32_t second;
    const GableInfo* left;
    const GableInfo* right;
    const char* label;
};
TiskelCornerShape TiskelCornerTemplateShape(int32_t second);
Graph* TiskelCornerOutline(double face, double post, rgb fill);
Graph* TiskelCornerPlanGraph(const TiskelCornerShape& s);
Graph* TiskelCornerSecondGraph(const TiskelCornerShape& s);
// Given a list they place it again in order.
Snap* TiskelCornerSnaps(Snap* list, const TiskelCornerShape& s);
Attach* TiskelCornerAttaches(Attach* list, const TiskelCornerShape& s);

// 1 for either corner kind (the second derives from the first).
int32_t IsTiskelUprightCorner1(const Snapper* obj);
int32_t IsTiskelUprightCorner2(const Snapper* obj);

// ---- the elevation ----

struct TiskelCornerElevationShape {
    Snapper* obj;  // null for the class templates
    int32_t second;
    const char* label;
    const GableInfo* left;
    const GableInfo* right;
};
Graph* TiskelCornerElevationGraph(const TiskelCornerElevationShape& s);
Graph* TiskelCornerElevationSecondGraph(const TiskelCornerElevationShape& s);
Snap* TiskelCornerElevationSnaps(Snap* list, const TiskelCornerElevationShape& s);
Attach* TiskelCornerElevationAttaches(Attach* list, const TiskelCornerElevationShape& s);
// The reshapes of that kind under way (0 when none runs).
int32_t TiskelCornerElevationReshapeDepth(int32_t second);

// Exact class tests: the second kind is not the first here.
int32_t IsTiskelUprightCorner1_25D(const Snapper* obj);
int32_t IsTiskelUprightCorner2_25D(const Snapper* obj);

// ---- the corner wire shelves ----

// The picture of the shelf of that variant (1 or 2), with or without its wires.
Graph* TiskelCornerShelfShape(int32_t variant, int32_t detail, rgb fill);
int32_t IsCornerWireShelf1(const Snapper* obj);
// The class a dragged wire shelf or corner shelf turns into over the line's owner: a corner's
// elevation of the other kind takes its own corner shelf, a straight elevation the wire shelf;
// null where the shelf stays what it is.
const char* TiskelCornerShelfSwapClass(const Snapper* shelf, const Snapper* owner);
int32_t IsCornerWireShelf2(const Snapper* obj);
