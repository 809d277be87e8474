// The list as a tab-separated text file, against golden files written by hand from a small fake
// calculation list (tests/std/common/data/listtext, which check_listtext.py also reads back with
// Python's csv module), the safe replacement of the old file, and the print test's console
// output.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/print/listtext.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/box_answerer.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

const std::string kGolden = ZR_SHIPPED_HOME "/../tests/std/common/data/listtext/";

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Record positions of the switches.
enum {
    kSupplier,
    kCategory,
    kReference,
    kDescription,
    kQuantity,
    kAtPrice,
    kDiscount,
    kPrice,
    kTotPrice,
    kTotDiscount,
    kInstallation,
    kDelivery,
    kPriceExcl,
    kVat,
    kEndPrice
};

std::string gConsole;

class ListText : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        pkg_ = GetPkg("StdCommon");
        ASSERT_NE(pkg_, nullptr);
        // A model test run before may have started the symbols afresh without the package.
        RegisterMaterialListSettingsMethods();
        // The golden files' own labels, whatever the shipped texts say; put after the package
        // has loaded its own, at its first lookup.
        GetRs("StdCommon", "Category");
        InitRs();
        const char* const labels[][2] = {{"Category", "Category"},
                                         {"Description", "Description"},
                                         {"Amount", "Quantity"},
                                         {"Supplier", "Supplier"},
                                         {"ProductReference", "Reference"},
                                         {"aPrice", "Unit price"},
                                         {"DiscountShort", "Disc. %"},
                                         {"Price", "Price"},
                                         {"TotalPriceLabel", "Total price"},
                                         {"DiscountShortLabel", "Discount %"},
                                         {"InstallationLabel", "Installation"},
                                         {"DeliveryLabel", "Delivery"},
                                         {"PriceExcVATLabel", "Price excl. VAT"},
                                         {"VAT", "VAT %"},
                                         {"FinalPriceLabel", "Final price"},
                                         {"Cornice", "Cornice"}};
        for (const auto& label : labels) {
            keys_.push_back(std::string("StdCommon") + label[0]);
            PutRs(keys_.back().c_str(), GetRsLanguage(), strdup(label[1]));
        }
        DeleteCalcList();
        ResetCalcEdits();
        ClearShelfMeters();
        for (auto total :
             {&PutTotalDiscount, &PutTotalInstallation, &PutTotalDelivery, &PutTotalVAT})
            total(0);
        Reports().clear();
    }
    void TearDown() override
    {
        for (const std::string& key : keys_) RemoveRs(key.c_str(), GetRsLanguage());
        DeleteCalcList();
        DeleteCalcEdits();
        ClearShelfMeters();
        FreeDecimalCache();
        // The lookup above loaded the package: a test after this one loads it anew.
        FreePkgInfo();
        FilesTest::TearDown();
    }
    void Switch(std::initializer_list<int32_t> on)
    {
        MaterialListSettings* settings = NewMaterialListSettings();
        for (int32_t column : on) settings->shown[column] = 1;
        PutStructProp(pkg_, &StdCommonProp::MaterialListSettings,
                      reinterpret_cast<intptr_t>(settings));
        DeleteMaterialListSettings(settings);
    }
    // Writes the current list through an open file and compares it with the golden file.
    void ExpectGolden(const char* name)
    {
        const std::filesystem::path out = dir() / name;
        FILE* file = FOpen(out.string().c_str(), "wb", "rw-");
        ASSERT_NE(file, nullptr);
        WriteListText(file);
        FClose(file);
        EXPECT_EQ(Slurp(out), Slurp(kGolden + name)) << name;
        EXPECT_TRUE(Reports().empty()) << Reports().front();
    }
    PkgObject* pkg_ = nullptr;
    std::vector<std::string> keys_;
};

TEST_F(ListText, TheCategoryIsWrittenWhereItChanges)
{
    Switch({kCategory, kDescription, kQuantity});
    AddCalcRow("A", "Shelf", "", 1, "pcs");
    AddCalcRow("A", "Board", "80 cm", 2, "pcs");
    AddCalcRow("B", "Lamp", "", 3, "");
    AddCalcRow("B", "Bulb", "", 1, "");
    ExpectGolden("categories.txt");
}

TEST_F(ListText, AllSwitchesOffLeavesEmptyLinesTheMetreTotalsAndTheTotalsBlock)
{
    Switch({});
    AddCalcRow("A", "Shelf", "", 1, "pcs");
    AddCalcRow("B", "Lamp", "", 3, "");
    AddShelfMeter("Cornice", 2.4);
    AddShelfMeter("Plinth", 0.5);  // no text: the name itself
    ExpectGolden("switches-off.txt");
}

TEST_F(ListText, PricesAndDiscountOfARow)
{
    Switch(
        {kCategory, kDescription, kQuantity, kSupplier, kReference, kAtPrice, kDiscount, kPrice});
    AddCalcRow("---", "Shelf", "", 2, "");  // the first row compares with "---"
    SetCalcRowPrice(0, 10);
    SetCalcRowDiscount(0, 25);
    SetCalcRowSupplier(0, "Dravik");
    SetCalcRowReference(0, "402.090.21");
    AddCalcRow("Safety", "Fireex", "", 1, "pcs");
    ExpectGolden("prices.txt");
}

TEST_F(ListText, TheTotalsBlock)
{
    Switch({kDescription, kTotPrice, kTotDiscount, kInstallation, kDelivery, kPriceExcl, kVat,
            kEndPrice});
    AddCalcRow("A", "Shelf", "", 8, "pcs");
    SetCalcRowPrice(0, 10);
    PutTotalDiscount(10);
    PutTotalInstallation(8);
    PutTotalDelivery(0);
    PutTotalVAT(25);
    ExpectGolden("totals.txt");
}

TEST_F(ListText, GermanNumbersTakeTheDecimalComma)
{
    ASSERT_TRUE(LoadDecimalSettings(ZR_SHIPPED_HOME "/zrdat/language/german/decimal.res"));
    Switch({kDescription, kQuantity, kAtPrice, kDiscount, kPrice, kTotPrice});
    AddCalcRow("A", "Shelf", "", 1234.5, "m");
    SetCalcRowPrice(0, 1.5);
    SetCalcRowDiscount(0, 12.5);
    ExpectGolden("german.txt");
}

TEST_F(ListText, TextsArePlainAndKeepTheirColumns)
{
    Switch({kCategory, kDescription, kQuantity, kSupplier});
    AddCalcRow("Inter\tior", "Shelf (white)", "60\tcm", 1, "p\nc");
    SetCalcRowSupplier(0, "Back\\slash\r\nLtd");
    AddCalcRow("Inter\tior", "Mirror (oval)", "", 2, "");
    ExpectGolden("texts.txt");
}

TEST_F(ListText, AnEmptyDrawingGivesAnEmptyFileInPlaceOfTheOld)
{
    const std::filesystem::path path = dir() / "list.txt";
    std::ofstream(path, std::ios::binary) << "old list\n";
    AddShelfMeter("Cornice", 1);
    EXPECT_EQ(SaveListText(pkg_, path.string().c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Slurp(path), "");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
    EXPECT_EQ(GetShelfMeters()->size(), 0u);  // emptied before the list is built
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(ListText, AFailedSaveKeepsTheOldFileAndTellsTheUser)
{
    const std::filesystem::path path = dir() / "list.txt";
    std::ofstream(path, std::ios::binary) << "old list\n";
    // The temporary file's place is taken by a folder: nothing can be written there.
    std::filesystem::create_directory(path.string() + ".new");
    AddShelfMeter("Cornice", 1);
    EXPECT_EQ(SaveListText(pkg_, path.string().c_str()), 0);
    EXPECT_EQ(Slurp(path), "old list\n");
    ASSERT_NE(GetShelfMeters(), nullptr);
    EXPECT_EQ(GetShelfMeters()->size(), 1u);  // the list was not built
    std::filesystem::remove(path.string() + ".new");
}

// The command's write: an existing file that may not be written is refused with its notice and
// kept, and the list is not built; a writable one is replaced, in the language that was current.
TEST_F(ListText, AFileThatMayNotBeWrittenIsRefusedAndKept)
{
    const std::filesystem::path path = dir() / "list.txt";
    std::ofstream(path, std::ios::binary) << "old list\n";
    keys_.push_back("StdCommonNotAllowedToWriteToFile");
    PutRs(keys_.back().c_str(), GetRsLanguage(), strdup("The file may not be written."));
    const std::string language = GetRsLanguage() ? GetRsLanguage() : "";
    // Held open by another program that lets others only read it.
    HANDLE held = CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    AddShelfMeter("Cornice", 1);
    // Notices are answered unseen while an automatic test runs; here the user sees them.
    SetAutoTestRunning(0);
    {
        BoxAnswerer answerer;
        EXPECT_EQ(WriteListFile(path.string().c_str(), nullptr), 0);
        EXPECT_EQ(answerer.Texts(), std::vector<std::string> {"The file may not be written."});
    }
    EXPECT_EQ(Slurp(path), "old list\n");
    ASSERT_NE(GetShelfMeters(), nullptr);
    EXPECT_EQ(GetShelfMeters()->size(), 1u);  // the list was not built
    CloseHandle(held);
    {
        BoxAnswerer answerer;
        EXPECT_EQ(WriteListFile(path.string().c_str(), nullptr), 1);
        EXPECT_TRUE(answerer.Texts().empty());
    }
    SetAutoTestRunning(1);
    EXPECT_EQ(Slurp(path), "");  // no drawing, no rows
    EXPECT_EQ(GetRsLanguage() ? GetRsLanguage() : "", language);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(ListText, StandardOutputGoesToTheDebugConsole)
{
    Switch({kDescription});
    AddCalcRow("A", "Shelf", "", 1, "");
    gConsole.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        gConsole.append(text, length);
        return int(length);
    });
    WriteListText(stdout);
    ZrSetConsoleSink(nullptr);
    EXPECT_EQ(gConsole, "Description\nShelf \n\n\n");
}

TEST_F(ListText, ThePrintTestNumbersItsRunsAndSkipsAnEmptyList)
{
    gConsole.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        gConsole.append(text, length);
        return int(length);
    });
    const int32_t before = GetPrintTestCount();
    RunPrintTest(pkg_);  // no drawing: no rows, no output, the counter stays
    ZrSetConsoleSink(nullptr);
    EXPECT_EQ(GetPrintTestCount(), before);
    EXPECT_EQ(gConsole, "");
}

TEST_F(ListText, ThePrintTestPrintsRowsMetreTotalsAndItsNumber)
{
    AddCalcRow("A", "Shelf", "", 1, "pcs");
    AddCalcRow("A", "Board", "80 cm", 12.34, "m");
    AddCalcRow("Safety", "Fireex", "", 1, "");
    AddShelfMeter("Cornice", 2.4);
    gConsole.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        gConsole.append(text, length);
        return int(length);
    });
    const int32_t before = GetPrintTestCount();
    PrintTest();
    PrintTest();
    ZrSetConsoleSink(nullptr);
    const std::string rule(59, '-');
    // "%-10s %-6s %s": category, amount, the row's own description and note.
    const std::string once = "Category   Amount Description\n" + rule + "\n" +
                             "A          1.0 pcs Shelf \n" +
                             "           12.3 m Board 80 cm\n" +  // one decimal
                             "Safety     1.0    Fireex \n" + "Cornice = 2400 mm\n" + rule + "\n";
    EXPECT_EQ(gConsole, "\nTest: " + std::to_string(before + 1) + "\n" + once +
                            "\nTest: " + std::to_string(before + 2) + "\n" + once);
    EXPECT_EQ(GetPrintTestCount(), before + 2);
}

}  // namespace
