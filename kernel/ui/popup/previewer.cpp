// The page previewer.
#include "kernel/ui/popup/previewer.h"

#include <algorithm>
#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

ZR_SOURCE_NAME("kernel/ui/popup/previewer");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Win32Previewer";

MemBmpPages* gPages = nullptr;
int32_t gCurrent = 0;
PixWindowRec* gPaperPx = nullptr;
PixWindowRec* gRecording = nullptr;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

void FreePaper(ZrWidget)
{
    if (gPaperPx) ZrClearPixWindow(gPaperPx);
    gPaperPx = nullptr;
}

PixWindowRec* PaperPx()
{
    if (!gPaperPx && Find("Paper")) {
        gPaperPx = PixWindow(nullptr, Find("Paper"));
        ZrSetPopupDestroyCB(Find("Window"), &FreePaper);
    }
    return gPaperPx;
}

void ShownCB(ZrWidget popup) { UpdatePreviewPageInfo(popup); }

void Build()
{
    PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenWin32Previewer);
    int32_t previous = GetResCompile();
    SetResCompile(1);
    LoadDrawRes("popup/preview/win32.res", 0);
    SetResCompile(previous);
    InitForth();
    ResetRSWidgetProps();
    ZrWidget window = CreateRSPopup(kPkg, kPopup, "Window", ZrGetWidget("ZR", "Main", "Window"),
                                    &ShownCB, &FreePreviewPages, 1, nullptr, nullptr);
    Put("Window", window);
    ResetRSWidgetProps();
    ZrWidget control = CreateRSControl(kPkg, kPopup, "Control", window, nullptr, nullptr);
    Put("Control", control);
    ResetRSWidgetProps();
    Put("PrevButton", CreateRSButton(kPkg, kPopup, "PrevButton", control, &PreviewPrevPage));
    ResetRSWidgetProps();
    Put("NextButton", CreateRSButton(kPkg, kPopup, "NextButton", control, &PreviewNextPage));
    ResetRSWidgetProps();
    Put("PageMessage", CreateRSMessage(kPkg, kPopup, "PageMessage", control));
    ZrAutoSizeWidget(control, 4);
    ResetRSWidgetProps();
    Put("Paper", CreateRSCanvas(kPkg, kPopup, "Paper", window, &PaintPreviewPaper, nullptr, nullptr,
                                nullptr, nullptr, 0, 0));
    ClearForthDict();
    ZrSetWidgetPos(Find("Paper"), ZrGetWidgetX(control), ZrGetWidgetDown(control));
    ZrAutoSizePopup(window);
    gPaperPx = nullptr;
}

}  // namespace

void FitPreviewPaper(double pageWidth, double pageHeight, int availWidth, int availHeight,
                     int* width, int* height)
{
    *width = *height = 0;
    if (!(pageWidth > 0) || !(pageHeight > 0) || availWidth <= 0 || availHeight <= 0) return;
    double aspect = pageWidth / pageHeight;
    if (availWidth / aspect <= availHeight) {
        *width = availWidth;
        *height = std::max(1, int(availWidth / aspect));
    } else {
        *height = availHeight;
        *width = std::max(1, int(availHeight * aspect));
    }
}

void OpenWin32Previewer()
{
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}

PixWindowRec* BeginWin32Preview(const char*, double pageWidth, double pageHeight)
{
    FreePreviewPages(nullptr);
    OpenWin32Previewer();
    RunPopupCallback(kPkg, kPopup);
    gCurrent = 0;
    RectValue monitor {}, work {};
    if (!ZrGetMonitorRectsOfWidget(Find("Window"), &monitor, &work))
        work = ZrGetVirtualScreenRect();
    int w = 0, h = 0;
    FitPreviewPaper(pageWidth, pageHeight, int(work.width) - 10, int(work.height) - 55, &w, &h);
    if (w <= 0 || h <= 0) return nullptr;
    ZrWidget control = Find("Control");
    ZrWidget paper = Find("Paper");
    ZrSetWidgetSize(paper, w, h);
    ZrSetWidgetPos(paper, ZrGetWidgetX(control), ZrGetWidgetDown(control));
    ZrSetWidgetWidth(control, w);
    ZrAutoSizePopup(Find("Window"));
    PixWindowRec* px = PaperPx();
    if (!px) return nullptr;
    gPages = NewMemBmpPages(px, w, h);
    // On the first page's bitmap; the print back end ends each page into the set.
    gRecording = NewPixWindow(nullptr, nullptr, MemBmpPagesBegin(gPages), gPages, 0);
    return gRecording;
}

void EndWin32Preview(PixWindowRec* px)
{
    if (px) ZrClearPixWindow(px);
    if (px == gRecording) gRecording = nullptr;
    ShowPreviewPage();
}

void ShowPreviewPage()
{
    UpdatePreviewPageInfo(Find("Window"));
    ZrWidget paper = Find("Paper");
    if (paper)
        PaintPreviewPaper(paper, MakeRect(0, 0, ZrGetWidgetWidth(paper), ZrGetWidgetHeight(paper)),
                          1);
}

void PaintPreviewPaper(ZrWidget, RectValue area, int)
{
    PixWindowRec* px = PaperPx();
    if (!px || !gPages || gCurrent >= MemBmpPagesCount(gPages)) return;
    ZrMemBmpRec* page = MemBmpPagesGet(gPages, gCurrent);
    if (page) ZrCopyMemBmpToPixWindow(page, px, area.x, area.y, area.width, area.height);
}

void UpdatePreviewPageInfo(ZrWidget)
{
    ZrWidget window = Find("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    ZrWidget prev = Find("PrevButton"), next = Find("NextButton");
    if (!gPages) {
        ZrSetMessageLabelStr(Find("PageMessage"), "");
        ZrEnableWidget(prev, 0);
        ZrEnableWidget(next, 0);
        return;
    }
    int32_t count = MemBmpPagesCount(gPages);
    char text[200];
    std::snprintf(text, sizeof text, "%s: %d %s %d", GetRs(kPkg, "Page"), int(gCurrent + 1),
                  GetRs(kPkg, "OfPages"), int(count));
    ZrSetMessageLabelStr(Find("PageMessage"), text);
    if (count < 2) {
        ZrHideWidget(prev);
        ZrHideWidget(next);
    } else {
        ZrShowWidget(prev);
        ZrShowWidget(next);
    }
    ZrEnableWidget(prev, gCurrent > 0);
    ZrEnableWidget(next, gCurrent < count - 1);
}

int PreviewNextPage(ZrWidget)
{
    if (gPages && gCurrent < MemBmpPagesCount(gPages) - 1) gCurrent++;
    ShowPreviewPage();
    return 0;
}

int PreviewPrevPage(ZrWidget)
{
    if (gCurrent > 0) gCurrent--;
    ShowPreviewPage();
    return 0;
}

int FreePreviewPages(ZrWidget)
{
    if (gPages) FreeMemBmpPages(gPages);
    gPages = nullptr;
    gCurrent = 0;
    return 1;
}

void ReopenWin32Previewer(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    gPaperPx = nullptr;
    if (gRecording) ZR_ERROR("ASSERT", "Reload Win32Previewer inconsistency");
    ZrPopupShow(Find("Window"));
}

int32_t GetPreviewPageCount() { return gPages ? MemBmpPagesCount(gPages) : 0; }
int32_t GetPreviewPageIndex() { return gCurrent; }
