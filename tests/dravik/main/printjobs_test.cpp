// The quotation into a PDF through the built pdflib.dll: the list of a drawing's products in the
// print language (German here, while the program runs in English) on A4 when no list printer is
// stored, with the customer and the company in its head; quoteprint_check.sh reads the file
// back with qpdf and poppler. Nothing asked for writes nothing; a file that cannot be made is
// told and answers failure; the program's language is its own again afterwards.
#include "dravik/main/printjobs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/main/quotehead.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "tests/dravik/main/quotation_fixture.h"
#include "tests/support/app_paths.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

// What the print language would have shown in a box: the templates' errors.
std::vector<std::string> gPssErrors;

constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";

class QuotationPdf : public QuotationTest {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        const fs::path shipped = ZR_SHIPPED_HOME;
        for (const char* language : {"default", "german"}) {
            fs::create_directories(dir() / "home/zrdat/language" / language);
            fs::copy(shipped / "zrdat/language" / language, dir() / "home/zrdat/language" / language);
        }
        fs::create_directories(dir() / "home/dravik/res/main");
        fs::copy(shipped / "dravik/res/main/pss", dir() / "home/dravik/res/main/pss");
        fs::create_directories(dir() / "home/res/logos");
        fs::copy(shipped / "res/logos", dir() / "home/res/logos");
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_BASE", dirText()},
                                              {"ZR_HOME", (dir() / "home").string()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        // The layout constants and the logo of the shipped settings.
        std::ifstream in(shipped / "dravik/res/main/main.db", std::ios::binary);
        const std::string db {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const size_t at = db.find("((TABLE print-constants)");
        ASSERT_NE(at, std::string::npos);
        const fs::path layout = dir() / "layout.db";
        std::ofstream(layout, std::ios::binary) << "/DravikMain\n\n" << db.substr(at);
        OpenDataBase(layout.string().c_str());
        LoadResFile((shipped / "dravik/res/main/zr.res").string().c_str(), 0);
        LoadResFile((shipped / "res/draw/main.res").string().c_str(), 0);
        SetRsLanguage("default");
        LoadLanguageSettings("default");
        ZrSetPdfLibraryFile(nullptr);
        SetAutoTestRunning(1);
        gPssErrors.clear();
        SetPssMessageFunction([](const char* text) { gPssErrors.emplace_back(text); });
        PutStrProp(main_, &cCurPkgSym::language, "german");
        PutProp(main_, &cCurPkgSym::drawing, 0);
        PutProp(main_, &DravikProp::quotationList, 1);
        DravikClearQuotationHead();
        QuotationCustomer customer;
        customer.text[kCustomerName] = "Lena Berg (Nord)";
        customer.text[kCustomerAddress] = "Storgatan 1";
        customer.text[kCustomerAreaCode] = "111 22 Exempelby";
        customer.text[kCustomerContact] = "Lena";
        DravikSetQuotationCustomer(customer);
        QuotationConditions terms;
        terms.text[kDeliveryTime] = "4 Wochen";
        terms.text[kPaymentCondition] = "30 Tage netto";
        DravikSetQuotationConditions(terms);
        PutPrefSTR("DravikMain", "CompanyName", "Dravik Example AB");
        PutPrefSTR("DravikMain", "CompanyAddress", "Lagergatan 7");
        // Two shelves of 129 (258, up to 300), a rail without a price, a frame of 450.
        Unit(0, 0, 0, {{"Shelf60", 2}, {"Rail", 1}});
        Unit(1, 1, 0, {{"Frame60", 1}});
    }
    void TearDown() override
    {
        SetPssMessageFunction(nullptr);
        SetAutoTestRunning(0);
        DravikClearQuotationHead();
        for (const char* name : {"CompanyName", "CompanyAddress"}) RemovePref("DravikMain", name);
        SetRsLanguage("default");
        FreeMoneyCache();
        FreeDecimalCache();
        FreeSortCache();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        QuotationTest::TearDown();
    }
};

TEST_F(QuotationPdf, TheListInThePrintLanguageOnA4)
{
    const fs::path out = fs::absolute(fs::path(ZR_DRAVIK_ARTIFACTS) / "quotation/quotation-de.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(DravikWriteQuotationPdf(main_, out.string().c_str(), 0), 1);
    // The templates and the data file ran through.
    EXPECT_EQ(gPssErrors, std::vector<std::string>());
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // The program's language again.
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_STREQ(GetRs("DravikMain", "ListOfferTitle"), "Quotation");
}

// 25 rooms of a shelf each, in room mode: the list runs over three pages, each numbered against
// the count that its own counting pass found.
TEST_F(QuotationPdf, ALongListIsNumberedAgainstItsCountedPages)
{
    for (int i = 0; i < 25; ++i) {
        Snapper* room = MakeRoom(i * 5.0, 10, 3, 3, std::to_string(i + 1).c_str(), "Kammer");
        SetRoom(Unit(0, i * 5.0 + 1, 11, {{"Shelf60", 1}}), room);
    }
    PutProp(main_, &DravikProp::sortMode, 2);
    const fs::path out = fs::absolute(fs::path(ZR_DRAVIK_ARTIFACTS) / "quotation/quotation-long.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(DravikWriteQuotationPdf(main_, out.string().c_str(), 0), 1);
    EXPECT_EQ(gPssErrors, std::vector<std::string>());
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(QuotationPdf, NothingAskedForWritesNothing)
{
    const fs::path out = dir() / "none.pdf";
    PutProp(main_, &DravikProp::quotationList, 0);
    EXPECT_EQ(DravikWriteQuotationPdf(main_, out.string().c_str(), 0), 1);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(QuotationPdf, AFileThatCannotBeMadeIsTold)
{
    const fs::path out = dir() / "no such folder" / "x.pdf";
    SetAutoTestRunning(0);  // the notice shows
    NoticeAnswerer answer("Continue");
    EXPECT_EQ(DravikWriteQuotationPdf(main_, out.string().c_str(), 0), 0);
    EXPECT_TRUE(answer.Found());
    EXPECT_NE(answer.Text().find("x.pdf"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_STREQ(GetRsLanguage(), "default");
}

}  // namespace
