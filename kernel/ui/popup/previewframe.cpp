// The print previewers' popup and paper.
#include "kernel/ui/popup/previewframe.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Turns a record of names and callbacks into a popup, then sizes that popup around a page.
// BuildPreviewerFrame has to run first, because FitPreviewerPaper finds the widgets by the popup's
// name and does nothing while one is missing. No widget handle is kept here between calls, so the
// next fit finds a rebuilt popup. FitPreviewPaper is arithmetic alone and touches no widget.
ZR_SOURCE_NAME("kernel/ui/popup/previewframe");

namespace {

constexpr const char* kPkg = "ZR";

void Put(const char* popup, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, popup, name, widget);
}

}  // namespace

ZrWidget BuildPreviewerFrame(const PreviewerFrame& frame)
{
    const char* popup = frame.popup;
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    look.closing = frame.closing;
    const ScriptDialogFrame made =
        BeginScriptDialog(kPkg, popup, frame.script, frame.reopen, frame.shown, look);
    ZrWidget window = made.window, control = made.control;
    ResetRSWidgetProps();
    Put(popup, "PrevButton", CreateRSButton(kPkg, popup, "PrevButton", control, frame.previous));
    ResetRSWidgetProps();
    Put(popup, "NextButton", CreateRSButton(kPkg, popup, "NextButton", control, frame.next));
    ResetRSWidgetProps();
    Put(popup, frame.pageLine, CreateRSMessage(kPkg, popup, frame.pageLine, control));
    ZrAutoSizeWidget(control, 4);
    ResetRSWidgetProps();
    ZrWidget paper = CreateRSCanvas(kPkg, popup, "Paper", window, frame.paintPaper, nullptr,
                                    nullptr, nullptr, nullptr, 0, 0);
    Put(popup, "Paper", paper);
    ClearForthDict();
    // "Control" is sized by now; its lower edge decides where the paper starts.
    ZrSetWidgetPos(paper, ZrGetWidgetX(control), ZrGetWidgetDown(control));
    ZrAutoSizePopup(window);
    return window;
}

int32_t FitPreviewerPaper(const char* popup, double pageWidth, double pageHeight)
{
    ZrWidget window = ZrGetWidget(kPkg, popup, "Window");
    ZrWidget control = ZrGetWidget(kPkg, popup, "Control");
    ZrWidget paper = ZrGetWidget(kPkg, popup, "Paper");
    if (!window || !control || !paper) return 0;
    RectValue monitor {}, work {};
    // When no monitor is found for the window, the whole virtual screen counts as the room.
    if (!ZrGetMonitorRectsOfWidget(window, &monitor, &work)) work = ZrGetVirtualScreenRect();
    int w = 0, h = 0;
    // A work area of 1920 x 1040 leaves 1910 x 985 for the paper.
    FitPreviewPaper(pageWidth, pageHeight, int(work.width) - 10, int(work.height) - 55, &w, &h);
    if (w <= 0 || h <= 0) return 0;
    ZrSetWidgetSize(paper, w, h);
    ZrSetWidgetPos(paper, ZrGetWidgetX(control), ZrGetWidgetDown(control));
    ZrSetWidgetWidth(control, w);
    ZrAutoSizePopup(window);
    return 1;
}

void FitPreviewPaper(double pageWidth, double pageHeight, int availWidth, int availHeight,
                     int* width, int* height)
{
    *width = *height = 0;
    // Written as !(x > 0) so that a NaN size is refused too; both results are then already 0.
    if (!(pageWidth > 0) || !(pageHeight > 0) || availWidth <= 0 || availHeight <= 0) return;
    // An A4 page of 0.021 x 0.0297 has aspect 0.707. In 1910 x 985 the full width would need a
    // height of 2701, so the height is the limit: 985 high and int(985 * 0.707) = 696 wide.
    double aspect = pageWidth / pageHeight;
    if (availWidth / aspect <= availHeight) {
        *width = availWidth;
        *height = std::max(1, int(availWidth / aspect));
    } else {
        *height = availHeight;
        *width = std::max(1, int(availHeight * aspect));
    }
}
