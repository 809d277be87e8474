// The PrintOut dialog built in code: every widget of it registered, filled from the print
// settings, the enabling rules of its sections and buttons, the print area falling back when the
// view holds no frame, the scale list moving into the number field, the settings read back
// with copies and scale kept in their ranges, and a list file that cannot be written told and
// kept.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/popup/printout.h"
#include "std/common/print/pdfout.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "PrintOut", name); }
bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(W(name))) != 0; }

class PrintOutDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        pkg_ = GetPkg("StdCommon");
        PutProp(pkg_, &cCurPkgSym::drawing, 1);
        PutProp(pkg_, &cCurPkgSym::materialList, 1);
        PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
        PutProp(pkg_, &cCurPkgSym::scale, 75);
        PutProp(pkg_, &StdCommonProp::drwCopies, 2);
        PutProp(pkg_, &StdCommonProp::listCopies, 3);
        PutStrProp(pkg_, &StdCommonProp::printArea, "All");
        PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Ann");
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "PrintOut", "Window");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        FilesTest::TearDown();
    }
    void Click(const char* box)
    {
        ZrSetNonXCheckBoxWidget2(W(box), "OnOff", !ZrGetNonXCheckBoxWidget(W(box), "OnOff"), 1);
    }
    HWND main_ = nullptr;
    PkgObject* pkg_ = nullptr;
};

TEST_F(PrintOutDialog, EveryWidgetFilledAndEnabledByItsRules)
{
    OpenPrintOutDialog();
    for (const char* name : {"Window",
                             "Control",
                             "DrawContainer",
                             "DrwCheckBox",
                             "DrwAreaExlCheckBox",
                             "DrwBrowseForLogotypeCheckBox",
                             "DrwLogoTypeFileTF",
                             "DrwBrowseForLogotypeButton",
                             "DrwScaleMSG",
                             "DrwScaleSetting",
                             "DrwScaleNF",
                             "DrwCopiesMSG",
                             "DrwCopiesNF",
                             "DrwPrinterText",
                             "DrwPrinterSetup",
                             "DrawnByMSG",
                             "DrawnByTF",
                             "ListContainer",
                             "ListCheckBox",
                             "EditButton",
                             "BrowseButton",
                             "QuotationCheckBox",
                             "QuotationButton",
                             "TotalPriceCheckBox",
                             "BrowseForLogotypeCheckBox",
                             "LogoTypeFileTF",
                             "BrowseForLogotypeButton",
                             "ListCopiesMSG",
                             "ListCopiesNF",
                             "ListPrinterText",
                             "ListPrinterSetup",
                             "PutTogetherByMSG",
                             "PutTogetherByTF",
                             "CalcButton",
                             "PreviewButton",
                             "PDFButton",
                             "PrintOutButton",
                             "CancelButton"})
        EXPECT_NE(W(name), nullptr) << name;
    // A scale of no list item selects "..." and shows itself.
    EXPECT_STREQ(ZrGetSettingSelectLabel(W("DrwScaleSetting")), "...");
    EXPECT_EQ(ZrNumericFieldInput(W("DrwScaleNF")), 75);
    EXPECT_EQ(ZrNumericFieldInput(W("DrwCopiesNF")), 2);
    EXPECT_STREQ(ZrTextFieldInput(W("DrawnByTF")), "Ann");
    // No frame in the view: "All" falls back to the drawing area.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(pkg_, &StdCommonProp::printArea)),
                 "DrawArea");
    EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(W("DrwAreaExlCheckBox"), "DrawArea"));
    EXPECT_TRUE(Enabled("DrwScaleNF"));
    // The quotation off: its total-price box follows it; the list keeps its printer.
    EXPECT_FALSE(Enabled("TotalPriceCheckBox"));
    EXPECT_TRUE(Enabled("ListPrinterSetup"));
    // Saving the list as text follows the list.
    EXPECT_TRUE(Enabled("BrowseButton"));
    // Nothing chosen: no print, PDF or preview.
    Click("DrwCheckBox");
    EXPECT_FALSE(Enabled("DrwCopiesNF"));
    EXPECT_TRUE(Enabled("PrintOutButton"));
    Click("ListCheckBox");
    EXPECT_FALSE(Enabled("ListPrinterSetup"));
    EXPECT_FALSE(Enabled("BrowseButton"));
    for (const char* button : {"PrintOutButton", "PDFButton", "PreviewButton"})
        EXPECT_FALSE(Enabled(button)) << button;
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

int32_t PrintQuotationNowhere(PkgObject*, PixWindowRec*) { return 1; }

// The quotation information is offered only while its printout is registered: before, its box
// is greyed and shows off, and the setting a drawing carries is kept; after, the box governs the
// total price, the quotation editor's button and the action buttons. The list layout's button
// follows the list; the calculation sheet's is always there.
TEST_F(PrintOutDialog, QuotationPartFollowsItsPrintout)
{
    InitPkg("StdCommon");
    const QuotationPrintoutFn registered = GetQuotationPrintout();
    ASSERT_NE(registered, nullptr);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 1);
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    struct Case {
        QuotationPrintoutFn printout;
        bool offered;
    };
    for (const Case& c : {Case {nullptr, false}, Case {&PrintQuotationNowhere, true}}) {
        SetQuotationPrintout(c.printout);
        OpenPrintOutDialog();
        EXPECT_EQ(Enabled("QuotationCheckBox"), c.offered);
        EXPECT_EQ(ZrGetNonXCheckBoxWidget(W("QuotationCheckBox"), "OnOff") != 0, c.offered);
        EXPECT_EQ(Enabled("TotalPriceCheckBox"), c.offered);
        EXPECT_EQ(Enabled("ListPrinterSetup"), c.offered);
        for (const char* button : {"PrintOutButton", "PDFButton", "PreviewButton"})
            EXPECT_EQ(Enabled(button), c.offered) << button;
        EXPECT_FALSE(Enabled("EditButton"));
        EXPECT_EQ(Enabled("QuotationButton"), c.offered);
        EXPECT_TRUE(Enabled("CalcButton"));
        ReadPrintOutDialog(pkg_);
        EXPECT_EQ(GetPropOrNil(pkg_, &StdCommonProp::quotationInfo), 1);
        if (c.offered) {
            Click("QuotationCheckBox");
            EXPECT_FALSE(Enabled("TotalPriceCheckBox"));
            EXPECT_FALSE(Enabled("QuotationButton"));
            EXPECT_FALSE(Enabled("PDFButton"));
            Click("ListCheckBox");
            EXPECT_TRUE(Enabled("EditButton"));
            ReadPrintOutDialog(pkg_);
            EXPECT_EQ(GetPropOrNil(pkg_, &StdCommonProp::quotationInfo), 0);
        }
        ZrPopupHide(W("Window"));
    }
    SetQuotationPrintout(registered);
}

TEST_F(PrintOutDialog, ScaleListAndTheNumbersReadBack)
{
    OpenPrintOutDialog();
    ZrSelectSettingStr(W("DrwScaleSetting"), "0");
    EXPECT_STREQ(ZrGetTextFieldText(W("DrwScaleNF")), "0");
    EXPECT_FALSE(Enabled("DrwScaleNF"));
    ZrSelectSettingStr(W("DrwScaleSetting"), "...");
    EXPECT_STREQ(ZrGetTextFieldText(W("DrwScaleNF")), "50");
    EXPECT_TRUE(Enabled("DrwScaleNF"));
    struct Case {
        const char *scale, *copies;
        int32_t readScale, readCopies;
    };
    const Case cases[] = {{"35", "7", 35, 7}, {"5000", "99", 1000, 50}, {"0", "0", 0, 1}};
    for (const Case& c : cases) {
        ZrSetTextFieldInput(W("DrwScaleNF"), c.scale);
        ZrSetTextFieldInput(W("DrwCopiesNF"), c.copies);
        ZrSetTextFieldInput(W("ListCopiesNF"), c.copies);
        ReadPrintOutDialog(pkg_);
        EXPECT_EQ(GetPropOrNil(pkg_, &cCurPkgSym::scale), c.readScale) << c.scale;
        EXPECT_EQ(GetPropOrNil(pkg_, &StdCommonProp::drwCopies), c.readCopies) << c.copies;
        EXPECT_EQ(GetPropOrNil(pkg_, &StdCommonProp::listCopies), c.readCopies) << c.copies;
    }
    // A logo that cannot be read is kept as no logo.
    ZrSetTextFieldInput(W("LogoTypeFileTF"), "Z:\\no\\such\\logo.bmp");
    ReadPrintOutDialog(pkg_);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(pkg_, &StdCommonProp::logotypeFile)),
                 "");
}

}  // namespace
