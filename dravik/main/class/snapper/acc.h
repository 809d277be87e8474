// The accessories that hang on a section in the 2.5D view: on a gable (vertical accessories, gable
// accessories), on a shelf line (horizontal accessories) or as sliding doors; and the fit test that
// decides whether an accessory of its height can hang at a place.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/custom/attach/updown.h"

struct Snapper;

int32_t DravikIsVerticalAcc(Snapper* obj);
int32_t DravikIsGableAcc(Snapper* obj);
int32_t DravikIsSlidingDoor25D(Snapper* obj);
int32_t DravikIsHorizontalAccClass(Snapper* obj);
// An instance of DravikHorizontalAcc, or any object flagged IsHorAcc or IsCust25D.
int32_t DravikIsHorizontalAcc(Snapper* obj);

// The door's ref0 becomes the object, which gets a reference of its own held by the door.
void DravikNewSlidingRef(Snapper* obj, Snapper* door);
// The items around the object's snap on the line of the object it hangs on at that snap.
UpDownNeighbours DravikNearestOnLine(Snapper* obj, UpDownFilter filter, EnumSym lineName,
                                     EnumSym snapName);
// 1 when the accessory fits at the target: no shallower target, and room for its height below
// the next accessory on the line.
int32_t DravikAccFitsAt(Snapper* accessory, Snapper* target);

void InitAcc25DClass();
void InitDravikVerticalAccClass();
void InitDravikGableAccClass();
void InitDravikSlidingDoor25DClass();
void InitDravikHorizontalAccClass();
