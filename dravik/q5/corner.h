// The plan corners of the series, Q5Corner1 and Q5Corner2: a section of two 0.383-deep legs at
// a right angle, around a square notch of the corner size (0.0425 and 0.22506). A run arrives at
// the left leg, the next one leaves from the right leg towards -y. The corners share gables with
// their neighbours through the section base class and turn the up side of a wall-hung leg with
// their switch handles.
#pragma once

#include <cstdint>

struct Attach;
struct GableInfo;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitQ5Corner1Class();
void InitQ5Corner2Class();

constexpr double kQ5CornerDepth = 0.383;
constexpr double kQ5Corner1Size = 0.0425;
constexpr double kQ5Corner2Size = 0.22506;

// What the builders are given: the corner (null for the class templates), its corner size, the
// two gable records (null without a corner) and the label.
struct Q5CornerShape {
    Snapper* obj;
    double c;
    int32_t second;  // Q5Corner2
    const GableInfo* left;
    const GableInfo* right;
    const char* label;
};
Q5CornerShape Q5CornerTemplateShape(int32_t second);

// The up sides of the legs: an owned end keeps its stored side, another follows its neighbour;
// a changed side is stored.
void Q5CornerResolveUpSides(Snapper* corner, int32_t leftOwn, int32_t rightOwn, int32_t* leftUp,
                            int32_t* rightUp);
Graph* Q5CornerPlanGraph(const Q5CornerShape& s);
Graph* Q5CornerSecondGraph(const Q5CornerShape& s);
// Given a list they place it again in order.
Snap* Q5CornerSnaps(Snap* list, const Q5CornerShape& s);
Attach* Q5CornerAttaches(Attach* list, const Q5CornerShape& s);

// The toolbox entries of the corners.
SnapperClass* AddQ5Corner1Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* AddQ5Corner2Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
