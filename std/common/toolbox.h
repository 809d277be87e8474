// The standard toolbox page: sections of a divider and entries, one after the other. A section
// whose classes do not exist yet is left out; the 3D section shows only where the user level
// allows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/pkg/pkg.h"

// 1 when user levels are off or the user's level allows feature kind 1.
int32_t IsThreeDToolboxAllowed();

// The drawing package (StdCommonDraw) stands above the standard package and registers its creator
// here, so that the page's connector section can make that package before it looks for its
// classes. Unregistered, the section shows only once the package exists.
void SetStdDrawPkgCreator(void (*create)());

// Slot: lays out the page.
intptr_t BuildStdCommonToolbox(PkgObject* pkg);

// The dividers' names of the sections the page shows, top to bottom, when exists tells which
// classes (package, name) exist and 3D is allowed or not.
typedef int32_t (*StdClassExistsFn)(const char* pkg, const char* className);
std::vector<std::string> GetStdCommonToolboxSections(int32_t threeDAllowed,
                                                     StdClassExistsFn exists);
