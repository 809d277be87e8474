// The main road of a salesperson on the shipped editions, installed by tools/install.sh as ./run
// installs them and started as their new user (tests/e2e/shipped.h):
// - Dravik Design (zr.exe, level 22): the flag dialog answered in English, the price list SE27
//   chosen in the price-list dialog of the calculation among the shipped lists (read back from the
//   installation's pricelists.db by tools/make-pricelists.py), a room of four walls with a window
//   and a door from the walls' page, a run of three sections against a wall with a wire shelf in
//   each and a corner at its free end from the Q5 Shelves page, a desk from the Gable
//   accessories page; the calculation lists every
//   article at its SE27 price (none zero) with English headings, and the quotation is printed on
//   the tests' queue and written to PDF, the plan's page too (read back by mainroad_check.sh);
//   the plan is saved.
// - the full edition (zrsys.exe, "Dravik System", level 3) opens the saved plan: the standard
//   page's 3D section places a camera aimed at the run, a spotlight and the sun; the render setup
//   renders the furnished room in every style, each picture showing it; the VRML export of
//   the File menu writes the room as a world that two independent VRML readers (and assimp
//   where it reads VRML) read alike, the size of the room with the camera and the two lights
//   (mainroad_vrml_check.py); the File menu's Import offers the 3D model import.
// - Dravik Design again, SE27 chosen at its first start: the series' pull-out and newspaper
//   shelves in a section's elevation (the flex shelf refused in the 46 cm section), a
//   strengthening and a divider on a wire shelf, a glass plate on another, with the wire shelf
//   depth 25 cm the metal shelf greyed and the perforated one hung, each listed at its SE27
//   price; saved and opened again
//   from the recent files with the same list; then German chosen in the control panel: the
//   Shelves page's German entries, a wire shelf placed and listed by its German text.
// - Dravik Design a third time: sections pulled out in the plan, on the wall rail to 85 cm with a
//   flex shelf, on gables to 65 cm with a pull-out shelf dragged by the centimetre and pulled
//   out, a TV board taken by the wire shelf in its height window and refused by the lower and
//   the higher ones, and a wire shelf dragged a step up; listed at the SE27 prices, saved and
//   reopened, and listed alike in German.
// Pictures, the PDF, the rows, the plan, the renders and the world go to artifacts/mainroad.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
using namespace road;
namespace fs = std::filesystem;

namespace {

using shipped::ChooseByKeys;
using shipped::CloseWith;
using shipped::CopyRows;
using shipped::ListTexts;
using shipped::OpenCalculation;
using shipped::PriceLists;

const fs::path kArtifacts = fs::absolute("artifacts/mainroad");
// The word a new text of the standard page comes with.
constexpr const char kPlanText[] = "Text";
// The plan the Design scenario saves, for the full edition's.
const fs::path kPlan = kArtifacts / "main-road.zr";
// The customer's name on the printed quotation: the mark its check looks for.
constexpr char kCustomer[] = "Main road customer";

// The room drawn, in pixels of the canvas at the drawing's first scale 1:50.
constexpr int kRoomWidth = 450, kRoomDepth = 350;
// The measure drawn below the room, in the same pixels.
constexpr int kMeasureLength = 250;
// The render setup's modes, each rendered in the full edition.
const char* const kRenderModes[] = {"Hidden lines", "Shaded", "Photo preview",
                                    "Fast photo",   "Photo",  "Photo, ray traced"};

class MainRoadE2E : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }

    static void Shot(HWND window, const std::string& name)
    {
        shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
    }

    // A copy of the plan the Design scenario saved, which a scenario opens and changes; it goes
    // at the end, so that the saved plan stays as that scenario left it.
    struct PlanCopy {
        explicit PlanCopy(const char* name) : path(fs::temp_directory_path() / name)
        {
            fs::copy_file(kPlan, path, fs::copy_options::overwrite_existing);
        }
        ~PlanCopy()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
        fs::path path;
    };

    // The program done with the input it has taken, its drawing's picture settled.
    static void Settled(shipped::Run& run)
    {
        planner::Answers(run.Window());
        planner::Still(run.Canvas());
    }

    // Whether the menu the program shows lists the entry.
    static bool MenuShows(shipped::Run& run, const std::string& entry)
    {
        harness::Spied shown;
        if (!harness::Spy(run.Window(), &shown)) return false;
        const std::vector<std::string> texts = harness::MenuTexts(shown.popup);
        return std::find(texts.begin(), texts.end(), entry) != texts.end();
    }

    // An arrow key in an open menu, once the menu it opens (the next of the bar, or a sub-menu)
    // shows.
    static void ArrowInMenu(shipped::Run& run, WORD key)
    {
        auto texts = [&] {
            harness::Spied shown;
            return harness::Spy(run.Window(), &shown) ? harness::MenuTexts(shown.popup)
                                                      : std::vector<std::string> {};
        };
        const std::vector<std::string> before = texts();
        Press(key);
        WaitUntil([&] {
            const std::vector<std::string> now = texts();
            return !now.empty() && now != before;
        });
    }

    // A scale chosen from the menu: the menu gone, the status bar showing the scale, the
    // drawing settled at it.
    static void ScaleShown(shipped::Run& run, const std::string& scale)
    {
        WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); });
        WaitUntil(
            [&] {
                harness::Spied shown;
                if (!harness::Spy(run.Window(), &shown)) return false;
                for (const std::string& part : shown.status)
                    if (part.size() > scale.size() &&
                        part.compare(part.size() - scale.size(), scale.size(), scale) == 0 &&
                        part[part.size() - scale.size() - 1] == ' ')
                        return true;
                return false;
            },
            20000);
        Settled(run);
    }

    // An entry of a pop-up menu chosen: the menu gone and the command done.
    static void MenuCommandDone(shipped::Run& run)
    {
        WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); });
        Settled(run);
    }

    // A click on a dialog's setting (a row of choices), taken once the setting shows the change.
    static void ClickSetting(POINT at)
    {
        const HWND setting = WindowFromPoint(at);
        const harness::Capture before = harness::CaptureWindow(setting);
        planner::ClickAt(at);
        WaitUntil([&] { return harness::CaptureWindow(setting).pixels != before.pixels; }, 3000);
        planner::Answers(setting);
    }

    // A dialog's button pressed as its click does, back once the dialog has done the command
    // (for commands that open no dialog of their own).
    static bool PressNow(HWND dialog, const std::string& text)
    {
        for (HWND b : harness::Descendants(dialog, "Button"))
            if (harness::WindowText(b) == text)
                return SendMessageTimeoutA(
                           dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED),
                           reinterpret_cast<LPARAM>(b), SMTO_NORMAL, 60000, nullptr) != 0;
        return false;
    }

    static HWND VisiblePopup(shipped::Run& run, const std::string& title, DWORD timeoutMs = 20000)
    {
        return shipped::VisiblePopup(run, title, timeoutMs);
    }
    static HWND Render(shipped::Run& run, HWND setup, const std::string& mode, std::string* why)
    {
        return shipped::Render(run, setup, mode, why);
    }

    // A line from the precise drawing page below the room, 150 pixels long (the exports write
    // it as a superdraw shape), and a text from the standard page above it with the word it
    // comes with.
    static void DrawLineAndText(shipped::Run& run, const std::string& shot)
    {
        ASSERT_TRUE(run.ShowPage({"Precise drawing"}, "Polyline")) << "no precise drawing page";
        {
            const RECT area = run.Plan();
            const POINT entry = run.Entry("Line");
            ASSERT_GE(entry.x, 0) << "the precise drawing page offers no Line";
            run.Focus();
            planner::ClickAt(entry);
            planner::DragFromTo(POINT {area.left + 60, area.bottom - 80},
                                POINT {area.left + 210, area.bottom - 80});
            harness::PostKey(run.Canvas(), VK_ESCAPE);
            Settled(run);
            Shot(run.Window(), shot + "-superdraw-line");
        }
        ASSERT_TRUE(run.ShowPage({"Standard"}, "Text label")) << "no standard page";
        {
            const RECT area = run.Plan();
            // The entry "Text" in the row of "Label" (the section above is called "Text" too).
            const std::vector<RECT> labels = run.Captions("Label");
            ASSERT_FALSE(labels.empty()) << "the standard page shows no Label";
            POINT entry {-1, -1};
            for (const RECT& r : run.Captions("Text"))
                if (std::abs(r.top - labels[0].top) <= 4 && r.left > labels[0].right &&
                    (entry.x < 0 || planner::Centre(r).x < entry.x))
                    entry = planner::Centre(r);
            ASSERT_GE(entry.x, 0) << "the standard page offers no Text beside Label";
            run.Focus();
            planner::ClickAt(entry);
            const POINT at {area.left + 80, area.bottom - 150};
            planner::PointTo(at.x - 10, at.y - 10);
            planner::PointTo(at.x, at.y);
            planner::ClickAt(at);
            Settled(run);
            harness::PostKey(run.Canvas(), VK_ESCAPE);
            Settled(run);
            planner::ClickAt(POINT {area.right - 12, area.bottom - 12});
            Settled(run);
            Shot(run.Window(), shot + "-text");
        }
    }

    // A measure from the walls page between the superdraw line and the text, kMeasureLength
    // pixels long (the toolkit route writes its dimension line and its text into model space).
    static void DrawMeasure(shipped::Run& run, const std::string& shot)
    {
        // Coming from the drawing shapes, the walls page asks whether to leave it for them
        // afterwards: it stays.
        ASSERT_TRUE(run.Menu('S', {"Walls"})) << "no System > Walls";
        if (HWND asked = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 5000)) {
            EXPECT_TRUE(harness::ClickDialogButton(asked, "Keep this page"));
        }
        ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Wall").empty(); }, 20000))
            << "System > Walls showed no Wall entry";
        const RECT area = run.Plan();
        // The entry under the "Measures" divider, whose caption reads alike.
        const std::vector<RECT> dividers = run.Captions("Measures", true);
        POINT entry {-1, -1};
        LONG top = LONG_MAX;
        for (const RECT& r : run.Captions("Measure"))
            if ((dividers.empty() || r.top > dividers[0].bottom) && r.top < top)
                top = r.top, entry = planner::Centre(r);
        ASSERT_GE(entry.x, 0) << "the walls page offers no Measure";
        run.Focus();
        planner::ClickAt(entry);
        const POINT from {area.left + 260, area.bottom - 115};
        planner::DragFromTo(from, POINT {from.x + kMeasureLength, from.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Settled(run);
        planner::ClickAt(POINT {area.right - 12, area.bottom - 12});
        Settled(run);
        Shot(run.Window(), shot + "-measure");
    }

    // The DWG or DXF file let go on the canvas of a new drawing on the route the registry
    // chooses, brought in at scale 1 in millimetres and seen at 1:100 without a selection: the
    // plan's picture (beside the toolbox) under the artifacts' folder.
    static bool Reimported(shipped::Run& run, const fs::path& file, const std::string& name,
                           std::string* why)
    {
        run.Focus();
        if (!run.Menu('F', {"&New"})) return *why = "no File > New", false;
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
            harness::ClickDialogButton(question, "Don't save");
        Settled(run);
        if (!harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), why))
            return false;
        HWND importer = VisiblePopup(run, "DWG/DXF import");
        if (!importer) return *why = "no import dialog for " + file.string(), false;
        planner::Answers(importer);
        // Millimetres, as written (the unit row, mm cm dm m ft in, is the wider of the two).
        HWND unit = nullptr;
        RECT r {};
        for (HWND setting : harness::Descendants(importer, "zr-setting")) {
            RECT u {};
            GetWindowRect(setting, &u);
            if (!unit || u.right - u.left > r.right - r.left) unit = setting, r = u;
        }
        if (!unit) return *why = "the import dialog shows no unit row", false;
        SetForegroundWindow(importer);
        ClickSetting(POINT {r.left + (r.right - r.left) / 12, (r.top + r.bottom) / 2});
        harness::ClickButton(importer, "OK");
        if (!WaitUntil([&] { return !IsWindowVisible(importer); }, 30000)) {
            Shot(GetDesktopWindow(), name + "-stuck");
            return *why = "the import dialog stayed open", false;
        }
        // Scale > 1:100: along the menu bar from File to the menu that lists it.
        run.Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return *why = "no File menu", false;
        bool scaled = false;
        for (int i = 0; i < 10 && !scaled; ++i) {
            if (harness::HighlightMenuEntry(run.Window(), "1:100")) {
                Press(VK_RETURN);
                scaled = true;
                break;
            }
            ArrowInMenu(run, VK_RIGHT);
        }
        if (!scaled) {
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
            return *why = "no Scale > 1:100", false;
        }
        // A click on the canvas's empty corner lets go of the selection and its marker.
        RECT c {};
        GetWindowRect(run.Canvas(), &c);
        planner::ClickAt(POINT {c.right - 12, c.bottom - 12});
        Settled(run);
        // The plan beside the toolbox.
        const harness::Capture whole = harness::CaptureWindow(run.Canvas());
        const RECT plan = run.Plan();
        harness::Capture picture;
        picture.width = std::max(0, int(plan.right - plan.left));
        picture.height = whole.height;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(whole.At(x + int(plan.left - c.left), y) & 0xFFFFFF);
        return harness::SaveShot(picture, (kArtifacts / name).string()) ||
               (*why = "no picture", false);
    }

    // ImageMagick's view of two such pictures: the first one's ink within the canvas's edge (its
    // width and height) and the number of pixels in which they differ, checked against the
    // plan's size.
    static void ExpectSamePicture(shipped::Run& run, const std::string& a, const std::string& b,
                                  const std::string& stem)
    {
        const std::string compared = unixrun::Run(
            "/usr/bin/convert " + unixrun::UnixPath(kArtifacts / harness::ShotPath(a)) +
                " -shave 4x4 -fuzz 8% -trim -format '%w %h ' info:; /usr/bin/compare -metric AE "
                "-fuzz 8% " +
                unixrun::UnixPath(kArtifacts / harness::ShotPath(a)) + " " +
                unixrun::UnixPath(kArtifacts / harness::ShotPath(b)) + " " +
                unixrun::UnixPath(kArtifacts / (stem + "-diff.png")),
            kArtifacts / (stem + "-compare.txt"), 120000);
        int inkW = 0, inkH = 0;
        double differ = -1;
        ASSERT_EQ(std::sscanf(compared.c_str(), "%d %d %lf", &inkW, &inkH, &differ), 3) << compared;
        // The plan is there (its ink spans a good part of it), and the pictures are alike.
        const RECT plan = run.Plan();
        const LONG w = plan.right - plan.left, h = plan.bottom - plan.top;
        EXPECT_GT(inkW, w / 8) << a << ": " << compared;
        EXPECT_GT(inkH, h / 8) << a << ": " << compared;
        EXPECT_LE(differ, 0.001 * w * h) << a << " against " << b << ": " << compared;
    }

    // The price list of the code, chosen at the first start among the shipped ones that the
    // installation's data folder holds: its prices by article.
    static void ChoosePriceList(shipped::Run& run, const std::string& code, const std::string& shot,
                                std::map<std::string, double>* prices)
    {
        const PriceLists lists = shipped::ReadPriceLists(
            run.Installation().DataHome() + "\\pricelists.db", kArtifacts / (shot + "-dump.txt"));
        ASSERT_EQ(lists.label.count(code), 1u) << "the installed pricelists.db holds no " << code;
        *prices = lists.price.at(code);
        ASSERT_TRUE(shipped::ChoosePriceList(run, lists, code, kArtifacts / (shot + ".bmp")));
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

    // Company > Calculation...: its rows copied, its picture and the rows kept under the name.
    static std::string Calculation(shipped::Run& run, const std::string& shot)
    {
        std::string text;
        HWND calc = OpenCalculation(run);
        EXPECT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        if (!calc) return text;
        WaitUntil(
            [&] {
                text = CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                return !text.empty();
            },
            quotation::kSlowMs);
        Shot(calc, shot);
        EXPECT_TRUE(CloseWith(calc, "Close"));
        std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << text;
        return text;
    }

    // Firma > Kalkulation... in German: its rows copied, its picture and the rows kept.
    static std::string GermanCalculation(shipped::Run& run, const std::string& shot)
    {
        std::string text;
        HWND calc = OpenCalculation(run, "&Kalkulation...", "Kalkulation", 'F');
        EXPECT_NE(calc, nullptr) << "Firma > Kalkulation... opened nothing";
        if (!calc) return text;
        WaitUntil(
            [&] {
                text = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0), "Kopieren");
                return !text.empty();
            },
            quotation::kSlowMs);
        Shot(calc, shot);
        EXPECT_TRUE(CloseWith(calc, "Schlie\xdf"
                                    "en"));
        std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << text;
        return text;
    }

    // The drawing saved, a new one made, and the saved one opened again as the first of the
    // File menu's recent files; the elevation's area shows none of its gables in between.
    static void SaveAndReopen(shipped::Run& run, const fs::path& saved, RECT below)
    {
        fs::remove(saved);
        ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
        run.Focus();
        ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_TRUE(WaitUntil([&] { return FindElevation(run.Canvas(), below).gables.empty(); }))
            << "the new drawing still shows the section";
        run.Focus();
        AltLetter('F');
        ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
        ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
            << "File > Recent files is not there";
        ArrowInMenu(run, VK_RIGHT);
        Press(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] {
            return FindElevation(run.Canvas(), below).gables.size() == 2;
        })) << "the reopened drawing shows no section";
        Settled(run);
    }

    // German chosen in File > Control Panel...; the main window made anew is found again.
    static void ChooseGerman(shipped::Run& run)
    {
        ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is not there";
        HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
        ASSERT_NE(panel, nullptr) << "the control panel did not open";
        std::vector<HWND> combos;
        std::vector<std::string> languages;
        WaitUntil([&] {
            combos = harness::VisibleDescendants(panel, "ComboBox");
            languages = combos.empty() ? std::vector<std::string> {} : ListTexts(combos[0]);
            return !languages.empty();
        });
        const auto german = std::find(languages.begin(), languages.end(), "German");
        ASSERT_NE(german, languages.end());
        ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
        ASSERT_TRUE(CloseWith(panel, "OK")) << "the control panel stayed";
        ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
    }

    // Closed without keeping the change, the question asked in German.
    static void CloseInGerman(shipped::Run& run)
    {
        PostMessageA(run.Window(), WM_CLOSE, 0, 0);
        HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 15000);
        ASSERT_NE(question, nullptr) << "no German question before the end";
        EXPECT_TRUE(harness::ClickDialogButton(question, "Nicht speichern"));
        EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
    }
    // File > 1:50, the scale's entry found by walking the menu bar to the right.
    static bool ScaleFifty(shipped::Run& run)
    {
        run.Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return false;
        for (int i = 0; i < 10; ++i) {
            if (harness::HighlightMenuEntry(run.Window(), "1:50")) {
                Press(VK_RETURN);
                ScaleShown(run, "1:50");
                return true;
            }
            ArrowInMenu(run, VK_RIGHT);
        }
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
        return false;
    }

    // The canvas's bottom right corner clicked, where no plan lies.
    static void ClickClear(shipped::Run& run)
    {
        RECT c {};
        GetWindowRect(run.Canvas(), &c);
        planner::ClickAt(POINT {c.right - 8, c.bottom - 8});
    }

    // The 9 x 7 m plan's walls on the canvas: the rows and columns where its black ink, new
    // against the canvas before the drop, runs long.
    struct NineBySeven {
        harness::Capture before;
        RECT box {LONG_MAX, LONG_MAX, -1, -1};
        bool Find(shipped::Run& run)
        {
            const double ppm = 1 / MetresPerPixel();
            const harness::Capture now = harness::CaptureWindow(run.Canvas());
            std::vector<int> columns(size_t(now.width), 0), rows(size_t(now.height), 0);
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x < now.width; ++x)
                    if (Ink(now.At(x, y)) && !Ink(before.At(x, y))) {
                        columns[size_t(x)]++;
                        rows[size_t(y)]++;
                    }
            box = RECT {LONG_MAX, LONG_MAX, -1, -1};
            for (int x = 0; x < now.width; ++x)
                if (columns[size_t(x)] > 3 * ppm) {
                    box.left = std::min<LONG>(box.left, x);
                    box.right = std::max<LONG>(box.right, x);
                }
            for (int y = 0; y < now.height; ++y)
                if (rows[size_t(y)] > 4 * ppm) {
                    box.top = std::min<LONG>(box.top, y);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
            return std::abs((box.right - box.left) - 9 * ppm) <= 3 &&
                   std::abs((box.bottom - box.top) - 7 * ppm) <= 3;
        }
    };

    // The 9 x 7 m plan dropped on the canvas and imported at 1:50, the pointer clicked clear,
    // and its walls found.
    static void DropNineBySevenPlan(shipped::Run& run, const fs::path& plan, NineBySeven* walls)
    {
        ASSERT_TRUE(ScaleFifty(run)) << "no Scale > 1:50";
        walls->before = harness::CaptureWindow(run.Canvas());
        std::string why;
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
            << why;
        HWND dialog = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
        planner::Answers(dialog);
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the import dialog stayed open";
        Settled(run);
        ASSERT_TRUE(ScaleFifty(run)) << "no Scale > 1:50";
        ClickClear(run);
        Settled(run);
        const RECT& box = walls->box;
        ASSERT_TRUE(WaitUntil([&] { return walls->Find(run); }, 10000))
            << "the 9 x 7 m plan is not on the canvas: " << box.left << "," << box.top << " to "
            << box.right << "," << box.bottom;
    }
};

// The imports of drawings into the road's programs: a group of their own, run beside the road.
class MainRoadDwgE2E : public MainRoadE2E { };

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
    std::map<std::string, double> se27;
    ASSERT_NO_FATAL_FAILURE(ChoosePriceList(run, "SE27", "road-pricelist", &se27));

    // The series' page is the widest: the room goes right of it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "System > Q5 shelving > Q5 Shelves showed no Section entry";
    const RECT plan = run.Plan();
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls showed no Wall entry";
    const POINT wall = run.Entry("Wall");
    // A room of four walls, 450 by 350 pixels (about 6 by 4.6 m at 1:50), its upper wall along
    // the top; the run's elevations fall inside it, clear of the walls.
    const POINT a {plan.left + 60, plan.top + 60};
    const POINT b {a.x + kRoomWidth, a.y}, c {a.x + kRoomWidth, a.y + kRoomDepth},
        d {a.x, a.y + kRoomDepth};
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
    planner::ClickAt(door);
    planner::PointTo(a.x + 8, a.y + 250);
    planner::ClickAt(POINT {a.x + 4, a.y + 250});
    planner::PointTo(a.x + 40, a.y + 230);
    planner::ClickAt(POINT {a.x + 40, a.y + 230});
    planner::Keys({VK_ESCAPE});
    Settled(run);
    Shot(run.Window(), "road-room");
    const harness::Capture room = harness::CaptureWindow(run.Canvas());
    auto dark = [&](POINT at) {
        const unsigned p = room.At(at.x, at.y);
        return p != 0xFFFFFFFF && ((p >> 16) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    };
    // The inner face of the upper wall: the lower of its two lines, a third along it.
    POINT probe {a.x + 150, a.y - 6};
    ScreenToClient(run.Canvas(), &probe);
    int face = -1;
    for (int y = probe.y; y < probe.y + 40; ++y)
        if (dark(POINT {probe.x, y})) face = y;
    ASSERT_GT(face, probe.y) << "no upper wall drawn";
    POINT faceAt {probe.x, face};
    ClientToScreen(run.Canvas(), &faceAt);
    // The inner face of the lower wall, the upper of its two lines: the room closes at the
    // walls' outer corners, so it lies a thickness above where the drags went.
    POINT low {a.x + 150, c.y + 12};
    ScreenToClient(run.Canvas(), &low);
    int lowFace = -1;
    for (int y = low.y; y > low.y - 40; --y)
        if (dark(POINT {low.x, y})) lowFace = y;
    ASSERT_GT(lowFace, low.y - 40) << "no lower wall drawn";
    POINT lowFaceAt {low.x, lowFace};
    ClientToScreen(run.Canvas(), &lowFaceAt);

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
    // The calculation looked at with the one section, and closed: opened again once the run is
    // furnished, it shows the run (below).
    {
        HWND calc = OpenCalculation(run);
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        std::string one;
        WaitUntil([&] {
            one = CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return one.find("Q5 wire shelving") != std::string::npos;
        });
        std::ofstream(kArtifacts / "road-calculation-one.txt", std::ios::binary) << one;
        EXPECT_NE(one.find("Q5 wire shelving"), std::string::npos) << one;
        ASSERT_TRUE(CloseWith(calc, "Close")) << "the calculation stayed";
        run.Focus();
    }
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
    ASSERT_FALSE(HasFailure());

    // A wire shelf low in each section's elevation, which the canvas shows below the run, above
    // the lower wall (whose line would lengthen the elevation's first gable).
    const RECT below {row.front().left - 80, rowBottom + 8, row.back().right + 20, lowFaceAt.y - 6};
    Elevation elevation;
    WaitUntil([&] { return (elevation = FindElevation(run.Canvas(), below)).gables.size() == 4; });
    ASSERT_EQ(elevation.gables.size(), 4u)
        << "the elevation of the run of three shows no four gables";
    const POINT wireShelf = run.Entry("Wire shelf");
    ASSERT_GE(wireShelf.x, 0) << "the page offers no Wire shelf";
    for (size_t bay = 0; bay < 3; ++bay) {
        const POINT at = elevation.In(bay, 0.75);
        auto inkThere = [&] { return InkAt(run.Canvas(), at); };
        const size_t before = inkThere();
        Drop(run, wireShelf, at);
        EXPECT_TRUE(WaitUntil([&] { return inkThere() > before; }))
            << "no wire shelf in bay " << bay;
    }
    // The corner at the run's free end.
    const POINT corner = run.Entry("Corner");
    ASSERT_GE(corner.x, 0) << "the page offers no Corner";
    const RECT end = row.back();
    Drop(run, corner, POINT {end.right + 1, (end.top + end.bottom) / 2});
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<RECT> now = sections();
        return !now.empty() && now.back().right > end.right + 10;
    })) << "the corner did not join the run";
    // A desk below the run's elevations, clear of the door, from the Gable accessories page,
    // where its "Desk top" choice applies.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, "Desk"))
        << "the Gable accessories page shows no Desk";
    {
        const POINT desk = run.Entry("Desk");
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        Drop(run, desk, POINT {a.x + 150, a.y + 275});
        EXPECT_TRUE(WaitUntil([&] {
            return harness::CaptureWindow(run.Canvas()).pixels != before.pixels;
        })) << "the desk did not show";
    }
    Shot(run.Window(), "road-plan");
    ASSERT_FALSE(HasFailure());

    // The calculation: every row at its SE27 price, none zero, under the English heading of the
    // series; three wire shelves.
    const q5e2e::Catalogue catalogue(installed.Home());
    std::string copied;
    {
        HWND calc = OpenCalculation(run);
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        // Opened again after the products came, the dialog shows them at once.
        std::string first;
        WaitUntil(
            [&] { return !(first = CopyRows(run, quotation::Quotation::Sheet(calc, 0))).empty(); });
        WaitUntil(
            [&] {
                copied = CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                return copied.find("Q5 wire shelving") != std::string::npos;
            },
            quotation::kSlowMs);
        EXPECT_EQ(first, copied) << "the calculation opened again showed the rows of before";
        Shot(calc, "road-calculation");
        // The total discount is no edit of this level: its cell is not the edit green.
        HWND totals = quotation::Quotation::Sheet(calc, 1);
        ASSERT_NE(totals, nullptr) << "no totals under the calculation's rows";
        auto greenIn = [](HWND sheet, int left, int right, int row) {
            const harness::Capture shot = harness::CaptureWindow(sheet);
            int green = 0;
            for (int x = left; x < right; ++x)
                for (int y = quotation::RowY(row) - 6; y <= quotation::RowY(row) + 6; ++y)
                    green += (shot.At(x, y) & 0xFFFFFF) == 0x82DCA9;
            return green;
        };
        // The unit prices are edits here: their cells show the green.
        EXPECT_GT(greenIn(quotation::Quotation::Sheet(calc, 0), quotation::kColumnX[4],
                          quotation::kColumnX[5] - 6, 2),
                  0);
        EXPECT_EQ(greenIn(totals, 212, 300, 1), 0)
            << "the discount looks editable at Dravik Design's level";
        ASSERT_TRUE(CloseWith(calc, "Close"));
    }
    std::ofstream(kArtifacts / "road-calculation.txt", std::ios::binary) << copied;
    EXPECT_NE(copied.find("Q5 wire shelving"), std::string::npos)
        << "the group heading is not in the user's English:\n"
        << copied;
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    ASSERT_FALSE(rows.empty()) << copied;
    double sum = 0;
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_DOUBLE_EQ(r.unit, se27.at(article)) << article << " not at its SE27 price";
        EXPECT_NEAR(r.total, r.amount * r.unit, 0.005) << article;
        sum += r.total;
    }
    EXPECT_GT(sum, 0);
    const char* kWireShelf = "Q5 WireShelf46x38Chrome";
    ASSERT_EQ(catalogue.article.count(kWireShelf), 1u);
    ASSERT_EQ(rows.count(catalogue.article.at(kWireShelf)), 1u) << copied;
    EXPECT_EQ(rows.at(catalogue.article.at(kWireShelf)).amount, 3) << copied;
    {
        int desks = 0;
        for (const auto& [key, article] : catalogue.article)
            if (key.rfind("Q5 Desk", 0) == 0 && rows.count(article))
                desks += rows.at(article).amount;
        EXPECT_EQ(desks, 1) << "the desk is not listed:\n" << copied;
    }
    {
        std::map<std::string, std::string> keyOf;
        for (const auto& [key, article] : catalogue.article) keyOf[article] = key;
        std::ofstream out(kArtifacts / "road-quotation-rows.txt", std::ios::binary);
        for (const auto& [article, r] : rows) {
            char line[200];
            std::snprintf(line, sizeof line, "%s\t%d\t%.2f\t%s\n", article.c_str(), r.amount,
                          r.unit, keyOf[article].c_str());
            out << line;
        }
    }

    // The quotation's head: the customer's name, which marks the printed copy, and the print
    // language, English as the user's own.
    const std::string mark = std::string(kCustomer) + " " + std::to_string(GetCurrentProcessId()) +
                             "x" + std::to_string(GetTickCount64() % 1000000);
    {
        HWND info = TypeCustomerName(run, mark);
        ASSERT_NE(info, nullptr);
        std::vector<HWND> languages = harness::VisibleDescendants(info, "ComboBox");
        ASSERT_EQ(languages.size(), 1u);
        const std::vector<std::string> offered = pricelists::ListTexts(languages[0]);
        const LRESULT chosen = SendMessageA(languages[0], CB_GETCURSEL, 0, 0);
        ASSERT_GE(chosen, 0) << "no print language shown";
        EXPECT_EQ(offered.at(size_t(chosen)), "English") << "the quotation would not print in "
                                                            "the user's English";
        Shot(info, "road-quotation-information");
        ASSERT_TRUE(CloseWith(info, "OK"));
    }

    // File > Print: the quotation list printed on the tests' queue and written to PDF.
    {
        run.Focus();
        ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
        HWND print = WaitForShownPopup(run.Process().pid, "Print");
        ASSERT_NE(print, nullptr) << "the quotation's print dialog did not open";
        SetBox(print, "Quotation list", true);
        SetBox(print, "Drawings", false);
        Shot(print, "road-print-dialog");
        ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "road-quotation.pdf"));
        std::vector<HWND> printers;
        for (HWND b : harness::VisibleDescendants(print, "Button"))
            if (harness::WindowText(b) == "Printer...") printers.push_back(b);
        std::sort(printers.begin(), printers.end(), [](HWND x, HWND y) {
            RECT rx {}, ry {};
            GetWindowRect(x, &rx);
            GetWindowRect(y, &ry);
            return rx.left < ry.left;
        });
        ASSERT_EQ(printers.size(), 2u);
        // The drawing's printer, the left one, on A4: the plan without a print-area frame
        // written to PDF alone (mainroad_check.sh finds the room whole inside the drawing area).
        SetBox(print, "Drawings", true);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
        harness::MouseClickCentre(printers[0]);
        ASSERT_NO_FATAL_FAILURE(ChoosePaper(run.Process().pid, "A4"));
        SetBox(print, "Quotation list", false);
        ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "road-drawing.pdf"));
        SetBox(print, "Drawings", false);
        SetBox(print, "Quotation list", true);
        // The list's printer, the right one.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[1]) != 0; }, 5000));
        harness::MouseClickCentre(printers[1]);
        ASSERT_NO_FATAL_FAILURE(ChoosePaper(run.Process().pid, "A4"));
        const fs::path manifest = kArtifacts / "road-printed.txt";
        fs::remove(manifest);
        PressButton(print, "Print");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }, quotation::kSlowMs))
            << "the print dialog stayed open after Print";
        std::ofstream(manifest, std::ios::binary) << mark << "\n";
    }

    // The plan saved for the full edition.
    fs::remove(kPlan);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(kPlan.string())));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The full edition on the plan of Dravik Design: the plan in 3D from the standard page's 3D
// section and the render setup, every style rendered, the world exported as VRML; with an
// imported drawing beside it, the plan exported as DXF 2000, DWG 2000, DXF of Release 12, binary
// DXF, DWG 2004 and DWG 2007.
TEST_F(MainRoadE2E, TheFullEditionRendersThePlanInEveryStyleAndExportsItAsVrml)
{
    ASSERT_TRUE(fs::exists(kPlan)) << "no plan saved by the Dravik Design scenario: " << kPlan;
    const PlanCopy copy("main-road-3d.zr");
    shipped::Run run(harness::Edition::Full, {copy.path.string()});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    EXPECT_TRUE(WaitUntil([&] {
        return harness::WindowText(run.Window()).rfind("Ostravend V5.60 Dravik System V5.2", 0) ==
               0;
    })) << harness::WindowText(run.Window());

    // The run as the plan shows it: the sections' boxes, wider than deep (a window in a wall
    // has their fill too).
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"))
        << "System > Standard shows no Camera: no 3D section on the standard page";
    const RECT plan = run.Plan();
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    ASSERT_TRUE(WaitUntil(
        [&] {
            box = RECT {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
            for (const RECT& r : Blocks(run.Canvas(), kSectionFill, plan.top, plan.bottom))
                if (r.right - r.left > r.bottom - r.top && r.left > plan.left) {
                    box.left = std::min(box.left, r.left);
                    box.top = std::min(box.top, r.top);
                    box.right = std::max(box.right, r.right);
                    box.bottom = std::max(box.bottom, r.bottom);
                }
            return box.right > box.left;
        },
        quotation::kSlowMs))
        << "the plan shows no run";
    Shot(run.Window(), "road3d-opened");

    // A camera right of the run's elevations aimed at the run, a spotlight left of them aimed at
    // it too, the sun outside the room.
    const POINT run3 {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const POINT camera {box.right + 70, box.bottom + 250}, lamp {box.left - 60, box.bottom + 110};
    const POINT sun {box.right + 250, box.top - 40};
    auto aimed = [&](POINT entry, POINT at, POINT target) {
        run.Focus();
        planner::ClickAt(entry);
        planner::PointTo(at.x - 20, at.y - 20);
        planner::DragFromTo(at, target);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
    };
    const POINT cameraEntry = run.Entry("Camera"), lampEntry = run.Entry("Spotlight"),
                sunEntry = run.Entry("Sun");
    ASSERT_GE(cameraEntry.x, 0);
    ASSERT_GE(lampEntry.x, 0) << "the 3D section offers no Spotlight";
    ASSERT_GE(sunEntry.x, 0) << "the 3D section offers no Sun";
    aimed(cameraEntry, camera, run3);
    // The camera's live preview shows the plan in 3D.
    HWND preview = VisiblePopup(run, "Camera preview");
    ASSERT_NE(preview, nullptr) << "the camera opened no preview";
    Shot(preview, "road3d-camera-preview");
    PostMessageA(preview, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(preview); });
    aimed(lampEntry, lamp, run3);
    run.Focus();
    planner::ClickAt(sunEntry);
    planner::PointTo(sun.x - 20, sun.y - 20);
    planner::PointTo(sun.x, sun.y);
    planner::ClickAt(sun);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Settled(run);
    Shot(run.Window(), "road3d-lights");

    // The render setup of a double click on the camera's body.
    HWND setup = shipped::OpenRenderSetup(run, camera, run3);
    if (!setup) Shot(run.Window(), "road3d-no-setup");
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";

    // Every style: a picture of the room, not an empty one.
    for (const char* mode : kRenderModes) {
        std::string why;
        HWND picture = Render(run, setup, mode, &why);
        if (!picture) Shot(GetDesktopWindow(), "road3d-no-render");
        ASSERT_NE(picture, nullptr) << "no render in the style " << mode << ": " << why;
        HWND canvas = harness::FindChild(picture, "zr-render");
        ASSERT_NE(canvas, nullptr);
        std::string name = std::string("road3d-render-") + mode;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '-';
        // The room's walls and the run fill far more than a stray line or two; the hidden lines
        // are drawn in a few colours, the others shaded. On a loaded machine the main window may
        // take input again before the render has started: the picture is looked at until it
        // shows the room, or a minute has passed.
        const bool lines = std::string(mode) == "Hidden lines";
        harness::Capture shot;
        std::map<unsigned, size_t> counts;
        size_t most = 0;
        WaitUntil(
            [&] {
                shot = harness::CaptureWindow(canvas);
                counts.clear();
                for (unsigned p : shot.pixels) ++counts[p & 0xFFFFFF];
                most = 0;
                for (const auto& [colour, n] : counts) most = std::max(most, n);
                return counts.size() > (lines ? 1u : 8u) &&
                       shot.pixels.size() - most > shot.pixels.size() / (lines ? 50 : 20);
            },
            60000);
        Shot(canvas, name);
        EXPECT_GT(counts.size(), lines ? 1u : 8u) << mode << ": the render shows no picture";
        EXPECT_GT(shot.pixels.size() - most, shot.pixels.size() / (lines ? 50 : 20))
            << mode << ": the render is almost all one colour";
        if (std::string(mode) == "Photo") {
            const fs::path saved = kArtifacts / "road-render.bmp";
            fs::remove(saved);
            ASSERT_TRUE(
                ChooseUngreyedEntry(run.Process().pid, picture, 'P', "&Save as...", 120000));
            SaveInDialog(run.Process().pid, harness::ToWinPath(saved.string()));
            EXPECT_TRUE(WaitForWrittenFile(saved)) << "the furnished room's render not saved";
        }
    }
    if (HWND picture = VisiblePopup(run, "Picture", 0)) PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // File > Export > VRML...: the room as a world, read back by independent readers.
    const fs::path world = kArtifacts / "main-road.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world, kArtifacts / "road3d-vrml-export.bmp"));
    const double m = MetresPerPixel();
    char sizes[64];
    std::snprintf(sizes, sizeof sizes, " %.3f %.3f", kRoomWidth * m, kRoomDepth * m);
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/mainroad_vrml_check.py") +
            " " + unixrun::UnixPath(world) + sizes,
        kArtifacts / "main-road-vrml.txt", 180000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // On the toolkit route (the full edition's own registry value), the architect's plan let go
    // beside the room and File > Export > DWG/DXF...: the plan written as DXF 2000 in
    // millimetres with its 3D faces, the file chosen with Browse..., relative to the zero point
    // it places; ezdxf reads every object as an insert on "OSTRAVEND", the room at its size, the
    // imported drawing at the source's size on its own layers, and the bodies' 3D faces labelled
    // by their classes around the room.
    // A superdraw line, a text and a measure below the room, drawn at 1:50 before the import
    // zooms to the plan.
    ASSERT_NO_FATAL_FAILURE(DrawLineAndText(run, "road3d"));
    ASSERT_NO_FATAL_FAILURE(DrawMeasure(run, "road3d"));
    const dwgroute::Route toolkit("zrsys");
    ASSERT_NE(toolkit.key, nullptr);
    const fs::path source = kArtifacts / "flat-plan-3d.dxf";
    fs::remove(source);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  source, fs::copy_options::overwrite_existing);
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND importDialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(importDialog, nullptr) << "the dropped plan's import dialog did not open";
    planner::Answers(importDialog);
    ASSERT_TRUE(harness::ClickButton(importDialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(importDialog); }, 30000))
        << "the import dialog stayed open";
    const std::string lineArg = " " + std::to_string(150 * m * 1000) + " " +
                                std::string(kPlanText) + " " +
                                std::to_string(kMeasureLength * m * 1000);
    const fs::path exported = kArtifacts / "main-road-export.dxf";
    fs::remove(exported);
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND dwg = VisiblePopup(run, "DWG/DXF export");
    ASSERT_NE(dwg, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> dwgFields = harness::VisibleDescendants(dwg, "Edit");
    ASSERT_FALSE(dwgFields.empty()) << "the export dialog shows no field for its file";
    SetForegroundWindow(dwg);
    PressButton(dwg, "Browse...");
    SaveInDialog(run.Process().pid, harness::ToWinPath(exported.string()));
    EXPECT_TRUE(WaitUntil([&] {
        return harness::FieldText(dwgFields[0]).find("main-road-export") != std::string::npos;
    })) << "the chosen file is not in the field";
    // The content's last item: the 2D plan and the 3D faces.
    const std::vector<HWND> dwgSettings = harness::Descendants(dwg, "zr-setting");
    ASSERT_EQ(dwgSettings.size(), 6u) << "the export dialog shows no content setting";
    RECT content {};
    GetWindowRect(dwgSettings.back(), &content);
    const LONG cell = (content.right - content.left) / 3;
    ClickSetting(POINT {content.left + 2 * cell + cell / 2, (content.top + content.bottom) / 2});
    Shot(dwg, "road3d-dwg-export");
    // The plan has no zero point yet: the user is told, and the export places one at the plan's
    // top left corner and counts from it.
    SetForegroundWindow(dwg);
    if (HWND ok = harness::VisibleWithText(dwg, "Button", "OK")) harness::MouseClickCentre(ok);
    HWND told = nullptr;
    const char* button = nullptr;
    WaitUntil(
        [&] {
            for (const char* label : {"Ok", "OK"})
                if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                    if (box != dwg) told = box, button = label;
            return told != nullptr;
        },
        20000);
    ASSERT_NE(told, nullptr) << "no notice of the missing zero point";
    EXPECT_NE(harness::DialogStaticText(told).find("no zero point"), std::string::npos)
        << harness::DialogStaticText(told);
    EXPECT_TRUE(harness::ClickDialogButton(told, button));
    if (!WaitUntil([&] { return !IsWindowVisible(dwg); }, 30000)) {
        Shot(run.Window(), "road3d-dwg-export-stuck");
        FAIL() << "the export dialog stayed open";
    }
    ASSERT_TRUE(WaitForWrittenFile(exported)) << "no DXF written";
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_export_check.py") + " " +
            unixrun::UnixPath(exported) + " " + unixrun::UnixPath(source) + sizes + lineArg,
        kArtifacts / "main-road-export.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;

    // The same plan as DWG 2000, its file typed: the format follows the extension, and the plan
    // has its zero point now, so nothing is told; libredwg-web reads as many entities of each
    // kind as ezdxf finds in the DXF.
    const fs::path exportedDwg = kArtifacts / "main-road-export.dwg";
    fs::remove(exportedDwg);
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND again = VisiblePopup(run, "DWG/DXF export");
    ASSERT_NE(again, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> againFields = harness::VisibleDescendants(again, "Edit");
    ASSERT_FALSE(againFields.empty());
    SendMessageA(againFields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(exportedDwg.string()).c_str()));
    ASSERT_TRUE(CloseWith(again, "OK")) << "the export dialog stayed open (a notice?)";
    ASSERT_TRUE(WaitForWrittenFile(exportedDwg)) << "no DWG written";
    const std::string counted =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") +
                         " " + unixrun::UnixPath(exportedDwg) + " " + unixrun::UnixPath(exported),
                     kArtifacts / "main-road-export-dwg.txt", 120000);
    EXPECT_NE(counted.find("status 0"), std::string::npos) << counted;

    // The DWG made read-only and written again: the user agrees to replace it, is told that the
    // drawing could not be written, the dialog stays open, and the file is byte for byte the one
    // before.
    {
        auto bytes = [](const fs::path& f) {
            std::ifstream in(f, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string before = bytes(exportedDwg);
        ASSERT_FALSE(before.empty());
        const std::string winDwg = harness::ToWinPath(exportedDwg.string());
        ASSERT_TRUE(SetFileAttributesA(winDwg.c_str(), FILE_ATTRIBUTE_READONLY));
        struct Writable {
            std::string path;
            ~Writable() { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); }
        } writable {winDwg};
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = VisiblePopup(run, "DWG/DXF export");
        ASSERT_NE(dialog, nullptr);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        ASSERT_FALSE(fields.empty());
        SendMessageA(fields[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(winDwg.c_str()));
        SetForegroundWindow(dialog);
        if (HWND ok = harness::VisibleWithText(dialog, "Button", "OK"))
            harness::MouseClickCentre(ok);
        HWND ask = nullptr;
        WaitUntil(
            [&] {
                if (HWND box = harness::WaitForDialogWithButton(run.Process(), "Replace", 200))
                    if (box != dialog) ask = box;
                return ask != nullptr;
            },
            20000);
        ASSERT_NE(ask, nullptr) << "no question before the existing file is replaced";
        // Keeping the file is the default; replacing it is the button the user chooses.
        EXPECT_EQ(harness::DefaultDialogButtonText(ask), "Don't replace");
        EXPECT_TRUE(harness::ClickDialogButton(ask, "Replace"));
        HWND told = nullptr;
        const char* button = nullptr;
        WaitUntil(
            [&] {
                for (const char* label : {"Ok", "OK"})
                    if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                        if (box != dialog && box != ask) told = box, button = label;
                return told != nullptr;
            },
            30000);
        ASSERT_NE(told, nullptr) << "a failed export told nothing";
        Shot(told, "road3d-dwg-export-readonly");
        EXPECT_NE(harness::DialogStaticText(told).find("could not be written"), std::string::npos)
            << harness::DialogStaticText(told);
        EXPECT_TRUE(harness::ClickDialogButton(told, button));
        WaitUntil([&] { return !IsWindow(told) || !IsWindowVisible(told); });
        planner::Answers(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the export dialog closed after the failure";
        EXPECT_TRUE(CloseWith(dialog, "Cancel"));
        EXPECT_TRUE(bytes(exportedDwg) == before) << "the read-only DWG was changed";
    }

    // Release 12 as DXF and as DWG, and binary DXF, chosen in the dialog's version and format
    // rows (the content stays the 2D plan with its 3D faces). Release 12 has no hatch: the export
    // says it left the one hatch out, in one summary; ezdxf audits both DXF files clean and finds
    // the plan in them, the binary file all of it, the Release 12 one all but the hatch;
    // libredwg-web finds in the DWG of Release 12 what ezdxf finds in its DXF.
    auto rows = [](HWND dialog) {
        std::vector<std::pair<LONG, HWND>> byTop;
        for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
            RECT r {};
            GetWindowRect(setting, &r);
            byTop.emplace_back(r.top, setting);
        }
        std::sort(byTop.begin(), byTop.end());
        std::vector<HWND> out;
        for (const auto& [top, setting] : byTop) out.push_back(setting);
        return out;
    };
    // Clicks item `index` of `count` in a row of the dialog.
    auto choose = [](HWND dialog, HWND row, int index, int count) {
        RECT r {};
        GetWindowRect(row, &r);
        SetForegroundWindow(dialog);
        const LONG cell = (r.right - r.left) / count;
        ClickSetting(POINT {r.left + index * cell + cell / 2, (r.top + r.bottom) / 2});
    };
    const fs::path r12 = kArtifacts / "main-road-export-r12.dxf";
    const fs::path r12dwg = kArtifacts / "main-road-export-r12.dwg";
    const fs::path binary = kArtifacts / "main-road-export-binary.dxf";
    for (const fs::path& f : {r12, r12dwg, binary}) fs::remove(f);
    // Release 12 as DXF and as DWG (format item 1 or 0): each says it left the hatch out.
    for (const auto& [file, format] : {std::pair<fs::path, int> {r12, 1}, {r12dwg, 0}}) {
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = VisiblePopup(run, "DWG/DXF export");
        ASSERT_NE(dialog, nullptr);
        const std::vector<HWND> row = rows(dialog);
        ASSERT_EQ(row.size(), 6u);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        ASSERT_FALSE(fields.empty());
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(file.string()).c_str()));
        choose(dialog, row[0], 0, 6);  // Release 12
        choose(dialog, row[1], format, 3);
        Shot(dialog, "road3d-dwg-export-r12-" + std::to_string(format));
        SetForegroundWindow(dialog);
        if (HWND ok = harness::VisibleWithText(dialog, "Button", "OK"))
            harness::MouseClickCentre(ok);
        HWND told = nullptr;
        const char* button = nullptr;
        WaitUntil(
            [&] {
                for (const char* label : {"Ok", "OK"})
                    if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                        if (box != dialog) told = box, button = label;
                return told != nullptr;
            },
            60000);
        ASSERT_NE(told, nullptr) << "no summary of what Release 12 left out in " << file;
        const std::string said = harness::DialogStaticText(told);
        EXPECT_NE(said.find("Left out"), std::string::npos) << said;
        EXPECT_NE(said.find("HATCH: 1"), std::string::npos) << said;
        EXPECT_TRUE(harness::ClickDialogButton(told, button));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the export dialog stayed open";
        ASSERT_TRUE(WaitForWrittenFile(file)) << "not written: " << file;
    }
    {
        std::ifstream in(r12dwg, std::ios::binary);
        char head[7] = {};
        in.read(head, 6);
        EXPECT_EQ(std::string(head), "AC1009") << "not a DWG of Release 12";
        const std::string counts =
            unixrun::Run("/usr/bin/python3 " +
                             unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") +
                             " " + unixrun::UnixPath(r12dwg) + " " + unixrun::UnixPath(r12),
                         kArtifacts / "main-road-export-r12-dwg.txt", 120000);
        EXPECT_NE(counts.find("status 0"), std::string::npos) << "Release 12: " << counts;
    }
    {
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = VisiblePopup(run, "DWG/DXF export");
        ASSERT_NE(dialog, nullptr);
        const std::vector<HWND> row = rows(dialog);
        ASSERT_EQ(row.size(), 6u);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        ASSERT_FALSE(fields.empty());
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(binary.string()).c_str()));
        choose(dialog, row[0], 3, 6);  // 2000
        choose(dialog, row[1], 2, 3);  // Binary DXF
        ASSERT_TRUE(CloseWith(dialog, "OK")) << "the export dialog stayed open (a notice?)";
        ASSERT_TRUE(WaitForWrittenFile(binary)) << "no binary DXF written";
    }
    // DWG 2004 and 2007 from the same row: each file starts with the release chosen, and
    // libredwg-web reads as many entities of each kind as ezdxf finds in the DXF.
    for (const auto& [index, code] : {std::pair<int, const char*> {4, "AC1018"}, {5, "AC1021"}}) {
        const fs::path file = kArtifacts / ("main-road-export-" + std::string(code) + ".dwg");
        fs::remove(file);
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = VisiblePopup(run, "DWG/DXF export");
        ASSERT_NE(dialog, nullptr);
        const std::vector<HWND> row = rows(dialog);
        ASSERT_EQ(row.size(), 6u);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        ASSERT_FALSE(fields.empty());
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(file.string()).c_str()));
        choose(dialog, row[0], index, 6);
        choose(dialog, row[1], 0, 3);  // DWG
        Shot(dialog, "road3d-dwg-export-" + std::string(code));
        ASSERT_TRUE(CloseWith(dialog, "OK")) << code << ": the export dialog stayed open";
        ASSERT_TRUE(WaitForWrittenFile(file)) << "no DWG " << code << " written";
        std::ifstream in(file, std::ios::binary);
        char head[7] = {};
        in.read(head, 6);
        EXPECT_EQ(std::string(head), code);
        const std::string counts =
            unixrun::Run("/usr/bin/python3 " +
                             unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") +
                             " " + unixrun::UnixPath(file) + " " + unixrun::UnixPath(exported),
                         kArtifacts / ("main-road-export-" + std::string(code) + ".txt"), 120000);
        EXPECT_NE(counts.find("status 0"), std::string::npos) << code << ": " << counts;
    }
    for (const auto& [file, kind] :
         {std::pair<fs::path, const char*> {r12, "r12"}, {binary, "binary"}}) {
        const std::string got = unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_export_check.py") + " " +
                unixrun::UnixPath(file) + " " + unixrun::UnixPath(source) + sizes + lineArg + " " +
                kind,
            kArtifacts / (file.stem().string() + ".txt"), 120000);
        EXPECT_NE(got.find("status 0"), std::string::npos) << kind << ": " << got;
    }
    // LibreCAD renders the text DXFs with the aspect of what they draw, within 2 %.
    const std::string drawn = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/librecad_render_check.py") + " " +
            unixrun::UnixPath(kArtifacts / "toolkit-dxf") + " " + unixrun::UnixPath(exported) +
            " " + unixrun::UnixPath(r12),
        kArtifacts / "main-road-export-render.txt", 300000);
    EXPECT_NE(drawn.find("status 0"), std::string::npos) << drawn;

    // File > Import > DWG/DXF... and Browse... in its dialog: the open dialog shows, beside the
    // picture area, the release of the DWG the export wrote (in a folder of its own, its only
    // entry, selected in the list as a user does).
    {
        const fs::path pick = kArtifacts / "toolkit-pick";
        fs::remove_all(pick);
        fs::create_directories(pick);
        fs::copy_file(exportedDwg, pick / "plan.dwg");
        ASSERT_TRUE(run.Menu('F', {"&Import", "&DWG/DXF..."})) << "no File > Import > DWG/DXF...";
        HWND importer = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(importer, nullptr) << "File > Import > DWG/DXF... opened no import dialog";
        SetForegroundWindow(importer);
        PressButton(importer, "Browse...");
        HWND open = WaitForSystemDialog(run.Process().pid, [](HWND w) {
            return harness::DescendantWithText(w, "Button", "&Open") != nullptr;
        });
        ASSERT_NE(open, nullptr) << "Browse... showed no open dialog";
        HWND name = harness::FindChild(open, "Edit");
        ASSERT_NE(name, nullptr);
        // The folder typed and confirmed: the dialog goes into it.
        SendMessageA(name, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(pick.string()).c_str()));
        ASSERT_TRUE(harness::ClickButton(open, "&Open"));
        HWND list = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            list = harness::FindChild(open, "SysListView32");
            return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1;
        })) << "the folder's list does not show the one DWG";
        harness::PostKey(list, VK_HOME);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }))
            << "the DWG was not selected";
        const std::vector<HWND> panels = harness::Descendants(open, "zr-control");
        const std::vector<HWND> pictures = harness::Descendants(open, "zr-canvas");
        ASSERT_EQ(panels.size(), 1u) << "the open dialog has no preview panel";
        ASSERT_EQ(pictures.size(), 1u) << "the preview panel has no picture area";
        const COLORREF faceRef = GetSysColor(COLOR_BTNFACE);
        const unsigned face = (unsigned(GetRValue(faceRef)) << 16) |
                              (unsigned(GetGValue(faceRef)) << 8) | GetBValue(faceRef);
        // The ink of a child of the open dialog in a capture of it.
        auto inked = [&](const harness::Capture& c, HWND child) {
            RECT d {}, r {};
            GetWindowRect(open, &d);
            GetWindowRect(child, &r);
            int n = 0;
            for (LONG y = std::max(r.top, d.top); y < std::min(r.bottom, d.bottom); ++y)
                for (LONG x = std::max(r.left, d.left); x < std::min(r.right, d.right); ++x) {
                    const size_t at = size_t(y - d.top) * size_t(c.width) + size_t(x - d.left);
                    if (at < c.pixels.size() && (c.pixels[at] & 0xFFFFFF) != face) ++n;
                }
            return n;
        };
        // The release is painted right of the picture area: more ink in the panel than in it.
        const harness::Capture shot = harness::CaptureWhen(open, [&](const harness::Capture& c) {
            return inked(c, panels[0]) > inked(c, pictures[0]) + 50;
        });
        harness::SaveShot(shot, (kArtifacts / "toolkit-open-preview.bmp").string());
        EXPECT_GT(inked(shot, panels[0]), inked(shot, pictures[0]) + 50)
            << "the open dialog shows no release beside the picture";
        ASSERT_TRUE(harness::ClickButton(open, "Cancel"));
        WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); });
        EXPECT_TRUE(CloseWith(importer, "Cancel"));
    }

    // The plan once more as DXF 2000 of the 2D plan alone; each file brought in again on this
    // route, in a new drawing, at the same place and seen at 1:100: the 3D faces' layers are
    // hidden, so the file with them shows what the one without them shows.
    const fs::path plan2d = kArtifacts / "main-road-export-2d.dxf";
    fs::remove(plan2d);
    {
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = VisiblePopup(run, "DWG/DXF export");
        ASSERT_NE(dialog, nullptr);
        const std::vector<HWND> row = rows(dialog);
        ASSERT_EQ(row.size(), 6u);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        ASSERT_FALSE(fields.empty());
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(plan2d.string()).c_str()));
        choose(dialog, row[1], 1, 3);  // DXF
        choose(dialog, row[5], 0, 3);  // the 2D plan
        ASSERT_TRUE(CloseWith(dialog, "OK")) << "the export dialog stayed open (a notice?)";
        ASSERT_TRUE(WaitForWrittenFile(plan2d)) << "no 2D DXF written";
    }
    ASSERT_TRUE(Reimported(run, exported, "toolkit-reimported-3d.bmp", &why)) << why;
    ASSERT_TRUE(Reimported(run, plan2d, "toolkit-reimported-2d.bmp", &why)) << why;
    ExpectSamePicture(run, "toolkit-reimported-3d.bmp", "toolkit-reimported-2d.bmp",
                      "toolkit-reimported");

    // The 3D import is offered beside it, in the File menu's Import.
    ASSERT_TRUE(run.Menu('F', {"&Import"}));
    harness::Spied shown;
    bool offered = false;
    WaitUntil([&] {
        if (!harness::Spy(run.Window(), &shown)) return false;
        for (const harness::SpiedMenuItem& item : shown.popup)
            offered = offered || (item.text == "&3D model..." && !item.grayed);
        return offered;
    });
    EXPECT_TRUE(offered) << "File > Import offers no 3D model: "
                         << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// On the default DWG route (no registry value: the shipped one), the furnished plan of the
// Design scenario written from File > Export > DWG/DXF... in the full edition: first OK without a
// file, which is refused; then DXF 2000 in millimetres (2D and 3D), read by ezdxf as one insert per
// object on "Ostravend Drawing" with its class name, the plan drawings on "Ostravend 2D" and the
// bodies as polyface meshes; the same as DWG 2000, whose entities libredwg-web counts as ezdxf
// does in the DXF; as DXB, read back against the DXF; as DXF of Release 12 with the same objects
// and classes; both DXF rendered by LibreCAD at the plan's aspect; in metres, whose meshes assimp
// reads within ezdxf's bounds; as DWG 2004 and DWG 2007, each counted by libredwg-web as the DXF,
// and as DWG of Release 12, counted as the Release 12 DXF; the DWG of each release and the DXF
// imported again, each in a new drawing, with the same picture.
TEST_F(MainRoadE2E, TheFullEditionWritesTheFurnishedPlanOnTheDefaultDwgRoute)
{
    ASSERT_TRUE(fs::exists(kPlan)) << "no plan saved by the Dravik Design scenario: " << kPlan;
    const PlanCopy copy("main-road-dwg.zr");
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    shipped::Run run(harness::Edition::Full, {copy.path.string()});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";

    // A notice the dialog raised over itself, and the label of its button.
    auto Notice = [](shipped::Run& run, HWND dialog, std::string* button) -> HWND {
        HWND told = nullptr;
        WaitUntil(
            [&] {
                for (const char* label : {"Ok", "OK"})
                    if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                        if (box != dialog) told = box, *button = label;
                return told != nullptr;
            },
            20000);
        return told;
    };
    auto open = [&]() -> HWND {
        if (!run.Menu('F', {"&Export", "&DWG/DXF..."})) return nullptr;
        return VisiblePopup(run, "DWG/DXF export");
    };
    auto write = [&](const fs::path& file, const char* version) -> HWND {
        HWND dialog = open();
        if (!dialog) return nullptr;
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        if (fields.empty()) return nullptr;
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(file.string()).c_str()));
        const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
        if (lists.empty()) return nullptr;
        const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>(version));
        if (item == CB_ERR) return nullptr;
        SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
        return dialog;
    };

    // A superdraw line and a text below the room.
    ASSERT_NO_FATAL_FAILURE(DrawLineAndText(run, "dwg-default"));
    const std::string drawnArgs =
        " " + std::to_string(150 * MetresPerPixel() * 1000) + " " + std::string(kPlanText);

    // No file chosen: told so, the dialog stays.
    {
        HWND dialog = write(fs::path(), "AutoCAD 2000 (AC1015)");
        ASSERT_NE(dialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
        Shot(dialog, "dwg-default-export-dialog");
        SetForegroundWindow(dialog);
        if (HWND ok = harness::VisibleWithText(dialog, "Button", "OK"))
            harness::MouseClickCentre(ok);
        std::string button;
        HWND told = Notice(run, dialog, &button);
        ASSERT_NE(told, nullptr) << "an empty file name was not refused";
        EXPECT_NE(harness::DialogStaticText(told).find("file to write"), std::string::npos)
            << harness::DialogStaticText(told);
        EXPECT_TRUE(harness::ClickDialogButton(told, button));
        EXPECT_TRUE(IsWindowVisible(dialog));
        ASSERT_TRUE(CloseWith(dialog, "Cancel"));
    }

    const fs::path dxf = kArtifacts / "main-road-default.dxf";
    const fs::path dwgFile = kArtifacts / "main-road-default.dwg";
    const fs::path dxb = kArtifacts / "main-road-default.dxb";
    const fs::path r12 = kArtifacts / "main-road-default-r12.dxf";
    const fs::path dwg2004 = kArtifacts / "main-road-default-2004.dwg";
    const fs::path dwg2007 = kArtifacts / "main-road-default-2007.dwg";
    const fs::path dwgR12 = kArtifacts / "main-road-default-r12.dwg";
    for (const fs::path& f : {dxf, dwgFile, dxb, r12, dwg2004, dwg2007, dwgR12}) fs::remove(f);
    for (const auto& [file, version] :
         {std::pair<fs::path, const char*> {dxf, "AutoCAD 2000 (AC1015)"},
          {dwgFile, "AutoCAD 2000 (AC1015)"},
          {dxb, "AutoCAD 2000 (AC1015)"},
          {r12, "Release 12 (AC1009)"},
          {dwg2004, "AutoCAD 2004 (AC1018)"},
          {dwg2007, "AutoCAD 2007 (AC1021)"},
          {dwgR12, "Release 12 (AC1009)"}}) {
        HWND dialog = write(file, version);
        ASSERT_NE(dialog, nullptr) << "the export dialog for " << file;
        ASSERT_TRUE(CloseWith(dialog, "OK")) << "the export dialog stayed open for " << file;
        ASSERT_TRUE(WaitForWrittenFile(file)) << "not written: " << file;
    }
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_default_export_check.py") + " " +
            unixrun::UnixPath(dxf) + " 4 -" + drawnArgs,
        kArtifacts / "main-road-default-dxf.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    // Each body of the walls, the window, the door and the sections as the toolkit route wrote
    // it from the same plan (the full edition's scenario before this one) has the bounds this
    // route's mesh has, within 1e-6 m: two writers, one 3D shape per object; and each object's
    // plan insert stands where this route puts it, turned alike.
    {
        const fs::path toolkit = kArtifacts / "main-road-export.dxf";
        ASSERT_TRUE(fs::exists(toolkit)) << "no DXF of the toolkit route's scenario: " << toolkit;
        const std::string bodies = unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_both_routes_check.py") + " " +
                unixrun::UnixPath(toolkit) + " " + unixrun::UnixPath(dxf),
            kArtifacts / "main-road-both-routes.txt", 120000);
        EXPECT_NE(bodies.find("status 0"), std::string::npos) << bodies;
    }
    // The Release 12 DXF holds the same objects of the same classes.
    const std::string readR12 = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_default_export_check.py") + " " +
            unixrun::UnixPath(r12) + " 4 " + unixrun::UnixPath(dxf) + drawnArgs,
        kArtifacts / "main-road-default-r12.txt", 120000);
    EXPECT_NE(readR12.find("status 0"), std::string::npos) << readR12;
    const std::string counted =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") +
                         " " + unixrun::UnixPath(dwgFile) + " " + unixrun::UnixPath(dxf),
                     kArtifacts / "main-road-default-dwg.txt", 120000);
    EXPECT_NE(counted.find("status 0"), std::string::npos) << counted;
    // DWG 2004 and 2007 as the DXF 2000, DWG of Release 12 as the DXF of Release 12.
    for (const auto& [file, mark, twin] :
         {std::tuple<fs::path, const char*, fs::path> {dwg2004, "AC1018", dxf},
          {dwg2007, "AC1021", dxf},
          {dwgR12, "AC1009", r12}}) {
        {
            std::ifstream in(file, std::ios::binary);
            char head[7] = {};
            in.read(head, 6);
            EXPECT_EQ(std::string(head), mark) << "not a DWG of " << mark << ": " << file;
        }
        const std::string counted = unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") + " " +
                unixrun::UnixPath(file) + " " + unixrun::UnixPath(twin),
            kArtifacts / ("main-road-default-dwg" + std::string(mark) + ".txt"), 120000);
        EXPECT_NE(counted.find("status 0"), std::string::npos) << mark << ": " << counted;
    }
    // LibreCAD renders both DXF with the aspect of what they draw, within 2 %.
    const std::string drawn = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/librecad_render_check.py") + " " +
            unixrun::UnixPath(kArtifacts / "default-dxf") + " " + unixrun::UnixPath(dxf) + " " +
            unixrun::UnixPath(r12),
        kArtifacts / "main-road-default-render.txt", 300000);
    EXPECT_NE(drawn.find("status 0"), std::string::npos) << drawn;
    {
        std::ifstream in(dxb, std::ios::binary);
        char head[19] = {};
        in.read(head, 18);
        EXPECT_EQ(std::string(head, 18), "AutoCAD DXB 1.0\r\n\x1a") << "not a DXB file";
    }
    // In metres once more, for assimp (it scales a block reference's insertion point by the
    // reference's scale and leaves out its rotation): its triangles are the meshes' faces, its
    // bounds of the unturned references theirs as ezdxf places them; the DXB read back against
    // the DXF.
    const fs::path metres = kArtifacts / "main-road-default-m.dxf";
    fs::remove(metres);
    {
        HWND dialog = write(metres, "AutoCAD 2000 (AC1015)");
        ASSERT_NE(dialog, nullptr);
        // The unit row (mm cm dm [m] ft in) is the wider of the dialog's two settings.
        HWND unit = nullptr;
        RECT r {};
        for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
            RECT s {};
            GetWindowRect(setting, &s);
            if (!unit || s.right - s.left > r.right - r.left) unit = setting, r = s;
        }
        ASSERT_NE(unit, nullptr) << "the export dialog shows no unit row";
        SetForegroundWindow(dialog);
        const int cell = (r.right - r.left) / 6;
        planner::ClickAt(POINT {r.left + cell * 3 + cell / 2, (r.top + r.bottom) / 2});
        ASSERT_TRUE(CloseWith(dialog, "OK"));
        ASSERT_TRUE(WaitForWrittenFile(metres)) << "not written: " << metres;
    }
    const std::string read3d = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_export_3d_check.py") + " " +
            unixrun::UnixPath(metres) + " " + unixrun::UnixPath(dxf) + " " + unixrun::UnixPath(dxb),
        kArtifacts / "main-road-default-3d.txt", 300000);
    EXPECT_NE(read3d.find("status 0"), std::string::npos) << read3d;

    // The DWG and the DXF brought in again on this route, each into a new drawing, let go at the
    // same place and seen at 1:100: ImageMagick finds the DWG's picture the DXF's.
    std::string why;
    ASSERT_TRUE(Reimported(run, dwgFile, "reimported-dwg.bmp", &why)) << why;
    ASSERT_TRUE(Reimported(run, dxf, "reimported-dxf.bmp", &why)) << why;
    ExpectSamePicture(run, "reimported-dwg.bmp", "reimported-dxf.bmp", "reimported");
    // The DWG 2004, 2007 and Release 12 read back alike.
    for (const auto& [file, mark] :
         {std::pair<fs::path, std::string> {dwg2004, "2004"}, {dwg2007, "2007"}, {dwgR12, "r12"}}) {
        ASSERT_TRUE(Reimported(run, file, "reimported-dwg" + mark + ".bmp", &why)) << why;
        ExpectSamePicture(run, "reimported-dwg" + mark + ".bmp", "reimported-dxf.bmp",
                          "reimported-" + mark);
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The series' other shelves and the parts on wire shelves as a salesperson places them in
// Dravik Design, the price list chosen at its first start: a section from the Shelves page, a
// pull-out shelf and a newspaper shelf let go in its elevation (a flex shelf, which comes 65 and
// 85 cm wide only, refused there), a wire shelf low in it and, from the shelf accessory page, a
// strengthening under it and a divider on it; with the wire shelf depth 25 cm chosen on the
// Shelves page the metal shelf is greyed (let go, it places nothing) and the perforated shelf
// hangs. The calculation lists each at its article and at the chosen list's price, none zero.
// Saved, a new drawing made and the saved one opened again from File > Recent files, the
// calculation lists the same. German chosen in File > Control Panel... (the main window is made
// anew): the Shelves page names its entries in German, a wire shelf let go in the section is
// listed by its German text, and the end asks in German whether to keep the change.
TEST_F(MainRoadE2E, DravikDesignPlacesTheOtherShelvesAndThePartsOnAWireShelfAtTheListsPrices)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::map<std::string, double> se27;
    ASSERT_NO_FATAL_FAILURE(ChoosePriceList(run, "SE27", "shelves-pricelist", &se27));

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const RECT plan = run.Plan();
    const POINT at {plan.left + 200, plan.top + 80};
    Drop(run, run.Entry("Section"), at);
    // The elevation below the section: its two gables.
    const RECT below {plan.left + 60, at.y + 30, plan.left + 500, plan.bottom - 20};
    Elevation elevation;
    ASSERT_TRUE(WaitUntil([&] {
        return (elevation = FindElevation(run.Canvas(), below)).gables.size() == 2;
    })) << "the section's elevation shows no two gables";
    Shot(run.Window(), "shelves-section");
    // The flex shelf comes 65 and 85 cm wide only, and its slant wants a wall or a deeper
    // neighbour: the page's free-standing 46 cm section refuses it.
    struct Placed {
        const char* caption;
        double down;
        bool hangs;
    } const shelves[] = {{"Flex shelf", 0.2, false},
                         {"Pull-out shelf", 0.4, true},
                         {"Newspaper shelf", 0.55, true},
                         {"Wire shelf", 0.8, true}};
    auto inkAt = [&](POINT p) { return InkAt(run.Canvas(), p); };
    for (const Placed& p : shelves) {
        const POINT entry = run.Entry(p.caption);
        ASSERT_GE(entry.x, 0) << "the Shelves page offers no " << p.caption;
        const POINT there = elevation.In(0, p.down);
        const size_t before = inkAt(there);
        Drop(run, entry, there);
        if (p.hangs)
            EXPECT_TRUE(WaitUntil([&] { return inkAt(there) > before; }))
                << "no " << p.caption << " in the section";
        else
            EXPECT_FALSE(WaitUntil([&] { return inkAt(there) > before; }, 3000))
                << "the " << p.caption << " hangs in a section it does not fit";
    }
    Shot(run.Window(), "shelves-placed");

    // Under and on the wire shelf, from the shelf accessory page.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Strengthening"))
        << "the shelf accessory page shows no Strengthening";
    Shot(run.Toolbox(), "shelves-accessory-page");
    const POINT wire = elevation.In(0, 0.8);
    Drop(run, run.Entry("Strengthening"), POINT {wire.x, wire.y + 2});
    Drop(run, run.Entry("Divider"), POINT {wire.x + 6, wire.y - 4});
    Shot(run.Window(), "shelves-parts");

    // A glass plate let go on a second wire shelf lies on it and is listed.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    {
        const POINT there = elevation.In(0, 0.67);
        const size_t before = inkAt(there);
        Drop(run, run.Entry("Wire shelf"), there);
        EXPECT_TRUE(WaitUntil([&] { return inkAt(there) > before; }))
            << "no second wire shelf in the section";
        const POINT plate = run.Entry("Glass plate");
        ASSERT_GE(plate.x, 0) << "the Shelves page offers no Glass plate";
        Drop(run, plate, there);
    }
    Shot(run.Window(), "shelves-glass-plate");

    // The wire shelves 25 cm deep: the plain metal shelf, which comes no less than 38 cm deep,
    // is greyed on the page and places nothing where it is let go; the perforated one, which
    // comes 25 cm deep in chrome, is offered and hangs.
    const POINT depth25 = run.Entry("25 cm", 1);
    ASSERT_GE(depth25.x, 0) << "the Shelves page offers no wire shelf depth of 25 cm";
    planner::ClickAt(depth25);
    planner::Answers(run.Window());
    planner::Still(run.Toolbox());
    Shot(run.Toolbox(), "shelves-depth25");
    {
        const POINT there = elevation.In(0, 0.3);
        const size_t before = inkAt(there);
        const POINT metal = run.Entry("Metal shelf");
        ASSERT_GE(metal.x, 0) << "the Shelves page offers no Metal shelf";
        Drop(run, metal, there);
        EXPECT_FALSE(WaitUntil([&] { return inkAt(there) > before; }, 3000))
            << "a metal shelf hangs though the depth 25 cm greys it";
        const POINT perforated = run.Entry("Perforated shelf");
        ASSERT_GE(perforated.x, 0) << "the Shelves page offers no Perforated shelf";
        Drop(run, perforated, there);
        EXPECT_TRUE(WaitUntil([&] { return inkAt(there) > before; }))
            << "no perforated shelf 25 cm deep in the section";
    }
    Shot(run.Window(), "shelves-depth25-placed");

    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::string copied = Calculation(run, "shelves-calculation");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_DOUBLE_EQ(r.unit, se27.at(article)) << article << " not at its SE27 price";
    }
    // Each kind listed once, by the key its class forms for the section's width and depth.
    auto listed = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& [key, article] : catalogue.article)
            if (key.rfind(prefix, 0) == 0 && rows.count(article)) n += rows.at(article).amount;
        return n;
    };
    for (const char* prefix : {"Q5 TerminalShelf46", "Q5 NewsShelf46x38", "Q5 Strength44",
                               "Q5 DividerChrome", "Q5 PerfMetalShelf46x25", "Q5 GlassPlate"})
        EXPECT_EQ(listed(prefix), 1) << prefix << " not listed once:\n" << copied;
    for (const char* none : {"Q5 FlexShelf", "Q5 MetalShelf"})
        EXPECT_EQ(listed(none), 0) << none << " listed:\n" << copied;

    // Saved, a new drawing, and the saved one opened again from the File menu's recent files:
    // the same pieces, the same list.
    const fs::path saved = kArtifacts / "shelves.zr";
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(run, saved, below));
    Shot(run.Window(), "shelves-reopened");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(Calculation(run, "shelves-reopened-calculation"))),
              q5e2e::Listed(rows));
    ASSERT_NO_FATAL_FAILURE(ChooseGerman(run));
    for (const char* caption : {"Auszugsboden", "Zeitungsboden", "Metallboden", "Lochblechboden"})
        EXPECT_TRUE(WaitUntil([&] { return !run.Captions(caption).empty(); }, 20000))
            << "the Shelves page shows no " << caption;
    Shot(run.Toolbox(), "shelves-page-german");
    const POINT drahtboden = run.Entry("Drahtboden");
    ASSERT_GE(drahtboden.x, 0) << "the Shelves page shows no Drahtboden";
    const POINT top = elevation.In(0, 0.12);
    const size_t empty = inkAt(top);
    Drop(run, drahtboden, top);
    EXPECT_TRUE(WaitUntil([&] { return inkAt(top) > empty; })) << "no wire shelf in the section";
    Shot(run.Window(), "shelves-german");
    const std::string german = GermanCalculation(run, "shelves-calculation-german");
    EXPECT_NE(german.find("Drahtboden 46x38 cm, verchromt"), std::string::npos) << german;
    const std::map<std::string, q5e2e::Row> germanRows = q5e2e::Rows(german);
    const auto wires = germanRows.find(catalogue.article.at("Q5 WireShelf46x38Chrome"));
    EXPECT_TRUE(wires != germanRows.end() && wires->second.amount == 3) << german;
    // Closed, the change not kept: the question is asked in German.
    CloseInGerman(run);
}

// The shelves that want a wider section or a place of their own, as a salesperson places them in
// Dravik Design, the price list chosen at its first start: from the Shelves page a section on
// gables pulled out to 65 cm in the plan and one on the wall rail pulled out to 85; a flex shelf
// hangs high in the one on the rail, three wire shelves in the other; a pull-out shelf let go
// between their steps and dragged a few centimetres up follows the pointer by the centimetre,
// and a double click pulls it out; from the shelf accessory page a TV board hangs on the wire
// shelf whose top is 37 to 55 cm high and not on the lower or the higher one; a wire shelf taken
// and dragged a step up hangs there, back where it was after Ctrl+Z and up again after Ctrl+Y.
// The calculation lists each at the chosen list's price, none zero; saved and opened again from
// File > Recent files it lists the same; with German chosen in the control panel the list is the
// same in German.
TEST_F(MainRoadE2E, DravikDesignHangsFlexPullOutAndTvShelvesInSixtyFiveAndEightyFiveSections)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::map<std::string, double> se27;
    ASSERT_NO_FATAL_FAILURE(ChoosePriceList(run, "SE27", "wide-pricelist", &se27));

    // Two sections, on gables pulled out to 65 cm in the plan and on the wall rail to 85: its
    // right side taken half its 38 cm depth in front of its back, at the end of its outline
    // (the wall rail's plan shows the rail along its back and the outline dashed), and dragged
    // out from its 46 cm. Their elevations below them: two uprights the width and their own
    // width apart, centre to centre.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const RECT plan = run.Plan();
    const double m = MetresPerPixel();
    auto place = [&](LONG x, double width, RECT* area, Elevation* e) {
        const POINT at {x, plan.top + 80};
        Drop(run, run.Entry("Section"), at);
        std::vector<RECT> blocks;
        auto section = [&] {
            // The section near the place, not the other one.
            blocks.clear();
            for (const RECT& r : Blocks(run.Canvas(), kSectionFill, at.y - 40, at.y + 40))
                if (r.right > at.x - 80 && r.left < at.x + 120) blocks.push_back(r);
            return blocks.size() == 1;
        };
        ASSERT_TRUE(WaitUntil(section)) << "no section in the plan";
        const RECT narrow = blocks[0];
        const LONG mid = narrow.top + LONG(std::lround(0.19 / m));
        planner::ClickAt(POINT {(narrow.left + narrow.right) / 2, mid});
        const POINT grip {narrow.right - 3, mid};
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround((width - 0.46) / m)), mid});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
        EXPECT_TRUE(WaitUntil([&] {
            return section() &&
                   std::fabs((blocks[0].right - narrow.right) * m - (width - 0.46)) < 0.03;
        })) << "the section was not pulled out to "
            << width;
        ASSERT_EQ(blocks[0].left, narrow.left) << "the section's left end moved";
        *area = RECT {narrow.left - 90, at.y + 30, blocks[0].right + 30, plan.bottom - 20};
        ASSERT_TRUE(WaitUntil([&] {
            *e = FindElevation(run.Canvas(), *area);
            const std::vector<RECT>& u = e->gables;
            return u.size() == 2 &&
                   std::fabs((u[1].left + u[1].right - u[0].left - u[0].right) / 2.0 * m - width -
                             0.02) < 0.05;
        })) << "the elevation shows no section "
            << width << " wide";
    };
    RECT below {}, railBelow {};
    Elevation elevation, railElevation;
    ASSERT_NO_FATAL_FAILURE(place(plan.left + 160, 0.65, &below, &elevation));
    const POINT rail = run.Entry("Wall rail");
    ASSERT_GE(rail.x, 0) << "the Shelves page offers no Wall rail";
    planner::ClickAt(rail);
    planner::Answers(run.Window());
    ASSERT_NO_FATAL_FAILURE(place(plan.left + 420, 0.85, &railBelow, &railElevation));
    Shot(run.Window(), "wide-sections");

    // A place in the section's bay by its height above the floor, and the ink in a flat box
    // around a place.
    const LONG centre = (elevation.gables[0].right + elevation.gables[1].left) / 2;
    auto y = [&](double height) { return elevation.bottom - LONG(std::lround(height / m)); };
    auto inkAt = [&](POINT p) {
        RECT r {p.x - 6, p.y - 4, p.x + 6, p.y + 4};
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        OffsetRect(&r, -w.left, -w.top);
        return planner::InkIn(harness::CaptureWindow(run.Canvas()), r);
    };
    auto ink = [&](LONG row) { return inkAt(POINT {centre, row}); };
    // The rows of the bay's middle that hold ink, top to bottom.
    auto inkRows = [&] {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        std::vector<bool> rows(size_t(elevation.bottom - elevation.top + 1));
        for (LONG r = elevation.top; r <= elevation.bottom; ++r)
            for (LONG x = centre - 2; x <= centre + 2; ++x)
                if (Ink(c.At(x - w.left, r - w.top))) rows[size_t(r - elevation.top)] = true;
        return rows;
    };
    // The first and last row holding ink now and not before (screen), {-1, -1} when none.
    auto gained = [&](const std::vector<bool>& before, const std::vector<bool>& now) {
        std::pair<LONG, LONG> span {-1, -1};
        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            if (now[i] && !before[i]) {
                if (span.first < 0) span.first = elevation.top + LONG(i);
                span.second = elevation.top + LONG(i);
            }
        return span;
    };
    // A wire shelf's top stands on a step of the gables: 5.95 cm above the floor and every
    // 18.3 cm above.
    auto step = [](int k) { return 0.0595 + 0.183 * k; };
    // The flex shelf high in the section on the wall rail; wire shelves on gables.
    {
        const POINT there {(railElevation.gables[0].right + railElevation.gables[1].left) / 2,
                           railElevation.top + LONG(std::lround(0.35 / m))};
        const POINT entry = run.Entry("Flex shelf");
        ASSERT_GE(entry.x, 0) << "the Shelves page offers no Flex shelf";
        const size_t before = inkAt(there);
        Drop(run, entry, there);
        EXPECT_TRUE(WaitUntil([&] { return inkAt(there) > before; }))
            << "no flex shelf in the section on the wall rail";
    }
    const POINT wire = run.Entry("Wire shelf");
    ASSERT_GE(wire.x, 0) << "the Shelves page offers no Wire shelf";
    for (int k : {1, 2, 5}) {
        const size_t before = ink(y(step(k)));
        Drop(run, wire, POINT {centre, y(step(k))});
        EXPECT_TRUE(WaitUntil([&] { return ink(y(step(k))) > before; }))
            << "no wire shelf " << step(k) << " m high in the section";
    }
    Shot(run.Window(), "wide-shelves");

    // The pull-out shelf let go between two steps, then taken by its middle and dragged 4 pixels
    // (about 5 cm) up: it follows by the centimetre, where a wire shelf would stay or go a whole
    // step of 18.3 cm (14 pixels).
    {
        const std::vector<bool> bare = inkRows();
        const POINT entry = run.Entry("Pull-out shelf");
        ASSERT_GE(entry.x, 0) << "the Shelves page offers no Pull-out shelf";
        Drop(run, entry, POINT {centre, y(step(3) + 0.045)});
        std::pair<LONG, LONG> placed;
        ASSERT_TRUE(WaitUntil([&] { return (placed = gained(bare, inkRows())).first >= 0; }))
            << "no pull-out shelf in the section";
        planner::Still(run.Canvas());
        placed = gained(bare, inkRows());
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
        const POINT from {centre, (placed.first + placed.second) / 2};
        constexpr LONG kUp = 4;
        planner::PressForDrag(from);
        // Past the pointer's dead zone first, then back to where it is let go.
        for (LONG dy : {3L, 6L, 10L, 7L, kUp}) planner::PointTo(from.x, from.y - dy);
        harness::SendMouseAt(from.x, from.y - kUp, MOUSEEVENTF_LEFTUP);
        planner::WaitForRelease(POINT {from.x, from.y - kUp});
        Settled(run);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        std::pair<LONG, LONG> moved;
        EXPECT_TRUE(WaitUntil([&] {
            moved = gained(bare, inkRows());
            return moved.first >= 0 && moved.first != placed.first;
        })) << "the pull-out shelf did not move";
        EXPECT_NEAR(placed.first - moved.first, kUp, 1.5)
            << "from row " << placed.first << " to " << moved.first;
        EXPECT_EQ(moved.second - moved.first, placed.second - placed.first);
        Shot(run.Window(), "wide-pull-out-dragged");
        // A double click pulls it out: the elevation draws it anew.
        const POINT shelf {centre, (moved.first + moved.second) / 2};
        const std::vector<bool> closed = inkRows();
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            planner::PointTo(shelf.x, shelf.y);
            harness::MouseClickAt(shelf.x, shelf.y);
            harness::MouseClickAt(shelf.x, shelf.y);
            opened = WaitUntil([&] { return inkRows() != closed; }, 5000);
        }
        EXPECT_TRUE(opened) << "a double click did not pull the shelf out";
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Shot(run.Window(), "wide-pull-out-open");
    }

    // The TV board let go a step below each wire shelf (its column stands on the floor, the board
    // on the shelf): it hangs on the one 42.55 cm high, in its window, and not on the one 24.25 cm
    // high below it nor on the one 97.45 cm high above it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "TV board"))
        << "the shelf accessory page shows no TV board";
    auto around = [&](LONG row) {
        RECT r {centre - 30, row - 40, centre + 30, row + 6};
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        OffsetRect(&r, -w.left, -w.top);
        return planner::InkIn(harness::CaptureWindow(run.Canvas()), r);
    };
    for (int k : {2, 1, 5}) {
        const LONG row = y(step(k)) + LONG(std::lround(0.183 / m));
        const size_t before = around(row);
        Drop(run, run.Entry("TV board"), POINT {centre, row});
        if (k == 2) {
            EXPECT_TRUE(WaitUntil([&] { return around(row) != before; }))
                << "no TV board on the wire shelf in its height window";
        } else {
            Settled(run);
            EXPECT_EQ(around(row), before) << "a TV board hangs on a wire shelf "
                                           << (k == 1 ? "below" : "above") << " its height window";
        }
    }
    Shot(run.Window(), "wide-tv-board");

    // The highest wire shelf taken by its middle and dragged a step up hangs there.
    {
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
        const LONG from = y(step(5)), to = y(step(6));
        const size_t there = ink(to);
        planner::PressForDrag(POINT {centre, from});
        for (LONG r : {from - 4, from - 8, (from + to) / 2, to}) planner::PointTo(centre, r);
        harness::SendMouseAt(centre, to, MOUSEEVENTF_LEFTUP);
        planner::WaitForRelease(POINT {centre, to});
        Settled(run);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return ink(to) > there; }))
            << "the wire shelf did not hang a step up";
        Shot(run.Window(), "wide-wire-dragged");
        // Ctrl+Z hangs it where it was taken again, Ctrl+Y a step up once more.
        const size_t up = ink(to), left = ink(from);
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return ink(to) < up && ink(from) > left; }))
            << "Ctrl+Z did not take the wire shelf's drag back";
        Shot(run.Window(), "wide-wire-undone");
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return ink(to) >= up && ink(from) <= left; }))
            << "Ctrl+Y did not drag the wire shelf up again";
    }

    // Each listed at the chosen list's price, by the key of its class for its section's width.
    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::map<std::string, q5e2e::Row> rows =
        q5e2e::Rows(Calculation(run, "wide-calculation"));
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_DOUBLE_EQ(r.unit, se27.at(article)) << article << " not at its SE27 price";
    }
    auto listed = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& [key, article] : catalogue.article)
            if (key.rfind(prefix, 0) == 0 && rows.count(article)) n += rows.at(article).amount;
        return n;
    };
    const std::pair<const char*, int> kinds[] = {{"Q5 FlexShelfL85", 1},
                                                 {"Q5 TerminalShelf65", 1},
                                                 {"Q5 ETVShelf", 1},
                                                 {"Q5 WireShelf65x38", 3}};
    for (const auto& [prefix, n] : kinds)
        EXPECT_EQ(listed(prefix), n) << prefix << " listed " << listed(prefix) << " times";

    const fs::path saved = kArtifacts / "wide.zr";
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(run, saved, below));
    Shot(run.Window(), "wide-reopened");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(Calculation(run, "wide-reopened-calculation"))),
              q5e2e::Listed(rows));

    ASSERT_NO_FATAL_FAILURE(ChooseGerman(run));
    ASSERT_TRUE(planner::TakesInput(run.Window())) << "the German window takes no input";
    Shot(run.Window(), "wide-german");
    const std::string german = GermanCalculation(run, "wide-calculation-german");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(german)), q5e2e::Listed(rows));
    for (const char* text : {"Flexboden 85x", "Auszugsboden 65 cm", "TV-Brett"})
        EXPECT_NE(german.find(text), std::string::npos) << text << " not in\n" << german;
    // Nothing changed since it was opened: it ends without a question.
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

}  // namespace

// The architect's plan of a flat (9 x 7 m, drawn in millimetres) let go on the canvas on the
// toolkit route of imported drawings: the import dialog opens with its path, OK at scale 1 and
// millimetres shows the walls at 1:100 at their size, the inner walls where the file has them.
// Saved, a new drawing made and the saved one opened again, the walls are there again.
TEST_F(MainRoadDwgE2E, DravikDesignImportsAnArchitectsDxfPlanAndKeepsItInTheDrawing)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // The toolkit route, as the registry chooses it for the program.
    const dwgroute::Route toolkit("zr");
    ASSERT_NE(toolkit.key, nullptr);
    HKEY key = toolkit.key;
    const fs::path plan = kArtifacts / "flat-plan.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);

    const harness::Capture before = harness::CaptureWindow(run.Canvas());
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    auto shownPath = [&] {
        for (HWND field : harness::Descendants(dialog, "Edit")) {
            char text[600] = "";
            SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            if (std::string(text).find("flat-plan.dxf") != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(shownPath)) << "the dialog does not show the dropped file";
    Shot(dialog, "dxf-import-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Settled(run);
    Shot(run.Window(), "dxf-imported");
    // The import zoomed to the plan; at 1:100 the flat takes about 340 x 265 pixels.
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
    WaitUntil([&] { return MenuShows(run, "1:100"); });
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "1:100")) << "Scale > 1:100 is not there";
    Press(VK_RETURN);
    ScaleShown(run, "1:100");

    // The black ink that came: the walls (the doors, windows, dimensions and furniture are in
    // colours); their outline is where columns and rows hold long runs of it.
    const double ppm = 0.5 / MetresPerPixel();
    auto walls = [&](RECT* box) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        std::vector<int> columns(size_t(now.width), 0), rows(size_t(now.height), 0);
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (Ink(now.At(x, y)) && !Ink(before.At(x, y))) {
                    columns[size_t(x)]++;
                    rows[size_t(y)]++;
                }
        *box = RECT {LONG_MAX, LONG_MAX, -1, -1};
        for (int x = 0; x < now.width; ++x)
            if (columns[size_t(x)] > 3 * ppm) {
                box->left = std::min<LONG>(box->left, x);
                box->right = std::max<LONG>(box->right, x);
            }
        for (int y = 0; y < now.height; ++y)
            if (rows[size_t(y)] > 4 * ppm) {
                box->top = std::min<LONG>(box->top, y);
                box->bottom = std::max<LONG>(box->bottom, y);
            }
        return box->right > box->left && box->bottom > box->top;
    };
    auto shows = [&](std::string* what) {
        RECT box {};
        if (!walls(&box)) {
            *what = "no walls";
            return false;
        }
        std::ostringstream s;
        s << "ink from (" << box.left << ", " << box.top << ") to (" << box.right << ", "
          << box.bottom << "), " << ppm << " px/m";
        *what = s.str();
        if (std::abs((box.right - box.left) - 9 * ppm) > 2.5) return false;
        if (std::abs((box.bottom - box.top) - 7 * ppm) > 2.5) return false;
        // The inner walls, as the file has them: x 5240 and 5355 mm; y 4400 and 4515 mm.
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        auto inkNear = [&](double xm, double ym) {
            const int cx = int(std::lround(box.left + xm * ppm)),
                      cy = int(std::lround(box.bottom - ym * ppm));
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (Ink(now.At(cx + dx, cy + dy))) return true;
            return false;
        };
        for (auto [xm, ym] :
             {std::pair {5.240, 1.0}, std::pair {5.355, 1.0}, std::pair {7.0, 4.400},
              std::pair {7.0, 4.515}, std::pair {4.5, 0.240}, std::pair {0.240, 3.5}})
            if (!inkNear(xm, ym)) {
                *what += "; no wall at (" + std::to_string(xm) + ", " + std::to_string(ym) + ")";
                return false;
            }
        return true;
    };
    std::string what;
    EXPECT_TRUE(WaitUntil([&] { return shows(&what); }, 10000)) << what;

    // Saved, a new drawing, and the saved one opened again from the recent files.
    const fs::path saved = kArtifacts / "flat-plan.zr";
    fs::remove(saved);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    RECT gone {};
    EXPECT_TRUE(WaitUntil([&] { return !walls(&gone); })) << "the new drawing still shows the plan";
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
        << "File > Recent files is not there";
    ArrowInMenu(run, VK_RIGHT);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return shows(&what); }, 20000)) << "reopened: " << what;
    Shot(run.Window(), "dxf-reopened");

    // The default route, as every edition has it without the registry value: in a new drawing
    // the plan let go on the canvas becomes a placeholder there, whose import dialog opens on the
    // file; OK brings the plan in as one object, and the view zooms to it. Back at 1:100 what it
    // draws (its walls, doors and windows, the dimension chain below with its arrows, the room
    // names within) spans what ezdxf finds of them, and so it does after a save and a reopen.
    const std::string extent =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_line_extent.py") +
                         " --shown " + unixrun::UnixPath(plan),
                     kArtifacts / "dwg-line-extent.txt", 120000);
    double lineW = 0, lineH = 0;
    ASSERT_EQ(std::sscanf(extent.c_str(), "extent %lf %lf", &lineW, &lineH), 2) << extent;
    auto drawn = [&](std::string* why) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        // A pasted block shows the marker of its free snap (pale blue, rose and orange rings).
        auto white = [](unsigned p) {
            for (unsigned marker : {0xFFFFFFu, 0x87B1F8u, 0xD49797u, 0xF5C262u})
                if (harness::NearColour(p, marker, 24)) return true;
            return false;
        };
        RECT box {LONG_MAX, LONG_MAX, -1, -1};
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (!white(now.At(x, y)) && white(before.At(x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.right = std::max<LONG>(box.right, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        std::ostringstream s;
        s << "drawn from (" << box.left << ", " << box.top << ") to (" << box.right << ", "
          << box.bottom << "), want " << lineW * ppm << " x " << lineH * ppm << " px";
        *why = s.str();
        return box.right > box.left && std::abs((box.right - box.left) - lineW * ppm) <= 3 &&
               std::abs((box.bottom - box.top) - lineH * ppm) <= 3;
    };
    RegDeleteValueA(key, "ACAD_VERSION");
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_TRUE(WaitUntil([&] { return !walls(&gone); })) << "the new drawing still shows the plan";
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the default route's import dialog did not open";
    EXPECT_TRUE(WaitUntil(shownPath)) << "the dialog does not show the dropped file";
    Shot(dialog, "dwg-import-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the default route's import dialog stayed open";
    Settled(run);
    Shot(run.Window(), "dwg-imported");
    auto atHundred = [&] {
        run.Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return false;
        for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
        WaitUntil([&] { return MenuShows(run, "1:100"); });
        if (!harness::HighlightMenuEntry(run.Window(), "1:100")) return false;
        Press(VK_RETURN);
        ScaleShown(run, "1:100");
        return true;
    };
    ASSERT_TRUE(atHundred()) << "Scale > 1:100 is not there";
    EXPECT_TRUE(WaitUntil([&] { return drawn(&what); }, 10000)) << "default route: " << what;
    // What the canvas shows of the plan against the small golden picture, now and reopened.
    auto likeGolden = [&](const char* name) {
        planner::Still(run.Canvas());
        const fs::path shot = kArtifacts / (std::string(name) + ".png");
        if (!harness::SaveShot(harness::CaptureWindow(run.Canvas()), shot.string()))
            return std::string("no shot");
        return unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_shot_check.py") + " " +
                unixrun::UnixPath(fs::path(ZR_E2E_DATA) / "dwg-route-flat-plan.png") + " " +
                unixrun::UnixPath(shot),
            kArtifacts / (std::string(name) + ".txt"), 120000);
    };
    const std::string imported = likeGolden("dwg-shown");
    EXPECT_NE(imported.find("status 0"), std::string::npos) << imported;
    const fs::path kept = kArtifacts / "flat-plan-default.zr";
    fs::remove(kept);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(kept.string())));
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_TRUE(WaitUntil([&] { return !drawn(&what); })) << "the new drawing still shows the plan";
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
        << "File > Recent files is not there";
    ArrowInMenu(run, VK_RIGHT);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return drawn(&what); }, 20000))
        << "default route reopened: " << what;
    Shot(run.Window(), "dwg-reopened");
    const std::string reopened = likeGolden("dwg-shown-reopened");
    EXPECT_NE(reopened.find("status 0"), std::string::npos) << reopened;

    // Picked on one of its lines and copied, then pasted into a new drawing: it comes with its
    // drawing. Undo takes the paste away, Redo brings it back; deleted, Undo brings it back too.
    auto onPlan = [&](POINT* at) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (!harness::NearColour(now.At(x, y), 0xFFFFFF, 24) &&
                    harness::NearColour(before.At(x, y), 0xFFFFFF, 24)) {
                    *at = POINT {x, y};
                    ClientToScreen(run.Canvas(), at);
                    return true;
                }
        return false;
    };
    auto pickPlan = [&] {
        POINT at {};
        if (!onPlan(&at)) return false;
        run.Focus();
        planner::ClickAt(at);
        Settled(run);
        return true;
    };
    const UINT groupFormat = RegisterClipboardFormatA("Ostravend Group");
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ASSERT_TRUE(pickPlan()) << "nothing of the plan to pick";
    Shot(run.Window(), "dwg-picked");
    planner::Keys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitUntil([&] { return IsClipboardFormatAvailable(groupFormat) != 0; }))
        << "the copy put no group on the clipboard";
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_TRUE(WaitUntil([&] { return !drawn(&what); })) << "the new drawing still shows the plan";
    ASSERT_TRUE(atHundred()) << "Scale > 1:100 is not there";
    // A click on the canvas's empty lower right corner lets go of the selection and its mark.
    auto letGo = [&] {
        RECT client {};
        GetClientRect(run.Canvas(), &client);
        POINT corner {client.right - 8, client.bottom - 8};
        ClientToScreen(run.Canvas(), &corner);
        planner::ClickAt(corner);
        Settled(run);
    };
    // Clicks a second apart (two quick ones would be a double click on the canvas).
    auto shownAfterLetGo = [&](const std::function<bool()>& shown) {
        for (int i = 0; i < 5; ++i) {
            letGo();
            if (WaitUntil(shown, 1500)) return true;
        }
        return false;
    };
    run.Focus();
    planner::Keys({VK_CONTROL, 'V'});
    EXPECT_TRUE(shownAfterLetGo([&] { return drawn(&what); })) << "pasted: " << what;
    Shot(run.Window(), "dwg-pasted");
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return !drawn(&what); })) << "the paste was not undone";
    planner::Keys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(shownAfterLetGo([&] { return drawn(&what); })) << "paste redone: " << what;
    ASSERT_TRUE(pickPlan()) << "nothing of the pasted plan to pick";
    Press(VK_DELETE);
    EXPECT_TRUE(WaitUntil([&] { return !drawn(&what); })) << "the pasted plan was not deleted";
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shownAfterLetGo([&] { return drawn(&what); })) << "delete undone: " << what;

    // Exploded into lines from its menu, the plan's lines are where the block drew them and span
    // what it spanned (its texts become labels drawn where and as large as it drew them, its
    // filled ticks become their outlines),
    // but it is lines now: one picked and deleted goes alone. Undo twice brings the block back as
    // it was drawn.
    const harness::Capture whole = harness::CaptureWindow(run.Canvas());
    harness::SaveShot(whole, (kArtifacts / "dwg-before-explode.bmp").string());
    harness::Capture reference = whole;
    auto changed = [&] {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (now.At(x, y) != reference.At(x, y)) return true;
        return false;
    };
    // Every pixel the lines ink, the block inked too (a pixel's step aside allowed). The doors'
    // width texts are below the size the block shows glyphs at (it greys a box there); as labels
    // they show their few light grey glyph pixels, which are allowed up to a dozen.
    auto linesWhereTheBlockDrew = [&](std::string* why) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        auto white = [](unsigned p) { return harness::NearColour(p, 0xFFFFFF, 24); };
        auto lightGrey = [](unsigned p) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return std::abs(r - g) < 16 && std::abs(g - b) < 16 && g > 150;
        };
        int stray = 0, glyphs = 0;
        for (int y = 1; y + 1 < now.height; ++y)
            for (int x = 1; x + 1 < now.width; ++x) {
                if (white(now.At(x, y)) || !white(before.At(x, y))) continue;
                bool inked = false;
                for (int dy = -1; dy <= 1 && !inked; ++dy)
                    for (int dx = -1; dx <= 1 && !inked; ++dx)
                        inked = !white(whole.At(x + dx, y + dy));
                if (!inked) ++(lightGrey(now.At(x, y)) ? glyphs : stray);
            }
        *why = std::to_string(stray) + " pixels inked where the block drew nothing, " +
               std::to_string(glyphs) + " light grey ones";
        return stray == 0 && glyphs <= 12 && drawn(why);
    };
    POINT onLine {};
    ASSERT_TRUE(onPlan(&onLine)) << "nothing of the plan to pick";
    run.Focus();
    planner::ClickAt(onLine);
    planner::ClickAt(onLine, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the plan";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Explode into lines"))
        << "the plan's menu has no Explode into lines";
    Press(VK_RETURN);
    MenuCommandDone(run);
    EXPECT_TRUE(shownAfterLetGo([&] { return linesWhereTheBlockDrew(&what); }))
        << "exploded: " << what;
    Shot(run.Window(), "dwg-exploded");
    harness::SaveShot(harness::CaptureWindow(run.Canvas()),
                      (kArtifacts / "dwg-after-explode.bmp").string());
    reference = harness::CaptureWindow(run.Canvas());
    run.Focus();
    planner::ClickAt(onLine);
    planner::Answers(run.Window());
    Press(VK_DELETE);
    POINT rest {};
    EXPECT_TRUE(shownAfterLetGo([&] { return changed() && onPlan(&rest); }))
        << "a line deleted took the others with it, or none";
    Shot(run.Window(), "dwg-exploded-line-deleted");
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(run.Window());
    planner::Keys({VK_CONTROL, 'Z'});
    reference = whole;
    EXPECT_TRUE(shownAfterLetGo([&] { return !changed(); }))
        << "Undo did not bring the block back as it was";
    ASSERT_TRUE(pickPlan()) << "nothing of the plan to pick";
    Press(VK_DELETE);
    EXPECT_TRUE(WaitUntil([&] { return !drawn(&what); })) << "the block back went not whole";

    // DWG of a CAD program, 2000, 2004 and 2007, its unit set to metres in the dialog: at 1:100
    // its line spans what libredwg-web reads of it.
    std::error_code ignored;
    for (const char* name : {"2000-Line.dwg", "2004-Line.dwg", "2007-Line.dwg"}) {
        const fs::path sample = kArtifacts / name;
        // The samples are read-only: the copy is made writable, so that the next run replaces it.
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(sample);
        fs::copy_file(fs::path(ZR_DWG_SAMPLES) / name, sample);
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add);
        const std::string read =
            unixrun::Run("/usr/bin/python3 " +
                             unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_line_extent.py") +
                             " " + unixrun::UnixPath(sample) + " 1",
                         kArtifacts / (std::string(name) + "-extent.txt"), 120000);
        ASSERT_EQ(std::sscanf(read.c_str(), "extent %lf %lf", &lineW, &lineH), 2) << read;
        run.Focus();
        ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
            harness::ClickDialogButton(question, "Don't save");
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(sample.string()), &why))
            << why;
        dialog = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(dialog, nullptr) << "the dropped DWG's import dialog did not open";
        // The unit items are the dialog's own buttons: "m" is found by its text on the screen,
        // once the dialog has painted them and lies on top (a loaded machine paints late, and the
        // question whether to save the drawing before may come late and cover it).
        std::vector<RECT> metre;
        WaitUntil(
            [&] {
                if (HWND question =
                        harness::WaitForDialogWithButton(run.Process(), "Don't save", 1))
                    harness::ClickDialogButton(question, "Don't save");
                SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                SetForegroundWindow(dialog);
                planner::Still(dialog);
                for (const char* face : {"Tahoma", "MS Sans Serif", "Verdana"})
                    if (metre.empty())
                        metre = harness::FindText(harness::CaptureWindow(dialog), "m", false, face);
                return !metre.empty();
            },
            30000);
        harness::SaveShot(harness::CaptureWindow(dialog),
                          (kArtifacts / (std::string(name) + "-import-dialog.bmp")).string());
        ASSERT_EQ(metre.size(), 1u) << "no unit m in the dialog";
        const RECT onScreen = planner::ToScreen(dialog, metre.front());
        ClickSetting(
            POINT {(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2});
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the DWG's import dialog stayed open";
        ASSERT_TRUE(atHundred()) << "Scale > 1:100 is not there";
        EXPECT_TRUE(WaitUntil([&] { return drawn(&what); }, 10000)) << name << ": " << what;
        Shot(run.Window(), (std::string(name) + "-imported").c_str());
    }

    // A release the codec does not read: OK tells so with the file's name and its release, and
    // the dialog stays open; Cancel takes the placeholder away again.
    const fs::path newer = kArtifacts / "2010-Line.dwg";
    fs::permissions(newer, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove(newer);
    fs::copy_file(fs::path(ZR_DWG_SAMPLES) / "2010-Line.dwg", newer);
    fs::permissions(newer, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(newer.string()), &why))
        << why;
    dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped DWG's import dialog did not open";
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    // The message dialog of the import, its title the message's, its text naming the file.
    HWND notice = VisiblePopup(run, "Drawing not read");
    if (!notice) Shot(run.Window(), "dwg-unreadable");
    ASSERT_NE(notice, nullptr) << "no message for a DWG that could not be read";
    std::string told;
    for (HWND field : harness::Descendants(notice, "Edit")) {
        char text[2048] = "";
        SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        told += text;
    }
    // The drop hands the path on lowered.
    std::transform(told.begin(), told.end(), told.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    EXPECT_NE(told.find("2010-line.dwg"), std::string::npos) << told;
    // and the release that is not read, so that the user knows to save it as DXF.
    EXPECT_NE(told.find("(ac1024)"), std::string::npos) << told;
    harness::SaveShot(harness::CaptureWindow(notice), (kArtifacts / "dwg-message.bmp").string());
    ASSERT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); })) << "OK left the message open";
    planner::Answers(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed on a file it could not read";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
}

// The shared samples dropped on Dravik Design's canvas: OK names the release it does not read
// (AutoCAD 2010), or says that a drawing whose model space is empty holds nothing to show (one of
// 2000, one of Release 2.10), and the dialog stays open for Cancel to take it away; the drawings
// of Release 12, 10, 9 and 2.10, a few units large, are placed once the user keeps the unit.
TEST_F(MainRoadDwgE2E, DravikDesignTellsWhySomeSharedSamplesShowNothing)
{
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const struct {
        const char* file;
        const char* title;
        const char* said;  // lowered, as the drop hands the path on
    } cases[] = {
        {"2000-PolyLine2D.dwg", "Nothing to show", "holds nothing that can be shown"},
        {"r2.10-block.dwg", "Nothing to show", "holds nothing that can be shown"},
        {"2010-Line.dwg", "Drawing not read", "autocad 2010 (ac1024)"},
        {"r11-entities-2d.dwg", nullptr, nullptr},
        {"r10-entities.dwg", nullptr, nullptr},
        {"r9-entities.dwg", nullptr, nullptr},
        {"r2.10-entities.dwg", nullptr, nullptr},
    };
    std::error_code ignored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path sample = kArtifacts / c.file;
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(sample, ignored);
        fs::copy_file(fs::path(ZR_DWG_SAMPLES) / c.file, sample);
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add);
        std::string why;
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(sample.string()), &why))
            << why;
        HWND dialog = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
        planner::Answers(dialog);
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        if (!c.title) {
            // A few units in millimetres: the import asks whether to cancel it for another unit
            // (what Enter does) or to import the drawing as it is, which keeps it.
            HWND small = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 20000);
            ASSERT_NE(small, nullptr) << "no question about the drawing's small size";
            EXPECT_NE(harness::DialogStaticText(small).find("mm large"), std::string::npos)
                << harness::DialogStaticText(small);
            EXPECT_EQ(harness::DialogButtonTexts(small),
                      (std::vector<std::string> {"Cancel the import", "Import anyway"}));
            EXPECT_EQ(harness::DefaultDialogButtonText(small), "Cancel the import");
            EXPECT_TRUE(harness::ClickDialogButton(small, "Import anyway"));
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
                << "the dialog stayed open on a drawing it reads";
            EXPECT_EQ(harness::WaitForDialogWithButton(run.Process(), "OK", 500), nullptr)
                << "a message came with a drawing it reads";
            Shot(run.Window(), (std::string(c.file) + "-placed").c_str());
            fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add, ignored);
            fs::remove(sample, ignored);
            continue;
        }
        HWND notice = VisiblePopup(run, c.title);
        if (!notice) Shot(run.Window(), (std::string(c.file) + "-no-message").c_str());
        ASSERT_NE(notice, nullptr) << "no message \"" << c.title << "\"";
        std::string told;
        for (HWND field : harness::Descendants(notice, "Edit")) {
            char text[2048] = "";
            SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            told += text;
        }
        std::transform(told.begin(), told.end(), told.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        EXPECT_NE(told.find(c.said), std::string::npos) << told;
        harness::SaveShot(harness::CaptureWindow(notice),
                          (kArtifacts / (std::string(c.file) + "-message.bmp")).string());
        ASSERT_TRUE(harness::ClickButton(notice, "OK"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); }));
        planner::Answers(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed on a drawing it did not place";
        ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(sample, ignored);
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The same samples on the toolkit route of the full edition: its "ACad3" import dialog names the
// release it does not read (AutoCAD 2010) and stays open; a drawing whose model space is empty is
// placed, and the user is told that it holds nothing to show; the drawings of Release 12 and
// 2.10 are placed, their shape entities told of as objects of other programs, and the one of
// multilines alone without a word.
TEST_F(MainRoadDwgE2E, TheToolkitRouteTellsWhySomeSharedSamplesShowNothing)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // The route is chosen by the full edition's registry value, read at each import.
    const dwgroute::Route toolkit("zrsys");
    ASSERT_NE(toolkit.key, nullptr);
    const struct {
        const char* file;
        const char* said;
        bool placed;
    } cases[] = {
        {"2010-Line.dwg", "AutoCAD 2010 (AC1024)", false},
        {"2000-PolyLine2D.dwg", "holds nothing that can be shown", true},
        {"r11-entities-2d.dwg", "objects of other programs", true},
        {"r2.10-entities.dwg", "objects of other programs", true},
        {"2000-Multiline.dwg", nullptr, true},
    };
    std::error_code ignored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path sample = kArtifacts / (std::string("toolkit-") + c.file);
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(sample, ignored);
        fs::copy_file(fs::path(ZR_DWG_SAMPLES) / c.file, sample);
        fs::permissions(sample, fs::perms::owner_write, fs::perm_options::add);
        struct Gone {
            fs::path path;
            ~Gone()
            {
                std::error_code ec;
                fs::remove(path, ec);
            }
        } gone {sample};
        std::string why;
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(sample.string()), &why))
            << why;
        HWND dialog = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
        planner::Answers(dialog);
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        if (!c.said) {
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
                << "the dialog stayed open on a drawing it reads";
            for (const char* label : {"Ok", "OK"})
                EXPECT_EQ(harness::WaitForDialogWithButton(run.Process(), label, 500), nullptr)
                    << "a notice came with a drawing it reads";
            Shot(run.Window(), (std::string("toolkit-") + c.file + "-placed").c_str());
            continue;
        }
        HWND told = nullptr;
        const char* button = nullptr;
        WaitUntil(
            [&] {
                for (const char* label : {"Ok", "OK"})
                    if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                        if (box != dialog) told = box, button = label;
                return told != nullptr;
            },
            20000);
        if (!told) Shot(run.Window(), (std::string("toolkit-") + c.file + "-no-notice").c_str());
        ASSERT_NE(told, nullptr) << "no notice";
        const std::string text = harness::DialogStaticText(told);
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        harness::SaveShot(
            harness::CaptureWindow(told),
            (kArtifacts / (std::string("toolkit-") + c.file + "-notice.bmp")).string());
        EXPECT_TRUE(harness::ClickDialogButton(told, button));
        WaitUntil([&] { return !IsWindow(told) || !IsWindowVisible(told); });
        planner::Answers(run.Window());
        if (c.placed) {
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
                << "the dialog stayed open on a drawing it read";
        } else {
            EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed on a file it did not read";
            ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
        }
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// File > Import > DWG/DXF... of the full edition cancelled in its dialog, on the default route and
// then on the toolkit route: the object it placed goes again and the drawing, unchanged before,
// has nothing to save, so File > New and closing the program ask nothing.
TEST_F(MainRoadDwgE2E, AnImportCancelledOnEitherRouteLeavesNothingToSave)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const dwgroute::Route chosen("zrsys", "NEW");
    ASSERT_NE(chosen.key, nullptr);
    for (const char* route : {"NEW", "OLD"}) {
        SCOPED_TRACE(route);
        chosen.Set(route);
        run.Focus();
        ASSERT_TRUE(run.Menu('F', {"&Import", "&DWG/DXF..."})) << "no File > Import > DWG/DXF...";
        HWND importer = VisiblePopup(run, "DWG/DXF import");
        ASSERT_NE(importer, nullptr) << "File > Import > DWG/DXF... opened no import dialog";
        Shot(run.Window(), (std::string("import-cancel-") + route).c_str());
        ASSERT_TRUE(harness::ClickButton(importer, "Cancel"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(importer); }));
        if (std::strcmp(route, "NEW") == 0) {
            run.Focus();
            ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
            HWND asked = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000);
            EXPECT_EQ(asked, nullptr) << "File > New asked to save a cancelled import";
            if (asked) harness::ClickDialogButton(asked, "Don't save");
        }
    }
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    HWND asked = harness::WaitForDialogWithButton(run.Process(), "Don't save", 5000);
    EXPECT_EQ(asked, nullptr) << "closing asked to save a cancelled import";
    if (asked) harness::ClickDialogButton(asked, "Don't save");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// Dravik Design whose installation has lost its DWG/DXF library (velkdwg.dll taken out of the
// program folder, put back at the end): the architect's plan let go on the canvas opens the
// import dialog, and OK says the library is missing, in the import's message window; the dialog
// stays open, and Cancel takes the placeholder away.
TEST_F(MainRoadDwgE2E, DravikDesignWithoutItsDwgLibrarySaysSoWhenAPlanIsDropped)
{
    fs::path dll;
    {
        const harness::Installed where(harness::Edition::Design, gProgramPath);
        ASSERT_TRUE(where.Ok()) << where.Why();
        dll = fs::path(where.Home()) / "velkdwg.dll";
    }
    ASSERT_TRUE(fs::exists(dll)) << dll;
    const fs::path away = dll.string() + ".away";
    fs::rename(dll, away);
    struct PutBack {
        fs::path from, to;
        ~PutBack()
        {
            std::error_code ec;
            fs::rename(from, to, ec);
        }
    } putBack {away, dll};
    ASSERT_TRUE(dwgroute::UseDefault("zr"));

    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const fs::path plan = kArtifacts / "flat-plan-nodll.dxf";
    fs::remove(plan);
    fs::copy_file(
        fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" / "flat-plan.dxf", plan);
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    planner::Answers(dialog);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    HWND notice = VisiblePopup(run, "DWG/DXF import not available");
    if (!notice) Shot(run.Window(), "dwg-nodll");
    ASSERT_NE(notice, nullptr) << "no message for the missing library";
    std::string told;
    for (HWND field : harness::Descendants(notice, "Edit")) {
        char text[2048] = "";
        SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        told += text;
    }
    EXPECT_NE(told.find("velkdwg.dll is missing"), std::string::npos) << told;
    harness::SaveShot(harness::CaptureWindow(notice), (kArtifacts / "dwg-nodll.bmp").string());
    ASSERT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); })) << "OK left the message open";
    planner::Answers(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed without the library";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(plan);
}

// Dravik Design on the default route: the dropped plan's wall layer switched to "Snap to this
// layer" from the menu on one of its wall lines, a section from the Q5 Shelves page let go a
// little off the walls' inner face lands with its back on that face, one let go outside lands on
// the outer face turned round, and one let go before the switch stays where it was let go. The
// saved drawing holds the sections where dwg_layersnap_check.py (the drawing reader) finds them;
// opened again, the plan's layer still snaps a fourth section onto the inner face.
TEST_F(MainRoadDwgE2E, DravikDesignSnapsASectionOntoAnImportedWallLine)
{
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const fs::path plan = kArtifacts / "flat-plan-snap.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    NineBySeven walls;
    ASSERT_NO_FATAL_FAILURE(DropNineBySevenPlan(run, plan, &walls));
    const double ppm = 1 / MetresPerPixel();
    const RECT& box = walls.box;
    Shot(run.Window(), "dwg-snap-imported");
    // In screen coordinates: the upper outer wall's faces, 240 mm apart.
    auto screen = [&](double xm, double ym) {
        POINT p {LONG(std::lround(box.left + xm * ppm)), LONG(std::lround(box.top + ym * ppm))};
        ClientToScreen(run.Canvas(), &p);
        return p;
    };
    const POINT outer = screen(2.5, 0), inner = screen(2.5, 0.24);
    const LONG off = LONG(std::lround(0.30 * ppm));

    // Let go before the layer snaps: it stays where it was let go, its back 11 cm off the face.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "System > Q5 shelving > Q5 Shelves showed no Section entry";
    const POINT section = run.Entry("Section");
    const POINT free = screen(7, 0.24 + 0.30);
    Drop(run, section, free);

    // The wall layer switched to snapping from the menu on the outer face.
    run.Focus();
    planner::ClickAt(outer);
    planner::ClickAt(outer, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the wall";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Snap to this layer"))
        << "the plan's menu has no Snap to this layer";
    Press(VK_RETURN);
    MenuCommandDone(run);
    ClickClear(run);
    Settled(run);
    // A section let go 30 cm below the inner face, and one 30 cm above the outer face.
    Drop(run, section, POINT {inner.x, inner.y + off});
    Drop(run, section, POINT {outer.x + LONG(std::lround(1.5 * ppm)), outer.y - off});
    Settled(run);
    Shot(run.Window(), "dwg-snap-sections");
    // On the canvas: the inner section's fill starts right under the inner face.
    const std::vector<RECT> below =
        Blocks(run.Canvas(), kSectionFill, inner.y - 4, inner.y + off * 2);
    bool onFace = false;
    for (const RECT& r : below)
        if (r.left <= inner.x && r.right >= inner.x) onFace = std::abs(r.top - inner.y) <= 2;
    EXPECT_TRUE(onFace) << "the section let go below the inner face does not stand on it";

    const fs::path saved = kArtifacts / "dwg-snap.zr";
    fs::remove(saved);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    const std::string checked =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_layersnap_check.py") +
                         " " + unixrun::UnixPath(saved) + " " + unixrun::UnixPath(plan),
                     kArtifacts / "dwg-snap-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // A new drawing, the saved one opened again from the recent files: its layer still snaps, and
    // a fourth section let go below the inner face lands on it too.
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_TRUE(WaitUntil([&] { return !walls.Find(run); }))
        << "the new drawing still shows the plan";
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
        << "File > Recent files is not there";
    ArrowInMenu(run, VK_RIGHT);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil(
        [&] { return harness::WindowText(run.Window()).find("dwg-snap.zr") != std::string::npos; },
        20000))
        << "the recent file did not open: " << harness::WindowText(run.Window());
    Settled(run);
    ASSERT_TRUE(WaitUntil([&] { return ScaleFifty(run); }, 20000)) << "no Scale > 1:50";
    // The view may keep the plan's left side under the page: its right side and its top place
    // it.
    const bool reopened = WaitUntil(
        [&] {
            walls.Find(run);
            return box.right > box.left && std::abs((box.bottom - box.top) - 7 * ppm) <= 3;
        },
        20000);
    Shot(run.Window(), "dwg-snap-reopened-plan");
    ASSERT_TRUE(reopened) << "the reopened plan is not on the canvas";
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    POINT again {LONG(std::lround(box.right - (9 - 3.3) * ppm)),
                 LONG(std::lround(box.top + 0.24 * ppm))};
    ClientToScreen(run.Canvas(), &again);
    Drop(run, run.Entry("Section"), POINT {again.x, again.y + off});
    Settled(run);
    Shot(run.Window(), "dwg-snap-reopened");
    const fs::path resaved = kArtifacts / "dwg-snap-reopened.zr";
    fs::remove(resaved);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(resaved.string())));
    const std::string rechecked =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_layersnap_check.py") +
                         " " + unixrun::UnixPath(resaved) + " " + unixrun::UnixPath(plan),
                     kArtifacts / "dwg-snap-recheck.txt", 120000);
    EXPECT_NE(rechecked.find("status 0"), std::string::npos) << rechecked;
    fs::remove(plan);
}

// Dravik Design on the default route: the architect's plan with an arc and a circle added on its
// wall layer (written by ezdxf), dropped on the canvas and its wall layer switched to "Snap to this
// layer" from the menu on one of its wall lines; walls from the Walls page drawn from a few pixels
// off the arc's end and off the circle's centre start on them: in the saved drawing (read by
// dwg_wallsnap_check.py with the drawing reader) their starts lie exactly as far apart as ezdxf
// finds the two.
TEST_F(MainRoadDwgE2E, DravikDesignSnapsAWallOntoAnImportedArcAndCircle)
{
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    const std::string checker = "/usr/bin/python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) +
                                                                        "/dwg_wallsnap_check.py");
    const fs::path plan = kArtifacts / "flat-plan-wallsnap.dxf";
    fs::remove(plan);
    const std::string made =
        unixrun::Run(checker + " make " +
                         unixrun::UnixPath(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" /
                                           "samples" / "dwg" / "flat-plan.dxf") +
                         " " + unixrun::UnixPath(plan),
                     kArtifacts / "dwg-wallsnap-make.txt", 120000);
    ASSERT_NE(made.find("status 0"), std::string::npos) << made;
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    NineBySeven walls;
    ASSERT_NO_FATAL_FAILURE(DropNineBySevenPlan(run, plan, &walls));
    const double ppm = 1 / MetresPerPixel();
    const RECT& box = walls.box;
    // In screen coordinates, from the plan's millimetres: its outline's left side and top.
    auto screen = [&](double xmm, double ymm) {
        POINT p {LONG(std::lround(box.left + xmm / 1000 * ppm)),
                 LONG(std::lround(box.top + (7000 - ymm) / 1000 * ppm))};
        ClientToScreen(run.Canvas(), &p);
        return p;
    };

    // The wall layer switched to snapping from the menu on the upper outer face.
    const POINT outer = screen(2500, 7000);
    run.Focus();
    planner::ClickAt(outer);
    planner::ClickAt(outer, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the wall";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Snap to this layer"))
        << "the plan's menu has no Snap to this layer";
    Press(VK_RETURN);
    MenuCommandDone(run);
    ClickClear(run);
    Settled(run);

    // The fixture's arc ends at (2000, 4813.7) mm, its circle's centre is (4237.3, 3561.9) mm:
    // one wall starts 3 pixels off the one and goes a metre right, one starts 3 pixels off the
    // other and goes a metre down. (The dragged end follows the wall tool's length and angle
    // steps; the start is what is checked.)
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls showed no Wall entry";
    const POINT arcEnd = screen(2000, 4813.7), centre = screen(4237.3, 3561.9);
    const LONG metre = LONG(std::lround(ppm));
    DrawWall(run.Entry("Wall"), POINT {arcEnd.x + 3, arcEnd.y - 2},
             POINT {arcEnd.x + metre, arcEnd.y - 2});
    DrawWall(run.Entry("Wall"), POINT {centre.x - 2, centre.y + 3},
             POINT {centre.x - 2, centre.y + metre});
    Settled(run);
    Shot(run.Window(), "dwg-wallsnap");

    const fs::path saved = kArtifacts / "dwg-wallsnap.zr";
    fs::remove(saved);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    const std::string checked =
        unixrun::Run(checker + " check " + unixrun::UnixPath(saved) + " " + unixrun::UnixPath(plan),
                     kArtifacts / "dwg-wallsnap-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(plan);
}

// Thirteen blocks, each inserting the next ten times: 10^13 lines once expanded.
fs::path WriteNestedThirteenDeep(const char* name)
{
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < 13; i++) {
        text += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        for (int k = 0; k < 10; k++)
            text += i < 12 ? "0\nINSERT\n8\n0\n2\nB" + std::to_string(i + 1) + "\n10\n" +
                                 std::to_string(k) + "\n20\n0\n30\n0\n"
                           : "0\nLINE\n8\n0\n10\n" + std::to_string(k) + "\n20\n0\n30\n0\n11\n" +
                                 std::to_string(k) + "\n21\n1\n31\n0\n";
        text += "0\nENDBLK\n8\n0\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n"
            "0\nENDSEC\n0\nEOF\n";
    const fs::path file = kArtifacts / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// A stranger's DXF of thirteen blocks, each inserting the next ten times (10^13 lines once they
// are expanded), dropped on the full edition's canvas: OK in the import dialog ends in the
// notice that its blocks hold too much, not in a hang; the dialog cancelled, the program goes on.
TEST_F(MainRoadDwgE2E, TheFullEditionRefusesADrawingOfBlocksNestedTooDeep)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const fs::path file = WriteNestedThirteenDeep("nested-thirteen-deep.dxf");
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    planner::Answers(dialog);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    HWND notice = VisiblePopup(run, "Drawing too large", 120000);
    ASSERT_NE(notice, nullptr) << "the drawing of nested blocks was not refused";
    std::string told;
    for (HWND field : harness::Descendants(notice, "Edit")) {
        char said[2048] = "";
        SendMessageA(field, WM_GETTEXT, sizeof said, reinterpret_cast<LPARAM>(said));
        told += said;
    }
    EXPECT_NE(told.find("5,000,000"), std::string::npos) << told;
    harness::SaveShot(harness::CaptureWindow(notice),
                      (kArtifacts / "dwg-nested-too-deep.bmp").string());
    ASSERT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); }));
    // The dialog stays for another file or scale, as after any refusal; the user cancels it.
    ASSERT_TRUE(IsWindowVisible(dialog)) << "the refusal closed the import dialog";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000));
    ASSERT_TRUE(planner::TakesInput(run.Window())) << "no input after the refusal";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(file);
}

// The same drawing on the toolkit route (the registry value not "NEW"): the plan shows it up to
// its limits, and the import says it shows only a part of it.
TEST_F(MainRoadDwgE2E, TheToolkitRouteShowsADrawingOfBlocksNestedTooDeepInPartAndSaysSo)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    const fs::path file = WriteNestedThirteenDeep("toolkit-nested-thirteen-deep.dxf");
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    planner::Answers(dialog);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    HWND told = nullptr;
    const char* button = nullptr;
    WaitUntil(
        [&] {
            for (const char* label : {"Ok", "OK"})
                if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                    if (box != dialog) told = box, button = label;
            return told != nullptr;
        },
        120000);
    ASSERT_NE(told, nullptr) << "no notice that the drawing shows in part";
    const std::string text = harness::DialogStaticText(told);
    EXPECT_NE(text.find("200,000"), std::string::npos) << text;
    harness::SaveShot(harness::CaptureWindow(told),
                      (kArtifacts / "toolkit-nested-in-part.bmp").string());
    EXPECT_TRUE(harness::ClickDialogButton(told, button));
    WaitUntil([&] { return !IsWindow(told) || !IsWindowVisible(told); });
    planner::Answers(run.Window());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 60000))
        << "the dialog stayed open on a drawing it read";
    ASSERT_TRUE(planner::TakesInput(run.Window())) << "no input after the import";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(file);
}

// The architect's plan on the default route as the user of Dravik Design brings it in and sets
// it up, in English and in German: let go on the canvas, Preview brings it in while the dialog
// stays (its Preview button now updates); OK, and at 1:100 it spans what ezdxf finds; printed
// to PDF (in English), poppler finds its texts and lines. Its settings from its menu: 1:50 and
// Update, then a scale of 5000, which would make it larger than 40000 m, refused with the message
// and the 1:50 kept; OK. At 1:2000 it spans two and a half times what it spanned at 1:100. A wall's
// layer switched off from the menu takes the black walls away and leaves the coloured rest.
TEST_F(MainRoadDwgE2E, DravikDesignRescalesAnImportedPlanAndSwitchesItsWallLayerOff)
{
    struct Language {
        const char* name;
        std::vector<std::array<std::string, 3>> prefs;
        const char *flag, *go, *importTitle, *preview, *update, *settings, *tooLarge, *layerOff;
        char fileMenu;
    };
    const Language languages[] = {
        {"english",
         {},
         "English",
         "Continue",
         "DWG/DXF import",
         "Preview",
         "Update",
         "&Settings...",
         "Drawing too large",
         "Switch layer off",
         'F'},
        {"german",
         {{"ZR", "Language", "german"}},
         "Deutsch",
         "Weiter",
         "DWG/DXF-Import",
         "Vorschau",
         "Aktualisieren",
         "&Einstellungen...",
         "Zeichnung zu gro\xdf",
         "Layer ausschalten",
         'D'},
    };
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    // The shipped plan with a grid of green furniture marks: enough entities that its block's
    // picks (the menus below, on a wall line) go through the grid of their boxes.
    const fs::path shipped =
        fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" / "flat-plan.dxf";
    const fs::path source = kArtifacts / "flat-plan-marked.dxf";
    const std::string marked = unixrun::Run(
        "/usr/bin/python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_dense_plan.py") +
            " " + unixrun::UnixPath(shipped) + " " + unixrun::UnixPath(source),
        kArtifacts / "dwg-rescale-marked.txt", 120000);
    ASSERT_NE(marked.find("status 0"), std::string::npos) << marked;
    const std::string extent =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_line_extent.py") +
                         " --shown " + unixrun::UnixPath(source),
                     kArtifacts / "dwg-rescale-extent.txt", 120000);
    double lineW = 0, lineH = 0;
    ASSERT_EQ(std::sscanf(extent.c_str(), "extent %lf %lf", &lineW, &lineH), 2) << extent;

    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        const std::string stem = std::string("dwg-rescale-") + language.name;
        shipped::Run run(harness::Edition::Design, {}, language.prefs);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        {
            HWND flags = nullptr;
            WaitUntil(
                [&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
                60000);
            ASSERT_NE(flags, nullptr) << "no flag dialog";
            HWND choice = harness::VisibleWithText(flags, "Button", language.flag);
            HWND go = harness::VisibleWithText(flags, "Button", language.go);
            ASSERT_TRUE(choice && go) << "the flag dialog has no " << language.flag;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    SetForegroundWindow(flags);
                    harness::MouseClickCentre(choice);
                    Sleep(300);
                    harness::MouseClickCentre(go);
                    return WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
                },
                60000));
            ASSERT_TRUE(planner::TakesInput(run.Window())) << "no input after the flag dialog";
        }
        const fs::path plan = kArtifacts / ("flat-plan-" + std::string(language.name) + ".dxf");
        fs::remove(plan);
        fs::copy_file(source, plan);
        auto scaleTo = [&](const char* label) {
            run.Focus();
            AltLetter(language.fileMenu);
            if (!WaitForPopupMenu(run.Process().pid, 5000)) return false;
            for (int i = 0; i < 10; ++i) {
                if (harness::HighlightMenuEntry(run.Window(), label)) {
                    Press(VK_RETURN);
                    ScaleShown(run, label);
                    return true;
                }
                ArrowInMenu(run, VK_RIGHT);
            }
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
            return false;
        };
        ASSERT_TRUE(scaleTo("1:100")) << "no Scale > 1:100";
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        auto white = [](unsigned p) {
            for (unsigned marker : {0xFFFFFFu, 0x87B1F8u, 0xD49797u, 0xF5C262u})
                if (harness::NearColour(p, marker, 24)) return true;
            return false;
        };
        // What the plan inks on the canvas: its box, and how many of its pixels are black.
        auto drawn = [&](RECT* box, int* black) {
            const harness::Capture now = harness::CaptureWindow(run.Canvas());
            *box = RECT {LONG_MAX, LONG_MAX, -1, -1};
            *black = 0;
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x < now.width; ++x)
                    if (!white(now.At(x, y)) && white(before.At(x, y))) {
                        box->left = std::min<LONG>(box->left, x);
                        box->right = std::max<LONG>(box->right, x);
                        box->top = std::min<LONG>(box->top, y);
                        box->bottom = std::max<LONG>(box->bottom, y);
                        *black += harness::NearColour(now.At(x, y), 0x000000, 60);
                    }
            return box->right > box->left;
        };
        auto spans = [&](double w, double h, std::string* why) {
            RECT box {};
            int black = 0;
            const bool any = drawn(&box, &black);
            std::ostringstream s;
            s << "drawn " << box.right - box.left << " x " << box.bottom - box.top << ", want " << w
              << " x " << h;
            *why = s.str();
            const double slack = 3 + 0.01 * std::max(w, h);
            return any && std::abs((box.right - box.left) - w) <= slack &&
                   std::abs((box.bottom - box.top) - h) <= slack;
        };
        // Let go of the selection and its marker: a click on the canvas's empty corner.
        auto letGo = [&] {
            ClickClear(run);
            Settled(run);
        };

        std::string why;
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
            << why;
        HWND dialog = VisiblePopup(run, language.importTitle);
        ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
        planner::Answers(dialog);
        ASSERT_TRUE(harness::ClickButton(dialog, language.preview)) << "no " << language.preview;
        EXPECT_TRUE(WaitUntil(
            [&] { return harness::VisibleWithText(dialog, "Button", language.update) != nullptr; },
            30000))
            << "Preview brought nothing in";
        EXPECT_TRUE(IsWindowVisible(dialog)) << "Preview closed the dialog";
        RECT box {};
        int black = 0;
        EXPECT_TRUE(WaitUntil([&] { return drawn(&box, &black); }, 10000))
            << "Preview shows nothing";
        Shot(run.Window(), stem + "-preview");
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the import dialog stayed open";
        ASSERT_TRUE(scaleTo("1:100")) << "no Scale > 1:100";
        letGo();
        const double ppm = 0.5 / MetresPerPixel();
        std::string what;
        EXPECT_TRUE(WaitUntil([&] { return spans(lineW * ppm, lineH * ppm, &what); }, 10000))
            << "at scale 1: " << what;

        // Printed (File > Print, the drawing's printer on A4) to PDF: poppler finds the room
        // names and the dimensions' texts, and the plan's lines among the page's segments.
        if (language.fileMenu == 'F') {
            run.Focus();
            ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
            HWND print = WaitForShownPopup(run.Process().pid, "Print");
            ASSERT_NE(print, nullptr) << "the print dialog did not open";
            SetBox(print, "Quotation list", false);
            SetBox(print, "Drawings", true);
            // The drawing's printer is the left of the two.
            std::vector<HWND> printers;
            for (HWND b : harness::VisibleDescendants(print, "Button"))
                if (harness::WindowText(b) == "Printer...") printers.push_back(b);
            std::sort(printers.begin(), printers.end(), [](HWND x, HWND y) {
                RECT rx {}, ry {};
                GetWindowRect(x, &rx);
                GetWindowRect(y, &ry);
                return rx.left < ry.left;
            });
            ASSERT_EQ(printers.size(), 2u);
            ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
            harness::MouseClickCentre(printers[0]);
            ASSERT_NO_FATAL_FAILURE(ChoosePaper(run.Process().pid, "A4"));
            const fs::path pdf = kArtifacts / "dwg-imported-plan.pdf";
            ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, pdf));
            EXPECT_TRUE(CloseWith(print, "Cancel")) << "the print dialog stayed open";
            const std::string text =
                unixrun::Run("pdftotext -layout " + unixrun::UnixPath(pdf) + " -",
                             kArtifacts / "dwg-imported-plan-pdf.txt", 60000);
            for (const char* word : {"Wohnen", "Bad", "5240", "3760", "885"})
                EXPECT_NE(text.find(word), std::string::npos) << word << " not printed: " << text;
            const std::string segments = unixrun::Run(
                "/usr/bin/python3 " +
                    unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/pdf_segments.py") + " " +
                    unixrun::UnixPath(pdf),
                kArtifacts / "dwg-imported-plan-segments.txt", 60000);
            int lines = 0, boxes = 0, pages = 0;
            ASSERT_EQ(std::sscanf(segments.c_str(), "segments %d rectangles %d pages %d", &lines,
                                  &boxes, &pages),
                      3)
                << segments;
            EXPECT_EQ(pages, 1) << segments;
            EXPECT_GT(lines, 100) << "the plan's lines are not on the page: " << segments;
            unixrun::Run("pdftoppm -r 100 -png -singlefile " + unixrun::UnixPath(pdf) + " " +
                             unixrun::UnixPath(kArtifacts / "dwg-imported-plan-pdf"),
                         kArtifacts / "dwg-imported-plan-pdftoppm.txt", 60000);
        }

        // Its settings from its menu, on one of its lines.
        auto menuOnPlan = [&](const char* entry, bool blackLine) {
            const harness::Capture now = harness::CaptureWindow(run.Canvas());
            POINT at {-1, -1};
            for (int y = 0; y < now.height && at.x < 0; ++y)
                for (int x = 0; x < now.width && at.x < 0; ++x)
                    if (white(before.At(x, y)) &&
                        (blackLine ? harness::NearColour(now.At(x, y), 0x000000, 60)
                                   : !white(now.At(x, y))))
                        at = POINT {x, y};
            if (at.x < 0) return false;
            ClientToScreen(run.Canvas(), &at);
            run.Focus();
            planner::ClickAt(at);
            planner::ClickAt(at, true);
            if (!WaitForPopupMenu(run.Process().pid, 5000)) return false;
            if (!harness::HighlightMenuEntry(run.Window(), entry)) {
                for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
                return false;
            }
            Press(VK_RETURN);
            MenuCommandDone(run);
            return true;
        };
        ASSERT_TRUE(menuOnPlan(language.settings, false)) << "the plan's menu has no settings";
        dialog = VisiblePopup(run, language.importTitle);
        ASSERT_NE(dialog, nullptr) << "the settings opened no import dialog";
        EXPECT_TRUE(WaitUntil([&] {
            return harness::VisibleWithText(dialog, "Button", language.update) != nullptr;
        })) << "the block's dialog offers no "
            << language.update;
        // The scale row (1 50 100 ...) is the narrower of the dialog's two settings.
        auto scaleCell = [&](int cell) {
            HWND row = nullptr;
            RECT r {};
            for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
                RECT s {};
                GetWindowRect(setting, &s);
                if (!row || s.right - s.left < r.right - r.left) row = setting, r = s;
            }
            if (!row) return false;
            SetForegroundWindow(dialog);
            const int w = (r.right - r.left) / 4;
            ClickSetting(POINT {r.left + w * cell + w / 2, (r.top + r.bottom) / 2});
            return true;
        };
        ASSERT_TRUE(scaleCell(1)) << "the dialog shows no scale row";
        // Pressed as a click does, back once the dialog has done its update.
        ASSERT_TRUE(PressNow(dialog, language.update)) << "no " << language.update;
        EXPECT_TRUE(IsWindowVisible(dialog)) << "Update closed the dialog";
        Shot(dialog, stem + "-dialog");
        // "..." and 5000: 45 km, refused.
        ASSERT_TRUE(scaleCell(3));
        HWND scaleField = nullptr;
        WaitUntil([&] {
            for (HWND field : harness::VisibleDescendants(dialog, "Edit")) {
                char text[600] = "";
                SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
                if (std::string(text).find("flat-plan") == std::string::npos) scaleField = field;
            }
            return scaleField != nullptr;
        });
        ASSERT_NE(scaleField, nullptr) << "\"...\" shows no scale field";
        SendMessageA(scaleField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("5000"));
        ASSERT_TRUE(harness::ClickButton(dialog, language.update));
        HWND notice = VisiblePopup(run, language.tooLarge);
        ASSERT_NE(notice, nullptr) << "a scale of 5000 was not refused";
        std::string told;
        for (HWND field : harness::Descendants(notice, "Edit")) {
            char text[2048] = "";
            SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            told += text;
        }
        EXPECT_NE(told.find("40000"), std::string::npos) << told;
        harness::SaveShot(harness::CaptureWindow(notice),
                          (kArtifacts / (stem + "-too-large.bmp")).string());
        ASSERT_TRUE(harness::ClickButton(notice, "OK"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); }));
        // Back to 1:50, which the block has: OK closes.
        ASSERT_TRUE(scaleCell(1));
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the dialog stayed open at the block's scale";
        ASSERT_TRUE(scaleTo("1:2000")) << "no Scale > 1:2000";
        letGo();
        EXPECT_TRUE(
            WaitUntil([&] { return spans(2.5 * lineW * ppm, 2.5 * lineH * ppm, &what); }, 10000))
            << "at 1:50: " << what;
        Shot(run.Window(), stem + "-at-50");

        // The walls' layer off: their black lines go (the hatch and the texts are black too and
        // stay), the coloured rest stays as it was.
        const harness::Capture on = harness::CaptureWindow(run.Canvas());
        auto isBlack = [](unsigned p) { return harness::NearColour(p, 0x000000, 60); };
        int walls = 0, coloured = 0;
        for (int y = 0; y < on.height; ++y)
            for (int x = 0; x < on.width; ++x)
                if (white(before.At(x, y)) && !white(on.At(x, y)))
                    ++(isBlack(on.At(x, y)) ? walls : coloured);
        ASSERT_GT(walls, 3000) << "no black walls to switch off";
        ASSERT_GT(coloured, 3000) << "no coloured doors, windows and dimensions";
        ASSERT_TRUE(menuOnPlan(language.layerOff, true)) << "no " << language.layerOff;
        letGo();
        auto off = [&](std::string* why) {
            const harness::Capture now = harness::CaptureWindow(run.Canvas());
            int gone = 0, changed = 0;
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x < now.width; ++x) {
                    if (!white(before.At(x, y)) || white(on.At(x, y))) continue;
                    if (isBlack(on.At(x, y)))
                        gone += white(now.At(x, y));
                    else
                        changed += now.At(x, y) != on.At(x, y);
                }
            *why = std::to_string(gone) + " of " + std::to_string(walls) + " black pixels gone, " +
                   std::to_string(changed) + " of " + std::to_string(coloured) +
                   " coloured ones changed";
            return gone > 3000 && gone > walls / 4 && changed <= coloured / 50;
        };
        EXPECT_TRUE(WaitUntil([&] { return off(&what); }, 10000)) << what;
        Shot(run.Window(), stem + "-walls-off");
        // Undo switches it on again, the plan as it was; Redo off once more.
        auto asOn = [&](std::string* why) {
            const harness::Capture now = harness::CaptureWindow(run.Canvas());
            int differ = 0;
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x < now.width; ++x)
                    differ += white(before.At(x, y)) && now.At(x, y) != on.At(x, y);
            *why = std::to_string(differ) + " pixels differ from the plan with its walls";
            return differ <= (walls + coloured) / 100;
        };
        run.Focus();
        planner::Keys({VK_CONTROL, 'Z'});
        letGo();
        EXPECT_TRUE(WaitUntil([&] { return asOn(&what); }, 10000)) << "undone: " << what;
        Shot(run.Window(), stem + "-walls-on");
        run.Focus();
        planner::Keys({VK_CONTROL, 'Y'});
        letGo();
        EXPECT_TRUE(WaitUntil([&] { return off(&what); }, 10000)) << "redone: " << what;
        fs::remove(plan);
    }
    fs::remove(source);
}

// The architect's plan let go on the canvas of the full edition on the default route and written
// from File > Export > DWG/DXF... as DXF 2000 with the imported drawings ("dwg"): ezdxf finds its
// room names, its doors' attribute values, its walls at their size and each dimension as a block
// reference where the source's dimension lies (dwg_imported_export_check.py). The imported
// drawing's block was left out of the export, "dwg" or not.
TEST_F(MainRoadDwgE2E, TheFullEditionWritesAnImportedPlanBackWithItsOwnEntities)
{
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const fs::path plan = kArtifacts / "flat-plan-export.dxf";
    fs::remove(plan);
    fs::copy_file(
        fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" / "flat-plan.dxf", plan);
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    EXPECT_TRUE(WaitUntil([&] {
        for (HWND field : harness::Descendants(dialog, "Edit")) {
            char text[600] = "";
            SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            std::string shown = text;
            // The drop hands the path on lowered.
            std::transform(shown.begin(), shown.end(), shown.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (shown.find("flat-plan-export.dxf") != std::string::npos) return true;
        }
        return false;
    })) << "the dialog does not show the dropped file";
    planner::Answers(dialog);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Settled(run);
    Shot(run.Window(), "flat-plan-export-imported");

    const fs::path written = kArtifacts / "flat-plan-exported.dxf";
    fs::remove(written);
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
    HWND exporter = VisiblePopup(run, "DWG/DXF export");
    ASSERT_NE(exporter, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> fields = harness::VisibleDescendants(exporter, "Edit");
    ASSERT_FALSE(fields.empty());
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(written.string()).c_str()));
    const std::vector<HWND> lists = harness::Descendants(exporter, "ComboBox");
    ASSERT_FALSE(lists.empty());
    const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("AutoCAD 2000 (AC1015)"));
    ASSERT_NE(item, CB_ERR);
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    Shot(exporter, "flat-plan-export-dialog");
    ASSERT_TRUE(CloseWith(exporter, "OK")) << "the export dialog stayed open";
    ASSERT_TRUE(WaitForWrittenFile(written)) << "not written: " << written;
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_imported_export_check.py") + " " +
            unixrun::UnixPath(written) + " " + unixrun::UnixPath(plan),
        kArtifacts / "flat-plan-exported.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(plan);
}

// The full edition shows an imported plan in 3D once its layers are switched to 3D from the
// block's menu: the cube of 3D faces and the thick wall line of acad3d_check.py's drawing come
// out of File > Export > VRML... where the drawing has them (red cube of six faces, blue wall of
// 3 x 2.6 m on the same floor), and a camera's photo shows them red and blue; before the switch
// the world holds neither.
TEST_F(MainRoadDwgE2E, TheFullEditionShowsAnImportedPlanInThreeDimensionsLayerByLayer)
{
    const fs::path source = kArtifacts / "cube-and-wall-default-route.dxf";
    const std::string script = unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad3d_check.py");
    const std::string made =
        unixrun::Run("/usr/bin/python3 " + script + " make " + unixrun::UnixPath(source),
                     kArtifacts / "dwg3d-make.txt", 120000);
    ASSERT_NE(made.find("status 0"), std::string::npos) << made;
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    planner::Answers(dialog);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Settled(run);
    Shot(run.Window(), "dwg3d-imported");

    const fs::path flat = kArtifacts / "cube-and-wall-default-route-flat.wrl";
    ASSERT_TRUE(ExportVrml(run, flat)) << "no VRML world written";
    const std::string none = unixrun::Run("python3 " + script + " check " + unixrun::UnixPath(flat),
                                          kArtifacts / "dwg3d-flat-check.txt", 120000);
    EXPECT_NE(none.find("0 red, 0 blue"), std::string::npos) << none;

    // A line of the layer's colour that the drawing added to the canvas, right-clicked: the
    // block's menu entry switches that layer to 3D.
    auto show3D = [&](unsigned colour, const char* layer) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        POINT at {-1, -1};
        for (int y = 0; y < now.height && at.x < 0; ++y)
            for (int x = 0; x < now.width && at.x < 0; ++x)
                if (harness::NearColour(now.At(x, y), colour, 60) &&
                    !harness::NearColour(empty.At(x, y), colour, 60))
                    at = POINT {x, y};
        if (at.x < 0) return ::testing::AssertionFailure() << "no line of " << layer << " shows";
        ClientToScreen(run.Canvas(), &at);
        run.Focus();
        planner::ClickAt(at);
        planner::ClickAt(at, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000))
            return ::testing::AssertionFailure() << "no menu on " << layer;
        Shot(GetDesktopWindow(), std::string("dwg3d-menu-") + layer);
        if (!harness::HighlightMenuEntry(run.Window(), "Show this layer in 3D")) {
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
            return ::testing::AssertionFailure() << "the menu on " << layer << " has no entry";
        }
        Press(VK_RETURN);
        MenuCommandDone(run);
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(show3D(0xFF0000u, "CUBE"));
    ASSERT_TRUE(show3D(0x0000FFu, "WALL"));
    const fs::path world = kArtifacts / "cube-and-wall-default-route.wrl";
    ASSERT_TRUE(ExportVrml(run, world)) << "no VRML world written";
    const std::string checked =
        unixrun::Run("python3 " + script + " check " + unixrun::UnixPath(world),
                     kArtifacts / "dwg3d-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // At 1:100 (the import zoomed in to the drawing) a camera from the Standard page north of
    // the cube (the plan's red square), aimed at it over the wall: its photo shows the cube red
    // and the wall blue.
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    bool scaled = false;
    for (int i = 0; i < 10 && !scaled; ++i) {
        if ((scaled = harness::HighlightMenuEntry(run.Window(), "1:100"))) break;
        ArrowInMenu(run, VK_RIGHT);
    }
    if (!scaled)
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
    ASSERT_TRUE(scaled) << "no Scale > 1:100";
    Press(VK_RETURN);
    ScaleShown(run, "1:100");
    const harness::Capture plan = harness::CaptureWindow(run.Canvas());
    RECT cube {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x)
            if (harness::NearColour(plan.At(x, y), 0xFF0000u, 40)) {
                cube.left = std::min<LONG>(cube.left, x);
                cube.right = std::max<LONG>(cube.right, x);
                cube.top = std::min<LONG>(cube.top, y);
                cube.bottom = std::max<LONG>(cube.bottom, y);
            }
    ASSERT_GT(cube.right, cube.left) << "the plan shows no red cube";
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const POINT aim {origin.x + (cube.left + cube.right) / 2,
                     origin.y + (cube.top + cube.bottom) / 2};
    const LONG side = cube.right - cube.left;
    const POINT camera {aim.x - side, aim.y - 3 * side};
    const double dx = double(camera.x - aim.x), dy = double(camera.y - aim.y),
                 d = std::hypot(dx, dy);
    // The symbol's body, just behind the point it looks from.
    const POINT body {camera.x + LONG(std::lround(15 * dx / d)),
                      camera.y + LONG(std::lround(15 * dy / d))};
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, aim);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    if (HWND preview = VisiblePopup(run, "Camera preview", 5000)) {
        PostMessageA(preview, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(preview); });
    }
    Shot(run.Window(), "dwg3d-camera");
    HWND setup = DoubleClickFor(run, body, "Render setup", 10000);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    const fs::path photo = SavePhoto(run, setup, kArtifacts / "dwg3d-render.bmp");
    ASSERT_FALSE(photo.empty());
    const std::string colours =
        unixrun::Run("python3 " + script + " photo " + unixrun::UnixPath(photo),
                     kArtifacts / "dwg3d-render-check.txt", 120000);
    EXPECT_NE(colours.find("status 0"), std::string::npos) << colours;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}
