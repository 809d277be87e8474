// The order of a print run and of a PDF print-out.
#include "std/common/print/run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/basic/rs.h"

namespace {

constexpr const char* kDrawPr = "WindowsDrawPr";
constexpr const char* kListPr = "WindowsListPr";

bool IsArea(const PrintRunSettings& s, const char* name) { return s.printArea == name; }

// ---- Printers ----

int32_t FramePage(const PrintRunSettings& s, PrintRunLayer& layer, Snapper* frame)
{
    if (!layer.HasFramePrinter(frame)) {
        layer.Notice("NoDrawPrinterSelected");
        return 0;
    }
    int32_t copies = ClampCopies(s.drwCopies);
    if (layer.SetFramePrinterCopies(frame, copies)) copies = 1;
    if (!layer.OpenJob(nullptr, frame, "Drawing")) return 0;
    for (int32_t i = 0; i < copies; ++i) layer.PrintDrawing(frame);
    layer.CloseJob();
    return 1;
}

int32_t Drawings(const PrintRunSettings& s, PrintRunLayer& layer)
{
    if (IsArea(s, "Chosen")) {
        Snapper* frame = layer.SelectedFrame();
        return frame ? FramePage(s, layer, frame) : 1;
    }
    if (IsArea(s, "All")) {
        for (Snapper* frame : layer.Frames())
            if (!FramePage(s, layer, frame)) return 0;
        return 1;
    }
    if (!layer.HasPrefPrinter(kDrawPr)) {
        layer.Notice("NoDrawPrinterSelected");
        return 0;
    }
    const int32_t copies = ClampCopies(s.drwCopies);
    const int32_t byDriver = layer.SetPrefPrinterCopies(kDrawPr, copies);
    if (!layer.OpenJob(kDrawPr, nullptr, "Drawing")) return 0;
    for (int32_t i = 0; i < (byDriver ? 1 : copies); ++i) layer.PrintDrawing(nullptr);
    layer.CloseJob();
    return 1;
}

// The quotation information (kind 2) or the list (kind 1) on the list printer.
int32_t ListJob(const PrintRunSettings& s, PrintRunLayer& layer, int32_t kind, int32_t pages)
{
    const int32_t copies = ClampCopies(s.listCopies);
    const int32_t byDriver = layer.SetPrefPrinterCopies(kListPr, copies);
    if (!layer.OpenJob(kListPr, nullptr, kind == 1 ? "MaterialList" : "QuotationInformation"))
        return 0;
    int32_t printed = 1;
    for (int32_t i = 0; i < (byDriver ? 1 : copies) && printed; ++i) {
        if (kind == 1)
            layer.PrintList(pages);
        else
            printed = layer.PrintQuotation();
    }
    layer.CloseJob();
    return printed;
}

// ---- PDF ----

int32_t PdfFramePage(PdfRunLayer& layer, Snapper* frame)
{
    if (!layer.HasFramePrinter(frame)) {
        layer.Notice("NoDrawPrinterSelected");
        return 0;
    }
    return layer.PreparePage(nullptr, frame) && layer.PrintDrawingPage(frame);
}

int32_t PdfDrawings(const PrintRunSettings& s, PdfRunLayer& layer)
{
    const char* label = GetRs("StdCommon", "Drawing");
    if (IsArea(s, "Chosen")) {
        Snapper* frame = layer.SelectedFrame();
        if (!frame) return 1;
        layer.Bookmark(PdfDrawingBookmark(label, 1, 1).c_str(), nullptr);
        return PdfFramePage(layer, frame);
    }
    if (IsArea(s, "All")) {
        int32_t k = 1;
        for (Snapper* frame : layer.Frames()) {
            const std::string child = PdfDrawingBookmark(label, k, 0);
            if (k == 1)
                layer.Bookmark(GetRs("StdCommon", "DrawingsBookmark"), child.c_str());
            else
                layer.SubBookmark(child.c_str());
            if (!PdfFramePage(layer, frame)) return 0;
            ++k;
        }
        return 1;
    }
    if (!layer.HasPrefPrinter(kDrawPr)) {
        layer.Notice("NoDrawPrinterSelected");
        return 0;
    }
    if (!layer.PreparePage(kDrawPr, nullptr)) return 0;
    layer.Bookmark(label, nullptr);
    return layer.PrintDrawingPage(nullptr);
}

int32_t PdfList(PdfRunLayer& layer, int32_t kind, int32_t pages)
{
    if (!layer.PreparePage(kListPr, nullptr)) return 0;
    layer.Bookmark(PdfListTitle(kind).c_str(), nullptr);
    return layer.PrintListPages(kind, pages);
}

struct EndJobOnExit {
    PdfRunLayer& layer;
    ~EndJobOnExit() { layer.EndJob(); }
};

}  // namespace

int32_t ClampCopies(int32_t copies) { return std::clamp(copies, 1, 50); }

int32_t PrintOutJobs(const PrintRunSettings& s, PrintRunLayer& layer)
{
    int32_t pages = 0;
    if (s.materialList) {
        if (!layer.HasPrefPrinter(kListPr)) {
            layer.Notice("NoListPrinterSelected");
            return 0;
        }
        pages = layer.CountListPages();
        if (pages < 0) return 0;
    }
    if (s.drawing && !Drawings(s, layer)) return 0;
    if (s.quotationInfo) {
        if (!layer.HasPrefPrinter(kListPr)) {
            layer.Notice("NoListPrinterSelected");
            return 0;
        }
        if (!ListJob(s, layer, 2, 0)) return 0;
    }
    layer.ReselectGroup();
    if (pages > 0 && !ListJob(s, layer, 1, pages)) return 0;
    return 1;
}

double MetresToPoints(double metres) { return metres * (72 / 0.0254); }

PdfPageGeometry PdfPageGeometryFromMetres(double width, double height, double paperWidth,
                                          double paperHeight, const double offsets[2])
{
    PdfPageGeometry g;
    g.width = MetresToPoints(width);
    g.height = MetresToPoints(height);
    g.paperWidth = MetresToPoints(paperWidth);
    g.paperHeight = MetresToPoints(paperHeight);
    g.offsetX = MetresToPoints(offsets ? offsets[0] : 0);
    g.offsetY = MetresToPoints(offsets ? offsets[1] : 0);
    return g;
}

std::string PdfDrawingBookmark(const char* label, int32_t k, int32_t chosen)
{
    char text[100];
    std::snprintf(text, sizeof text, chosen ? "%s  %d" : "%s %d", label ? label : "", k);
    return text;
}

std::string PdfListTitle(int32_t kind)
{
    if (kind == 1) return GetRs("StdCommon", "MaterialList");
    if (kind == 2) return GetRs("StdCommon", "QuotationInformation");
    return "";
}

int32_t PdfPrintOutParts(const PrintRunSettings& s, PdfRunLayer& layer)
{
    EndJobOnExit endJob {layer};
    if (!s.drawing && !s.materialList && !s.quotationInfo) return 1;
    // The list and the quotation information go on the list printer's paper: without it there
    // is no page size to give them.
    if ((s.materialList || s.quotationInfo) && !layer.HasPrefPrinter(kListPr)) {
        layer.Notice("NoListPrinterSelected");
        return 0;
    }
    int32_t pages = 1;
    if (s.materialList) {
        pages = layer.CountPages(1);
        if (pages < 0) return 0;
    }
    if (!layer.OpenDocument()) {
        layer.AbortDocument();
        layer.PathNotice("PDFCreateError");
        return 0;
    }
    const bool ok = (!s.drawing || PdfDrawings(s, layer)) &&
                    (!s.materialList || PdfList(layer, 1, pages)) &&
                    (!s.quotationInfo || PdfList(layer, 2, 0));
    if (!ok) {
        layer.AbortDocument();
        return 0;
    }
    if (!layer.EndDocument()) {
        layer.PathNotice("PDFCreateError");
        return 0;
    }
    if (!layer.ShowFile()) layer.PathNotice("PDFShowError");
    return 1;
}

int32_t ClampPrintScale(int32_t scale) { return std::clamp(scale, 0, 1000); }

int32_t SyncScaleFieldText(const char* item, std::string* field)
{
    if (item && std::strcmp(item, "...") != 0) {
        *field = item;
        return 0;
    }
    if (*field == "0" || field->empty()) *field = "50";
    return 1;
}
