// The page previewer.
#include "kernel/ui/popup/previewer.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/previewframe.h"

ZR_SOURCE_NAME("kernel/ui/popup/previewer");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Win32Previewer";

MemBmpPages* gPages = nullptr;
int32_t gCurrent = 0;
PixWindowRec* gPaperPx = nullptr;
PixWindowRec* gRecording = nullptr;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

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
    const PreviewerFrame frame {kPopup,
                                "popup/preview/win32.res",
                                "PageMessage",
                                &ReopenWin32Previewer,
                                &ShownCB,
                                &FreePreviewPages,
                                &PreviewPrevPage,
                                &PreviewNextPage,
                                &PaintPreviewPaper};
    BuildPreviewerFrame(frame);
    gPaperPx = nullptr;
}

}  // namespace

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
    if (!FitPreviewerPaper(kPopup, pageWidth, pageHeight)) return nullptr;
    ZrWidget paper = Find("Paper");
    const int w = ZrGetWidgetWidth(paper), h = ZrGetWidgetHeight(paper);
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
