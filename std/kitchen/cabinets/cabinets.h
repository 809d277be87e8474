// The straight cabinets: the floor (Cabinet1..Cabinet4, the sink Cabinet11, the hob Cabinet21),
// wall (WallCabinet1..6) and tall (TallCabinet1..5) cabinets over their three bases. They snap
// side by side to cabinets of their own base kind, slide to the nearest free place along a row's
// back line, join their lines with their neighbours', stand on the floor or hang with their top at
// the total height, list one article each and show in 3D as carcass, worktop and fronts.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/geom.h"

struct Graph;
struct ItemList;
struct PropertyHolder;
struct Snapper;
struct SnapAngle;
struct SnapperClass;

void InitCabinetBaseClass();
void InitWallCabinetBaseClass();
void InitTallCabinetBaseClass();
// Each of the 17 cabinet classes by its name; the registry calls it on the first lookup.
void InitStraightCabinetClass(const char* name);
// The class initialiser of that name, null for a name not of the 17.
void (*GetStraightCabinetInit(const char* name))();
// The refrigerator (a tall cabinet) and the dishwasher (a floor cabinet), by name; the
// initialiser is null for another name.
void InitApplianceClass(const char* name);
void (*GetApplianceInit(const char* name))();
// The 17 class names in the page's order (floor, wall, tall).
int32_t GetStraightCabinetNames(const char* const** names);

int32_t IsCabinetBase(Snapper* obj);
int32_t IsWallCabinetBase(Snapper* obj);
int32_t IsTallCabinetBase(Snapper* obj);

// The plan symbol of a wall or tall cabinet (outline in the "TopBoard" colour) and the bare
// width x depth footprint every straight cabinet has as its second graph.
Graph* MakeCabinetPlanGraph(const PropertyHolder* holder);
Graph* MakeFloorCabinetPlanGraph(const PropertyHolder* holder);
Graph* MakeCabinetFootprintGraph(const PropertyHolder* holder);

void FloorCabinetDrop(Snapper* cabinet, PointValue p);
void WallCabinetDrop(Snapper* cabinet, PointValue p);
void WallCabinetLoaded(Snapper* cabinet);
void CabinetUpdateStateChange(Snapper* cabinet);
intptr_t CabinetBaseGetParts(Snapper* cabinet, ItemList* list);
// The component a straight cabinet or appliance is listed under: the sink, hob and appliances
// their own, every other kind of the page its class name, the door cabinet "KitchenCabinet".
const char* GetCabinetComponent(const Snapper* cabinet);
// ", Doors: <kind>, Handles: <kind>" in the dialog's words when a door or handle kind other
// than its class's was chosen for the cabinet, else empty; only the kinds its fronts show.
std::string CabinetKindsNote(const Snapper* cabinet);
// One article line of the component with the note "<width>x<depth>x<height>", followed by the
// chosen kinds; 0 when the standard component table has no row for it.
intptr_t AddCabinetSizeItem(Snapper* cabinet, ItemList* list, const char* component);
// The twelve surfaces of the floor cabinets, entered into the class's own table.
void PutFloorCabinetSurfaces(SnapperClass* klass);
// The six surfaces of the wall cabinets.
void PutWallCabinetSurfaces(SnapperClass* klass);
// The back lines of a floor cabinet joined with its neighbours' (floor and wall cabinet backs).
void JoinFloorCabinetLines(Snapper* cabinet);

// The cabinet's 3D body (0 without width, depth or height); quality 0 leaves out the handles.
intptr_t GetCabinet3D(Snapper* cabinet, int32_t quality);
