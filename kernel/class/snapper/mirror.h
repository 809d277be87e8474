// Objects that exist twice: once in the plan (MirrorCenterClass) and once as a reference object
// in a 2.5D elevation (BasicRef, MirrorRefClass), where references stand side by side in rows and
// on top of each other in stacks (Stack25DClass). The rows and stacks number their drawing order.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

void InitMirrorCenterClass();
void InitBasicRef();
void InitMirrorRefClass();
void InitStack25DClass();

// Gives the objects standing on the object (upward, 3 pi / 2 of its frame) drawing orders from
// n up; answers the next free one.
int32_t NumberStack(Snapper* obj, int32_t n);
// Numbers the stacks of the object's row from its far end (direction 0) backwards.
void NumberRow(Snapper* obj);

// What the editing tools do for mirrored objects. Unset: the text stays where it is and the
// reference keeps its side connections.
struct MirrorHooks {
    void (*centreGraphNodeAt)(Snapper* obj, PointValue at, const void* id);
    Snapper* (*syncRefSides)(Snapper* obj);
};
void SetMirrorHooks(const MirrorHooks& hooks);
const MirrorHooks& GetMirrorHooks();
