// The printer route of the quotation printout.
#include "dravik/main/printroute.h"

#include <string>

#include "dravik/main/drawprint.h"
#include "dravik/main/listprint.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/pricelistdlg.h"
#include "dravik/main/quotation.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "std/common/frame/frame.h"
#include "std/common/print/run.h"

namespace {

// Turns the print choices into spooled jobs in two layers. DravikSpoolJobs settles the order of
// work, the demands on printers and the repeats for copies, and reaches printers and user only
// through DravikPrintLayer; SpoolLayer answers those calls with the kernel's spool printers.
// DravikSpoolPrintout starts a fresh spool and joins the two. One job at most is open in a
// SpoolLayer: OpenJob puts it in px_, the page calls draw on it and CloseJob ends it.
constexpr const char kMain[] = "DravikMain";
constexpr const char kDrawPrinter[] = "WindowsDrawPr";
constexpr const char kListPrinter[] = "WindowsListPr";
constexpr const char kDrawingJob[] = "Ostravend drawing";
constexpr const char kListJob[] = "Ostravend list";

// One job of pages on the stored printer or the frame's: the pages are skipped when the job does
// not open (the user has been told), and the route goes on.
template <class Pages>
void Job(DravikPrintLayer& layer, const char* key, Snapper* frame, const char* name, Pages pages)
{
    if (!layer.OpenJob(key, frame, name)) return;
    pages();
    layer.CloseJob();
}

// One printer use: a print-out frame's own printer (frame set) or the drawing printer, demanded
// (else its notice and failure), then one job of the area's page in its copies.
bool PrinterUse(const DravikPrintChoices& c, DravikPrintLayer& layer, Snapper* frame, Snapper* area,
                bool withList)
{
    // A set frame decides three things together: which printer is checked, which notice is shown
    // and, through the null key passed to Job, which printer is opened.
    if (frame ? !layer.HasFramePrinter(frame) : !layer.HasPrinter(kDrawPrinter)) {
        layer.Notice(frame ? "NoFramePrinterSelected" : "NoDrawPrinterSelected");
        return false;
    }
    const int32_t copies = ClampCopies(c.drwCopies);
    Job(layer, frame ? nullptr : kDrawPrinter, frame, kDrawingJob, [&] {
        for (int32_t i = 0; i < copies; ++i) layer.DrawingPage(area, withList);
    });
    return true;
}

// The frame is both the owner of the printer and the area drawn. Only this path passes oneSide on,
// so rooms and the current view are printed without the list.
bool FramePages(const DravikPrintChoices& c, DravikPrintLayer& layer, Snapper* frame)
{
    return PrinterUse(c, layer, frame, frame, c.oneSide);
}

bool Drawings(const DravikPrintChoices& c, DravikPrintLayer& layer)
{
    if (c.area == "Chosen") {
        Snapper* frame = layer.SelectedFrame();
        // No selected frame counts as success: no drawing is spooled, but a list asked for still
        // follows.
        return !frame || FramePages(c, layer, frame);
    }
    if (c.area == "All") {
        // Each frame is its own job. If the second of three has no printer, the first stays
        // spooled, the third is not tried and the list is dropped as well.
        for (Snapper* frame : layer.Frames())
            if (!FramePages(c, layer, frame)) return false;
        return true;
    }
    if (c.area == "Rooms") {
        for (Snapper* room : layer.Rooms())
            if (!PrinterUse(c, layer, nullptr, room, false)) return false;
        return true;
    }
    // Any other area text, "DrawArea" included, ends here; the null area stands for the current
    // view.
    return PrinterUse(c, layer, nullptr, nullptr, false);
}

}  // namespace

// All that can refuse the list is settled before the first job opens, so a missing list printer
// stops the drawings too and leaves nothing half spooled.
int32_t DravikSpoolJobs(const DravikPrintChoices& c, DravikPrintLayer& layer)
{
    int32_t pages = 0;
    if (c.list) {
        if (c.askPricelist && !layer.ConfirmPriceList()) return 0;
        if (!layer.HasPrinter(kListPrinter)) {
            layer.Notice("NoListPrinterSelected");
            return 0;
        }
        pages = layer.CountListPages();
    }
    if (c.drawings && !Drawings(c, layer)) return 0;
    // Zero means that no list was asked for or that the count gave no pages; the list job is left
    // out in both cases.
    if (pages > 0) {
        layer.PrepareList();
        const int32_t copies = ClampCopies(c.listCopies);
        Job(layer, kListPrinter, nullptr, kListJob, [&] {
            // Each copy gets the same total: two copies of a list of 4 pages are numbered out of
            // 4, not out of 8.
            for (int32_t i = 0; i < copies; ++i) layer.ListPages(pages);
        });
    }
    return 1;
}

// ---- The real printers ----

namespace {

// Owns the open job in px_ and closes it at the latest on destruction; the package object is only
// borrowed.
class SpoolLayer : public DravikPrintLayer {
public:
    explicit SpoolLayer(PkgObject* pkg) : pkg_(pkg) { }
    ~SpoolLayer() override { CloseJob(); }

    int32_t ConfirmPriceList() override
    {
        // Only a package without a price list takes the preferred one, with an empty currency
        // symbol; a list already chosen is kept. The code is read after this so that the question
        // names the list just stored.
        if (!GetPropOrNil(pkg_, &DravikProp::SelPricelist)) {
            PutStrProp(pkg_, &DravikProp::SelPricelist, GetPrefSTR(kMain, "Pricelist"));
            PutStrProp(pkg_, &DravikProp::SelCurrencySymbol, "");
        }
        const auto* code =
            reinterpret_cast<const char*>(GetPropOrNil(pkg_, &DravikProp::SelPricelist));
        std::string text = GetRs(kMain, "UsePricelistQuestion");
        text += ": " + DravikGetPriceListLabel(code ? code : "");
        // The question comes first in the text, so an overlong text loses the end of the price
        // list's label.
        if (text.size() > 149) text.resize(149);
        const char* answer = ZrDoNoticeText(kMain, nullptr, text.c_str(), 3, 1, "Continue",
                                            "ChangePricelistLabel", "_nil");
        // Only the change button stops the route; any other answer, null included, goes on
        // printing.
        if (answer && std::string(answer) == "ChangePricelistLabel") {
            DravikOpenPriceListDialog(DravikPopupWidget("PrintOut", "Window"));
            RunPopupCallback(kMain, "Pricelist");
            return 0;
        }
        return 1;
    }
    int32_t HasPrinter(const char* key) override { return ZrPrefPrinterExists(kMain, key); }
    int32_t HasFramePrinter(Snapper* frame) override { return IsPrinterAvailable(frame); }

    int32_t OpenJob(const char* key, Snapper* frame, const char* name) override
    {
        // A job still open must be ended before px_ is overwritten, or its handle would be lost.
        CloseJob();
        px_ = key ? OpenEmfSpoolPrinterByPref(kMain, key, name)
                  : OpenEmfSpoolPrinterForObj(frame, name);
        if (!px_) {
            const char* error = ZrPrinterErrorKey();
            ZrDoNoticeCaption(kMain, nullptr, GetRs(kMain, "DravikSystem"),
                              GetRs("ZR", error && *error ? error : "CantStartPrintJob"), 3, 1,
                              "OkButton", "_nil", "_nil");
            return 0;
        }
        double w = 0, h = 0;
        // The paper size must come from the same source as the printer just opened: the stored key
        // or the frame.
        if (key)
            ZrPrefPrinterPaperSize(kMain, key, &w, &h);
        else
            GetPrinterPaperSize(frame, &w, &h);
        ZrPssBeginOutput(px_, w, h);
        return 1;
    }
    void CloseJob() override
    {
        // Does nothing without an open job, so OpenJob and the destructor can call it
        // unconditionally.
        if (!px_) return;
        ZrPssEndOutput(px_);
        ZrClosePrinter(px_);
        px_ = nullptr;
    }

    int32_t CountListPages() override
    {
        // The counting run has its own local handle and leaves px_ alone.
        ZRPRINTER* printer = ZrLoadPrefPrinter(kMain, kListPrinter);
        PixWindowRec* px = printer ? ZrOpenPrinterNoJob("CountPages", printer) : nullptr;
        ZrDeletePrinter(printer);
        if (!px) return 0;
        double w = 0, h = 0;
        ZrPrefPrinterPaperSize(kMain, kListPrinter, &w, &h);
        // Counting is switched on before the output begins, so that the whole run is counted.
        ZrPssSetCountPages(px);
        ZrPssBeginOutput(px, w, h);
        {
            DravikPrintLanguage language(DravikPrintLanguageName(pkg_).c_str());
            // The total is still unknown here, hence 0. The language and list kind match those in
            // ListPages, on which the count depends.
            DravikPrintListPages(pkg_, px, 0, kDravikPricedList);
        }
        ZrPssEndOutput(px);
        return ZrPssEndCountPages(px);
    }

    void DrawingPage(Snapper* area, bool withList) override
    {
        if (withList)
            DravikPrintDrawingAndListPage(pkg_, px_, area);
        else
            DravikPrintDrawingPage(pkg_, px_, area);
    }
    // Marks the rows stale first, so they are rebuilt even when they were up to date, perhaps in
    // the screen's language.
    void PrepareList() override { DravikUpdateListRows(1); }
    void ListPages(int32_t pages) override
    {
        DravikPrintLanguage language(DravikPrintLanguageName(pkg_).c_str());
        DravikPrintListPages(pkg_, px_, pages, kDravikPricedList);
    }
    void Notice(const char* key) override
    {
        ZrDoNoticeCaption(kMain, nullptr, GetRs(kMain, "DravikSystem"), GetRs(kMain, key), 3, 1,
                          "Continue", "_nil", "_nil");
    }
    Snapper* SelectedFrame() override
    {
        Snapper* selected = GetSelectObj();
        // Any other selection gives null, which Drawings treats as nothing to draw.
        return IsPrintOutFrame(selected) && IsAlive(selected) ? selected : nullptr;
    }
    std::vector<Snapper*> Frames() override { return GetViewPrintFrames(); }
    std::vector<Snapper*> Rooms() override { return DravikViewRooms(); }

private:
    PkgObject* pkg_;
    PixWindowRec* px_ = nullptr;
};

}  // namespace

int32_t DravikSpoolPrintout(PkgObject* pkg, const DravikPrintChoices& choices)
{
    if (!pkg) pkg = GetPkg(kMain);
    if (!pkg) return 0;
    // The previous spool is ended first, so that this printout's pages do not join it.
    EndEmfSpoolDoc();
    BeginEmfSpoolDoc();
    SpoolLayer layer(pkg);
    return DravikSpoolJobs(choices, layer);
}
