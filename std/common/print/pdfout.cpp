// The PDF print-out.
#include "std/common/print/pdfout.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/frame/frame.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/listprint.h"
#include "std/common/print/run.h"
#include "std/common/print/settings.h"
#include "std/common/stdsyms.h"

namespace {

QuotationPrintoutFn gQuotationPrintout = nullptr;

const char* Text(PkgObject* pkg, property* symbol)
{
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

int32_t Int(PkgObject* pkg, property* symbol)
{
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

class StdPdfLayer : public PdfRunLayer {
public:
    StdPdfLayer(PkgObject* pkg, const char* path) : pkg_(pkg), path_(path ? path : "") { }

    int32_t HasPrefPrinter(const char* name) override
    {
        return ZrPrefPrinterExists("StdCommon", name) ? 1 : 0;
    }
    int32_t HasFramePrinter(Snapper* frame) override { return IsPrinterAvailable(frame) ? 1 : 0; }

    int32_t CountPages(int32_t kind) override
    {
        if (!PreparePage("WindowsListPr", nullptr)) return -1;
        int32_t pages = 0;
        if (ZrPdfOpen(nullptr, 0)) {
            if (ZrPdfBeginPage()) {
                RunList(kind, 0);
                ZrPdfEndPage();
            }
            pages = ZrPdfCloseCountPages();
        }
        EndJob();
        return pages;
    }

    int32_t OpenDocument() override
    {
        if (!ZrPdfOpen(path_.c_str(), 1)) return 0;
        open_ = true;
        ZrPdfSetInfo(nullptr, nullptr, nullptr, nullptr);
        return 1;
    }
    void AbortDocument() override
    {
        ZrPdfAbort();
        open_ = false;
    }
    int32_t EndDocument() override
    {
        ZrPdfClose();
        open_ = false;
        return GetFileSize(path_.c_str()) > 0 ? 1 : 0;
    }

    int32_t PreparePage(const char* name, Snapper* frame) override
    {
        double w = 0, h = 0, pw = 0, ph = 0, offsets[2] = {0, 0};
        if (name) {
            ZrPrefPrinterPaperSize("StdCommon", name, &w, &h);
            ZrPrefPrinterPhysicalPaperSize("StdCommon", name, &pw, &ph, offsets);
        } else {
            GetPrinterPaperSize(frame, &w, &h);
            GetPrinterPhysicalPaperSize(frame, &pw, &ph, offsets);
        }
        if (!px_) {
            px_ = ZrPdfNewPixWindow();
            if (!px_) return 0;
            InitPss(px_);
            PssGdiSetTwipsMapping(px_);
        }
        const PdfPageGeometry g = PdfPageGeometryFromMetres(w, h, pw, ph, offsets);
        ZrPdfSetRealPageSize(g.paperWidth, g.paperHeight);
        ZrPdfSetPageWidth(g.width);
        ZrPdfSetPageHeight(g.height);
        ZrPdfSetPageMargins(g.offsetX, g.offsetY);
        return 1;
    }

    void Bookmark(const char* text, const char* child) override
    {
        ZrPdfAddBookmark(text, child, 1);
    }
    void SubBookmark(const char* text) override { ZrPdfAddSubBookmark(text); }

    int32_t PrintDrawingPage(Snapper* frame) override
    {
        if (!ZrPdfBeginPage()) return 0;
        ::PrintDrawingPage(pkg_, px_, frame);
        ZrPdfEndPage();
        return 1;
    }

    // In the print language, as on paper and as they were counted; the setting stays the user's.
    int32_t PrintListPages(int32_t kind, int32_t pages) override
    {
        if (!px_ || !ZrPdfBeginPage()) return 0;
        const int32_t printed = RunList(kind, pages);
        ZrPdfEndPage();
        return printed;
    }

    void EndJob() override
    {
        if (!px_) return;
        FreePss();
        ZrPdfDeletePixWindow(px_);
        px_ = nullptr;
    }

    int32_t ShowFile() override { return ZrPDFView(path_.c_str()) ? 1 : 0; }

    void Notice(const char* key) override
    {
        ZrDoNoticeRs("StdCommon", nullptr, key, kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
    }
    void PathNotice(const char* key) override
    {
        const bool created = std::strcmp(key, "PDFCreateError") == 0;
        ZrDoNoticeText("ZR", nullptr, FormatPathNotice(GetRs("ZR", key), path_.c_str()).c_str(),
                       created ? kNoticeIconWarning : kNoticeIconInfo, 1, "Continue", "_nil",
                       "_nil");
    }

    Snapper* SelectedFrame() override
    {
        Snapper* selected = GetSelectObj();
        return IsPrintOutFrame(selected) ? selected : nullptr;
    }
    std::vector<Snapper*> Frames() override { return GetViewPrintFrames(); }

    ~StdPdfLayer() override
    {
        if (open_) ZrPdfAbort();
        EndJob();
    }

private:
    // 0 when the part failed: the document is then not kept.
    int32_t RunList(int32_t kind, int32_t pages)
    {
        PrintLanguage language(Text(pkg_, &cCurPkgSym::language));
        if (kind == 1) {
            PrintMaterialList(pkg_, px_, pages);
            return 1;
        }
        return kind == 2 && gQuotationPrintout ? gQuotationPrintout(pkg_, px_) : 1;
    }

    PkgObject* pkg_;
    std::string path_;
    PixWindowRec* px_ = nullptr;
    bool open_ = false;
};

// One "%s" and no other conversion ("%%" aside).
bool IsOnePathFormat(const char* text)
{
    int strings = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        if (p[1] != 's') return false;
        ++strings;
        ++p;
    }
    return strings == 1;
}

}  // namespace

void SetQuotationPrintout(QuotationPrintoutFn print) { gQuotationPrintout = print; }
QuotationPrintoutFn GetQuotationPrintout() { return gQuotationPrintout; }

std::string FormatPathNotice(const char* text, const char* path)
{
    char out[256];
    if (!text) text = "";
    if (!path) path = "";
    if (IsOnePathFormat(text))
        std::snprintf(out, sizeof out, text, path);
    else
        std::snprintf(out, sizeof out, "%s %s", text, path);
    return out;
}

int32_t PdfPrintOut(PkgObject* pkg, const char* path)
{
    if (!pkg) pkg = GetPkg("StdCommon");
    PkgObject* std = GetPkg("StdCommon");
    BeginCalcPrintRun();
    PrintRunSettings s;
    s.drawing = Int(pkg, &cCurPkgSym::drawing);
    s.materialList = Int(pkg, &cCurPkgSym::materialList);
    s.quotationInfo = gQuotationPrintout ? Int(std, &StdCommonProp::quotationInfo) : 0;
    s.printArea = Text(std, &StdCommonProp::printArea);
    ZrPushCursor(static_cast<CursorKind>(2));
    StdPdfLayer layer(pkg, path);
    const int32_t result = PdfPrintOutParts(s, layer);
    ZrPopCursor();
    return result;
}
