// The series' wheel tokens: Wheel (a foot) and its kinds WheelA ... WheelD. A token dropped on a
// section gives the section and its connected group its kind, goes away, and leaves a fresh token
// of the same kind on the cursor.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitQ5WheelClass();
void InitQ5WheelAClass();
void InitQ5WheelBClass();
void InitQ5WheelCBrakesClass();
void InitQ5WheelCClass();
void InitQ5WheelDClass();

// The wheel symbol of the kind; the second graph a 0.1 square.
Graph* Q5WheelPlanGraph(Snapper* wheel, int32_t kind);
Graph* Q5WheelSecondGraph(Snapper* wheel);
// A snap for the sections' wheel attach, then one for the compact series' wheel attaches.
Snap* Q5WheelSnaps(Snap* list);

// The toolbox entries of the foot, WheelB and WheelD.
SnapperClass* AddWheelSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* AddWheelBSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* AddWheelDSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
