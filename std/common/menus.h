// The standard package's entries in the main window's Help and Company menus. An entry whose
// dialog is not built yet is greyed.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

// Slot: appends to the menu list (ZrMenuItem records) of window "Main".
intptr_t AddStdCommonMenus(PkgObject* pkg, const char* window, const char* menu, void* list);
