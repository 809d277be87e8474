// The free-standing series' round products and wings in Dravik Design (level 22, a shipped price
// list chosen at the first start), placed from the Pavonex page's own groups as a user places
// them: three cylinders side by side, two 1 m wings side by side and a milk-glass Wing2, each
// labelled on its drop with its elevation beside the plan, the wings' elevations with their five
// boards; the last drop taken back by Ctrl+Z and made again by Ctrl+Y. The calculation lists each
// at the chosen list's price; the plan saved, opened again and saved once more lists the same.
// Both saved plans are read by the python reader of the drawing format (ctest
// freestanding_drawing): the elevations joined side by side, one elevation per product, their
// labels' numbers each once, the beech boards 18 mm thick and the glass ones 6 mm, and the
// reopened plan with the same objects, places and numbers.
// The full edition at the dealers' level 20 (its first start greets with the About box): a framed
// cylinder's world and then a wing's, each exported as VRML and read by assimp in its X3D form at
// the product's size (the wing's with its boards); the wing dressed on its elevation's boards with
// a lamp, a CD holder holding three CDs, a logo, shoes, a wine bottle and a newspaper, its world
// exported again and read by assimp (dressed_world_check.py: the bare wing's meshes and the
// decorations', each within the wing's place, on the five boards' heights); a Kelmar stand's
// elevation dragged beside the wing's (the reader checks the joint and the things' states); the
// wing, the Kelmar and the CD holder listed at the chosen list's price, the quotation printed to
// PDF (ctest freestanding_pdf_check reads it), and a camera's photo of them that differs from the
// empty room's; the bare and the dressed wing, saved before the stand came, photographed by the
// same camera: the decorations change the picture within the wing's part of it.
// Pictures go to artifacts/freestanding.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/freestanding");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The calculation's rows, copied from its sheet once they list a 1 m wing.
// File > New after the drawing was saved there: back once its name has gone from the title and
// the empty canvas has settled.
bool NewAfterSaving(shipped::Run& run, const fs::path& saved)
{
    const std::string name = saved.stem().string();
    auto titled = [&] { return harness::WindowText(run.Window()).find(name) != std::string::npos; };
    if (!WaitUntil(titled, 30000)) return false;
    if (!ChooseMenuEntry(run.Process(), run.Window(), "&File", "&New")) return false;
    if (!WaitUntil([&] { return !titled(); }, 30000)) return false;
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
    return true;
}

std::string CalculationRows(shipped::Run& run, const std::string& shot)
{
    HWND calc = shipped::OpenCalculation(run);
    if (!calc) return "";
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return copied.find("\t423.100.40\t") != std::string::npos;
        },
        quotation::kSlowMs);
    Keep(calc, shot);
    shipped::CloseWith(calc, "Close");
    return copied;
}

// The boards of an elevation a drop added (screen), top to bottom: the runs of rows below the
// line `below` that the drop filled across most of the elevation's width, each as its middle.
std::vector<POINT> Boards(HWND canvas, const harness::Capture& before, const RECT& added,
                          LONG below)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    const harness::Capture after = harness::CaptureWindow(canvas);
    std::vector<std::pair<LONG, LONG>> rows;  // each changed row's first and last changed pixel
    LONG left = LONG_MAX, right = LONG_MIN;
    for (LONG y = below; y < added.bottom; ++y) {
        LONG first = LONG_MAX, last = LONG_MIN, n = 0;
        for (LONG x = added.left; x < added.right; ++x)
            if (after.At(x - window.left, y - window.top) !=
                before.At(x - window.left, y - window.top)) {
                first = std::min(first, x), last = std::max(last, x), ++n;
            }
        rows.push_back({n, (first + last) / 2});
        if (n) left = std::min(left, first), right = std::max(right, last);
    }
    std::vector<POINT> boards;
    LONG start = -1;
    for (size_t i = 0; i <= rows.size(); ++i) {
        const bool full = i < rows.size() && rows[i].first > 0.6 * (right - left);
        if (full && start < 0) start = LONG(i);
        if (!full && start >= 0) {
            const size_t mid = size_t(start + LONG(i)) / 2;
            boards.push_back(POINT {rows[mid].second, below + LONG(mid)});
            start = -1;
        }
    }
    return boards;
}

}  // namespace

TEST(FreeStandingE2E, CylindersAndWingsChainTheirElevationsAndComeBackAsSaved)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const std::string code = "DE27";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, code));
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "Kelmar II"))
        << "System > Product range > Pavonex free-standing shows no Kelmar II";
    Keep(run.Toolbox(), "page");

    // Left to right in the plan's upper half, about a cylinder's elevation apart (the first row
    // of the cylinders' group is the aluminium one, the second the framed one), so that each
    // elevation comes beside the one before; the wings likewise lower down, a wing's width apart,
    // and the glass wing well beyond their reach.
    struct Placed {
        const char* caption;
        size_t nth;
        const char* key;
        double x, y;  // the share of the plan's width and height it goes to
    } const placed[] = {
        {"45 cm", 0, "Pvn CylinderH45ALU", 0.15, 0.12},
        {"65 cm", 1, "Pvn Cylinder2H65Chrome", 0.15, 0.12},
        {"84 cm", 0, "Pvn CylinderH84ALU", 0.15, 0.12},
        {"Wing", 0, "Pvn WingW100Chrome", 0.15, 0.42},
        {"Wing", 0, "Pvn WingW100Chrome", 0.15, 0.42},
        {"Wing glass", 0, "Pvn Wing2C2", 0.15, 0.42},
    };
    const RECT plan = run.Plan();
    // At the program's first scale, 1:50 on the screen.
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    const double steps[] = {0, 0.6, 1.2, 0, 1.1, 3.6};
    for (size_t i = 0; i < std::size(placed); ++i) {
        SCOPED_TRACE(placed[i].key);
        const POINT entry = run.Entry(placed[i].caption, placed[i].nth);
        ASSERT_GE(entry.x, 0) << "the page shows no " << placed[i].caption;
        const POINT at {plan.left + LONG((plan.right - plan.left) * placed[i].x + steps[i] * ppm),
                        plan.top + LONG((plan.bottom - plan.top) * placed[i].y)};
        plankit::Drop(run, entry, at);
    }
    Keep(run.Window(), "placed");
    // Ctrl+Z takes the glass wing's drop back with its label, elevation and boards; Ctrl+Y makes
    // it again, with no second elevation (the reader counts them).
    const harness::Capture placedShot = harness::CaptureWindow(run.Canvas());
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    const harness::Capture undone = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return c.pixels != placedShot.pixels; });
    Keep(run.Window(), "undone");
    ASSERT_NE(undone.pixels, placedShot.pixels) << "Ctrl+Z changed nothing";
    planner::Keys({VK_CONTROL, 'Y'});
    const harness::Capture redone = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return c.pixels != undone.pixels; });
    Keep(run.Window(), "redone");
    ASSERT_NE(redone.pixels, undone.pixels) << "Ctrl+Y changed nothing";

    // Each at the chosen list's price: one of each cylinder, the two wings on one line.
    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::map<std::string, double>& prices = lists.price.at(code);
    const std::string copied = CalculationRows(run, "calculation");
    std::ofstream(kArtifacts / "calculation.txt", std::ios::binary) << copied;
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    std::map<std::string, int> amounts;
    for (const Placed& p : placed) amounts[p.key]++;
    for (const auto& [key, amount] : amounts) {
        SCOPED_TRACE(key);
        const auto article = catalogue.article.find(key);
        ASSERT_NE(article, catalogue.article.end()) << "no catalogue row " << key;
        const auto row = rows.find(article->second);
        ASSERT_NE(row, rows.end()) << article->second << " is not listed:\n" << copied;
        ASSERT_EQ(prices.count(article->second), 1u) << article->second << " is not in " << code;
        EXPECT_GT(row->second.unit, 0) << copied;
        EXPECT_NEAR(row->second.unit, prices.at(article->second), 0.005) << copied;
        EXPECT_EQ(row->second.amount, amount) << copied;
    }

    // Saved, opened again after File > New, the same list; saved once more for the reader.
    ASSERT_EQ(plankit::SaveAndReopen(run, kArtifacts / "freestanding.zr"), "");
    Keep(run.Window(), "reopened");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(CalculationRows(run, "calculation-reopened"))),
              q5e2e::Listed(rows));
    const fs::path again = kArtifacts / "freestanding-reopened.zr";
    std::error_code ignored;
    fs::remove(again, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(again.string())));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

TEST(FreeStandingE2E, TheFullEditionAtTheDealersLevelListsQuotesAndRendersTheSeries)
{
    fs::create_directories(kArtifacts);
    // A dealer's user at level 20: the first start greets with the product's About box.
    shipped::Run run(harness::Edition::Full, {}, {{"ZR", "UserLevel", "20"}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    HWND about = WaitForShownPopup(run.Process().pid, "About Dravik Design", 60000);
    ASSERT_NE(about, nullptr) << "no About box at a dealer's first start";
    Keep(about, "full-about");
    ASSERT_TRUE(shipped::CloseWith(about, "Close")) << "the About box stayed";
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    run.Focus();
    const std::string code = "SE27";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "full-pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, code));
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "Wing"))
        << "System > Product range > Pavonex free-standing shows no Wing";
    const RECT plan = run.Plan();
    const POINT at {plan.left + (plan.right - plan.left) / 3,
                    plan.top + (plan.bottom - plan.top) / 3};
    // The plan's world read by assimp in its X3D form at the size of the one product in it.
    auto world = [&](const std::string& name, double w, double d, double h) {
        const fs::path file = kArtifacts / (name + ".wrl");
        EXPECT_TRUE(shipped::ExportVrml(run, file, kArtifacts / (name + "-export.bmp")));
        char sizes[80];
        std::snprintf(sizes, sizeof sizes, " %.4f %.4f %.4f", w, d, h);
        const std::string checked = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/world_bounds_check.py") +
                " " + unixrun::UnixPath(file) + sizes,
            kArtifacts / (name + "-world-check.txt"), 120000);
        EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    };
    // A framed cylinder of 84 cm alone first: its frame 0.4 across, 0.845 high with its plates.
    plankit::Drop(run, run.Entry("84 cm", 1), at);
    Keep(run.Window(), "full-cylinder");
    world("full-cylinder", 0.4, 0.4, 0.845);
    const fs::path cylinder = kArtifacts / "full-cylinder.zr";
    std::error_code ignored;
    fs::remove(cylinder, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(cylinder.string())));
    ASSERT_TRUE(NewAfterSaving(run, cylinder)) << "File > New did not end the saved drawing";
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;  // 1:50 on the screen
    ReleaseDC(nullptr, screen);
    const harness::Capture bare = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Wing"), at);
    const RECT wingShown = plankit::Added(run.Canvas(), bare, plan);
    // The elevation lies well below the plan's wing; its five boards are the rows it fills.
    const std::vector<POINT> boards = Boards(run.Canvas(), bare, wingShown, at.y + LONG(0.6 * ppm));
    ASSERT_EQ(boards.size(), 5u) << "the wing's elevation shows no five boards";
    // The wing alone first: its bodies with its five boards: 1 m wide, its feet 0.05 behind the
    // boards' 0.336 deep bend and half a 6 mm rod, 2.233 m high.
    world("full-wing", 1.0, 0.05 + 0.336 + 0.003, 2.233);
    // Kept bare for its photo against the dressed one's.
    const fs::path bareWing = kArtifacts / "full-wing-bare.zr";
    fs::remove(bareWing, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(bareWing.string())));
    // Dressed on its boards from the Pavonex page: a lamp on the top one, a CD holder in the
    // middle with three CDs let go on it, a logo on the lowest.
    auto dropOn = [&](POINT entry, POINT board, double along) {
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        plankit::Drop(run, entry, POINT {board.x + LONG(along * ppm), board.y - 2});
        return plankit::Added(run.Canvas(), before, plan);
    };
    // The page painted again after the save dialog went.
    std::vector<RECT> cds;
    WaitUntil([&] { return !(cds = run.Captions("CD")).empty(); }, 10000);
    if (cds.empty()) Keep(run.Window(), "full-no-cd");
    ASSERT_FALSE(cds.empty()) << "the page shows no CD";
    std::sort(cds.begin(), cds.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    const POINT cdEntry = planner::Centre(cds.back());  // the CD's row lies below the holder's
    EXPECT_GT(dropOn(run.Entry("Lamp"), boards[0], -0.25).right, 0) << "no lamp on the board";
    const RECT holder = dropOn(run.Entry("CD holder"), boards[2], 0);
    ASSERT_GT(holder.right, holder.left) << "no CD holder on the board";
    for (int i = 0; i < 3; ++i) {
        plankit::Drop(run, cdEntry, planner::Centre(holder));
    }
    EXPECT_GT(dropOn(run.Entry("Logo"), boards[4], 0).right, 0) << "no logo on the board";
    // Shoes, a wine bottle and a newspaper on the two boards left, for the render.
    EXPECT_GT(dropOn(run.Entry("Shoes"), boards[1], 0.2).right, 0) << "no shoes on the board";
    EXPECT_GT(dropOn(run.Entry("Wine bottle"), boards[3], -0.2).right, 0)
        << "no wine bottle on the board";
    EXPECT_GT(dropOn(run.Entry("Newspaper"), boards[3], 0.2).right, 0)
        << "no newspaper on the board";
    Keep(run.Window(), "full-dressed");
    // The dressed wing's world: the bare one's meshes and the decorations' bodies, each within
    // the wing's place, on the five boards' heights.
    {
        const fs::path file = kArtifacts / "full-dressed.wrl";
        EXPECT_TRUE(shipped::ExportVrml(run, file, kArtifacts / "full-dressed-export.bmp"));
        const std::string checked = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dressed_world_check.py") +
                " " + unixrun::UnixPath(kArtifacts / "full-wing.wrl") + " " +
                unixrun::UnixPath(file) + " 9 5",
            kArtifacts / "full-dressed-world-check.txt", 120000);
        EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    }
    const fs::path dressedWing = kArtifacts / "full-wing-dressed.zr";
    fs::remove(dressedWing, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(dressedWing.string())));
    // A Kelmar stand well beyond the wing's reach; its elevation dragged to the right of the
    // wing's joins it there (the reader checks the joint).
    const harness::Capture noKelmar = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Kelmar II"), POINT {at.x + LONG(3.6 * ppm), at.y});
    const RECT kelmarShown = plankit::Added(run.Canvas(), noKelmar, plan);
    ASSERT_GT(kelmarShown.right, kelmarShown.left) << "no Kelmar stand";
    {
        RECT window {};
        GetWindowRect(run.Canvas(), &window);
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        // The Kelmar's elevation: what its drop drew below its plan, within half a metre of it.
        const LONG kx = at.x + LONG(3.6 * ppm), top = at.y + LONG(0.6 * ppm);
        RECT band {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        auto drawn = [&](LONG x, LONG y) {
            return now.At(x - window.left, y - window.top) !=
                   noKelmar.At(x - window.left, y - window.top);
        };
        for (LONG y = top; y < kelmarShown.bottom; ++y)
            for (LONG x = kx - LONG(0.5 * ppm); x <= kx + LONG(0.5 * ppm); ++x)
                if (drawn(x, y)) {
                    band.left = std::min(band.left, x), band.right = std::max(band.right, x);
                    band.top = std::min(band.top, y), band.bottom = std::max(band.bottom, y);
                }
        ASSERT_LE(band.left, band.right) << "the Kelmar's elevation is not drawn";
        // Taken by the drawn pixel nearest its middle.
        const POINT mid = planner::Centre(band);
        POINT grip {-1, -1};
        for (LONG d = 0; d < 40 && grip.x < 0; ++d)
            for (LONG y = mid.y - d; y <= mid.y + d && grip.x < 0; ++y)
                for (LONG x = mid.x - d; x <= mid.x + d && grip.x < 0; ++x)
                    if (drawn(x, y)) grip = POINT {x, y};
        ASSERT_GE(grip.x, 0) << "the Kelmar's elevation is not drawn";
        // Its left edge a tenth beyond the boards' right end, its foot level with the wing's.
        const POINT to {grip.x + (wingShown.right + LONG(0.1 * ppm) - band.left),
                        grip.y + (wingShown.bottom - band.bottom)};
        run.Focus();
        planner::ClickAt(grip);  // selected first, then taken along
        Sleep(300);
        planner::DragFromTo(grip, to);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(run.Window());
        planner::Answers(run.Window());
    }
    Keep(run.Window(), "full-wing");

    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::string copied = CalculationRows(run, "full-calculation");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    // The wing, the Kelmar stand and the CD holder on the wing's board, each once at the chosen
    // list's price.
    for (const char* key : {"Pvn WingW100Chrome", "Pvn KelmarII", "Pvn CDHolder"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(catalogue.article.count(key), 1u);
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << copied;
        ASSERT_EQ(lists.price.at(code).count(article), 1u) << article << " is not in " << code;
        EXPECT_GT(rows.at(article).unit, 0) << copied;
        EXPECT_NEAR(rows.at(article).unit, lists.price.at(code).at(article), 0.005) << copied;
        EXPECT_EQ(rows.at(article).amount, 1) << copied;
    }
    // The quotation printed to PDF (read back by q5road_pdf_check.sh, ctest
    // freestanding_pdf_check).
    ASSERT_NO_FATAL_FAILURE(
        shipped::QuotationToPdf(run, rows, lists.price.at(code), catalogue, kArtifacts, "full"));

    // A camera from the Standard page below and right of the wing, aimed at it; photographed,
    // then in a new drawing with the same camera.
    const POINT camera {at.x + 200, at.y + 300};
    auto photo = [&](const std::string& name) {
        EXPECT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
        shipped::AimCamera(run, run.Entry("Camera"), camera, at);
        HWND setup = shipped::OpenRenderSetup(run, camera, at);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        const fs::path file = shipped::SaveSmallPhoto(run, setup, kArtifacts / (name + ".bmp"));
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return file;
    };
    const fs::path wingPhoto = photo("render-wing");
    ASSERT_FALSE(wingPhoto.empty());
    const fs::path withCamera = kArtifacts / "full-wing-camera.zr";
    fs::remove(withCamera, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(withCamera.string())));
    ASSERT_TRUE(NewAfterSaving(run, withCamera)) << "File > New did not end the saved drawing";
    const fs::path emptyPhoto = photo("render-empty-room");
    ASSERT_FALSE(emptyPhoto.empty());
    // ImageMagick counts the pixels that differ by more than a tenth: the wing's share of the
    // picture.
    const std::string compared =
        unixrun::Run("identify -format '%w %h ' " + unixrun::UnixPath(wingPhoto) +
                         " && compare -metric AE -fuzz 10% " + unixrun::UnixPath(wingPhoto) + " " +
                         unixrun::UnixPath(emptyPhoto) + " null: 2>&1; echo",
                     kArtifacts / "render-compare.txt", 120000);
    long w = 0, h = 0;
    double differ = -1;
    std::sscanf(compared.c_str(), "%ld %ld %lf", &w, &h, &differ);
    ASSERT_GT(w * h, 0) << compared;
    EXPECT_GT(differ, 0.005 * double(w * h))
        << "the wing's render is the empty room's: " << compared;

    // The bare wing and the dressed one, each opened again and photographed by the same camera:
    // the decorations change the picture, and only within the bare wing's part of it (what
    // differs from the empty room), widened by a tenth for what stands on the top board.
    auto photoOf = [&](const fs::path& drawing, const std::string& name) {
        fs::path file;
        const fs::path withIt = kArtifacts / (name + "-camera.zr");
        fs::remove(withIt, ignored);
        run.Focus();
        EXPECT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(withIt.string())));
        EXPECT_TRUE(NewAfterSaving(run, withIt)) << "File > New did not end the saved drawing";
        EXPECT_TRUE(run.Open(drawing)) << drawing.string() << " did not open";
        planner::Still(run.Canvas());
        return photo(name);
    };
    const fs::path barePhoto = photoOf(bareWing, "render-bare-wing");
    const fs::path dressedPhoto = photoOf(dressedWing, "render-dressed-wing");
    ASSERT_FALSE(barePhoto.empty());
    ASSERT_FALSE(dressedPhoto.empty());
    // ImageMagick: the count of pixels differing by more than a tenth and their bounding box, of
    // the dressed wing against the bare one, and of the bare one against the empty room.
    auto differs = [&](const fs::path& a, const fs::path& b, const std::string& name) {
        const std::string ua = unixrun::UnixPath(a), ub = unixrun::UnixPath(b);
        const std::string out = unixrun::Run(
            "compare -metric AE -fuzz 10% " + ua + " " + ub + " null: 2>&1; echo; convert " + ua +
                " " + ub + " -compose difference -composite -threshold 10% -format '%@' info:",
            kArtifacts / (name + ".txt"), 120000);
        double n = -1;
        long bw = 0, bh = 0, bx = 0, by = 0;
        std::sscanf(out.c_str(), "%lf %ldx%ld+%ld+%ld", &n, &bw, &bh, &bx, &by);
        return std::make_pair(n, RECT {bx, by, bx + bw, by + bh});
    };
    const auto [decorations, dressedBox] = differs(dressedPhoto, barePhoto, "render-dressed-bare");
    const auto [wing, wingBox] = differs(barePhoto, emptyPhoto, "render-bare-empty");
    ASSERT_GT(wing, 0.005 * double(w * h)) << "the bare wing's render is the empty room's";
    EXPECT_GT(decorations, 0.005 * double(w * h))
        << "the dressed wing renders as the bare one: " << decorations << " pixels differ";
    const LONG mx = (wingBox.right - wingBox.left) / 10, my = (wingBox.bottom - wingBox.top) / 10;
    EXPECT_GE(dressedBox.left, wingBox.left - mx);
    EXPECT_LE(dressedBox.right, wingBox.right + mx);
    EXPECT_GE(dressedBox.top, wingBox.top - my);
    EXPECT_LE(dressedBox.bottom, wingBox.bottom + my);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
