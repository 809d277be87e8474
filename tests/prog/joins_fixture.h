// What the program's joins (RegisterProgramCommands with every registration it makes) fill,
// emptied again after a test.
#pragma once

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/class/snapper/mirror.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/archive.h"
#include "kernel/core/autosave.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/dbms/dbms.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/prog/draw/slots.h"
#include "kernel/rswidget/toolbar.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbwidget.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/measure.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/visible.h"
#include "tests/core/ui/cmds_fixture.h"

// Undoes the joins by handing each setter a null pointer or an empty hook struct, or by calling
// the module's own free or reset function. The hooks are process-wide state, so one left set would
// still be called in the next test. SlotJoinsTest calls this from TearDown after ending animations
// and switching auto-hide off, steps that may still need the hooks, and before the base fixture's
// tear-down. A join added to RegisterProgramCommands needs its counterpart here.
inline void ResetProgramJoins()
{
    FreeMenuCommands();
    SetDrawingCommands(nullptr);
    SetWindowClassHooks(nullptr);
    // An empty struct replaces the whole group at once, so a member added to it later is cleared
    // without a change here.
    SetObjCursorHooks({});
    SetAngleMenuHooks({});
    SetToolboxMenuHooks({});
    SetMainWindowToolboxHooks({});
    SetBarSelectionSource(nullptr);
    SetOpenDrawingFileCommand(nullptr);
    SetQuitFunction(nullptr);
    SetExportRoutes({});
    SetZoomCommandHooks({});
    SetAnglePopupHooks({});
    SetMeasurementApplyHooks({});
    SetShadowsRedrawHook(nullptr);
    SetVisibilityHooks({});
    SetProgrammingHooks({});
    SetMirrorHooks({});
    ResetObjectModelHooks();
    SetBasicClassHooks({});
    SetCommonPrefHooks({});
    ResetAutoSaveHooks();
    SetAutoLoadHooks({});
    ResetPartsVisible();
    // The slot joins.
    ZrSetProgramTitleSource(nullptr);
    SetToolboxFontSource(nullptr);
    // Without this, a table save in a later test could still mark a drawing's price as stale.
    SetDbPriceStaleHook(nullptr);
    SetExternalFilesHooks({});
    SetStretchHooks({});
    SetCChoiceToolboxHooks({});
    ZrSetDropDeliveryGate(nullptr);
    // The load progress goes; the drawing's other hooks stay for the drawing's own tear-down.
    DrawingHooks drawing = DrawingSlots();
    // The three progress members are cleared as a set, so that a later load cannot open a progress
    // display that nothing closes.
    drawing.openProgress = nullptr;
    drawing.setProgress = nullptr;
    drawing.closeProgress = nullptr;
    // The reset must follow the copy into the local struct, since it would otherwise wipe the
    // hooks that are to be kept.
    ResetDrawingHooks();
    // Puts back the edited copy: a hook set before the call is set again, while the three progress
    // members are now null.
    SetDrawingHooks(drawing);
}
