// The user-facing slots of the standard package: the init with the class registry, the toolbox
// page, the Help and Company menu entries, the list of its dialogs, the toolbox page icon, the
// start-up dialog, the developer keys, the print-frame outline and the window title. Also the
// registry of the package's dialogs, through which menus, keys and the developer tools open them:
// a dialog whose module is not built is not registered, and its entries are greyed.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

struct CConfig;

void FillStdCommonUiSlots(PkgClass* pkgClass);
// Forgets that the init ran, for a package made anew after the kernel's release.
void ResetStdCommonUiOnce();

// ---- Dialogs of StdCommon ----

// Builds the dialog when needed and shows it.
typedef void (*StdDialogOpener)();
void PutStdCommonDialog(const char* name, StdDialogOpener open);
int32_t HasStdCommonDialog(const char* name);
// Opens the dialog and runs its popup callback; 0 when no such dialog is registered.
int32_t OpenStdCommonDialog(const char* name);
// The route of the kernel's file commands to the package's dialogs.
void OpenStdCommonDialogRoute(const char* package, const char* popup);

// The developer aids of the standard packages (the package's label under its toolbox page, the
// help-desk entry): developer mode with the developer setting "ProgDeveloperAids" of "ZR" on (a
// check box of the programming window). Off by default, for every user alike.
int32_t ShowsStdDeveloperAids();
