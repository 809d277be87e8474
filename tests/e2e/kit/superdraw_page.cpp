// The steps declared in tests/e2e/superdraw_page.h, compiled once for all scenarios.
#include "tests/e2e/superdraw_page.h"

#include "tests/e2e/shipped.h"

namespace spdpage {

void Keep(HWND window, const std::string& name)
{
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string());
}

// A point outside the picture counts as not dark, so callers need no range check of their own. All
// three channels must be below 0x80: 0x404040 is dark, pure blue 0x0000FF is not.
bool Dark(const harness::Capture& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
    unsigned p = c.pixels[size_t(y) * c.width + x];
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// Groups the rows with dark pixels into bands, both ends inclusive. A gap of up to 4 is bridged:
// ink at rows 10, 11, 15 and 20 gives 10-15 and 20-20, because 15 - 11 is 4 but 20 - 15 is 5.
std::vector<std::pair<int, int>> InkRows(const harness::Capture& c)
{
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < c.height; y++) {
        bool ink = false;
        for (int x = 0; x < c.width && !ink; x++) ink = Dark(c, x, y);
        if (!ink) continue;
        if (rows.empty() || y - rows.back().second > 4)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

// Tells a caption by the line drawn beside it: some row must differ from the background on more
// than a third of the width, counted in the right half only. At width 240 the columns 120 to 227
// are looked at, and 81 of them must differ.
bool HasDivider(const harness::Capture& c, std::pair<int, int> rows)
{
    for (int y = rows.first; y <= rows.second; y++) {
        // The background is read near the right edge of the same row, beyond the columns that are
        // counted.
        const unsigned bg = c.pixels[size_t(y) * c.width + c.width - 3];
        int run = 0;
        for (int x = c.width / 2; x < c.width - 12; x++)
            if (!harness::NearColour(c.pixels[size_t(y) * c.width + x], bg, 6)) run++;
        if (run > c.width / 3) return true;
    }
    return false;
}

// The same grouping across, for the rows top to bottom inclusive. Gaps of up to 7 are bridged, so
// the strokes of one symbol stay together: after ink at column 20, column 27 still joins and
// column 28 starts the next entry.
std::vector<std::pair<int, int>> InkColumns(const harness::Capture& c, int top, int bottom)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < c.width; x++) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; y++) ink = Dark(c, x, y);
        if (!ink) continue;
        if (runs.empty() || x - runs.back().second > 7)
            runs.push_back({x, x});
        else
            runs.back().second = x;
    }
    return runs;
}

// Tooltips are top-level windows, so they are walked over the whole desktop and the first visible
// one is read. An empty result means no tip shows or it has no text.
std::string TipText()
{
    for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
         tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr))
        if (IsWindowVisible(tip)) return harness::WindowText(tip);
    return "";
}

// Sorted by left edge alone, which gives a fixed order only for fields standing side by side.
std::vector<HWND> StepFields(HWND toolbox)
{
    std::vector<HWND> fields = harness::VisibleDescendants(toolbox, "Edit");
    std::sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    return fields;
}

// Finds the marker's middle as the average position of the yellow to orange pixels in a square of
// 21 by 21 around near. 0xFFC800 counts, white does not, as its blue is too high. near has to be
// within 10 pixels of the marker, or only part of it or nothing is averaged.
POINT HandleMarker(PageRun& page, POINT near, bool* shown)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    long sx = 0, sy = 0, n = 0;
    for (int dy = -10; dy <= 10; dy++)
        for (int dx = -10; dx <= 10; dx++) {
            // near is in screen coordinates; the canvas's corner is taken off to index the picture
            // and added again for the result.
            const int x = near.x - page.Canvas().left + dx, y = near.y - page.Canvas().top + dy;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const unsigned px = shot.pixels[size_t(y) * shot.width + x];
            if (((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) > 150 && (px & 0xFF) < 100) {
                sx += x;
                sy += y;
                n++;
            }
        }
    *shown = n > 0;
    // Leaves before the division by n. The caller gets its own point back and must look at *shown
    // to tell this from a find.
    if (!n) return near;
    return POINT {page.Canvas().left + int(sx / n), page.Canvas().top + int(sy / n)};
}

}  // namespace spdpage

namespace spdpage {

// Starts the installed program and brings it to where it takes input. Each failure returns early
// and leaves the members after it unset, so a caller has to ask Ready() before using the run.
Started::Started(harness::Edition edition, const Language& language,
                 const std::vector<std::string>& args)
    : installed_(edition, gProgramPath)
{
    if (!installed_.Ok()) return;
    german_ = std::string(language.name) == "german";
    const bool german = german_;
    // The preferences must be on disk before the launch. The stream is a temporary, closed at the
    // end of its statement, so the file is complete by then; binary mode keeps its line ends as
    // given.
    if (!language.prefs.empty()) {
        fs::create_directories(installed_.UserDataDir());
        std::ofstream(installed_.UserDataDir() + "\\pref.dat", std::ios::binary) << language.prefs;
    }
    // Lives until the constructor returns, and so spans both the launch and the answering of the
    // flag dialog.
    harness::StartDialogsKept kept;
    process_ = installed_.Launch(args);
    window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
    if (!window_) return;
    // Any language other than german is answered in English here.
    const shipped::FlagAnswer& answer = german ? shipped::kGermanInGerman : shipped::kEnglishAnswer;
    if (!shipped::AnswerFlagDialog(process_.pid, answer).empty()) return;
    WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
    status_ = harness::FindChild(window_, "msctls_statusbar32");
    // The packages load before the main loop takes input.
    if (Ready() && !planner::TakesInput(window_)) canvas_ = nullptr;
    // Asked again, because the check above may just have cleared the canvas of a program that
    // takes no input.
    if (Ready()) Focus();
}

// Tells only a failed installation apart; a missing window, an unanswered dialog and a program
// without input share one message.
std::string Started::Why() const
{
    return installed_.Ok() ? "the main window is not ready" : installed_.Why();
}

void Started::Focus()
{
    SetForegroundWindow(window_);
    // Where the status bar shows: a window kept in front of it would take the click.
    harness::MouseClickWhereShown(status_);
    // The result is not looked at: after three seconds the step goes on even if another window is
    // in front.
    WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    Sleep(200);
}

// Keys go to the window in front, so Focus() comes first, as PageRun's methods do it. Null means
// that no menu showed within three seconds.
HWND Started::OpenMenu(char letter)
{
    AltLetter(letter);
    return WaitForPopupMenu(process_.pid, 3000);
}

// Escape closes one menu level at a time, so it is pressed while a popup shows, three times at
// most. The extra press is for the menu bar, which on Windows stays active after its popup has
// closed.
void Started::CloseMenus()
{
    for (int i = 0; i < 3 && WaitForPopupMenu(process_.pid, 0); ++i) Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    Sleep(200);
}

// The letter opening the file menu follows the language the program was started in.
bool Started::SaveAs(const std::string& path)
{
    return SaveDrawingAs(process_, path, german_ ? 'D' : 'F');
}

// The program is started here already, through run_; Open() then only checks how that went. The
// argument "dev" has to match exactly and makes Open() expect one entry more.
PageRun::PageRun(const Language& language, harness::Edition edition,
                 const std::vector<std::string>& args)
    : language_(language),
      run_(edition, language, args),
      developer_(std::find(args.begin(), args.end(), "dev") != args.end())
{
}

// Finds where each entry of the page lies by reading the toolbox's picture, and stores the points
// by name in entries_. The names come from the fixed lists below, matched by position alone, so
// the counts must agree exactly.
bool PageRun::Open()
{
    if (!run_.Ready()) return Failed(run_.Why());
    // Sized before the rectangles are read below. The stored points are screen coordinates, so the
    // window must not be moved afterwards.
    SetWindowPos(run_.Window(), nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    run_.Focus();
    if (!run_.OpenMenu('S') || !Choose(run_, language_.page)) return Failed("no page entry");
    toolbox_ = planner::Toolbox(run_.Window());
    if (!toolbox_) return Failed("no toolbox");
    if (!WaitUntil([&] { return Fields().size() == 2; })) return Failed("no step fields");
    // Parks the pointer away from the toolbox, so that neither a tip nor a highlight under it gets
    // into the picture.
    SetCursorPos(1200, 850);
    GetWindowRect(toolbox_, &tb_);
    GetWindowRect(run_.Canvas(), &canvas_);
    // One list for each caption, in the page's order from top to bottom and left to right. The
    // first is empty because that section's entries are not looked up, but it keeps the indexes in
    // step with the captions.
    static const std::vector<std::vector<const char*>> kSections = {
        {},
        {"ReferencePoint", "PolyReferencePoint", "HelpLine", "PolyHelpLine", "ArcRefPoint3P"},
        {"Line", "PolyLine", "Line2", "PolyLine3"},
        {"ArcT", "Arc2T", "EArcT", "ArcR", "Arc3P"},
        {"EArcR"},
        {"CircleR", "CircleR2", "EllipseR", "EllipseR2"},
        {"Rect", "RectDR", "Square"},
        {"TrimLine", "MeetLine", "MeetLineWithArc", "Doubler"},
        {"Surface"}};
    // In developer mode the sloping surface stands beside the surface.
    std::vector<std::vector<const char*>> sectionsShown = kSections;
    if (developer_) sectionsShown.back().push_back("SlopingSurface");
    const size_t sections = sectionsShown.size();
    // The arcs' and the rectangles' sections have a second row (the double shapes under the
    // first), the drawing help's the defaults buttons: their first row's entries are told
    // apart by their captions alone.
    static const std::vector<bool> kFirstCaptionsOnly = {false, true, false, true, false,
                                                         false, true, false, false};
    // The double rectangles: the rectangles' second row.
    static const std::vector<const char*> kSecondRectangles = {"Rect2", "Rect2DR", "Rect2ThreeSide",
                                                               "Rect2TwoSide"};
    // The index of the list that starts with "Rect" in kSections; it must be changed with that
    // list's place.
    const size_t kRectangles = 6;
    harness::Capture page;
    WaitUntil([&] {
        page = planner::PageOf(harness::CaptureWindow(toolbox_));
        // Emptied on each pass, so points from a half-drawn page do not mix with later ones.
        entries_.clear();
        std::vector<std::pair<int, int>> rows = InkRows(page);
        // The defaults dialogs' buttons below the drawing help are no entries.
        for (HWND button : harness::VisibleDescendants(toolbox_, "Button")) {
            RECT b {};
            GetWindowRect(button, &b);
            // From screen to toolbox coordinates, in which the rows are counted. A row goes only
            // if it lies wholly within a button's height.
            const int top = b.top - tb_.top, bottom = b.bottom - tb_.top;
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const std::pair<int, int>& r) {
                                          return r.first >= top && r.second <= bottom;
                                      }),
                       rows.end());
        }
        // The captions: rows with a divider, below the page's title.
        std::vector<size_t> captions;
        // The search reaches two pixels beyond the caption's ink, because the rows hold dark
        // pixels only and a lighter divider may lie just outside them. Row 0, the title, is left
        // out.
        for (size_t i = 1; i < rows.size(); i++)
            if (HasDivider(page, {rows[i].first - 2, rows[i].second + 2})) captions.push_back(i);
        // Too few captions mean the page is not drawn yet, and the next pass takes a new picture.
        if (captions.size() < sections) return false;
        for (size_t s = 1; s < sections; s++) {
            // The entries: the rows under the caption, as far as they follow one another
            // closely (the page's frame lies far below the last).
            const size_t first = captions[s] + 1;
            const size_t end = s + 1 < captions.size() ? captions[s + 1] : rows.size();
            if (first >= end) return false;
            // Rows less than 20 pixels apart are taken together, so a symbol split into several
            // bands still counts as one entry.
            size_t last = first;
            while (last + 1 < end && rows[last + 1].first - rows[last].second < 20) last++;
            if (kFirstCaptionsOnly[s]) last = first;
            std::vector<std::pair<int, int>> columns =
                InkColumns(page, rows[first].first, rows[last].second);
            // A wrong count would shift every name after the gap to its neighbour's symbol, so the
            // whole pass is given up.
            if (columns.size() != sectionsShown[s].size()) return false;
            for (size_t k = 0; k < columns.size(); k++)
                entries_[sectionsShown[s][k]] =
                    POINT {tb_.left + (columns[k].first + columns[k].second) / 2,
                           tb_.top + rows[first].first + 4};
            // Only the rectangles' second row is looked up too; it is the row straight after the
            // first.
            if (s != kRectangles) continue;
            if (first + 1 >= end) return false;
            // Example for the points: with the toolbox at left 10, a symbol over columns 40 to 60
            // is clicked at x = 60, four pixels below the top of its row.
            columns = InkColumns(page, rows[first + 1].first, rows[first + 1].second);
            if (columns.size() != kSecondRectangles.size()) return false;
            for (size_t k = 0; k < columns.size(); k++)
                entries_[kSecondRectangles[k]] =
                    POINT {tb_.left + (columns[k].first + columns[k].second) / 2,
                           tb_.top + rows[first + 1].first + 4};
        }
        return true;
    });
    // The wait's result is not kept; the count decides. The lists hold 27 names, the second row of
    // rectangles adds 4 for 31, and developer mode makes it 32. A new entry in a list changes
    // these numbers.
    if (entries_.size() != (developer_ ? 32u : 31u)) {
        std::string rows;
        // Each row is written as first-last:divider, so " 12-20:1" is a caption and " 30-44:0" is
        // not.
        for (const auto& r : InkRows(page))
            rows += " " + std::to_string(r.first) + "-" + std::to_string(r.second) + ":" +
                    std::to_string(HasDivider(page, {r.first - 2, r.second + 2}));
        fs::create_directories(kArtifacts);
        harness::SaveShot(page, (kArtifacts / "page-not-found.bmp").string());
        return Failed("the page's entries were not found; rows" + rows + " of width " +
                      std::to_string(page.width));
    }
    return true;
}

// Comes after Open(): the canvas's rectangle is not read again here, only the toolbox's.
bool PageRun::OpenHouse()
{
    run_.Focus();
    if (!run_.OpenMenu('S') || !Choose(run_, language_.house)) return Failed("no house entry");
    // The toolbox is fetched anew at each check, as the window held from the former page may no
    // longer be the one in use.
    if (!WaitUntil([&] {
            toolbox_ = planner::Toolbox(run_.Window());
            return toolbox_ && Fields().size() == 2;
        }))
        return Failed("no house page");
    SetCursorPos(1200, 850);
    GetWindowRect(toolbox_, &tb_);
    // Each list belongs to the row at the same place in at[] below, so both must keep the same
    // order.
    static const std::vector<std::vector<const char*>> kRows = {
        {"LineMeasure", "StraightMeasure", "HorizontalMeasure", "VerticalMeasure"},
        {"AngleMeasure", "TwoStepAngleMeasure", "RadiusMeasure", "ContinuousMeasure"},
        {"ArrowOpen90", "ArrowOpen15", "ArrowFilled90", "ArrowFilled15"},
        {"ArrowSlash", "ArrowCircle", "ArrowEraser"}};
    harness::Capture page;
    const bool found = WaitUntil([&] {
        page = planner::PageOf(harness::CaptureWindow(toolbox_));
        // The former page's entries go as well; after this call Pick() knows just the house page's
        // names.
        entries_.clear();
        std::vector<std::pair<int, int>> rows = InkRows(page);
        for (HWND button : harness::VisibleDescendants(toolbox_, "Button")) {
            RECT b {};
            GetWindowRect(button, &b);
            const int top = b.top - tb_.top, bottom = b.bottom - tb_.top;
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const std::pair<int, int>& r) {
                                          return r.first >= top && r.second <= bottom;
                                      }),
                       rows.end());
        }
        std::vector<size_t> captions;
        for (size_t i = 1; i < rows.size(); i++)
            if (HasDivider(page, {rows[i].first - 2, rows[i].second + 2})) captions.push_back(i);
        if (captions.size() < 4) return false;
        // Sections are counted from the end, so further ones at the top of the page do no harm.
        // With captions at rows 1, 4, 7 and 10, arrows is 10, measures is 7 and borders is row 5.
        const size_t arrows = captions.back();
        const size_t measures = captions[captions.size() - 2];
        // The borders: the row under the caption before the measures'.
        const size_t borders = captions[captions.size() - 3] + 1;
        if (borders >= measures) return false;
        const std::vector<std::pair<int, int>> aids =
            InkColumns(page, rows[borders].first, rows[borders].second);
        if (aids.size() != 2) return false;
        entries_["Border"] = POINT {tb_.left + (aids[0].first + aids[0].second) / 2,
                                    tb_.top + rows[borders].first + 4};
        entries_["ReferencePointGrid"] = POINT {tb_.left + (aids[1].first + aids[1].second) / 2,
                                                tb_.top + rows[borders].first + 4};
        // In that example these are rows 8, 9, 11 and 12. The check below keeps the measures'
        // second row before the arrows' caption and the last row inside the list.
        const size_t at[] = {measures + 1, measures + 2, arrows + 1, arrows + 2};
        if (at[1] >= arrows || at[3] >= rows.size()) return false;
        for (size_t k = 0; k < kRows.size(); k++) {
            const std::vector<std::pair<int, int>> columns =
                InkColumns(page, rows[at[k]].first, rows[at[k]].second);
            if (columns.size() != kRows[k].size()) return false;
            for (size_t c = 0; c < columns.size(); c++)
                entries_[kRows[k][c]] =
                    POINT {tb_.left + (columns[c].first + columns[c].second) / 2,
                           tb_.top + rows[at[k]].first + 4};
        }
        return true;
    });
    if (!found) {
        fs::create_directories(kArtifacts);
        harness::SaveShot(page, (kArtifacts / "house-not-found.bmp").string());
        return Failed("the house page's measures and arrows were not found");
    }
    return true;
}

// Replaces what the field holds and confirms with Return. Characters are sent as key codes, which
// fits digits, capitals and '.'.
void PageRun::TypeInto(HWND field, const std::string& text)
{
    planner::ClickAt(planner::Centre(Rect(field)));
    planner::Keys({VK_CONTROL, 'A'});
    for (char c : text) planner::Keys({static_cast<WORD>(c == '.' ? VK_OEM_PERIOD : c)});
    planner::Keys({VK_RETURN});
    Sleep(300);
}

RECT PageRun::Rect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

// The name must be one stored by the last Open() or OpenHouse(); for any other, at() throws
// std::out_of_range.
void PageRun::Pick(const char* entry)
{
    planner::ClickAt(entries_.at(entry));
    // The pointer onto the drawing, where the tool starts following it.
    planner::PointTo(At(400, 300).x, At(400, 300).y);
}

// Types to whatever has the focus, with no click and no Return. Letters must be capitals: a small
// 'a' has the code of a number pad key.
void PageRun::Type(const std::string& text)
{
    for (char c : text)
        planner::Keys({static_cast<WORD>(c == '.' ? VK_OEM_PERIOD : c == '-' ? VK_OEM_MINUS : c)});
}

bool PageRun::SaveAs(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // An old file is removed first, so one found afterwards comes from this save and no question
    // about overwriting can come up. A missing file is no error here.
    fs::remove(file);
    run_.Focus();
    // Made absolute, since the program may resolve a relative path against another folder than the
    // test does.
    return run_.SaveAs(harness::ToWinPath(fs::absolute(file).string()));
}

// Waits for a status bar part beginning with start and returns it whole. An empty string means
// none came in time, so callers should check for it.
std::string PageRun::Status(const std::string& start)
{
    std::string found;
    WaitUntil([&] {
        return !(found = planner::StatusPartStartingWith(run_.Window(), run_.Process().pid, start))
                    .empty();
    });
    return found;
}

}  // namespace spdpage
