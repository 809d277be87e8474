// The main series' gable and top accessories in the shipped programs, as a salesperson places them
// from the gable accessory page the System menu shows (System, Q5 shelving). Dravik Design (its
// fixed user level 22) is the one tools/install.sh installed, started as a new user of that
// installation, who chooses a price list of the installed ones at the first start (SE27 in English,
// DE27 in German). Entries are found by their tips, the texts of the installation's resource files;
// what is drawn is found in pictures of the drawing. In English: a section from the Shelves page,
// two brackets let go at one place on its left gable (both hang, at two depth places, and are
// listed twice), a terminal fitting on its right gable; a second section with a fitting on its left
// gable at that height dragged against the first, so that the two fittings meet on the joined
// upright and both stay listed; a top decoration laid on the first section's top corner and a lamp
// hung on its end (listed as the lit decoration); a section on the wall rail whose end takes the
// short wall piece. The calculation lists them at the catalogue's article numbers and at the chosen
// list's prices, none zero, and a save and a new start with the drawing list the same. In German:
// the pages by their German names, every entry of this part by its German tip, a bracket, a top
// decoration with its lamp, a laundry basket, a gable handle, a binder box, a spice shelf and a
// wood shelf listed at the chosen list's prices, the drawer entries of the shelf accessory page by
// their German tips and a T2 drawer in the bay with a CD rack and a CD in it, the new pieces by
// their German article texts, the free-standing series' tab with its cylinders and wings and its
// Kelmar stand on the gable page. In Dravik Design, gable accessories in a 46 cm bay, then from the
// shelf accessory page a 27 cm drawer refused there and a T2 drawer taken, pulled out by a double
// click and shown in the plan, a wire basket above it, a top decoration on a 60 cm section's
// corner with a lamp on its end (the lit one of 62 cm), listed at their prices; a section pulled
// out to 1.04 m, a wood shelf from the Shelves page between its gables, its entry greyed while the
// wire shelves' depth is 25 cm, two gable handles let go at one place (the second beside the
// first), a binder box, a spice shelf and a computer shelf whose drawer a double click pushes in
// and a second pulls out again (a CD standing on it then keeps it out), listed at their keys and
// prices and kept through save and open; a section pulled in to 27 cm takes the plain drawer, a 46
// cm one a high T2 drawer with a filing frame (which the plain drawer refuses) and a low T2 drawer
// with a CD rack (refused by the plain drawer too), a wire shelf with a filing drawer under it and
// a CD container with a free-standing series' CD standing in its tray, listed at their prices, the
// drawer kept out through save and open, and close up a CD standing on the rack. The full edition
// renders a photo before and after a lamp is hung on a top decoration: ImageMagick finds the lamp's
// light. Pictures go to artifacts/q5gableacc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/designrun.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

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

// What a drop drew: the plan object near the point (with its name, centred on it and wider than
// a narrow section), its body alone (the name left out) and the elevation, the tallest group of
// new ink below it (canvas pixels).
struct Drawn {
    RECT plan {}, body {}, elevation {};
};

class Q5GableAccE2E : public Scenario {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }
    static void Shot(HWND window, const std::string& name)
    {
        KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    }

    // System, Q5 shelving, the page of the entry's text; false when the menu has no such page.
    static bool ShowPage(DesignRun& q, const std::string& page, const char* subMenu = "Q5")
    {
        const harness::Capture was = planner::PageShown(q.Window());
        q.Focus();
        if (!q.OpenMenu('S')) return false;
        harness::Spied shown;
        for (int step = 0; step < 8; ++step) {
            Press(VK_DOWN);
            if (!harness::Spy(q.Window(), &shown)) return false;
            bool at = false;
            for (const auto& item : shown.popup)
                if (item.highlighted && item.subMenu) at = item.text.rfind(subMenu, 0) == 0;
            if (at) break;
        }
        Press(VK_RIGHT);
        Sleep(300);
        if (!harness::HighlightMenuEntry(q.Window(), page)) return false;
        Press(VK_RETURN);
        // The new page once its paint has settled.
        WaitUntil([&] { return !WaitForPopupMenu(q.Process().pid, 0); }, 3000);
        planner::NewPageSettled(q.Window(), was);
        return true;
    }

    // The tip shown while the pointer rests at the point ("" when none shows).
    static std::string TipAt(DesignRun& q, POINT at, DWORD ms = 2500)
    {
        harness::SendMouseAt(at.x - 3, at.y);
        planner::PointTo(at.x, at.y);
        struct Search {
            DWORD pid;
            std::string text;
        } search {q.Process().pid, ""};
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
    static std::map<std::string, POINT> FindEntries(DesignRun& q,
                                                    const std::vector<std::string>& tips)
    {
        HWND toolbox = planner::Toolbox(q.Window());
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
    static std::vector<POINT> FirstChoiceItems(DesignRun& q)
    {
        HWND toolbox = planner::Toolbox(q.Window());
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

    // The program's window of either start: a private installation's or the shipped one's.
    static DesignRun& Win(DesignRun& run) { return run; }
    static shipped::Run& Win(shipped::Run& run) { return run; }

    // The drawing canvas's picture, the toolbox's part blanked.
    template <class Q> static harness::Capture Canvas(Q& q)
    {
        harness::Capture c = harness::CaptureWhen(
            Win(q).Canvas(), [](const harness::Capture& s) { return s.width > 0; });
        RECT box {};
        GetWindowRect(planner::Toolbox(Win(q).Window()), &box);
        POINT edge {box.right, 0};
        ScreenToClient(Win(q).Canvas(), &edge);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < std::min<int>(edge.x + 2, c.width); ++x)
                c.pixels[size_t(y) * c.width + x] = 0xFFFFFF;
        return c;
    }
    template <class Q> static POINT ToScreen(Q& q, POINT p)
    {
        ClientToScreen(Win(q).Canvas(), &p);
        return p;
    }

    // An entry taken and let go at the point (screen), the pointer coming from the right;
    // Escape then drops the fresh one the cursor keeps.
    template <class Q> static void Drop(Q& q, POINT entry, POINT at)
    {
        planner::ClickAt(entry);
        planner::PointTo(at.x + 40, at.y + 10);
        planner::PointTo(at.x + 10, at.y + 2);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        harness::PostKey(Win(q).Canvas(), VK_ESCAPE);
        Sleep(500);
    }

    // A section dropped at the point (canvas pixels): its plan and its elevation from the ink
    // the drop added.
    template <class Q> static Drawn DropSection(Q& q, POINT entry, POINT at)
    {
        const harness::Capture before = Canvas(q);
        Drop(q, entry, ToScreen(q, at));
        return Measured(q, before, at);
    }
    // File > New by the menu's keys.
    template <class Q> static bool NewDrawing(Q& q)
    {
        q.Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(q.Process().pid, 3000)) return false;
        Press(VK_RETURN);
        return true;
    }
    // File > Open by the menu's keys, the file's name typed into the dialog.
    template <class Q> static bool OpenDrawing(Q& q, const std::string& drawing)
    {
        q.Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(q.Process().pid, 3000)) return false;
        Press(VK_DOWN);  // New, Open
        Press(VK_RETURN);
        HWND open = harness::WaitForDialog(q.Process());
        HWND name = open ? harness::FindChild(open, "Edit") : nullptr;
        if (!name) return false;
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(drawing.c_str()));
        return harness::ClickButton(open, "&Open");
    }
    // A section's plan, elevation and body near the point, from the ink added since the picture.
    template <class Q> static Drawn Measured(Q& q, const harness::Capture& before, POINT at)
    {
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
                // The body: the columns its outline runs down most of the way; the name's
                // letters are far shorter.
                d.body = d.plan;
                d.body.right = d.body.left;
                for (LONG x = d.plan.left; x < d.plan.right; ++x) {
                    LONG run = 0;
                    for (LONG y = d.plan.top; y < d.plan.bottom; ++y) run += added(x, y);
                    if (run * 10 < Height(d.plan) * 6) continue;
                    if (Width(d.body) == 0) d.body.left = x;
                    d.body.right = x + 1;
                }
                return Height(d.elevation) > 60 && Width(d.plan) > 10;
            },
            kSlowMs);
        return d;
    }

    // A section's plan pulled by the grip of its right end by the length (metres at ppm pixels a
    // metre; less than 0 pulls it in), measured again from the ink added since the picture.
    template <class Q>
    static Drawn PullRightEnd(Q& q, const harness::Capture& bare, const Drawn& s, double by,
                              double ppm)
    {
        planner::ClickAt(ToScreen(q, POINT {Centre(s.body).x, s.body.top + 3}));
        Sleep(300);
        const POINT grip =
            ToScreen(q, POINT {s.body.right - 9, s.body.top + LONG(0.43 * Height(s.body))});
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround(by * ppm)), grip.y});
        harness::PostKey(Win(q).Canvas(), VK_ESCAPE);
        Sleep(500);
        return Measured(q, bare, POINT {Centre(s.plan).x + LONG(by / 2 * ppm), Centre(s.plan).y});
    }

    // A point of the canvas (its client pixels) at fractions of the part the toolbox leaves
    // free.
    static POINT Free(DesignRun& q, double fx, double fy)
    {
        RECT canvas {}, box {};
        GetClientRect(q.Canvas(), &canvas);
        GetWindowRect(planner::Toolbox(q.Window()), &box);
        POINT edge {box.right, box.top};
        ScreenToClient(q.Canvas(), &edge);
        const LONG left = std::max<LONG>(edge.x, 0);
        return POINT {left + LONG((canvas.right - left) * fx), LONG(canvas.bottom * fy)};
    }

    // Company > Calculation in the language (the installation's "default" or "german" texts of
    // the menu and the dialog): the dialog, or null.
    static HWND OpenCalculation(DesignRun& q, const std::string& language)
    {
        const fs::path home = q.Home();
        auto menu = Texts(home / "res" / "draw" / "main.res");
        auto main = Texts(home / "dravik" / "res" / "main" / "zr.res");
        auto dialog = Texts(home / "dravik" / "res" / "main" / "popup" / "calc.res");
        const std::string company = menu["CompanyMenu"][language];
        const size_t amp = company.find('&');
        HWND calc = nullptr;
        for (int attempt = 0; attempt < 3 && !calc; ++attempt) {
            for (int i = 0; i < 3 && attempt > 0; ++i) Press(VK_ESCAPE);
            q.Focus();
            if (amp != std::string::npos && q.OpenMenu(company[amp + 1]) &&
                harness::HighlightMenuEntry(q.Window(), main["CalcPopupMenuItem"][language])) {
                Press(VK_RETURN);
                calc = WaitForShownPopup(q.Process().pid, dialog["Title"][language]);
            }
        }
        EXPECT_NE(calc, nullptr) << "the Company menu's calculation opened nothing";
        return calc;
    }

    // The calculation's rows in the language, the dialog closed again.
    static std::map<std::string, Row> Calculation(DesignRun& q, const std::string& language,
                                                  const std::string& shot,
                                                  std::string* copied = nullptr)
    {
        const fs::path home = q.Home();
        auto main = Texts(home / "dravik" / "res" / "main" / "zr.res");
        auto dialog = Texts(home / "dravik" / "res" / "main" / "popup" / "calc.res");
        HWND calc = OpenCalculation(q, language);
        if (!calc) return {};
        std::string text;
        WaitUntil(
            [&] {
                EmptyClipboardNow();
                POINT p {kColumnX[2] + 20, RowY(1)};
                HWND sheet = Quotation::Sheet(calc, 0);
                ClientToScreen(sheet, &p);
                planner::ClickAt(p, true);
                if (WaitForPopupMenu(q.Process().pid, 5000) &&
                    harness::HighlightMenuEntry(q.Window(), main["CopySheet"][language])) {
                    Press(VK_RETURN);
                    WaitUntil([&] { return !(text = Clipboard()).empty(); }, 5000);
                }
                return !text.empty();
            },
            kSlowMs);
        Shot(calc, shot);
        if (copied) *copied = text;
        shipped::CloseWith(calc, dialog["EndLabel"][language]);
        return Rows(text);
    }

    // At the first start: the list of the code chosen in the calculation's price-list dialog,
    // among the installed lists, each offered once; both dialogs closed again. Its prices by
    // article.
    static std::map<std::string, double> ChoosePriceList(DesignRun& q, const std::string& language,
                                                         const std::string& code,
                                                         const harness::Installed& installed)
    {
        const pricelists::PriceLists lists =
            pricelists::Read(installed.DataHome() + "\\pricelists.db",
                             kArtifacts / ("pricelists-" + language + ".txt"));
        EXPECT_EQ(lists.price.count(code), 1u) << "the installed pricelists.db holds no " << code;
        if (!lists.price.count(code) || !lists.label.count(code)) return {};
        const fs::path popups = fs::path(q.Home()) / "dravik" / "res" / "main" / "popup";
        auto calcTexts = Texts(popups / "calc.res"), listTexts = Texts(popups / "pricelist.res");
        HWND calc = OpenCalculation(q, language);
        if (!calc) return {};
        harness::MouseClickCentre(
            harness::VisibleWithText(calc, "Button", calcTexts["PricelistLabel"][language]));
        HWND dialog = WaitForShownPopup(q.Process().pid, listTexts["Title"][language]);
        EXPECT_NE(dialog, nullptr) << "the price-list dialog did not open";
        if (!dialog) return {};
        HWND box = nullptr;
        std::vector<std::string> offered;
        WaitUntil([&] {
            const std::vector<HWND> combos = harness::VisibleDescendants(dialog, "ComboBox");
            box = combos.empty() ? nullptr : combos[0];
            offered = box ? pricelists::ListTexts(box) : std::vector<std::string> {};
            return offered.size() > lists.label.size();
        });
        for (const auto& [listed, label] : lists.label)
            EXPECT_EQ(std::count(offered.begin(), offered.end(), label), 1) << label;
        const auto at = std::find(offered.begin(), offered.end(), lists.label.at(code));
        EXPECT_NE(at, offered.end()) << code << " is not offered";
        if (!box || at == offered.end()) return {};
        pricelists::ChooseByKeys(box, LRESULT(at - offered.begin()));
        EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), LRESULT(at - offered.begin()));
        KeepStill(dialog, (kArtifacts / ("pricelist-" + language + ".bmp")).string());
        EXPECT_TRUE(shipped::CloseWith(dialog, listTexts["OkLabel"][language]))
            << "the price-list dialog stayed";
        EXPECT_TRUE(shipped::CloseWith(calc, calcTexts["EndLabel"][language]))
            << "the calculation stayed";
        return lists.price.at(code);
    }
};

// The articles this scenario expects, with their amounts.
struct Expected {
    const char* key;
    int amount;
};

TEST_F(Q5GableAccE2E, GableAndTopAccessoriesArePlacedListedAndKeptInTheShippedProgram)
{
    harness::Installed installed(harness::Edition::Design, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    DesignRun q(installed);
    ASSERT_TRUE(q.Ready()) << "the installed Dravik Design did not start";
    ShowWindow(q.Window(), SW_MAXIMIZE);
    WaitUntil([&] { return IsZoomed(q.Window()) != 0; });
    planner::Still(q.Window());
    q.Focus();
    const std::string home = q.Home();
    const Catalogue catalogue(home);
    // The first start: the list SE27 chosen among the installed ones.
    const std::map<std::string, double> prices = ChoosePriceList(q, "default", "SE27", installed);
    ASSERT_FALSE(prices.empty());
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
    Shot(q.Canvas(), "sections");

    ASSERT_TRUE(ShowPage(q, "Q5 Gable accessories"));
    const std::vector<std::string> wanted = {info("Bracket"), info("TerminalFitting"),
                                             info("Topdeco"), info("TopdecoLight")};
    std::map<std::string, POINT> page = FindEntries(q, wanted);
    for (const std::string& w : wanted) ASSERT_EQ(page.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Window()), "gable-page");

    // Two brackets let go at one place on A's left gable, the pointer inside the section.
    auto along = [](const RECT& e, double fx, double fy) {
        return POINT {LONG(e.left + fx * Width(e)), LONG(e.top + fy * Height(e))};
    };
    const POINT bracketAt = along(a.elevation, 0.12, 0.45);
    Drop(q, page[info("Bracket")], ToScreen(q, bracketAt));
    Drop(q, page[info("Bracket")], ToScreen(q, bracketAt));
    Shot(q.Canvas(), "two-brackets");
    // A fitting on A's right gable, one on B's left gable at that height.
    Drop(q, page[info("TerminalFitting")], ToScreen(q, along(a.elevation, 0.7, 0.25)));
    const POINT bLeft {LONG(b.elevation.left + 0.12 * Width(b.elevation)),
                       along(a.elevation, 0.7, 0.25).y};
    Drop(q, page[info("TerminalFitting")], ToScreen(q, bLeft));
    Shot(q.Canvas(), "fittings-apart");

    // B taken by its plan, not chosen before (a chosen section's press takes its nearer end),
    // and moved against A's right end.
    harness::PostKey(q.Canvas(), VK_ESCAPE);
    planner::ClickAt(ToScreen(q, Free(q, 0.9, 0.9)));
    const POINT grip = Centre(b.plan);
    planner::DragFromTo(ToScreen(q, grip),
                        ToScreen(q, POINT {grip.x - (b.plan.left - a.plan.right) - 3, grip.y}));
    harness::PostKey(q.Canvas(), VK_ESCAPE);
    Sleep(1000);
    Shot(q.Canvas(), "sections-joined");

    // A top decoration on A's left top corner, a lamp on its end.
    const double ppm = Height(a.plan) / 0.383;
    const POINT corner {a.plan.left + 2, (a.plan.top + a.plan.bottom) / 2};
    Drop(q, page[info("Topdeco")], ToScreen(q, corner));
    Drop(q, page[info("TopdecoLight")],
         ToScreen(q, POINT {corner.x, corner.y + LONG(0.205 * ppm)}));
    Shot(q.Canvas(), "top-decoration-lamp");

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
    Shot(q.Canvas(), "wall-piece");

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
        ASSERT_EQ(prices.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(prices.at(article), 0) << copied;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, prices.at(article)) << copied;
        EXPECT_NEAR(rows.at(article).total, e.amount * prices.at(article), 0.005);
    }
    // The lit decoration replaces the plain one.
    EXPECT_EQ(rows.count(catalogue.article.at("Q5 TopdecoChrome41")), 0u) << copied;

    // Saved (beside the temporary files, not in the installation), ended and started again with
    // the drawing by the same user: the same list at the list kept, the lamp still on its
    // decoration (listed as the lit one).
    const std::string drawing = fs::temp_directory_path().string() + "\\q5gableacc.zr";
    ASSERT_TRUE(q.SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Process(), q.Window()), 0u);
    const ReopenCopy kept(drawing, "q5gableacc-reopened.zr");
    fs::remove(drawing);
    DesignRun again(installed, {kept.Path()});
    ASSERT_TRUE(again.Ready());
    ASSERT_TRUE(planner::TakesInput(again.Window())) << "the reopened program takes no input";
    Shot(again.Canvas(), "reopened");
    EXPECT_EQ(Listed(Calculation(again, "default", "reopened-calculation")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Process(), again.Window()), 0u);
}

// Dark ink the second picture has and the first has not, in groups, inside the area.
std::vector<RECT> AddedInk(const harness::Capture& before, const harness::Capture& after, RECT area)
{
    return Groups(after, area, 3,
                  [&](int x, int y) { return Dark(after.At(x, y)) && !Dark(before.At(x, y)); });
}
// Pixels the second picture shows otherwise than the first, in groups, inside the area.
std::vector<RECT> Changed(const harness::Capture& before, const harness::Capture& after, RECT area)
{
    return Groups(after, area, 3, [&](int x, int y) {
        return (after.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF);
    });
}
size_t InkCount(const harness::Capture& before, const harness::Capture& after, RECT area)
{
    size_t n = 0;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, after.height); ++y)
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, after.width); ++x)
            n += Dark(after.At(x, y)) && !Dark(before.At(x, y));
    return n;
}
// The middle column of the ink the second picture adds inside the area, relative to the column
// x; 0 when none.
double InkSide(const harness::Capture& before, const harness::Capture& after, RECT area, LONG x)
{
    double sum = 0;
    size_t n = 0;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, after.height); ++y)
        for (int c = std::max<int>(area.left, 0); c < std::min<int>(area.right, after.width); ++c)
            if (Dark(after.At(c, y)) && !Dark(before.At(c, y))) sum += c, ++n;
    return n ? sum / double(n) - x : 0;
}

// Where an accessory's picture (the group) takes the pointer: inside the box it is picked by,
// the upper half of its frame, in the middle.
POINT PickPoint(const RECT& group)
{
    return POINT {Centre(group).x, group.top + Height(group) / 4};
}

// The shipped program's calculation (its picture and copied rows kept under the shot's name):
// each of the keys' starts listed once in all at its price of the list, none at zero; nothing of
// the starts not to be listed is.
void ListedOnceAtPrice(shipped::Run& run, const Catalogue& catalogue,
                       const std::map<std::string, double>& prices,
                       const std::vector<std::string>& starts, const std::string& shot,
                       const std::vector<std::string>& notListed = {})
{
    std::string copied;
    HWND calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, Quotation::Sheet(calc, 0));
            return !Rows(copied).empty();
        },
        kSlowMs);
    KeepStill(calc, (kArtifacts / (shot + ".bmp")).string());
    ASSERT_TRUE(shipped::CloseWith(calc, "Close"));
    std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << copied;
    const std::map<std::string, Row> rows = Rows(copied);
    ASSERT_FALSE(rows.empty()) << "the calculation listed nothing";
    for (const std::string& start : starts) {
        SCOPED_TRACE(start);
        int listed = 0;
        for (const auto& [key, article] : catalogue.article) {
            if (key.rfind(start, 0) != 0 || !rows.count(article)) continue;
            listed += rows.at(article).amount;
            ASSERT_EQ(prices.count(article), 1u) << article << " is not in the chosen list";
            EXPECT_GT(rows.at(article).unit, 0) << copied;
            EXPECT_DOUBLE_EQ(rows.at(article).unit, prices.at(article)) << copied;
        }
        EXPECT_EQ(listed, 1) << copied;
    }
    for (const std::string& start : notListed)
        for (const auto& [key, article] : catalogue.article)
            EXPECT_TRUE(key.rfind(start, 0) != 0 || !rows.count(article)) << key << " is listed\n"
                                                                          << copied;
}

// Dravik Design as a new user meets it (installed as ./run installs it, the flag dialog answered
// in English, the list SE27 chosen in the calculation's price-list dialog): a section of 38 cm
// and one of 25 cm from the Shelves page; from the gable accessory page's group of the gable
// accessories a gable shelf taken across the first section's left gable, drawn on the pointer's
// side each time, let go outside, where it hangs with its rim beside the section's plan; a
// second one lower on that gable; one let go on the shallow section's gable, which refuses it;
// a CD shelf and a laundry basket outside the right gable, a towel rail and a basket in the bay;
// the laundry basket's bag turned off by its context menu's "With bag" (its check mark gone),
// Ctrl+Z on again and the menu off again; saved, a new drawing, the saved one opened: the bag
// still off. The calculation lists each at its SE27 price, two gable shelves.
TEST_F(Q5GableAccE2E, GableShelvesAndBasketsHangInDravikDesignAtTheChosenListsPrices)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "design-pricelist.bmp"))
        << "the list SE27 was not chosen in the calculation's price-list dialog";
    const Catalogue catalogue(installed.Home());
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "System > Q5 shelving > Q5 Shelves showed no Section entry";
    const POINT sectionEntry = run.Entry("Section");
    // Points of the canvas (its pixels) right of the widest page.
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    const POINT d38 = run.Entry("38 cm"), d25 = run.Entry("25 cm");
    ASSERT_GE(d38.x, 0) << "the Shelves page offers no depth of 38 cm";
    ASSERT_GE(d25.x, 0) << "the Shelves page offers no depth of 25 cm";
    planner::ClickAt(d38);
    Sleep(500);
    const Drawn a = DropSection(run, sectionEntry, at(0.2, 0.18));
    ASSERT_GT(Height(a.elevation), 60) << "no elevation of the 38 cm section";
    planner::ClickAt(d25);
    Sleep(500);
    const Drawn b = DropSection(run, sectionEntry, at(0.6, 0.18));
    ASSERT_GT(Height(b.elevation), 60) << "no elevation of the 25 cm section";

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, label("GableShelf")))
        << "the gable accessory page shows no group of the gable accessories";
    const char* const kinds[] = {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableBasket",
                                 "GableLaundryBasket"};
    std::map<std::string, POINT> entry;
    for (const char* kind : kinds) {
        entry[kind] = run.Entry(label(kind));
        ASSERT_GE(entry[kind].x, 0) << "the gable accessory page shows no " << label(kind);
    }
    Shot(run.Toolbox(), "design-gable-page");

    // The pointer brought to a point of the canvas and rested there: the canvas then.
    auto rest = [&](POINT p) {
        const POINT s = ToScreen(run, p);
        planner::PointTo(s.x + 12, s.y + 3);
        planner::PointTo(s.x + 4, s.y + 1);
        planner::PointTo(s.x, s.y);
        Sleep(800);
        return Canvas(run);
    };
    auto along = [](const RECT& e, double fy) { return LONG(e.top + fy * Height(e)); };
    // Across the left gable (drawn as a ladder half as wide as the plan is deep): the pointer in
    // the bay, then outside left of it, let go there.
    const LONG gx = a.elevation.left + Height(a.plan) / 4, gy = along(a.elevation, 0.35);
    const LONG bay = Centre(a.elevation).x;
    const RECT near {gx - 90, gy - 80, gx + 90, gy + 80};
    const harness::Capture clear = Canvas(run);
    planner::ClickAt(entry["GableShelf"]);
    const harness::Capture inside = rest(POINT {bay, gy});
    const harness::Capture outside = rest(POINT {a.elevation.left - 25, gy});
    Shot(run.Canvas(), "design-shelf-outside");
    const double right = InkSide(clear, inside, near, gx), left = InkSide(clear, outside, near, gx);
    EXPECT_GT(right, 4) << "the shelf is not drawn on the pointer's side, in the bay";
    EXPECT_LT(left, -4) << "the shelf is not drawn on the pointer's side, outside";
    planner::ClickAt(ToScreen(run, POINT {a.elevation.left - 25, gy}));
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // Its rim: ink left of the section's plan body, at its left end, once the plan is drawn again.
    ASSERT_GT(Width(a.body), 10) << "no body of the 38 cm section in the plan";
    const RECT rimArea {a.body.left - 40, a.body.top - 4, a.body.left - 1, a.body.bottom + 4};
    EXPECT_TRUE(WaitUntil([&] { return InkCount(clear, Canvas(run), rimArea) > 10; }, kSlowMs))
        << "no rim of the shelf beside the plan";
    Shot(run.Canvas(), "design-shelf-hung");
    // A second one lower on that line.
    Drop(run, entry["GableShelf"],
         ToScreen(run, POINT {a.elevation.left - 25, along(a.elevation, 0.7)}));
    // The shallow section refuses it: nothing new about its left gable.
    const RECT shallow {b.elevation.left - 90, b.elevation.top - 10, b.elevation.left + 90,
                        b.elevation.bottom + 10};
    const harness::Capture beforeShallow = Canvas(run);
    Drop(run, entry["GableShelf"],
         ToScreen(run, POINT {b.elevation.left - 25, along(b.elevation, 0.35)}));
    EXPECT_EQ(InkCount(beforeShallow, Canvas(run), shallow), 0u)
        << "the 25 cm section took a gable shelf";
    // A CD shelf and the laundry basket outside the right gable, a towel rail and a basket in
    // the bay.
    const LONG rx = a.elevation.right + 25;
    Drop(run, entry["GableCDShelf"], ToScreen(run, POINT {rx, along(a.elevation, 0.15)}));
    Drop(run, entry["GableTowelShelf"], ToScreen(run, POINT {bay, along(a.elevation, 0.2)}));
    Drop(run, entry["GableBasket"], ToScreen(run, POINT {bay, along(a.elevation, 0.55)}));
    const harness::Capture beforeBasket = Canvas(run);
    Drop(run, entry["GableLaundryBasket"], ToScreen(run, POINT {rx, along(a.elevation, 0.55)}));
    const harness::Capture withBag = Canvas(run);
    Shot(run.Canvas(), "design-all-hung");
    const RECT beside {a.elevation.right - Height(a.plan), a.elevation.top,
                       a.elevation.right + 4 * Height(a.plan), a.elevation.bottom + 4};
    std::vector<RECT> basket = AddedInk(beforeBasket, withBag, beside);
    ASSERT_FALSE(basket.empty()) << "no laundry basket beside the right gable";
    std::sort(basket.begin(), basket.end(), [](const RECT& x, const RECT& y) {
        return Width(x) * Height(x) > Width(y) * Height(y);
    });
    // Its context menu.
    const POINT wire = PickPoint(basket[0]);
    std::string offered;
    auto bagItem = [&](harness::SpiedMenuItem* item) {
        offered = "no menu";
        HWND popup = nullptr;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            planner::ClickAt(ToScreen(run, wire));
            planner::ClickAt(ToScreen(run, wire), true);
            popup = WaitForPopupMenu(run.Process().pid, 3000);
        }
        harness::Spied shown;
        return popup && WaitUntil([&] {
                   if (!harness::Spy(run.Window(), &shown)) return false;
                   offered = ::testing::PrintToString(harness::MenuTexts(shown.popup));
                   for (const harness::SpiedMenuItem& i : shown.popup)
                       if (i.text == "With bag") return *item = i, true;
                   return false;
               });
    };
    auto chooseBag = [&] {
        ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "With bag"));
        Press(VK_RETURN);
        Sleep(800);
    };
    harness::SpiedMenuItem bag;
    ASSERT_TRUE(bagItem(&bag)) << "no With bag in the laundry basket's context menu";
    EXPECT_TRUE(bag.checked) << "a new laundry basket has no bag";
    chooseBag();
    const harness::Capture noBag = Canvas(run);
    EXPECT_NE(InkCount(noBag, withBag, basket[0]) + InkCount(withBag, noBag, basket[0]), 0u)
        << "the basket looks the same without its bag";
    ASSERT_TRUE(bagItem(&bag));
    EXPECT_FALSE(bag.checked) << "the bag is still on";
    harness::SaveShot(
        harness::CaptureWhen(run.Window(),
                             [](const harness::Capture& c) { return c.DistinctColours() > 3; }),
        (kArtifacts / "design-bag-menu.bmp").string());
    Press(VK_ESCAPE);
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(800);
    Shot(run.Canvas(), "design-bag-undone");
    ASSERT_TRUE(bagItem(&bag)) << offered;
    EXPECT_TRUE(bag.checked) << "Ctrl+Z did not give the bag back";
    chooseBag();
    ASSERT_TRUE(bagItem(&bag));
    EXPECT_FALSE(bag.checked);
    Press(VK_ESCAPE);
    Shot(run.Canvas(), "design-bag-off");

    // Drawers from the shelf accessory page, low in the 46 cm bay: a 27 cm drawer is refused
    // there, a T2 drawer takes the bay; a double click pulls it out and the plan shows it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, label("DrawerH18")))
        << "System > Q5 shelving > Q5 Shelf accessories showed no drawer";
    for (const char* kind : {"DrawerH18", "Drawer2H36", "DrawerH18C2", "Drawer2H36C2",
                             "CDContainer", "DrawerT2C1H18", "FilingAcc"}) {
        entry[kind] = run.Entry(label(kind));
        EXPECT_GE(entry[kind].x, 0) << "the shelf accessory page shows no " << label(kind);
    }
    Shot(run.Toolbox(), "design-shelfacc-page");
    const POINT low = ToScreen(run, POINT {bay, along(a.elevation, 0.93)});
    const RECT inBay {a.elevation.left, along(a.elevation, 0.6), a.elevation.right + Height(a.plan),
                      a.elevation.bottom + 4};
    const harness::Capture beforeDrawer = Canvas(run);
    Drop(run, entry["DrawerH18"], low);
    EXPECT_EQ(InkCount(beforeDrawer, Canvas(run), inBay), 0u) << "a 27 cm drawer took the bay";
    Drop(run, entry["DrawerT2C1H18"], low);
    EXPECT_TRUE(
        WaitUntil([&] { return InkCount(beforeDrawer, Canvas(run), inBay) > 100; }, kSlowMs))
        << "the T2 drawer did not go into the 46 cm bay";
    Shot(run.Canvas(), "design-drawer-in");
    const std::vector<RECT> drawn = AddedInk(beforeDrawer, Canvas(run), inBay);
    ASSERT_FALSE(drawn.empty());
    const RECT planArea {a.plan.left - 10, a.plan.top - 4 * Height(a.plan), a.plan.right + 10,
                         a.plan.bottom + 4 * Height(a.plan)};
    const harness::Capture closedPlan = Canvas(run);
    const POINT front = ToScreen(run, PickPoint(drawn[0]));
    for (int attempt = 0; attempt < 3; ++attempt) {
        run.Focus();
        harness::MouseClickAt(front.x, front.y);
        harness::MouseClickAt(front.x, front.y);
        if (WaitUntil([&] { return InkCount(closedPlan, Canvas(run), planArea) > 20; }, 5000))
            break;
    }
    EXPECT_GT(InkCount(closedPlan, Canvas(run), planArea), 20u)
        << "the plan does not show the pulled-out drawer";
    Shot(run.Canvas(), "design-drawer-out");
    // A wire basket higher up in the same bay: it takes the bay's width.
    entry["WireBasket"] = run.Entry(label("WireBasket"));
    ASSERT_GE(entry["WireBasket"].x, 0) << "the shelf accessory page shows no wire basket";
    const harness::Capture beforeWire = Canvas(run);
    const RECT upper {a.elevation.left, along(a.elevation, 0.3), a.elevation.right + Height(a.plan),
                      along(a.elevation, 0.8)};
    Drop(run, entry["WireBasket"], ToScreen(run, POINT {bay, along(a.elevation, 0.6)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(beforeWire, Canvas(run), upper) > 100; }, kSlowMs))
        << "the wire basket did not go into the 46 cm bay";
    Shot(run.Canvas(), "design-wirebasket-in");

    // A section 60 cm deep from the Shelves page, a top decoration on its left top corner (62 cm
    // long there) and a lamp hung on the decoration's end: listed as the lit one of 62 cm.
    {
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
        const POINT d60 = run.Entry("60 cm");
        ASSERT_GE(d60.x, 0) << "the Shelves page offers no depth of 60 cm";
        planner::ClickAt(d60);
        planner::Answers(run.Window());
        const Drawn deep = DropSection(run, run.Entry("Section"), at(0.85, 0.18));
        ASSERT_GT(Height(deep.elevation), 60) << "no elevation of the 60 cm section";
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, label("Topdeco")))
            << "the gable accessory page shows no top decoration";
        const POINT strip = run.Entry(label("Topdeco")), lamp = run.Entry(label("TopdecoLight"));
        ASSERT_GE(lamp.x, 0) << "the gable accessory page shows no " << label("TopdecoLight");
        const double ppm = Height(deep.plan) / 0.6;
        const POINT corner {deep.plan.left + 2, (deep.plan.top + deep.plan.bottom) / 2};
        const POINT end {corner.x, corner.y + LONG(0.31 * ppm)};
        const RECT around {corner.x - 30, corner.y - LONG(0.4 * ppm), corner.x + 30, end.y + 30};
        const harness::Capture bare = Canvas(run);
        Drop(run, strip, ToScreen(run, corner));
        if (!WaitUntil([&] { return InkCount(bare, Canvas(run), around) > 20; }, kSlowMs)) {
            Shot(run.Window(), "design-deep-decoration-missing");
            ADD_FAILURE() << "no top decoration on the 60 cm section; shown: "
                          << harness::Seen(run.Process().pid);
        }
        const harness::Capture laid = Canvas(run);
        Drop(run, lamp, ToScreen(run, end));
        if (!WaitUntil([&] { return InkCount(laid, Canvas(run), around) > 0; }, kSlowMs)) {
            Shot(run.Window(), "design-deep-lamp-missing");
            ADD_FAILURE() << "no lamp on the 62 cm top decoration; shown: "
                          << harness::Seen(run.Process().pid);
        }
        Shot(run.Canvas(), "design-deep-decoration-lamp");
    }

    // Saved, a new drawing, the saved one opened: the bag still off.
    const std::string drawing = (kArtifacts / "design-gableacc.zr").string();
    fs::remove(drawing);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), drawing));
    ASSERT_TRUE(NewDrawing(run));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(clear, Canvas(run), beside) == 0; }))
        << "the new drawing still shows the section";
    ASSERT_TRUE(OpenDrawing(run, drawing)) << "File > Open showed no dialog";
    EXPECT_TRUE(WaitUntil([&] { return InkCount(clear, Canvas(run), basket[0]) > 0; }, kSlowMs))
        << "the opened drawing shows no laundry basket";
    planner::Answers(run.Window());
    Shot(run.Canvas(), "design-reopened");
    ASSERT_TRUE(bagItem(&bag));
    EXPECT_FALSE(bag.checked) << "the opened drawing's basket has its bag again";
    Press(VK_ESCAPE);

    // The calculation: each at its SE27 price, none zero; two gable shelves.
    std::string copied;
    {
        HWND calc = shipped::OpenCalculation(run);
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        WaitUntil(
            [&] {
                copied = shipped::CopyRows(run, Quotation::Sheet(calc, 0));
                return !Rows(copied).empty();
            },
            kSlowMs);
        Shot(calc, "design-calculation");
        ASSERT_TRUE(shipped::CloseWith(calc, "Close"));
    }
    const std::map<std::string, Row> rows = Rows(copied);
    const Expected expected[] = {
        {"Q5 GableShelfChrome", 2},         {"Q5 GableCDShelfChrome", 1},
        {"Q5 GableTowelShelfChrome", 1},    {"Q5 GableBasketChrome", 1},
        {"Q5 GableLaundryBasketChrome", 1}, {"Q5 DrawerT2C1H18W46Chrome", 1},
        {"Q5 WireBasketW46Chrome", 1},      {"Q5 TopdecoLightChrome62", 1}};
    // The lit decoration replaces the plain one.
    EXPECT_EQ(rows.count(catalogue.article.at("Q5 TopdecoChrome62")), 0u) << copied;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        ASSERT_EQ(catalogue.article.count(e.key), 1u);
        const std::string article = catalogue.article.at(e.key);
        ASSERT_EQ(rows.count(article), 1u) << copied;
        EXPECT_EQ(rows.at(article).amount, e.amount) << copied;
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(rows.at(article).unit, 0) << copied;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, se27.at(article)) << copied;
        EXPECT_NEAR(rows.at(article).total, e.amount * se27.at(article), 0.005);
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The full edition as its user renders the top lamps' light, for the main and the compact series:
// a section from the series' page, a top decoration on its left top corner (the compact one with
// a wire shelf in its elevation, exported then as VRML, whose world assimp reads, by way of its
// X3D form, at the section's size with its bar); from the standard page a box on the floor in front
// of the section and a camera in front of both aimed at the section, its render setup opened by a
// double click on the camera's body; a photo rendered; a lamp hung on the decoration and the photo
// rendered again. ImageMagick finds the lamp's light: an area of the second picture brighter than
// the first, the picture's far corners not. Pictures go to artifacts/q5gableacc. A group of its
// own: its renders take a while.
struct LampSeries {
    const char* name;   // the pictures' names start with it
    const char* texts;  // the series' folder under dravik/res
    std::vector<std::string> sectionPage, decorationPage;
    const char *section, *decoration, *lamp;  // classes of the entries
    double depth;                             // the section's, drawn upright in the plan
    double lampAlong;  // how far from where the decoration was let go its lamp is let go
    double width = 0, height = 0;  // the section's outer size, for its world; 0: none exported
    const char* shelf = nullptr;   // a shelf on the section's page hung in its elevation
};

class Q5LampRenderE2E : public Q5GableAccE2E {
protected:
    static void RenderTopLamp(const LampSeries& series);
    // The plan as a VRML world, read by assimp in its X3D form (world_bounds_check.py): the
    // section's width, depth and gable height with the bar on it.
    static void ExportWorld(shipped::Run& run, const LampSeries& series)
    {
        const fs::path world = kArtifacts / (std::string(series.name) + ".wrl");
        ASSERT_TRUE(shipped::ExportVrml(
            run, world, kArtifacts / (std::string(series.name) + "-vrml-export.bmp")));
        char sizes[80];
        std::snprintf(sizes, sizeof sizes, " %.4f %.4f %.4f", series.width, series.depth,
                      series.height);
        const std::string checked = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/world_bounds_check.py") +
                " " + unixrun::UnixPath(world) + sizes,
            kArtifacts / (std::string(series.name) + "-world-check.txt"), 120000);
        EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    }
};

TEST_F(Q5LampRenderE2E, TheFullEditionsRenderShowsTheTopLampsLight)
{
    RenderTopLamp({"full",
                   "q5",
                   {"Q5 shelving", "Q5 Shelves"},
                   {"Q5 shelving", "Q5 Gable accessories"},
                   "Q5Shelf",
                   "Topdeco",
                   "TopdecoLight",
                   0.383,
                   0.205});
}

TEST_F(Q5LampRenderE2E, TheFullEditionsRenderShowsTheCompactArmLampsLight)
{
    const std::vector<std::string> page {"Product range", "Tiskel compact shelving"};
    RenderTopLamp({"compact", "tiskel", page, page, "TiskelUpright", "Topdeco", "TopdecoLight2",
                   0.187, 0, 0.46 + 0.021, 2.08, "WireShelf"});
}

void Q5LampRenderE2E::RenderTopLamp(const LampSeries& series)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / series.texts / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };
    const std::string name = series.name;

    ASSERT_TRUE(run.ShowPage(series.sectionPage, label(series.section)))
        << "the series' page showed no Section entry";
    const POINT sectionEntry = run.Entry(label(series.section));
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    // At the drawing's own scale: the camera then finds room far enough away to see the tops.
    const Drawn a = DropSection(run, sectionEntry, at(0.3, 0.12));
    ASSERT_GT(Height(a.elevation), 60) << "no elevation of the section";
    ASSERT_TRUE(run.ShowPage(series.decorationPage, label(series.decoration)))
        << "the page shows no top decoration";
    const POINT decoEntry = run.Entry(label(series.decoration)),
                lampEntry = run.Entry(label(series.lamp));
    ASSERT_GE(decoEntry.x, 0);
    ASSERT_GE(lampEntry.x, 0) << "the page shows no " << label(series.lamp);
    const double ppm = Height(a.plan) / series.depth;
    const POINT corner {a.plan.left + 2, (a.plan.top + a.plan.bottom) / 2};
    Drop(run, decoEntry, ToScreen(run, corner));
    Shot(run.Canvas(), name + "-decoration");
    if (series.shelf) {
        // A shelf let go halfway up the section's elevation fits itself between its gables.
        const POINT shelfEntry = run.Entry(label(series.shelf));
        ASSERT_GE(shelfEntry.x, 0) << "the page shows no " << label(series.shelf);
        Drop(run, shelfEntry, ToScreen(run, Centre(a.elevation)));
        Shot(run.Canvas(), name + "-shelf");
    }
    if (series.width > 0) {
        ASSERT_NO_FATAL_FAILURE(ExportWorld(run, series));
    }

    // The camera in front of the section and right of it, clear of its elevation, some seven
    // metres away, aimed at the section's middle.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"))
        << "System > Standard shows no Camera: no 3D section on the standard page";
    const POINT cameraEntry = run.Entry("Camera"), boxEntry = run.Entry("Box");
    ASSERT_GE(cameraEntry.x, 0);
    ASSERT_GE(boxEntry.x, 0) << "the 3D section offers no Box";
    // A box on the floor in front of the left gable, where the lamp's light falls.
    Drop(run, boxEntry, ToScreen(run, POINT {a.plan.left, a.plan.bottom + LONG(0.5 * ppm)}));
    const POINT middle = ToScreen(run, Centre(a.plan));
    const POINT camera {middle.x + LONG(2.5 * ppm),
                        std::max(ToScreen(run, POINT {0, a.elevation.bottom}).y + LONG(0.5 * ppm),
                                 middle.y + LONG(6.5 * ppm))};
    shipped::AimCamera(run, cameraEntry, camera, middle);
    Shot(run.Window(), name + "-camera");

    // The render setup of a double click on the camera's body.
    HWND setup = nullptr;
    auto openSetup = [&] {
        setup = shipped::OpenRenderSetup(run, camera, middle);
        return setup != nullptr;
    };
    if (!openSetup()) Shot(run.Window(), name + "-no-setup");
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";

    // A photo: its picture once it shows more than a colour or two.
    auto photo = [&](const std::string& name) {
        std::string why;
        HWND picture = shipped::Render(run, setup, "Photo", &why);
        EXPECT_NE(picture, nullptr) << "no photo render: " << why;
        HWND canvas = picture ? harness::FindChild(picture, "zr-render") : nullptr;
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return fs::path();
        harness::Capture shot;
        WaitUntil(
            [&] {
                shot = harness::CaptureWindow(canvas);
                return shot.DistinctColours() > 8;
            },
            60000);
        Shot(canvas, name + "-window");
        // The picture itself saved from its window's menu.
        const fs::path file = kArtifacts / (name + ".bmp");
        fs::remove(file);
        EXPECT_TRUE(ChooseUngreyedEntry(run.Process().pid, picture, 'P', "&Save as...", 120000));
        SaveInDialog(run.Process().pid, harness::ToWinPath(file.string()));
        EXPECT_TRUE(WaitForWrittenFile(file)) << "the render not saved";
        PostMessageA(picture, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(picture); });
        return file;
    };
    const fs::path without = photo(name + "-render-without-lamp");
    ASSERT_FALSE(without.empty());
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // The lamp on the decoration's middle, and the photo again.
    ASSERT_TRUE(run.ShowPage(series.decorationPage, label(series.lamp)));
    // The camera preview the render left open dragged out of the way first, as the user does: in
    // front of the plan it takes the drop.
    const POINT lampAt = ToScreen(run, POINT {corner.x, corner.y + LONG(series.lampAlong * ppm)});
    ASSERT_TRUE(planner::DragPopupsOffPoints(run.Process().pid, {lampAt, camera}));
    Drop(run, run.Entry(label(series.lamp)), lampAt);
    Shot(run.Canvas(), name + "-lamp");
    setup = nullptr;
    ASSERT_TRUE(openSetup()) << "the render setup did not open again";
    const fs::path with = photo(name + "-render-with-lamp");
    ASSERT_FALSE(with.empty());
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5lamps_render_check.py") +
            " " + unixrun::UnixPath(with) + " " + unixrun::UnixPath(without),
        kArtifacts / (name + "-render-check.txt"), 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// A group of its own: the page's German tips are each waited for.
class Q5GableAccGermanE2E : public Q5GableAccE2E { };

TEST_F(Q5GableAccGermanE2E, TheGablePageAndTheListSpeakGerman)
{
    // A new user of the installation whose preferences say German.
    harness::Installed installed(harness::Edition::Design, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    fs::create_directories(installed.UserDataDir());
    std::ofstream(installed.UserDataDir() + "\\pref.dat", std::ios::binary)
        << Record("ZR", "Language", "german") << "\r\n";
    DesignRun q(installed);
    ASSERT_TRUE(q.Ready()) << "the installed Dravik Design did not start";
    ShowWindow(q.Window(), SW_MAXIMIZE);
    WaitUntil([&] { return IsZoomed(q.Window()) != 0; });
    planner::Still(q.Window());
    q.Focus();
    const std::string home = q.Home();
    const Catalogue catalogue(home);
    // The first start: the list DE27 chosen in the German dialogs.
    const std::map<std::string, double> prices = ChoosePriceList(q, "german", "DE27", installed);
    ASSERT_FALSE(prices.empty());
    auto texts = Texts(fs::path(home) / "dravik" / "res" / "q5" / "zr.res");
    auto info = [&](const char* cls) { return texts[std::string(cls) + "Info"]["german"]; };
    auto gable =
        Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "gableacc" / "zr.res");
    auto shelvesPage =
        Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "shelves" / "zr.res");
    ASSERT_TRUE(ShowPage(q, shelvesPage["DravikQ5Shelves"]["german"]));
    std::map<std::string, POINT> shelves =
        FindEntries(q, {info("Q5Shelf"), info("WoodShelfC2"), info("WoodShelfC6")});
    ASSERT_EQ(shelves.count(info("Q5Shelf")), 1u);
    EXPECT_EQ(shelves.count(info("WoodShelfC2")), 1u)
        << "no entry with tip " << info("WoodShelfC2");
    EXPECT_EQ(shelves.count(info("WoodShelfC6")), 1u)
        << "no entry with tip " << info("WoodShelfC6");
    Shot(planner::Toolbox(q.Window()), "shelves-page-german");
    ZoomTo(ToScreen(q, Free(q, 0.02, 0.02)), ToScreen(q, Free(q, 0.6, 0.6)));
    const Drawn s = DropSection(q, shelves[info("Q5Shelf")], Free(q, 0.3, 0.2));
    ASSERT_GT(Height(s.elevation), 60);
    ASSERT_TRUE(ShowPage(q, gable["DravikQ5GableAcc"]["german"]));
    const std::vector<std::string> wanted = {
        info("Bracket"),         info("BracketW35"),  info("TerminalFitting"),
        info("WireSupport"),     info("Topdeco"),     info("TopdecoLight"),
        info("TopdecoLight2"),   info("GableShelf"),  info("GableCDShelf"),
        info("GableTowelShelf"), info("GableBasket"), info("GableLaundryBasket"),
        info("GableHandle"),     info("OrdnerBox"),   info("SpiceShelf")};
    std::map<std::string, POINT> page = FindEntries(q, wanted);
    for (const std::string& w : wanted) EXPECT_EQ(page.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Window()), "gable-page-german");
    ASSERT_EQ(page.count(info("BracketW35")), 1u);
    Drop(q, page[info("BracketW35")],
         ToScreen(q, POINT {LONG(s.elevation.left + 0.12 * Width(s.elevation)),
                            LONG(s.elevation.top + 0.5 * Height(s.elevation))}));
    Shot(q.Canvas(), "bracket-german");
    // A top decoration on the section's left top corner, a lamp on its middle.
    const double ppm = Height(s.plan) / 0.383;
    const POINT corner {s.plan.left + 2, (s.plan.top + s.plan.bottom) / 2};
    Drop(q, page[info("Topdeco")], ToScreen(q, corner));
    Drop(q, page[info("TopdecoLight")],
         ToScreen(q, POINT {corner.x, corner.y + LONG(0.205 * ppm)}));
    Shot(q.Canvas(), "top-decoration-lamp-german");
    // A laundry basket outside the right gable: its context menu's German bag entry, checked.
    ASSERT_EQ(page.count(info("GableLaundryBasket")), 1u);
    const harness::Capture beforeBasket = Canvas(q);
    Drop(q, page[info("GableLaundryBasket")],
         ToScreen(
             q, POINT {s.elevation.right + 25, LONG(s.elevation.top + 0.6 * Height(s.elevation))}));
    const harness::Capture withBasket = Canvas(q);
    Shot(q.Canvas(), "laundry-basket-german");
    std::vector<RECT> basket =
        AddedInk(beforeBasket, withBasket,
                 RECT {s.elevation.right - Height(s.plan), s.elevation.top,
                       s.elevation.right + 4 * Height(s.plan), s.elevation.bottom + 4});
    ASSERT_FALSE(basket.empty()) << "no laundry basket beside the right gable";
    for (const RECT& g : basket)
        if (Width(g) * Height(g) > Width(basket[0]) * Height(basket[0])) basket[0] = g;
    const POINT wire = PickPoint(basket[0]);
    const std::string withBag =
        Texts(fs::path(home) / "dravik" / "res" / "main" / "zr.res")["HasBagMenuItem"]["german"];
    ASSERT_FALSE(withBag.empty());
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
        planner::ClickAt(ToScreen(q, wire));
        planner::ClickAt(ToScreen(q, wire), true);
        popup = WaitForPopupMenu(q.Process().pid, 3000);
    }
    harness::Spied shown;
    harness::SpiedMenuItem bag;
    EXPECT_TRUE(popup && WaitUntil([&] {
                    if (!harness::Spy(q.Window(), &shown)) return false;
                    for (const harness::SpiedMenuItem& i : shown.popup)
                        if (i.text == withBag) return bag = i, true;
                    return false;
                }))
        << "no " << withBag << " in the laundry basket's German context menu: "
        << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    EXPECT_TRUE(bag.checked);
    harness::SaveShot(
        harness::CaptureWhen(q.Window(),
                             [](const harness::Capture& c) { return c.DistinctColours() > 3; }),
        (kArtifacts / "bag-menu-german.bmp").string());
    Press(VK_ESCAPE);
    // The wood shelf, a handle, a binder box and a spice shelf: a handle outside the left gable,
    // the box outside the right one above the basket, the spice shelf and the board in the bay.
    auto drop = [&](std::map<std::string, POINT>& entries, const std::string& tip, LONG x,
                    double fy) {
        ASSERT_EQ(entries.count(tip), 1u) << "no entry with tip " << tip;
        Drop(q, entries[tip],
             ToScreen(q, POINT {x, LONG(s.elevation.top + fy * Height(s.elevation))}));
    };
    drop(page, info("GableHandle"), s.elevation.left - 25, 0.3);
    drop(page, info("OrdnerBox"), s.elevation.right + 25, 0.2);
    drop(page, info("SpiceShelf"), s.elevation.left + 20, 0.8);
    Shot(q.Canvas(), "new-pieces-german");
    ASSERT_TRUE(ShowPage(q, shelvesPage["DravikQ5Shelves"]["german"]));
    drop(shelves, info("WoodShelfC2"), Centre(s.elevation).x, 0.65);
    Shot(q.Canvas(), "wood-shelf-german");
    // The shelf accessory page in German: drawers and the filing pieces by their German tips; a
    // T2 drawer low in the bay, listed by its German article text.
    auto shelfAcc =
        Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "shelfacc" / "zr.res");
    ASSERT_TRUE(ShowPage(q, shelfAcc["DravikQ5ShelfAcc"]["german"]));
    const std::vector<std::string> drawers = {info("DrawerH18"), info("DrawerT2C1H18"),
                                              info("FilingAcc"), info("FDrawer"), info("CDRack")};
    std::map<std::string, POINT> accPage = FindEntries(q, drawers);
    for (const std::string& w : drawers)
        EXPECT_EQ(accPage.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Window()), "shelfacc-page-german");
    drop(accPage, info("DrawerT2C1H18"), Centre(s.elevation).x, 0.93);
    Shot(q.Canvas(), "drawer-german");
    // A CD rack in that drawer, listed by its German article text, and a CD from the
    // free-standing series' German page let go on it, drawn in the drawer.
    drop(accPage, info("CDRack"), Centre(s.elevation).x, 0.93);
    Shot(q.Canvas(), "cd-rack-german");
    {
        auto pavonex = Texts(fs::path(home) / "dravik" / "res" / "pavonex" / "zr.res");
        const std::string range =
            Texts(fs::path(home) / "res" / "draw" / "common.res")["DravikRange"]["german"];
        const std::string cd = pavonex["CDInfo"]["german"];
        ASSERT_FALSE(cd.empty());
        ASSERT_TRUE(ShowPage(q, pavonex["ToolboxTitle"]["german"], range.c_str()));
        std::map<std::string, POINT> cdPage = FindEntries(q, {cd});
        const RECT inDrawer {s.elevation.left + 4,
                             LONG(s.elevation.top + 0.8 * Height(s.elevation)),
                             s.elevation.right + Height(s.plan), s.elevation.bottom + 4};
        const harness::Capture rack = Canvas(q);
        drop(cdPage, cd, Centre(s.elevation).x, 0.93);
        EXPECT_TRUE(WaitUntil([&] { return InkCount(rack, Canvas(q), inDrawer) > 20; }, kSlowMs))
            << "the CD let go on the rack is not drawn in the drawer";
        Shot(q.Canvas(), "cd-on-rack-german");
    }
    // The Sindor page in German: its pull-outs by their German tips; a trouser holder high in
    // the bay, listed by its German article text.
    auto sindor = Texts(fs::path(home) / "dravik" / "res" / "q5" / "toolbox" / "sindor" / "zr.res");
    ASSERT_TRUE(ShowPage(q, sindor["DravikQ5Sindor"]["german"]));
    const std::vector<std::string> pullOuts = {info("WireBasket2"), info("BasketShelfExt"),
                                               info("BasketShelfFix"), info("TrouserHolder")};
    std::map<std::string, POINT> sindorPage = FindEntries(q, pullOuts);
    for (const std::string& w : pullOuts)
        EXPECT_EQ(sindorPage.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Window()), "sindor-page-german");
    drop(sindorPage, info("TrouserHolder"), Centre(s.elevation).x, 0.3);
    Shot(q.Canvas(), "trouser-holder-german");
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "german", "calculation-german", &copied);
    // The new pieces in German, by their article texts.
    auto articles = Texts(fs::path(home) / "dravik" / "res" / "main" / "articledb.res");
    for (const char* text :
         {"ArtQ5GableHandle", "ArtQ5OrdnerBox", "ArtQ5OrdnerBoxShelves",
          "ArtQ5DrawerT2C1H18W46Chrome", "ArtQ5CDRack", "ArtSindorTrouserHolderW46"}) {
        ASSERT_FALSE(articles[text]["german"].empty()) << text;
        EXPECT_NE(copied.find(articles[text]["german"]), std::string::npos)
            << "no " << articles[text]["german"] << " in the German list: " << copied;
    }
    int boards = 0;
    for (const auto& [key, article] : catalogue.article)
        if (key.rfind("Q5 WoodShelfC2", 0) == 0 && rows.count(article)) {
            boards += rows.at(article).amount;
            ASSERT_EQ(prices.count(article), 1u) << article << " is not in the list DE27";
            EXPECT_GT(rows.at(article).unit, 0);
            EXPECT_DOUBLE_EQ(rows.at(article).unit, prices.at(article)) << copied;
        }
    EXPECT_EQ(boards, 1) << "the wood shelf is not listed once: " << copied;
    // Each at the price of DE27, none zero.
    for (const char* key :
         {"Q5 BracketW35Chrome", "Q5 GableLaundryBasketChrome", "Q5 TopdecoLightChrome41",
          "Q5 GableHandle", "Q5 OrdnerBox", "Q5 OrdnerBoxShelves", "Q5 DividerChrome", "Q5 CDRack",
          "Sindor TrouserHolderW46"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(catalogue.article.count(key), 1u);
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << copied;
        EXPECT_EQ(rows.at(article).amount, 1);
        ASSERT_EQ(prices.count(article), 1u) << article << " is not in the list DE27";
        EXPECT_GT(prices.at(article), 0);
        EXPECT_DOUBLE_EQ(rows.at(article).unit, prices.at(article)) << copied;
    }
    // The compact series' page in German: its title in the product range, the section's entry.
    auto tiskel = Texts(fs::path(home) / "dravik" / "res" / "tiskel" / "zr.res");
    const std::string range =
        Texts(fs::path(home) / "res" / "draw" / "common.res")["DravikRange"]["german"];
    ASSERT_FALSE(range.empty());
    ASSERT_TRUE(ShowPage(q, tiskel["ToolboxTitle"]["german"], range.c_str()));
    const std::string sectionTip = tiskel["TiskelUprightInfo"]["german"];
    EXPECT_EQ(FindEntries(q, {sectionTip}).count(sectionTip), 1u)
        << "no entry with tip " << sectionTip;
    Shot(planner::Toolbox(q.Window()), "tiskel-page-german");
    // The free-standing series' tab in German, its groups of cylinders and wings among them, and
    // its Kelmar stand on the gable accessories' page too.
    auto pavonex = Texts(fs::path(home) / "dravik" / "res" / "pavonex" / "zr.res");
    auto pvn = [&](const char* cls) { return pavonex[std::string(cls) + "Info"]["german"]; };
    const std::vector<std::string> free = {pvn("KelmarII"), pvn("CylinderH45"), pvn("Cylinder2H84"),
                                           pvn("Wing"), pvn("Wing2C2")};
    ASSERT_TRUE(ShowPage(q, pavonex["ToolboxTitle"]["german"], range.c_str()));
    const std::map<std::string, POINT> freePage = FindEntries(q, free);
    for (const std::string& w : free) EXPECT_EQ(freePage.count(w), 1u) << "no entry with tip " << w;
    Shot(planner::Toolbox(q.Window()), "pavonex-page-german");
    ASSERT_TRUE(ShowPage(q, gable["DravikQ5GableAcc"]["german"]));
    EXPECT_EQ(FindEntries(q, {pvn("KelmarII")}).count(pvn("KelmarII")), 1u)
        << "the gable accessories' page has no entry with tip " << pvn("KelmarII");
    Shot(planner::Toolbox(q.Window()), "gable-page-kelmar-german");
    // Closed as a German user closes it: without saving.
    PostMessageA(q.Window(), WM_CLOSE, 0, 0);
    HWND question = harness::WaitForDialog(q.Process(), 10000);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(harness::ClickButton(question, "Nicht speichern"));
    EXPECT_EQ(harness::WaitForExit(q.Process(), 30000), 0u);
}

}  // namespace

// A wood shelf from the Shelves page between the two gables of a 38 cm section of Dravik
// Design: its entry greyed while the wire shelves' depth is 25 cm, listed at its catalogue key
// (the class name running into the section's width, the depth 38 and its finish) and its SE27
// price; two gable handles from the gable accessory page let go at one place, both listed, and a
// binder box with its two articles, a spice shelf and a computer shelf whose drawer a double click
// pushes in and a second pulls out, and which a CD standing on it keeps out; all listed the same
// after a save and a reopen.
TEST_F(Q5GableAccE2E, AWoodShelfAndTwoHandlesHangInDravikDesignAndAreListed)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "wood-pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "wood-pricelist.bmp"));
    const Catalogue catalogue(installed.Home());
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    const std::string wood = texts["WoodShelfC2Label"]["default"];
    ASSERT_FALSE(wood.empty()) << "no caption of the beech veneer shelf";

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT sectionEntry = run.Entry("Section");
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    planner::ClickAt(run.Entry("38 cm"));
    Sleep(500);
    const harness::Capture bare = Canvas(run);
    Drawn a = DropSection(run, sectionEntry, at(0.25, 0.18));
    ASSERT_GT(Height(a.elevation), 60) << "no elevation of the 38 cm section";
    // Pulled out by its plan's right end from 0.46 to 1.04 m, the computer shelf's width.
    {
        const double ppm = Height(a.plan) / 0.383;
        const LONG before = Width(a.body);
        planner::ClickAt(ToScreen(run, POINT {Centre(a.body).x, a.body.top + 3}));
        Sleep(300);
        // Its stretch handle: the small square just inside the right end, above the middle.
        const POINT grip =
            ToScreen(run, POINT {a.body.right - 9, a.body.top + LONG(0.43 * Height(a.body))});
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround(0.58 * ppm)), grip.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Sleep(500);
        a = Measured(run, bare, POINT {Centre(a.plan).x + LONG(0.29 * ppm), Centre(a.plan).y});
        Shot(run.Canvas(), "wood-section-104");
        ASSERT_NEAR((Width(a.body) - before) / ppm, 0.58, 0.06) << "the section was not pulled out";
    }

    // The wire shelves' depth (the second pair of 25 and 38 cm on the page) greys the entry at
    // 25 cm and offers it again at 38 cm.
    const POINT entry = run.Entry(wood);
    ASSERT_GE(entry.x, 0) << "the Shelves page offers no " << wood;
    const POINT d25 = run.Entry("25 cm", 1), d38 = run.Entry("38 cm", 1);
    ASSERT_GE(d25.x, 0) << "no second depth choice on the Shelves page";
    auto entryPicture = [&] {
        HWND toolbox = run.Toolbox();
        POINT p = entry;
        ScreenToClient(toolbox, &p);
        const harness::Capture box =
            harness::CaptureWhen(toolbox, [](const harness::Capture& c) { return c.width > 0; });
        std::vector<unsigned> px;
        for (int y = p.y - 30; y < p.y + 12; ++y)
            for (int x = p.x - 40; x < p.x + 40; ++x)
                px.push_back(x >= 0 && y >= 0 && x < box.width && y < box.height ? box.At(x, y)
                                                                                 : 0u);
        return px;
    };
    const std::vector<unsigned> offered = entryPicture();
    planner::ClickAt(d25);
    Sleep(800);
    Shot(run.Toolbox(), "wood-page-25");
    EXPECT_NE(entryPicture(), offered) << "the wood shelf's entry looks the same at 25 cm";
    planner::ClickAt(d38);
    Sleep(800);
    Shot(run.Toolbox(), "wood-page-38");
    EXPECT_EQ(entryPicture(), offered) << "the wood shelf's entry is not offered again at 38 cm";

    // Let go in the bay half way up: the board drawn across it.
    const LONG bay = Centre(a.elevation).x, y = LONG(a.elevation.top + 0.5 * Height(a.elevation));
    const RECT across {a.elevation.left + 4, y - 30, a.elevation.right - 4, y + 30};
    const harness::Capture before = Canvas(run);
    Drop(run, entry, ToScreen(run, POINT {bay, y}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(before, Canvas(run), across) > 40; }, kSlowMs))
        << "no wood shelf drawn in the bay";
    Shot(run.Canvas(), "wood-hung");

    auto listed = [&](const std::string& shot) {
        std::string copied;
        HWND calc = shipped::OpenCalculation(run);
        EXPECT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        if (!calc) return std::map<std::string, Row> {};
        WaitUntil(
            [&] {
                copied = shipped::CopyRows(run, Quotation::Sheet(calc, 0));
                return !Rows(copied).empty();
            },
            kSlowMs);
        Shot(calc, shot);
        EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
        std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << copied;
        return Rows(copied);
    };
    // The key of the section's width: one board of 38 cm in beech veneer.
    auto check = [&](const std::map<std::string, Row>& rows) {
        int boards = 0;
        for (const auto& [key, article] : catalogue.article) {
            if (key.rfind("Q5 WoodShelfC2", 0) != 0 || !rows.count(article)) continue;
            SCOPED_TRACE(key);
            EXPECT_NE(key.find("104x38BeechVeneer"), std::string::npos);
            boards += rows.at(article).amount;
            ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
            EXPECT_GT(rows.at(article).unit, 0);
            EXPECT_DOUBLE_EQ(rows.at(article).unit, se27.at(article));
        }
        EXPECT_EQ(boards, 1) << "the wood shelf is not listed once";
        // Two handles, the second beside the first.
        ASSERT_EQ(catalogue.article.count("Q5 GableHandle"), 1u);
        const std::string handle = catalogue.article.at("Q5 GableHandle");
        ASSERT_EQ(rows.count(handle), 1u) << "no gable handle listed";
        EXPECT_EQ(rows.at(handle).amount, 2);
        ASSERT_EQ(se27.count(handle), 1u);
        EXPECT_GT(rows.at(handle).unit, 0);
        EXPECT_DOUBLE_EQ(rows.at(handle).unit, se27.at(handle));
        // The binder box (its box and its shelves), the spice shelf and the computer shelf in
        // the page's first wood, once each.
        for (const char* key : {"Q5 OrdnerBox", "Q5 OrdnerBoxShelves", "Q5 DividerChrome",
                                "Q5 ComputerShelfBeechFoil"}) {
            SCOPED_TRACE(key);
            ASSERT_EQ(catalogue.article.count(key), 1u);
            const std::string article = catalogue.article.at(key);
            ASSERT_EQ(rows.count(article), 1u) << "not listed";
            EXPECT_EQ(rows.at(article).amount, 1);
            ASSERT_EQ(se27.count(article), 1u);
            EXPECT_GT(rows.at(article).unit, 0);
            EXPECT_DOUBLE_EQ(rows.at(article).unit, se27.at(article));
        }
    };

    // Two gable handles let go at one place outside the left gable: the second finds room of
    // its own beside the first.
    ASSERT_TRUE(
        run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, texts["GableHandleLabel"]["default"]))
        << "the gable accessory page offers no gable handle";
    const POINT handleEntry = run.Entry(texts["GableHandleLabel"]["default"]);
    Shot(run.Toolbox(), "wood-gable-page");
    const POINT outside {a.elevation.left - 25, LONG(a.elevation.top + 0.3 * Height(a.elevation))};
    const RECT left {a.elevation.left - 200, a.elevation.top - 10, a.elevation.left + 10,
                     a.elevation.bottom + 10};
    const harness::Capture noHandle = Canvas(run);
    Drop(run, handleEntry, ToScreen(run, outside));
    ASSERT_TRUE(WaitUntil([&] { return InkCount(noHandle, Canvas(run), left) > 20; }, kSlowMs))
        << "no gable handle outside the left gable";
    const harness::Capture oneHandle = Canvas(run);
    Drop(run, handleEntry, ToScreen(run, outside));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(oneHandle, Canvas(run), left) > 20; }, kSlowMs))
        << "the second handle was not drawn beside the first";
    Shot(run.Canvas(), "wood-handles");
    // A binder box outside the right gable.
    const POINT boxEntry = run.Entry(texts["OrdnerBoxLabel"]["default"]);
    ASSERT_GE(boxEntry.x, 0) << "the gable accessory page offers no binder box";
    const RECT right {a.elevation.right - 10, a.elevation.top - 10, a.elevation.right + 300,
                      a.elevation.bottom + 10};
    const harness::Capture noBox = Canvas(run);
    Drop(run, boxEntry,
         ToScreen(run, POINT {a.elevation.right + 25,
                              LONG(a.elevation.top + 0.4 * Height(a.elevation))}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(noBox, Canvas(run), right) > 40; }, kSlowMs))
        << "no binder box outside the right gable";
    Shot(run.Canvas(), "wood-binder-box");
    // A spice shelf inside the bay on the left gable, low down.
    const POINT spiceEntry = run.Entry(texts["SpiceShelfLabel"]["default"]);
    ASSERT_GE(spiceEntry.x, 0) << "the gable accessory page offers no spice shelf";
    const RECT bayLeft {a.elevation.left - 4, a.elevation.top + Height(a.elevation) / 2,
                        Centre(a.elevation).x, a.elevation.bottom + 4};
    const harness::Capture noSpice = Canvas(run);
    Drop(run, spiceEntry,
         ToScreen(run, POINT {a.elevation.left + 20,
                              LONG(a.elevation.top + 0.75 * Height(a.elevation))}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(noSpice, Canvas(run), bayLeft) > 20; }, kSlowMs))
        << "no spice shelf inside the left gable";
    Shot(run.Canvas(), "wood-spice-shelf");
    // The computer shelf from the shelf accessory page high in the bay.
    const std::string computer = texts["ComputerShelfLabel"]["default"];
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, computer))
        << "the shelf accessory page offers no computer shelf";
    const POINT computerEntry = run.Entry(computer);
    const LONG high = LONG(a.elevation.top + 0.2 * Height(a.elevation));
    const RECT board {a.elevation.left + 4, high - 80, a.elevation.right + 80, high + 80};
    const harness::Capture noComputer = Canvas(run);
    Drop(run, computerEntry, ToScreen(run, POINT {bay, high}));
    ASSERT_TRUE(WaitUntil([&] { return InkCount(noComputer, Canvas(run), board) > 40; }, kSlowMs))
        << "no computer shelf in the bay";
    const harness::Capture drawerOut = Canvas(run);
    Shot(run.Canvas(), "wood-computer-shelf");
    // A double click on its board pushes the drawer in.
    std::vector<RECT> boards = AddedInk(noComputer, drawerOut, board);
    ASSERT_FALSE(boards.empty());
    for (const RECT& g : boards)
        if (Width(g) * Height(g) > Width(boards[0]) * Height(boards[0])) boards[0] = g;
    const POINT onBoard = ToScreen(run, PickPoint(boards[0]));
    planner::PointTo(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    EXPECT_TRUE(WaitUntil([&] { return InkCount(drawerOut, Canvas(run), board) > 40; }, kSlowMs))
        << "the double click did not move the drawer";
    Shot(run.Canvas(), "wood-computer-drawer-in");
    // Nothing chosen, so that no handles are in the pictures compared.
    auto unchosen = [&] {
        planner::ClickAt(ToScreen(run, at(0.9, 0.9)));
        Sleep(500);
        return Canvas(run);
    };
    // A second double click pulls it out again.
    const harness::Capture drawerIn = unchosen();
    planner::PointTo(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    EXPECT_TRUE(WaitUntil([&] { return InkCount(drawerIn, Canvas(run), board) > 40; }, kSlowMs))
        << "the double click did not pull the drawer out";
    Shot(run.Canvas(), "wood-computer-drawer-out");
    // A CD from the free-standing series' page let go on the drawer stands on it and keeps it
    // out: a double click on the board leaves the drawer where it is.
    const harness::Capture outAgain = unchosen();
    std::vector<RECT> drawers = AddedInk(drawerIn, outAgain, board);
    ASSERT_FALSE(drawers.empty()) << "the pulled-out drawer added no ink";
    RECT drawerBox = drawers[0];
    for (const RECT& g : drawers)
        if (Width(g) * Height(g) > Width(drawerBox) * Height(drawerBox)) drawerBox = g;
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "CD"));
    const size_t discs = run.Captions("CD").size();
    ASSERT_GT(discs, 0u) << "the Pavonex page shows no CD";
    POINT discEntry = run.Entry("CD", discs - 1);
    discEntry.y += 16;
    Drop(run, discEntry, ToScreen(run, Centre(drawerBox)));
    Sleep(500);
    const harness::Capture withDisc = unchosen();
    Shot(run.Canvas(), "wood-computer-drawer-cd");
    EXPECT_GT(InkCount(outAgain, withDisc, board), 20u) << "no CD on the drawer";
    planner::PointTo(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    harness::MouseClickAt(onBoard.x, onBoard.y);
    Sleep(1500);
    const harness::Capture kept = unchosen();
    Shot(run.Canvas(), "wood-computer-drawer-kept");
    EXPECT_LT(InkCount(withDisc, kept, board) + InkCount(kept, withDisc, board), 10u)
        << "the drawer moved with a CD standing on it";
    check(listed("wood-calculation"));

    // Saved, a new drawing, the saved one opened: listed the same.
    const std::string drawing = (kArtifacts / "design-wood.zr").string();
    fs::remove(drawing);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), drawing));
    ASSERT_TRUE(NewDrawing(run));
    const harness::Capture empty = Canvas(run);
    EXPECT_TRUE(WaitUntil([&] { return InkCount(before, Canvas(run), across) == 0; }))
        << "the new drawing still shows the shelf";
    ASSERT_TRUE(OpenDrawing(run, drawing)) << "File > Open showed no dialog";
    EXPECT_TRUE(WaitUntil([&] { return InkCount(empty, Canvas(run), across) > 40; }, kSlowMs))
        << "the opened drawing shows no wood shelf";
    Shot(run.Canvas(), "wood-reopened");
    check(listed("wood-calculation-reopened"));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// Dravik Design with the list SE27: a 38 cm section pulled in by its plan's right end to 27 cm and
// one of 46 cm. From the shelf accessory page the plain drawer goes into the narrow bay (its one
// width, 24.9 cm), a high T2 drawer into the wide one; a filing frame is refused by the narrow
// drawer and taken by the high one; a CD rack, refused by the narrow drawer, goes into a low T2
// drawer halfway up the wide bay; a wire shelf from the Shelves page high in the wide bay carries
// a filing drawer under it; a CD container halfway down takes a CD from the free-standing series'
// page, which stands in its tray. A double click pulls the high drawer out and the plan shows it;
// the calculation lists each at its SE27 price, and a save and open keeps the drawer out and the
// frame in it. Two CDs from the free-standing series' page let go on the rack's drawer stand on
// the rack's line, the second on the place next to the first's, 19 mm along it, as the saved
// drawing tells; close up, a third one let go on the drawer's front is drawn at its width.
TEST_F(Q5GableAccE2E, DrawersAndFilingPiecesFitTheirBaysInDravikDesign)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "drawers-pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "drawers-pricelist.bmp"));
    const Catalogue catalogue(installed.Home());
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT sectionEntry = run.Entry("Section");
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    auto along = [](const RECT& e, double fy) { return LONG(e.top + fy * Height(e)); };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    planner::ClickAt(run.Entry("38 cm"));
    Sleep(500);
    const Drawn wide = DropSection(run, sectionEntry, at(0.2, 0.18));
    ASSERT_GT(Height(wide.elevation), 60) << "no elevation of the 46 cm section";
    const harness::Capture bare = Canvas(run);
    Drawn narrow = DropSection(run, sectionEntry, at(0.6, 0.18));
    ASSERT_GT(Height(narrow.elevation), 60) << "no elevation of the second section";
    const double ppm = Height(narrow.plan) / 0.383;
    // The scale's denominator the status bar shows ("Scale: 1:50"), or 0; the one of ppm.
    auto scale = [&] {
        const std::string text =
            planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale: 1:");
        return text.empty() ? 0.0 : std::atof(text.c_str() + 9);
    };
    const double ppmScale = scale();
    {
        const LONG before = Width(narrow.body);
        narrow = PullRightEnd(run, bare, narrow, -0.19, ppm);
        Shot(run.Canvas(), "drawers-section-27");
        ASSERT_NEAR((before - Width(narrow.body)) / ppm, 0.19, 0.06)
            << "the section was not pulled in to 27 cm";
    }

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, label("DrawerH18")))
        << "System > Q5 shelving > Q5 Shelf accessories showed no drawer";
    std::map<std::string, POINT> entry;
    for (const char* kind :
         {"DrawerH18", "DrawerT2C1H36", "FilingAcc", "FDrawer", "DrawerT2C1H18", "CDRack"}) {
        entry[kind] = run.Entry(label(kind));
        ASSERT_GE(entry[kind].x, 0) << "the shelf accessory page shows no " << label(kind);
    }
    // The bays low down, the gables left out.
    auto bayOf = [&](const Drawn& s, double top, double bottom) {
        return RECT {s.elevation.left + 6, along(s.elevation, top),
                     s.elevation.right + Height(s.plan), along(s.elevation, bottom)};
    };
    const RECT narrowLow = bayOf(narrow, 0.6, 1.0), wideLow = bayOf(wide, 0.6, 1.0);
    const harness::Capture empty = Canvas(run);
    Drop(run, entry["DrawerH18"],
         ToScreen(run, POINT {Centre(narrow.elevation).x, along(narrow.elevation, 0.9)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(empty, Canvas(run), narrowLow) > 60; }, kSlowMs))
        << "the plain drawer did not go into the 27 cm bay";
    const harness::Capture oneDrawer = Canvas(run);
    Drop(run, entry["DrawerT2C1H36"],
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.85)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(oneDrawer, Canvas(run), wideLow) > 100; }, kSlowMs))
        << "the high drawer did not go into the 46 cm bay";
    Shot(run.Canvas(), "drawers-in");
    const std::vector<RECT> high = AddedInk(oneDrawer, Canvas(run), wideLow);
    ASSERT_FALSE(high.empty());
    RECT highBox = high[0];
    for (const RECT& g : high)
        if (Width(g) * Height(g) > Width(highBox) * Height(highBox)) highBox = g;

    // The filing frame: refused by the 18 cm high, narrow drawer, taken by the high one.
    const harness::Capture drawers = Canvas(run);
    Drop(run, entry["FilingAcc"],
         ToScreen(run, POINT {Centre(narrow.elevation).x, along(narrow.elevation, 0.9)}));
    Sleep(800);
    EXPECT_EQ(InkCount(drawers, Canvas(run), narrowLow), 0u) << "the narrow drawer took a frame";
    Drop(run, entry["FilingAcc"], ToScreen(run, Centre(highBox)));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(drawers, Canvas(run), highBox) > 10; }, kSlowMs))
        << "the high drawer did not take the filing frame";
    Shot(run.Canvas(), "drawers-frame");

    // A wire shelf high in the wide bay and a filing drawer under it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, label("WireShelf")));
    const RECT wideHigh = bayOf(wide, 0.15, 0.5);
    const harness::Capture noShelf = Canvas(run);
    Drop(run, run.Entry(label("WireShelf")),
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.25)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(noShelf, Canvas(run), wideHigh) > 40; }, kSlowMs))
        << "no wire shelf in the 46 cm bay";
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, label("FDrawer")));
    const harness::Capture shelf = Canvas(run);
    Drop(run, run.Entry(label("FDrawer")),
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.3)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(shelf, Canvas(run), wideHigh) > 40; }, kSlowMs))
        << "no filing drawer under the wire shelf";
    Shot(run.Canvas(), "drawers-filing-drawer");

    // A CD container halfway down the wide bay and a CD from the free-standing series' page let
    // go on it: the CD stands in the tray, its picture inside the container's.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, label("CDContainer")));
    const RECT wideMiddle = bayOf(wide, 0.4, 0.7);
    const harness::Capture noTray = Canvas(run);
    Drop(run, run.Entry(label("CDContainer")),
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.55)}));
    ASSERT_TRUE(WaitUntil([&] { return InkCount(noTray, Canvas(run), wideMiddle) > 40; }, kSlowMs))
        << "no CD container in the 46 cm bay";
    // Nothing chosen, so that no handles are in the pictures.
    planner::ClickAt(ToScreen(run, at(0.9, 0.9)));
    Sleep(500);
    const harness::Capture tray = Canvas(run);
    Shot(run.Canvas(), "drawers-cd-container");
    std::vector<RECT> trays = AddedInk(noTray, tray, wideMiddle);
    RECT trayBox = trays[0];
    for (const RECT& g : trays)
        if (Width(g) * Height(g) > Width(trayBox) * Height(trayBox)) trayBox = g;
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "CD"));
    // The CD's caption is the lowest "CD" of the page (the CD holder's caption and group above
    // it start with the same word); its picture is under it.
    const size_t discs = run.Captions("CD").size();
    ASSERT_GT(discs, 0u) << "the Pavonex page shows no CD";
    POINT discEntry = run.Entry("CD", discs - 1);
    discEntry.y += 16;
    Drop(run, discEntry,
         ToScreen(run, POINT {LONG(trayBox.left + 0.3 * Width(trayBox)), Centre(trayBox).y}));
    Sleep(500);
    planner::ClickAt(ToScreen(run, at(0.9, 0.9)));
    const RECT aroundTray {trayBox.left - 60, trayBox.top - 60, trayBox.right + 60,
                           trayBox.bottom + 60};
    // Its case shows over the tray's floor: more than the edge of a disc hidden under the tray.
    auto shown = [&](const harness::Capture& c) {
        size_t n = 0;
        for (const RECT& g : Changed(tray, c, aroundTray))
            n += size_t(Width(g) + 1) * size_t(Height(g) + 1);
        return n;
    };
    WaitUntil([&] { return shown(Canvas(run)) > 60; }, kSlowMs);
    const harness::Capture withDisc = Canvas(run);
    Shot(run.Canvas(), "drawers-cd-in-container");
    const std::vector<RECT> disc = Changed(tray, withDisc, aroundTray);
    ASSERT_FALSE(disc.empty()) << "the CD let go on the container changed nothing";
    RECT cd = disc[0];
    for (const RECT& g : disc)
        cd = RECT {std::min(cd.left, g.left), std::min(cd.top, g.top), std::max(cd.right, g.right),
                   std::max(cd.bottom, g.bottom)};
    EXPECT_GT(shown(withDisc), 60u) << "the tray covers the CD";
    EXPECT_GE(cd.left, trayBox.left - 2) << "the CD is not in the tray";
    EXPECT_LE(cd.right, trayBox.right + 2) << "the CD is not in the tray";
    EXPECT_GE(cd.top, trayBox.top - Height(trayBox)) << "the CD is not in the tray";
    EXPECT_LE(cd.bottom, trayBox.bottom + 2) << "the CD is drawn below the tray";

    // The CD rack, after the CD (let go near a rack, a CD would take the rack's lines): wider
    // than the narrow drawer, refused there (and gone: listed once); a low T2 drawer halfway up
    // the wide bay takes it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, label("CDRack")));
    for (const char* kind : {"DrawerT2C1H18", "CDRack"}) entry[kind] = run.Entry(label(kind));
    const harness::Capture framed = Canvas(run);
    Drop(run, entry["CDRack"],
         ToScreen(run, POINT {Centre(narrow.elevation).x, along(narrow.elevation, 0.9)}));
    Sleep(800);
    EXPECT_EQ(InkCount(framed, Canvas(run), narrowLow), 0u) << "the narrow drawer took a CD rack";
    const RECT wideHalf = bayOf(wide, 0.38, 0.52);
    Drop(run, entry["DrawerT2C1H18"],
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.45)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(framed, Canvas(run), wideHalf) > 60; }, kSlowMs))
        << "the low T2 drawer did not go into the 46 cm bay";
    const std::vector<RECT> lows = AddedInk(framed, Canvas(run), wideHalf);
    ASSERT_FALSE(lows.empty());
    RECT lowBox = lows[0];
    for (const RECT& g : lows)
        if (Width(g) * Height(g) > Width(lowBox) * Height(lowBox)) lowBox = g;
    // The rack stands on the drawer's floor behind its front: the calculation shows it taken.
    Drop(run, entry["CDRack"], ToScreen(run, Centre(lowBox)));
    Sleep(800);
    Shot(run.Canvas(), "drawers-cd-rack");

    // A double click on the high drawer's front pulls it out; the plan shows it.
    const RECT planArea {wide.plan.left - 10, wide.plan.top - 4 * Height(wide.plan),
                         wide.plan.right + 10, wide.plan.bottom + 4 * Height(wide.plan)};
    const harness::Capture closed = Canvas(run);
    // Low on its front, which is drawn over the frame.
    const POINT front = ToScreen(run, POINT {Centre(highBox).x, highBox.bottom - 4});
    for (int attempt = 0; attempt < 3; ++attempt) {
        run.Focus();
        harness::MouseClickAt(front.x, front.y);
        harness::MouseClickAt(front.x, front.y);
        if (WaitUntil([&] { return InkCount(closed, Canvas(run), planArea) > 20; }, 5000)) break;
    }
    EXPECT_GT(InkCount(closed, Canvas(run), planArea), 20u)
        << "the plan does not show the pulled-out drawer";
    // Nothing chosen (no handles) when the bay is compared with the opened drawing's.
    planner::ClickAt(ToScreen(run, at(0.9, 0.9)));
    Sleep(500);
    const harness::Capture pulled = Canvas(run);
    Shot(run.Canvas(), "drawers-pulled-out");

    // Each at its SE27 price, once: the drawers by the width each took, the filing drawer by
    // the wire shelf's (its colour follows the page).
    const std::vector<std::string> starts = {
        "Q5 DrawerH18W27",   "Q5 DrawerT2C1H36W46", "Q5 FilingAcc", "Q5 FilingDrawerW",
        "Q5 CDContainerW46", "Q5 DrawerT2C1H18W46", "Q5 CDRack"};
    ListedOnceAtPrice(run, catalogue, se27, starts, "drawers-calculation");

    // Saved, a new drawing, the saved one opened: the drawer still out, the frame in it.
    const std::string drawing = (kArtifacts / "design-drawers.zr").string();
    fs::remove(drawing);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), drawing));
    ASSERT_TRUE(NewDrawing(run));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(bare, Canvas(run), planArea) == 0; }))
        << "the new drawing still shows the sections";
    ASSERT_TRUE(OpenDrawing(run, drawing)) << "File > Open showed no dialog";
    EXPECT_TRUE(WaitUntil([&] { return InkCount(closed, Canvas(run), planArea) > 20; }, kSlowMs))
        << "the opened drawing does not show the drawer pulled out";
    planner::Answers(run.Window());
    Shot(run.Canvas(), "drawers-reopened");
    EXPECT_LT(InkCount(pulled, Canvas(run), wideLow) + InkCount(Canvas(run), pulled, wideLow), 40u)
        << "the opened drawing's bay differs from the saved one";
    ListedOnceAtPrice(run, catalogue, se27, starts, "drawers-calculation-reopened");

    // Two CDs from the free-standing series' page let go one after the other on the low drawer
    // that holds the rack stand on the rack's line nearest the pointer, the second on the place
    // next to the first's, a fifteenth of the rack's band (19 mm) along the line: the saved
    // drawing read by the drawing reader (q5cdrack_check.py).
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "CD"));
    const size_t cds = run.Captions("CD").size();
    ASSERT_GT(cds, 0u) << "the Pavonex page shows no CD";
    POINT cdEntry = run.Entry("CD", cds - 1);
    cdEntry.y += 16;
    // Each shows above the drawer's front.
    const RECT aboveLow {lowBox.left, lowBox.top - Height(lowBox), lowBox.right, lowBox.bottom};
    for (int i = 0; i < 2; ++i) {
        const harness::Capture before = Canvas(run);
        Drop(run, cdEntry, ToScreen(run, Centre(lowBox)));
        EXPECT_TRUE(WaitUntil([&] { return InkCount(before, Canvas(run), aboveLow) > 0; }, kSlowMs))
            << "CD " << i + 1 << " let go on the rack's drawer changed nothing";
        Sleep(500);
    }
    Shot(run.Canvas(), "drawers-rack-two-cds");
    {
        const fs::path racked = kArtifacts / "design-drawers-cds.zr";
        fs::remove(racked);
        run.Focus();
        ASSERT_TRUE(SaveDrawingAs(run.Process(), racked.string()));
        const std::string checked = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5cdrack_check.py") +
                " " + unixrun::UnixPath(racked) + " 2",
            kArtifacts / "drawers-cds-check.txt", 120000);
        EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    }

    // Close up on the low drawer, a third CD let go on the middle of its front, further from the
    // rack's hidden lines than the snap reaches at this scale, lies where it was let go: its case
    // is drawn there at its width, 14.2 cm.
    ASSERT_GT(ppmScale, 0) << "no scale on the status bar";
    // The box is dragged from its lower right corner, on the free canvas right of the section.
    const RECT zoomed {lowBox.left - 10, lowBox.top - 50, wide.elevation.right + 25,
                       lowBox.bottom + 10};
    ZoomTo(ToScreen(run, POINT {zoomed.right, zoomed.bottom}),
           ToScreen(run, POINT {zoomed.left, zoomed.top}));
    double closeScale = 0;
    WaitUntil([&] { return (closeScale = scale()) > 0 && closeScale < ppmScale / 4; }, kSlowMs);
    Shot(run.Canvas(), "drawers-rack-zoomed");
    ASSERT_LT(closeScale, ppmScale / 4) << "the view did not close in on the drawer";
    // The zoomed box's middle now lies in the middle of the canvas right of the toolbox, every
    // length k times as long.
    const double k = ppmScale / closeScale, closePpm = ppm * k;
    RECT client {}, toolbox {};
    GetClientRect(run.Canvas(), &client);
    GetWindowRect(run.Toolbox(), &toolbox);
    POINT edge {toolbox.right, 0};
    ScreenToClient(run.Canvas(), &edge);
    const POINT middle {(std::max<LONG>(edge.x, 0) + client.right) / 2, client.bottom / 2};
    const POINT rackAt {middle.x + LONG((Centre(lowBox).x - Centre(zoomed).x) * k),
                        middle.y + LONG((Centre(lowBox).y - Centre(zoomed).y) * k)};
    Sleep(1000);
    // The largest group of what the second picture shows otherwise than the first, the
    // selection's handles (and what lies close round them) left out; empty (right < left) when
    // nothing.
    auto changedBox = [](const harness::Capture& a, const harness::Capture& b) {
        auto handle = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if ((a.At(x + dx, y + dy) & 0xFFFFFF) == 0xFFD000 ||
                        (b.At(x + dx, y + dy) & 0xFFFFFF) == 0xFFD000)
                        return true;
            return false;
        };
        RECT box {0, 0, -1, -1};
        for (const RECT& g : Groups(b, RECT {0, 0, b.width, b.height}, 2, [&](int x, int y) {
                 return a.At(x, y) != b.At(x, y) && !handle(x, y);
             }))
            if (Width(g) * Height(g) > Width(box) * Height(box) || Width(box) < 0) box = g;
        return box;
    };
    const harness::Capture rackAlone = Canvas(run);
    Shot(run.Canvas(), "drawers-rack-close");
    Drop(run, cdEntry, ToScreen(run, rackAt));
    WaitUntil([&] { return Width(changedBox(rackAlone, Canvas(run))) > 0; }, kSlowMs);
    Sleep(500);
    const harness::Capture oneCD = Canvas(run);
    Shot(run.Canvas(), "drawers-rack-one-cd");
    const RECT first = changedBox(rackAlone, oneCD);
    ASSERT_GT(Width(first), 0) << "the CD let go on the rack changed nothing";
    // Within the rack's half width (19.7 cm) of its middle, at its width.
    std::printf("a CD on the rack: 1:%g, %.0f pixels a metre, its case %ld pixels wide, %ld from "
                "the rack's middle\n",
                closeScale, closePpm, long(Width(first)), long(Centre(first).x - rackAt.x));
    EXPECT_LT(std::abs(Centre(first).x - rackAt.x), LONG(0.197 * closePpm))
        << "the CD is off the rack";
    EXPECT_LT(std::abs(Centre(first).y - rackAt.y), LONG(0.3 * closePpm))
        << "the CD is off the rack";
    EXPECT_NEAR(Width(first) / closePpm, 0.142, 0.02) << "the CD's case is not drawn at its width";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// A pixel of the canvas with its colour.
struct Pixel {
    int x, y;
    unsigned colour;
};

// The pixels of the area the second picture shows otherwise than the first, in its colours.
std::vector<Pixel> ChangedPixels(const harness::Capture& before, const harness::Capture& after,
                                 const RECT& area)
{
    std::vector<Pixel> out;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x)
            if (before.At(x, y) != after.At(x, y)) out.push_back({x, y, after.At(x, y)});
    return out;
}

// What stood or hung on a pull-out went out with it: the picture shows its pixels whole again,
// moved along the drawn depth (as far across as down) by 0.7 of the part's depth. Across is how
// far the picture draws the section's 52 cm depth across (metres), ppm its pixels per metre.
void WentOut(const std::vector<Pixel>& item, const harness::Capture& out, double depth,
             double across, double ppm, const std::string& what)
{
    const int reach = int(across * ppm) + 10;
    int bestX = 0, bestY = 0;
    size_t best = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            size_t same = 0;
            for (const Pixel& p : item) same += out.At(p.x + dx, p.y + dy) == p.colour;
            if (same > best) best = same, bestX = dx, bestY = dy;
        }
    const double share = double(best) / double(item.size());
    std::printf("%s: %.2f of their pixels moved by (%d, %d)\n", what.c_str(), share, bestX, bestY);
    EXPECT_GT(share, 0.85) << what << " are not shown on the pulled-out part";
    EXPECT_NEAR(std::abs(bestX), std::abs(bestY), 2) << what << " moved off the depth";
    const double expected = 0.7 * depth / 0.52 * across;
    EXPECT_NEAR(std::abs(bestX) / ppm, expected, 0.2 * expected)
        << what << " did not go out by the part's pulled-out length";
}

// Dravik Design with the list SE27, from the Sindor page: a section pulled out by its plan's right
// end to 65 cm takes a pull-out basket shelf a gable narrower (listed at its 65 cm key) with shoes
// from the free-standing series' page drawn standing on it, which a double click pulls out with
// the shoes and the plan shows, and a fixed one below it; a 46 cm section takes a trouser holder
// high up with trousers hung on it and a flat wire basket low down, the holder pulled out with
// the trousers by a double click. Each is listed at its SE27 price; a save and open keeps both
// pulled out with what they carry.
TEST_F(Q5GableAccE2E, SindorPullOutsFitTheirSectionsAndStayOutInDravikDesign)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "sindor-pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "sindor-pricelist.bmp"));
    const Catalogue catalogue(installed.Home());
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, label("Q5Shelf")))
        << "System > Q5 shelving > Q5 Sindor showed no section";
    std::map<std::string, POINT> entry;
    for (const char* kind :
         {"Q5Shelf", "BasketShelfExt", "BasketShelfFix", "WireBasket2", "TrouserHolder"}) {
        entry[kind] = run.Entry(label(kind));
        ASSERT_GE(entry[kind].x, 0) << "the Sindor page shows no " << label(kind);
    }
    Shot(run.Toolbox(), "sindor-page");
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    auto along = [](const RECT& e, double fy) { return LONG(e.top + fy * Height(e)); };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    const Drawn narrow = DropSection(run, entry["Q5Shelf"], at(0.2, 0.18));
    ASSERT_GT(Height(narrow.elevation), 60) << "no elevation of the Sindor section";
    const harness::Capture bare = Canvas(run);
    Drawn wide = DropSection(run, entry["Q5Shelf"], at(0.6, 0.18));
    ASSERT_GT(Height(wide.elevation), 60) << "no elevation of the second Sindor section";
    const double ppm = Height(wide.plan) / 0.52;
    {
        const LONG before = Width(wide.body);
        wide = PullRightEnd(run, bare, wide, 0.19, ppm);
        Shot(run.Canvas(), "sindor-section-65");
        ASSERT_NEAR((Width(wide.body) - before) / ppm, 0.19, 0.06)
            << "the section was not pulled out to 65 cm";
    }
    auto bayOf = [&](const Drawn& s, double top, double bottom) {
        return RECT {s.elevation.left + 6, along(s.elevation, top),
                     s.elevation.right + Height(s.plan), along(s.elevation, bottom)};
    };
    auto biggest = [](const std::vector<RECT>& groups) {
        RECT b {};
        for (const RECT& g : groups)
            if (Width(g) * Height(g) > Width(b) * Height(b)) b = g;
        return b;
    };
    // Nothing chosen, so that no handles are in the pictures.
    auto unselect = [&] {
        planner::ClickAt(ToScreen(run, at(0.9, 0.9)));
        Sleep(500);
    };
    // A double click at the point (canvas) until the area shows more ink than the picture.
    auto pullOut = [&](POINT p, const harness::Capture& closed, const RECT& area) {
        const POINT s = ToScreen(run, p);
        for (int attempt = 0; attempt < 3; ++attempt) {
            run.Focus();
            harness::MouseClickAt(s.x, s.y);
            harness::MouseClickAt(s.x, s.y);
            if (WaitUntil([&] { return InkCount(closed, Canvas(run), area) > 20; }, 5000)) break;
        }
        return InkCount(closed, Canvas(run), area) > 20;
    };

    // The pull-out basket shelf in the middle of the 65 cm section.
    const RECT wideMiddle = bayOf(wide, 0.3, 0.75);
    const harness::Capture noShelf = Canvas(run);
    Drop(run, entry["BasketShelfExt"],
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.5)}));
    ASSERT_TRUE(WaitUntil([&] { return InkCount(noShelf, Canvas(run), wideMiddle) > 60; }, kSlowMs))
        << "the basket shelf did not go into the 65 cm section";
    unselect();
    const harness::Capture shelfOnly = Canvas(run);
    const RECT shelf = biggest(AddedInk(noShelf, shelfOnly, wideMiddle));
    Shot(run.Canvas(), "sindor-basketshelf-in");
    // An item of the free-standing series' page let go on a part (its picture, canvas) and
    // shown: the pixels it changed in the area.
    auto pavonex = Texts(fs::path(installed.Home()) / "dravik" / "res" / "pavonex" / "zr.res");
    auto putOn = [&](const char* item, const RECT& part, const harness::Capture& before,
                     const RECT& area, const std::string& shot) {
        const std::string caption = pavonex[std::string(item) + "Label"]["default"];
        std::vector<Pixel> changed;
        if (!run.ShowPage({"Product range", "Pavonex free-standing"}, caption)) return changed;
        POINT entry = run.Entry(caption);
        if (entry.x < 0) return changed;
        entry.y += 16;  // the picture under the caption
        Drop(run, entry, ToScreen(run, PickPoint(part)));
        unselect();
        WaitUntil([&] { return InkCount(before, Canvas(run), area) > 30; }, kSlowMs);
        Shot(run.Canvas(), shot);
        return ChangedPixels(before, Canvas(run), area);
    };
    // Shoes let go on the shelf stand on it, drawn over it.
    const std::vector<Pixel> shoes =
        putOn("Shoes", shelf, shelfOnly, wideMiddle, "sindor-shoes-on-shelf");
    const harness::Capture withShoes = Canvas(run);
    ASSERT_GT(shoes.size(), 30u) << "the shoes let go on the basket shelf are not shown";
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, label("BasketShelfFix")));
    entry["BasketShelfFix"] = run.Entry(label("BasketShelfFix"));
    // A double click on the shelf's left end pulls it out; the plan shows it.
    const RECT widePlan {wide.plan.left - 10, wide.plan.top - 4 * Height(wide.plan),
                         wide.plan.right + 10, wide.plan.bottom + 4 * Height(wide.plan)};
    EXPECT_TRUE(pullOut(POINT {LONG(shelf.left + 0.08 * Width(shelf)), PickPoint(shelf).y},
                        withShoes, widePlan))
        << "the plan does not show the pulled-out basket shelf";
    unselect();
    Shot(run.Canvas(), "sindor-basketshelf-out");
    WentOut(shoes, Canvas(run), 0.52, Width(wide.elevation) / ppm - 0.65, ppm, "the shoes");
    // The fixed basket shelf low in the same section.
    const RECT wideLow = bayOf(wide, 0.78, 1.0);
    const harness::Capture noFix = Canvas(run);
    Drop(run, entry["BasketShelfFix"],
         ToScreen(run, POINT {Centre(wide.elevation).x, along(wide.elevation, 0.88)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(noFix, Canvas(run), wideLow) > 40; }, kSlowMs))
        << "the fixed basket shelf did not go into the 65 cm section";

    // The 46 cm section: a trouser holder high up, a flat wire basket low down.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, label("TrouserHolder")));
    const RECT narrowHigh = bayOf(narrow, 0.1, 0.45), narrowLow = bayOf(narrow, 0.6, 1.0);
    const harness::Capture noHolder = Canvas(run);
    Drop(run, run.Entry(label("TrouserHolder")),
         ToScreen(run, POINT {Centre(narrow.elevation).x, along(narrow.elevation, 0.25)}));
    ASSERT_TRUE(
        WaitUntil([&] { return InkCount(noHolder, Canvas(run), narrowHigh) > 40; }, kSlowMs))
        << "the trouser holder did not go into the 46 cm section";
    const harness::Capture noBasket = Canvas(run);
    Drop(run, run.Entry(label("WireBasket2")),
         ToScreen(run, POINT {Centre(narrow.elevation).x, along(narrow.elevation, 0.8)}));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(noBasket, Canvas(run), narrowLow) > 40; }, kSlowMs))
        << "the flat wire basket did not go into the 46 cm section";
    unselect();
    const harness::Capture holderIn = Canvas(run);
    Shot(run.Canvas(), "sindor-holder-basket-in");
    const RECT holder = biggest(AddedInk(noHolder, noBasket, narrowHigh));
    // Trousers hung on the holder.
    const RECT narrowAll = bayOf(narrow, 0.05, 1.0);
    const std::vector<Pixel> trousers =
        putOn("Trousers", holder, holderIn, narrowAll, "sindor-trousers-on-holder");
    const harness::Capture withTrousers = Canvas(run);
    ASSERT_GT(trousers.size(), 30u) << "the trousers hung on the trouser holder are not shown";
    const RECT narrowPlan {narrow.plan.left - 10, narrow.plan.top - 4 * Height(narrow.plan),
                           narrow.plan.right + 10, narrow.plan.bottom + 4 * Height(narrow.plan)};
    // By the holder's left end, off the trousers.
    EXPECT_TRUE(pullOut(POINT {LONG(holder.left + 0.08 * Width(holder)), PickPoint(holder).y},
                        withTrousers, narrowPlan))
        << "the plan does not show the pulled-out trouser holder";
    unselect();
    const harness::Capture pulled = Canvas(run);
    Shot(run.Canvas(), "sindor-holder-out");
    WentOut(trousers, pulled, 0.383, Width(narrow.elevation) / ppm - 0.46, ppm, "the trousers");

    // Each at its SE27 price, once: the basket shelf by the 65 cm section, the wood that of the
    // page's first choice.
    const std::vector<std::string> keys = {"Sindor BasketShelfExtW65GreyLaminate",
                                           "Sindor BasketShelfFixW65GreyLaminate",
                                           "Sindor TrouserHolderW46", "Sindor WireBasket2W46"};
    ListedOnceAtPrice(run, catalogue, se27, keys, "sindor-calculation");

    // Saved, a new drawing, the saved one opened: both still out.
    const std::string drawing = (kArtifacts / "design-sindor.zr").string();
    fs::remove(drawing);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), drawing));
    ASSERT_TRUE(NewDrawing(run));
    EXPECT_TRUE(WaitUntil([&] { return InkCount(bare, Canvas(run), widePlan) == 0; }))
        << "the new drawing still shows the sections";
    ASSERT_TRUE(OpenDrawing(run, drawing)) << "File > Open showed no dialog";
    EXPECT_TRUE(
        WaitUntil([&] { return InkCount(holderIn, Canvas(run), narrowPlan) > 20; }, kSlowMs))
        << "the opened drawing does not show the trouser holder pulled out";
    Sleep(1000);
    unselect();
    Shot(run.Canvas(), "sindor-reopened");
    const harness::Capture reopened = Canvas(run);
    for (const RECT& area : {wideMiddle, narrowHigh})
        EXPECT_LT(InkCount(pulled, reopened, area) + InkCount(reopened, pulled, area), 40u)
            << "the opened drawing differs from the saved one";
    ListedOnceAtPrice(run, catalogue, se27, keys, "sindor-calculation-reopened");
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// Dravik Design with the list SE27: a 38 cm section of the Shelves page pulled out to 1.04 m,
// wider than any bay the wire pull-outs are made for, refuses the shelf accessory page's wire
// basket and the Sindor page's basket shelves, flat wire basket and trouser holder: each let go
// in the middle of its bay leaves nothing there, and none of them is listed.
TEST_F(Q5GableAccE2E, ASectionOf104cmRefusesEveryWirePullOutInDravikDesign)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "wide-pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "wide-pricelist.bmp"));
    const Catalogue catalogue(installed.Home());
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "System > Q5 shelving > Q5 Shelves showed no Section entry";
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    const harness::Capture empty = Canvas(run);
    const POINT d38 = run.Entry("38 cm");
    ASSERT_GE(d38.x, 0) << "the Shelves page offers no depth of 38 cm";
    planner::ClickAt(d38);
    Sleep(500);
    Drawn wide = DropSection(run, run.Entry("Section"), at(0.4, 0.18));
    ASSERT_GT(Height(wide.elevation), 60) << "no elevation of the 38 cm section";
    const double ppm = Height(wide.plan) / 0.383;
    const LONG narrowest = Width(wide.body);
    wide = PullRightEnd(run, empty, wide, 0.58, ppm);
    Shot(run.Canvas(), "wide-section-104");
    ASSERT_NEAR((Width(wide.body) - narrowest) / ppm, 0.58, 0.06)
        << "the section was not pulled out to 1.04 m";

    // A page of another width moves the canvas: the section is found again on it each time.
    auto refuses = [&](const std::vector<std::string>& page, const char* kind) {
        ASSERT_TRUE(run.ShowPage(page, label(kind))) << page.back() << " showed no " << kind;
        Sleep(500);
        wide = Measured(run, empty, Centre(wide.plan));
        ASSERT_NEAR((Width(wide.body) - narrowest) / ppm, 0.58, 0.06)
            << "the section was not found again beside the page of the " << kind;
        const RECT bay {wide.elevation.left + 6, wide.elevation.top + Height(wide.elevation) / 50,
                        wide.elevation.right + Height(wide.plan), wide.elevation.bottom};
        const POINT entry = run.Entry(label(kind));
        ASSERT_GE(entry.x, 0) << "the page shows no " << kind;
        const harness::Capture was = Canvas(run);
        Drop(run, entry, ToScreen(run, Centre(wide.elevation)));
        Sleep(500);
        Shot(run.Canvas(), std::string("wide-refused-") + kind);
        EXPECT_EQ(InkCount(was, Canvas(run), bay), 0u) << "the 1.04 m section took the " << kind;
    };
    refuses({"Q5 shelving", "Q5 Shelf accessories"}, "WireBasket");
    for (const char* kind : {"BasketShelfExt", "BasketShelfFix", "WireBasket2", "TrouserHolder"})
        refuses({"Q5 shelving", "Q5 Sindor"}, kind);
    ListedOnceAtPrice(
        run, catalogue, lists.price.at("SE27"), {}, "wide-calculation",
        {"Q5 WireBasketW", "Sindor BasketShelf", "Sindor WireBasket2W", "Sindor TrouserHolderW"});
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// A run of three sections with a beech shelf in the middle one; the middle one chosen and turned
// by Angle > -30, the run with it. The plan's VRML world, read back by assimp before and after
// (turned_shelf_check.py), holds the beech board inside the turned section: about the same
// middle, between its gables and turned with them.
TEST_F(Q5LampRenderE2E, TheShelfOfASectionTurnedInItsRunStaysInTheWorld)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Installed& installed = run.Installation();
    auto texts = Texts(fs::path(installed.Home()) / "dravik" / "res" / "q5" / "zr.res");
    auto label = [&](const char* cls) { return texts[std::string(cls) + "Label"]["default"]; };
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, label("Q5Shelf")));
    const POINT sectionEntry = run.Entry(label("Q5Shelf"));
    const RECT free = run.Plan();
    auto at = [&](double fx, double fy) {
        POINT p {free.left + LONG((free.right - free.left) * fx),
                 free.top + LONG((free.bottom - free.top) * fy)};
        ScreenToClient(run.Canvas(), &p);
        return p;
    };
    ZoomTo(ToScreen(run, at(0.02, 0.02)), ToScreen(run, at(0.6, 0.6)));
    // Each next section let go at the run's right end joins it.
    std::vector<Drawn> sections {DropSection(run, sectionEntry, at(0.15, 0.15))};
    ASSERT_GT(Height(sections[0].elevation), 60) << "no elevation of the first section";
    for (int n = 1; n < 3; ++n) {
        const Drawn& last = sections.back();
        const POINT end {last.body.right, Centre(last.body).y};
        sections.push_back(DropSection(run, sectionEntry, end));
        ASSERT_GT(Height(sections.back().elevation), 60) << "no elevation of section " << n + 1;
    }
    Shot(run.Canvas(), "turned-run");
    const Drawn& middle = sections[1];
    const POINT woodEntry = run.Entry(label("WoodShelf"));
    ASSERT_GE(woodEntry.x, 0) << "the page shows no " << label("WoodShelf");
    // The elevations stand side by side: the middle one halfway along the run's.
    const POINT inMiddle {(sections.front().elevation.left + sections.back().elevation.right) / 2,
                          Centre(middle.elevation).y};
    Drop(run, woodEntry, ToScreen(run, inMiddle));
    Shot(run.Canvas(), "turned-run-shelf");
    const fs::path flat = kArtifacts / "turned-run-flat.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, flat));

    // The middle section chosen in the plan and turned by Angle > - 30 clockwise.
    planner::ClickAt(ToScreen(run, Centre(middle.body)));
    Sleep(300);
    ASSERT_TRUE(run.Menu('n', {"- 30 clockwise"})) << "no Angle > - 30 clockwise";
    Sleep(500);
    Shot(run.Canvas(), "turned-run-turned");
    const fs::path world = kArtifacts / "turned-run.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world, kArtifacts / "turned-run-vrml-export.bmp"));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/turned_shelf_check.py") +
            " " + unixrun::UnixPath(flat) + " " + unixrun::UnixPath(world) + " -30",
        kArtifacts / "turned-run-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
}
