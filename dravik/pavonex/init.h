// DravikPavonex, the firm's free-standing accessory series: child of DravikMain, made on demand
// (the gable accessory page of the main series and the program's start-up ask for it). It owns
// the series' data base pavonex.db, its resource folder and texts, its class registry, its
// symbols, its toolbox page and one optional string of a drawing's package section.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/pkg/pkg.h"

struct Snapper;

// Creates DravikMain first when needed, then the package once; later calls change nothing.
void DravikInitPavonexPkg();

namespace PvnProp {
extern property PvnRefText;
extern property YLine;
extern property Rotated;
extern property PvnShelfType;
}  // namespace PvnProp

namespace PvnSym {
extern zname shelf1, shelf2, shelf3, shelf4, shelf5, cdholder, cd, paperholder, newspaper, towel,
    shoes;
extern snaptype PvnRef, Pvn25dL, Pvn25dR, PvnWingLineV, PHolder, THolder;
}  // namespace PvnSym

// Slots, also for the tests.
intptr_t PvnLoadDrawingData(PkgObject* pkg);
intptr_t PvnSaveDrawingData(PkgObject* pkg);
char* PvnResourceFolder(PkgObject* pkg, char* buffer);
intptr_t PvnReloadDbs(PkgObject* pkg);
intptr_t PvnLoadDbsOnce(PkgObject* pkg);
intptr_t PvnInitClasses(PkgObject* pkg);
intptr_t PvnLoadResources(PkgObject* pkg);
intptr_t PvnBuildToolbox(PkgObject* pkg);
void PvnDefaultToolboxItem(PkgObject* pkg, void** graph, char* toolboxName, char* className,
                           double* scale);

// The series' class names in their order of registration, with their initialisers; null where
// the class is not built, so GetClass answers null for it.
struct PvnClassEntry {
    const char* name;
    void (*init)();
};
const PvnClassEntry* PvnClassList(int32_t* count);

// From an elevation object to the product its label stands on (null when either is missing).
Snapper* PvnGetRefProduct(Snapper* view);
// From a product to what its label refers to, its elevation (null when either is missing).
Snapper* PvnGetProductRef(Snapper* product);
// The box of the text set in plain Arial at the height, in model metres on the current view.
RectValue PvnTextRect(const char* text, double height);
