// The standard package StdCommon: parent of every content package and owner of the shared content
// symbols. This first version creates the package with its properties, symbols and preference
// defaults, and fills the slots whose machinery exists: resource folder, resource files and item
// pricing. Drawing-file sections, preview data, recalculation, the print entry, the data bases,
// languages, new-drawing reset and the user interface slots come with their subsystems.
#pragma once

#include "kernel/pkg/pkg.h"
#include "std/common/stdsyms.h"

// Creates the package once; every later call changes nothing.
void InitStdCommon();
