// WireSupport: three chrome wires on a foot, standing in the plan on the places of a section's
// ends that offer them. A support refuses a place where it would overlap another support (the
// drag then looks further, at most 8 retries deep) and lists the wheel article of what it stands
// on after its own.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Curve;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitWireSupportClass();
int32_t IsWireSupport(Snapper* obj);
// The toolbox entry (kind 4).
SnapperClass* SelectWireSupport(const char* toolboxPkg, int32_t a, int32_t b);

Graph* BuildWireSupportProfile(rgb colour);
Graph* BuildWireSupportGraph(Snapper* obj, rgb colour);
Graph* BuildWireSupportOutline(Snapper* obj, rgb colour);
Snap* BuildWireSupportSnaps(Snap* list);
// The footprint while dragged, else the footprint grown by 0.01 on every side.
Curve* GetWireSupportCollideCurve(Snapper* obj, Snapper* other);
// The WheelType of what the support stands on (0 when it has none), 1 when it stands on nothing.
int32_t GetWireSupportWheelType(Snapper* support);
// How deep the current drag step's retries are nested (0 between steps).
int32_t WireSupportRetryDepth();
