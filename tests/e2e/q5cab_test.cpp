// The main series' door cabinets in the shipped program (Dravik Design, the fixed user level 22)
// as a salesperson works, in English and in German: a section from the Shelves page (both chosen
// from the System menu), pulled out to 0.65; a glass cabinet from the Cabinets page let go in its
// elevation, its two glass shelves showing once its right door is opened by a double click, that
// door closed again from its context menu and the left one opened there; a low chest of drawers
// let go under it; a wall-rail section pulled out to 1.04 takes the kitchen cabinet, the kitchen
// cabinet its sink, and a second sink let go on it is refused; a V-front cabinet in a third
// section, turned round from its menu, moves its V point to the other side of its plan; an E-series
// glass cabinet in a second gable section opens its door by a double click; a bed cabinet in a
// second wall-rail section folds its bed out and turns its footprint in the plan; a bare chrome
// cabinet from the second cabinet page refuses the door pair of another model and takes its
// own milk glass door, which it draws, and a tambour cabinet hangs under it; a walnut wood-front
// carcass 63x57 in a gable section pulled out to 0.65 refuses the door of another carcass and
// takes its own, which a double click opens and its menu closes and opens. On its own, a chrome
// cabinet with its door, chosen and deleted with the Delete key, leaves neither on the canvas nor
// in the calculation. Entries
// are found by the tip each shows, objects by their colours in pictures of the canvas. Dravik
// Design is the one tools/install.sh installed, started as a new user of that installation, who
// chooses a price list of the installed ones at the first start (SE27 in English, DE27 in
// German): the calculation lists each at the article number the catalogue gives and at the
// chosen list's price, and a save and a new start with the drawing keep the doors, the turned
// cabinet and the list. In each language too, the compact series' bath cabinet, let go between
// two uprights of its width from the series' own page, shows its glass shelf once a double click
// opens its door, and the metal chest hangs under it; a deep section of the page pulled out to
// 0.63 takes the sliding-door cabinet and the wash-basin cabinet under it; all four are listed at
// the chosen list's price by the language's article texts, and the saved drawing keeps the open
// door. The full edition opens that drawing (English), renders it through a camera and exports
// it as a VRML world whose bodies assimp reads back at the cabinets' sizes
// (tiskelcab_world_check.py). Pictures go to artifacts/q5cab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/designrun.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/installed.h"

using namespace mainwin;

namespace {

namespace fs = std::filesystem;
const fs::path kArtifacts = fs::absolute("artifacts/q5cab");

// The oblique factor of the elevations: depth drawn at 45 degrees, shortened to 0.65.
const double kOblique = 0.65 / std::sqrt(2.0);

// ---- Texts of the installation ----

// The texts of one resource file in one language ("default" or "german"), by key.
std::map<std::string, std::string> ReadTexts(const fs::path& file, const std::string& language)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::map<std::string, std::string> out;
    auto unescape = [](const std::string& s) {
        std::string r;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 3 < s.size() + 0 && std::isdigit((unsigned char)s[i + 1])) {
                r += char(std::stoi(s.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                r += s[i];
            }
        }
        return r;
    };
    const std::regex line(R"re(^(\S+)\s+:default\s+"([^"]*)"(?:\s+:german\s+"([^"]*)")?)re");
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        const std::string value = language == "german" && m[3].matched ? m[3].str() : m[2].str();
        out[m[1]] = unescape(value);
    }
    return out;
}

struct Language {
    const char* name;  // the resource language
    std::string prefs;
    char fileMenu, companyMenu;  // the mnemonics of the File and Company menus
    const char* calcEntry;
    const char* calcTitle;
    const char* copyEntry;
    const char* closeButton;
    const char* priceList;  // the code of the list chosen at the first start
};

const Language kLanguages[] = {
    {"default", "", 'F', 'C', "&Calculation...", "Calculation", "Copy", "Close", "SE27"},
    {"german", Record("ZR", "Language", "german") + "\r\n", 'D', 'F', "&Kalkulation...",
     "Kalkulation", "Kopieren",
     "Schlie\xdf"
     "en",
     "DE27"},
};

class Q5CabinetE2E : public ::testing::Test {
public:
    void SetUp() override { fs::create_directories(kArtifacts); }
    void Scenario(const Language& language);
    void Compact(const Language& language);
    // The compact cabinets' drawing opened in the full edition: rendered through a camera, and
    // its VRML world's bodies read back by assimp at their sizes.
    void RenderInFullEdition(const std::string& drawing);

    // The installed Dravik Design started by its new user, who chose the language before (as
    // the control panel leaves it), once it is ready; or null.
    static std::unique_ptr<DesignRun> FirstStart(const harness::Installed& installed,
                                                 const Language& language)
    {
        if (!language.prefs.empty()) {
            fs::create_directories(installed.UserDataDir());
            std::ofstream(installed.UserDataDir() + "\\pref.dat", std::ios::binary)
                << language.prefs;
        }
        auto program = std::make_unique<DesignRun>(installed);
        if (!program->Ready()) return nullptr;
        return program;
    }

    struct Run {
        DesignRun& run;
        const Language& language;
        std::map<std::string, std::string> q5, main, pages;
        std::map<std::string, POINT> entries;  // of the page shown, by their tips
        // The entries of the pages shown before, kept while the page stays as it was.
        std::string page;
        std::map<std::string, std::map<std::string, POINT>> shown;
    };

    static Run Start(DesignRun& run, const Language& l)
    {
        Run r {run, l, {}, {}, {}, {}, {}, {}};
        const fs::path home = run.Home();
        r.q5 = ReadTexts(home / "dravik/res/q5/zr.res", l.name);
        r.main = ReadTexts(home / "dravik/res/main/zr.res", l.name);
        for (const char* folder : {"shelves", "cabinets38", "cabinets38II"})
            for (auto& [k, v] :
                 ReadTexts(home / "dravik/res/q5/toolbox" / folder / "zr.res", l.name))
                r.pages[k] = v;
        // The window as large as the screen, as a user works.
        SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(800);
        run.Focus();
        return r;
    }

    // The drawing saved beside the temporary files (not in the installation) under the name and
    // the language's, and the program ended: a copy of it to start again with, or null.
    static std::unique_ptr<q5e2e::ReopenCopy> SaveAndEnd(Run& r, const std::string& name)
    {
        const std::string drawing =
            fs::temp_directory_path().string() + "\\" + name + "-" + r.language.name + ".zr";
        if (!r.run.SaveAs(drawing, r.language.fileMenu)) {
            ADD_FAILURE() << "the drawing was not saved as " << drawing;
            return nullptr;
        }
        EXPECT_EQ(harness::CloseAndWait(r.run.Process(), r.run.Window()), 0u);
        auto kept = std::make_unique<q5e2e::ReopenCopy>(drawing, name + "-reopened-" +
                                                                     r.language.name + ".zr");
        fs::remove(drawing);
        return kept;
    }
    // The installed Dravik Design started again with the drawing, once it is ready, or null.
    static std::unique_ptr<DesignRun> StartWith(const harness::Installed& installed,
                                                const q5e2e::ReopenCopy& drawing)
    {
        auto again =
            std::make_unique<DesignRun>(installed, std::vector<std::string> {drawing.Path()});
        if (!again->Ready() || !planner::TakesInput(again->Window())) return nullptr;
        return again;
    }

    static std::string Items(const harness::Spied& shown)
    {
        std::string line;
        for (auto& i : shown.popup) line += "[" + i.text + (i.grayed ? "~" : "") + "]";
        return line;
    }
    // The open menu walked down to the entry, which stays highlighted.
    static bool WalkTo(Run& r, const std::string& text)
    {
        harness::Spied shown;
        for (int step = 0; step < 24; ++step) {
            if (!harness::Spy(r.run.Window(), &shown)) return false;
            for (auto& i : shown.popup)
                if (i.highlighted && i.text == text) return true;
            Press(VK_DOWN);
        }
        ADD_FAILURE() << "no entry " << text << " in " << Items(shown);
        return false;
    }
    // A page of the series chosen from the System menu's section of the series.
    static void ShowPage(Run& r, const char* pageKey)
    {
        const harness::Capture was = planner::PageShown(r.run.Window());
        r.run.Focus();
        ASSERT_TRUE(r.run.OpenMenu('S'));
        ASSERT_TRUE(WalkTo(r, r.q5["DravikQ5Range"]));
        Press(VK_RIGHT);
        Sleep(300);
        ASSERT_TRUE(WalkTo(r, r.pages[pageKey]));
        Press(VK_RETURN);
        // The new page once its paint has settled.
        WaitUntil([&] { return !WaitForPopupMenu(r.run.Process().pid, 0); }, 3000);
        planner::NewPageSettled(r.run.Window(), was);
        r.shown[r.page] = std::move(r.entries);
        r.page = pageKey;
        r.entries = std::move(r.shown[r.page]);
    }

    // The text of the tip the program shows now, or "".
    static std::string ShownTip(Run& r)
    {
        struct Search {
            DWORD pid;
            std::string text;
        } search {r.run.Process().pid, ""};
        EnumWindows(
            [](HWND window, LPARAM data) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == s->pid && IsWindowVisible(window) &&
                    harness::ClassName(window) == "zr-tooltip")
                    s->text = harness::WindowText(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.text;
    }
    // The text of the program's tip while the pointer rests at the point, or "": the pointer
    // first leaves for the status bar, where no tip shows, so that an old tip goes.
    static std::string TipAt(Run& r, POINT at, DWORD waitMs = 1500)
    {
        RECT w {};
        GetWindowRect(r.run.Window(), &w);
        planner::PointTo(w.left + 60, w.bottom - 12);
        WaitUntil([&] { return ShownTip(r).empty(); }, 1000);
        planner::PointTo(at.x - 2, at.y);
        planner::PointTo(at.x, at.y);
        std::string text;
        WaitUntil([&] { return !(text = ShownTip(r)).empty(); }, waitMs);
        return text;
    }
    // Four-connected clusters of the pixels the test accepts, each with its box and centre,
    // those of at least the area given.
    struct Cluster {
        RECT box;
        POINT centre;
        long area;
    };
    template <class Test>
    static std::vector<Cluster> Clusters(const harness::Capture& c, Test accept, long minArea,
                                         RECT within = RECT {0, 0, 1 << 20, 1 << 20})
    {
        std::vector<char> seen(size_t(c.width) * c.height, 0);
        std::vector<Cluster> out;
        const int x0 = std::max<int>(within.left, 0), y0 = std::max<int>(within.top, 0);
        const int x1 = std::min<int>(within.right, c.width - 1),
                  y1 = std::min<int>(within.bottom, c.height - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (seen[size_t(y) * c.width + x] || !accept(c.At(x, y))) continue;
                std::vector<POINT> stack {{x, y}};
                long sx = 0, sy = 0, n = 0;
                RECT box {x, y, x, y};
                while (!stack.empty()) {
                    const POINT p = stack.back();
                    stack.pop_back();
                    if (p.x < x0 || p.y < y0 || p.x > x1 || p.y > y1) continue;
                    char& m = seen[size_t(p.y) * c.width + p.x];
                    if (m || !accept(c.At(p.x, p.y))) continue;
                    m = 1;
                    sx += p.x, sy += p.y, ++n;
                    box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
                    box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
                    for (POINT q : {POINT {p.x + 1, p.y}, POINT {p.x - 1, p.y},
                                    POINT {p.x, p.y + 1}, POINT {p.x, p.y - 1}})
                        stack.push_back(q);
                }
                if (n >= minArea) out.push_back({box, POINT {LONG(sx / n), LONG(sy / n)}, n});
            }
        return out;
    }
    static auto Is(unsigned colour)
    {
        return [colour](unsigned p) { return (p & 0xFFFFFF) == colour; };
    }

    // The pictures of the toolbox page's entries: clusters of coloured pixels (neither the
    // page's grey nor the black of captions and outlines, nor the white of choices), in screen
    // coordinates.
    static std::vector<POINT> EntryPictures(Run& r)
    {
        HWND toolbox = planner::Toolbox(r.run.Window());
        const harness::Capture page = planner::PageOf(harness::CaptureWindow(toolbox));
        const unsigned back = page.At(4, page.height - 4);
        auto coloured = [&](unsigned p) {
            const int R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF;
            const int br = (back >> 16) & 0xFF, bg = (back >> 8) & 0xFF, bb = back & 0xFF;
            const bool background = std::abs(R - br) + std::abs(G - bg) + std::abs(B - bb) < 24;
            // Not the grey of a chosen item either.
            const bool grey = std::max({R, G, B}) - std::min({R, G, B}) < 12 && R + G + B > 660;
            // Dark but coloured pixels count too: the walnut pictures.
            const bool coloured = std::max({R, G, B}) - std::min({R, G, B}) >= 24;
            return !background && !grey && (R + G + B > 300 || coloured) && R + G + B < 740;
        };
        // The clusters of one picture (its faces between the outlines) as one box.
        std::vector<RECT> boxes;
        for (const Cluster& k : Clusters(page, coloured, 25)) {
            const long w = k.box.right - k.box.left + 1, h = k.box.bottom - k.box.top + 1;
            // Not the page's frame and the choices' outlines: small, and filled in.
            if (w < 5 || h < 5 || w > 200 || h > 150 || k.area < 0.15 * w * h) continue;
            boxes.push_back(k.box);
        }
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < boxes.size() && !merged; ++i)
                for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                    const RECT& a = boxes[i];
                    const RECT& b = boxes[j];
                    if (a.left - 8 > b.right || b.left - 8 > a.right || a.top - 8 > b.bottom ||
                        b.top - 8 > a.bottom)
                        continue;
                    boxes[i] = RECT {std::min(a.left, b.left), std::min(a.top, b.top),
                                     std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                }
        }
        std::sort(boxes.begin(), boxes.end(), [](const RECT& a, const RECT& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        std::vector<POINT> out;
        for (const RECT& b : boxes) {
            POINT c = planner::Centre(b);
            ClientToScreen(toolbox, &c);
            out.push_back(c);
        }
        return out;
    }
    // The entry whose tip is the class's information text, in screen coordinates.
    static POINT FindEntry(Run& r, const std::string& infoKey)
    {
        const std::string want = r.q5[infoKey];
        EXPECT_FALSE(want.empty()) << infoKey;
        std::vector<std::string> seen;
        if (r.entries.count(want)) return r.entries[want];
        auto known = [&](POINT p) {
            for (const auto& e : r.entries)
                if (e.second.x == p.x && e.second.y == p.y) return true;
            return false;
        };
        for (POINT p : EntryPictures(r)) {
            // An entry whose tip was read on this page before is not what is looked for.
            if (known(p)) continue;
            std::string tip = TipAt(r, p);
            // A busy machine may show a tip late: it is waited for once more, longer.
            if (tip.empty()) tip = TipAt(r, p, 4000);
            if (!tip.empty()) r.entries[tip] = p;
            if (tip == want) return p;
            seen.push_back(tip);
        }
        std::string all;
        for (const std::string& s : seen) all += "[" + s + "]";
        ADD_FAILURE() << "no entry with the tip " << want << " among " << all;
        return POINT {-1, -1};
    }
    // An object taken from its entry and let go at the point, the pointer coming from the right.
    static void Place(Run& r, POINT entry, POINT at)
    {
        planner::ClickAt(entry);
        planner::PointTo(at.x + 60, at.y + 20);
        planner::PointTo(at.x + 20, at.y + 5);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        harness::PostKey(r.run.Canvas(), VK_ESCAPE);
        Sleep(600);
    }

    // ---- The canvas ----

    // The canvas once its picture stays the same (two captures in a row alike), the pointer
    // resting on the status bar first so that no tip covers it.
    static harness::Capture Canvas(Run& r)
    {
        RECT w {};
        GetWindowRect(r.run.Window(), &w);
        planner::PointTo(w.left + 60, w.bottom - 12);
        WaitUntil([&] { return ShownTip(r).empty(); }, 1500);
        std::vector<unsigned> last;
        return harness::CaptureWhen(r.run.Canvas(), [&](const harness::Capture& c) {
            const bool same = c.pixels == last;
            last = c.pixels;
            Sleep(150);
            return same;
        });
    }
    static POINT OnScreen(Run& r, POINT p)
    {
        ClientToScreen(r.run.Canvas(), &p);
        return p;
    }
    // The bounding boxes (canvas pixels) of the runs of columns holding the colour right of x.
    static std::vector<RECT> Blocks(const harness::Capture& c, unsigned colour, int from = 0)
    {
        return planner::ColourBlocks(c, colour, from);
    }
    // The block of the colour nearest the point, or an empty box.
    static RECT Nearest(const std::vector<RECT>& blocks, POINT p)
    {
        RECT best {};
        double d = 1e18;
        for (const RECT& b : blocks) {
            const double dx = (b.left + b.right) / 2.0 - p.x, dy = (b.top + b.bottom) / 2.0 - p.y;
            if (dx * dx + dy * dy < d) d = dx * dx + dy * dy, best = b;
        }
        return best;
    }

    // ---- The sections ----

    struct Section {
        RECT plan {};    // the plan's chrome box, canvas pixels
        double ppm = 0;  // pixels per metre
        RECT bay {};     // between the elevation's gables: inner faces, top and foot
    };
    static constexpr unsigned kChrome = 0xC4C6CC;
    static constexpr unsigned kGlass = 0xCEE4E8;

    // The runs of glass down the column within the box, lines of up to three pixels across them
    // (the marks on a pane, its knob) not counted as breaks: one for a shut glass leaf, one per
    // glass shelf behind an open one.
    static int GlassRuns(const harness::Capture& c, int x, const RECT& box)
    {
        int runs = 0, length = 0, gap = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            if ((c.At(x, y) & 0xFFFFFF) == kGlass) {
                length += 1 + gap;
                gap = 0;
            } else if (length > 0 && ++gap > 3) {
                if (length >= 4) ++runs;
                length = gap = 0;
            }
        }
        return runs + (length >= 4 ? 1 : 0);
    }

    static bool Dark(unsigned p)
    {
        return ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
    }
    // The plan box nearest the point and the elevation below it: the first and last runs of
    // columns dense with the gables' lines.
    // A wall-rail section's plan is an open outline under its rail: the longest dark row near the
    // point, down by the section's depth (at the scale given).
    static RECT RailPlan(const harness::Capture& c, POINT near, double ppm)
    {
        RECT best {};
        int longest = 0;
        const int reach = int(1.6 * ppm);
        for (int y = std::max<int>(0, near.y - reach); y < std::min<int>(c.height, near.y + reach);
             ++y) {
            // Unbroken dark runs along the row (the label's letters below it touch it nowhere).
            int start = -1, last = -1;
            for (int x = std::max<int>(0, near.x - reach);
                 x < std::min<int>(c.width, near.x + reach); ++x) {
                if (!Dark(c.At(x, y))) continue;
                if (start < 0 || x - last > 1) start = x;
                last = x;
                if (last - start + 1 > longest)
                    longest = last - start + 1, best = RECT {start, y, last, y};
            }
        }
        best.bottom = best.top + LONG(0.383 * ppm);
        return best;
    }
    // The section's plan near the point (its chrome box, or for a wall-rail section its outline
    // at the scale given) and its elevation below it.
    static Section FindSection(Run& r, POINT nearCanvas, double width, double railPpm = 0)
    {
        Section s;
        const harness::Capture c = Canvas(r);
        std::vector<RECT> boxes;
        for (const Cluster& k : Clusters(c, Is(kChrome), 30)) boxes.push_back(k.box);
        s.plan = railPpm > 0 ? RailPlan(c, nearCanvas, railPpm) : Nearest(boxes, nearCanvas);
        s.ppm = railPpm > 0 ? railPpm : (s.plan.right - s.plan.left + 1) / (width + 0.021);
        const int x0 = std::max<int>(0, s.plan.left - LONG(0.6 * s.ppm)),
                  x1 = std::min<int>(c.width - 1, s.plan.right + LONG(0.6 * s.ppm));
        const int y0 = s.plan.bottom + 20;
        std::vector<int> count(size_t(c.width), 0);
        int most = 0;
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y < c.height; ++y) count[size_t(x)] += Dark(c.At(x, y));
            most = std::max(most, count[size_t(x)]);
        }
        // Runs of dense columns, those closer than 0.1 m one gable.
        std::vector<std::pair<int, int>> gables;
        for (int x = x0; x <= x1; ++x) {
            if (!(most > 0 && count[size_t(x)] > most / 3)) continue;
            if (!gables.empty() && x - gables.back().second < 0.1 * s.ppm)
                gables.back().second = x;
            else
                gables.push_back({x, x});
        }
        if (gables.size() < 2) return s;
        const int left = gables[0].second, right = gables[1].first;
        int top = c.height, foot = 0;
        for (int y = y0; y < c.height; ++y)
            for (int x = gables[0].first; x <= gables[0].second; ++x)
                if (Dark(c.At(x, y))) top = std::min(top, y), foot = std::max(foot, y);
        s.bay = RECT {left, top, right, foot};
        return s;
    }
    // The section's right end pulled out from the width to the other one: the plan's fill grows
    // by as much (within a fifth of a step's error), the scale taken from that growth. Answers
    // whether it did.
    // The grip is on the plan's right edge halfway down, or for a compact section (grips)
    // its front right handle, the yellow square nearest that corner.
    static bool Stretch(Run& r, Section& s, double from, double to, POINT nearCanvas,
                        double railPpm = 0, bool grips = false)
    {
        const double fill = s.plan.right - s.plan.left + 1;
        const double estimate = railPpm > 0 ? railPpm : fill / from;
        const POINT middle = OnScreen(r, planner::Centre(s.plan));
        planner::ClickAt(middle);
        // The right end's handle: on the chrome box's edge, or a gable's half in from the rail's
        // end.
        const LONG in = railPpm > 0 ? LONG(std::lround(0.13 * railPpm)) : 3;
        POINT at = OnScreen(r, POINT {s.plan.right - in, (s.plan.top + s.plan.bottom) / 2});
        if (grips) {
            const RECT inside {s.plan.left - 2, s.plan.top - 2, s.plan.right + 2,
                               s.plan.bottom + 2};
            const std::vector<Cluster> handles = Clusters(Canvas(r), Is(kHandle), 6, inside);
            if (handles.empty()) {
                ADD_FAILURE() << "the selected section shows no handles";
                return false;
            }
            at = OnScreen(r, std::max_element(handles.begin(), handles.end(),
                                              [](const Cluster& x, const Cluster& y) {
                                                  return x.centre.x + x.centre.y <
                                                         y.centre.x + y.centre.y;
                                              })
                                 ->centre);
        }
        planner::DragFromTo(at, POINT {at.x + LONG(std::lround((to - from) * estimate)), at.y});
        harness::PostKey(r.run.Canvas(), VK_ESCAPE);
        Sleep(500);
        s = FindSection(r, nearCanvas, to, railPpm);
        const double grown = (s.plan.right - s.plan.left + 1) - fill;
        const double ratio = grown / ((to - from) * estimate);
        if (ratio < 0.8 || ratio > 1.25) {
            ADD_FAILURE() << "the plan grew by " << grown << " pixels for " << (to - from)
                          << " m at about " << estimate << " pixels a metre";
            return false;
        }
        s.ppm = grown / (to - from);
        return true;
    }
    static constexpr unsigned kSteel = 0xB2B6BA;
    static constexpr unsigned kHandle = 0xFFD000;  // a selection's handles
    static constexpr unsigned kBeechFoil = 0xD6B280;
    static constexpr unsigned kMilkGlass = 0xECECE6;
    static constexpr unsigned kBeechVeneer = 0xDAB07C;
    static constexpr unsigned kBirchVertical = 0xE6D0A0;
    // The pixels of the colour in the box.
    static long Area(const harness::Capture& c, unsigned colour, const RECT& box)
    {
        long area = 0;
        for (const Cluster& k : Clusters(c, Is(colour), 20, box)) area += k.area;
        return area;
    }
    static constexpr unsigned kMattress = 0x80A387;

    // A double click at the point (screen), the pointer resting there first.
    static void DoubleClick(POINT at)
    {
        planner::PointTo(at.x, at.y);
        harness::MouseClickAt(at.x, at.y);
        harness::MouseClickAt(at.x, at.y);
        Sleep(800);
    }
    // A right click at the point and the context menu's entry of that text chosen.
    static void ChooseFromContextMenu(Run& r, POINT at, const std::string& entry)
    {
        planner::ClickAt(at, true);
        ASSERT_NE(WaitForPopupMenu(r.run.Process().pid, 5000), nullptr) << "no context menu";
        harness::Spied shown;
        harness::Spy(r.run.Window(), &shown);
        ASSERT_TRUE(harness::HighlightMenuEntry(r.run.Window(), entry))
            << entry << " not in " << Items(shown);
        Press(VK_RETURN);
        Sleep(800);
    }
    // The item right of the chosen one (grey, its neighbours white) of the page's choice on the
    // row given, counted from the top, clicked: the Shelves page's Wall rail while Gables is
    // chosen, the compact page's deep sections. The chosen one's place on the page is kept in
    // *was, to choose it again.
    static bool ChooseUnchosenItem(Run& r, size_t choice = 0, POINT* was = nullptr)
    {
        HWND toolbox = planner::Toolbox(r.run.Window());
        const harness::Capture page = planner::PageOf(harness::CaptureWindow(toolbox));
        std::vector<Cluster> chosen = Clusters(page, Is(0xE3E3E3), 60);
        const std::vector<Cluster> free = Clusters(page, Is(0xFFFFFF), 60);
        std::sort(chosen.begin(), chosen.end(),
                  [](const Cluster& x, const Cluster& y) { return x.box.top < y.box.top; });
        // One chosen item a row (its caption may split its grey).
        std::vector<Cluster> rows;
        for (const Cluster& c : chosen)
            if (rows.empty() || std::abs(c.centre.y - rows.back().centre.y) > 5) rows.push_back(c);
        if (rows.size() <= choice) return false;
        const Cluster* row = &rows[choice];
        // The white outlines of the row's items run into each other: the unchosen item is the
        // part of them right of the chosen one.
        for (const Cluster& c : free) {
            if (std::abs(c.centre.y - row->centre.y) > 5 || c.box.right < row->box.right + 10)
                continue;
            if (was) *was = row->centre;
            POINT at {(row->box.right + c.box.right) / 2, row->centre.y};
            ClientToScreen(toolbox, &at);
            planner::ClickAt(at);
            Sleep(800);
            return true;
        }
        return false;
    }
    static void Shot(Run& r, const std::string& name)
    {
        quotation::KeepStill(r.run.Window(),
                             (kArtifacts / (name + "-" + r.language.name + ".bmp")).string());
    }
};

// The calculation's rows by article: amount, unit price, total, and the copied text; the dialog
// closed again.
std::map<std::string, q5e2e::Row> CalculationRows(Q5CabinetE2E::Run&, const std::string& shot,
                                                  std::string* copied = nullptr);
HWND OpenCalculation(Q5CabinetE2E::Run& r);
// A button of the dialog pressed until the dialog goes (a busy program may miss a click).
bool CloseWith(HWND dialog, const std::string& button);
// The calculation's price list chosen by its label; the dialogs closed again.
void ChoosePriceList(Q5CabinetE2E::Run& r, const pricelists::PriceLists& lists,
                     const std::string& code);

// One language's run; the languages run in groups of their own, side by side.
void Q5CabinetE2E::Scenario(const Language& language)
{
    SCOPED_TRACE(language.name);
    harness::Installed installed(harness::Edition::Design, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    const auto program = FirstStart(installed, language);
    ASSERT_NE(program, nullptr) << "the installed Dravik Design did not start";
    Run r = Start(*program, language);
    const q5e2e::Catalogue catalogue(installed.Home());
    // The first start: a price list of the installed ones chosen in the calculation.
    const pricelists::PriceLists lists =
        pricelists::Read(installed.DataHome() + "\\pricelists.db",
                         kArtifacts / (std::string("pricelists-") + language.name + ".txt"));
    ASSERT_EQ(lists.price.count(language.priceList), 1u)
        << "the installed pricelists.db holds no " << language.priceList;
    const std::map<std::string, double>& prices = lists.price.at(language.priceList);
    ChoosePriceList(r, lists, language.priceList);
    ASSERT_FALSE(HasFailure());
    RECT canvas {};
    GetClientRect(r.run.Canvas(), &canvas);

    // A section from the Shelves page, pulled out to 0.65.
    ShowPage(r, "DravikQ5Shelves");
    const POINT a {canvas.right * 3 / 4, 150};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, a));
    Section s = FindSection(r, a, 0.46);
    ASSERT_GT(s.bay.right - s.bay.left, 0) << "no elevation under the section";
    ASSERT_TRUE(Stretch(r, s, 0.46, 0.65, a));

    // The glass cabinet from the Cabinets page let go high in the elevation hangs there:
    // its two glass leaves in the bay.
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "MetalCabinetGDDoorH75Info"),
          OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2, s.bay.top + LONG(0.5 * s.ppm)}));
    Shot(r, "glass-cabinet");
    const RECT around {s.bay.left - 20, s.bay.top, s.bay.right + LONG(0.5 * s.ppm), s.bay.bottom};
    std::vector<Cluster> shut = Clusters(Canvas(r), Is(kGlass), 40, around);
    std::sort(shut.begin(), shut.end(),
              [](const Cluster& x, const Cluster& y) { return x.centre.x < y.centre.x; });
    ASSERT_EQ(shut.size(), 2u) << "not the two glass leaves of the cabinet";
    const RECT front {shut[0].box.left, shut[0].box.top, shut[1].box.right, shut[1].box.bottom};
    // Down the leaves towards the middle, clear of where an open leaf stands.
    auto along = [](const RECT& b, double f) {
        return POINT {b.left + LONG(f * (b.right - b.left)), (b.top + b.bottom) / 2};
    };
    const POINT leftLeaf = along(shut[0].box, 0.75), rightLeaf = along(shut[1].box, 0.25);
    EXPECT_EQ(GlassRuns(Canvas(r), rightLeaf.x, front), 1) << "a shut leaf is one pane";

    // A double click right of the middle opens the right door: the two glass shelves show.
    const POINT right = OnScreen(r, rightLeaf), left = OnScreen(r, leftLeaf);
    DoubleClick(right);
    Shot(r, "right-door-open");
    EXPECT_EQ(GlassRuns(Canvas(r), rightLeaf.x, front), 2) << "not two shelves behind it";
    EXPECT_EQ(GlassRuns(Canvas(r), leftLeaf.x, front), 1) << "the left leaf opened too";
    // Its context menu there closes it; left of the middle it opens the left one.
    ChooseFromContextMenu(r, right, r.main["CloseDoorLeftMenuItem"]);
    EXPECT_EQ(GlassRuns(Canvas(r), rightLeaf.x, front), 1) << "the right door stayed open";
    ChooseFromContextMenu(r, left, r.main["OpenDoorRightMenuItem"]);
    Shot(r, "left-door-open");
    EXPECT_EQ(GlassRuns(Canvas(r), leftLeaf.x, front), 2) << "the left door did not open";
    EXPECT_EQ(GlassRuns(Canvas(r), rightLeaf.x, front), 1);

    // A low birch-drawer chest from the wood group let go low in the same bay hangs under
    // the cabinet, its carcass and fronts in the page's beech.
    EXPECT_TRUE(Clusters(Canvas(r), Is(kBeechFoil), 200, around).empty());
    Place(r, FindEntry(r, "ChestExtW65BirchDrawersInfo"),
          OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2,
                             s.bay.top + (s.bay.bottom - s.bay.top) * 3 / 4}));
    Shot(r, "chest");
    std::vector<Cluster> chest = Clusters(Canvas(r), Is(kBeechFoil), 200, around);
    ASSERT_FALSE(chest.empty()) << "no chest hangs in the bay";
    EXPECT_GT(chest[0].box.top, front.bottom) << "the chest is not under the cabinet";

    // A second gable section, left at 0.46, takes the E-series glass cabinet (no cabinet that
    // keeps off walls hangs on a wall rail): its door's milk glass panel shows in the bay
    // until a double click on it opens the door.
    ShowPage(r, "DravikQ5Shelves");
    r.entries.clear();
    const POINT e {a.x - LONG(3.5 * s.ppm), a.y + LONG(5.5 * s.ppm)};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, e));
    Section es = FindSection(r, e, 0.46, s.ppm);
    ASSERT_GT(es.bay.right - es.bay.left, 0) << "no elevation under the second gable section";
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "ECabinetGlassInfo"),
          OnScreen(r, POINT {(es.bay.left + es.bay.right) / 2, es.bay.top + LONG(0.8 * s.ppm)}));
    Shot(r, "e-cabinet");
    const RECT eBay {es.bay.left - 20, es.bay.top, es.bay.right + LONG(0.5 * s.ppm), es.bay.bottom};
    auto panelArea = [&](const harness::Capture& c) {
        long area = 0;
        for (const Cluster& k : Clusters(c, Is(kMilkGlass), 50, eBay)) area += k.area;
        return area;
    };
    std::vector<Cluster> panel = Clusters(Canvas(r), Is(kMilkGlass), 50, eBay);
    ASSERT_FALSE(panel.empty()) << "no milk glass panel in the E cabinet's bay";
    const Cluster largest =
        *std::max_element(panel.begin(), panel.end(),
                          [](const Cluster& x, const Cluster& y) { return x.area < y.area; });
    EXPECT_GT(panelArea(Canvas(r)), LONG(0.2 * s.ppm) * LONG(0.6 * s.ppm));
    const POINT onPanel = OnScreen(r, largest.centre);
    DoubleClick(onPanel);
    Shot(r, "e-cabinet-open");
    EXPECT_EQ(panelArea(Canvas(r)), 0) << "the E cabinet's door did not open";

    // A wall-rail section pulled out to 1.04 takes the kitchen cabinet, that its sink; a
    // second sink let go on it is refused.
    ShowPage(r, "DravikQ5Shelves");
    POINT gables {};
    ASSERT_TRUE(ChooseUnchosenItem(r, 0, &gables)) << "no Wall rail item";
    r.entries.clear();
    const POINT b {a.x - LONG(3.0 * s.ppm), a.y};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, b));
    Section k = FindSection(r, b, 0.46, s.ppm);
    Shot(r, "wall-section-placed");
    ASSERT_GT(k.bay.right - k.bay.left, 0) << "no elevation under the wall-rail section";
    ASSERT_TRUE(Stretch(r, k, 0.46, 1.04, b, s.ppm));
    Shot(r, "wall-section");
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "KitchenCabinetInfo"),
          OnScreen(r, POINT {(k.bay.left + k.bay.right) / 2, k.bay.top + LONG(0.6 * s.ppm)}));
    const RECT bay {k.bay.left - 20, k.bay.top, k.bay.right + LONG(0.5 * s.ppm), k.bay.bottom};
    std::vector<Cluster> steel = Clusters(Canvas(r), Is(kSteel), 60, bay);
    ASSERT_FALSE(steel.empty()) << "no kitchen cabinet in the wall-rail section";
    RECT kitchen = steel[0].box;
    for (const Cluster& c : steel)
        kitchen =
            RECT {std::min(kitchen.left, c.box.left), std::min(kitchen.top, c.box.top),
                  std::max(kitchen.right, c.box.right), std::max(kitchen.bottom, c.box.bottom)};
    const POINT onTop = OnScreen(r, POINT {(kitchen.left + kitchen.right) / 2, kitchen.top + 4});
    const POINT sink = FindEntry(r, "SinkInfo");
    Place(r, sink, onTop);
    Shot(r, "kitchen-sink");
    Place(r, sink, onTop);
    Shot(r, "second-sink");

    // A second wall-rail section pulled out to 1.04 takes the bed cabinet at the place it
    // finds from the section's foot; a double click folds the bed out, whose footprint shows in
    // the plan on one side of the section, and "Backward" from its menu turns it to the other.
    ShowPage(r, "DravikQ5Shelves");
    r.entries.clear();
    const POINT bp {a.x + LONG(0.3 * s.ppm), a.y + LONG(5.5 * s.ppm)};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, bp));
    Section bs = FindSection(r, bp, 0.46, s.ppm);
    ASSERT_GT(bs.bay.right - bs.bay.left, 0) << "no elevation under the bed's section";
    ASSERT_TRUE(Stretch(r, bs, 0.46, 1.04, bp, s.ppm));
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "BedCabinetInfo"),
          OnScreen(r, POINT {(bs.bay.left + bs.bay.right) / 2, (bs.bay.top + bs.bay.bottom) / 2}));
    Shot(r, "bed");
    const RECT bedBay {bs.bay.left - 20, bs.bay.top, bs.bay.right + LONG(0.5 * s.ppm),
                       bs.bay.bottom + LONG(2.5 * s.ppm)};
    std::vector<Cluster> bedFront = Clusters(Canvas(r), Is(kBeechFoil), 200, bedBay);
    ASSERT_FALSE(bedFront.empty()) << "no bed cabinet in its section";
    EXPECT_TRUE(Clusters(Canvas(r), Is(kMattress), 200, bedBay).empty()) << "the bed is out";
    const POINT onBed = OnScreen(r, bedFront[0].centre);
    DoubleClick(onBed);
    Shot(r, "bed-out");
    EXPECT_FALSE(Clusters(Canvas(r), Is(kMattress), 200, bedBay).empty())
        << "the bed did not fold out";
    // Whether the footprint reaches out beyond the plan's top (the elevation lies below).
    auto footprintAbove = [&](const harness::Capture& c) {
        const RECT above {bs.plan.left - 10, bs.plan.top - LONG(2.5 * s.ppm), bs.plan.right + 10,
                          bs.plan.top - LONG(0.5 * s.ppm)};
        return !Clusters(c, Is(kMattress), 20, above).empty();
    };
    const bool bedAbove = footprintAbove(Canvas(r));
    ChooseFromContextMenu(r, onBed, r.main["BackwardMenuItem"]);
    Shot(r, "bed-backward");
    const bool bedTurned = footprintAbove(Canvas(r));
    EXPECT_NE(bedTurned, bedAbove) << "the bed's footprint did not turn";

    // A third wall-rail section pulled out to 0.65 takes a V-front cabinet: its pentagon in
    // the plan stands out of the section on one side, and turned round from its menu on the
    // other.
    ShowPage(r, "DravikQ5Shelves");
    r.entries.clear();
    // Well below the others, clear of their rails.
    const POINT v {a.x - LONG(1.5 * s.ppm), a.y + LONG(5.5 * s.ppm)};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, v));
    Shot(r, "third-section-placed");
    Section vs = FindSection(r, v, 0.46, s.ppm);
    ASSERT_GT(vs.bay.right - vs.bay.left, 0) << "no elevation under the third section";
    ASSERT_TRUE(Stretch(r, vs, 0.46, 0.65, v, s.ppm));
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "VCabinetInfo"),
          OnScreen(r, POINT {(vs.bay.left + vs.bay.right) / 2, vs.bay.top + LONG(0.6 * s.ppm)}));
    Shot(r, "vfront");
    const LONG reach = LONG(0.2 * s.ppm);
    const RECT aroundPlan {vs.plan.left - reach, vs.plan.top - reach, vs.plan.right + reach,
                           vs.plan.bottom + reach};
    // How far the pentagon reaches above and below the section's plan.
    auto vPoint = [&](const harness::Capture& c) {
        std::vector<Cluster> fill = Clusters(c, Is(kBeechFoil), 20, aroundPlan);
        EXPECT_FALSE(fill.empty()) << "no V-front cabinet in the plan";
        return fill.empty()
                   ? POINT {0, 0}
                   : POINT {vs.plan.top - fill[0].box.top, fill[0].box.bottom - vs.plan.bottom};
    };
    const POINT before = vPoint(Canvas(r));
    const LONG point = LONG(0.07 * s.ppm);
    EXPECT_TRUE((before.x >= point) != (before.y >= point))
        << "the V point stands out on neither or both sides";
    std::vector<Cluster> vdoors = Clusters(Canvas(r), Is(kBeechFoil), 200, vs.bay);
    ASSERT_FALSE(vdoors.empty()) << "no V-front cabinet in the elevation";
    ChooseFromContextMenu(r, OnScreen(r, vdoors[0].centre), r.main["BackwardMenuItem"]);
    Shot(r, "vfront-backward");
    const POINT after = vPoint(Canvas(r));
    EXPECT_EQ(after.x >= point, before.y >= point) << "the V point did not move";
    EXPECT_EQ(after.y >= point, before.x >= point) << "the V point did not move";

    // A fourth section at 0.46, right of the first, takes a bare chrome cabinet A from the
    // second cabinet page; a pair of beech doors let go on it is refused and goes, its
    // own milk glass door fits and the cabinet draws it.
    ShowPage(r, "DravikQ5Shelves");
    r.entries.clear();
    const POINT c {a.x + LONG(1.6 * s.ppm), a.y};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, c));
    Section cs = FindSection(r, c, 0.46, s.ppm);
    ASSERT_GT(cs.bay.right - cs.bay.left, 0) << "no elevation under the chrome section";
    ShowPage(r, "DravikQ5Cabinets38II");
    Shot(r, "cabinets38II-page");
    Place(r, FindEntry(r, "MetalChromeCabinetA113Info"),
          OnScreen(r, POINT {(cs.bay.left + cs.bay.right) / 2, cs.bay.top + LONG(0.3 * s.ppm)}));
    Shot(r, "chrome-cabinet");
    const RECT chromeBay {cs.bay.left + 2, cs.bay.top, cs.bay.right + LONG(0.3 * s.ppm),
                          cs.bay.bottom};
    auto milkArea = [&](const harness::Capture& cap) {
        long area = 0;
        for (const Cluster& k : Clusters(cap, Is(kMilkGlass), 50, chromeBay)) area += k.area;
        return area;
    };
    EXPECT_EQ(milkArea(Canvas(r)), 0) << "the chrome cabinet came with a front";
    // The carcass: the chrome between the gables' inner faces; its front face's middle lies
    // on the bay's middle, half its height above its foot.
    std::vector<Cluster> carcass =
        Clusters(Canvas(r), Is(kChrome), 100,
                 RECT {cs.bay.left + 3, cs.bay.top, cs.bay.right - 3, cs.bay.bottom});
    ASSERT_FALSE(carcass.empty()) << "no chrome cabinet in the bay";
    LONG foot = carcass[0].box.bottom;
    for (const Cluster& k : carcass) foot = std::max(foot, k.box.bottom);
    const POINT faceMiddle =
        OnScreen(r, POINT {(cs.bay.left + cs.bay.right) / 2, foot - LONG(0.56 * s.ppm)});
    Place(r, FindEntry(r, "CabinetDoubleDoorC4Info"), faceMiddle);
    Shot(r, "chrome-wrong-front");
    // Neither drawn by the cabinet nor left lying before it.
    EXPECT_TRUE(Clusters(Canvas(r), Is(kBeechVeneer), 30, chromeBay).empty())
        << "a front of another cabinet was taken";
    Place(r, FindEntry(r, "CabinetDoorC5Info"), faceMiddle);
    Shot(r, "chrome-door");
    EXPECT_GT(milkArea(Canvas(r)), LONG(0.3 * s.ppm) * LONG(0.8 * s.ppm))
        << "no milk glass door on the chrome cabinet";
    // A tambour cabinet from the Cabinets page under it: its birch slats, fine and outlined,
    // show in the bay.
    EXPECT_EQ(Area(Canvas(r), kBirchVertical, chromeBay), 0);
    ShowPage(r, "DravikQ5Cabinets38");
    Place(r, FindEntry(r, "MetalWhiteCabinetG38Info"),
          OnScreen(r, POINT {(cs.bay.left + cs.bay.right) / 2, foot + LONG(0.2 * s.ppm)}));
    Shot(r, "tambour");
    EXPECT_GT(Area(Canvas(r), kBirchVertical, chromeBay), LONG(0.3 * s.ppm) * LONG(0.05 * s.ppm))
        << "no tambour cabinet under the chrome cabinet";

    // A fifth section, on gables again, right of the bed's section and clear of it (nearer the
    // first, its end pulled out would join that one), pulled out to 0.65, takes a walnut wood-front
    // carcass 63x57 from the second cabinet page; the door of another carcass let go on it goes,
    // its own door fits and the carcass draws it, a double click opens it and its menu closes it.
    // The second cabinet page widens the toolbox: the canvas is looked at after it is shown.
    ShowPage(r, "DravikQ5Cabinets38II");
    ShowPage(r, "DravikQ5Shelves");
    ClientToScreen(planner::Toolbox(r.run.Window()), &gables);
    planner::ClickAt(gables);
    Sleep(800);
    r.entries.clear();
    const POINT wp {a.x + LONG(2.2 * s.ppm), a.y + LONG(5.5 * s.ppm)};
    RECT narrowed {};
    GetClientRect(r.run.Canvas(), &narrowed);
    ASSERT_LT(wp.x + LONG(0.8 * s.ppm), narrowed.right) << "the fifth section's place is hidden";
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, wp));
    Shot(r, "wood-section-placed");
    Section ws = FindSection(r, wp, 0.46);
    ASSERT_GT(ws.bay.right - ws.bay.left, 0) << "no elevation under the wood section";
    ASSERT_TRUE(Stretch(r, ws, 0.46, 0.65, wp));
    // The bay and the right gable's depth, over which the carcass's front reaches.
    const RECT woodBay {ws.bay.left + 2, ws.bay.top, ws.bay.right + LONG(0.3 * s.ppm),
                        ws.bay.bottom};
    // The canvas with nothing chosen (no handles on what was let go last).
    const POINT empty = OnScreen(r, POINT {wp.x, 20});
    // After a context menu the first click may only bring the canvas back: two, a pause apart.
    auto unselected = [&] {
        for (int i = 0; i < 2; ++i) {
            planner::ClickAt(empty);
            Sleep(600);
        }
        return Canvas(r);
    };
    // The pixels of the bay the pictures show otherwise, the markers of a chosen front (in the
    // handles' colour) and what lies close round them left out.
    auto differ = [&](const harness::Capture& x, const harness::Capture& y) {
        auto marker = [&](LONG px, LONG py) {
            for (LONG dy = -2; dy <= 2; ++dy)
                for (LONG dx = -2; dx <= 2; ++dx)
                    if ((x.At(px + dx, py + dy) & 0xFFFFFF) == kHandle ||
                        (y.At(px + dx, py + dy) & 0xFFFFFF) == kHandle)
                        return true;
            return false;
        };
        long n = 0;
        for (LONG py = woodBay.top; py <= woodBay.bottom; ++py)
            for (LONG px = woodBay.left; px <= woodBay.right; ++px)
                if ((x.At(px, py) & 0xFFFFFF) != (y.At(px, py) & 0xFFFFFF) && !marker(px, py)) ++n;
        return n;
    };
    const harness::Capture emptyBay = unselected();
    ShowPage(r, "DravikQ5Cabinets38II");
    Place(r, FindEntry(r, "CabinetWoodSepFront63x57Info"),
          OnScreen(r, POINT {(ws.bay.left + ws.bay.right) / 2, ws.bay.top + LONG(0.5 * s.ppm)}));
    const harness::Capture bare = unselected();
    Shot(r, "wood-carcass");
    // The carcass: what changed in the bay.
    RECT carcassBox {woodBay.right, woodBay.bottom, woodBay.left, woodBay.top};
    for (LONG py = woodBay.top; py <= woodBay.bottom; ++py)
        for (LONG px = woodBay.left; px <= woodBay.right; ++px)
            if ((bare.At(px, py) & 0xFFFFFF) != (emptyBay.At(px, py) & 0xFFFFFF))
                carcassBox = RECT {std::min(carcassBox.left, px), std::min(carcassBox.top, py),
                                   std::max(carcassBox.right, px), std::max(carcassBox.bottom, py)};
    ASSERT_GT(carcassBox.right - carcassBox.left, LONG(0.5 * s.ppm)) << "no wood carcass";
    ASSERT_GT(carcassBox.bottom - carcassBox.top, LONG(0.4 * s.ppm)) << "no wood carcass";
    const long carcassArea =
        long(carcassBox.right - carcassBox.left) * long(carcassBox.bottom - carcassBox.top);
    const POINT woodFace = OnScreen(r, planner::Centre(carcassBox));
    Place(r, FindEntry(r, "CabinetWSF44x39DoorInfo"), woodFace);
    Shot(r, "wood-wrong-door");
    EXPECT_LT(differ(bare, unselected()), carcassArea / 50) << "a door of another size was taken";
    // The door, in the carcass's wood, hides the lines of the shelf and the inner faces in the
    // middle of the front.
    const RECT inner {carcassBox.left + (carcassBox.right - carcassBox.left) / 3,
                      carcassBox.top + (carcassBox.bottom - carcassBox.top) / 3,
                      carcassBox.right - (carcassBox.right - carcassBox.left) / 3,
                      carcassBox.bottom - (carcassBox.bottom - carcassBox.top) / 3};
    auto lines = [&](const harness::Capture& c) {
        long n = 0;
        for (LONG py = inner.top; py <= inner.bottom; ++py)
            for (LONG px = inner.left; px <= inner.right; ++px) n += Dark(c.At(px, py));
        return n;
    };
    EXPECT_GT(lines(bare), 5) << "no shelf drawn in the bare carcass";
    Place(r, FindEntry(r, "CabinetWSF63x57DoorInfo"), woodFace);
    const harness::Capture shutDoor = unselected();
    Shot(r, "wood-door");
    EXPECT_LT(lines(shutDoor) * 4, lines(bare)) << "the carcass did not take its door";
    DoubleClick(woodFace);
    Shot(r, "wood-door-open");
    EXPECT_GT(differ(shutDoor, unselected()), carcassArea / 10) << "the door did not open";
    ChooseFromContextMenu(r, woodFace, r.main["CloseDoorMenuItem"]);
    const harness::Capture menuShut = unselected();
    Shot(r, "wood-door-closed");
    EXPECT_LT(differ(shutDoor, menuShut), carcassArea / 50) << "the door did not close";
    // Its menu opens it too, and closes it again.
    ChooseFromContextMenu(r, woodFace, r.main["OpenDoorMenuItem"]);
    Shot(r, "wood-door-menu-open");
    EXPECT_GT(differ(shutDoor, unselected()), carcassArea / 10) << "the menu did not open the door";
    ChooseFromContextMenu(r, woodFace, r.main["CloseDoorMenuItem"]);
    EXPECT_LT(differ(shutDoor, unselected()), carcassArea / 50) << "the door did not close again";

    // The calculation lists each at the catalogue's article number and the chosen list's
    // price.
    const std::map<std::string, q5e2e::Row> rows = CalculationRows(r, "calculation");
    const struct {
        const char* key;
        int amount;
    } listed[] = {{"Q5 MCabGDDoorH75ChromeClearGlass", 1},
                  {"Q5 ChestExtBirchW65BeechFoil", 1},
                  {"Q5 VCabWD63x94x38BeechFoil", 1},
                  {"Q5 ECabGlassD44x113x38BeechFoil", 1},
                  {"Q5 KitchenCabinetSteel", 1},
                  {"Q5 Sink", 1},
                  {"Q5 MetalChromeCabinetA113", 1},
                  {"Q5 CabinetDoorC5", 1},
                  {"Q5 MetalWhiteCabinetG38BirchVaneerVertical", 1},
                  {"Q5 CabWoodSepFront63x57WalnutVeneer", 1},
                  {"Q5 CabinetWSF63x57DoorWalnutVeneer", 1}};
    for (const auto& l : listed) {
        SCOPED_TRACE(l.key);
        ASSERT_EQ(catalogue.article.count(l.key), 1u);
        const std::string article = catalogue.article.at(l.key);
        ASSERT_EQ(prices.count(article), 1u) << article << " not in " << language.priceList;
        const double price = prices.at(article);
        EXPECT_GT(price, 0);
        ASSERT_EQ(rows.count(article), 1u) << article << " not listed";
        EXPECT_EQ(rows.at(article).amount, l.amount);
        EXPECT_DOUBLE_EQ(rows.at(article).unit, price);
        EXPECT_NEAR(rows.at(article).total, price * l.amount, 0.005);
    }

    // The refused fronts are gone, not listed.
    for (const char* refused : {"Q5 CabinetDoubleDoorC4", "Q5 CabinetWSF44x39DoorWalnutVeneer"}) {
        ASSERT_EQ(catalogue.article.count(refused), 1u) << refused;
        EXPECT_EQ(rows.count(catalogue.article.at(refused)), 0u) << refused;
    }

    // Saved, ended and started again with the drawing by the same user: the same doors, the
    // chosen list stays.
    const auto kept = SaveAndEnd(r, "cabinets");
    const auto again = kept ? StartWith(installed, *kept) : nullptr;
    ASSERT_NE(again, nullptr);
    Run r2 = Start(*again, language);
    Shot(r2, "reopened");
    EXPECT_EQ(GlassRuns(Canvas(r2), leftLeaf.x, front), 2) << "the left door is shut again";
    EXPECT_EQ(GlassRuns(Canvas(r2), rightLeaf.x, front), 1) << "the right door opened";
    EXPECT_EQ(q5e2e::Listed(CalculationRows(r2, "reopened-calculation")), q5e2e::Listed(rows));
    const POINT turned = vPoint(Canvas(r2));
    EXPECT_EQ(turned.x >= point, after.x >= point) << "the V-front cabinet is not turned round";
    EXPECT_EQ(turned.y >= point, after.y >= point) << "the V-front cabinet is not turned round";
    EXPECT_EQ(panelArea(Canvas(r2)), 0) << "the E cabinet's door is shut again";
    EXPECT_EQ(footprintAbove(Canvas(r2)), bedTurned) << "the bed's footprint is not kept";
    EXPECT_GT(milkArea(Canvas(r2)), LONG(0.3 * s.ppm) * LONG(0.8 * s.ppm))
        << "the chrome cabinet lost its door";
    EXPECT_LT(differ(shutDoor, Canvas(r2)), carcassArea / 50) << "the wood door is not kept";
    EXPECT_EQ(planner::CloseWithoutSaving(again->Process(), again->Window()), 0u);
}

TEST_F(Q5CabinetE2E, AGlassCabinetAndAKitchenCabinetWithItsSinkHangListAndKeepTheirDoors)
{
    Scenario(kLanguages[0]);
}

class Q5CabinetGermanE2E : public Q5CabinetE2E { };

TEST_F(Q5CabinetGermanE2E, AGlassCabinetAndAKitchenCabinetWithItsSinkHangListAndKeepTheirDoors)
{
    Scenario(kLanguages[1]);
}

// A chrome cabinet with its milk glass door, chosen by a click on its carcass and deleted with
// the Delete key, takes the door with it: the bay looks as it did before the cabinet came, and
// the calculation, which listed both, lists neither.
TEST_F(Q5CabinetE2E, DeletingTheChromeCabinetRemovesItsFront)
{
    const Language& language = kLanguages[0];
    harness::Installed installed(harness::Edition::Design, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    const auto program = FirstStart(installed, language);
    ASSERT_NE(program, nullptr) << "the installed Dravik Design did not start";
    Run r = Start(*program, language);
    const q5e2e::Catalogue catalogue(installed.Home());
    const pricelists::PriceLists lists =
        pricelists::Read(installed.DataHome() + "\\pricelists.db",
                         kArtifacts / (std::string("pricelists-delete-") + language.name + ".txt"));
    ASSERT_EQ(lists.price.count(language.priceList), 1u);
    ChoosePriceList(r, lists, language.priceList);
    ASSERT_FALSE(HasFailure());
    RECT canvas {};
    GetClientRect(r.run.Canvas(), &canvas);

    ShowPage(r, "DravikQ5Shelves");
    const POINT a {canvas.right * 3 / 4, 150};
    Place(r, FindEntry(r, "Q5ShelfInfo"), OnScreen(r, a));
    const Section s = FindSection(r, a, 0.46);
    ASSERT_GT(s.bay.right - s.bay.left, 0) << "no elevation under the section";
    const RECT bay {s.bay.left + 2, s.bay.top, s.bay.right + LONG(0.3 * s.ppm), s.bay.bottom};
    // Nothing chosen: two clicks on the empty canvas, a pause apart (the first may only bring
    // the canvas back).
    const POINT empty = OnScreen(r, POINT {a.x, 20});
    auto unselected = [&] {
        for (int i = 0; i < 2; ++i) {
            planner::ClickAt(empty);
            Sleep(600);
        }
        return Canvas(r);
    };
    auto differ = [&](const harness::Capture& x, const harness::Capture& y) {
        long n = 0;
        for (LONG py = bay.top; py <= bay.bottom; ++py)
            for (LONG px = bay.left; px <= bay.right; ++px)
                n += (x.At(px, py) & 0xFFFFFF) != (y.At(px, py) & 0xFFFFFF);
        return n;
    };
    const harness::Capture emptyBay = unselected();

    ShowPage(r, "DravikQ5Cabinets38II");
    Place(r, FindEntry(r, "MetalChromeCabinetA113Info"),
          OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2, s.bay.top + LONG(0.3 * s.ppm)}));
    std::vector<Cluster> carcass =
        Clusters(Canvas(r), Is(kChrome), 100,
                 RECT {s.bay.left + 3, s.bay.top, s.bay.right - 3, s.bay.bottom});
    ASSERT_FALSE(carcass.empty()) << "no chrome cabinet in the bay";
    LONG foot = carcass[0].box.bottom;
    for (const Cluster& k : carcass) foot = std::max(foot, k.box.bottom);
    Place(r, FindEntry(r, "CabinetDoorC5Info"),
          OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2, foot - LONG(0.56 * s.ppm)}));
    const harness::Capture mounted = unselected();
    Shot(r, "delete-mounted");
    const long pair = differ(emptyBay, mounted);
    ASSERT_GT(Area(mounted, kMilkGlass, bay), LONG(0.3 * s.ppm) * LONG(0.8 * s.ppm))
        << "no milk glass door on the chrome cabinet";
    const std::string cabinetArticle = catalogue.article.at("Q5 MetalChromeCabinetA113");
    const std::string frontArticle = catalogue.article.at("Q5 CabinetDoorC5");
    const std::map<std::string, q5e2e::Row> before = CalculationRows(r, "delete-calculation");
    ASSERT_EQ(before.count(cabinetArticle), 1u) << q5e2e::Listed(before);
    ASSERT_EQ(before.count(frontArticle), 1u) << q5e2e::Listed(before);

    // The carcass chosen where its chrome shows beside the door (a pixel deep inside its
    // chrome, not the section's), then the Delete key.
    const harness::Capture now = Canvas(r);
    auto chrome = [&](LONG x, LONG y) {
        for (LONG dy = -2; dy <= 2; ++dy)
            for (LONG dx = -2; dx <= 2; ++dx)
                if ((now.At(x + dx, y + dy) & 0xFFFFFF) != kChrome) return false;
        return true;
    };
    POINT grip {-1, -1};
    for (LONG py = bay.top + 3; py <= bay.bottom - 3 && grip.x < 0; ++py)
        for (LONG px = s.bay.left + 3; px <= s.bay.right - 3 && grip.x < 0; ++px)
            if (chrome(px, py) && (emptyBay.At(px, py) & 0xFFFFFF) != kChrome)
                grip = POINT {px, py};
    ASSERT_GE(grip.x, 0) << "no chrome of the carcass shows beside its door";
    planner::ClickAt(OnScreen(r, grip));
    Sleep(500);
    planner::Keys({VK_DELETE});
    Sleep(800);
    const harness::Capture deleted = unselected();
    Shot(r, "delete-deleted");
    EXPECT_EQ(Area(deleted, kMilkGlass, bay), 0) << "the door stayed";
    EXPECT_LT(differ(emptyBay, deleted) * 20, pair) << "ink is left where the cabinet stood";
    const std::map<std::string, q5e2e::Row> after = CalculationRows(r, "delete-after-calculation");
    EXPECT_FALSE(after.empty()) << "the section is no longer listed";
    EXPECT_EQ(after.count(cabinetArticle), 0u) << q5e2e::Listed(after);
    EXPECT_EQ(after.count(frontArticle), 0u) << q5e2e::Listed(after);
    EXPECT_EQ(planner::CloseWithoutSaving(program->Process(), program->Window()), 0u);
}

// One language's run of the compact series' cabinets; the English one goes on to the full
// edition with the saved drawing.
void Q5CabinetE2E::Compact(const Language& language)
{
    SCOPED_TRACE(language.name);
    // The drawing the full edition opens, once Dravik Design's installation is put back.
    std::optional<q5e2e::ReopenCopy> full;
    {
        harness::Installed installed(harness::Edition::Design, gProgramPath);
        ASSERT_TRUE(installed.Ok()) << installed.Why();
        const auto program = FirstStart(installed, language);
        ASSERT_NE(program, nullptr) << "the installed Dravik Design did not start";
        Run r = Start(*program, language);
        const fs::path home = installed.Home();
        // The series' entries are found by their own texts.
        for (auto& [k, v] : ReadTexts(home / "dravik/res/tiskel/zr.res", language.name))
            r.q5[k] = v;
        const std::map<std::string, std::string> draw =
            ReadTexts(home / "res/draw/common.res", language.name);
        const std::map<std::string, std::string> articleTexts =
            ReadTexts(home / "dravik/res/main/articledb.res", language.name);
        const q5e2e::Catalogue catalogue(installed.Home());
        const pricelists::PriceLists lists = pricelists::Read(
            installed.DataHome() + "\\pricelists.db",
            kArtifacts / (std::string("pricelists-tiskel-") + language.name + ".txt"));
        ASSERT_EQ(lists.price.count(language.priceList), 1u);
        const std::map<std::string, double>& prices = lists.price.at(language.priceList);
        ChoosePriceList(r, lists, language.priceList);
        ASSERT_FALSE(HasFailure());
        RECT canvas {};
        GetClientRect(r.run.Canvas(), &canvas);

        // The compact page from the System menu's product range.
        const harness::Capture was = planner::PageShown(r.run.Window());
        r.run.Focus();
        ASSERT_TRUE(r.run.OpenMenu('S'));
        ASSERT_TRUE(WalkTo(r, draw.at("DravikRange")));
        Press(VK_RIGHT);
        Sleep(300);
        ASSERT_TRUE(WalkTo(r, r.q5["ToolboxTitle"]));
        Press(VK_RETURN);
        WaitUntil([&] { return !WaitForPopupMenu(r.run.Process().pid, 0); }, 3000);
        planner::NewPageSettled(r.run.Window(), was);
        r.page = "tiskel";
        r.entries.clear();
        Shot(r, "tiskel-page");

        // A section, 0.46 wide as it comes, and the bath cabinet let go high in its elevation.
        const POINT a {canvas.right * 3 / 4, 150};
        Place(r, FindEntry(r, "TiskelUprightInfo"), OnScreen(r, a));
        Section s = FindSection(r, a, 0.46);
        Shot(r, "tiskel-section");
        ASSERT_GT(s.bay.right - s.bay.left, 0) << "no elevation under the section";
        const RECT around {s.bay.left - 20, s.bay.top, s.bay.right + LONG(0.3 * s.ppm),
                           s.bay.bottom};
        EXPECT_EQ(Area(Canvas(r), kMilkGlass, around), 0);
        Place(r, FindEntry(r, "BathCabinetGlassDoorInfo"),
              OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2, s.bay.top + LONG(0.6 * s.ppm)}));
        Shot(r, "bath-cabinet");
        // Its milk glass door (the page's glass) shut before its glass shelf.
        std::vector<Cluster> door = Clusters(Canvas(r), Is(kMilkGlass), 60, around);
        ASSERT_FALSE(door.empty()) << "no bath cabinet with a milk glass door in the bay";
        const Cluster shut =
            *std::max_element(door.begin(), door.end(),
                              [](const Cluster& x, const Cluster& y) { return x.area < y.area; });
        EXPECT_GT(shut.box.right - shut.box.left, LONG(0.3 * s.ppm)) << "the door is not 0.44 wide";
        EXPECT_EQ(Area(Canvas(r), kGlass, around), 0) << "the shelf shows through the shut door";
        const POINT onDoor = OnScreen(r, shut.centre);
        DoubleClick(onDoor);
        Shot(r, "bath-cabinet-open");
        const long shelf = Area(Canvas(r), kGlass, around);
        EXPECT_GT(shelf, LONG(0.2 * s.ppm) * 2) << "no glass shelf behind the open door";
        EXPECT_LT(Area(Canvas(r), kMilkGlass, around), shut.area) << "the door did not turn open";
        // Its context menu closes it again, and a second double click opens it for good.
        ChooseFromContextMenu(r, onDoor, r.main["CloseDoorMenuItem"]);
        Shot(r, "bath-cabinet-closed");
        EXPECT_EQ(Area(Canvas(r), kGlass, around), 0) << "the door stayed open";
        DoubleClick(onDoor);
        EXPECT_GT(Area(Canvas(r), kGlass, around), 0) << "the door did not open again";

        // The chest let go low in the same bay hangs there in chrome, under the cabinet.
        const RECT low {s.bay.left + 3, shut.box.bottom + 4, s.bay.right - 3, s.bay.bottom};
        const long chromeBefore = Area(Canvas(r), kChrome, low);
        Place(r, FindEntry(r, "MetalChestInfo"),
              OnScreen(r, POINT {(s.bay.left + s.bay.right) / 2,
                                 s.bay.top + (s.bay.bottom - s.bay.top) * 3 / 4}));
        Shot(r, "metal-chest");
        EXPECT_GT(Area(Canvas(r), kChrome, low),
                  chromeBefore + LONG(0.2 * s.ppm) * LONG(0.2 * s.ppm))
            << "no chest hangs under the cabinet";

        // The page's deep sections: a second section left of the first, pulled out to 0.63, takes
        // the sliding-door cabinet high and the wash-basin cabinet under it, each with its front
        // across the bay.
        ASSERT_TRUE(ChooseUnchosenItem(r, 1)) << "no deep item in the page's depth choice";
        r.entries.clear();
        Shot(r, "tiskel-page-deep");
        const POINT b {a.x - LONG(3.0 * s.ppm), a.y};
        Place(r, FindEntry(r, "TiskelUprightInfo"), OnScreen(r, b));
        Section d = FindSection(r, b, 0.46);
        ASSERT_GT(d.bay.right - d.bay.left, 0) << "no elevation under the deep section";
        // Deeper than the first in plan.
        EXPECT_GT(d.plan.bottom - d.plan.top, (s.plan.bottom - s.plan.top) * 3 / 2)
            << "the section is not a deep one";
        Shot(r, "tiskel-deep-placed");
        ASSERT_TRUE(Stretch(r, d, 0.46, 0.63, b, 0, true));
        Shot(r, "tiskel-deep-section");
        // Between the uprights' chrome posts.
        const RECT deepBay {d.bay.left + 2, d.bay.top, d.bay.right - 2, d.bay.bottom};
        const double inner = deepBay.right - deepBay.left;
        // The box of the colour's pixels in the band of the bay between the heights (metres below
        // its top), widened by the margin (metres) either side, or an empty box.
        auto fronts = [&](unsigned colour, double from, double to, double margin = 0) {
            RECT band {deepBay.left - LONG(margin * d.ppm), d.bay.top + LONG(from * d.ppm),
                       deepBay.right + LONG(margin * d.ppm), d.bay.top + LONG(to * d.ppm)};
            RECT box {};
            for (const Cluster& k : Clusters(Canvas(r), Is(colour), 40, band))
                box = box.right > box.left
                          ? RECT {std::min(box.left, k.box.left), std::min(box.top, k.box.top),
                                  std::max(box.right, k.box.right),
                                  std::max(box.bottom, k.box.bottom)}
                          : k.box;
            return box;
        };
        EXPECT_EQ(fronts(kMilkGlass, 0, 2.1).right, 0) << "milk glass in the empty deep bay";
        // The chrome of the uprights' posts there before.
        const RECT high {deepBay.left, d.bay.top, deepBay.right, d.bay.top + LONG(0.9 * d.ppm)};
        const long posts = Area(Canvas(r), kChrome, high);
        Place(r, FindEntry(r, "BathCabinetGlassDDoorInfo"),
              OnScreen(r, POINT {(d.bay.left + d.bay.right) / 2, d.bay.top + LONG(0.5 * d.ppm)}));
        Shot(r, "sliding-door-cabinet");
        // Its sliding panels in the carcass's chrome across the bay, 0.15 tall.
        EXPECT_GT(Area(Canvas(r), kChrome, high) - posts, LONG(0.8 * inner * 0.15 * d.ppm))
            << "no sliding doors across the bay";
        Place(r, FindEntry(r, "BathWashCabinetInfo"),
              OnScreen(r, POINT {(d.bay.left + d.bay.right) / 2, d.bay.top + LONG(1.3 * d.ppm)}));
        Shot(r, "wash-cabinet");
        const RECT wash = fronts(kMilkGlass, 0.9, 2.1);
        EXPECT_GT(wash.right - wash.left, 0.8 * inner) << "no wash-basin doors across the bay";
        EXPECT_GT(wash.bottom - wash.top, LONG(0.4 * d.ppm))
            << "the wash-basin cabinet's doors are not 0.44 tall";

        // A third section joined on the deep one's right, pulled out by its front right handle to
        // 0.80: it grows to the right from its left end, and the deep elevation with its cabinets
        // moves 0.17 to the left, half the change.
        const POINT e {d.plan.right + LONG(0.25 * d.ppm), (d.plan.top + d.plan.bottom) / 2};
        Place(r, FindEntry(r, "TiskelUprightInfo"), OnScreen(r, e));
        Shot(r, "tiskel-joined-placed");
        // Its own chrome box, the shared gable's line between the two.
        const RECT row = FindSection(r, e, 0.46).plan;
        ASSERT_NEAR(row.left, d.plan.right, 4) << "no section joined on the deep one's right";
        ASSERT_GT(row.right - row.left, 0.35 * d.ppm);
        ASSERT_LT(row.right - row.left, 0.5 * d.ppm);
        const RECT washBefore = fronts(kMilkGlass, 0.9, 2.1, 0.3);
        ASSERT_GT(washBefore.right - washBefore.left, 0.8 * inner);
        planner::ClickAt(OnScreen(r, POINT {(d.plan.right + row.right) / 2, e.y}));
        const RECT third {row.left + 4, row.top - 2, row.right + 2, row.bottom + 2};
        const std::vector<Cluster> grips = Clusters(Canvas(r), Is(kHandle), 6, third);
        ASSERT_FALSE(grips.empty()) << "the joined section shows no handles";
        const POINT grip = OnScreen(
            r, std::max_element(grips.begin(), grips.end(), [](const Cluster& x, const Cluster& y) {
                   return x.centre.x + x.centre.y < y.centre.x + y.centre.y;
               })->centre);
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround(0.34 * d.ppm)), grip.y});
        harness::PostKey(r.run.Canvas(), VK_ESCAPE);
        Sleep(500);
        Shot(r, "tiskel-joined-stretched");
        const RECT grown = FindSection(r, e, 0.80).plan;
        EXPECT_NEAR(grown.left, row.left, 2) << "the joined section's left end moved";
        EXPECT_NEAR(grown.right - row.right, 0.34 * d.ppm, 0.05 * d.ppm)
            << "the joined section did not grow to 0.80";
        EXPECT_EQ(FindSection(r, b, 0.63).plan.right, d.plan.right) << "the deep section moved";
        const RECT washAfter = fronts(kMilkGlass, 0.9, 2.1, 0.3);
        EXPECT_NEAR(washAfter.left - washBefore.left, -0.17 * d.ppm, std::max(3.0, 0.03 * d.ppm))
            << "the deep elevation's cabinet did not move 0.17 left";
        EXPECT_NEAR(washAfter.right - washAfter.left, washBefore.right - washBefore.left, 2);

        // Its own right gable lowered by its handle towards 1.20: it stops at the deep table's
        // nearest height, read from the installed table.
        const Section third3 = FindSection(r, e, 0.80);
        ASSERT_GT(third3.bay.right - third3.bay.left, LONG(0.5 * d.ppm)) << "no elevation of 0.80";
        const double wanted = 1.2, tall = 2.08;
        double nearest = 0;
        {
            std::ifstream in(home / "dravik/res/tiskel/tiskel.db", std::ios::binary);
            const std::string db((std::istreambuf_iterator<char>(in)), {});
            const size_t at = db.find("(TABLE GableHeights37)");
            ASSERT_NE(at, std::string::npos);
            const std::string rows = db.substr(at, db.find("(TABLE", at + 6) - at);
            const std::regex row(R"re(\("\d+" "H\d+" (\d+)\))re");
            for (std::sregex_iterator m(rows.begin(), rows.end(), row), end; m != end; ++m) {
                const double h = std::stoi((*m)[1]) / 1000.0;
                if (std::fabs(h - wanted) < std::fabs(nearest - wanted)) nearest = h;
            }
        }
        ASSERT_GT(nearest, 0) << "no heights in the deep table";
        // The topmost dark pixel of the right ladder, drawn with its depth offset to its right.
        auto ladderTop = [&] {
            const harness::Capture c = Canvas(r);
            for (int y = third3.plan.bottom + 20; y < c.height; ++y)
                for (int x = third3.bay.right; x <= third3.bay.right + LONG(0.35 * d.ppm); ++x)
                    if (x < c.width && Dark(c.At(x, y))) return y;
            return -1;
        };
        const int highTop = ladderTop();
        ASSERT_GE(highTop, 0);
        planner::ClickAt(
            OnScreen(r, POINT {third3.bay.right + 1, (third3.bay.top + third3.bay.bottom) / 2}));
        const RECT up {third3.bay.right - 12, highTop - 12, third3.bay.right + LONG(0.35 * d.ppm),
                       highTop + LONG(0.3 * d.ppm)};
        const std::vector<Cluster> tops = Clusters(Canvas(r), Is(kHandle), 4, up);
        ASSERT_FALSE(tops.empty()) << "the elevation shows no height handle on its right gable";
        Shot(r, "tiskel-gable-chosen");
        const POINT handle = OnScreen(r, tops.front().centre);
        planner::DragFromTo(
            handle, POINT {handle.x, handle.y + LONG(std::lround((tall - wanted) * d.ppm))});
        harness::PostKey(r.run.Canvas(), VK_ESCAPE);
        Sleep(500);
        Shot(r, "tiskel-gable-lowered");
        EXPECT_NEAR(ladderTop() - highTop, (tall - nearest) * d.ppm, std::max(3.0, 0.04 * d.ppm))
            << "the right gable is not " << nearest << " high";

        // Each listed at the catalogue's article and the chosen list's price, by the language's
        // article text.
        const char* const keys[] = {"Tiskel BathCabinetGD46x34x19ChromeMilkGlass",
                                    "Tiskel MetalChestChrome",
                                    "Tiskel BathCabinetGD63x17x19ChromeMilkGlass",
                                    "Tiskel BathWashCabinetGD63x48x36ChromeMilkGlass"};
        std::string copied;
        const std::map<std::string, q5e2e::Row> rows =
            CalculationRows(r, "tiskel-calculation", &copied);
        for (const char* key : keys) {
            SCOPED_TRACE(key);
            ASSERT_EQ(catalogue.article.count(key), 1u);
            const std::string article = catalogue.article.at(key);
            ASSERT_EQ(prices.count(article), 1u) << article << " not in " << language.priceList;
            EXPECT_GT(prices.at(article), 0);
            ASSERT_EQ(rows.count(article), 1u) << article << " not listed\n" << q5e2e::Listed(rows);
            EXPECT_EQ(rows.at(article).amount, 1);
            EXPECT_DOUBLE_EQ(rows.at(article).unit, prices.at(article));
            // The text's key: the article key without its space.
            const std::string textKey = "ArtTiskel" + std::string(key).substr(7);
            const std::string text = articleTexts.count(textKey) ? articleTexts.at(textKey) : "";
            ASSERT_FALSE(text.empty()) << textKey;
            EXPECT_NE(copied.find(text), std::string::npos) << text << " not in\n" << copied;
        }

        // Saved and started again with the drawing: the door open on its shelf, the same list.
        const auto kept = SaveAndEnd(r, "tiskel-cabinets");
        ASSERT_NE(kept, nullptr);
        if (language.fileMenu == 'F') full.emplace(kept->Path(), "tiskel-cabinets-full.zr");
        const auto again = StartWith(installed, *kept);
        ASSERT_NE(again, nullptr);
        Run r2 = Start(*again, language);
        Shot(r2, "tiskel-reopened");
        EXPECT_GT(Area(Canvas(r2), kGlass, around), 0) << "the door is shut again";
        EXPECT_EQ(q5e2e::Listed(CalculationRows(r2, "tiskel-reopened-calculation")),
                  q5e2e::Listed(rows));
        EXPECT_EQ(planner::CloseWithoutSaving(again->Process(), again->Window()), 0u);
    }
    if (full) RenderInFullEdition(full->Path());
}

void Q5CabinetE2E::RenderInFullEdition(const std::string& drawing)
{
    shipped::Run run(harness::Edition::Full, {drawing});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT cameraEntry = run.Entry("Camera");
    ASSERT_GE(cameraEntry.x, 0);
    auto screen = [&](POINT p) {
        ClientToScreen(run.Canvas(), &p);
        return p;
    };
    auto keep = [](HWND window, const std::string& name) {
        quotation::KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    };

    // The sections' plans: the chrome boxes of the topmost row, the first section the right one;
    // their elevations below them.
    std::vector<Cluster> chrome;
    WaitUntil(
        [&] {
            chrome = Clusters(harness::CaptureWindow(run.Canvas()), Is(kChrome), 30);
            return chrome.size() >= 2;
        },
        quotation::kSlowMs);
    ASSERT_GE(chrome.size(), 2u) << "the plan shows no sections";
    std::sort(chrome.begin(), chrome.end(),
              [](const Cluster& x, const Cluster& y) { return x.box.top < y.box.top; });
    std::vector<RECT> plans;
    LONG foot = 0;
    for (const Cluster& k : chrome) {
        if (k.box.top < chrome[0].box.bottom + 10) plans.push_back(k.box);
        foot = std::max(foot, k.box.bottom);
    }
    std::sort(plans.begin(), plans.end(),
              [](const RECT& x, const RECT& y) { return x.left < y.left; });
    // A plan's label may part its fill.
    for (size_t i = 1; i < plans.size();)
        if (plans[i].left <= plans[i - 1].right + 4) {
            plans[i - 1] = RECT {plans[i - 1].left, std::min(plans[i - 1].top, plans[i].top),
                                 std::max(plans[i - 1].right, plans[i].right),
                                 std::max(plans[i - 1].bottom, plans[i].bottom)};
            plans.erase(plans.begin() + long(i));
        } else {
            ++i;
        }
    keep(run.Window(), "full-opened");
    ASSERT_EQ(plans.size(), 2u) << "not the two sections' plans";
    const double ppm = (plans[1].right - plans[1].left + 1) / 0.481;

    // The camera in front of the sections and right of their elevations, aimed at the sections'
    // middle.
    const POINT middle =
        screen(POINT {(plans[0].left + plans[1].right) / 2, (plans[0].top + plans[1].bottom) / 2});
    const POINT camera = screen(POINT {plans[1].right + LONG(1.5 * ppm), foot + LONG(1.0 * ppm)});
    shipped::AimCamera(run, cameraEntry, camera, middle);
    keep(run.Window(), "full-camera");

    // The render setup of a double click on the camera's body; a photo.
    HWND setup = shipped::OpenRenderSetup(run, camera, middle);
    if (!setup) keep(run.Window(), "full-no-setup");
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    std::string why;
    HWND picture = shipped::Render(run, setup, "Photo", &why);
    ASSERT_NE(picture, nullptr) << "no photo render: " << why;
    HWND rendered = harness::FindChild(picture, "zr-render");
    ASSERT_NE(rendered, nullptr);
    harness::Capture photo;
    std::map<unsigned, size_t> counts;
    size_t most = 0;
    WaitUntil(
        [&] {
            photo = harness::CaptureWindow(rendered);
            counts.clear();
            for (unsigned p : photo.pixels) ++counts[p & 0xFFFFFF];
            most = 0;
            for (const auto& [colour, n] : counts) most = std::max(most, n);
            return counts.size() > 8 && photo.pixels.size() - most > photo.pixels.size() / 50;
        },
        60000);
    keep(rendered, "full-render");
    EXPECT_GT(counts.size(), 8u) << "the render shows no picture";
    EXPECT_GT(photo.pixels.size() - most, photo.pixels.size() / 50)
        << "the render is almost all one colour";
    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // File > Export > VRML...: the world's bodies read back by assimp.
    const fs::path world = kArtifacts / "tiskel-cabinets.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/tiskelcab_world_check.py") +
            " " + unixrun::UnixPath(world),
        kArtifacts / "tiskel-cabinets-world.txt", 180000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

TEST_F(Q5CabinetE2E, CompactBathCabinetsAndAChestHangListAndKeepTheirDoors)
{
    Compact(kLanguages[0]);
}

TEST_F(Q5CabinetGermanE2E, CompactBathCabinetsAndAChestHangListAndKeepTheirDoors)
{
    Compact(kLanguages[1]);
}

HWND OpenCalculation(Q5CabinetE2E::Run& r)
{
    r.run.Focus();
    if (!r.run.OpenMenu(r.language.companyMenu)) {
        ADD_FAILURE() << "no Company menu";
        return nullptr;
    }
    if (!harness::HighlightMenuEntry(r.run.Window(), r.language.calcEntry)) {
        ADD_FAILURE() << "no calculation entry";
        return nullptr;
    }
    Press(VK_RETURN);
    HWND calc = WaitForShownPopup(r.run.Process().pid, r.language.calcTitle);
    EXPECT_NE(calc, nullptr) << "no calculation dialog";
    return calc;
}

// A button of the dialog pressed until the dialog goes (a busy program may miss a click).
bool CloseWith(HWND dialog, const std::string& button)
{
    for (int attempt = 0; attempt < 10 && IsWindowVisible(dialog); ++attempt) {
        SetForegroundWindow(dialog);
        WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
        if (HWND b = harness::VisibleWithText(dialog, "Button", button))
            harness::MouseClickCentre(b);
        WaitUntil([&] { return !IsWindowVisible(dialog); }, 3000);
    }
    return !IsWindowVisible(dialog);
}

void ChoosePriceList(Q5CabinetE2E::Run& r, const pricelists::PriceLists& lists,
                     const std::string& code)
{
    const fs::path popups = fs::path(r.run.Home()) / "dravik/res/main/popup";
    std::map<std::string, std::string> calcTexts = ReadTexts(popups / "calc.res", r.language.name),
                                       listTexts =
                                           ReadTexts(popups / "pricelist.res", r.language.name);
    HWND calc = OpenCalculation(r);
    if (!calc) return;
    harness::MouseClickCentre(
        harness::VisibleWithText(calc, "Button", calcTexts["PricelistLabel"]));
    HWND dialog = WaitForShownPopup(r.run.Process().pid, listTexts["Title"]);
    ASSERT_NE(dialog, nullptr) << "the price-list dialog did not open";
    HWND box = nullptr;
    std::vector<std::string> offered;
    WaitUntil([&] {
        const std::vector<HWND> combos = harness::VisibleDescendants(dialog, "ComboBox");
        box = combos.empty() ? nullptr : combos[0];
        offered = box ? pricelists::ListTexts(box) : std::vector<std::string> {};
        return offered.size() > lists.label.size();
    });
    ASSERT_NE(box, nullptr);
    // The installed lists are offered, each once, after the list without prices.
    for (const auto& [listed, label] : lists.label)
        EXPECT_EQ(std::count(offered.begin(), offered.end(), label), 1) << label;
    const auto at = std::find(offered.begin(), offered.end(), lists.label.at(code));
    ASSERT_NE(at, offered.end()) << code << " is not offered";
    pricelists::ChooseByKeys(box, LRESULT(at - offered.begin()));
    ASSERT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), LRESULT(at - offered.begin()));
    quotation::KeepStill(
        dialog, (kArtifacts / (std::string("pricelist-") + r.language.name + ".bmp")).string());
    ASSERT_TRUE(CloseWith(dialog, listTexts["OkLabel"])) << "the price-list dialog stayed";
    ASSERT_TRUE(CloseWith(calc, r.language.closeButton)) << "the calculation stayed";
}

std::map<std::string, q5e2e::Row> CalculationRows(Q5CabinetE2E::Run& r, const std::string& shot,
                                                  std::string* copied)
{
    std::map<std::string, q5e2e::Row> rows;
    HWND calc = OpenCalculation(r);
    if (!calc) return rows;
    HWND sheet = quotation::Quotation::Sheet(calc, 0);
    quotation::EmptyClipboardNow();
    POINT p {quotation::kColumnX[2] + 20, quotation::RowY(1)};
    ClientToScreen(sheet, &p);
    planner::ClickAt(p, true);
    if (WaitForPopupMenu(r.run.Process().pid, 5000) &&
        harness::HighlightMenuEntry(r.run.Window(), r.language.copyEntry)) {
        Press(VK_RETURN);
        std::string text;
        WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
        rows = q5e2e::Rows(text);
        if (copied) *copied = text;
    }
    quotation::KeepStill(calc, (kArtifacts / (shot + "-" + r.language.name + ".bmp")).string());
    harness::MouseClickCentre(harness::VisibleWithText(calc, "Button", r.language.closeButton));
    return rows;
}

}  // namespace
