// The material list's data file against a golden file: a calculation list with hostile names
// (parentheses, backslashes, "include", format signs), shelf-meter totals and the quotation's
// totals; the file runs in the print language as the five operators' calls, one call per line;
// and it is written to a file of its own in the temporary folder, never to the shared list.pss.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/print/listdata.h"
#include "std/common/print/listprint.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdcommon.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

const std::filesystem::path kData =
    std::filesystem::path(ZR_SHIPPED_HOME).parent_path() / "tests/std/common/data";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ListData : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        // The texts once more from this test's copy: the package loads its own only once per
        // process, maybe from another test's folder.
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        DeleteCalcList();
        DeleteCalcEdits();
        ClearShelfMeters();
        ZeroTotals();
    }
    static void ZeroTotals()
    {
        PutTotalDiscount(0);
        PutTotalInstallation(0);
        PutTotalDelivery(0);
        PutTotalVAT(0);
    }
    void TearDown() override
    {
        DeleteCalcList();
        DeleteCalcEdits();
        ClearShelfMeters();
        ZeroTotals();
        FilesTest::TearDown();
    }
    // Three rows, two shelf-meter totals and the four totals of the quotation.
    static void FillHostileList()
    {
        AddCalcRow("Shelves", "Shelf (oak)", "left\\side", 3, "pcs");
        AddCalcRow("Misc", "include", "", 2.5, "m");
        AddCalcRow("Cat%s", "Desc %d", "n", 1, "pc");
        SetCalcRowPrice(0, 12.5);
        SetCalcRowDiscount(0, 10);
        SetCalcRowSupplier(0, "Nord\\Holz (AB)");
        SetCalcRowReference(0, "R-1) include (x");
        SetCalcRowPrice(1, 4);
        AddShelfMeter("Shelf (x)\\", 2.4004);
        AddShelfMeter("Rail", 1.2);
        AddShelfMeter("Rail", 1.2);
        PutTotalDiscount(20);
        PutTotalInstallation(100);
        PutTotalDelivery(50);
        PutTotalVAT(25);
    }
    static MaterialListSettings Settings()
    {
        MaterialListSettings s {};
        const int32_t shown[kMaterialListColumns] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1};
        for (int32_t i = 0; i < kMaterialListColumns; ++i) s.shown[i] = shown[i];
        return s;
    }
};

TEST_F(ListData, HostileNamesAgainstTheGoldenFile)
{
    FillHostileList();
    const MaterialListSettings settings = Settings();
    EXPECT_EQ(MakeListData(&settings), ReadText(kData / "list-hostile.pss"));
}

TEST_F(ListData, AnEmptyListIsHeaderAndZeroTotals)
{
    const std::string data = MakeListData(nullptr);
    EXPECT_EQ(data, "(Description) 0 (Category) 0 (Quantity) 0 (Supplier) 0 (Reference) 0 "
                    "(Unit price) 0 (Disc. %) 0 (Price) 0 set-header\n"
                    "(Total price) 0 (Discount %) 0 (Installation) 0 (Delivery) 0 "
                    "(Price excl. VAT) 0 (VAT %) 0 (Final price) 0 PrintTotalHeader\n"
                    "(0.00) 0 (0.0) 0 (0.00) 0 (0.00) 0 (0.00) 0 (0.0) 0 (0.00) 0 total-show\n");
}

// The data file runs as one call of an operator per line: no name ends a string early.
TEST_F(ListData, RunsAsOneCallPerLine)
{
    FillHostileList();
    const MaterialListSettings settings = Settings();
    const std::string data = WriteListDataFile(MakeListData(&settings));
    ASSERT_FALSE(data.empty());
    const auto tmpl = dir() / "ops.pss";
    std::ofstream(tmpl) << "/header 0 def /rows 0 def /meters 0 def /heads 0 def /totals 0 def\n"
                           "/set-header { 16 { pop } repeat /header header 1 add def } def\n"
                           "/component-show { 8 { pop } repeat /rows rows 1 add def } def\n"
                           "/shelf-meter-show { pop /meters meters 1 add def } def\n"
                           "/PrintTotalHeader { 14 { pop } repeat /heads heads 1 add def } def\n"
                           "/total-show { 14 { pop } repeat /totals totals 1 add def } def\n";
    std::string messages;
    static std::string* sink;
    sink = &messages;
    SetPssMessageFunction([](const char* text) { *sink += text; });
    InitPss(nullptr);
    PssCompile(tmpl.string().c_str());
    PssCompile(data.c_str());
    EXPECT_EQ(messages, "");
    EXPECT_EQ(ZrPssGetFloat("header"), 1);
    EXPECT_EQ(ZrPssGetFloat("rows"), 3);
    EXPECT_EQ(ZrPssGetFloat("meters"), 2);
    EXPECT_EQ(ZrPssGetFloat("heads"), 1);
    EXPECT_EQ(ZrPssGetFloat("totals"), 1);
    EXPECT_EQ(PssStackCount(), 0);
    FreePss();
    SetPssMessageFunction(nullptr);
    std::remove(data.c_str());
}

TEST_F(ListData, WrittenToAFileOfItsOwnNeverTheSharedOne)
{
    const std::string a = WriteListDataFile("1 pop\n"), b = WriteListDataFile("2 pop\n");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(ReadText(a), "1 pop\n");
    EXPECT_EQ(ReadText(b), "2 pop\n");
    char temp[MAX_PATH] = "";
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    EXPECT_EQ(std::filesystem::path(a).parent_path().string() + "\\", std::string(temp));
    EXPECT_FALSE(std::filesystem::exists(dir() / "zrdat/list.pss"));
    std::remove(a.c_str());
    std::remove(b.c_str());
}

}  // namespace

namespace {

// The shipped template with the shipped layout constants, an empty list from the printout
// itself, then the hostile list's data file: no error, and every line's operands taken.
TEST_F(ListData, ShippedTemplateRunsTheDataFile)
{
    // This test's copy of the databases, whichever test loaded them first.
    LoadPkgDbsOnce("StdCommon");
    ReloadPkgDbs("StdCommon");
    static std::string messages;
    messages.clear();
    SetPssMessageFunction([](const char* text) { messages += text; });
    InitPss(nullptr);
    EXPECT_EQ(PrintMaterialList(GetPkg("StdCommon"), nullptr, 0), 1);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(ZrPssGetFloat("cListStartY"), 48);
    EXPECT_EQ(ZrPssGetFloat("cListTotalsW"), 38);
    EXPECT_EQ(PssStackCount(), 0);
    FillHostileList();
    const MaterialListSettings settings = Settings();
    const std::string data = WriteListDataFile(MakeListData(&settings));
    ASSERT_FALSE(data.empty());
    PssCompile(data.c_str());
    EXPECT_EQ(messages, "");
    EXPECT_EQ(PssStackCount(), 0);
    std::remove(data.c_str());
    FreePss();
    SetPssMessageFunction(nullptr);
}

}  // namespace
