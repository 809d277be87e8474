// The 2.5D corners of the series, Q5ShelfCorner1_25D and Q5ShelfCorner2_25D: the plan corner seen
// along the room's diagonal, its legs turned by 45 degrees towards the front. The plan corner is
// the corner's ref0 and holds every size; the corner joins the straight 2.5D sections on both
// sides through its spacing snaps and carries the items on its uprights.
#pragma once

#include <cstdint>

struct Attach;
struct GableInfo;
struct Graph;
struct Snap;
struct Snapper;

void InitQ5ShelfCorner1_25DClass();
void InitQ5ShelfCorner2_25DClass();

// The constants of one corner kind: the overall width, the plan corner's inner square, the
// distance of each leg's inner end from the centre line and the width of the outline's base.
struct Q5Corner25DKind {
    double width, c, p, baseWidth;
};
const Q5Corner25DKind& Q5Corner25DKindOf(int32_t second);

// What the builders are given: the corner (null for the class templates) and its kind, the label
// and the two gable records of its plan corner (null without one).
struct Q5Corner25DShape {
    Snapper* corner;
    int32_t second;
    const char* label;
    const GableInfo* left;
    const GableInfo* right;
};
Graph* Q5ShelfCorner25DGraph(const Q5Corner25DShape& s);
Graph* Q5ShelfCorner25DSecondGraph(const Q5Corner25DShape& s);
// Given a list they place it again in order: 7 snaps, 11 attaches.
Snap* Q5ShelfCorner25DSnaps(Snap* list, const Q5Corner25DShape& s);
Attach* Q5ShelfCorner25DAttaches(Attach* list, const Q5Corner25DShape& s);

// The top decoration over a gable end (w the corner's width, d the leg depth) and over a wall end
// (c the corner's inner square, which chooses the kind).
Graph* Q5ShelfCorner25DTopDecoRight(const GableInfo* gable, Snapper* deco, double w, double d);
Graph* Q5ShelfCorner25DTopDecoLeft(const GableInfo* gable, Snapper* deco, double w, double d);
Graph* Q5ShelfCorner25DTopDecoRightWand(const GableInfo* gable, Snapper* deco, double c);
Graph* Q5ShelfCorner25DTopDecoLeftWand(const GableInfo* gable, Snapper* deco, double c);

// The reshape nesting of each kind (0 when none runs).
int32_t Q5ShelfCorner25DReshapeDepth(int32_t second);
// A wall-line block on the upright line of that end, 0.2215 above the line's start.
void Q5ShelfCorner25DAddWandLineBlock(Snapper* corner, int32_t left);
