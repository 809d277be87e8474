// The standard toolbox page: sections of a divider and entries, one after the other. A section
// whose classes do not exist yet is left out; the 3D section shows only where the user level
// allows it.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

// 1 when user levels are off or the user's level allows feature kind 1.
int32_t IsThreeDToolboxAllowed();

// Slot: lays out the page.
intptr_t BuildStdCommonToolbox(PkgObject* pkg);
