// The product preferences dialog built from its shipped layout script: the rows each user level
// gets, what a show fills in, what OK stores (text heights, the logo, the company, the 3D setting
// and its material reset), that Cancel and a new show discard edits, and the logo browse.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/prefdlg.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidget("DravikMain", "Pref", name); }

int32_t gAllowed = 0;  // bit 0: kind 1 (3D), bit 1: kind 256 (logo)
int gResets = 0;

int32_t Allowed(int32_t kind)
{
    if (kind == 1) return gAllowed & 1;
    if (kind == 256) return (gAllowed >> 1) & 1;
    return 0;
}

std::string gChosen;
char* ChooseLogo(char* path, ZrWidget, const strpseq*, int* index, const char*, FileDialogHook*)
{
    if (gChosen.empty()) return nullptr;
    std::snprintf(path, kFileDialogPathSize, "%s", gChosen.c_str());
    *index = 1;
    return path;
}

}  // namespace

class PrefDialog : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        std::filesystem::create_directories(ResFolder() / "popup");
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/main/popup/pref.res",
                                   ResFolder() / "popup" / "pref.res");
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        SetAutoTestRunning(1);
        DravikRegisterSymbols();
        klass_ = NewPkgClass("DravikMain", nullptr);
        DravikInitPrintDefaults(klass_);
        pkg_ = NewPkg(klass_);
        PutPkg("DravikMain", pkg_);
        FreeConfigTables();
        ASSERT_EQ(ReadConfigAt(ZR_DRAVIK_DATA "/companies/config.dat"), 1);
        gAllowed = 0;
        gResets = 0;
        gChosen.clear();
        SetPrefDialogLevelCheck(&Allowed);
        SetPrefMaterialReset([] { ++gResets; });
        PlatformDialogs dialogs {};
        dialogs.chooseOpenFile = &ChooseLogo;
        SetPlatformDialogs(&dialogs);
    }
    void TearDown() override
    {
        Close();
        SetPlatformDialogs(nullptr);
        SetPrefDialogLevelCheck(nullptr);
        SetPrefMaterialReset(nullptr);
        FreeReloadPopups();
        FreeConfigTables();
        FreePkgInfo();
        SetAutoTestRunning(0);
        FreePrefs();
        PriceListTest::TearDown();
    }
    void Close()
    {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("DravikMain", "Pref", "Window");
    }
    int32_t Prop(EnumSym symbol) { return static_cast<int32_t>(GetPropOrNil(pkg_, symbol)); }
    std::string Logo()
    {
        const auto* text =
            reinterpret_cast<const char*>(GetPropOrNil(pkg_, &DravikProp::otherLogo));
        return text ? text : "";
    }
    PkgClass* klass_ = nullptr;
    PkgObject* pkg_ = nullptr;
};

// The browse button and the editable logo only where kind 256 is allowed, the 3D row only where
// kind 1 is; the rest at every level.
TEST_F(PrefDialog, TheRowsFollowTheUserLevel)
{
    struct Case {
        int32_t allowed;
        bool browse;
        bool setting;
    };
    const Case cases[] = {{0, false, false}, {1, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        Close();
        gAllowed = c.allowed;
        DravikShowPrefPopup();
        ASSERT_NE(W("Window"), nullptr);
        for (const char* name : {"LogoMSG", "DIBFileNameTF", "TextHeightList", "DrawingLabel",
                                 "TextHeightNF", "MaterialListLabel", "ListTextHeightNF",
                                 "CompanyMSG", "CompanyDropDown", "OkButton", "CancelButton"})
            EXPECT_NE(W(name), nullptr) << name;
        EXPECT_EQ(W("DIBFileBrowseButton") != nullptr, c.browse);
        EXPECT_EQ(W("3DSettingsCheckBox") != nullptr, c.setting);
        EXPECT_EQ(ZrIsTextFieldReadOnly(W("DIBFileNameTF")) != 0, !c.browse);
        // The labels end at one edge, the fields start two pixels after it; OK left of Cancel.
        EXPECT_EQ(ZrGetWidgetRight(W("DrawingLabel")), ZrGetWidgetRight(W("MaterialListLabel")));
        EXPECT_EQ(ZrGetWidgetX(W("TextHeightNF")), ZrGetWidgetRight(W("DrawingLabel")) + 2);
        EXPECT_EQ(ZrGetWidgetRight(W("OkButton")) + 6, ZrGetWidgetX(W("CancelButton")));
    }
}

// A show fills the fields from the package and the preferences; edits left with Cancel are gone
// at the next show.
TEST_F(PrefDialog, EachShowFillsTheDialogAfresh)
{
    gAllowed = 3;
    PutStrProp(pkg_, &DravikProp::otherLogo, "$ZR_HOME/logos/firm.bmp");
    PutPrefSTR("DravikMain", "DravikCompany", "DravikTrade");
    PutPrefSTR("DravikMain", "3DSetting", "Quality");
    DravikShowPrefPopup();
    EXPECT_EQ(std::string(ZrTextFieldInput(W("DIBFileNameTF"))),
              std::string(GetHomeDir()) + "/logos/firm.bmp");
    EXPECT_EQ(ZrNumericFieldInput(W("TextHeightNF")), 12);
    EXPECT_EQ(ZrNumericFieldInput(W("ListTextHeightNF")), 14);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("CompanyDropDown")), "DravikTrade");
    EXPECT_TRUE(ZrGetNonXCheckBoxWidget(W("3DSettingsCheckBox"), "Quality"));
    EXPECT_FALSE(ZrGetNonXCheckBoxWidget(W("3DSettingsCheckBox"), "Speed"));
    ZrSetNumericFieldInput(W("TextHeightNF"), 20);
    ZrSetTextFieldInput(W("DIBFileNameTF"), "C:/elsewhere.bmp");
    // Cancel stores nothing; the next show refills.
    ZrPopupHide(W("Window"));
    EXPECT_EQ(Prop(&DravikProp::textHeight), 12);
    DravikShowPrefPopup();
    EXPECT_EQ(ZrNumericFieldInput(W("TextHeightNF")), 12);
    EXPECT_EQ(std::string(ZrTextFieldInput(W("DIBFileNameTF"))),
              std::string(GetHomeDir()) + "/logos/firm.bmp");
    // A stored setting that names no item leaves both unchecked.
    PutPrefSTR("DravikMain", "3DSetting", "Draft");
    ZrPopupHide(W("Window"));
    DravikShowPrefPopup();
    EXPECT_FALSE(ZrGetNonXCheckBoxWidget(W("3DSettingsCheckBox"), "Quality"));
    EXPECT_FALSE(ZrGetNonXCheckBoxWidget(W("3DSettingsCheckBox"), "Speed"));
}

// OK stores the shown logo at any level, the heights (a value over 24 as 24), the company, and a
// changed 3D setting with one emptying of the shared materials; the same setting again empties
// nothing.
TEST_F(PrefDialog, OkStoresTheValuesAndResetsTheMaterialsOnlyForANewSetting)
{
    struct Case {
        int32_t allowed;
        int32_t height, listHeight;
        const char* company;
        const char* check;  // the 3D item checked, null: none
        int32_t storedHeight, storedListHeight;
        const char* storedSetting;
        int resets;
    };
    const Case cases[] = {
        {1, 16, 10, "DravikRetail", "Quality", 16, 10, "Quality", 1},
        {1, 16, 10, "DravikRetail", "Quality", 16, 10, "Quality", 0},
        {1, 30, 99, "Dravik", "Speed", 24, 24, "Speed", 1},
        {0, 8, 12, "DravikProjects", nullptr, 8, 12, "Speed", 0},
    };
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << (c.check ? c.check : "-"));
        Close();
        gAllowed = c.allowed;
        gResets = 0;
        DravikShowPrefPopup();
        ZrSetTextFieldInput(W("TextHeightNF"), std::to_string(c.height).c_str());
        ZrSetTextFieldInput(W("ListTextHeightNF"), std::to_string(c.listHeight).c_str());
        ZrSelectDropDownListBoxStr2(W("CompanyDropDown"), c.company);
        if (c.check) {
            ZrSetNonXCheckBoxWidget2(W("3DSettingsCheckBox"), "Speed", 0, 0);
            ZrSetNonXCheckBoxWidget2(W("3DSettingsCheckBox"), c.check, 1, 0);
        }
        EXPECT_EQ(DravikPrefOk(W("OkButton")), 1);
        EXPECT_EQ(Prop(&DravikProp::textHeight), c.storedHeight);
        EXPECT_EQ(Prop(&DravikProp::listTextHeight), c.storedListHeight);
        EXPECT_STREQ(GetPrefSTR("DravikMain", "DravikCompany"), c.company);
        EXPECT_STREQ(GetPrefSTR("DravikMain", "3DSetting"), c.storedSetting);
        EXPECT_EQ(gResets, c.resets);
    }
    // The read-only logo at the default level is stored as shown, as the logo and "DIBpath".
    EXPECT_EQ(Logo(), ZrTextFieldInput(W("DIBFileNameTF")));
    EXPECT_STREQ(GetPrefSTR("DravikMain", "DIBpath"), ZrTextFieldInput(W("DIBFileNameTF")));
    const std::string stored = Read(std::filesystem::path(GetUserDataDir()) / "pref.dat");
    EXPECT_NE(stored.find("DravikProjects"), std::string::npos) << stored;
}

// A browse stores its choice as "DIBpath" at once and shows it; the logo changes only at OK. A
// cancelled browse changes nothing.
TEST_F(PrefDialog, BrowseStoresThePathAtOnceAndTheLogoAtOk)
{
    gAllowed = 2;
    PutStrProp(pkg_, &DravikProp::otherLogo, "C:/old.bmp");
    PutPrefSTR("DravikMain", "DIBpath", "C:/old.bmp");
    DravikShowPrefPopup();
    EXPECT_EQ(DravikBrowseLogo(W("DIBFileBrowseButton")), 0);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "DIBpath"), "C:/old.bmp");
    gChosen = "C:/logos/dravik.bmp";
    EXPECT_EQ(DravikBrowseLogo(W("DIBFileBrowseButton")), 0);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "DIBpath"), "C:/logos/dravik.bmp");
    EXPECT_EQ(GetPrefINT("DravikMain", "DIBFilterInx"), 1);
    EXPECT_STREQ(ZrTextFieldInput(W("DIBFileNameTF")), "C:/logos/dravik.bmp");
    EXPECT_EQ(Logo(), "C:/old.bmp");
    EXPECT_EQ(DravikPrefOk(W("OkButton")), 1);
    EXPECT_EQ(Logo(), "C:/logos/dravik.bmp");
}
