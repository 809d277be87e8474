// The classes of the free-standing series that are built: the reference label, the round
// products (two cylinder families and the Kelmar stands) and their elevation views, with the
// drawings the plan, the toolbox and the elevations share.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void InitPvnref2DClass();
void InitCylinderH45Class();
void InitCylinderH65Class();
void InitCylinderH84Class();
void InitCylinder2H45Class();
void InitCylinder2H65Class();
void InitCylinder2H84Class();
void InitCylinder25DClass();
void InitKelmarClass();
void InitKelmarIIClass();
void InitKelmar25DClass();

// ---- The label ----

// Creates the product's elevation and number once: nothing when the label already refers to a
// live elevation or its product has no elevation class.
void PvnLabelCreateElevation(Snapper* label);
// The label's text: "<PvnRefText><number>" cut to size - 1 characters (reported once).
void PvnLabelRefreshText(Snapper* label, int32_t size);

// ---- The round products ----

// The drop of every round product: the parent's drop, then a label when none is on the centre.
void PvnDropProduct(Snapper* obj, double x, double y);
// A new label inserted and connected on the product's centre, which numbers itself.
void PvnInsertRefLabel(Snapper* product);
// The nominal height of a cylinder of the family (0 the first, 1 the second), in whole cm.
int32_t PvnNominalHeightCm(int32_t family, double height);
// The label text shown on the product, "" without a label.
const char* PvnProductRefText(Snapper* product);

Graph* MakeCylinderFrontGraph(double h);
Graph* MakeCylinder2FrontGraph(double h, rgb fill);
Graph* MakeKelmarFrontGraph(int32_t flag);
Graph* MakeKelmarBaseGraph();

// The 3D bodies (class slot get3D).
intptr_t PvnCylinderGet3D(Snapper* obj, int32_t quality);
intptr_t PvnCylinder2Get3D(Snapper* obj, int32_t quality);
intptr_t PvnKelmarGet3D(Snapper* obj, int32_t quality);

// The toolbox entries (toolbox package, anti-alias and force-frame flags).
SnapperClass* PvnSelectKelmarII(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* PvnSelectRound(const char* toolboxPkg, const char* className, int32_t a, int32_t b);
