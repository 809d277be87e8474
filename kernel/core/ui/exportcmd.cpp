#include "kernel/core/ui/exportcmd.h"

#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/autosave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/core/ui/exportcmd");

namespace {

ExportRoutes gRoutes {};

const char* ActivePkgOfHooks()
{
    if (Snapper* obj = GetSelectObj()) return GetObjPkgName(obj);
    return GetActiveToolboxPkgName();
}

void OpenAndRun(const char* package, const char* popup)
{
    if (gRoutes.openDialog) gRoutes.openDialog(package, popup);
    RunPopupCallback(package, popup);
}

bool ViewCentre(PointValue* centre)
{
    View* view = GetCurView();
    if (!view) return false;
    *centre = GetRectCenter(GetViewModelRect(view));
    return true;
}

void InsertAtCentre(const char* className, int32_t layer, bool showDialog)
{
    PointValue centre;
    if (!ViewCentre(&centre) || !gRoutes.insertAt) return;
    auto* klass = reinterpret_cast<SnapperClass*>(GetClass("StdCommon", className));
    if (!klass) return;
    Snapper* obj = NewSnapper(klass, layer);
    if (!obj) return;
    gRoutes.insertAt(obj, centre.x, centre.y);
    if (showDialog && gRoutes.showDrawingImageDialog && IsAlive(obj))
        gRoutes.showDrawingImageDialog(obj);
}

void StatusWithPath(const char* format, const char* path)
{
    char text[300];
    mSafeSPrintf(text, format, MakeAbsolutePath(path));
    PutStatusText(text);
}

void SaveTest(const char* name)
{
    char path[300];
    TestFilePath(path, name);
    if (SaveDrawing(path, 0, GetCompress(), 0, 0, nullptr))
        StatusWithPath("Saved %s", path);
    else
        PutStatusText("");
    FlushUpdates();
}

void LoadTest(const char* name, bool abortTest)
{
    char path[300];
    TestFilePath(path, name);
    NewDrawing();
    LoadDrawingFile(path, 0);
    if (abortTest && IsLoadAbortedByUser()) {
        NewDrawing();
        return;
    }
    StatusWithPath("Loaded %s", path);
    FlushUpdates();
}

}  // namespace

int32_t IsNewDwgRouteValue(const char* value)
{
    return !value || std::strcmp(value, "NEW") == 0 ? 1 : 0;
}

int32_t IsNewDwgRoute()
{
    char value[300];
    return IsNewDwgRouteValue(ZrGetUserRegString(value, ZrGetProgramBaseName(), "ACAD_VERSION"));
}

void ExportToEmfCmd()
{
    if (gRoutes.prepareEmfExport) gRoutes.prepareEmfExport();
    RunPopupCallback("ZR", "ExportEMF");
}

void ExportToDwgCmd()
{
    if (IsNewDwgRoute()) {
        if (!gRoutes.dwgExport) return;
        gRoutes.dwgExport();
        RunPopupCallback("StdCommon", "DwgExport");
    } else
        OpenAndRun("StdCommon", "SaveACad3");
}

void ExportToVrmlCmd() { OpenAndRun("StdCommon", "VRMLExport"); }

void ImportFromDwgCmd()
{
    if (IsNewDwgRoute()) {
        if (gRoutes.dwgImport) gRoutes.dwgImport();
    } else {
        // Dropped at the centre as the toolbox drops: its first drop opens the import dialog.
        PointValue centre;
        auto* klass = reinterpret_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
        if (!klass || !ViewCentre(&centre)) return;
        Snapper* obj = NewSnapper(klass, 10);
        if (!obj) return;
        const int32_t before = GetChangeCount();
        AutoInsertObj(obj, centre);
        if (!IsFullyAlive(obj)) return;
        NoteImportPlaceholder(obj, before);
        RefreshViewWindow(GetObjView(obj));
    }
}

namespace {

struct ImportPlaceholder {
    Snapper* obj = nullptr;
    int32_t changesBefore = 0;
    size_t undoSteps = 0;  // the steps of the undo list once it was placed
} gPlaceholder;

}  // namespace

void NoteImportPlaceholder(Snapper* obj, int32_t changesBefore)
{
    gPlaceholder = {obj, changesBefore, GetUndoList().size()};
}

void TakeBackImportPlaceholder(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return;
    const bool untouched = obj == gPlaceholder.obj && gPlaceholder.changesBefore == 0 &&
                           GetUndoList().size() == gPlaceholder.undoSteps;
    gPlaceholder = {};
    BeginUndoStep();
    UndoDeleteObj(obj);
    PutInDeadpool(obj, 1);
    EndUndoStep();
    if (untouched) SetDrawingModified(0);
    if (View* view = GetCurView()) FlushRedraw(view);
}

int32_t HasDwgExportRoute()
{
    if (IsNewDwgRoute()) return gRoutes.dwgExport ? 1 : 0;
    return GetClass("StdCommon", "ACad3") ? 1 : 0;
}

int32_t HasDwgImportRoute()
{
    if (IsNewDwgRoute()) return gRoutes.dwgImport ? 1 : 0;
    return GetClass("StdCommon", "ACad3") ? 1 : 0;
}

void ImportDrawingImageCmd() { InsertAtCentre("DrawingImage", 0, true); }

void Import3DCmd()
{
    PointValue centre;
    if (ViewCentre(&centre) && gRoutes.import3D) gRoutes.import3D(centre.x, centre.y);
}

// Dropped at the centre as the toolbox drops, not put down quietly: its enter gives the marker
// its placed look and its first drop opens its file dialog, the marker's only way to a file.
void InsertRpcObjectCmd()
{
    PointValue centre;
    auto* klass = reinterpret_cast<SnapperClass*>(GetClass("StdCommon", "RPCObject"));
    if (!klass || !ViewCentre(&centre)) return;
    Snapper* obj = NewSnapper(klass, 0);
    if (!obj) return;
    AutoInsertObj(obj, centre);
    // Dropped while the screen was held: drawn once the insertion is over.
    if (IsFullyAlive(obj)) RefreshViewWindow(GetObjView(obj));
}

void CompanyPreferencesCmd() { ShowPkgPrefs(GetMainPkgName()); }

int32_t HasCompanyPreferences()
{
    const char* main = GetMainPkgName();
    return main && *main && HasPkgOwnSlot(main, kSlotPrefs) ? 1 : 0;
}

void MultiSelectRectCmd()
{
    if (gRoutes.startTool) gRoutes.startTool("MultiSelectRect");
}

void MultiSelectPlusOneCmd()
{
    if (gRoutes.startTool) gRoutes.startTool("MultiSelectPlus1");
}

int32_t HasSelectTools() { return gRoutes.startTool ? 1 : 0; }

void PkgHook25() { PkgViewHook25(ActivePkgOfHooks()); }
void PkgHook26() { PkgViewHook26(ActivePkgOfHooks()); }
void PkgHook27() { PkgViewHook27(ActivePkgOfHooks()); }
void PkgHook28() { PkgViewHook28(ActivePkgOfHooks()); }

char* TestFilePath(char* buffer, const char* name)
{
    mSafeSPrintfN(buffer, 300, "%s/%s", GetUserDataDir(), name);
    return buffer;
}

void TestSave() { SaveTest("test"); }
void TestSaveAuto() { SaveTest("autotest"); }
void TestLoad() { LoadTest("test", true); }
void TestLoadAuto() { LoadTest("autotest", false); }

void TestDelete()
{
    char path[300];
    TestFilePath(path, "test");
    std::remove(path);
    StatusWithPath("Deleted %s", path);
    FlushUpdates();
}

int32_t DefaultPreviewImage(const char* path, Snapper* obj)
{
    if (IsCopying()) return 0;
    if (IsAutoSaving() && !ZrGetAutoSavePreview()) return 0;
    if (obj) return gRoutes.saveGroupBitmap ? gRoutes.saveGroupBitmap(path, obj) : 0;
    return gRoutes.saveDrawingBitmap ? gRoutes.saveDrawingBitmap(path) : 0;
}

void SetExportRoutes(const ExportRoutes& routes) { gRoutes = routes; }
const ExportRoutes& GetExportRoutes() { return gRoutes; }
