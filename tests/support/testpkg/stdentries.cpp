// The standard objects the shipped toolbox page does not offer, on the test package's page as a
// content package would offer them: labels, pictures and mirrors of both kinds, the fire
// extinguisher and the grid, in a row of their own.
#include "kernel/class/select/select.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/testpkg/testpkg.h"

void AddTestStdEntries(const char* pkgName)
{
    NewToolboxRow();
    for (const char* className : kTestStdClasses)
        DefSelectFromOtherPkg(pkgName, "StdCommon", className, 0, 0, 0, GetSingleSelectClass());
}
