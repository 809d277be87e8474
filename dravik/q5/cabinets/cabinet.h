// The series' door cabinets: wood cabinets with one or two wood or glass doors, metal cabinets
// with solid, chrome or glass doors, the kitchen cabinet with its sink place and the front-less
// metal white cabinets that take a sliding door. Each is a class of DravikQ5 on CabinetClass,
// defined from one row of a table (parent, shape, door type, sizes, door colour, shelves, the
// slots it sets itself and its article's lookup name); the rest is inherited. A cabinet takes
// its colours from its toolbox page, opens its doors by a double click left or right of its
// middle or from its context menu, fills itself with its shelves at its first drop, and lists
// one article of the catalogue.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/geom.h"

struct pseq;
struct Snapper;
struct SnapperClass;

void InitWoodCabinetGlassDDoorClass();
void InitWoodCabinetWoodDDoorClass();
void InitWoodCabinetWoodDoorClass();
void InitWoodCabinetGlassDoorClass();
void InitMetalCabinetDDoorH75Class();
void InitMetalCabinetDDoorH57Class();
void InitMetalCabinetGDDoorH75Class();
void InitMetalCabinetGDDoorH57Class();
void InitMetalCabinetGSDoorH113Class();
void InitMetalCabinetSDoorH113Class();
void InitMetalCabinetGSDoorH37Class();
void InitKitchenCabinetClass();
void InitMetalWhiteCabinetA113Class();
void InitMetalWhiteCabinetE57Class();
void InitMetalWhiteCabinetF75Class();

// The classes of the table in their order, for the toolbox page and the tests.
const char* const* DravikQ5DoorCabinetNames(int32_t* count);

// ---- Colours from the toolbox (initFromToolbox) ----
void DravikQ5InitWoodCabinet(Snapper* obj);
void DravikQ5InitMetalCabinet(Snapper* obj);
void DravikQ5InitKitchenCabinet(Snapper* obj);
void DravikQ5InitMetalWhiteCabinet(Snapper* obj);
// The object's own initFromToolbox, then CabinetClass's enter; the glass-door variant sets the
// door colour from the page's GlassDoorColor in between.
void DravikQ5EnterCabinet(Snapper* obj, PointValue p);
void DravikQ5EnterGlassDoorCabinet(Snapper* obj, PointValue p);

// ---- Doors, menus, shelves, drawing order ----
// Menu callbacks on the selected cabinet (or the cabinet of a selected shelf).
void DravikQ5ToggleOpenL();
void DravikQ5ToggleOpenR();
// The door under the point toggled: a single door's IsOpenL; of two, right of DrawCenter (by
// 1e-10 or more) IsOpenL, else IsOpenR.
void DravikQ5ToggleDoorAt(Snapper* obj, PointValue p, int32_t twoDoors);
// The open or close item of that door: the callbacks toggle IsOpenL and IsOpenR of the selected
// cabinet.
void DravikQ5DoorMenuItems(Snapper* obj, pseq* items, PointValue p, int32_t twoDoors,
                           ZrMenuEntryCB toggleL, ZrMenuEntryCB toggleR);
// The section the cabinet hangs on hears of the change, then the cabinet is drawn again.
void DravikQ5RefreshCabinet(Snapper* obj);
// A click right of DrawCenter (by 1e-10 or more) toggles IsOpenL, else IsOpenR.
void DravikQ5TwoDoorClick(Snapper* obj, PointValue p);
void DravikQ5OneDoorClick(Snapper* obj, PointValue p);
void DravikQ5TwoDoorContextMenu(Snapper* obj, pseq* items, PointValue p);
void DravikQ5OneDoorContextMenu(Snapper* obj, pseq* items, PointValue p);
// CabinetClass's drop; at the first drop only the shelves, spread on the centre line.
void DravikQ5DropCabinet(Snapper* obj, PointValue p);
// The drop of a cabinet class's parent, then the first drop's shelves (V-shaped or straight).
void DravikQ5DropCabinetShelves(Snapper* obj, PointValue p, int32_t vShaped);
// The first drop's shelves alone: NoOfShelves on the centre line (glass or in the frame colour)
// and the invisible top one; nothing for a cabinet dropped before.
void DravikQ5InsertFirstDropShelves(Snapper* obj, int32_t vShaped);
int32_t DravikQ5CabinetStackLayers(Snapper* obj, int32_t n);
// Each visible cabinet shelf on the centre line takes the number n on, and numbers what stands
// on it; answers the next free number.
int32_t DravikQ5StackCabinetShelves(Snapper* obj, int32_t n);

// ---- Toolbox availability ----
// Whether the table (of DravikQ5) has a row for the class and colour (any colour for none), rows
// in sorted key order.
int32_t DravikQ5HasValidColor(const char* table, const char* className, const char* colour);
// The valid-colour table the page's groups follow: the German one when ShowTolvigCabinet is
// "FALSE".
const char* DravikQ5ValidColorTable();
int32_t DravikQ5GlassDoorIsClear(Snapper* obj, void* reason);
int32_t DravikQ5SelectAlways(Snapper* obj, void* reason);

// ---- Kitchen cabinet and front-less cabinets ----
void DravikQ5KitchenStateChange(Snapper* obj);
int32_t DravikQ5KitchenStackLayers(Snapper* obj, int32_t n);
double DravikQ5KitchenStandOn3Dz(Snapper* obj, PointValue p);
// While a front-less cabinet snaps into a section the HasFront flags of the cabinets on the
// section are exchanged; the end puts them back (skipping objects gone since) and leaves the
// moving cabinet's at 0. The end also runs when a drag ends any other way and when an unwind
// reaches its recovery point.
void DravikQ5BeginFrontExchange(Snapper* moving, Snapper* owner);
// doSnap, connected, exit, dontSnap and endAnimation of a front-less class.
void DravikQ5SetFrontlessSlots(SnapperClass* klass);
void DravikQ5EndFrontExchange(Snapper* moving);
int32_t DravikQ5IsFrontExchangeUnderWay();

// ---- What the cabinet-like classes of the series set alike ----
// The class's sizes as a cabinet hangs in a section: width, depth and height, its drawn lines
// from 1 mm above to down below, by whole steps, its depth its own, shut on both sides.
void DravikQ5PutCabinetClassSizes(SnapperClass* klass, double w, double d, double h, double down);
