// The quotation printout on paper: every page spooled, one job per printer use (the drawing
// printer, each print-out frame's own printer, the list printer), the list's pages counted first
// so that each says "Page n of m", and copies made by printing the pages again. The dialog's
// Execute prints the spool, its Preview shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PkgObject;
struct Snapper;

// What the dialog asks for when the route runs.
struct DravikPrintChoices {
    bool list = false, drawings = false;
    // "DrawArea", "Chosen", "All" or "Rooms".
    std::string area = "DrawArea";
    // Drawing and plain list on one page (print-out frames only).
    bool oneSide = false;
    int32_t drwCopies = 1, listCopies = 1;
    // The user is asked about the price list before a list is printed.
    bool askPricelist = false;
};

// The printers and pages a route uses; the tests give one that records.
class DravikPrintLayer {
public:
    virtual ~DravikPrintLayer() = default;
    // 0 when the user chose to change the price list first.
    virtual int32_t ConfirmPriceList() = 0;
    // A printer stored under the key ("WindowsDrawPr", "WindowsListPr"), or the frame's own.
    virtual int32_t HasPrinter(const char* key) = 0;
    virtual int32_t HasFramePrinter(Snapper* frame) = 0;
    // A spooled job named so on the stored printer (key) or the frame's (key null); 0 when it
    // cannot be opened, the user told why.
    virtual int32_t OpenJob(const char* key, Snapper* frame, const char* name) = 0;
    virtual void CloseJob() = 0;
    // The list's counting run on the list printer, never printed: its pages (0 when no count
    // could be made).
    virtual int32_t CountListPages() = 0;
    // One drawing page in the open job: the current view (area null), a print-out frame or a
    // room; with the plain list in its lower half when asked.
    virtual void DrawingPage(Snapper* area, bool withList) = 0;
    // The rows rebuilt in the print language before the list prints.
    virtual void PrepareList() = 0;
    // One run of the list's pages in the open job.
    virtual void ListPages(int32_t pages) = 0;
    // A notice of the product with the text of the key and the button "Continue".
    virtual void Notice(const char* key) = 0;
    virtual Snapper* SelectedFrame() = 0;
    // In view order.
    virtual std::vector<Snapper*> Frames() = 0;
    virtual std::vector<Snapper*> Rooms() = 0;
};

// The jobs in their order: the list counted (its printer demanded), the drawings, then the list
// in its copies. 1 when everything asked for was spooled; 0 when a printer was missing or the
// user went to change the price list (what was spooled before stays in the spool).
int32_t DravikSpoolJobs(const DravikPrintChoices& choices, DravikPrintLayer& layer);

// The route on the real printers of the package object into a new spool.
int32_t DravikSpoolPrintout(PkgObject* pkg, const DravikPrintChoices& choices);
