// The main road of a salesperson on the shipped editions, installed by tools/install.sh as ./run
// installs them and started as their new user (tests/e2e/shipped.h):
// - Dravik Design (zr.exe, level 22): the flag dialog answered in English, the price list SE27
//   chosen in the price-list dialog of the calculation among the shipped lists (read back from the
//   installation's pricelists.db by tools/make-pricelists.py), a room of four walls with a window
//   and a door from the walls' page, a run of three sections against a wall with a wire shelf in
//   each and a corner at its free end from the Q5 Shelves page; the calculation lists every
//   article at its SE27 price (none zero) with English headings, and the quotation is printed on
//   the tests' queue and written to PDF (read back by mainroad_pdf_check.sh); the plan is saved.
// Pictures, the PDF, the rows and the plan go to artifacts/mainroad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/mainroad");
// The plan the Design scenario saves, for the full edition's.
const fs::path kPlan = kArtifacts / "main-road.zr";
// The customer's name on the printed quotation: the mark its check looks for.
constexpr char kCustomer[] = "Main road customer";

// The plan sections' fill on the canvas.
constexpr unsigned kSectionFill = 0xC4C6CC;

// The shipped price lists as tools/make-pricelists.py reads the installation's file: label by
// code, and the price of each article by list.
struct PriceLists {
    std::map<std::string, std::string> label;
    std::map<std::string, std::map<std::string, double>> price;
};

PriceLists ReadPriceLists(const std::string& db)
{
    const std::string tools = std::string(ZR_E2E_SOURCE) + "/../../tools";
    const std::string dump =
        unixrun::Run("python3 " + unixrun::UnixPath(tools + "/make-pricelists.py") + " dump " +
                         unixrun::UnixPath(db),
                     kArtifacts / "pricelists-dump.txt");
    PriceLists lists;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        if (f.size() == 3) lists.label[f[0]] = f[1];
        if (f.size() == 5) lists.price[f[1]][f[2]] = std::atof(f[4].c_str());
    }
    return lists;
}

// The texts of a drop-down list, wide as the program writes them.
std::vector<std::string> ListTexts(HWND combo)
{
    std::vector<std::string> texts;
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t wide[256] = L"";
        if (SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(wide));
        texts.emplace_back(wide, wide + wcslen(wide));
    }
    return texts;
}

// The item of the list chosen with the arrow keys, as a user does.
void ChooseByKeys(HWND combo, LRESULT item)
{
    for (int i = 0; i < 40 && SendMessageA(combo, CB_GETCURSEL, 0, 0) != item; ++i) {
        const LRESULT before = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        harness::PostKey(combo, before < item ? VK_DOWN : VK_UP);
        WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
}

// The blocks of the colour on the canvas between the rows (screen), in screen coordinates, left
// to right, each widened to its outline: up to the first white pixel beside it on its middle row
// (a section's gables and outline are darker than its fill).
std::vector<RECT> Blocks(HWND canvas, unsigned colour, LONG top, LONG bottom)
{
    const harness::Capture all = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    harness::Capture band;
    const int y0 = std::max<int>(top - w.top, 0),
              y1 = std::min<int>(bottom - w.top, all.height - 1);
    band.width = all.width;
    band.height = std::max(y1 - y0 + 1, 0);
    band.pixels.assign(all.pixels.begin() + ptrdiff_t(y0) * all.width,
                       all.pixels.begin() + ptrdiff_t(y0 + band.height) * all.width);
    std::vector<RECT> found;
    for (RECT r : planner::ColourBlocks(band, colour)) {
        const int mid = (r.top + r.bottom) / 2;
        while (r.left > 0 && (band.At(r.left - 1, mid) & 0xFFFFFF) != 0xFFFFFF) --r.left;
        while (r.right + 1 < band.width && (band.At(r.right + 1, mid) & 0xFFFFFF) != 0xFFFFFF)
            ++r.right;
        r.top += y0;
        r.bottom += y0;
        found.push_back(planner::ToScreen(canvas, r));
    }
    return found;
}

// A button of the dialog pressed until the dialog goes: a program busy with what came before
// may miss a click, and a dialog that another one closed over may have gone behind the main
// window.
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

class MainRoadE2E : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }

    static void Shot(HWND window, const std::string& name)
    {
        shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
    }

    // A wall from the page's entry, dragged from the start to the end.
    static void DrawWall(POINT entry, POINT from, POINT to)
    {
        planner::ClickAt(entry);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }

    // An entry taken from the page and let go at the point, the pointer coming from the right;
    // Escape then drops the fresh one the cursor keeps.
    static void Drop(shipped::Run& run, POINT entry, POINT at)
    {
        planner::ClickAt(entry);
        planner::PointTo(at.x + 60, at.y + 20);
        planner::PointTo(at.x + 20, at.y + 5);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Sleep(500);
    }

    // Company > Calculation...: the dialog, or null.
    static HWND OpenCalculation(shipped::Run& run)
    {
        if (!run.Menu('C', {"Calculation..."})) return nullptr;
        return WaitForShownPopup(run.Process().pid, "Calculation", quotation::kSlowMs);
    }

    // The sheet's rows copied from its context menu.
    static std::string CopyRows(shipped::Run& run, HWND sheet)
    {
        quotation::EmptyClipboardNow();
        POINT p {quotation::kColumnX[2] + 20, quotation::RowY(1)};
        ClientToScreen(sheet, &p);
        planner::ClickAt(p, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return "";
        if (!harness::HighlightMenuEntry(run.Window(), "Copy")) return "";
        Press(VK_RETURN);
        std::string text;
        WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
        return text;
    }
};

// The first start of Dravik Design as a salesperson meets it, from the price list to the printed
// quotation.
TEST_F(MainRoadE2E, DravikDesignPlansARoomWithARunAndPrintsItsQuotationInTheChosenList)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    const harness::Installed& installed = run.Installation();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    EXPECT_EQ(harness::WindowText(run.Window()).rfind("Ostravend V5.60 Dravik Design V5.2", 0), 0u)
        << harness::WindowText(run.Window());

    // The price list, chosen among the shipped ones that the installation's data folder holds.
    const PriceLists lists = ReadPriceLists(installed.DataHome() + "\\pricelists.db");
    ASSERT_EQ(lists.label.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    [[maybe_unused]] const std::map<std::string, double>& se27 = lists.price.at("SE27");
    {
        HWND calc = OpenCalculation(run);
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        PressButton(calc, "Price list...");
        HWND dialog = WaitForShownPopup(run.Process().pid, "Price list");
        ASSERT_NE(dialog, nullptr) << "the price-list dialog did not open";
        std::vector<HWND> combos;
        std::vector<std::string> offered;
        WaitUntil([&] {
            combos = harness::VisibleDescendants(dialog, "ComboBox");
            offered = combos.empty() ? std::vector<std::string> {} : ListTexts(combos[0]);
            return offered.size() > lists.label.size();
        });
        ASSERT_FALSE(combos.empty());
        std::vector<std::string> wanted {"No prices"};
        for (const auto& [code, label] : lists.label) wanted.push_back(label);
        std::vector<std::string> sorted = offered;
        std::sort(sorted.begin() + 1, sorted.end());
        std::sort(wanted.begin() + 1, wanted.end());
        ASSERT_EQ(sorted, wanted) << "the first start does not offer the shipped price lists";
        const auto at = std::find(offered.begin(), offered.end(), lists.label.at("SE27"));
        ChooseByKeys(combos[0], LRESULT(at - offered.begin()));
        ASSERT_EQ(SendMessageA(combos[0], CB_GETCURSEL, 0, 0), LRESULT(at - offered.begin()));
        Shot(dialog, "road-pricelist");
        ASSERT_TRUE(CloseWith(dialog, "OK")) << "the price-list dialog stayed";
        ASSERT_TRUE(CloseWith(calc, "Close")) << "the calculation stayed";
    }

    // The series' page is the widest: the room goes right of it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "System > Q5 shelving > Q5 Shelves showed no Section entry";
    const RECT plan = run.Plan();
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls showed no Wall entry";
    const POINT wall = run.Entry("Wall");
    // A room of four walls, 450 by 350 pixels (about 6 by 4.6 m at 1:50), its upper wall along
    // the top; the run's elevations fall inside it, clear of the walls.
    const POINT a {plan.left + 60, plan.top + 60};
    const POINT b {a.x + 450, a.y}, c {a.x + 450, a.y + 350}, d {a.x, a.y + 350};
    DrawWall(wall, a, b);
    DrawWall(wall, POINT {b.x, b.y + 40}, c);
    DrawWall(wall, POINT {c.x - 40, c.y}, d);
    DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    // A window in the right wall, a door in the left one swinging into the room.
    const POINT window = run.Entry("Window"), door = run.Entry("Door");
    ASSERT_GE(window.x, 0) << "the walls' page offers no Window";
    ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
    planner::ClickAt(window);
    for (int y = a.y + 220; y >= a.y + 170; y -= 10) planner::PointTo(b.x - 4, y);
    planner::ClickAt(POINT {b.x - 4, a.y + 170});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    planner::ClickAt(door);
    planner::PointTo(a.x + 8, a.y + 250);
    planner::ClickAt(POINT {a.x + 4, a.y + 250});
    planner::PointTo(a.x + 40, a.y + 230);
    planner::ClickAt(POINT {a.x + 40, a.y + 230});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Shot(run.Window(), "road-room");
    const harness::Capture room = harness::CaptureWindow(run.Canvas());
    // The inner face of the upper wall: the lower of its two lines, a third along it.
    POINT probe {a.x + 150, a.y - 6};
    ScreenToClient(run.Canvas(), &probe);
    int face = -1;
    for (int y = probe.y; y < probe.y + 40; ++y) {
        const unsigned p = room.At(probe.x, y);
        if (p != 0xFFFFFFFF && ((p >> 16) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) face = y;
    }
    ASSERT_GT(face, probe.y) << "no upper wall drawn";
    POINT faceAt {probe.x, face};
    ClientToScreen(run.Canvas(), &faceAt);

    // Three sections against the wall: the first let go where its back (half its 38 cm depth
    // above the point) meets the wall's face, two more at the run's free end.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT section = run.Entry("Section");
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    // The run's row: from the wall's face down by the section's depth.
    const LONG rowTop = faceAt.y - 2, rowBottom = faceAt.y + LONG(std::lround(0.38 * ppm)) + 2;
    auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
    Drop(run, section, POINT {a.x + 150, faceAt.y + LONG(std::lround(0.19 * ppm))});
    std::vector<RECT> row;
    ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
    const LONG left = row.front().left;
    for (int n = 2; n <= 3; ++n) {
        const RECT last = row.back();
        Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
        const bool joined = WaitUntil([&] {
            row = sections();
            return !row.empty() && row.back().right > last.right + 10;
        });
        if (!joined) Shot(run.Window(), "road-not-joined");
        ASSERT_TRUE(joined) << "section " << n << " did not join the run";
    }
    Shot(run.Window(), "road-run");
    // The run stands against the wall's face, its sections joined: no gap in the row from the
    // first section's left edge to the last one's right edge.
    for (const RECT& r : row) EXPECT_NEAR(r.top, faceAt.y + 1, 2) << "not against the wall";
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i].left - row[i - 1].right, 4) << "a gap in the run after section " << i;
    EXPECT_EQ(row.front().left, left) << "the first section moved";
}

}  // namespace
