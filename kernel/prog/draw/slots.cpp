#include "kernel/prog/draw/slots.h"

#include <iterator>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/archive.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "kernel/dbms/dbms.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/ui/main/mainwin.h"

ZR_SOURCE_NAME("kernel/prog/draw/slots");

namespace {

// The canvas hands the pressed widget untyped; the choices find theirs by it.
void PressPageChoices(void* widget, double x, double y)
{
    ClickHChoices(static_cast<ZrWidget>(widget), x, y);
}
void PressColourChoices(void* widget, double x, double y)
{
    ClickCChoices(static_cast<ZrWidget>(widget), x, y);
}

// The toolbox lies over the left part of the drawing canvas.
double ToolboxRightEdge() { return GetToolboxRight(); }

void StretchDisplay(Snapper* obj, PointValue p) { NewDisplay(obj, p); }

// The neighbours move by the size the stretch changed, along the stretched side; by the size's
// kind (StretchFinish).
void (*const kFinishStretch[])(Snapper*,
                               Snap*) = {MoveNeighboursAfterWidth, MoveNeighboursAfterDepth,
                                         MoveNeighboursAfterLength, MoveNeighboursAfterHeight};
void FinishStretch(Snapper* obj, Snap* snap, int32_t kind)
{
    if (kind >= 0 && kind < int32_t(std::size(kFinishStretch))) kFinishStretch[kind](obj, snap);
}

const char* Text(const char* key)
{
    const char* text = key ? GetRs("ZR", key) : nullptr;
    return text ? text : "";
}

// A long load shows its progress over the main window; Cancel stops the load.
void OpenLoadProgress(const char* title, const char* text)
{
    if (!ZrIsProgressRunning()) {
        strseq* lines = NewStrSeq(1);
        AppendStrSeq(lines, Text(text));
        ZrStartProgress(ZrGetWidget("ZR", "Main", "Window"), Text(title), lines, CancelLoad);
        DeleteStrSeq(lines);
        ZrShowProgressBar();
    }
    ZrSetProgressText(Text(text));
}
void ShowLoadProgress(int32_t percent, const char* text)
{
    ZrSetProgressText(Text(text));
    ZrSetProgress(percent);
}
void CloseLoadProgress()
{
    if (ZrIsProgressRunning()) ZrEndProgress();
}

}  // namespace

void AnnounceRestoredView(View*)
{
    CallScaleListeners();
    ShowScalePart();
}

const char* ExternalFileOwnerClass(void* owner)
{
    auto* obj = static_cast<Snapper*>(owner);
    return obj && obj->klass ? ObjClass(obj)->name : "";
}

void RegisterSlotJoins()
{
    // Notices without a caption carry the main package's title.
    ZrSetProgramTitleSource(GetProgramTitle);
    // Toolbox texts use the object model's toolbox face.
    SetToolboxFontSource(ToolboxFont);
    // A table save that reloads the package's tables leaves the drawing's price stale.
    SetDbPriceStaleHook(InvalidatePrice);
    // The page and colour choices painted on the toolbox hear the canvas's presses.
    SetCanvasChoicePress(PressPageChoices, PressColourChoices);

    // External files of a drawing being read move with it into its folder when asked.
    ExternalFilesHooks files = GetExternalFilesHooks();
    files.isLoadingDrawing = IsLoadingDrawing;
    files.loadFileName = GetLoadFileName;
    files.ownerClassName = ExternalFileOwnerClass;
    SetExternalFilesHooks(files);

    // The load of a drawing shows its progress. Its window lets timers run: a file dropped
    // meanwhile waits until the load has ended.
    DrawingHooks drawing {};
    drawing.openProgress = OpenLoadProgress;
    drawing.setProgress = ShowLoadProgress;
    drawing.closeProgress = CloseLoadProgress;
    SetDrawingHooks(drawing);
    ZrSetDropDeliveryGate(IsLoadingDrawing);

    // Every update step lets the toolbox hide itself when the pointer has left it.
    UpdateStepHooks update {};
    update.toolboxAutoHideTick = ToolboxAfterEvent;
    SetUpdateStepHooks(update);

    // Zooms fit their rectangle into the part of the canvas the toolbox leaves free.
    ViewWindowHooks view = ViewHooks();
    view.toolboxRightEdge = ToolboxRightEdge;
    SetViewWindowHooks(&view);

    UndoWindowHooks undo = UndoWindowSlots();
    undo.viewRestored = AnnounceRestoredView;
    SetUndoWindowHooks(undo);

    RegisterStretchJoins();
}

void RegisterStretchJoins()
{
    // A stretch opens the object's size display where the handle was taken, shows the rubber
    // line to what its handle snapped to, and at its end moves the neighbours along.
    StretchHooks stretch = GetStretchHooks();
    stretch.newDisplay = StretchDisplay;
    stretch.finishStretch = FinishStretch;
    stretch.showStretchSnap = ShowStretchSnapLine2;
    stretch.eraseStretchSnap = EraseStretchSnapLine2;
    SetStretchHooks(stretch);
}
