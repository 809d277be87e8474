// The order of a print run and of a PDF print-out, apart from the devices: which parts are
// printed, on which printer, in how many copies and in what order, what is missing and what a
// failure stops. The PrintOut dialog runs them on the real print layer; the tests on a recording
// one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Snapper;

// What a run prints (the print settings, read from the dialog).
struct PrintRunSettings {
    int32_t drawing = 1, materialList = 1, quotationInfo = 1;
    std::string printArea = "DrawArea";  // "DrawArea", "Chosen" or "All"
    int32_t drwCopies = 1, listCopies = 1;
};

// Copies lie in 1 to 50 whatever a field or a file held.
int32_t ClampCopies(int32_t copies);

// The print layer of a run on printers: each job one spooled document.
class PrintRunLayer {
public:
    virtual ~PrintRunLayer() = default;
    virtual int32_t HasPrefPrinter(const char* prefName) = 0;
    virtual int32_t HasFramePrinter(Snapper* frame) = 0;
    // Sets the copies on the stored printer (preference, or the frame's own) and stores it back;
    // 1 when the driver makes the copies itself.
    virtual int32_t SetPrefPrinterCopies(const char* prefName, int32_t copies) = 0;
    virtual int32_t SetFramePrinterCopies(Snapper* frame, int32_t copies) = 0;
    // Opens a document on the preference printer (prefName) or the frame's printer, titled with
    // the resource text of titleKey; 0 when none opens (the layer has told the user why).
    virtual int32_t OpenJob(const char* prefName, Snapper* frame, const char* titleKey) = 0;
    virtual void CloseJob() = 0;
    // The pages of the material list in a count-only job on the list printer; -1 when no job
    // opened.
    virtual int32_t CountListPages() = 0;
    virtual void PrintDrawing(Snapper* frame) = 0;
    virtual void PrintList(int32_t pages) = 0;
    // 0 when the quotation's page failed (the user has been told): the run stops.
    virtual int32_t PrintQuotation() = 0;
    // A one-button notice with the resource text of the key.
    virtual void Notice(const char* key) = 0;
    virtual Snapper* SelectedFrame() = 0;
    virtual std::vector<Snapper*> Frames() = 0;
    // Selects again the group that was selected when the run started.
    virtual void ReselectGroup() = 0;
};

// The parts in their order: the list counted first (its printer checked before anything is
// spooled), the drawing, the quotation information, the group selected again, then the list.
// 1 when every part was spooled, 0 when the run stopped.
int32_t PrintOutJobs(const PrintRunSettings& settings, PrintRunLayer& layer);

// ---- PDF ----

// Metres to PDF points (72 per inch).
double MetresToPoints(double metres);

// A page's paper in points: printable width and height, physical width and height, and the
// offsets of the printable area.
struct PdfPageGeometry {
    double width = 0, height = 0, paperWidth = 0, paperHeight = 0, offsetX = 0, offsetY = 0;
};
PdfPageGeometry PdfPageGeometryFromMetres(double width, double height, double paperWidth,
                                          double paperHeight, const double offsets[2]);

// "<label>  <k>" for the one chosen frame (two blanks), "<label> <k>" for the k-th of all
// frames; at most 99 characters, the label taken as text, never as a format.
std::string PdfDrawingBookmark(const char* label, int32_t k, int32_t chosen);
// The resource text "MaterialList" for kind 1, "QuotationInformation" for 2, else "".
std::string PdfListTitle(int32_t kind);

// The PDF layer: one document, one page per frame or drawing area, the list and the
// quotation information on the list printer's paper.
class PdfRunLayer {
public:
    virtual ~PdfRunLayer() = default;
    virtual int32_t HasPrefPrinter(const char* prefName) = 0;
    virtual int32_t HasFramePrinter(Snapper* frame) = 0;
    // The pages the list (kind 1) or the quotation information (kind 2) takes; -1 on failure.
    virtual int32_t CountPages(int32_t kind) = 0;
    virtual int32_t OpenDocument() = 0;
    virtual void AbortDocument() = 0;
    // Writes the file; 0 when it could not be written whole.
    virtual int32_t EndDocument() = 0;
    // Makes or reuses the job and gives the next page the paper of the printer (preference or
    // frame); 0 when no job can be had.
    virtual int32_t PreparePage(const char* prefName, Snapper* frame) = 0;
    // Arms a top-level bookmark (with a first child when child is not null), or a child under
    // the last top-level one.
    virtual void Bookmark(const char* text, const char* child) = 0;
    virtual void SubBookmark(const char* text) = 0;
    // One drawing page (the frame's, or the drawing area's); 0 when no page began.
    virtual int32_t PrintDrawingPage(Snapper* frame) = 0;
    // The list (kind 1, with its page count) or the quotation information (kind 2).
    virtual int32_t PrintListPages(int32_t kind, int32_t pages) = 0;
    // Ends the job (the PSS run and the page window) when one was made.
    virtual void EndJob() = 0;
    virtual int32_t ShowFile() = 0;
    // Notices: a resource key of StdCommon, or one of "ZR" used as a format with the path.
    virtual void Notice(const char* key) = 0;
    virtual void PathNotice(const char* key) = 0;
    virtual Snapper* SelectedFrame() = 0;
    virtual std::vector<Snapper*> Frames() = 0;
};

// The document: drawing pages, then the list, then the quotation information. 1 when written
// (or nothing was chosen), 0 when a part failed or the file could not be created; the job ends
// and an open document is discarded on every way out.
int32_t PdfPrintOutParts(const PrintRunSettings& settings, PdfRunLayer& layer);

// ---- The PrintOut dialog's numbers ----

// The drawing scale lies in 0 (fit to page) to 1000.
int32_t ClampPrintScale(int32_t scale);
// The scale list's choice moved into the number field: "0", "20" and "50" put themselves there
// (answer 0: the field stays read-only); "..." keeps the field's number, a 0 becoming 50
// (answer 1: the field is edited).
int32_t SyncScaleFieldText(const char* item, std::string* field);
