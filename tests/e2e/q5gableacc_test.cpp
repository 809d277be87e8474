// The main series' gable and top accessories in the shipped program (Dravik Design, its fixed
// user level 22), as a salesperson places them from the gable accessory page the System menu
// shows (System, Q5 shelving). Entries are found by their tips, the texts of the installation's
// resource files; what is drawn is found in pictures of the drawing. In English: a section from
// the Shelves page, two brackets let go at one place on its left gable (both hang, at two depth
// places, and are listed twice), a terminal fitting on its right gable; a second section with a
// fitting on its left gable at that height dragged against the first, so that the two fittings
// meet on the joined upright and both stay listed; a top decoration laid on the first section's
// top corner and a lamp hung on its end (listed as the lit decoration); a section on the wall rail
// whose end takes the short wall piece. The calculation lists them at the catalogue's article
// numbers and at prices above zero, and a save and a new start with the drawing list the same. In
// German: the pages by their German names, every entry of this part by its German tip, and a
// bracket listed at its catalogue price (the list's own texts are the print language's).
// Pictures go to artifacts/q5gableacc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/q5e2e.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5gableacc");

// ---- The installation's texts ----

// "Key :default "..." :german "..."" lines of a resource file, octal escapes read.
std::map<std::string, std::map<std::string, std::string>> Texts(const fs::path& file)
{
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string key;
        if (!(f >> key) || key[0] == '#' || key[0] == '/') continue;
        for (std::string tag; f >> tag;) {
            if (tag[0] != ':') break;
            std::string value;
            char c = 0;
            f >> std::ws;
            if (!f.get(c) || c != '"') break;
            while (f.get(c) && c != '"') {
                if (c == '\\') {
                    char o[4] = {};
                    f.read(o, 3);
                    value += static_cast<char>(std::strtol(o, nullptr, 8));
                } else {
                    value += c;
                }
            }
            texts[key][tag.substr(1)] = value;
        }
    }
    return texts;
}

// ---- Pictures ----

bool Dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// Groups of the marked pixels, pixels at most gap apart joined, each as its box.
template <class Marked>
std::vector<RECT> Groups(const harness::Capture& c, RECT area, int gap, Marked marked)
{
    const int w = c.width, h = c.height;
    std::vector<int> seen(size_t(w) * h, 0);
    std::vector<RECT> groups;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, h); ++y)
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, w); ++x) {
            if (seen[size_t(y) * w + x] || !marked(x, y)) continue;
            RECT box {x, y, x, y};
            std::vector<POINT> todo {{x, y}};
            seen[size_t(y) * w + x] = 1;
            while (!todo.empty()) {
                const POINT p = todo.back();
                todo.pop_back();
                box = RECT {std::min(box.left, p.x), std::min(box.top, p.y),
                            std::max(box.right, p.x), std::max(box.bottom, p.y)};
                for (int dy = -gap; dy <= gap; ++dy)
                    for (int dx = -gap; dx <= gap; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        if (nx < area.left || ny < area.top || nx >= area.right ||
                            ny >= area.bottom || nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        if (seen[size_t(ny) * w + nx] || !marked(nx, ny)) continue;
                        seen[size_t(ny) * w + nx] = 1;
                        todo.push_back({nx, ny});
                    }
            }
            groups.push_back(box);
        }
    return groups;
}

POINT Centre(const RECT& r) { return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// What a drop drew: the plan object near the point and the elevation, the tallest group of new
// ink below it (canvas pixels).
struct Drawn {
    RECT plan {}, elevation {};
};

class Q5GableAccE2E : public Scenario {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }
    static void Shot(HWND window, const std::string& name)
    {
        KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    }

    // System, Q5 shelving, the page of the entry's text; false when the menu has no such page.
    static bool ShowPage(Quotation& q, const std::string& page)
    {
        q.Run().Focus();
        if (!q.Run().OpenMenu('S')) return false;
        harness::Spied shown;
        for (int step = 0; step < 8; ++step) {
            Press(VK_DOWN);
            if (!harness::Spy(q.Run().Window(), &shown)) return false;
            bool at = false;
            for (const auto& item : shown.popup)
                if (item.highlighted && item.subMenu) at = item.text.rfind("Q5", 0) == 0;
            if (at) break;
        }
        Press(VK_RIGHT);
        Sleep(300);
        if (!harness::HighlightMenuEntry(q.Run().Window(), page)) return false;
        Press(VK_RETURN);
        Sleep(1500);
        return true;
    }

    // The tip shown while the pointer rests at the point ("" when none shows).
    static std::string TipAt(Quotation& q, POINT at, DWORD ms = 2500)
    {
        planner::PointTo(at.x - 3, at.y);
        planner::PointTo(at.x, at.y);
        struct Search {
            DWORD pid;
            std::string text;
        } search {q.Run().Process().pid, ""};
        for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(100)) {
            search.text.clear();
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
            if (!search.text.empty()) return search.text;
        }
        return "";
    }

    // The page's entries whose tips are the texts, in screen coordinates: each group of ink of
    // the page rested on until every text was seen.
    static std::map<std::string, POINT> FindEntries(Quotation& q,
                                                    const std::vector<std::string>& tips)
    {
        HWND toolbox = planner::Toolbox(q.Run().Window());
        std::map<std::string, POINT> found;
        if (!toolbox) return found;
        const harness::Capture box =
            harness::CaptureWhen(toolbox, [](const harness::Capture& c) { return c.width > 0; });
        const harness::Capture page = planner::PageOf(box);
        const unsigned paper = page.At(page.width - 3, page.height - 3);
        auto ink = [&](int x, int y) {
            const unsigned p = page.At(x, y);
            auto ch = [](unsigned v, int s) { return int((v >> s) & 0xFF); };
            return std::abs(ch(p, 16) - ch(paper, 16)) + std::abs(ch(p, 8) - ch(paper, 8)) +
                       std::abs(ch(p, 0) - ch(paper, 0)) >
                   60;
        };
        std::vector<RECT> groups = Groups(page, RECT {0, 0, page.width, page.height}, 2, ink);
        std::sort(groups.begin(), groups.end(),
                  [](const RECT& a, const RECT& b) { return a.top < b.top; });
        // An entry is its caption over its picture: once one part of it gave its tip, the
        // groups just below it are the same entry. Dividers give none.
        std::vector<POINT> done;
        for (const RECT& g : groups) {
            if (found.size() == tips.size()) break;
            if (Width(g) < 3 || Height(g) < 3 || Width(g) > 150) continue;
            const POINT c = Centre(g);
            if (std::any_of(done.begin(), done.end(), [&](const POINT& d) {
                    return std::abs(c.x - d.x) < 30 && c.y >= d.y && c.y - d.y < 45;
                }))
                continue;
            POINT at = c;
            ClientToScreen(toolbox, &at);
            const std::string tip = TipAt(q, at, 1200);
            if (!tip.empty()) done.push_back(c);
            for (const std::string& t : tips)
                if (tip == t && !found.count(t)) found[t] = at;
        }
        return found;
    }

    // The words of the first choice of the page (its first row of ink below the title: the
    // caption, then the items' boxes side by side), screen points left to right.
    static std::vector<POINT> FirstChoiceItems(Quotation& q)
    {
        HWND toolbox = planner::Toolbox(q.Run().Window());
        const harness::Capture page = planner::PageOf(
            harness::CaptureWhen(toolbox, [](const harness::Capture& c) { return c.width > 0; }));
        auto dark = [&](int x, int y) { return Dark(page.At(x, y)); };
        // Below the page's title: the frame line under it runs across the page.
        int start = 0;
        for (int y = 0; y < page.height / 4 && !start; ++y) {
            int on = 0;
            for (int x = 0; x < page.width; ++x) on += (page.At(x, y) & 0xFF) < 0xC0 ? 1 : 0;
            if (on > page.width * 8 / 10) start = y + 2;
        }
        int top = -1, bottom = -1;
        for (int y = start; y < page.height && bottom < 0; ++y) {
            bool any = false;
            for (int x = 0; x < page.width; ++x) any = any || dark(x, y);
            if (any && top < 0) top = y;
            if (!any && top >= 0) bottom = y;
        }
        std::vector<POINT> items;
        if (top < 0 || bottom < 0) return items;
        // Columns of text inside the row, borders (columns dark through it) left out;
        // a run of text columns split by five clear ones or a border is one word.
        // The boxes' top and bottom lines are left out of the count.
        const int rows = bottom - top - 4;
        int runStart = -1, clear = 0;
        auto close = [&](int end) {
            POINT p {(runStart + end) / 2, (top + bottom) / 2};
            ClientToScreen(toolbox, &p);
            items.push_back(p);
            runStart = -1;
        };
        for (int x = 0; x < page.width; ++x) {
            int on = 0;
            for (int y = top + 2; y < bottom - 2; ++y) on += dark(x, y) ? 1 : 0;
            const bool border = on >= rows * 8 / 10;
            const bool text = on > 0 && !border;
            if (text) {
                if (runStart < 0) runStart = x;
                clear = 0;
            } else if (runStart >= 0 && (border || ++clear >= 5)) {
                close(x - (border ? 1 : clear));
            }
        }
        if (runStart >= 0) close(page.width - 1);
        return items;
    }

    // The drawing canvas's picture, the toolbox's part blanked.
    static harness::Capture Canvas(Quotation& q)
    {
        harness::Capture c = harness::CaptureWhen(
            q.Run().Canvas(), [](const harness::Capture& s) { return s.width > 0; });
        RECT box {};
        GetWindowRect(planner::Toolbox(q.Run().Window()), &box);
        POINT edge {box.right, 0};
        ScreenToClient(q.Run().Canvas(), &edge);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < std::min<int>(edge.x + 2, c.width); ++x)
                c.pixels[size_t(y) * c.width + x] = 0xFFFFFF;
        return c;
    }
    static POINT ToScreen(Quotation& q, POINT p)
    {
        ClientToScreen(q.Run().Canvas(), &p);
        return p;
    }

    // An entry taken and let go at the point (screen), the pointer coming from the right;
    // Escape then drops the fresh one the cursor keeps.
    static void Drop(Quotation& q, POINT entry, POINT at)
    {
        planner::ClickAt(entry);
        planner::PointTo(at.x + 40, at.y + 10);
        planner::PointTo(at.x + 10, at.y + 2);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Sleep(500);
    }

    // A section dropped at the point (canvas pixels): its plan and its elevation from the ink
    // the drop added.
    static Drawn DropSection(Quotation& q, POINT entry, POINT at)
    {
        const harness::Capture before = Canvas(q);
        Drop(q, entry, ToScreen(q, at));
        Drawn d;
        WaitUntil(
            [&] {
                const harness::Capture after = Canvas(q);
                auto added = [&](int x, int y) {
                    return Dark(after.At(x, y)) && !Dark(before.At(x, y));
                };
                const std::vector<RECT> groups =
                    Groups(after, RECT {0, 0, after.width, after.height}, 3, added);
                d = Drawn {};
                for (const RECT& g : groups) {
                    const POINT c = Centre(g);
                    if (std::abs(c.x - at.x) < 80 && std::abs(c.y - at.y) < 50 &&
                        Width(g) > Width(d.plan))
                        d.plan = g;
                }
                // The elevation: every part below the plan, its gables, shelves and label but
                // the label (the lowest short part) left out.
                for (const RECT& g : groups) {
                    const POINT c = Centre(g);
                    if (Width(d.plan) == 0 || c.y < d.plan.bottom + 30 || c.x < d.plan.left - 150 ||
                        c.x > d.plan.right + 150 || Height(g) < 20)
                        continue;
                    d.elevation = Height(d.elevation) == 0
                                      ? g
                                      : RECT {std::min(d.elevation.left, g.left),
                                              std::min(d.elevation.top, g.top),
                                              std::max(d.elevation.right, g.right),
                                              std::max(d.elevation.bottom, g.bottom)};
                }
                return Height(d.elevation) > 60 && Width(d.plan) > 10;
            },
            kSlowMs);
        return d;
    }

    // The calculation's rows in the language (the installation's "default" or "german" texts of
    // the menu, the dialog and its buttons), the dialog closed again.
    static std::map<std::string, Row> Calculation(Quotation& q, const std::string& language,
                                                  const std::string& shot,
                                                  std::string* copied = nullptr)
    {
        const fs::path home = q.Run().Sandbox().Dir();
        auto menu = Texts(home / "res" / "draw" / "main.res");
        auto main = Texts(home / "dravik" / "res" / "main" / "zr.res");
        auto dialog = Texts(home / "dravik" / "res" / "main" / "popup" / "calc.res");
        const std::string company = menu["CompanyMenu"][language];
        const size_t amp = company.find('&');
        q.Run().Focus();
        HWND calc = nullptr;
        if (amp != std::string::npos && q.Run().OpenMenu(company[amp + 1]) &&
            harness::HighlightMenuEntry(q.Run().Window(), main["CalcPopupMenuItem"][language])) {
            Press(VK_RETURN);
            calc = WaitForShownPopup(q.Run().Process().pid, dialog["Title"][language]);
        }
        EXPECT_NE(calc, nullptr) << "the Company menu's calculation opened nothing";
        if (!calc) return {};
        const std::string text =
            q.Copy(Quotation::Sheet(calc, 0), main["CopySheet"][language].c_str());
        Shot(calc, shot);
        if (copied) *copied = text;
        harness::MouseClickCentre(
            harness::VisibleWithText(calc, "Button", dialog["EndLabel"][language]));
        WaitUntil([&] { return !IsWindowVisible(calc); }, 5000);
        return Rows(text);
    }
};

// The articles this scenario expects, with their amounts.
struct Expected {
    const char* key;
    int amount;
};

TEST_F(Q5GableAccE2E, GableAndTopAccessoriesArePlacedListedAndKeptInTheShippedProgram)
{
    Quotation q(Quotation::Program {gProgramPath}, {});
    ASSERT_TRUE(q.Run().Ready());
    ShowWindow(q.Run().Window(), SW_MAXIMIZE);
    Sleep(1000);
    q.Run().Focus();
    const std::string home = q.Run().Sandbox().Dir();
    const Catalogue catalogue(home);
    auto texts = Texts(fs::path(home) / "dravik" / "res" / "q5" / "zr.res");
    auto info = [&](const char* cls) { return texts[std::string(cls) + "Info"]["default"]; };

    ASSERT_TRUE(ShowPage(q, "Q5 Shelves"));
    std::map<std::string, POINT> shelves = FindEntries(q, {info("Q5Shelf")});
    ASSERT_EQ(shelves.count(info("Q5Shelf")), 1u) << "the Shelves page offers no section";
    const POINT sectionEntry = shelves[info("Q5Shelf")];

    // The view three times closer, so that the gables lie apart on the screen.
    ZoomTo(ToScreen(q, Free(q, 0.02, 0.02)), ToScreen(q, Free(q, 0.6, 0.6)));
    // Section A, and B two metres or so to its right.
    const POINT a0 = Free(q, 0.15, 0.18), b0 = Free(q, 0.45, 0.18);
    const Drawn a = DropSection(q, sectionEntry, a0);
    ASSERT_GT(Height(a.elevation), 60) << "no elevation of the first section";
    const Drawn b = DropSection(q, sectionEntry, b0);
    ASSERT_GT(Height(b.elevation), 60) << "no elevation of the second section";
    Shot(q.Run().Canvas(), "sections");

    ASSERT_TRUE(ShowPage(q, "Q5 Gable accessories"));
    const std::vector<std::string> wanted = {info("Bracket"), info("TerminalFitting"),
                                             info("Topdeco"), info("TopdecoLight")};
    std::map<std::string, POINT> page = FindEntries(q, wanted);
    for (const std::string& w : wanted) ASSERT_EQ(page.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Run().Window()), "gable-page");

    // Two brackets let go at one place on A's left gable, the pointer inside the section.
    auto along = [](const RECT& e, double fx, double fy) {
        return POINT {LONG(e.left + fx * Width(e)), LONG(e.top + fy * Height(e))};
    };
    const POINT bracketAt = along(a.elevation, 0.12, 0.45);
    Drop(q, page[info("Bracket")], ToScreen(q, bracketAt));
    Drop(q, page[info("Bracket")], ToScreen(q, bracketAt));
    Shot(q.Run().Canvas(), "two-brackets");
    // A fitting on A's right gable, one on B's left gable at that height.
    Drop(q, page[info("TerminalFitting")], ToScreen(q, along(a.elevation, 0.7, 0.25)));
    const POINT bLeft {LONG(b.elevation.left + 0.12 * Width(b.elevation)),
                       along(a.elevation, 0.7, 0.25).y};
    Drop(q, page[info("TerminalFitting")], ToScreen(q, bLeft));
    Shot(q.Run().Canvas(), "fittings-apart");

    // B taken by its plan, not chosen before (a chosen section's press takes its nearer end),
    // and moved against A's right end.
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    planner::ClickAt(ToScreen(q, Free(q, 0.9, 0.9)));
    const POINT grip = Centre(b.plan);
    planner::DragFromTo(ToScreen(q, grip),
                        ToScreen(q, POINT {grip.x - (b.plan.left - a.plan.right) - 3, grip.y}));
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    Sleep(1000);
    Shot(q.Run().Canvas(), "sections-joined");

    // A top decoration on A's left top corner, a lamp on its end.
    const double ppm = Height(a.plan) / 0.383;
    const POINT corner {a.plan.left + 2, (a.plan.top + a.plan.bottom) / 2};
    Drop(q, page[info("Topdeco")], ToScreen(q, corner));
    Drop(q, page[info("TopdecoLight")],
         ToScreen(q, POINT {corner.x, corner.y + LONG(0.205 * ppm)}));
    Shot(q.Run().Canvas(), "top-decoration-lamp");

    // A section on the wall rail, its end taking the wall piece.
    ASSERT_TRUE(ShowPage(q, "Q5 Shelves"));
    const std::vector<POINT> mounting = FirstChoiceItems(q);
    ASSERT_EQ(mounting.size(), 3u) << "no mounting choice of two on the Shelves page";
    planner::ClickAt(mounting[2]);
    Sleep(500);
    const Drawn w = DropSection(q, sectionEntry, Free(q, 0.75, 0.18));
    ASSERT_GT(Width(w.plan), 10);
    ASSERT_TRUE(ShowPage(q, "Q5 Gable accessories"));
    Drop(q, page[info("Topdeco")],
         ToScreen(q, POINT {w.plan.left + 2, (w.plan.top + w.plan.bottom) / 2}));
    Shot(q.Run().Canvas(), "wall-piece");

    // The calculation: each at the catalogue's article and price, above zero.
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "default", "calculation", &copied);
    const Expected expected[] = {{"Q5 BracketW15Chrome", 2},
                                 {"Q5 TerminalFitting", 2},
                                 {"Q5 TopdecoLightChrome41", 1},
                                 {"Q5 TopdecoChrome7", 1}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        ASSERT_EQ(catalogue.article.count(e.key), 1u);
        const std::string article = catalogue.article.at(e.key);
        ASSERT_EQ(rows.count(article), 1u) << copied;
        EXPECT_EQ(rows.at(article).amount, e.amount) << copied;
        ASSERT_EQ(catalogue.price.count(article), 1u);
        EXPECT_GT(rows.at(article).unit, 0) << copied;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article)) << copied;
        EXPECT_NEAR(rows.at(article).total, e.amount * catalogue.price.at(article), 0.005);
    }
    // The lit decoration replaces the plain one.
    EXPECT_EQ(rows.count(catalogue.article.at("Q5 TopdecoChrome41")), 0u) << copied;

    // Saved, ended and started again with the drawing: the same list.
    const std::string drawing = home + "\\q5gableacc.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5gableacc-reopened.zr");
    Quotation again(Quotation::Program {gProgramPath}, {kept.Path()});
    ASSERT_TRUE(again.Run().Ready());
    Sleep(2000);
    Shot(again.Run().Canvas(), "reopened");
    EXPECT_EQ(Listed(Calculation(again, "default", "reopened-calculation")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

TEST_F(Q5GableAccE2E, TheGablePageAndTheListSpeakGerman)
{
    Quotation q(Quotation::Program {gProgramPath}, {}, Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(q.Run().Ready());
    ShowWindow(q.Run().Window(), SW_MAXIMIZE);
    Sleep(1000);
    q.Run().Focus();
    const std::string home = q.Run().Sandbox().Dir();
    const Catalogue catalogue(home);
    auto texts = Texts(fs::path(home) / "dravik" / "res" / "q5" / "zr.res");
    auto info = [&](const char* cls) { return texts[std::string(cls) + "Info"]["german"]; };
    auto gable =
        Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "gableacc" / "zr.res");
    auto shelvesPage =
        Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "shelves" / "zr.res");
    ASSERT_TRUE(ShowPage(q, shelvesPage["DravikQ5Shelves"]["german"]));
    std::map<std::string, POINT> shelves = FindEntries(q, {info("Q5Shelf")});
    ASSERT_EQ(shelves.count(info("Q5Shelf")), 1u);
    ZoomTo(ToScreen(q, Free(q, 0.02, 0.02)), ToScreen(q, Free(q, 0.6, 0.6)));
    const Drawn s = DropSection(q, shelves[info("Q5Shelf")], Free(q, 0.3, 0.2));
    ASSERT_GT(Height(s.elevation), 60);
    ASSERT_TRUE(ShowPage(q, gable["DravikQ5GableAcc"]["german"]));
    const std::vector<std::string> wanted = {
        info("Bracket"), info("BracketW35"),   info("TerminalFitting"), info("WireSupport"),
        info("Topdeco"), info("TopdecoLight"), info("TopdecoLight2")};
    std::map<std::string, POINT> page = FindEntries(q, wanted);
    for (const std::string& w : wanted) EXPECT_EQ(page.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Run().Window()), "gable-page-german");
    ASSERT_EQ(page.count(info("BracketW35")), 1u);
    Drop(q, page[info("BracketW35")],
         ToScreen(q, POINT {LONG(s.elevation.left + 0.12 * Width(s.elevation)),
                            LONG(s.elevation.top + 0.5 * Height(s.elevation))}));
    Shot(q.Run().Canvas(), "bracket-german");
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "german", "calculation-german", &copied);
    const std::string article = catalogue.article.at("Q5 BracketW35Chrome");
    ASSERT_EQ(rows.count(article), 1u) << copied;
    EXPECT_EQ(rows.at(article).amount, 1);
    EXPECT_GT(rows.at(article).unit, 0);
    EXPECT_NEAR(rows.at(article).unit, catalogue.price.at(article), 0.005) << copied;
    // Closed as a German user closes it: without saving.
    PostMessageA(q.Run().Window(), WM_CLOSE, 0, 0);
    HWND question = harness::WaitForDialog(q.Run().Process(), 10000);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(harness::ClickButton(question, "Nicht speichern"));
    EXPECT_EQ(harness::WaitForExit(q.Run().Process(), 30000), 0u);
}

}  // namespace
