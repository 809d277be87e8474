// The printer route's jobs, through a layer that records what the route asks of the printers:
// the list counted before anything is spooled and printed last in its copies, one job per
// printer use (the drawing printer, each print-out frame's own, each room on the drawing
// printer), copies as pages printed again, a missing printer stopping the route with its notice,
// a job that cannot open skipped, and the price-list question that abandons the printout.
#include "dravik/main/printroute.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Stand-ins for the view's objects: the route only hands them on.
Snapper* Obj(int i)
{
    // Only the addresses of these bytes matter, and nothing reads through the cast pointer.
    // Indexes 0 to 3 stand for frames and 4 to 7 for rooms, so an index of 8 or more would point
    // outside the array.
    static char objects[8];
    return reinterpret_cast<Snapper*>(&objects[i]);
}

std::string Name(Snapper* obj)
{
    // A null area is how the route names the whole view, so the plain drawing area appears as
    // "page view" in the logs.
    if (!obj) return "view";
    // The distance from the first byte gives the index back: Obj(1) becomes "F1" and Obj(5)
    // becomes "R5".
    const int i = static_cast<int>(reinterpret_cast<char*>(obj) - reinterpret_cast<char*>(Obj(0)));
    return i < 4 ? "F" + std::to_string(i) : "R" + std::to_string(i);
}

// The defaults describe a setup in which both printers exist and every job opens, so a case
// changes only the fields it is about.
struct Printers {
    bool draw = true, list = true;
    std::set<int> framesWithPrinter {0, 1, 2};
    int frames = 0;          // F0, F1 ... in view order
    int rooms = 0;           // R4, R5 ... in view order
    int selected = -1;       // the selected object, -1 none
    int countedPages = 2;    // the counting run's pages
    // Compared with the printer key, or with the frame's name when the job has no key, so both
    // "WindowsDrawPr" and "F1" can be made to fail.
    std::string failingJob;  // the printer whose job does not open
    int confirm = 1;
};

// Calls that do something append to the log in the order they arrive, while the lookups
// (HasPrinter, HasFramePrinter, SelectedFrame, Frames, Rooms) answer from the settings without a
// trace. A route may therefore ask for printers or objects in a different order without changing
// an expected log.
class Recorder : public DravikPrintLayer {
public:
    explicit Recorder(const Printers& p) : p_(p) { }
    std::string log;

    int32_t ConfirmPriceList() override
    {
        log += "ask;";
        return p_.confirm;
    }
    int32_t HasPrinter(const char* key) override
    {
        // Every key other than the drawing printer's is answered as the list printer.
        return std::string(key) == "WindowsDrawPr" ? p_.draw : p_.list;
    }
    int32_t HasFramePrinter(Snapper* frame) override
    {
        // The leading letter is cut off before the number is read, "F2" giving 2. The frame must
        // not be null: "view" would leave "iew", on which stoi throws.
        return p_.framesWithPrinter.count(std::stoi(Name(frame).substr(1))) != 0;
    }
    int32_t OpenJob(const char* key, Snapper* frame, const char* name) override
    {
        // A job on a frame's own printer comes with a null key and is logged under the frame's
        // name, which is where "open F0" comes from.
        const std::string printer = key ? key : Name(frame);
        if (printer == p_.failingJob) {
            // A refusal is logged as well, so a case can show that neither a page nor a close
            // follows it.
            log += "refused " + printer + ";";
            return 0;
        }
        log += "open " + printer + " '" + name + "';";
        return 1;
    }
    void CloseJob() override { log += "close;"; }
    int32_t CountListPages() override
    {
        log += "count;";
        return p_.countedPages;
    }
    void DrawingPage(Snapper* area, bool withList) override
    {
        log += "page " + Name(area) + (withList ? "+list" : "") + ";";
    }
    void PrepareList() override { log += "rows;"; }
    void ListPages(int32_t pages) override { log += "list " + std::to_string(pages) + ";"; }
    void Notice(const char* key) override { log += std::string("notice ") + key + ";"; }
    Snapper* SelectedFrame() override
    {
        // Only indexes 0 to 3 give a frame; -1 or a room's index gives null, as when no frame is
        // selected.
        return p_.selected >= 0 && p_.selected < 4 ? Obj(p_.selected) : nullptr;
    }
    std::vector<Snapper*> Frames() override
    {
        std::vector<Snapper*> all;
        for (int i = 0; i < p_.frames; ++i) all.push_back(Obj(i));
        return all;
    }
    std::vector<Snapper*> Rooms() override
    {
        std::vector<Snapper*> all;
        // Rooms start at index 4 so that their names never collide with frames. At most four of
        // each fit.
        for (int i = 0; i < p_.rooms; ++i) all.push_back(Obj(4 + i));
        return all;
    }

private:
    Printers p_;
};

// Sets only the fields passed in; oneSide and askPricelist keep the defaults of
// DravikPrintChoices, and the cases that need them set them afterwards.
DravikPrintChoices Choose(bool list, bool drawings, const char* area = "DrawArea",
                          int32_t drwCopies = 1, int32_t listCopies = 1)
{
    DravikPrintChoices c;
    c.list = list;
    c.drawings = drawings;
    c.area = area;
    c.drwCopies = drwCopies;
    c.listCopies = listCopies;
    return c;
}

struct Case {
    const char* what;
    DravikPrintChoices choices;
    Printers printers;
    int32_t result;
    std::string log;
};

// Starts from the default setup and applies one change, so a case can be written inline in the
// table. The parameter is a plain function pointer, so the lambda cannot capture anything.
Printers With(void (*change)(Printers&))
{
    Printers p;
    change(p);
    return p;
}

TEST(DravikPrintRoute, JobsPerPrinterUseCopiesAndTheCountingPass)
{
    // The list itself is not asked for here, so the "+list" in the expected log can only come from
    // oneSide, and no counting run or list job appears.
    DravikPrintChoices oneSide = Choose(false, true, "Chosen", 2);
    oneSide.oneSide = true;
    DravikPrintChoices asking = Choose(true, true);
    asking.askPricelist = true;
    const Case cases[] = {
        {"the list alone: counted, then its two copies in one job",
         Choose(true, false, "DrawArea", 1, 2), Printers {}, 1,
         "count;rows;open WindowsListPr 'Ostravend list';list 2;list 2;close;"},
        {"the drawing area in three copies, then the counted list",
         Choose(true, true, "DrawArea", 3), With([](Printers& p) { p.countedPages = 4; }), 1,
         "count;open WindowsDrawPr 'Ostravend drawing';page view;page view;page view;close;"
         "rows;open WindowsListPr 'Ostravend list';list 4;close;"},
        {"no list printer: told, nothing spooled, the drawings neither", Choose(true, true),
         With([](Printers& p) { p.list = false; }), 0, "notice NoListPrinterSelected;"},
        {"a counting run of no pages prints no list", Choose(true, true),
         With([](Printers& p) { p.countedPages = 0; }), 1,
         "count;open WindowsDrawPr 'Ostravend drawing';page view;close;"},
        {"no drawing printer: told, and the list is not spooled", Choose(true, true),
         With([](Printers& p) { p.draw = false; }), 0, "count;notice NoDrawPrinterSelected;"},
        {"all print areas: a job per frame on its own printer, two copies each",
         Choose(false, true, "All", 2), With([](Printers& p) { p.frames = 2; }), 1,
         "open F0 'Ostravend drawing';page F0;page F0;close;"
         "open F1 'Ostravend drawing';page F1;page F1;close;"},
        {"the second of three frames has no printer: the route stops there",
         Choose(true, true, "All"), With([](Printers& p) {
             p.frames = 3;
             // F1 is left without a printer. The job of F0 is already closed when the route stops,
             // F2 is not reached although it has a printer, and the counted list is not spooled.
             p.framesWithPrinter = {0, 2};
         }),
         0, "count;open F0 'Ostravend drawing';page F0;close;notice NoFramePrinterSelected;"},
        {"the chosen area without a selected frame: no drawing, still the list",
         Choose(true, true, "Chosen"), With([](Printers& p) { p.frames = 2; }), 1,
         "count;rows;open WindowsListPr 'Ostravend list';list 2;close;"},
        {"the chosen frame with the list on its page", oneSide, With([](Printers& p) {
             p.frames = 3;
             p.selected = 1;
         }),
         1, "open F1 'Ostravend drawing';page F1+list;page F1+list;close;"},
        {"rooms: a job per room on the drawing printer", Choose(false, true, "Rooms"),
         With([](Printers& p) { p.rooms = 2; }), 1,
         "open WindowsDrawPr 'Ostravend drawing';page R4;close;"
         "open WindowsDrawPr 'Ostravend drawing';page R5;close;"},
        {"a drawing job that does not open is skipped; the list still prints", Choose(true, true),
         With([](Printers& p) { p.failingJob = "WindowsDrawPr"; }), 1,
         "count;refused WindowsDrawPr;rows;open WindowsListPr 'Ostravend list';list 2;close;"},
        {"copies below one print once, above fifty fifty times",
         Choose(true, true, "DrawArea", 0, 80), With([](Printers& p) { p.countedPages = 1; }), 1,
         ("count;open WindowsDrawPr 'Ostravend drawing';page view;close;rows;"
          "open WindowsListPr 'Ostravend list';" +
          [] {
              // The 80 copies asked for become 50 runs of the single counted page, all between one
              // open and one close, while the 0 drawing copies become one page.
              std::string runs;
              for (int i = 0; i < 50; ++i) runs += "list 1;";
              return runs;
          }() +
          "close;")},
        {"the price list to be changed first abandons the printout", asking,
         With([](Printers& p) { p.confirm = 0; }), 0, "ask;"},
        {"the price list confirmed: the printout goes on", asking, Printers {}, 1,
         "ask;count;open WindowsDrawPr 'Ostravend drawing';page view;close;"
         "rows;open WindowsListPr 'Ostravend list';list 2;close;"},
        {"nothing asked for spools nothing", Choose(false, false), Printers {}, 1, ""},
    };
    for (const Case& c : cases) {
        // A new recorder for each case starts with an empty log and its own copy of the settings.
        Recorder layer(c.printers);
        // This call also fills the log compared next, so it has to come first. A failed
        // expectation does not end the loop, and the case's description tells which one failed.
        EXPECT_EQ(DravikSpoolJobs(c.choices, layer), c.result) << c.what;
        // The whole string is compared, so a call that is extra, missing or out of order fails the
        // case.
        EXPECT_EQ(layer.log, c.log) << c.what;
    }
}

}  // namespace
