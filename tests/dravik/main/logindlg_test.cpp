// The two start-up dialogs built from their shipped layout scripts: the company chooser over a
// config.dat of four "Dravik" groups and one other, when it is wanted at a start and what
// Continue stores; the flag dialog's preselection, its pictures, and Continue with each language.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/logindlg.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace {

ZrWidget L(const char* name) { return ZrGetWidget("DravikMain", "Login", name); }
ZrWidget C(const char* name) { return ZrGetWidget("DravikMain", "CLogin", name); }

std::vector<std::string> Offered()
{
    std::vector<std::string> names;
    ZrWidget list = L("CompanyDropDown");
    for (int i = 0; i < ZrGetComboBoxCount(list); ++i)
        names.push_back(ZrGetDropDownListBoxFromIndex2(list, i));
    return names;
}

std::string Chosen()
{
    const char* name = ZrGetDropDownListBoxSelection2(L("CompanyDropDown"));
    return name ? name : "";
}

int gReturns = 0;

}  // namespace

class StartupDialogs : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        std::filesystem::create_directories(ResFolder() / "popup");
        for (const char* file : {"login.res", "clogin.res"})
            std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                           "dravik/res/main/popup" / file,
                                       ResFolder() / "popup" / file);
        ZrInitControls();
        // Only the texts this test gives: a company without one shows its key.
        FreeRsTables();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        LoadResFileForTest();
        SetAutoTestRunning(1);
        gReturns = 0;
    }
    void TearDown() override
    {
        for (ZrWidget window : {L("Window"), C("Window")})
            if (window) DestroyWindow(reinterpret_cast<HWND>(window));
        ClearPopupRegistry();
        FreeReloadPopups();
        FreeConfigTables();
        SetAutoTestRunning(0);
        SetRsLanguage("default");
        FreeRsTables();
        FreePrefs();
        PriceListTest::TearDown();
    }
    // The product's texts: the company labels and the flag pictures' files.
    static void LoadResFileForTest()
    {
        PutRs("DravikMainDravikTrade", "default", CopyStr("Dravik trade"));
        PutRs("DravikMainEnglishFlagSelectPath", "default", CopyStr("/flags/en-on.bmp"));
        PutRs("DravikMainEnglishFlagUnSelectPath", "default", CopyStr("/flags/en-off.bmp"));
        PutRs("DravikMainGermanFlagSelectPath", "default", CopyStr("/flags/de-on.bmp"));
        PutRs("DravikMainGermanFlagUnSelectPath", "default", CopyStr("/flags/de-off.bmp"));
    }
    void ReadGroups(const std::vector<std::string>& groups)
    {
        std::string text = "$VelkArgs\n$Pkgs\nStdCommon\n$Groups\n";
        for (const std::string& group : groups) text += group + "\n  : StdCommon\n";
        const auto path = dir() / "config.dat";
        Write(path, text);
        FreeConfigTables();
        ASSERT_EQ(ReadConfigAt(path.string().c_str()), 1);
    }
    void ReadFixture()
    {
        FreeConfigTables();
        ASSERT_EQ(ReadConfigAt(ZR_DRAVIK_DATA "/companies/config.dat"), 1);
    }
};

// The offered companies are the "Dravik" groups in file order, whatever is stored; the stored one
// is selected, or the first when none is stored; a stored name that is not offered selects none.
TEST_F(StartupDialogs, TheChooserOffersTheDravikGroupsAndSelectsTheStoredCompany)
{
    ReadFixture();
    struct Case {
        const char* stored;  // null: none stored
        const char* chosen;
    };
    const Case cases[] = {{nullptr, "Dravik"},
                          {"DravikTrade", "DravikTrade"},
                          {"DravikProjects", "DravikProjects"},
                          {"Workshop", ""},
                          {"DravikGone", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        FreePrefs();
        if (c.stored) PutPrefSTR("DravikMain", "DravikCompany", c.stored);
        DravikShowLoginPopup();
        ASSERT_NE(L("Window"), nullptr);
        EXPECT_EQ(Offered(), (std::vector<std::string> {"Dravik", "DravikRetail", "DravikTrade",
                                                        "DravikProjects"}));
        EXPECT_EQ(Chosen(), c.chosen);
        // Shown again, "ask at every start" is checked afresh.
        EXPECT_TRUE(ZrGetNonXCheckBoxWidget(L("FutureShow"), "OnOff"));
        ZrPopupHide(L("Window"));
    }
    // The label is the product's text keyed by the group, the group itself without one.
    ZrWidget list = L("CompanyDropDown");
    ZrSelectDropDownListBoxStr2(list, "DravikTrade");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection(list), "Dravik trade");
    ZrSelectDropDownListBoxStr2(list, "DravikRetail");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection(list), "DravikRetail");
}

TEST_F(StartupDialogs, TheChooserIsWantedWithFourGroupsUntilItIsSwitchedOff)
{
    struct Case {
        int groups;
        const char* futureShow;  // null: absent
        int32_t wanted;
    };
    const Case cases[] = {{3, nullptr, 0}, {4, nullptr, 1}, {5, nullptr, 1}, {4, "1", 1},
                          {4, "0", 0},     {4, "2", 0},     {3, "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups << " " << (c.futureShow ? c.futureShow : "-"));
        std::vector<std::string> groups;
        for (int i = 0; i < c.groups; ++i) groups.push_back("Dravik" + std::to_string(i));
        ReadGroups(groups);
        FreePrefs();
        if (c.futureShow) PutPrefSTR("DravikMain", "DravikCompanyFutureShow", c.futureShow);
        EXPECT_EQ(DravikLoginWanted(), c.wanted);
    }
}

// Continue stores the chosen company and the check box, writes pref.dat and calls the opener back
// once.
TEST_F(StartupDialogs, ContinueStoresTheCompanyAndTheFutureShowAndReturns)
{
    ReadFixture();
    PutPopupCaller(
        "DravikMain", "Login", [](void*, PopupCallArgs*) { ++gReturns; },
        NewPopupCallArgs(nullptr));
    DravikShowLoginPopup();
    ZrSelectDropDownListBoxStr2(L("CompanyDropDown"), "DravikProjects");
    ZrSetNonXCheckBoxWidget2(L("FutureShow"), "OnOff", 0, 0);
    EXPECT_EQ(DravikLoginContinue(L("ContinueButton")), 1);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "DravikCompany"), "DravikProjects");
    EXPECT_EQ(GetPrefINT("DravikMain", "DravikCompanyFutureShow"), 0);
    EXPECT_EQ(gReturns, 1);
    const std::string stored = Read(std::filesystem::path(GetUserDataDir()) / "pref.dat");
    EXPECT_NE(stored.find("DravikProjects"), std::string::npos) << stored;
    // The second Continue has no caller: the choice is stored all the same.
    ZrSetNonXCheckBoxWidget2(L("FutureShow"), "OnOff", 1, 0);
    EXPECT_EQ(DravikLoginContinue(L("ContinueButton")), 1);
    EXPECT_EQ(GetPrefINT("DravikMain", "DravikCompanyFutureShow"), 1);
    EXPECT_EQ(gReturns, 1);
    Reports().clear();
}

// Shown, the flag dialog preselects German only for the German language; a language button
// changes only the pictures and the selection.
TEST_F(StartupDialogs, TheFlagsFollowTheLanguageAndTheButtons)
{
    const std::string home = GetHomeDir();
    struct Case {
        const char* language;
        int32_t english;
    };
    const Case cases[] = {{"german", 0}, {"default", 1}, {"english", 1}, {"swedish", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetRsLanguage(c.language);
        DravikShowCLoginPopup();
        ASSERT_NE(C("Window"), nullptr);
        EXPECT_EQ(DravikCLoginEnglishSelected(), c.english);
        EXPECT_EQ(std::string(ZrGetPictureViewName(C("EnglishPic"))),
                  home + (c.english ? "/flags/en-on.bmp" : "/flags/en-off.bmp"));
        EXPECT_EQ(std::string(ZrGetPictureViewName(C("GermanPic"))),
                  home + (c.english ? "/flags/de-off.bmp" : "/flags/de-on.bmp"));
        ZrPopupHide(C("Window"));
    }
    SendMessageA(reinterpret_cast<HWND>(C("GermanButton")), BM_CLICK, 0, 0);
    EXPECT_EQ(DravikCLoginEnglishSelected(), 0);
    EXPECT_NE(std::string(ZrGetPictureViewName(C("GermanPic"))).find("de-on.bmp"),
              std::string::npos);
    EXPECT_NE(std::string(ZrGetPictureViewName(C("EnglishPic"))).find("en-off.bmp"),
              std::string::npos);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "ShowTolvigCabinet"), "");
    Reports().clear();
}

// Continue makes ZeroPrice the price list whatever the language, stores whether the Tolvig
// cabinets are offered, and switches the language only when it differs from the current one.
TEST_F(StartupDialogs, ContinueStoresZeroPriceTheTolvigChoiceAndTheLanguage)
{
    struct Case {
        const char* current;
        int32_t english;
        const char* tolvig;
        const char* storedLanguage;  // the "Language" preference afterwards ("" untouched)
        const char* language;        // the program's language afterwards
    };
    const Case cases[] = {{"default", 0, "FALSE", "german", "german"},
                          {"german", 1, "TRUE", "default", "default"},
                          {"german", 0, "FALSE", "", "german"},
                          {"default", 1, "TRUE", "", "default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.english);
        FreePrefs();
        DravikSetZeroPrice(0);
        SetRsLanguage(c.current);
        DravikShowCLoginPopup();
        DravikSelectCLoginLanguage(c.english);
        EXPECT_EQ(DravikCLoginContinue(C("ContinueButton")), 1);
        EXPECT_STREQ(GetPrefSTR("DravikMain", "Pricelist"), "ZeroPrice");
        EXPECT_EQ(DravikIsZeroPrice(), 1);
        EXPECT_STREQ(GetPrefSTR("DravikMain", "ShowTolvigCabinet"), c.tolvig);
        EXPECT_STREQ(GetPrefSTR("ZR", "Language"), c.storedLanguage);
        EXPECT_STREQ(GetRsLanguage(), c.language);
        ZrPopupHide(C("Window"));
    }
    Reports().clear();
}

// The flag picture's file is the installation folder and the text; a text that does not fit 259
// characters is cut there and reported.
TEST_F(StartupDialogs, AFlagPathTooLongIsCutAndReported)
{
    const std::string tail = "/" + std::string(300, 'f') + ".bmp";
    PutRs("DravikMainGermanFlagSelectPath", "default", CopyStr(tail.c_str()));
    char path[260];
    DravikFlagPicturePath("GermanFlagSelectPath", path, sizeof path);
    EXPECT_EQ(std::string(path).size(), 259u);
    EXPECT_EQ(std::string(path).substr(0, std::string(GetHomeDir()).size()), GetHomeDir());
    EXPECT_TRUE(Reported("buffer overwrite"));
    Reports().clear();
    DravikFlagPicturePath("EnglishFlagSelectPath", path, sizeof path);
    EXPECT_EQ(std::string(path), std::string(GetHomeDir()) + "/flags/en-on.bmp");
    EXPECT_TRUE(Reports().empty());
}

// At a level without the About box at start the flag dialog opens; the company chooser opens
// beside it while it is wanted, with the start-up as its caller. Other packages open nothing.
TEST_F(StartupDialogs, TheStartShowsTheFlagsAndTheChooserWhileItIsWanted)
{
    ReadFixture();
    SetTestUserLevel(3);
    PkgObject* main = NewPkg(NewPkgClass("DravikMain", nullptr));
    PutPkg("DravikMain", main);
    PkgObject* other = NewPkg(NewPkgClass("DravikQ5Shelves", nullptr));
    PutPkg("DravikQ5Shelves", other);
    struct Case {
        PkgObject* pkg;
        const char* futureShow;  // null: absent
        bool flags, chooser;
    };
    const Case cases[] = {
        {other, nullptr, false, false}, {main, nullptr, true, true}, {main, "0", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pkg == main) << (c.futureShow ? c.futureShow : "-"));
        for (ZrWidget window : {L("Window"), C("Window")})
            if (window) ZrPopupHide(window);
        CancelPopup("DravikMain", "Login");
        FreePrefs();
        if (c.futureShow) PutPrefSTR("DravikMain", "DravikCompanyFutureShow", c.futureShow);
        EXPECT_EQ(DravikStartupDialog(c.pkg), 0);
        EXPECT_EQ(C("Window") && ZrIsPopupVisible(C("Window")), c.flags);
        EXPECT_EQ(L("Window") && ZrIsPopupVisible(L("Window")), c.chooser);
        EXPECT_EQ(IsPopupCalled("DravikMain", "Login") != 0, c.chooser);
    }
    SetTestUserLevel(0);
    FreePkgInfo();
    Reports().clear();
}
