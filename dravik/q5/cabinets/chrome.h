// The chrome metal cabinets and their loose fronts. A chrome cabinet is placed bare: its door,
// door pair or block of drawer fronts is an object of its own that fits exactly one cabinet model,
// snaps onto the cabinet's CabinetFront point, hands the cabinet its finish, door type and hinge
// side and from then on draws nothing itself: the cabinet draws the front. A front never stands
// alone: dropped on nothing, or left without its cabinet, it goes.
#pragma once

#include <cstdint>

struct Snapper;

void InitMetalChromeCabinetA113Class();
void InitMetalChromeCabinetE57Class();
void InitMetalChromeCabinetF75Class();
void InitMetalChromeCabinetD57Class();
void InitMetalChromeCabinetI38Class();
void InitMetalChromeCabinetJ38Class();

// Every front class by its name; null for a name that is none of them.
typedef void (*Q5InitFn)();
Q5InitFn DravikQ5ChromeFrontInit(const char* name);
// The front classes in their order (32: six families, four to six finishes each).
const char* const* DravikQ5ChromeFrontNames(int32_t* count);
// The six cabinet classes in their order.
const char* const* DravikQ5ChromeCabinetNames(int32_t* count);

// The cabinet class a front class fits (exactly that class, a derived one does not count).
const char* DravikQ5ChromeFrontFits(const char* frontClass);
// True when a front is connected on the cabinet's CabinetFront point.
int32_t DravikQ5HasCabinetFront(const Snapper* cabinet);
// The hinge side a single door takes for the direction a (radians, relative to the cabinet and
// the match) from the matched point to the pointer: 0 strictly between 0 and pi, else 1.
int32_t DravikQ5HingeByAngle(double a);
// The front family's cabinet test: the front's class fits the cabinet's own class.
int32_t DravikQ5FrontFitsCabinet(const Snapper* front, const Snapper* cabinet);

// The restore step every self-removing accessory of the series shares on entering a drawing:
// its own reshape, then the entry of the self-removing base.
void ReshapeThenLonelyEnter(Snapper* obj, double x, double y);
