#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pdfoutput");

namespace {

struct Geometry {
    double width = 0, height = 0, realWidth = 0, realHeight = 0, offsetX = 0, offsetY = 0;
};

struct PdfState {
    std::unique_ptr<CPdfBase> table;
    int outputFlag = 0;
    int pageCount = 0;
    int bookmarks = 0;
    bool inMemory = false;
    std::string fileName;
    bool pendingTop = false, pendingChild = false;
    std::string text, childText;
    int open = 0;
    int parent = 0;
    bool libraryFailed = false;  // the library reported an error while closing
    bool closing = false;
};

PdfState& State()
{
    static PdfState state;
    return state;
}

Geometry& Page()
{
    static Geometry geometry;
    return geometry;
}

std::string& LastWritten()
{
    static std::string path;
    return path;
}

int (*gCreatorVersion)() = nullptr;

const struct {
    const char* file;
    const char* name;
} kFontOutlines[] = {
    {"arial", "ArialMT"},
    {"arialbd", "Arial-BoldMT"},
    {"arialbi", "Arial-BoldItalicMT"},
    {"ariali", "Arial-ItalicMT"},
    {"cour", "CourierNewPSMT"},
    {"courbd", "CourierNewPS-BoldMT"},
    {"courbi", "CourierNewPS-BoldItalicMT"},
    {"couri", "CourierNewPS-ItalicMT"},
    {"times", "TimesNewRomanPSMT"},
    {"timesbd", "TimesNewRomanPS-BoldMT"},
    {"timesbi", "TimesNewRomanPS-BoldItalicMT"},
    {"timesi", "TimesNewRomanPS-ItalicMT"},
    {"verdana", "Verdana"},
    {"verdanab", "Verdana-Bold"},
    {"verdanaz", "Verdana-BoldItalic"},
    {"verdanai", "Verdana-Italic"},
};

std::string Cut(const char* text, size_t most)
{
    return std::string(text ? text : "").substr(0, most);
}

void Forget()
{
    PdfClearWebLink();
    PdfState& s = State();
    s.outputFlag = 0;
    s.table.reset();
}

}  // namespace

// The library's error callback: one report for the whole run; the call goes on.
static void PdfErrorHandler(PdfDocumentRec*, int, const char* message)
{
    if (State().closing) State().libraryFailed = true;
    try {
        ZR_ERROR("ERROR", "Application error: %s", message ? message : "");
    } catch (const ZrUnwind&) {
        // An unwind never crosses the library's frames; the run continues after the report.
    }
}

CPdfBase* PdfTable() { return State().table.get(); }

void ZrSetPdfCreatorVersionSource(int (*version)()) { gCreatorVersion = version; }

int ZrGetFontsFolder(char* out)
{
    out[0] = '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    char value[512];
    DWORD size = sizeof value, type = 0;
    LONG rc = RegQueryValueExA(key, "Fonts", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return 0;
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    strcpy(out, value);
    return 1;
}

int ZrPdfOpen(const char* fileName, int bookmarks)
{
    PdfState& s = State();
    s.table = std::make_unique<CPdfBase>();
    // A missing or incomplete library, or no document from it, is a failure: the caller shows
    // its error instead of a print-out that "succeeds" without a file.
    if (!s.table->Usable() || !s.table->NewDocument(PdfErrorHandler)) {
        s.outputFlag = 0;
        return 0;
    }
    s.table->PDF_set_parameter("fontwarning", "false");
    if (s.table->PDF_open_file(fileName) == -1) {
        s.outputFlag = 0;
        return 0;
    }
    for (const auto& font : kFontOutlines) {
        char folder[512];
        ZrGetFontsFolder(folder);
        std::string path = Cut(ZrFormat("%s/%s.ttf", folder, font.file).c_str(), 259);
        if (!FileExists(path.c_str())) continue;
        std::string value = Cut(ZrFormat("%s==%s", font.name, path.c_str()).c_str(), 259);
        s.table->PDF_set_parameter("FontOutline", value.c_str());
    }
    s.inMemory = !fileName || !*fileName;
    s.fileName = s.inMemory ? "" : fileName;
    s.pageCount = 0;
    s.bookmarks = bookmarks;
    s.parent = 0;
    s.pendingTop = s.pendingChild = false;
    s.libraryFailed = false;
    return 1;
}

void ZrPdfSetInfo(const char* subject, const char* creator, const char* author, const char* title)
{
    CPdfBase* t = PdfTable();
    if (!t) return;
    std::string made;
    if (!creator) {
        made =
            gCreatorVersion ? ZrFormat("Ostravend %.2f", gCreatorVersion() / 100.0) : "Ostravend";
        creator = made.c_str();
    }
    t->PDF_set_info("Creator", creator);
    if (author) t->PDF_set_info("Author", author);
    if (title) t->PDF_set_info("Title", title);
    if (subject) t->PDF_set_info("Subject", subject);
}

void ZrPdfClose()
{
    PdfState& s = State();
    if (s.table) {
        s.table->PDF_set_parameter("openaction", "fitpage");
        s.closing = true;
        s.libraryFailed = false;
        s.table->PDF_close();
        s.closing = false;
        if (s.inMemory) {
            long size = 0;
            s.table->PDF_get_buffer(&size);
        } else if (s.table->Usable() && !s.libraryFailed && FileExists(s.fileName.c_str())) {
            LastWritten() = s.fileName;
        }
    }
    Forget();
}

int ZrPdfCloseCountPages()
{
    ZrPdfClose();
    int pages = State().pageCount;
    State().pageCount = 0;
    return pages;
}

void ZrPdfAbort() { Forget(); }

int ZrPDFView(const char* path)
{
    // Only the document just written, and only a PDF file, is handed to the shell.
    std::string name = path ? path : "";
    bool pdf = name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".pdf") == 0;
    int code = 0;
    if (pdf && !LastWritten().empty() && name == LastWritten() && FileExists(name.c_str()) &&
        ZrShellOpen(name.c_str(), &code))
        return 1;
    std::string text = Cut(ZrFormat("ZrPDFView failed path = '%s'", name.c_str()).c_str(), 299);
    if (!pdf || name != LastWritten()) {
        ZrLogLine(kZrSourceName, __LINE__, (text + " (not the document just written)\n").c_str());
        return 0;
    }
    ZrReportShellExecuteError(text.c_str(), code);
    return 0;
}

void ZrPdfSetPageWidth(double points) { Page().width = points; }
void ZrPdfSetPageHeight(double points) { Page().height = points; }
void ZrPdfSetRealPageSize(double width, double height)
{
    Page().realWidth = width;
    Page().realHeight = height;
}
void ZrPdfSetPageMargins(double x, double y)
{
    Page().offsetX = x;
    Page().offsetY = y;
}
double PdfPageWidth() { return Page().width; }
double PdfPageHeight() { return Page().height; }
double PdfRealPageWidth() { return Page().realWidth; }
double PdfRealPageHeight() { return Page().realHeight; }
void PdfPageMargins(double* x, double* y)
{
    *x = Page().offsetX;
    *y = Page().offsetY;
}

void PdfStartPage()
{
    CPdfBase* t = PdfTable();
    if (!t) return;
    const Geometry& g = Page();
    t->PDF_begin_page(g.realWidth, g.realHeight);
    PdfSetLineWidth(9);
    t->PDF_translate(0, g.realHeight);
    t->PDF_translate(g.offsetX, -g.offsetY);
    // Each page starts in this document's Helvetica: a handle of an earlier document would name
    // no font here.
    int font = t->PDF_findfont("Helvetica", "host", 0);
    PdfSetCurrentFont(font);
    t->PDF_setfont(font, 10);
    State().pageCount++;
}

int ZrPdfBeginPage()
{
    PdfState& s = State();
    if (!s.table) return 0;
    PdfStartPage();
    s.outputFlag = 1;
    if (s.bookmarks && (s.pendingTop || s.pendingChild)) {
        if (s.pendingTop) {
            s.parent = s.table->PDF_add_bookmark(s.text.c_str(), 0, s.open);
            if (!s.childText.empty())
                s.table->PDF_add_bookmark(s.childText.c_str(), s.parent, s.open);
        } else {
            s.table->PDF_add_bookmark(s.text.c_str(), s.parent, s.open);
        }
        s.pendingTop = s.pendingChild = false;
        s.text.clear();
        s.childText.clear();
    }
    return 1;
}

void ZrPdfEndPage()
{
    State().outputFlag = 0;
    if (CPdfBase* t = PdfTable()) t->PDF_end_page();
}

void PdfShowPage()
{
    if (CPdfBase* t = PdfTable()) t->PDF_end_page();
    PdfStartPage();
}

int PdfIsOpen() { return State().outputFlag; }

void ZrPdfAddBookmark(const char* text, const char* firstChild, int open)
{
    PdfState& s = State();
    if (!s.bookmarks) return;
    s.pendingTop = true;
    s.pendingChild = false;
    s.text = Cut(text, 1999);
    s.childText = firstChild ? Cut(firstChild, 1999) : "";
    s.open = open;
}

void ZrPdfAddSubBookmark(const char* text)
{
    PdfState& s = State();
    if (!s.bookmarks) return;
    s.pendingTop = false;
    s.pendingChild = true;
    s.text = Cut(text, 1999);
    s.childText.clear();
}

namespace {

ZrMemBmpRec*& PdfBitmap()
{
    static ZrMemBmpRec* bitmap = nullptr;
    return bitmap;
}

// The pages are drawn in twips through a one-pixel bitmap: a view fitted to the device must see
// the page's printable area, not the screen the bitmap was made for.
bool PdfPixWindowSize(PixWindowRec* px, double* width, double* height)
{
    if (!px || !PdfBitmap() || px->dc != PdfBitmap()->dc) return false;
    if (!(Page().width > 0) || !(Page().height > 0)) return false;
    *width = Page().width * 20;
    *height = Page().height * 20;
    return true;
}

}  // namespace

PixWindowRec* ZrPdfNewPixWindow()
{
    ZrMemBmpRec*& bitmap = PdfBitmap();
    if (!bitmap) bitmap = ZrMemBmp(nullptr, 1, 1);
    if (!bitmap) return nullptr;
    SetPixWindowPageSizeFn(&PdfPixWindowSize);
    return NewPixWindow(nullptr, nullptr, bitmap->dc, nullptr, 0);
}

void ZrPdfDeletePixWindow(PixWindowRec* px)
{
    if (px) ZrClearPixWindow(px);
}

char* ZrPdfLibraryVersion()
{
    std::unique_ptr<CPdfBase> temporary;
    CPdfBase* t = PdfTable();
    if (!t) {
        temporary = std::make_unique<CPdfBase>();
        t = temporary.get();
    }
    const char* version = t->PDF_get_parameter("version", 0);
    if (!version) return nullptr;
    char* copy = static_cast<char*>(malloc(strlen(version) + 1));
    if (copy) strcpy(copy, version);
    return copy;
}

// Whatever links the PDF output runs templates into it.
[[maybe_unused]] static const bool kPssPdfBackEndRegistered = (RegisterPssPdfBackEnd(), true);
