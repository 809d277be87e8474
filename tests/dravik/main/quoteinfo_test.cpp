// The quotation information dialog built from its shipped layout script: each showing fills the
// fields from the head records and drops what was typed; Execute stores the records, the
// salesman's and company's preferences and the print language; the language list acts on the
// print language at once; the rows line up as laid out.
#include "dravik/main/quoteinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/quotation.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/core/ui/curdrawing.h"
#include "tests/dravik/main/headdialog_fixture.h"

namespace {

// Every field with the record text it shows, in the records' order.
struct Field {
    const char* name;
    int32_t kind;  // 0 customer, 1 conditions, 2 company, 3 salesman name, 4 salesman phone
    int32_t index;
};
const Field kFields[] = {
    {"CustomerNameTF", 0, kCustomerName},
    {"CustomerAddressTF", 0, kCustomerAddress},
    {"CustomerAreaCodeTF", 0, kCustomerAreaCode},
    {"CustomerDeliveryNameTF", 0, kCustomerDeliveryName},
    {"CustomerDeliveryAddressTF", 0, kCustomerDeliveryAddress},
    {"CustomerDeliveryAreaCodeTF", 0, kCustomerDeliveryAreaCode},
    {"CustomerContactPersonTF", 0, kCustomerContact},
    {"CustomerReferencePhoneTF", 0, kCustomerPhone},
    {"DeliveryTimeTF", 1, kDeliveryTime},
    {"DeliveryConditionsTF", 1, kDeliveryCondition},
    {"PaymentConditionsTF", 1, kPaymentCondition},
    {"PreText1TF", 1, kFreeText1},
    {"PreText2TF", 1, kFreeText2},
    {"PreText3TF", 1, kFreeText3},
    {"CompanyNameTF", 2, kCompanyName},
    {"CompanyAddressTF", 2, kCompanyAddress},
    {"CompanyAreaCodeTF", 2, kCompanyAreaCode},
    {"CompanyPhoneTF", 2, kCompanyPhone},
    {"CompanyFaxTF", 2, kCompanyFax},
    {"CompanyMailTF", 2, kCompanyMail},
    {"CompanyWWWTF", 2, kCompanyWWW},
    {"SalesmanTF", 3, 0},
    {"SalesmanPhoneTF", 4, 0},
};

std::string Record(const Field& f)
{
    switch (f.kind) {
    case 0:
        return DravikGetQuotationCustomer().text[f.index];
    case 1:
        return DravikGetQuotationConditions().text[f.index];
    case 2:
        return DravikGetQuotationCompany().text[f.index];
    case 3:
        return DravikGetQuotationSalesman().name;
    default:
        return DravikGetQuotationSalesman().phone;
    }
}

// A text of its own for each field: "<field name> text".
std::string Own(const Field& f) { return std::string(f.name) + " text"; }

class QuotationInfoDialog : public HeadDialogTest {
protected:
    void Open()
    {
        DravikOpenQuotationInfo();
        ASSERT_NE(Info("Window"), nullptr);
    }
    // The right edge of a widget in the control's coordinates.
    static int RightInControl(ZrWidget w)
    {
        return ZrGetWidgetRight(w) + ZrGetWidgetX(ZrGetParentWidget(w));
    }
    static std::vector<std::string> Items()
    {
        std::vector<std::string> names;
        for (int i = 0; i < ZrGetComboBoxCount(Info("LanguageList")); ++i)
            names.push_back(ZrGetDropDownListBoxFromIndex2(Info("LanguageList"), i));
        return names;
    }
};

TEST_F(QuotationInfoDialog, ExecuteStoresEveryFieldInItsRecordAndTheirPreferences)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const Field& f : kFields) {
        ASSERT_NE(Info(f.name), nullptr) << f.name;
        Type(Info(f.name), Own(f).c_str());
    }
    EXPECT_EQ(DravikExecuteQuotationInfo(Info("ExecuteButton")), 1);
    for (const Field& f : kFields) EXPECT_EQ(Record(f), Own(f)) << f.name;
    EXPECT_STREQ(GetPrefSTR("DravikMain", "Salesman"), "SalesmanTF text");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "SalesmanPhone"), "SalesmanPhoneTF text");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "CompanyFaxNumber"), "CompanyFaxTF text");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "CompanyEMail"), "CompanyMailTF text");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "PrintLanguage"), "swedish");
    // Shown again, the fields hold the records.
    ZrPopupHide(Info("Window"));
    ZrPopupShow(Info("Window"));
    for (const Field& f : kFields) EXPECT_EQ(Text(Info(f.name)), Own(f)) << f.name;
}

// The customer and the conditions are saved with the drawing: Execute that changes them leaves
// the drawing changed (so that opening another or closing asks first); one that keeps them, or
// changes only the salesman and the company (preferences), does not.
TEST_F(QuotationInfoDialog, ExecuteThatChangesTheCustomerOrConditionsChangesTheDrawing)
{
    ASSERT_TRUE(GetCurDrawing());
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        const char* field;
        const char* text;
        bool changes;
    } cases[] = {
        {"CustomerNameTF", "Schaefer", true},        {"CustomerNameTF", "Schaefer", false},
        {"SalesmanTF", "Per Holm", false},           {"CompanyNameTF", "Moebel Nord", false},
        {"DeliveryTimeTF", "6 Wochen", true},        {"PaymentConditionsTF", "30 Tage", true},
        {"CustomerDeliveryAddressTF", "3. OG", true}};
    for (const Case& c : cases) {
        SetDrawingModified(0);
        ASSERT_NE(Info(c.field), nullptr) << c.field;
        Type(Info(c.field), c.text);
        DravikExecuteQuotationInfo(Info("ExecuteButton"));
        EXPECT_EQ(GetChangeCount() != 0, c.changes) << c.field << " " << c.text;
        ZrPopupHide(Info("Window"));
        ZrPopupShow(Info("Window"));
    }
}

TEST_F(QuotationInfoDialog, AShowingDropsWhatWasTypedWithoutExecute)
{
    QuotationCustomer customer;
    customer.text[kCustomerName] = "Nordhem AB";
    customer.text[kCustomerPhone] = "070-000 00 01";
    DravikSetQuotationCustomer(customer);
    QuotationConditions terms;
    terms.text[kDeliveryTime] = "3 veckor";
    terms.text[kDeliveryCondition] = "Fritt lager";
    DravikSetQuotationConditions(terms);
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const Field& f : kFields) EXPECT_EQ(Text(Info(f.name)), Record(f)) << f.name;
    Type(Info("CustomerNameTF"), "Typed away");
    Type(Info("DeliveryTimeTF"), "never");
    EXPECT_EQ(DravikCancelQuotationInfo(Info("CancelButton")), 1);
    ZrPopupHide(Info("Window"));
    ZrPopupShow(Info("Window"));
    EXPECT_EQ(Text(Info("CustomerNameTF")), "Nordhem AB");
    EXPECT_EQ(Text(Info("DeliveryTimeTF")), "3 veckor");
    EXPECT_EQ(Text(Info("DeliveryConditionsTF")), "Fritt lager");
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerName], "Nordhem AB");
}

TEST_F(QuotationInfoDialog, ExecuteWithEveryFieldEmptyStoresEmptyTexts)
{
    PutPrefSTR("DravikMain", "Salesman", "Per Holm");
    PutPrefSTR("DravikMain", "CompanyName", "Dravik Example AB");
    DravikClearQuotationHead();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Text(Info("SalesmanTF")), "Per Holm");
    for (const Field& f : kFields) Type(Info(f.name), "");
    DravikExecuteQuotationInfo(Info("ExecuteButton"));
    for (const Field& f : kFields) EXPECT_EQ(Record(f), "") << f.name;
    EXPECT_STREQ(GetPrefSTR("DravikMain", "Salesman"), "");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "CompanyName"), "");
}

TEST_F(QuotationInfoDialog, TheLanguageListChangesThePrintLanguageAtOnceAndExecuteKeepsIt)
{
    PutPrefSTR("DravikMain", "PrintLanguage", "swedish");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Items(), (std::vector<std::string> {"default", "swedish", "german"}));
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(Info("LanguageList")), "swedish");
    // Chosen and cancelled: this run prints in German, the preference stays.
    ZrSelectDropDownListBoxStr2(Info("LanguageList"), "german");
    EXPECT_EQ(Language(), "german");
    DravikCancelQuotationInfo(Info("CancelButton"));
    EXPECT_STREQ(GetPrefSTR("DravikMain", "PrintLanguage"), "swedish");
    // Executed: the preference too.
    ZrSelectDropDownListBoxStr2(Info("LanguageList"), "default");
    DravikExecuteQuotationInfo(Info("ExecuteButton"));
    EXPECT_EQ(Language(), "default");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "PrintLanguage"), "default");
}

// No language chosen (a first start): the user's own prints, the list shows it, and Execute
// without a choice keeps following it; a language chosen prints from then on.
TEST_F(QuotationInfoDialog, WithNoLanguageChosenTheUsersOwnPrints)
{
    PutStrProp(main_, &cCurPkgSym::language, "");
    EXPECT_EQ(DravikPrintLanguageName(main_), "default");
    SetRsLanguage("german");
    EXPECT_EQ(DravikPrintLanguageName(main_), "german");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(Info("LanguageList")), "german");
    DravikExecuteQuotationInfo(Info("ExecuteButton"));
    EXPECT_STREQ(GetPrefSTR("DravikMain", "PrintLanguage"), "");
    SetRsLanguage("default");
    EXPECT_EQ(DravikPrintLanguageName(main_), "default");
    ZrSelectDropDownListBoxStr2(Info("LanguageList"), "swedish");
    DravikExecuteQuotationInfo(Info("ExecuteButton"));
    EXPECT_STREQ(GetPrefSTR("DravikMain", "PrintLanguage"), "swedish");
    SetRsLanguage("german");
    EXPECT_EQ(DravikPrintLanguageName(main_), "swedish");
}

TEST_F(QuotationInfoDialog, ALanguageOfNoItemLeavesTheListWithoutSelection)
{
    PutStrProp(main_, &cCurPkgSym::language, "finnish");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(Info("LanguageList")), -1);
    EXPECT_EQ(Language(), "finnish");
}

TEST_F(QuotationInfoDialog, TheBoxesAndFreeTextsLineUp)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ZrGetWidgetDown(Info("CustomerContainer")),
              ZrGetWidgetDown(Info("QuotationContainer")));
    EXPECT_EQ(ZrGetWidgetWidth(Info("LanguageContainer")),
              ZrGetWidgetWidth(Info("CustomerContainer")));
    EXPECT_EQ(ZrGetWidgetX(Info("FreeTextContainer")), ZrGetWidgetX(Info("CustomerContainer")));
    EXPECT_EQ(ZrGetWidgetY(Info("FreeTextContainer")),
              ZrGetWidgetDown(Info("CustomerContainer")) + 12);
    const int salesman = RightInControl(Info("SalesmanTF"));
    for (const char* name : {"PreText1TF", "PreText2TF", "PreText3TF"})
        EXPECT_EQ(RightInControl(Info(name)), salesman) << name;
    // Each box's labels end on one column, its fields four pixels right of it.
    for (const char* name : {"CompanyNameTF", "CompanyWWWTF"})
        EXPECT_EQ(ZrGetWidgetX(Info(name)), ZrGetWidgetRight(Info("CompanyAreaCodeMSG")) + 4)
            << name;
    EXPECT_EQ(ZrGetWidgetRight(Info("CompanyNameMSG")),
              ZrGetWidgetRight(Info("CompanyAreaCodeMSG")));
    // Execute left of Cancel under the free texts, Cancel ending on their right edge.
    EXPECT_EQ(ZrGetWidgetRight(Info("CancelButton")), ZrGetWidgetRight(Info("FreeTextContainer")));
    EXPECT_EQ(ZrGetWidgetRight(Info("ExecuteButton")) + 6, ZrGetWidgetX(Info("CancelButton")));
    EXPECT_EQ(ZrGetWidgetY(Info("ExecuteButton")), ZrGetWidgetY(Info("CancelButton")));
}

}  // namespace
