// DravikMain, the product's main package: child of StdCommon, parent of the firm's series
// packages, owner of the catalogue databases, the product's symbols and resource files. It fills
// the slots whose machinery exists: resource folder, resource files, databases, the init that
// loads them, single-object pricing, the quotation's recalculation and new-drawing slots, the
// drawing-file sections, the preview items and group picture of saved drawings, the
// print-selection text and print-frame outline, the developer keys, the Company menu's
// calculation and the Edit menu's material entry, the main window's title and the languages
// offered, the lazy class ExtraComponents, the base classes of the series and the finishes' 3D
// materials, the preferences (slot 31), the Help menu's About box and the lazy class Arrangement.
// The quotation information and the series' lazy classes come with their subsystems; the
// start-up dialogs are not called at start (README).
#pragma once

#include "kernel/pkg/pkg.h"

// Creates StdCommon first when needed, then the package once; later calls change nothing.
void DravikInitMainPkg();
// Opens the five databases of the package in their order.
void DravikLoadDbs();
// Slot: the languages of the product's texts, offered to the control panel (which shows those
// that are installed).
intptr_t DravikOfferLanguages(PkgObject* pkg);
// Slot: the Company menu's calculation and quotation information, the Edit menu's material change
// (the standard package's entries first there).
intptr_t DravikAddMenus(PkgObject* pkg, const char* window, const char* menu, void* list);
// Slot: the developer keys c (the quotation's rows), d (rebuild the price-list database), e (the
// drawing's objects) and n (a path with its variables expanded), on the debug console, o (the
// viewer of the imported drawings' layers) and z (the calculation dialog).
intptr_t DravikDeveloperKey(PkgObject* pkg, int32_t key);
// Slot: the outline inside a print-area frame's page of w by h: the page's two halves inside the
// drawing page's margins (print-constants).
intptr_t DravikPrintFrameCurve(PkgObject* pkg, void* printer, double w, double h);
