// The quotation dialog and the material list editor: the quotation's fields filled from the
// record, Clear with Cancel and with Apply, the lines of the multi-line fields and what a new
// drawing shows after OK; the list editor's first start (category, description and quantity),
// Apply then Cancel, every box off, and its columns lined up.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "std/common/popup/editpopup.h"
#include "std/common/popup/quotation.h"
#include "std/common/popup/quotationpopup.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Runs the quotation dialog and the material list editor on the package loaded from a temporary
// copy of its shipped files. A test puts a record or settings in place, shows the popup, runs its
// callback when the contents matter, then sets widgets and presses buttons. Data goes from the
// record to the fields on showing, and back to the record and the preferences on Apply or OK.
// Clear touches only the fields, and Cancel leaves the record as it was. Q and E find a widget of
// the first and the second dialog by name.
ZrWidget Q(const char* name) { return ZrGetWidgetExact("StdCommon", "QuotationPopup", name); }
ZrWidget E(const char* name) { return ZrGetWidgetExact("StdCommon", "EditPopup", name); }

// A null text becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string Field(const char* name)
{
    const char* text = ZrTextFieldInput(Q(name));
    return text ? text : "";
}

class CalcDialogs : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // If the copy fails, set-up ends here and the test body is skipped, but TearDown still
        // runs; main_ and pkg_ are then null.
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        // A plain window stands in for the program's main window and is entered under its widget
        // name. It has no WS_VISIBLE, so it does not appear on screen.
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
        // Fetched only after LoadPkg, since the settings are read from and put on this package
        // object.
        pkg_ = GetPkg("StdCommon");
    }
    void TearDown() override
    {
        // The window is looked up before its entry is removed, as the name is the only way to it.
        // With the entry gone, the next test cannot find a destroyed window under the same name.
        for (const char* popup : {"QuotationPopup", "EditPopup"}) {
            if (ZrWidget window = ZrGetWidgetExact("StdCommon", popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
            ZrRemoveWidget("StdCommon", popup, "Window");
        }
        // The quotation record lives outside the fixture, so it is cleared here to keep one test's
        // customer out of the next.
        PutQuotationInfo(nullptr);
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        FilesTest::TearDown();
    }
    // Takes Q or E as a function, so one helper serves both dialogs. The assertion stops a null
    // button from being pressed, but it returns from this helper only and the test goes on.
    void Press(ZrWidget (*widget)(const char*), const char* button)
    {
        ASSERT_NE(widget(button), nullptr) << button;
        ZrButtonCommand(widget(button));
    }
    // Reads the property anew at each call, so a test does not hold on to a pointer from before an
    // Apply or OK. The result is null when no settings were put on the package.
    const MaterialListSettings* Settings()
    {
        return reinterpret_cast<const MaterialListSettings*>(
            GetPropOrNil(pkg_, &StdCommonProp::MaterialListSettings));
    }
    // Puts the settings that the preferences describe on the package, as the editor tests need
    // before they show the popup. The settings read here belong to this method, which deletes them
    // after setting the property.
    void UseSettingsOfPrefs()
    {
        MaterialListSettings* settings = ReadMaterialListSettingsPrefs();
        PutStructProp(pkg_, &StdCommonProp::MaterialListSettings,
                      reinterpret_cast<intptr_t>(settings));
        DeleteMaterialListSettings(settings);
    }
    HWND main_ = nullptr;
    PkgObject* pkg_ = nullptr;
};

TEST_F(CalcDialogs, TheQuotationFilledClearedAndApplied)
{
    QuotationInfo q;
    q.customerInfoLabel = "Customer";
    // An empty line, brackets and a backslash are in the address to show that they pass through
    // the field unchanged.
    q.customerAddress = {"Anna Lindqvist", "", "Town (North) \\ 3"};
    q.deliveryTime = "4 weeks";
    q.title = "Storage wall";
    q.number = "Q-17";
    PutQuotationInfo(&q);
    ShowQuotationPopup();
    RunPopupCallback("StdCommon", "QuotationPopup");
    // The lookup is by exact name, so renaming a widget in the dialog's resources fails here with
    // that name in the message.
    for (const char* name : {"Window",
                             "Control",
                             "QuotationCustomContainer",
                             "QuotationTermsContainer",
                             "QuotationMessageContainer",
                             "CustomerInfoTextTF",
                             "CustomerInfoMTF",
                             "CustomerAddressTextTF",
                             "CustomerAddressMTF",
                             "CustomerDeliveryAddressTextTF",
                             "CustomerDeliveryAddressMTF",
                             "TitleTF",
                             "QuotationNrTF",
                             "DeliveryTimeTF",
                             "DeliveryTermsTF",
                             "PaymentTermsTF",
                             "ValidityTermsTF",
                             "IntroMessTextTF",
                             "IntroMessMTF",
                             "MessageTextTF",
                             "MessageTextMTF",
                             "FinishingTextTF",
                             "FinishMessMTF",
                             "ClearButton",
                             "OKButton",
                             "CancelButton",
                             "ApplyButton"})
        EXPECT_NE(Q(name), nullptr) << name;
    EXPECT_EQ(Field("TitleTF"), "Storage wall");
    EXPECT_EQ(Field("DeliveryTimeTF"), "4 weeks");
    // Each line ends in CR LF in the field, the last one too, so three lines give three line ends
    // and the empty one shows as two in a row.
    EXPECT_EQ(Field("CustomerAddressMTF"), "Anna Lindqvist\r\n\r\nTown (North) \\ 3\r\n");
    // The three containers side by side, the buttons under the first and the last.
    EXPECT_GT(ZrGetWidgetX(Q("QuotationTermsContainer")),
              ZrGetWidgetRight(Q("QuotationCustomContainer")));
    EXPECT_GT(ZrGetWidgetX(Q("QuotationMessageContainer")),
              ZrGetWidgetRight(Q("QuotationTermsContainer")));
    EXPECT_EQ(ZrGetWidgetRight(Q("ApplyButton")), ZrGetWidgetRight(Q("QuotationMessageContainer")));
    EXPECT_EQ(ZrGetWidgetX(Q("ClearButton")), ZrGetWidgetX(Q("QuotationCustomContainer")));

    // Clear and Cancel: the record as it was.
    Press(&Q, "ClearButton");
    EXPECT_EQ(Field("TitleTF"), GetRs("StdCommon", "PSSTitleQuotation"));
    EXPECT_EQ(Field("CustomerDeliveryAddressTextTF"),
              GetRs("StdCommon", "CustomerDerliveryAddressLabel"));
    EXPECT_EQ(Field("CustomerAddressMTF"), "");
    // The fields are blank by now, so the checks on the record below show that Clear had not
    // written through to it.
    Press(&Q, "CancelButton");
    ASSERT_NE(GetQuotationInfo(), nullptr);
    EXPECT_EQ(GetQuotationInfo()->title, "Storage wall");
    EXPECT_EQ(GetQuotationInfo()->customerAddress, q.customerAddress);

    // Typed lines, then Apply: the record and the preferences.
    ShowQuotationPopup();
    RunPopupCallback("StdCommon", "QuotationPopup");
    ZrSetTextFieldInput(Q("IntroMessMTF"), "Dear Ms Lindqvist,\r\n\r\nthanks (again).");
    Press(&Q, "ApplyButton");
    // Typed without a line end after the last line, the text still gives three entries, the middle
    // one empty.
    EXPECT_EQ(GetQuotationInfo()->introText,
              (std::vector<std::string> {"Dear Ms Lindqvist,", "", "thanks (again)."}));
    // The address was not edited but went through the field and back. Its closing CR LF must not
    // add a fourth, empty line.
    EXPECT_EQ(GetQuotationInfo()->customerAddress, q.customerAddress);
    // The preference joins the lines with a bare LF after each, unlike the CR LF of the field.
    EXPECT_STREQ(GetPrefSTR("StdCommon", "QuotIntroText"),
                 "Dear Ms Lindqvist,\n\nthanks (again).\n");

    // Clear and Apply: the default labels and empty texts.
    Press(&Q, "ClearButton");
    Press(&Q, "ApplyButton");
    const QuotationInfo* cleared = GetQuotationInfo();
    EXPECT_EQ(cleared->title, GetRs("StdCommon", "PSSTitleQuotation"));
    EXPECT_EQ(cleared->introLabel, GetRs("StdCommon", "IntroMessLabel"));
    // A blank field gives no lines at all, not a single empty one.
    EXPECT_TRUE(cleared->customerAddress.empty());
    EXPECT_TRUE(cleared->introText.empty());
    EXPECT_EQ(cleared->number, "");
}

// After OK a new drawing shows the labels, terms and free texts of that OK and no customer.
TEST_F(CalcDialogs, ANewDrawingShowsThePreferencesOfTheLastOk)
{
    // Starts from a reset record, so the fields hold nothing from elsewhere when the test types
    // into them.
    ResetQuotationInfo();
    ShowQuotationPopup();
    RunPopupCallback("StdCommon", "QuotationPopup");
    ZrSetTextFieldInput(Q("CustomerAddressMTF"), "Anna Lindqvist\r\nTown");
    ZrSetTextFieldInput(Q("QuotationNrTF"), "Q-18");
    ZrSetTextFieldInput(Q("PaymentTermsTF"), "30 days net");
    ZrSetTextFieldInput(Q("FinishMessMTF"), "Kind regards,\r\nNordhaus");
    ZrSetTextFieldInput(Q("MessageTextTF"), "Note");
    Press(&Q, "OKButton");
    EXPECT_FALSE(ZrIsPopupVisible(Q("Window")));
    // Plays the part of a new drawing: the record is reset while the preferences stored by OK
    // remain. What the fields show next can come only from those preferences.
    ResetQuotationInfo();
    ShowQuotationPopup();
    RunPopupCallback("StdCommon", "QuotationPopup");
    EXPECT_EQ(Field("PaymentTermsTF"), "30 days net");
    EXPECT_EQ(Field("FinishMessMTF"), "Kind regards,\r\nNordhaus\r\n");
    EXPECT_EQ(Field("MessageTextTF"), "Note");
    // The address and the number belong to one quotation, so they are blank again although the
    // same OK took them.
    EXPECT_EQ(Field("CustomerAddressMTF"), "");
    EXPECT_EQ(Field("QuotationNrTF"), "");
}

TEST_F(CalcDialogs, TheListEditorFromItsFirstStart)
{
    UseSettingsOfPrefs();
    for (const char* stored : {"MtrListCategory", "MtrListDescription", "MtrListQuantity"})
        EXPECT_EQ(GetPrefINT("StdCommon", stored), 1) << stored;
    // Supplier has no stored entry at this point, unlike the three above, and its box must come up
    // unchecked.
    EXPECT_FALSE(HasPref("StdCommon", "MtrListSupplier"));
    ShowEditPopup();
    RunPopupCallback("StdCommon", "EditPopup");
    struct Box {
        const char *group, *item;
        bool checked;
    };
    // Listed in the order of the shown array, so a row's position is its index there: category is
    // 1, price 7 and vat 13.
    const Box boxes[] = {{"SupplierCheckBox", "supplier", false},
                         {"CategoryCheckBox", "category", true},
                         {"ReferenceCheckBox", "reference", false},
                         {"DescriptionCheckBox", "description", true},
                         {"QuantityCheckBox", "quantity", true},
                         {"AtPriceCheckBox", "atprice", false},
                         {"DiscountCheckBox", "discount", false},
                         {"PriceCheckBox", "price", false},
                         {"TotPriceCheckBox", "totprice", false},
                         {"TotDiscountCheckBox", "totdiscount", false},
                         {"InstallationCheckBox", "installation", false},
                         {"DeliveryCheckBox", "delivery", false},
                         {"PriceExclCheckBox", "priceexcl", false},
                         {"VatCheckBox", "vat", false},
                         {"EndPriceCheckBox", "endprice", false}};
    for (const Box& b : boxes) {
        ASSERT_NE(E(b.group), nullptr) << b.group;
        EXPECT_EQ(ZrIsCheckBoxWidgetSelected2(E(b.group), b.item) != 0, b.checked) << b.group;
    }
    // Apply then Cancel: the applied choice stays in the drawing and the preferences.
    ZrSetNonXCheckBoxWidget(E("PriceCheckBox"), "price", 1);
    ZrSetNonXCheckBoxWidget(E("CategoryCheckBox"), "category", 0);
    Press(&E, "ApplyButton");
    // Set after Apply, so Cancel has to drop it while price and category keep what Apply stored.
    ZrSetNonXCheckBoxWidget(E("VatCheckBox"), "vat", 1);
    Press(&E, "CancelButton");
    EXPECT_EQ(Settings()->shown[7], 1);
    EXPECT_EQ(Settings()->shown[1], 0);
    EXPECT_EQ(Settings()->shown[13], 0);
    EXPECT_EQ(GetPrefINT("StdCommon", "MtrListPrice"), 1);
    EXPECT_EQ(GetPrefINT("StdCommon", "MtrListCategory"), 0);
    EXPECT_EQ(GetPrefINT("StdCommon", "MtrListVat"), 0);
    // Every box off: fifteen zeros, stored as such.
    ShowEditPopup();
    RunPopupCallback("StdCommon", "EditPopup");
    for (const Box& b : boxes) ZrSetNonXCheckBoxWidget(E(b.group), b.item, 0);
    Press(&E, "OkButton");
    for (int32_t i = 0; i < kMaterialListColumns; i++) {
        EXPECT_EQ(Settings()->shown[i], 0) << i;
        EXPECT_EQ(GetPrefINT("StdCommon", GetMaterialListPrefName(i)), 0) << i;
        // HasPref tells a stored zero from a missing entry, such as supplier had at the start.
        EXPECT_TRUE(HasPref("StdCommon", GetMaterialListPrefName(i))) << i;
    }
}

// The second and third columns of each container line up right of the widest box before them.
TEST_F(CalcDialogs, TheListEditorsColumnsLineUp)
{
    UseSettingsOfPrefs();
    // The callback is not run here, since only positions and widths are read and not the state of
    // the boxes.
    ShowEditPopup();
    const std::vector<std::vector<const char*>> columns = {
        {"SupplierCheckBox", "ReferenceCheckBox", "AtPriceCheckBox"},
        {"DiscountCheckBox", "PriceCheckBox"},
        {"DeliveryCheckBox", "PriceExclCheckBox", "VatCheckBox"}};
    // Row c holds the boxes that column c has to clear. The second row names boxes of the first
    // column tested, so that column is checked as a result and then used as a bound.
    const std::vector<std::vector<const char*>> before = {
        {"CategoryCheckBox", "DescriptionCheckBox", "QuantityCheckBox"},
        {"SupplierCheckBox", "ReferenceCheckBox"},
        {"TotPriceCheckBox", "TotDiscountCheckBox", "InstallationCheckBox"}};
    for (size_t c = 0; c < columns.size(); c++) {
        int widest = 0;
        for (const char* name : before[c]) widest = std::max(widest, ZrGetWidgetRight(E(name)));
        const int x = ZrGetWidgetX(E(columns[c][0]));
        // The gap is 6 pixels. With right edges at 90, 120 and 100, the widest is 120 and the
        // column has to start at 126.
        EXPECT_EQ(x, widest + 6) << columns[c][0];
        for (const char* name : columns[c]) EXPECT_EQ(ZrGetWidgetX(E(name)), x) << name;
    }
    // Both containers have to come out equally wide whatever their boxes need, and the last button
    // ends flush with them.
    EXPECT_EQ(ZrGetWidgetWidth(E("ListContainer")), ZrGetWidgetWidth(E("TotalContainer")));
    EXPECT_EQ(ZrGetWidgetRight(E("ApplyButton")), ZrGetWidgetRight(E("TotalContainer")));
}

}  // namespace
