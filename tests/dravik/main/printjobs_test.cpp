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

#include "dravik/main/drawprint.h"
#include "dravik/main/quotehead.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/snapper.h"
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
            fs::copy(shipped / "zrdat/language" / language,
                     dir() / "home/zrdat/language" / language);
        }
        fs::create_directories(dir() / "home/dravik/res/main");
        fs::copy(shipped / "dravik/res/main/pss", dir() / "home/dravik/res/main/pss");
        fs::create_directories(dir() / "home/res/logos");
        fs::copy(shipped / "res/logos", dir() / "home/res/logos");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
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
    const fs::path out =
        fs::absolute(fs::path(ZR_DRAVIK_ARTIFACTS) / "quotation/quotation-long.pdf");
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

// The value of a named value of the print language, as a template reads it.
std::string PssText(const char* name)
{
    const fs::path probe = fs::temp_directory_path() / "dravik-head-probe.pss";
    std::ofstream(probe, std::ios::binary) << name << "\n";
    const int32_t before = PssStackCount();
    PssCompile(probe.string().c_str());
    fs::remove(probe);
    if (PssStackCount() != before + 1) return "<none>";
    const PssValue v = PssPopValue();
    if (v.kind == kPssString) return v.s;
    char number[64];
    std::snprintf(number, sizeof number, "%g", v.f);
    return number;
}

// A drawing page's named values: the head in the print language (German) while the program
// runs in English, the scale, the frame option and the layout constants of main.db.
TEST_F(QuotationPdf, TheDrawingPagesNamedValuesInThePrintLanguage)
{
    QuotationConditions terms;
    terms.text[kDeliveryTime] = "4 Wochen";
    terms.text[kDeliveryCondition] = "ab Werk";
    terms.text[kFreeText2] = "Montage (bauseits)";
    DravikSetQuotationConditions(terms);
    QuotationCustomer customer = DravikGetQuotationCustomer();
    customer.text[kCustomerDeliveryName] = "Lager Nord";
    customer.text[kCustomerPhone] = "070-000 00 03";
    DravikSetQuotationCustomer(customer);
    PutProp(main_, &cCurPkgSym::frame, 1);
    InitPss(nullptr);
    DravikPutDrawingVariables(main_, 50, 0);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"gScaleLabel", "Ma\xdfstab"},
        {"gScale", "1:50"},
        {"gDateLabel", "Datum"},
        {"gTimeLabel", "Uhrzeit"},
        {"gCustomerName", "Lena Berg (Nord)"},
        {"gCustomerAddress", "Storgatan 1"},
        {"gCustomerAreaCode", "111 22 Exempelby"},
        {"gCustomerPersonName", "Lena"},
        {"gCustomerTelephone", "070-000 00 03"},
        {"gDeliveryNameLabel", "Liefern an"},
        {"gDeliveryName", "Lager Nord"},
        {"gDeliveryTimeLabel", "Lieferzeit"},
        {"gDeliveryTime", "4 Wochen"},
        {"gDeliveryCondLabel", "Lieferbedingungen"},
        {"gDeliveryCond", "ab Werk"},
        {"gPreFreeText1", ""},
        {"gPreFreeText2", "Montage (bauseits)"},
        {"gCompany", "Dravik Example AB"},
        {"gCompanyAddress", "Lagergatan 7"},
        {"gTelephoneLabel", "Tel."},
        {"gEMailLabel", "E-Mail"},
        {"gSalesmanLabel", "Ihr Ansprechpartner"},
        {"gCompanyLogoPath", "$ZR_HOME/dravik/res/main/logos/draviklogo.bmp"},
        {"gDrawingFrame", "1"},
        {"gHalfPage", "0"},
        {"cDrwDownMargin", "0.035"},
        {"cDrwCustomerX", "146"},
        {"cDrwCustomerDY", "4"},
        {"cDrwInfoUp", "30"},
        {"cOtherLogoFileName", ""},  // no other logo
        {"cDrwOtherLogoScale", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(PssText(c.name), c.value) << c.name;
    // The date and time in German forms, both present.
    EXPECT_NE(PssText("gDate"), "");
    EXPECT_NE(PssText("gTime").find(':'), std::string::npos) << PssText("gTime");
    EXPECT_STREQ(GetRsLanguage(), "default");
    // The partner brand's company takes its logo.
    PutPrefSTR("DravikMain", "DravikCompany", "DravikVNGroup Malm\xf6");
    DravikPutDrawingVariables(main_, 200, 1);
    EXPECT_EQ(PssText("gCompanyLogoPath"), "$ZR_HOME/dravik/res/main/logos/vnlogo.bmp");
    EXPECT_EQ(PssText("gScale"), "1:200");
    EXPECT_EQ(PssText("gHalfPage"), "1");
    RemovePref("DravikMain", "DravikCompany");
    EXPECT_EQ(gPssErrors, std::vector<std::string>());
    FreePss();
}

// A BMP of the size given, 24 bits a pixel, grey.
void WriteBmp(const fs::path& path, int32_t width, int32_t height)
{
    const int32_t row = (width * 3 + 3) / 4 * 4;
    const uint32_t data = static_cast<uint32_t>(row * height), size = 54 + data;
    std::string bytes(size, '\x80');
    auto put = [&](size_t at, uint32_t value, int n) {
        for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, size, 4);
    put(6, 0, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(30, 0, 4);
    put(34, data, 4);
    for (size_t at : {38u, 42u, 46u, 50u}) put(at, 0, 4);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The other logo fits 125 by 60: the smaller of the two ratios; nothing readable, no scale.
TEST_F(QuotationPdf, TheOtherLogosScale)
{
    const struct {
        int32_t width, height;
        float scale;
    } cases[] = {
        {250, 60, 0.5f},                                    // 0.5 against 1
        {100, 120, 0.5f},                                   // 1.25 against 0.5
        {500, 30, 0.25f}, {125, 60, 1.0f}, {50, 20, 2.5f},  // small logos grow
    };
    for (const auto& c : cases) {
        const fs::path bmp = dir() / "logo.bmp";
        WriteBmp(bmp, c.width, c.height);
        EXPECT_FLOAT_EQ(DravikFitOtherLogoScale(bmp.string().c_str()), c.scale)
            << c.width << "x" << c.height;
    }
    EXPECT_EQ(DravikFitOtherLogoScale((dir() / "missing.bmp").string().c_str()), 0);
    std::ofstream(dir() / "broken.bmp", std::ios::binary) << "BM not a bitmap";
    EXPECT_EQ(DravikFitOtherLogoScale((dir() / "broken.bmp").string().c_str()), 0);
    EXPECT_EQ(DravikFitOtherLogoScale(""), 0);
    // The package's other logo: expanded when readable, else none.
    WriteBmp(dir() / "home" / "Kundlogo.bmp", 250, 60);
    PutStrProp(main_, &DravikProp::otherLogo, "$ZR_HOME/Kundlogo.bmp");
    EXPECT_EQ(fs::path(DravikOtherLogoFile(main_)), dir() / "home" / "Kundlogo.bmp");
    InitPss(nullptr);
    DravikPutDrawingVariables(main_, 50, 0);
    EXPECT_EQ(PssText("cDrwOtherLogoScale"), "0.5");
    FreePss();
    PutStrProp(main_, &DravikProp::otherLogo, "$ZR_HOME/Gone.bmp");
    EXPECT_EQ(DravikOtherLogoFile(main_), "");
}

// One drawing page on A4 through the product's templates: they run without error and give the
// drawing rectangle of the page less the margins of print-constants (0.21 - 0.01 - 0.01 by
// 0.297 - 0.01 - 0.035 metres); quoteprint_check.sh reads the title block back.
TEST_F(QuotationPdf, TheDrawingPageRunsTheProductsTemplates)
{
    const fs::path out = fs::absolute(fs::path(ZR_DRAVIK_ARTIFACTS) / "quotation/drawing-de.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    PutProp(main_, &cCurPkgSym::scale, 50);
    PutProp(main_, &cCurPkgSym::frame, 1);
    ASSERT_TRUE(ZrPdfOpen(out.string().c_str(), 1));
    ZrPdfSetInfo(nullptr, nullptr, nullptr, nullptr);
    const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
    ZrPdfSetRealPageSize(a4w, a4h);
    ZrPdfSetPageWidth(a4w);
    ZrPdfSetPageHeight(a4h);
    ZrPdfSetPageMargins(0, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    ZrPdfBeginPage();
    DravikPrintDrawingPage(main_, px, nullptr);
    ZrPdfEndPage();
    EXPECT_NEAR(ZrPssGetFloat("gDrawRectW"), 0.19, 1e-9);
    EXPECT_NEAR(ZrPssGetFloat("gDrawRectH"), 0.252, 1e-9);
    FreePss();
    ZrPdfDeletePixWindow(px);
    EXPECT_EQ(ZrPdfCloseCountPages(), 1);
    EXPECT_EQ(gPssErrors, std::vector<std::string>());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_STREQ(GetRsLanguage(), "default");
}

// A label of the drawing made from the resources, in the language current when it is made.
Graph* ResourceLabel()
{
    Graph* graph = NewGraph();
    AddGText(graph, 0.15, GetRs("DravikMain", "ExtraComponentsTbLabel"), 0, 0, 1, 0, 0, &gd::Text);
    return graph;
}

void ReshapeResourceLabel(Snapper* obj)
{
    PutObjGraphs(obj, ResourceLabel(), ResourceLabel());
    InvalidateBoundBox(obj);
}

std::string LabelOf(Snapper* obj)
{
    for (Graph* node = static_cast<GCollection*>(GetObjGraph(obj))->first; node; node = node->next)
        if (node->kind == kGText) return static_cast<GText*>(node)->text;
    return "";
}

// The drawing's own texts follow the print language: the label reads "Zusatzartikel" on the
// German drawing page (quoteprint_check.sh reads drawing-labels-de.pdf back) and the program's
// English again after it.
TEST_F(QuotationPdf, TheDrawingsOwnLabelsInThePrintLanguage)
{
    SnapperClass* klass = MakeClass("ResourceLabel", GetBasicClass());
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&ReshapeResourceLabel);
    Snapper* label = Place(klass, 3, 0.5);
    ReshapeResourceLabel(label);
    ASSERT_EQ(LabelOf(label), "Extra articles");
    const fs::path out =
        fs::absolute(fs::path(ZR_DRAVIK_ARTIFACTS) / "quotation/drawing-labels-de.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    PutProp(main_, &cCurPkgSym::scale, 50);
    ASSERT_TRUE(ZrPdfOpen(out.string().c_str(), 1));
    ZrPdfSetInfo(nullptr, nullptr, nullptr, nullptr);
    const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
    ZrPdfSetRealPageSize(a4w, a4h);
    ZrPdfSetPageWidth(a4w);
    ZrPdfSetPageHeight(a4h);
    ZrPdfSetPageMargins(0, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    ZrPdfBeginPage();
    DravikPrintDrawingPage(main_, px, nullptr);
    ZrPdfEndPage();
    FreePss();
    ZrPdfDeletePixWindow(px);
    EXPECT_EQ(ZrPdfCloseCountPages(), 1);
    EXPECT_EQ(gPssErrors, std::vector<std::string>());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_EQ(LabelOf(label), "Extra articles");
}

}  // namespace
