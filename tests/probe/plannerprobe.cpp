// The planner probe, zrplan.exe: the real program (its entry, start-up and commands, linked
// from the same sources as zr.exe) with the tests' package TestPkg added to its linked
// packages, so that end-to-end tests can place objects from a toolbox page. Its installation
// folder carries a config.dat whose first group shows the package's page.
#include "kernel/prog/draw/pkgstart.h"
#include "tests/support/testpkg/testpkg.h"

[[maybe_unused]] static const bool gTestPkgLinked = [] {
    AddLinkedPkgCreator(&InitTestPkg);
    return true;
}();
