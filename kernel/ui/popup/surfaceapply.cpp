// The surface dialog's apply step: the edited table back into the template, the render settings'
// default table, or drawing objects (the whole table, the edited surfaces by name, or the chosen
// surface in place of every surface that looked like it), with undo and redraw.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/ui/popup/surface.h"
#include "kernel/ui/popup/surfacedialog.h"

// Writes the dialog's edited surface table to one of three targets: the template, the default
// table, or drawing objects. For objects, ApplySurfaceEdits stores the reference object and the
// apply mode in the shared dialog state, then hands ApplySurfaceEditsTo to a walker, which calls
// it per object. That function reads the mode back and picks one of three strategies. Each
// strategy records undo before it changes an object and ends by refreshing it, so the state must
// be complete before the walk starts.
ZR_SOURCE_NAME("kernel/ui/popup/surfaceapply");

using namespace surface_dialog;

namespace {

// Starts empty and is replaced as a whole by SetSurfaceTemplateHooks; each hook is tested before
// its call, so an unset one is skipped.
SurfaceTemplateHooks gTemplate {};

const char* ClassNameOf(const Snapper* obj) { return obj && obj->klass ? ObjClass(obj)->name : ""; }

// The mode and the walker of the dialog's area and option.
typedef void (*Walker)(ApplyFn fn);

// No selected area counts as "SelectObj", where the component check box decides between same look
// and whole table. For the wider areas the type option decides, with whole table as the fallback:
// "Room" with "EqualSurface" gives kSameLook and ApplyToRoom. An area that matches no name ends at
// ApplyToAll.
Walker ChooseMode(int32_t* mode)
{
    const char* area = ZrGetDropDownListBoxSelection2(Find("ApplyToArea"));
    if (!area || std::strcmp(area, "SelectObj") == 0) {
        *mode = ZrGetNonXCheckBoxWidget(Find("ApplyToComponent"), "EqualSurface") == 1
                    ? kSameLook
                    : kWholeTable;
        return &ApplyToSelectObj;
    }
    const char* option = ZrCheckBoxWidgetSelected2(Find("ApplyToType"));
    *mode = kWholeTable;
    if (option && std::strcmp(option, "EqualSurfaceType") == 0) *mode = kSameNames;
    if (option && std::strcmp(option, "EqualSurface") == 0) *mode = kSameLook;
    if (std::strcmp(area, "Group") == 0) return &ApplyToGroup;
    if (std::strcmp(area, "Room") == 0) return &ApplyToRoom;
    return &ApplyToAll;
}

void ApplyWholeTable(Snapper* obj)
{
    // A whole table goes only to objects of the reference's class, since another class may use
    // other surface names. ClassNameOf gives "" rather than null, so the comparison holds without
    // a reference.
    if (std::strcmp(ClassNameOf(obj), ClassNameOf(Dialog().reference)) != 0) return;
    UndoChangeObj(obj);
    RecordApplyUndo(obj);
    EraseSnapper(obj);
    PutStructProp(obj, &zcs::Surfaces, reinterpret_cast<intptr_t>(Dialog().edited));
    RefreshSurfacedObject(obj);
}

void ApplySameNames(Snapper* obj, SurfaceTable* table)
{
    // Only names that the object already has are collected, so it gains no new ones. With A, B, C
    // edited and B, C, D on the object, B and C are replaced, D stays and A is not added.
    std::vector<std::pair<std::string, const SurfaceRecord*>> edited;
    ForEachSurfaceEntry(Dialog().edited, [&](const char* name, SurfaceEntry* e) {
        if (GetSurface(table, name)) edited.emplace_back(name, e->surface);
    });
    if (edited.empty()) return;
    // Recorded before the object's table becomes its own: undo gives back the class's.
    UndoChangeObj(obj);
    table = GetOwnSurfaces(obj);
    for (const auto& [name, surface] : edited)
        ReplaceObjectSurface(obj, table, name.c_str(), surface);
    RefreshSurfacedObject(obj);
}

void ApplySameLook(Snapper* obj, SurfaceTable* table)
{
    // The old look comes from the snapshot, not from the reference object, because the walk may
    // already have changed that object. If the current surface was A, red before and blue now,
    // every red surface of the object turns blue, whatever its name, and a green one stays.
    const SurfaceRecord* before = GetSurface(Dialog().snapshot, Dialog().edited->current);
    const SurfaceRecord* chosen = GetSurface(Dialog().edited, Dialog().edited->current);
    if (!before || !chosen) return;
    // Names are copied first and replaced later, so the table is not altered while it is being
    // iterated.
    std::vector<std::string> names;
    ForEachSurfaceEntry(table, [&](const char* name, SurfaceEntry* e) {
        if (SurfaceEquals(e->surface, before)) names.emplace_back(name);
    });
    if (names.empty()) return;
    UndoChangeObj(obj);
    table = GetOwnSurfaces(obj);
    for (const std::string& name : names) ReplaceObjectSurface(obj, table, name.c_str(), chosen);
    RefreshSurfacedObject(obj);
}

}  // namespace

void SetSurfaceTemplateHooks(const SurfaceTemplateHooks& hooks) { gTemplate = hooks; }

int32_t SaveSuperDrawSurfaceDefaults(const SurfaceTable* table)
{
    char path[kPathBufSize], part[kPathBufSize + 8];
    // The new data goes to a sibling file first; the 8 extra bytes of part hold ".new" and its
    // terminator.
    mSafeSPrintf(path, "%s/%s", GetUserDataDir(), "stdsurfacedefault");
    mSafeSPrintf(part, "%s.new", path);
    MakeParentDirs(path);
    FILE* file = FOpenStd(part, "wb");
    if (!file) return 0;
    const int mode = GetBinFileMode();
    SetBinFileMode(1);
    PushBinFile(file);
    BinSaveSurfaceTable(table);
    // Flushed before the failure check, so that errors in buffered output are counted. A failing
    // close counts as well, as data may reach the disk only then.
    BinFlush();
    bool failed = BinWriteFailed() != 0;
    PopBinFile();
    SetBinFileMode(mode);
    if (FClose(file) != 0) failed = true;
    // The previous defaults stay until the new file is whole.
    if (failed || !ZrReplaceFile(part, path)) {
        RemoveFile(part);
        return 0;
    }
    return 1;
}

void ApplySurfaceEdits()
{
    State& d = Dialog();
    Snapper* obj = GetSelectObj();
    if (d.templ) {
        DeleteSurfaceTable(d.templ);
        d.templ = CopySurfaceTable(d.edited);
        SaveSuperDrawSurfaceDefaults(d.templ);
        if (gTemplate.putDefaults) gTemplate.putDefaults(d.templ);
        if (gTemplate.refreshToolbox) gTemplate.refreshToolbox();
    } else if (!obj || obj == GetActiveCamera()) {
        SetDefaultSurfaceTable(d.edited);
    } else if (IsFullyAlive(obj) && d.edited) {
        // An object without surfaces ends the step before anything changes; Apply stays.
        if (!HasProp(obj, &zcs::Surfaces)) return;
        d.reference = obj;
        // The current name is taken from the list first, because the same-look mode looks up both
        // the old and the new surface by it.
        if (const char* name = ZrGetDropDownListBoxSelection2(Find("SurfaceChoiceDropDown")))
            SetSurfaceTableCurrent(d.edited, name);
        Walker walk = ChooseMode(&d.applyMode);
        // Must precede the walk, which overwrites the look that objects are compared with.
        if (d.applyMode == kSameLook) SnapshotReferenceSurfaces(obj);
        walk(&ApplySurfaceEditsTo);
        // Called once after the whole walk, not per object.
        EndUndoStep();
        SetDrawingModified(1);
        d.reference = nullptr;
        FlushUpdates();
    }
    Enable("ApplyButton", 0);
}

void ApplySurfaceEditsTo(Snapper* obj)
{
    SurfaceTable* table = GetHolderSurfaces(obj);
    if (!table) return;
    switch (Dialog().applyMode) {
    case kWholeTable:
        ApplyWholeTable(obj);
        break;
    case kSameNames:
        ApplySameNames(obj, table);
        break;
    case kSameLook:
        ApplySameLook(obj, table);
        break;
    default:
        break;
    }
}

void SnapshotReferenceSurfaces(Snapper* obj)
{
    State& d = Dialog();
    DeleteSurfaceTable(d.snapshot);
    // Without an object, or for one without the surfaces property, the default table is copied.
    // The snapshot is a copy, so later changes to the source don't reach it.
    const SurfaceTable* source =
        obj && HasProp(obj, &zcs::Surfaces) ? GetHolderSurfaces(obj) : GetDefaultSurfaceTable();
    d.snapshot = CopySurfaceTable(source);
}

void ReplaceObjectSurface(Snapper* obj, SurfaceTable* table, const char* name,
                          const SurfaceRecord* edited)
{
    RecordApplyUndo(obj);
    EraseSnapper(obj);
    // The old surface is read before the replacement because the merge needs both records.
    SurfaceRecord* old = GetSurface(table, name);
    // The merged surface belongs to the table at once, so its texture is listed and archived.
    ReplaceSurfaceInTable(table, name, MergeSurface(edited, old));
}

void RefreshSurfacedObject(Snapper* obj)
{
    // Either slot may be empty for a class. Redrawing comes last, after the object has taken in
    // its new surfaces.
    SnapperMethod* slots = ClassSlots(ObjClass(obj));
    if (auto reshape = reinterpret_cast<void (*)(Snapper*)>(slots[kSlotReshape])) reshape(obj);
    if (auto update = reinterpret_cast<void (*)(Snapper*)>(slots[kBasicUpdateStateChange]))
        update(obj);
    RedrawSnapper(obj, 0);
}
