// The hooks the series' packages share as children of DravikMain: the resource folder, the data
// base loaded once or again, the resources read after DravikMain's, the classes registered
// lazily and the toolbox item of the series' page. Each package keeps its own record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dravik/main/dravikmain.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/pkg.h"

struct SeriesPkg {
    const char* name;     // the package's name, e.g. "DravikPavonex"
    const char* dbLabel;  // the resource string that names its data base
    const char* dbFile;   // the data base file in the resource folder
    const char* folder;   // the resource folder under dravik/res
    // Once-flags; a new run of the package (tests make it again) starts them afresh.
    bool initDone = false, resourcesDone = false, dbDone = false;
};

// DravikMain's hook in the slot, or null while DravikMain is not made.
PkgSlot DravikMainSlot(int32_t slot);

// The series' resource folder into the buffer (a path of the system's length).
char* SeriesResFolder(const SeriesPkg& s, char* buffer);
void SeriesLoadDb(const SeriesPkg& s);
intptr_t SeriesLoadDbOnce(SeriesPkg& s);
// DravikMain's resources first, then the series' own, once.
intptr_t SeriesLoadRes(SeriesPkg& s, PkgObject* pkg);
void SeriesForget(SeriesPkg& s);
// Makes the package of the record (its slots set), with a toolbox page and no print of its own,
// and starts its once-flags afresh.
PkgObject* PutSeriesPkg(SeriesPkg& s, PkgClass* record);

// Once: DravikMain's classes, the series' resources, the lazy inits of the classes built (a
// null init leaves the class unknown) and the series' toolbox.
template <class Entry, size_t N>
intptr_t SeriesInitClasses(SeriesPkg& s, PkgObject* pkg, const Entry (&classes)[N])
{
    if (s.initDone) return 0;
    s.initDone = true;
    if (!GetPkgClass("DravikMain")) DravikInitMainPkg();
    if (auto parent = reinterpret_cast<PkgHookFn>(DravikMainSlot(kSlotInit))) parent(pkg);
    PutLazyPkgParent(s.name, "DravikMain");
    SeriesLoadRes(s, pkg);
    for (const Entry& c : classes)
        if (c.init) PutLazyClassInit(s.name, c.name, c.init);
    NewToolbox(s.name);
    return 0;
}

// The series' page shows the icon of a new iconClass and names className as its default (""
// when null); another package asks DravikMain's hook.
void SeriesToolboxItem(const SeriesPkg& s, const char* iconClass, const char* className,
                       PkgObject* pkg, void** graph, char* toolboxName, char* classOut,
                       double* scale);
