// The extra sliding doors that hang on a rail set of a shelf run: the glass or frame door
// ExtraSlidingDoor and its black-glass kin, the framed door ExtraSlidingDoorT2C1 and its four
// infills. A door takes its height from its rail set, slides along the run of sections that carry
// sliding symbols, and is crossed out while a check of the sections under its rails fails; the
// status line names the first failing check, else the door's article. Also those checks, which
// the Pralve line shares.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitExtraSlidingDoorClass();
void InitExtraSlidingDoorC2Class();
void InitExtraSlidingDoorT2C1Class();
void InitExtraSlidingDoorT2C2Class();
void InitExtraSlidingDoorT2C3Class();
void InitExtraSlidingDoorT2C4Class();
void InitExtraSlidingDoorT2C5Class();
void InitExtraSlidingDoorPralveC1Class();
void InitExtraSlidingDoorPralveC2Class();

// ExtraSlidingDoorT2C1 or one of its infills; null answers 0.
int32_t IsExtraSlidingDoorT2C1(const Snapper* obj);
int32_t IsExtraSlidingDoor(const Snapper* obj);
// The Pralve line's door or its black-glass kin.
int32_t IsExtraSlidingDoorPralve(const Snapper* obj);

// ---- The checks of a run of sections (each on a plan section: 1 passes) ----
int32_t IsFreeOfBlockingFronts(Snapper* section);
int32_t HasShelvesAtRailLevels(Snapper* section);
int32_t IsNotAgainstDeeperSection(Snapper* section);
int32_t HasValidEndGables(Snapper* section);
int32_t IsFreeOfLowerRailDrawers(Snapper* section);
// The Pralve line's own rules: no large cabinet behind the door between its rails, no cabinet,
// drawer or basket at a rail, no part whose board lies within a rail's band.
int32_t IsFreeOfBigCabinetBehindDoor(Snapper* section);
int32_t IsFreeOfCabinetOnRail(Snapper* section);
int32_t IsFreeOfPartOnRail(Snapper* section);
// Shelves that serve a rail level: exact wire shelves and frames of both series, the white metal
// shelf, and metal or perforated shelves 0.383 deep.
int32_t IsSlidingRailShelf(Snapper* obj);
int32_t HasDepth383(const Snapper* obj);
// Straight shelves and cabinets that may carry a rail.
int32_t IsSlidingDoorCarrier(Snapper* obj);

typedef int32_t (*SlidingRunTest)(Snapper* section);
// The plan section whose sliding attach carries the symbol of the door's rail set; none when a
// link is missing.
Snapper* SlidingDoorHomeSection(Snapper* door);
// 1 when the test passes on the section and on every section beside it, both ways along its row,
// up to the first that carries no sliding symbol. A section met again (a closed ring) ends the
// walk.
int32_t CheckSlidingRun(Snapper* home, SlidingRunTest test);
// The fronts and the shelves (checks 1 and 2); the depths, gables and drawers (3 to 5). A door
// without a home section passes.
int32_t CheckSlidingDoorShelves(Snapper* door);
int32_t CheckSlidingDoorSections(Snapper* door);
// The status text: the first failing check's message, else the door's article text.
std::string ExtraSlidingDoorStatus(Snapper* door);
// The same for a Pralve door by its six rules, and whether they all pass over its run.
std::string PralveDoorStatus(Snapper* door);
int32_t IsPralveDoorPlacementValid(Snapper* door);
// "<article> <description>" of the door as its rail set's symbol lists it; "" without one.
std::string GetExtraSlidingDoorArticleText(Snapper* door);

// ---- Pictures and snaps ----
Graph* BuildExtraSlidingDoorGraph(Snapper* obj, double w, double d, double h, double x, rgb leaf);
Graph* BuildExtraSlidingDoorT2Graph(Snapper* obj, double w, double d, double h, double x,
                                    rgb infill, rgb frame);
Graph* BuildFramedDoorFront(double w, double d, double h, double x, int32_t filling, rgb infill,
                            rgb frame);
// The two diagonals over the leaf in the plane of the depth.
void AddSlidingDoorCross(Graph* g, double w, double y, double h, double x);
Graph* BuildExtraSlidingDoorPralveGraph(Snapper* obj, double w, double d, double h, double x,
                                        rgb glass);
Snap* MakeExtraSlidingDoorPralveSnaps(Snap* list, Snapper* obj, double w, double d, double h,
                                      double x);
// The hook's level of a door of the height: the glass doors know three, the framed two.
double ExtraSlidingDoorHookZ(double height, int32_t framed);
Snap* MakeExtraSlidingDoorSnaps(Snap* list, Snapper* obj, double w, double d, double h, double x);
Snap* MakeExtraSlidingDoorT2Snaps(Snap* list, Snapper* obj, double w, double d, double h, double x);

SnapperClass* SelectExtraSlidingDoor(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectExtraSlidingDoorC2(const char* toolboxPkg, int32_t a, int32_t b);
