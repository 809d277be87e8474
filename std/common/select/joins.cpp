// The joins of the multi-selection tools to the kernel: the arrange commands, the zoom history
// and the zoom window, the rubber band of a Shift drag, the Shift and Ctrl clicks of the base
// classes, the object cursor, the strip's tool buttons, the Delete command's retry, the surface
// dialogs, and the marking of a clicked object's group.
#include "std/common/select/joins.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/room/roomclear.h"
#include "std/common/select/arrange.h"
#include "std/common/select/dialogs.h"
#include "std/common/select/multisel.h"
#include "std/common/select/replicate.h"
#include "std/common/select/scalerect.h"
#include "std/common/select/seltools.h"
#include "std/common/stdui.h"

namespace {

void OpenDialog(const char* name)
{
    if (!name) return;
    if (std::strcmp(name, "Replicate") == 0)
        OpenReplicateDialog();
    else
        OpenStdCommonDialog(name);
}

void StartTool(const char* name)
{
    if (!name) return;
    if (std::strcmp(name, "MultiSelectRect") == 0) StartMultiSelectRect();
    if (std::strcmp(name, "MultiSelectPlus1") == 0) StartMultiSelectPlus1();
}

}  // namespace

void MarkSelectedGroup(Snapper* obj, PointValue)
{
    if (!obj || !IsFullyAlive(obj) || !IsDropped(obj) || !IsInView(obj) || IsMarked(obj)) return;
    // Shift and Ctrl clicks have made the multi-selection already; the toolbox marks its own.
    if (ZrIsShiftOrCtrl() || IsAutoInsert() || GetObjView(obj) != GetCurView()) return;
    MarkGroup(obj);
}

void RegisterSelectModule()
{
    ArrangeHooks arrange = GetArrangeHooks();
    arrange.makeGroup = &GroupMultiSelect;
    arrange.dissolveGroup = &UnGroupMultiSelect;
    arrange.align = &AlignMultiSelect;
    arrange.openDialog = &OpenDialog;
    arrange.refreshSelectionStatus = &MarkInfoControlDirty;
    arrange.multiSelectObj = &GetMultiSelectObj;
    arrange.releaseMultiSelect = &DissolveMultiSelect;
    arrange.canGroup = &CanGroupMultiSelect;
    arrange.canUnGroup = &CanUnGroupMultiSelect;
    arrange.canDistribute = &CanDistribute;
    arrange.updateNoPosGroup = &UpdateNoPosGroup;
    SetArrangeHooks(arrange);

    ZoomCommandHooks zoom = GetZoomCommandHooks();
    zoom.pushZoomHistory = &PushZoomHistory;
    zoom.rectZoomTool = &StartScaleRect;
    SetZoomCommandHooks(zoom);

    WindowClassHooks window = WindowHooks();
    window.pushZoomHistory = &PushZoomHistory;
    window.popZoomHistory = &ZoomBack;
    window.startMultiSelectRect = &StartMultiSelectRect;
    window.startScaleRect = &StartScaleRect;
    SetWindowClassHooks(&window);

    BasicClassHooks basic = GetBasicClassHooks();
    basic.addToMultiSelect = &ToggleMultiSelectObj;
    SetBasicClassHooks(basic);

    ObjCursorHooks cursor = GetObjCursorHooks();
    cursor.multiSelection = &GetMultiSelectObj;
    SetObjCursorHooks(cursor);

    ExportRoutes routes = GetExportRoutes();
    routes.startTool = &StartTool;
    SetExportRoutes(routes);

    SetMultiSelectDeletable(&MultiSelectDeletable);

    SurfaceSelectionHooks surfaces = GetSurfaceSelectionHooks();
    surfaces.multiSelectObj = &GetMultiSelectObj;
    surfaces.autoInsertMultiSelect = &AutoInsertMultiSelect;
    surfaces.addToMultiSelect = &MultiSelectObj;
    surfaces.dissolveMultiSelect = &DissolveMultiSelect;
    surfaces.isReplicating = &IsReplicating;
    SetSurfaceSelectionHooks(surfaces);

    PutStdCommonDialog("Distribute", &Distribute);
    PutStdCommonDialog("Replicate", &ShowReplicateDialog);

    // A hook list lives as long as the process: one marking hook however often the package
    // starts.
    static const bool marking = (PutSelectHook(&MarkSelectedGroup), true);
    (void)marking;
}
