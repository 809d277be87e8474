// The price-list dialog built from its shipped layout script: the lists it offers, the password
// state of the buttons, OK and Apply with right and wrong passwords, and the import row at the
// user levels that allow it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/pricelistdlg.h"
#include "dravik/main/pricelistimport.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/dbms/tabledb.h"
#include "tests/dravik/main/pricelist_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidget("DravikMain", "Pricelist", name); }

bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(W(name))) != 0; }

std::vector<std::string> Offered()
{
    std::vector<std::string> names;
    ZrWidget list = W("PricelistsDropDown");
    for (int i = 0; i < ZrGetComboBoxCount(list); ++i)
        names.push_back(ZrGetDropDownListBoxFromIndex2(list, i));
    return names;
}

// The texts the list shows, in its order.
std::vector<std::string> OfferedLabels()
{
    std::vector<std::string> labels;
    auto box = reinterpret_cast<HWND>(W("PricelistsDropDown"));
    const LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        if (SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof text))
            SendMessageA(box, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        labels.push_back(text);
    }
    return labels;
}

void Select(const char* code)
{
    ZrSelectDropDownListBoxStr2(W("PricelistsDropDown"), code);
    DravikPriceListSelected(W("PricelistsDropDown"), nullptr, code);
}

void Type(const char* password) { ZrSetTextFieldInput(W("PasswrdTF"), password); }

int32_t gAllowImport = 0;

}  // namespace

class PriceListDialog : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        std::filesystem::create_directories(ResFolder() / "popup");
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/main/popup/pricelist.res",
                                   ResFolder() / "popup" / "pricelist.res");
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        SetAutoTestRunning(1);
        // A run of its own: no list applied yet, whatever an earlier test applied.
        DravikForgetSelectedPriceList();
        gAllowImport = 0;
        SetPriceListDialogLevelCheck([](int32_t kind) { return kind == 257 ? gAllowImport : 0; });
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        FreeReloadPopups();
        SetPriceListDialogLevelCheck(nullptr);
        SetAutoTestRunning(0);
        FreePrefs();
        PriceListTest::TearDown();
    }
    void ShipLists()
    {
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "zrdat/pricelists.db",
                                   ListsFile());
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/main/price.db",
                                   ResFolder() / "price.db");
    }
};

TEST_F(PriceListDialog, WithoutListsOnlyZeroPriceIsOfferedAndOpen)
{
    DravikOpenPriceListDialog();
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_EQ(Offered(), (std::vector<std::string> {"ZeroPrice"}));
    EXPECT_TRUE(Enabled("ApplyButton"));
    EXPECT_FALSE(Enabled("PasswrdTF"));
    // The import row exists only where the user level allows it.
    EXPECT_EQ(W("ImportTXTF"), nullptr);
    EXPECT_EQ(W("ImportBTN"), nullptr);
    // The password field is masked.
    HWND edit = reinterpret_cast<HWND>(ZrGetTextFieldInfo(W("PasswrdTF"))->edit);
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(PriceListDialog, AListBehindAPasswordOpensOnlyWithIt)
{
    ShipLists();
    DravikOpenPriceListDialog();
    EXPECT_EQ(Offered(), (std::vector<std::string> {"ZeroPrice", "SE27", "DE27", "DLR27"}));
    Select("DLR27");
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_TRUE(Enabled("PasswrdTF"));
    // A wrong password keeps the dialog open with the field emptied; nothing is applied.
    Type("dealer");
    EXPECT_EQ(DravikPriceListOk(W("OkButton")), 0);
    EXPECT_STREQ(ZrTextFieldInput(W("PasswrdTF")), "");
    EXPECT_EQ(DravikSelectedPriceList(), "");
    Type("dealer27");
    EXPECT_EQ(DravikPriceListOk(W("OkButton")), 1);
    EXPECT_EQ(DravikSelectedPriceList(), "DLR27");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "Pricelist"), "DLR27");
    EXPECT_STREQ(ZrTextFieldInput(W("PasswrdTF")), "");
    // Shown again, the list applied last is selected.
    DravikPriceListShown(W("Window"));
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("PricelistsDropDown")), "DLR27");
}

TEST_F(PriceListDialog, ApplyChangesTheCataloguePricesAndStaysOpen)
{
    ShipLists();
    DravikOpenPriceListDialog();
    Select("DE27");
    EXPECT_TRUE(Enabled("ApplyButton"));
    EXPECT_EQ(DravikPriceListApply(W("ApplyButton")), 0);
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_EQ(DravikSelectedPriceList(), "DE27");
    OpenDataBase(DravikPriceDbPath().c_str());
    EXPECT_DOUBLE_EQ(GetTupleFLOAT("DravikMain", "PriceList", "401.200.15", "price"), 31.03);
    // Apply with a wrong password applies nothing.
    Select("DLR27");
    Type("nope");
    EXPECT_EQ(DravikPriceListApply(W("ApplyButton")), 0);
    EXPECT_EQ(DravikSelectedPriceList(), "DE27");
    EXPECT_EQ(DravikPriceListCancel(W("CancelButton")), 1);
}

TEST_F(PriceListDialog, TheImportRowImportsAndListsTheSheet)
{
    gAllowImport = 1;
    DravikOpenPriceListDialog();
    ASSERT_NE(W("ImportTXTF"), nullptr);
    // A path that names no file is refused before anything is touched.
    ZrSetTextFieldInput(W("ImportTXTF"), (dir() / "none.xls").string().c_str());
    EXPECT_EQ(DravikPriceListImport(W("ImportBTN")), 0);
    EXPECT_FALSE(std::filesystem::exists(ListsFile()));
    ZrSetTextFieldInput(
        W("ImportTXTF"),
        (std::filesystem::path(ZR_VELKMSO_DATA) / "catalogue.xls").string().c_str());
    EXPECT_EQ(DravikPriceListImport(W("ImportBTN")), 0);
    EXPECT_EQ(Offered(), (std::vector<std::string> {"ZeroPrice", "DRV"}));
}

// The import keeps only the list it reads: the shipped lists go only once the user agreed to a
// question that names them.
TEST_F(PriceListDialog, AnImportNamesTheListsItRemovesBeforeItStarts)
{
    ShipLists();
    gAllowImport = 1;
    DravikOpenPriceListDialog();
    const std::string shipped = ReadBytes(ListsFile());
    ZrSetTextFieldInput(
        W("ImportTXTF"),
        (std::filesystem::path(ZR_VELKMSO_DATA) / "catalogue.xls").string().c_str());
    SetAutoTestRunning(0);
    {
        NoticeAnswerer no("No");
        EXPECT_EQ(DravikPriceListImport(W("ImportBTN")), 0);
        ASSERT_TRUE(no.Stop());
        // Named as the dialog's list shows them.
        const std::vector<std::string> offered = OfferedLabels();
        ASSERT_EQ(offered.size(), 4u);
        for (size_t i = 1; i < offered.size(); ++i)
            EXPECT_NE(no.Text().find(offered[i]), std::string::npos) << no.Text();
    }
    EXPECT_EQ(ReadBytes(ListsFile()), shipped);
    EXPECT_EQ(Offered(), (std::vector<std::string> {"ZeroPrice", "SE27", "DE27", "DLR27"}));
    {
        NoticeAnswerer yes("Yes");
        EXPECT_EQ(DravikPriceListImport(W("ImportBTN")), 0);
        EXPECT_TRUE(yes.Stop());
    }
    SetAutoTestRunning(1);
    EXPECT_EQ(Offered(), (std::vector<std::string> {"ZeroPrice", "DRV"}));
    // A database of the import's own list alone is replaced without a question.
    EXPECT_EQ(DravikListsAnImportRemoves(), "");
}
