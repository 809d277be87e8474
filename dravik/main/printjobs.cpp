// The PDF route of the quotation printout.
#include "dravik/main/printjobs.h"

#include <string>
#include <vector>

#include "dravik/main/drawprint.h"
#include "dravik/main/listprint.h"
#include "dravik/main/quotation.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/pdfout.h"
#include "std/common/stdsyms.h"

namespace {

constexpr const char kMain[] = "DravikMain";

struct WaitCursor {
    WaitCursor() { ZrPushCursor(ZR_CURSOR_WAIT); }
    ~WaitCursor() { ZrPopCursor(); }
};

// One document: the page device lives from the first page to the end, and a document not
// finished is discarded whatever way the route leaves.
class PdfDocument {
public:
    // Without a path: a count of pages only, nothing written.
    explicit PdfDocument(const char* path) : path_(path ? path : ""), counting_(!path) { }
    ~PdfDocument()
    {
        if (open_) ZrPdfAbort();
        EndDevice();
    }
    bool Open()
    {
        open_ = ZrPdfOpen(counting_ ? nullptr : path_.c_str(), counting_ ? 0 : 1) != 0;
        if (open_ && !counting_) ZrPdfSetInfo(nullptr, nullptr, nullptr, nullptr);
        return open_;
    }
    int32_t ClosePageCount()
    {
        const int32_t pages = open_ ? ZrPdfCloseCountPages() : 0;
        open_ = false;
        EndDevice();
        return pages;
    }
    // The next page: the paper of the printer stored under the key, drawn on its printable area
    // where the paper's edge leaves it, or the whole A4.
    PixWindowRec* Page(const char* key)
    {
        Sheet sheet;
        if (!ZrPrefPrinterExists(kMain, key) ||
            !ZrPrefPrinterPaperSize(kMain, key, &sheet.w, &sheet.h) ||
            !ZrPrefPrinterPhysicalPaperSize(kMain, key, &sheet.pw, &sheet.ph, sheet.offsets))
            sheet = Sheet();
        return Paper(sheet);
    }
    // The next page on the paper of the print-out frame's own printer.
    PixWindowRec* FramePage(Snapper* frame)
    {
        Sheet sheet;
        GetPrinterPaperSize(frame, &sheet.w, &sheet.h);
        GetPrinterPhysicalPaperSize(frame, &sheet.pw, &sheet.ph, sheet.offsets);
        return Paper(sheet);
    }
    // In metres: the printable area, the paper and where the area starts on it.
    struct Sheet {
        double w = 0, h = 0, pw = 0, ph = 0;
        double offsets[2] = {0, 0};
    };
    PixWindowRec* Paper(Sheet s)
    {
        if (s.w <= 0 || s.h <= 0) {
            s.w = kDravikA4Width;
            s.h = kDravikA4Height;
        }
        // A PDF page is the whole sheet, as the paper out of the printer is.
        if (s.pw < s.w || s.ph < s.h) {
            s.pw = s.w;
            s.ph = s.h;
            s.offsets[0] = s.offsets[1] = 0;
        }
        if (!px_) {
            px_ = ZrPdfNewPixWindow();
            if (!px_) return nullptr;
            InitPss(px_);
            PssGdiSetTwipsMapping(px_);
        }
        ZrPdfSetRealPageSize(DravikMetresToPoints(s.pw), DravikMetresToPoints(s.ph));
        ZrPdfSetPageWidth(DravikMetresToPoints(s.w));
        ZrPdfSetPageHeight(DravikMetresToPoints(s.h));
        ZrPdfSetPageMargins(DravikMetresToPoints(s.offsets[0]), DravikMetresToPoints(s.offsets[1]));
        return px_;
    }
    // Written whole: 1 when the file is there.
    bool Close()
    {
        ZrPdfClose();
        open_ = false;
        EndDevice();
        return GetFileSize(path_.c_str()) > 0;
    }
    void EndDevice()
    {
        if (!px_) return;
        FreePss();
        ZrPdfDeletePixWindow(px_);
        px_ = nullptr;
    }

private:
    std::string path_;
    bool counting_ = false;
    PixWindowRec* px_ = nullptr;
    bool open_ = false;
};

void PathNotice(const char* key, const char* path, int32_t icon)
{
    ZrDoNoticeText(kMain, nullptr, FormatPathNotice(GetRs("ZR", key), path).c_str(), icon, 1,
                   GetRs(kMain, "Continue"), "_nil", "_nil");
}

void PrinterNotice(const char* key)
{
    ZrDoNoticeCaption(kMain, nullptr, GetRs(kMain, "DravikSystem"), GetRs(kMain, key), 3, 1,
                      GetRs(kMain, "Continue"), "_nil", "_nil");
}

// "Drawing # k".
std::string DrawingMark(int32_t k)
{
    return std::string(GetRs(kMain, "Drawing")) + " # " + std::to_string(k);
}

// One page of the area (null: the current view) on the paper of its printer.
bool WriteDrawingPage(PkgObject* pkg, PdfDocument& pdf, Snapper* area, bool withList)
{
    const bool frame = area && IsPrintOutFrame(area);
    PixWindowRec* px = frame ? pdf.FramePage(area) : pdf.Page("WindowsDrawPr");
    if (!px) return false;
    if (ZrPdfBeginPage()) {
        if (frame && withList)
            DravikPrintDrawingAndListPage(pkg, px, area);
        else
            DravikPrintDrawingPage(pkg, px, area);
        ZrPdfEndPage();
    }
    return true;
}

// What the package's print area draws: the chosen frame, the view's frames or rooms, or the
// current view (null).
std::vector<Snapper*> PrintAreas(PkgObject* pkg)
{
    const auto* stored =
        reinterpret_cast<const char*>(GetPropOrNil(pkg, &StdCommonProp::printArea));
    const std::string area = stored ? stored : "";
    if (area == "Chosen") {
        Snapper* selected = GetSelectObj();
        if (!IsPrintOutFrame(selected) || !IsAlive(selected)) return {};
        return {selected};
    }
    if (area == "All") return GetViewPrintFrames();
    if (area == "Rooms") return DravikViewRooms();
    return {nullptr};
}

// The drawing pages of the package's print area: the chosen print-out frame, every frame of the
// view (the first a bookmark of its own, the others under it), every room (a bookmark each), or
// the current view.
bool WriteDrawings(PkgObject* pkg, PdfDocument& pdf)
{
    const auto* stored =
        reinterpret_cast<const char*>(GetPropOrNil(pkg, &StdCommonProp::printArea));
    const std::string area = stored ? stored : "";
    const bool withList = GetPropOrNil(pkg, &DravikProp::drw1side) != 0;
    if (area == "Chosen") {
        Snapper* selected = GetSelectObj();
        if (!IsPrintOutFrame(selected) || !IsAlive(selected)) return true;
        ZrPdfAddBookmark(DrawingMark(1).c_str(), nullptr, 1);
        return WriteDrawingPage(pkg, pdf, selected, withList);
    }
    if (area == "All" || area == "Rooms") {
        const std::vector<Snapper*> areas =
            area == "All" ? GetViewPrintFrames() : DravikViewRooms();
        int32_t k = 0;
        for (Snapper* each : areas) {
            ++k;
            if (k == 1 || area == "Rooms")
                ZrPdfAddBookmark(DrawingMark(k).c_str(), nullptr, k == 1);
            else
                ZrPdfAddSubBookmark(DrawingMark(k).c_str());
            if (!WriteDrawingPage(pkg, pdf, each, withList)) return false;
        }
        return true;
    }
    ZrPdfAddBookmark(GetRs(kMain, "Drawing"), nullptr, 1);
    return WriteDrawingPage(pkg, pdf, nullptr, false);
}

// The list's pages, as its own counting pass on paper finds them (0 when none could be counted).
int32_t CountListPages(PkgObject* pkg)
{
    PdfDocument count(nullptr);
    if (!count.Open()) return 0;
    PixWindowRec* px = count.Page("WindowsListPr");
    if (!px) return 0;
    DravikPrintLanguage language(DravikPrintLanguageName(pkg).c_str());
    if (ZrPdfBeginPage()) {
        DravikPrintListPages(pkg, px, 0, kDravikPricedList);
        ZrPdfEndPage();
    }
    return count.ClosePageCount();
}

bool WriteList(PkgObject* pkg, PdfDocument& pdf, int32_t pages)
{
    PixWindowRec* px = pdf.Page("WindowsListPr");
    if (!px) return false;
    DravikPrintLanguage language(DravikPrintLanguageName(pkg).c_str());
    ZrPdfAddBookmark(GetRs(kMain, "Quotation"), nullptr, 1);
    if (ZrPdfBeginPage()) {
        DravikPrintListPages(pkg, px, pages, kDravikPricedList);
        ZrPdfEndPage();
    }
    return true;
}

}  // namespace

double DravikMetresToPoints(double metres) { return metres * 72 / 0.0254; }

int32_t DravikPdfPrintersReady(PkgObject* pkg)
{
    if (!pkg) pkg = GetPkg(kMain);
    if (!pkg) return 0;
    for (Snapper* each : PrintAreas(pkg)) {
        const bool frame = each && IsPrintOutFrame(each);
        if (frame ? !IsPrinterAvailable(each) : !ZrPrefPrinterExists(kMain, "WindowsDrawPr")) {
            PrinterNotice(frame ? "NoFramePrinterSelected" : "NoDrawPrinterSelected");
            return 0;
        }
    }
    return 1;
}

int32_t DravikWriteQuotationPdf(PkgObject* pkg, const char* path, int32_t openAfterwards)
{
    if (!pkg) pkg = GetPkg(kMain);
    if (!pkg) return 0;
    const bool drawing = GetPropOrNil(pkg, &cCurPkgSym::drawing) != 0;
    const bool list = GetPropOrNil(pkg, &DravikProp::quotationList) != 0;
    if (!drawing && !list) return 1;
    // Told once, and before a file is made: the drawing pages need their printers' paper.
    if (drawing && !DravikPdfPrintersReady(pkg)) return 0;
    WaitCursor wait;
    InvalidatePrice();
    RecalcPriceNow();
    DravikRebuildListRows(1);
    // Counted first, so that every page says "Page n of m" (the count 1 would number a long
    // list's later pages beyond its end).
    const int32_t pages = list ? CountListPages(pkg) : 0;
    bool ok = false;
    {
        PdfDocument pdf(path);
        ok = pdf.Open();
        if (ok && drawing) ok = WriteDrawings(pkg, pdf);
        if (ok && list) ok = WriteList(pkg, pdf, pages > 0 ? pages : 1);
        if (ok) ok = pdf.Close();
    }
    if (!ok) {
        PathNotice("PDFCreateError", path, kNoticeIconWarning);
        return 0;
    }
    // Only the file just written is opened.
    if (openAfterwards && !ZrPDFView(path)) PathNotice("PDFShowError", path, kNoticeIconInfo);
    return 1;
}
