// A print run of the PrintOut dialog.
#include "std/common/print/printrun.h"

#include <string>

#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/rs.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/preview/preview.h"
#include "std/common/calc/list.h"
#include "std/common/frame/frame.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/listprint.h"
#include "std/common/print/pdfout.h"
#include "std/common/print/run.h"
#include "std/common/print/settings.h"
#include "std/common/stdsyms.h"

namespace {

const char* Text(PkgObject* pkg, property* symbol)
{
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

int32_t Int(PkgObject* pkg, property* symbol)
{
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

// The copies on a printer record: 1 when the driver makes them; otherwise the record keeps one
// copy, so that the repeated printouts are all that is printed.
int32_t SetCopies(ZRPRINTER* printer, int32_t copies)
{
    if (!printer) return 0;
    if (ZrSetPrinterCopies(printer, copies)) return 1;
    ZrSetPrinterCopies(printer, 1);
    return 0;
}

class SpoolLayer : public PrintRunLayer {
public:
    explicit SpoolLayer(PkgObject* pkg) : pkg_(pkg) { selected_ = GetSelectObj(); }
    ~SpoolLayer() override { CloseJob(); }

    int32_t HasPrefPrinter(const char* name) override
    {
        return ZrPrefPrinterExists("StdCommon", name) ? 1 : 0;
    }
    int32_t HasFramePrinter(Snapper* frame) override { return IsPrinterAvailable(frame) ? 1 : 0; }

    int32_t SetPrefPrinterCopies(const char* name, int32_t copies) override
    {
        ZRPRINTER* printer = ZrLoadPrefPrinter("StdCommon", name);
        const int32_t byDriver = SetCopies(printer, copies);
        if (printer) ZrSavePrefPrinter("StdCommon", name, printer);
        ZrDeletePrinter(printer);
        return byDriver;
    }
    int32_t SetFramePrinterCopies(Snapper* frame, int32_t copies) override
    {
        ZRPRINTER* printer = GetPrinterSettings(frame);
        const int32_t byDriver = SetCopies(printer, copies);
        if (printer) PutPrinterSettings(frame, printer);
        ZrDeletePrinter(printer);
        return byDriver;
    }

    int32_t OpenJob(const char* name, Snapper* frame, const char* titleKey) override
    {
        CloseJob();
        const char* title = GetRs("StdCommon", titleKey);
        px_ = name ? OpenEmfSpoolPrinterByPref("StdCommon", name, title)
                   : OpenEmfSpoolPrinterForObj(frame, title);
        if (!px_) {
            const char* key = ZrPrinterErrorKey();
            ZrDoNoticeRs("StdCommon", nullptr, key && *key ? key : "CantStartPrintJob",
                         kNoticeIconInfo, 1, "Ok", "_nil", "_nil");
            return 0;
        }
        double w = 0, h = 0;
        if (name)
            ZrPrefPrinterPaperSize("StdCommon", name, &w, &h);
        else
            GetPrinterPaperSize(frame, &w, &h);
        ZrPssBeginOutput(px_, w, h);
        return 1;
    }
    void CloseJob() override
    {
        if (!px_) return;
        ZrPssEndOutput(px_);
        ZrClosePrinter(px_);
        px_ = nullptr;
    }

    int32_t CountListPages() override
    {
        ZRPRINTER* printer = ZrLoadPrefPrinter("StdCommon", "WindowsListPr");
        PixWindowRec* px = printer ? ZrOpenPrinterNoJob("CountPages", printer) : nullptr;
        ZrDeletePrinter(printer);
        if (!px) return -1;
        double w = 0, h = 0;
        ZrPrefPrinterPaperSize("StdCommon", "WindowsListPr", &w, &h);
        ZrPssSetCountPages(px);
        ZrPssBeginOutput(px, w, h);
        {
            PrintLanguage language(Text(pkg_, &cCurPkgSym::language));
            PrintMaterialList(pkg_, px, 0);
        }
        ZrPssEndOutput(px);
        return ZrPssEndCountPages(px);
    }

    void PrintDrawing(Snapper* frame) override { PrintDrawingPage(pkg_, px_, frame); }
    void PrintList(int32_t pages) override
    {
        PrintLanguage language(Text(pkg_, &cCurPkgSym::language));
        PrintMaterialList(pkg_, px_, pages);
    }
    int32_t PrintQuotation() override
    {
        PrintLanguage language(Text(pkg_, &cCurPkgSym::language));
        QuotationPrintoutFn print = GetQuotationPrintout();
        return print ? print(pkg_, px_) : 1;
    }

    void Notice(const char* key) override
    {
        ZrDoNoticeRs("StdCommon", nullptr, key, kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
    }
    Snapper* SelectedFrame() override
    {
        Snapper* selected = GetSelectObj();
        return IsPrintOutFrame(selected) ? selected : nullptr;
    }
    std::vector<Snapper*> Frames() override { return GetViewPrintFrames(); }

    // The object selected when the run began is selected again when the printouts left
    // nothing selected.
    void ReselectGroup() override
    {
        if (selected_ && IsAlive(selected_) && !GetSelectObj()) SetSelectObj(selected_, nullptr);
    }

private:
    PkgObject* pkg_;
    PixWindowRec* px_ = nullptr;
    Snapper* selected_ = nullptr;
};

PkgObject* PrintPkg() { return GetPkg("StdCommon"); }

}  // namespace

int32_t RunPrintOut(PkgObject* pkg)
{
    if (!pkg) pkg = PrintPkg();
    PkgObject* std = GetPkg("StdCommon");
    PutPrintSettingsPrefs();
    BeginCalcPrintRun();
    PrintRunSettings s;
    s.drawing = Int(pkg, &cCurPkgSym::drawing);
    s.materialList = Int(pkg, &cCurPkgSym::materialList);
    s.quotationInfo = GetQuotationPrintout() ? Int(std, &StdCommonProp::quotationInfo) : 0;
    s.printArea = Text(std, &StdCommonProp::printArea);
    s.drwCopies = Int(std, &StdCommonProp::drwCopies);
    s.listCopies = Int(std, &StdCommonProp::listCopies);
    const std::string language = Text(pkg, &cCurPkgSym::language);
    ZrPushCursor(static_cast<CursorKind>(2));
    if (!language.empty()) LoadRsLanguage(language.c_str());
    EndEmfSpoolDoc();
    BeginEmfSpoolDoc();
    int32_t result = 0;
    {
        SpoolLayer layer(pkg);
        result = PrintOutJobs(s, layer);
    }
    if (!language.empty()) {
        UnloadRsLanguage(language.c_str());
        MinimizeRsLangStrings();
    }
    ZrPopCursor();
    return result;
}

int32_t PrintOutPrint()
{
    PkgObject* pkg = PrintPkg();
    if (pkg) {
        PutProp(pkg, &cCurPkgSym::printer, 1);
        PutProp(pkg, &cCurPkgSym::screen, 0);
    }
    if (!RunPrintOut(pkg)) return 0;
    if (PrintEmfSpoolDoc()) return 1;
    const char* key = ZrPrinterErrorKey();
    if (key && *key)
        ZrDoNoticeText("StdCommon", nullptr, GetRs("StdCommon", key), kNoticeIconInfo, 1, "Ok",
                       "_nil", "_nil");
    return 0;
}

int32_t PrintOutPreview()
{
    PkgObject* pkg = PrintPkg();
    if (pkg) {
        PutProp(pkg, &cCurPkgSym::printer, 1);
        PutProp(pkg, &cCurPkgSym::screen, 0);
    }
    if (RunPrintOut(pkg)) OpenEmfPreviewer();
    return 0;
}
