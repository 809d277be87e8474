// DravikMain, the product's main package: child of StdCommon, parent of the firm's series
// packages, owner of the catalogue databases and the product's resource files. This first version
// creates the package with its properties and preference defaults and fills the slots whose
// machinery exists: resource folder, resource files, databases, the init that loads them,
// single-object pricing, the preview items and group picture of saved drawings, the main window's
// title and the languages offered. The drawing-file sections, symbols, menus, dialogs, printing
// and the quotation come with their subsystems.
#pragma once

#include "kernel/pkg/pkg.h"

// Creates StdCommon first when needed, then the package once; later calls change nothing.
void DravikInitMainPkg();
// Opens the five databases of the package in their order.
void DravikLoadDbs();
// Slot: the languages of the product's texts, offered to the control panel (which shows those
// that are installed).
intptr_t DravikOfferLanguages(PkgObject* pkg);
