// The metafile previewer. The spool is read again each time the popup is shown, so the page
// count is always that of the file as it is; closing the popup lets go of the file.
#include "kernel/ui/popup/previewer2.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/spoolview.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/ui/popup/previewframe.h"

ZR_SOURCE_NAME("kernel/ui/popup/previewer2");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Win32Previewer2";
constexpr const char* kTexts = "ZRWin32Previewer2";
// A page whose size cannot be had is shown as an upright A4 sheet.
constexpr double kPortraitWidth = 0.021, kPortraitHeight = 0.0297;

ZrSpoolView* gView = nullptr;
int32_t gPage = 0;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

void ReadSpool()
{
    ZrCloseSpoolView(gView);
    gView = ZrOpenSpoolView(MetafileSpoolFile());
    int32_t count = ZrSpoolViewPageCount(gView);
    if (gPage >= count) gPage = count > 0 ? count - 1 : 0;
}

void PaintWhole()
{
    ZrWidget paper = Find("Paper");
    if (paper)
        PaintMetafilePaper(paper, MakeRect(0, 0, ZrGetWidgetWidth(paper), ZrGetWidgetHeight(paper)),
                           1);
}

// The spool as it is now, on a paper of its page's proportions.
void Refresh()
{
    ReadSpool();
    FitWin32Previewer2();
}

// Runs before the window shows; the opener refreshes the page line once it is visible.
void ShownCB(ZrWidget) { Refresh(); }

void Show()
{
    ZrWidget window = Find("Window");
    const bool visible = ZrIsPopupVisible(window) != 0;
    ZrPopupShow(window);
    if (visible) Refresh();
    UpdateMetafilePageInfo(window);
    PaintWhole();
}

int ClosedCB(ZrWidget)
{
    ZrCloseSpoolView(gView);
    gView = nullptr;
    // The next preview is of another print: it starts on its first page.
    gPage = 0;
    return 1;
}

void Build()
{
    const PreviewerFrame frame {
        kPopup,    "popup/preview/win32v2.res", "PageCountMSG",    &ReopenWin32Previewer2, &ShownCB,
        &ClosedCB, &MetafilePrevPage,           &MetafileNextPage, &PaintMetafilePaper};
    BuildPreviewerFrame(frame);
}

int Step(int by)
{
    int32_t count = ZrSpoolViewPageCount(gView);
    int32_t page = gPage + by;
    if (page >= 0 && page < count) gPage = page;
    FitWin32Previewer2();
    UpdateMetafilePageInfo(Find("Window"));
    PaintWhole();
    return 0;
}

}  // namespace

const char* MetafileSpoolFile()
{
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    if (doc && doc->fileName && SpoolFileCount(doc->spool) > 0) return doc->fileName;
    return MetaPrintFile();
}

void OpenWin32Previewer2()
{
    if (!Find("Window")) Build();
    Show();
}

void FitWin32Previewer2()
{
    double pw = kPortraitWidth, ph = kPortraitHeight;
    if (!ZrSpoolViewPageSize(gView, gPage, &pw, &ph) || !(pw > 0) || !(ph > 0)) {
        pw = kPortraitWidth;
        ph = kPortraitHeight;
    }
    FitPreviewerPaper(kPopup, pw, ph);
}

void PaintMetafilePaper(ZrWidget paper, RectValue, int)
{
    if (!paper) return;
    PixWindowRec* px = PixWindow(nullptr, paper);
    if (!px) return;
    double w = PixWindowWidth(px), h = PixWindowHeight(px);
    ScrnClear(px, 0, 0, w, h);
    // The paper has the page's proportions: the whole page fills it.
    if (gPage < ZrSpoolViewPageCount(gView))
        ZrPlaySpoolViewPage(gView, gPage, px, MakeRect(0, 0, w, h));
    ZrClearPixWindow(px);
}

void UpdateMetafilePageInfo(ZrWidget)
{
    ZrWidget window = Find("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    ZrWidget prev = Find("PrevButton"), next = Find("NextButton");
    int32_t count = ZrSpoolViewPageCount(gView);
    char text[200];
    switch (ZrGetSpoolViewState(gView)) {
    case kSpoolViewOpen:
        std::snprintf(text, sizeof text, "%s: %d %s %d    ", GetRs(kPkg, "Page"), int(gPage + 1),
                      GetRs(kPkg, "OfPages"), int(count));
        break;
    case kSpoolViewDamaged:
        std::snprintf(text, sizeof text, "%s", GetRs(kTexts, "SpoolDamaged"));
        break;
    default:
        std::snprintf(text, sizeof text, "%s", GetRs(kTexts, "NoSpool"));
        break;
    }
    ZrSetMessageLabelStr(Find("PageCountMSG"), text);
    ZrEnableWidget(prev, count > 0 && gPage > 0);
    ZrEnableWidget(next, count > 0 && gPage < count - 1);
}

int MetafileNextPage(ZrWidget) { return Step(1); }

int MetafilePrevPage(ZrWidget) { return Step(-1); }

void ReopenWin32Previewer2(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    Show();
}

int32_t GetMetafilePageCount() { return ZrSpoolViewPageCount(gView); }
int32_t GetMetafilePageIndex() { return gPage; }
