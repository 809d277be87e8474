// The series' drawers that hang between the two gables of a shelf bay: the plain drawers 0.173
// and 0.356 high with a milk or black glass front, the T2 drawers with a framed front in five
// fillings, the drawers and filing drawers of the Pralve line. Each is a class of DravikQ5 below
// DrawerH18 (itself on CabinetClass), defined from one row of a table. A drawer snaps in two
// passes onto a gable line of a 2.5D section whose bay width its class's valid-width table lists,
// takes that width less a gable, and a double click pulls it out by 0.7 of its depth with what
// hangs in it; the section's plan then shows it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct SnapAngle;
struct Snapper;
struct SnapperClass;

void InitDrawerH18Class();
void InitDrawerH36Class();
void InitDrawer2H36Class();
void InitDrawerT2C1H18Class();
void InitDrawerT2C2H18Class();
void InitDrawerT2C3H18Class();
void InitDrawerT2C4H18Class();
void InitDrawerT2C5H18Class();
void InitDrawerT2C1H36Class();
void InitDrawerT2C2H36Class();
void InitDrawerT2C3H36Class();
void InitDrawerT2C4H36Class();
void InitDrawerT2C5H36Class();
void InitDrawerPralveC1H18Class();
void InitDrawerPralveC2H18Class();
void InitFilingDrawerPralveC1H36Class();
void InitFilingDrawerPralveC2H36Class();
void InitDrawerH18C2Class();
void InitDrawer2H36C2Class();

// The drawer classes in their table's order, with the valid-width table of each.
const char* const* DravikQ5DrawerNames(int32_t* count);
const char* DravikQ5DrawerWidthTable(const char* className);

// 1 when RoundToInt (w x 100) is the width of a row of the table of DravikQ5. A missing table
// answers 0 and is logged once.
int32_t DravikQ5IsWidthInTable(double w, const char* table);
// The table the drawer's class takes (the first test that holds), and whether the section's
// width is in it.
int32_t DravikQ5DrawerHasValidWidth(Snapper* drawer, Snapper* section, double width);
int32_t DravikQ5IsDrawerT2(const Snapper* obj);
int32_t DravikQ5IsDrawerPralve(const Snapper* obj);

// Pictures in the drawer's model frame (x along the width, y from the back to the front, z down
// from the top edge), drawn through the shared projection at rest.
Graph* DravikQ5NewDrawerGraph(Snapper* obj, double w, double d, double h, int32_t highFront,
                              int32_t open);
Graph* DravikQ5NewDrawerToolboxGraph(Snapper* obj);
// The plan piece of a pulled-out drawer (none for a pushed-in one).
Graph* DravikQ5NewDrawerPlan(Snapper* obj);
Snap* DravikQ5MakeDrawerSnaps(Snap* list, Snapper* obj, double w, double d, double h, int32_t open);
// The four snaps of an object hung between two gables at the height z of its model frame: left
// (its marker drawn at (mx, my, mz)), the line checks left2 and none at -diff and +diff along the
// depth, right; the second line types when the depth is 0.383.
Snap* DravikQ5MakeHungSnaps(Snap* list, double w, double d, double z, double diff, double mx,
                            double my, double mz);
Attach* DravikQ5MakeDrawerAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                   int32_t open);
Attach* DravikQ5MakeFilingDrawerPralveAttaches(Attach* list, Snapper* obj, double w, double d,
                                               double h, int32_t open);

// The slots.
int32_t DravikQ5SnapDrawer(Snapper* obj, PointValue p, const SnapAngle* placement);
void DravikQ5ClickDrawer(Snapper* obj, PointValue p);
void DravikQ5ClickFilingDrawerPralve(Snapper* obj, PointValue p);
int32_t DravikQ5DrawerStackLayers(Snapper* obj, int32_t n);
int32_t DravikQ5FilingDrawerPralveStackLayers(Snapper* obj, int32_t n);
void DravikQ5DrawerRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z);
double DravikQ5DrawerStandOn3Dz(Snapper* obj, PointValue p);
void DravikQ5DrawerRefParts(Snapper* obj, Snapper* owner, ItemList* list);
void DravikQ5PralveDrawerRefParts(Snapper* obj, Snapper* owner, ItemList* list);
intptr_t DravikQ5DrawerBody3D(Snapper* obj, int32_t quality);

// The CD container: a tray on two fixed runners whose discs stand on two lines along the depth.
void InitCDContainerClass();
Graph* DravikQ5NewCDContainerPlan(Snapper* obj);
Snap* DravikQ5MakeCDContainerSnaps(Snap* list, Snapper* obj, double w, double d, double h,
                                   int32_t open);
Attach* DravikQ5MakeCDContainerAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                        int32_t open);
void DravikQ5ClickCDContainer(Snapper* obj, PointValue p);
int32_t DravikQ5CDContainerStackLayers(Snapper* obj, int32_t n);

// Entries of the shelf accessory page.
SnapperClass* DravikQ5SelectDrawerH18(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DravikQ5SelectDrawer2H36(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DravikQ5SelectDrawerH18C2(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DravikQ5SelectDrawer2H36C2(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DravikQ5SelectCDContainer(const char* toolboxPkg, int32_t a, int32_t b);
// The entry of any other drawer class of the table.
SnapperClass* DravikQ5SelectDrawer(const char* toolboxPkg, const char* className, int32_t a,
                                   int32_t b);
