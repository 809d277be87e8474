// The calculation list: row keys (shared by rows of one component, cut at 499 characters), the
// discount range and negative prices, the sum, the price excluding VAT and the final price
// (the 970 / 1212.5 example, an empty list, rows without edits); the edits block of every
// version's layout against golden files, read back by version and written by the current
// writer; the purge before a save with a print-area frame selected; standard items without a
// row in the component table named once per print run.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/parts.h"
#include "std/common/stdcommon.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden =
    fs::path(ZR_SHIPPED_HOME).parent_path() / "tests/std/common/data/calcedits";

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CalcList : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        // The surface tables' methods, which the package's classes need as it loads.
        RegisterCustomSymbols();
        InitClassLayer();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        LoadPkgDbsOnce("StdCommon");
        ReloadPkgDbs("StdCommon");
        Clean();
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
        Reports().clear();
    }
    void TearDown() override
    {
        if (top_) {
            DeleteCurDrawing();
            DestroyWindow(top_);
        }
        Clean();
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        SetAutoTestRunning(1);
        FilesTest::TearDown();
    }
    static void Clean()
    {
        DeleteCalcList();
        ResetCalcEdits();
        for (void (*put)(double) :
             {&PutTotalDiscount, &PutTotalInstallation, &PutTotalDelivery, &PutTotalVAT})
            put(0);
    }
    void OpenDrawing()
    {
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        auto child = [&](int x, int w) {
            return reinterpret_cast<ZrWidget>(
                CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top_, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
        };
        ZrPutWidget("ZR", "Main", "DrawCanvas", child(130, 400));
        ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 120));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    }
    Snapper* Put(const char* className, double x, double width)
    {
        RegisterCustomSymbols();
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
        if (!klass) return nullptr;
        Snapper* obj = NewSnapper(klass, 0);
        PutRealProp(obj, &zcs::width, width);
        InsertAndShow(GetCurView(), obj, MakePoint(x, 0), 0);
        PutProp(obj, &zcp::dropped, 1);
        return obj;
    }
    std::string File() const { return (dir() / "edits.bin").string(); }
    HWND top_ = nullptr;
    int savedMode_ = 0;
    int32_t savedVersion_ = 0;
};

TEST_F(CalcList, RowKeysAreCategoryAndDescriptionCutAt499)
{
    const std::string longText(600, 'c');
    struct Case {
        const char *category, *description;
        std::string key;
    };
    const Case cases[] = {{"Interior", "Framed picture", "Interior_Framed picture"},
                          {nullptr, nullptr, "_"},
                          {"Safety", nullptr, "Safety_"},
                          {nullptr, "Ramp", "_Ramp"},
                          {longText.c_str(), "d", std::string(499, 'c')}};
    for (const Case& c : cases) {
        DeleteCalcList();
        AddCalcRow(c.category, c.description, "", 1, "");
        ASSERT_EQ(CountCalcRows(), 1);
        EXPECT_EQ(GetCalcRowKey(GetCalcRow(0)), c.key);
        EXPECT_EQ(GetCalcRow(0)->hasCategory, c.category != nullptr);
    }
    // Only the cut key was reported, as the checked formatting does.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("buffer overwrite"), std::string::npos) << Reports()[0];
    Reports().clear();
    // Two rows of one key (one component, two notes) share what is typed on either.
    DeleteCalcList();
    AddCalcRow("Interior", "Framed picture", "800x50 mm", 1, "");
    AddCalcRow("Interior", "Framed picture", "600x50 mm", 2, "");
    SetCalcRowPrice(1, 89);
    SetCalcRowSupplier(0, "Nordhaus");
    EXPECT_EQ(CountCalcEdits(), 1);
    EXPECT_DOUBLE_EQ(GetCalcRowPrice(GetCalcRow(0)), 89);
    EXPECT_EQ(GetCalcRowSupplier(GetCalcRow(1)), "Nordhaus");
    EXPECT_DOUBLE_EQ(GetCalcSum(), 89 * 3);
    // A null text changes nothing; the empty text clears.
    SetCalcRowSupplier(1, nullptr);
    EXPECT_EQ(GetCalcRowSupplier(GetCalcRow(0)), "Nordhaus");
    SetCalcRowSupplier(1, "");
    EXPECT_EQ(GetCalcRowSupplier(GetCalcRow(0)), "");
    // A category typed replaces the table's; the table's is shown through the texts.
    SetCalcRowCategory(0, "Wand");
    EXPECT_EQ(GetCalcRowCategory(GetCalcRow(1)), "Wand");
    EXPECT_EQ(GetCalcRowDescription(GetCalcRow(1)), "Framed picture");
}

TEST_F(CalcList, DiscountsInTheirRangeAndPricesNeverNegative)
{
    const std::string warning = GetRs("StdCommon", "CalcDiscountMsg");
    AddCalcRow("Interior", "Wall mirror with frame", "", 2, "pcs");
    SetCalcRowPrice(0, 149);
    struct Case {
        double typed, stored, total;
        bool warned;
    };
    const Case cases[] = {{10, 10, 268.2, false}, {0, 0, 298, false}, {100, 100, 0, false},
                          {100.5, 0, 298, true},  {-1, 0, 298, true}, {99.5, 99.5, 1.49, false}};
    SetAutoTestRunning(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetCalcRowDiscount(0, 30);
        NoticeAnswerer answerer("Ok");
        SetCalcRowDiscount(0, c.typed);
        if (c.warned) {
            EXPECT_EQ(answerer.Text(), warning);
        } else {
            EXPECT_FALSE(answerer.Stop()) << answerer.Text();
        }
        EXPECT_DOUBLE_EQ(GetCalcRowDiscount(GetCalcRow(0)), c.stored);
        EXPECT_NEAR(GetCalcRowTotal(GetCalcRow(0)), c.total, 1e-9);
    }
    // The quotation's discount keeps its value when refused.
    SetTotalDiscount(12);
    {
        NoticeAnswerer answerer("Ok");
        SetTotalDiscount(150);
        EXPECT_EQ(answerer.Text(), warning);
    }
    EXPECT_DOUBLE_EQ(GetTotalDiscount(), 12);
    SetAutoTestRunning(1);
    SetCalcRowPrice(0, -5);
    EXPECT_DOUBLE_EQ(GetCalcRowPrice(GetCalcRow(0)), 0);
}

TEST_F(CalcList, SumPriceExcludingVATAndFinalPrice)
{
    struct Case {
        const char* what;
        bool rows, priced;
        double sum, exclVAT, final;
    };
    // Installation 50 and delivery 20 are never discounted; VAT 25 % is on everything.
    const Case cases[] = {{"the example", true, true, 1000, 970, 1212.5},
                          {"rows, nothing typed", true, false, 0, 70, 87.5},
                          {"an empty list", false, false, 0, 70, 87.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        if (c.rows) {
            AddCalcRow("Interior", "Framed picture", "", 10, "pcs");
            AddCalcRow("Safety", "Fire extinguisher 6 kg, powder", "", 1, "pcs");
        }
        if (c.priced) {
            SetCalcRowPrice(0, 90);
            SetCalcRowPrice(1, 125);
            SetCalcRowDiscount(1, 20);
        }
        PutTotalDiscount(10);
        PutTotalInstallation(50);
        PutTotalDelivery(20);
        PutTotalVAT(25);
        EXPECT_DOUBLE_EQ(GetCalcSum(), c.sum);
        EXPECT_DOUBLE_EQ(GetCalcPriceExclVAT(), c.exclVAT);
        EXPECT_DOUBLE_EQ(GetCalcFinalPrice(), c.final);
    }
}

// The sum is the rows' totals whatever order the rows were added in: rows of one component
// share their edit, rows without an edit count nothing, edits of rows gone count nothing.
TEST_F(CalcList, SumIsTheRowTotalsInAnyRowOrder)
{
    struct Row {
        const char *category, *description;
        double quantity;
    };
    const Row rows[] = {{"Safety", "Fire extinguisher", 2},
                        {"Interior", "Mirror", 3},
                        {"Interior", "Framed picture", 10},
                        {"Safety", "Fire extinguisher", 1},
                        {"Decor", "Plant", 4},
                        {"Interior", "Mirror", 5}};
    struct Price {
        const char* key;
        double price, discount;
    };
    const Price prices[] = {{"Safety_Fire extinguisher", 125, 20},
                            {"Interior_Mirror", 40.5, 0},
                            {"Interior_Framed picture", 90, 12.5},
                            {"Attic_Gone", 1000, 0}};
    const std::vector<std::vector<int>> orders = {
        {2, 1, 5, 0, 3, 4}, {4, 3, 0, 5, 1, 2}, {0, 1, 2, 3, 4, 5}, {5, 2, 4, 1, 3, 0}};
    for (const std::vector<int>& order : orders) {
        Clean();
        for (int i : order)
            AddCalcRow(rows[i].category, rows[i].description, "", rows[i].quantity, "pcs");
        double expected = 0;
        for (int i = 0; i < CountCalcRows(); i++) {
            const CalcRow* row = GetCalcRow(i);
            for (const Price& p : prices)
                if (row->key == p.key) {
                    SetCalcRowPrice(i, p.price);
                    SetCalcRowDiscount(i, p.discount);
                    expected += p.price * row->quantity * (1 - p.discount / 100);
                }
        }
        // An edit of a row no longer in the list.
        AddCalcRow("Attic", "Gone", "", 1, "pcs");
        SetCalcRowPrice(CountCalcRows() - 1, 1000);
        DeleteCalcList();
        for (int i : order)
            AddCalcRow(rows[i].category, rows[i].description, "", rows[i].quantity, "pcs");
        EXPECT_NEAR(GetCalcSum(), expected, 1e-9) << "order " << order[0] << order[1] << order[2];
        double byRow = 0;
        for (int i = 0; i < CountCalcRows(); i++) byRow += GetCalcRowTotal(GetCalcRow(i));
        EXPECT_DOUBLE_EQ(GetCalcSum(), byRow);
        // A price typed again, a row added and the edits emptied each change the sum at once.
        for (int i = 0; i < CountCalcRows(); i++)
            if (GetCalcRow(i)->key == "Interior_Mirror") SetCalcRowPrice(i, 50.5);
        EXPECT_NEAR(GetCalcSum(), expected + 10 * 8, 1e-9);
        AddCalcRow("Interior", "Mirror", "", 2, "pcs");
        EXPECT_NEAR(GetCalcSum(), expected + 10 * 8 + 50.5 * 2, 1e-9);
        ResetCalcEdits();
        EXPECT_EQ(GetCalcSum(), 0);
    }
}

// The block as the writer of each version laid it out.
void WriteEditsAs(int32_t v)
{
    if (v < 404) return;
    struct Edit {
        const char* key;
        double price, discount;
        const char *supplier, *category, *description, *reference;
    };
    const Edit edits[] = {
        {"Interior_Framed picture", 89, 0, "Nordhaus (AB)", "", "", "P-1\\)"},
        {"Interior_Wall mirror with frame", 149, 10, "", "Spiegel", "Mirror \\ large", ""}};
    BinPutInt(2);
    for (const Edit& e : edits) {
        BinPutStr(e.key);
        BinPutReal(e.price);
        BinPutReal(e.discount);
        if (v >= 417)
            for (const char* text : {e.supplier, e.category, e.description, e.reference})
                BinPutStr(text);
    }
    BinPutReal(10);
    if (v >= 428) {
        BinPutReal(50);
        BinPutReal(20);
        BinPutReal(25);
    }
}

TEST_F(CalcList, TheEditsBlockOfEveryVersion)
{
    for (int32_t v : {403, 404, 416, 417, 427, 428, 560}) {
        SCOPED_TRACE(v);
        const fs::path golden = kGolden / ("edits-" + std::to_string(v) + ".bin");
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        WriteEditsAs(v);
        ASSERT_EQ(BinClose(), 0);
        EXPECT_EQ(Slurp(File()), Slurp(golden));
        if (v < 404) continue;  // no block: the section reader leaves it
        PutTotalInstallation(1);
        PutTotalDelivery(2);
        PutTotalVAT(3);
        SetBinLoadVersion(v);
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(golden.string().c_str(), "rb"));
        EXPECT_EQ(BinLoadCalcEdits(v), 1);
        BinClose();
        ASSERT_EQ(CountCalcEdits(), 2);
        const CalcRowEdit* picture = FindCalcEdit("Interior_Framed picture");
        const CalcRowEdit* mirror = FindCalcEdit("Interior_Wall mirror with frame");
        ASSERT_TRUE(picture && mirror);
        EXPECT_DOUBLE_EQ(picture->price, 89);
        EXPECT_DOUBLE_EQ(mirror->discount, 10);
        EXPECT_EQ(picture->supplier, v >= 417 ? "Nordhaus (AB)" : "");
        EXPECT_EQ(picture->reference, v >= 417 ? "P-1\\)" : "");
        EXPECT_EQ(mirror->description, v >= 417 ? "Mirror \\ large" : "");
        EXPECT_DOUBLE_EQ(GetTotalDiscount(), 10);
        EXPECT_DOUBLE_EQ(GetTotalInstallation(), v >= 428 ? 50 : 1);
        EXPECT_DOUBLE_EQ(GetTotalDelivery(), v >= 428 ? 20 : 2);
        EXPECT_DOUBLE_EQ(GetTotalVAT(), v >= 428 ? 25 : 3);
    }
    // What was read, written by the current writer: the block of the current version.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    EXPECT_EQ(BinSaveCalcEdits(), 1);
    ASSERT_EQ(BinClose(), 0);
    EXPECT_EQ(Slurp(File()), Slurp(kGolden / "edits-560.bin"));
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// With a frame selected the list holds what lies inside it; the purge before a save keeps in the
// file the edits of every row of the drawing, drops from it those of rows gone, and keeps them all
// in memory, so that an undone deletion finds its prices again. The list shown keeps its rows.
TEST_F(CalcList, ThePurgeWithAFrameSelected)
{
    OpenDrawing();
    auto* frameClass = static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame"));
    ASSERT_NE(frameClass, nullptr);
    Snapper* frame = NewSnapper(frameClass, 0);
    InsertAndShow(GetCurView(), frame, MakePoint(0, 0), 0);
    const RectValue area = GetObjBoundBox(frame);
    ASSERT_GT(area.width, 0.5);
    ASSERT_NE(Put("NewPicture", area.x + area.width / 2, 0.4), nullptr);
    ASSERT_NE(Put("NewMirror", area.x + area.width + 200, 0.6), nullptr);
    GatherCalcList(1);
    ASSERT_EQ(CountCalcRows(), 2);
    for (int32_t i = 0; i < 2; i++) SetCalcRowPrice(i, 100 + i);
    AddCalcRow("Gone", "Deleted shelf", "", 1, "");
    SetCalcRowPrice(2, 500);
    ASSERT_EQ(CountCalcEdits(), 3);

    SetSelectObj(frame, nullptr);
    GatherCalcList(0);
    ASSERT_EQ(CountCalcRows(), 1);
    EXPECT_EQ(GetCalcRow(0)->description, "Framed picture");
    PurgeCalcEdits();
    EXPECT_EQ(CountCalcRows(), 1);
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    BinSaveCalcEdits();
    ASSERT_EQ(BinClose(), 0);
    EXPECT_EQ(CountCalcEdits(), 3);

    ResetCalcEdits();
    SetBinLoadVersion(GetDrawingFileVersion());
    ResetBinErrorCount();
    ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
    EXPECT_EQ(BinLoadCalcEdits(GetDrawingFileVersion()), 1);
    BinClose();
    EXPECT_EQ(CountCalcEdits(), 2);
    EXPECT_EQ(FindCalcEdit("Gone_Deleted shelf"), nullptr);
    EXPECT_NE(FindCalcEdit("Interior_Framed picture"), nullptr);
    EXPECT_NE(FindCalcEdit("Interior_Wall mirror with frame"), nullptr);
    SetSelectObj(nullptr, nullptr);
}

std::vector<std::string> CalcRowTexts()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < CountCalcRows(); i++) {
        const CalcRow* r = GetCalcRow(i);
        lines.push_back(r->key + "|" + r->category + "|" + r->description + "|" + r->note + "|" +
                        std::to_string(r->quantity) + "|" + r->unit);
    }
    return lines;
}

// The whole drawing's rows are kept between gatherings: after each kind of change they are the
// rows of a gathering from scratch, and a row added to the shown list stays out of the kept one.
TEST_F(CalcList, AfterEachChangeTheKeptRowsAreThoseOfAFreshGathering)
{
    OpenDrawing();
    Snapper* picture = Put("NewPicture", 0, 0.4);
    ASSERT_NE(picture, nullptr);
    Snapper* mirror = nullptr;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool rowsChange;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a row added to the shown list", [] { AddCalcRow("Gone", "Deleted shelf", "", 1, ""); },
         false},
        {"the picture's width", [&] { PutRealProp(picture, &zcs::width, 0.8); }, true},
        {"a mirror placed", [&] { mirror = Put("NewMirror", 3, 0.6); }, true},
        {"the mirror no longer dropped", [&] { PutProp(mirror, &zcp::dropped, 0); }, true},
        {"a component's description",
         [] { PutTupleSTR("StdCommon", "StdComponents", "Picture", "description", "Print"); },
         true},
    };
    GatherCalcList(1);
    std::vector<std::string> before = CalcRowTexts();
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        GatherCalcList(1);
        const std::vector<std::string> kept = CalcRowTexts();
        ForgetKeptItems();
        GatherCalcList(1);
        EXPECT_EQ(kept, CalcRowTexts());
        EXPECT_EQ(kept != before, c.rowsChange);
        before = kept;
    }
}

// A standard item whose component has no row gives no row and is named, once in a print run.
TEST_F(CalcList, ItemsWithoutARowAreNamedOncePerPrintRun)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    ItemList* items = NewItemList(8);
    AddStdComponentItem(items, "Mirror", nullptr);
    AddStdComponentItem(items, "SpiralShelf", "2 m");
    AddStdComponentItem(items, "Canopy", nullptr);
    GatherCalcList(1);
    AddCalcRowsFromItems(items);
    DeleteItemList(items);
    EXPECT_EQ(CountCalcRows(), 1);
    EXPECT_EQ(GetCalcMissingComponents(), (std::vector<std::string> {"Canopy", "SpiralShelf"}));
    SetAutoTestRunning(0);
    BeginCalcPrintRun();
    for (int printout = 0; printout < 2; printout++) {
        NoticeAnswerer answerer("Ok");
        TellCalcMissingComponents();
        if (printout == 0) {
            EXPECT_NE(answerer.Text().find("Canopy, SpiralShelf"), std::string::npos)
                << answerer.Text();
            EXPECT_NE(answerer.Text().find(GetRs("StdCommon", "CalcMissingComponentsMsg")),
                      std::string::npos);
        } else {
            EXPECT_FALSE(answerer.Stop()) << answerer.Text();
        }
    }
    SetAutoTestRunning(1);
}

}  // namespace
