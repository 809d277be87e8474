// The quotation list's data file: its lines for a list with prices and for a plain one, in
// English and in German (the language's number and money forms), against texts worked out by
// hand from the rows, the prices and the rounding rules of the test's catalogue (below 100 to
// the nearest 10, above it up to the next 50), which round the final price only: a line's price
// and a room's sum are to the cent, so that the lines add up.
#include "dravik/main/listprint.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dravik/main/adjust.h"
#include "dravik/main/listrow.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "tests/dravik/main/quotation_fixture.h"
#include "tests/support/app_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";

class ListData : public QuotationTest {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        const fs::path shipped = ZR_SHIPPED_HOME;
        for (const char* language : {"default", "german", "swedish"}) {
            fs::create_directories(dir() / "home/zrdat/language" / language);
            fs::copy(shipped / "zrdat/language" / language,
                     dir() / "home/zrdat/language" / language);
        }
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        LoadResFile((shipped / "dravik/res/main/zr.res").string().c_str(), 0);
    }
    void TearDown() override
    {
        SetRsLanguage("default");
        FreeMoneyCache();
        FreeDecimalCache();
        FreeSortCache();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        QuotationTest::TearDown();
    }
    static void Language(const char* language)
    {
        SetRsLanguage(language);
        const fs::path shipped = ZR_SHIPPED_HOME;
        LoadResFileInLanguage((shipped / "dravik/res/main/zr.res").string().c_str(), language);
        LoadLanguageSettings(language);
    }
};

struct Lang {
    const char* name;
    // Money texts of 129, 99.99, 1300, 1450, 1290, 37.50, 12.5, 1427.49, 142.75; the discount
    // label.
    const char *m129, *m99_99, *m1300, *m1450, *m1290, *m37_50, *m12_50, *m1427_49, *m142_75,
        *discount;
    const char *roomSum, *totalSum, *finalPrice;
    // The rounding's label and what the rules add: 22.51 and 15.26.
    const char *rounding, *m22_51, *m15_26;
};
const Lang kLanguages[] = {
    {"default", "129.00", "99.99", "1300.00", "1450.00", "1290.00", "37.50", "12.50", "1427.49",
     "142.75", "Discount 10.00%", "Room total", "Total before discount", "Final price", "Rounding",
     "22.51", "15.26"},
    {"german", "129,-", "99,99", "1.300,-", "1.450,-", "1.290,-", "37,50", "12,50", "1.427,49",
     "142,75", "Rabatt 10,00%", "Summe Raum", "Summe vor Rabatt", "Endpreis", "Rundung", "22,51",
     "15,26"},
    // The product's print language: Swedish numbers and money, groups of three apart.
    {"swedish", "129,00", "99,99", "1 300,00", "1 450,00", "1 290,00", "37,50", "12,50", "1 427,49",
     "142,75", "Rabatt 10,00%", "Summa rum", "Summa f\xF6re rabatt", "Slutpris", "Avrundning",
     "22,51", "15,26"},
};

TEST_F(ListData, ArticleRowsTotalsAndDiscountInEveryPrintLanguage)
{
    DravikStartListRows();
    DravikAddGroupRow("Q5 (wire) shelving", -1);
    // 10 x 129 = 1290.
    DravikAddArticleRow("402.060.21", "Wire shelf 60x35 cm", "white", "k1", 10, 129, -1);
    // 3 x 12.50 = 37.50; the article and description hold parentheses.
    DravikAddArticleRow("A(1)", "Hook (big)", "", "k2", 3, 12.5, -1);
    // No price: "---" in both price columns, the free text all the same.
    DravikAddArticleRow("404.060.40", "Wall rail 60 cm", "", "k3", 1, -1, -1);
    // An own amount of 0 prints nothing.
    DravikAddArticleRow("409.000.02", "Shelf pins", "", "k4", 0, 39, -1);
    // A unit price entered: 99.99, the line's price the same.
    DravikAddArticleRow("421.060.31", "Tiskel frame 60", "", "k5", 1, 450, -1);
    DravikPutPriceOverride("k5", 99.99);
    DravikPutFreeText("k3", "Montage");
    DravikPutFreeText("k1", "x)y");

    for (const Lang& l : kLanguages) {
        SCOPED_TRACE(l.name);
        Language(l.name);
        const std::string rows =
            std::string("(Q5 \\(wire\\) shelving) product-group-show\n") +
            "(10) (402.060.21) (Wire shelf 60x35 cm white) (" + l.m129 + ") (x\\)y) (" + l.m1290 +
            ") offer-show\n"
            "(3) (A\\(1\\)) (Hook \\(big\\) ) (" +
            l.m12_50 + ") () (" + l.m37_50 +
            ") offer-show\n"
            "(1) (404.060.40) (Wall rail 60 cm ) (---) (Montage) (---) offer-show\n"
            "(1) (421.060.31) (Tiskel frame 60 ) (" +
            l.m99_99 + ") () (" + l.m99_99 + ") offer-show\n";
        // Without a discount: what the rules add and the final price (1427.49 up to 1450), so
        // that the printout adds up.
        DravikPutTotalDiscount(0);
        EXPECT_EQ(DravikListData(kDravikPricedList),
                  rows + "prepare-total\ncheck-total-new-page\n(" + l.rounding + ") (" + l.m22_51 +
                      ") total-sum-show\n(" + l.finalPrice + ") (" + l.m1450 +
                      ") total-final-price-show\n");
        // 10 %: the sum, the discount of 142.749 to the cent, and 1284.74 up to 1300.
        DravikPutTotalDiscount(10);
        EXPECT_EQ(DravikListData(kDravikPricedList),
                  rows + "prepare-total\ncheck-total-new-page\n(" + l.totalSum + ") (" +
                      l.m1427_49 + ") total-sum-show\n(" + l.discount + ") (" + l.m142_75 +
                      ") total-sum-show\n(" + l.rounding + ") (" + l.m15_26 +
                      ") total-sum-show\n(" + l.finalPrice + ") (" + l.m1300 +
                      ") total-final-price-show\n");
        // Without prices: no price columns, no free texts and no totals.
        EXPECT_EQ(DravikListData(kDravikPlainList),
                  "(Q5 \\(wire\\) shelving) product-group-show\n"
                  "(10) (402.060.21) (Wire shelf 60x35 cm white) () () () offer-show\n"
                  "(3) (A\\(1\\)) (Hook \\(big\\) ) () () () offer-show\n"
                  "(1) (404.060.40) (Wall rail 60 cm ) () () () offer-show\n"
                  "(1) (421.060.31) (Tiskel frame 60 ) () () () offer-show\n");
    }
}

TEST_F(ListData, RoomSumsFollowEachRoomButNotTheLastOutsideOne)
{
    Language("default");
    Snapper* hall = MakeRoom(0, 0, 3, 3, "1", "Hall (north) \\ east");
    Snapper* store = MakeRoom(5, 0, 3, 3, "2", "Store");
    struct Case {
        const char* name;
        int32_t last;  // the heading at the end: 0 outside every room, 1 a room
    };
    for (const Case& c : {Case {"outside last", 0}, Case {"room last", 1}}) {
        SCOPED_TRACE(c.name);
        DravikStartListRows();
        DravikAddRoomRow(hall, 0);
        // A room whose articles all have no amount still gets its sum when another follows.
        DravikAddArticleRow("409.000.02", "Shelf pins", "", "p", 0, 39, 0);
        DravikAddRoomRow(nullptr, -1);
        DravikAddArticleRow("401.200.15", "Gable", "", "g", 1, 50, -1);
        if (c.last) {
            DravikAddRoomRow(store, 1);
            // 2 x 23.50: the room's sum to the cent, 47.00.
            DravikAddArticleRow("421.120.31", "Frame", "", "f", 2, 23.5, 1);
        }
        const std::string hallText = DravikGetListRow(0)->text;
        ASSERT_NE(hallText.find("Hall (north) \\ east"), std::string::npos);
        std::string escaped;
        for (char ch : hallText) {
            if (ch == '(' || ch == ')' || ch == '\\') escaped += '\\';
            escaped += ch;
        }
        std::string expected = "(" + escaped +
                               ") room-group-show\n"
                               "(Room total) (0.00) room-sum-show\narticle-new-line\n"
                               "(Not in any room) room-group-show\n"
                               "(1) (401.200.15) (Gable ) () () () offer-show\n";
        if (c.last)
            expected += "(Room total) (50.00) room-sum-show\narticle-new-line\n(" +
                        DravikGetListRow(4)->text +
                        ") room-group-show\n"
                        "(2) (421.120.31) (Frame ) () () () offer-show\n"
                        "(Room total) (47.00) room-sum-show\narticle-new-line\n";
        EXPECT_EQ(DravikListData(kDravikPlainList), expected);
    }
}

TEST_F(ListData, AnEmptyListStillHasItsTotals)
{
    Language("default");
    DravikFreeListRows();
    EXPECT_EQ(DravikListData(kDravikPricedList),
              "prepare-total\ncheck-total-new-page\n(Final price) (0.00) total-final-price-show\n");
    EXPECT_EQ(DravikListData(kDravikPlainList), "");
}

}  // namespace
