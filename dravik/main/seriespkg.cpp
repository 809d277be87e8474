// The series' shared package hooks declared in dravik/main/seriespkg.h.
#include "dravik/main/seriespkg.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/item/item.h"

ZR_SOURCE_NAME("dravik/main/seriespkg");

PkgSlot DravikMainSlot(int32_t slot)
{
    PkgClass* main = GetPkgClass("DravikMain");
    return main ? PkgSlots(main)[slot] : nullptr;
}

char* SeriesResFolder(const SeriesPkg& s, char* buffer)
{
    // The callers' buffers hold a path of the system's length; a longer home is cut and told.
    mSafeSPrintfN(buffer, 260, "%s/dravik/res/%s", GetHomeDir(), s.folder);
    return buffer;
}

void SeriesLoadDb(const SeriesPkg& s) { LoadPkgDb(s.name, GetRs(s.name, s.dbLabel), s.dbFile, 0); }

intptr_t SeriesLoadDbOnce(SeriesPkg& s)
{
    if (s.dbDone) return 0;
    s.dbDone = true;
    SeriesLoadDb(s);
    return 0;
}

intptr_t SeriesLoadRes(SeriesPkg& s, PkgObject* pkg)
{
    if (s.resourcesDone) return 0;
    s.resourcesDone = true;
    if (auto parent = reinterpret_cast<PkgHookFn>(DravikMainSlot(kSlotPrepareRes))) parent(pkg);
    PutRSPkg(s.name, "DravikMain");
    LoadPkgRes(s.name, 0);
    return 0;
}

void SeriesForget(SeriesPkg& s) { s.initDone = s.resourcesDone = s.dbDone = false; }

PkgObject* PutSeriesPkg(SeriesPkg& s, PkgClass* record)
{
    PkgObject* pkg = NewPkg(record);
    PutPkg(s.name, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    // A new run of the package (tests make it again) starts its once-flags afresh.
    SeriesForget(s);
    return pkg;
}

void SeriesToolboxItem(const SeriesPkg& s, const char* iconClass, const char* className,
                       PkgObject* pkg, void** graph, char* toolboxName, char* classOut,
                       double* scale)
{
    auto* klass = pkg ? static_cast<PkgClass*>(pkg->klass) : nullptr;
    if (!klass || !klass->name || std::strcmp(klass->name, s.name) != 0) {
        if (auto fn = reinterpret_cast<PkgToolboxItemFn>(DravikMainSlot(kSlotDefaultToolboxItem)))
            fn(pkg, graph, toolboxName, classOut, scale);
        return;
    }
    void* icon = nullptr;
    if (auto* proto = static_cast<SnapperClass*>(GetClass(s.name, iconClass)))
        if (Snapper* prototype = NewSnapper(proto, 4)) {
            if (auto shape = reinterpret_cast<Graph* (*)(Snapper*)>(
                    ClassSlots(ObjClass(prototype))[kBasicToolboxShape]))
                icon = shape(prototype);
            DeleteSnapper(prototype);
        }
    if (graph) *graph = icon;
    if (toolboxName) mSafeSPrintfN(toolboxName, 400, "%s", s.name);
    if (classOut) {
        if (className)
            mSafeSPrintfN(classOut, 400, "%s", className);
        else
            classOut[0] = 0;
    }
    if (scale) *scale = 1.0;
}
