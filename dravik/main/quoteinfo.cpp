// The quotation information dialog.
#include "dravik/main/quoteinfo.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/main/customerdlg.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/quotation.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

namespace {

// Builds a dialog whose fields mirror the current quotation head records, and carries texts
// between the two. Every widget is registered under a name and found again by that name, so the
// row tables below serve building, filling and reading alike. Building makes the containers from
// the tables, lays them out and fills the language list; showing copies the records into the
// fields; Execute reads the fields back, compares the customer and the conditions with the current
// records and then stores everything. The print language goes another way: choosing one writes it
// on the package at once.
constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "QuotationInfo";
constexpr const char kTexts[] = "DravikMainQuotationInfo";
constexpr int kFieldWidth = 150;

// `field` is the name the text field is registered under. `label` is both the key of the label's
// text and the name of its widget. Rows may share the label "NoLabel", so a label that is looked
// up later, as CustomerReferencePhoneMSG is, needs a key of its own.
struct Row {
    const char* field;
    const char* label;
};

// The customer rows in record order.
const Row kCustomerRows[kCustomerTextCount] = {
    {"CustomerNameTF", "CustomerAddressMSG"},
    {"CustomerAddressTF", "NoLabel"},
    {"CustomerAreaCodeTF", "NoLabel"},
    {"CustomerDeliveryNameTF", "CustomerDeliveryAddressMSG"},
    {"CustomerDeliveryAddressTF", "NoLabel"},
    {"CustomerDeliveryAreaCodeTF", "NoLabel"},
    {"CustomerContactPersonTF", "CustomerContactPersonMSG"},
    {"CustomerReferencePhoneTF", "CustomerReferencePhoneMSG"},
};
// Row i belongs to company text i: filling and reading pair this table with the record by index
// alone, so a row moved here without the enum would put texts into the wrong place.
const Row kCompanyRows[kCompanyTextCount] = {
    {"CompanyNameTF", "CompanyNameMSG"},         {"CompanyAddressTF", "CompanyAddressMSG"},
    {"CompanyAreaCodeTF", "CompanyAreaCodeMSG"}, {"CompanyPhoneTF", "CompanyPhoneMSG"},
    {"CompanyFaxTF", "CompanyFaxMSG"},           {"CompanyMailTF", "CompanyMailMSG"},
    {"CompanyWWWTF", "CompanyWWWMSG"},
};
// The salesman and the three terms; which condition each term field holds is below.
const Row kQuotationRows[5] = {
    {"SalesmanTF", "SalesmanMSG"},
    {"SalesmanPhoneTF", "SalesmanPhoneMSG"},
    {"DeliveryTimeTF", "DeliveryTimeMSG"},
    {"DeliveryConditionsTF", "DeliveryConditionsMSG"},
    {"PaymentConditionsTF", "PaymentConditionsMSG"},
};
// Used to build the three fields and to stretch them in the layout. Their texts travel through
// kConditionFields instead, where they are entries 3 to 5 of the conditions record.
const Row kFreeTextRows[3] = {
    {"PreText1TF", "NoLabel"}, {"PreText2TF", "NoLabel"}, {"PreText3TF", "NoLabel"}};

// The condition field of each record text.
const char* const kConditionFields[kConditionTextCount] = {"DeliveryConditionsTF", "DeliveryTimeTF",
                                                           "PaymentConditionsTF",  "PreText1TF",
                                                           "PreText2TF",           "PreText3TF"};

// The print languages offered: the label's key and the language's folder name.
const char* const kLanguages[][2] = {
    {"English", "default"}, {"Swedish", "swedish"}, {"German", "german"}};

// Looked up at each use instead of being kept in a pointer, because reopening builds the dialog
// anew. Null while the dialog is not built.
ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }
ZrWidget Put(const char* name, ZrWidget widget)
{
    return DravikPutPopupWidget(kPopup, name, widget);
}

// A field that does not exist reads as an empty text, so the result can go straight into a record.
std::string FieldText(const char* name)
{
    ZrWidget field = W(name);
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    return text ? text : "";
}

// A field that is not there is passed over, so filling needs no check that the dialog is built.
void SetField(const char* name, const std::string& text)
{
    if (ZrWidget field = W(name)) ZrSetTextFieldInput(field, text.c_str());
}

// The language set on the package itself, empty while none is chosen. DravikPrintLanguageName
// instead answers with the language really printed in, falling back to the user's own; the callers
// need the difference to tell a choice from the fallback.
const char* PrintLanguage()
{
    PkgObject* pkg = GetPkg(kPkg);
    const auto* language =
        pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, &cCurPkgSym::language)) : nullptr;
    return language ? language : "";
}

// The rows of a container: each label right-aligned on one column at least `minimum` wide, its
// field four pixels right of it; the container sized round them and made the widget that the
// next one's script places itself against.
template <size_t N> void MakeRows(ZrWidget box, const char* name, const Row (&rows)[N], int minimum)
{
    std::vector<ZrWidget> labels, fields;
    int y = 12;
    for (const Row& row : rows) {
        // The first row starts at 12; each later one starts 2 below the bottom of the field before
        // it, so the fields' real height sets the spacing.
        if (!fields.empty()) y = ZrGetWidgetDown(fields.back()) + 2;
        ZrWidget label = ZrCreateFontFittedMessage(box, 10, y + 3, GetRs(kTexts, row.label),
                                                   MakeFont(4, 0, 0), 11, nullptr);
        ZrPutWidget(kPkg, kPopup, row.label, label);
        // Only a provisional x: the common column is known first when all the labels have been
        // made and measured.
        ZrWidget field = ZrCreateTextField(box, ZrGetWidgetRight(label) + 5, y, -kFieldWidth, "", 0,
                                           0, nullptr, 1, nullptr, nullptr, nullptr);
        Put(row.field, field);
        labels.push_back(label);
        fields.push_back(field);
    }
    // The widest label decides when it passes the minimum. With minimum 120 and right edges at 95
    // and 132 the column is 132: a label 85 wide moves to x 47 so that it ends there, and all
    // fields start at 136.
    int column = minimum;
    for (ZrWidget label : labels) column = std::max(column, ZrGetWidgetRight(label));
    for (ZrWidget label : labels) ZrSetWidgetX(label, column - ZrGetWidgetWidth(label));
    for (ZrWidget field : fields) ZrSetWidgetX(field, column + 4);
    // Sized only now, since the moves above change how far the fields reach.
    ZrAutoSizeWidget(box, 5);
    PutRSWidget(name, box);
}

ZrWidget Container(const char* name, ZrWidget parent)
{
    return Put(name, CreateRSContainer(kPkg, kPopup, name, parent, nullptr));
}

// Needs all containers and both buttons, and works in order: the free-text box hangs from the
// customer box, and the buttons from the free-text box, so each must have its final place before
// the next is set.
void LayoutQuotationInfo()
{
    ZrWidget customer = W("CustomerContainer"), quotation = W("QuotationContainer");
    ZrWidget free = W("FreeTextContainer");
    // The customer and quotation boxes stand side by side and both get the lower of their two
    // bottom edges, so that the free-text box clears both although it is placed under the customer
    // box only.
    const int down = std::max(ZrGetWidgetDown(customer), ZrGetWidgetDown(quotation));
    ZrSetWidgetDown(customer, down);
    ZrSetWidgetDown(quotation, down);
    ZrSetWidgetWidth(W("LanguageContainer"), ZrGetWidgetWidth(customer));
    ZrSetWidgetPos(free, ZrGetWidgetX(customer), ZrGetWidgetDown(customer) + 12);
    ZrSetWidgetRight(free, ZrGetWidgetRight(quotation));
    // Field positions count from their own container, so the salesman field's right edge is
    // carried over from the quotation box to the free-text box. With the quotation box at 310, the
    // edge at 268 and the free-text box at 10, `right` is 568, and a field at x 14 becomes 554
    // wide.
    const int right =
        ZrGetWidgetX(quotation) + ZrGetWidgetRight(W("SalesmanTF")) - ZrGetWidgetX(free);
    for (const Row& row : kFreeTextRows) {
        ZrWidget field = W(row.field);
        ZrSetTextFieldWidth(field, right - ZrGetWidgetX(field));
    }
    // Cancel ends flush with the free-text box; Execute is measured from Cancel, so Cancel has to
    // be placed first.
    ZrWidget cancel = W("CancelButton"), execute = W("ExecuteButton");
    ZrSetWidgetPos(cancel, ZrGetWidgetRight(free) - ZrGetWidgetWidth(cancel),
                   ZrGetWidgetDown(free) + 12);
    ZrSetWidgetPos(execute, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(execute),
                   ZrGetWidgetY(cancel));
}

void FillLanguageList()
{
    ZrWidget list = W("LanguageList");
    if (!list) return;
    // Emptied first, so that filling the list again does not offer each language twice.
    ZrClearDropDownListBox(list);
    for (const auto& language : kLanguages)
        ZrAppendDropDownListBox(list, GetRs(kPkg, language[0]), language[1]);
    // The language printed in, the user's own while none is chosen. Selecting runs the list's
    // callback as the user's choice would; no match selects nothing.
    const std::string current = DravikPrintLanguageName(GetPkg(kPkg));
    for (const auto& language : kLanguages)
        if (current == language[1]) ZrSelectDropDownListBoxStr2(list, current.c_str());
}

}  // namespace

ZrWidget DravikQuotationInfoWidget(const char* name) { return W(name); }

void DravikBuildQuotationInfoPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kPopup, "info.res", &DravikReopenQuotationInfo,
                                              &DravikShowQuotationInfo);
    ZrWidget language = Container("LanguageContainer", control);
    Put("LanguageList", CreateRSDropDownListBox(kPkg, kPopup, "LanguageList", language,
                                                &DravikSelectPrintLanguage));
    ZrAutoSizeWidget(language, 5);
    PutRSWidget("LanguageContainer", language);
    ZrWidget customer = Container("CustomerContainer", control);
    MakeRows(customer, "CustomerContainer", kCustomerRows, 120);
    Put("CustomerDBButton",
        CreateRSButton(kPkg, kPopup, "CustomerDBButton", customer, &DravikOpenCustomerDbFromInfo));
    // Under the contact phone's label (the last of the rows), inside the box.
    ZrWidget phone = W("CustomerReferencePhoneMSG");
    ZrSetWidgetPos(W("CustomerDBButton"), ZrGetWidgetX(phone), ZrGetWidgetDown(phone) + 12);
    // MakeRows sized the box for the rows alone. The button now lies below them, so the box is
    // sized and registered again before the company container is made.
    ZrAutoSizeWidget(customer, 5);
    PutRSWidget("CustomerContainer", customer);
    MakeRows(Container("CompanyContainer", control), "CompanyContainer", kCompanyRows, 110);
    MakeRows(Container("QuotationContainer", control), "QuotationContainer", kQuotationRows, 110);
    MakeRows(Container("FreeTextContainer", control), "FreeTextContainer", kFreeTextRows, 10);
    Put("ExecuteButton",
        CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &DravikExecuteQuotationInfo));
    Put("CancelButton",
        CreateRSButton(kPkg, kPopup, "CancelButton", control, &DravikCancelQuotationInfo));
    // Comes before the control and the window are sized, as both take their size from where the
    // layout leaves the containers and buttons.
    LayoutQuotationInfo();
    DravikEndPopup();
    FillLanguageList();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikOpenQuotationInfo()
{
    // The window is built once and kept; later openings only show it and run the popup's callback.
    if (!W("Window")) DravikBuildQuotationInfoPopup();
    ZrPopupShow(W("Window"));
    RunPopupCallback(kPkg, kPopup);
}

void DravikReopenQuotationInfo(double x, double y, float, float)
{
    // Builds unconditionally, unlike opening, and shows the new window at the given position.
    DravikBuildQuotationInfoPopup();
    DravikShowPopupAt(kPopup, x, y);
}

// Overwrites whatever the fields hold, so texts typed and then cancelled are gone at the next
// showing. The getters make a record that does not exist yet, so there is something to show even
// at the first opening.
void DravikShowQuotationInfo(ZrWidget)
{
    // Each opening starts at the first field, not where the last one was left.
    if (ZrWidget window = W("Window")) ZrSetPopupFocusWidget(window, ZrFirstTabWidget(window));
    const QuotationCustomer& customer = DravikGetQuotationCustomer();
    for (int32_t i = 0; i < kCustomerTextCount; ++i)
        SetField(kCustomerRows[i].field, customer.text[i]);
    const QuotationSalesman& salesman = DravikGetQuotationSalesman();
    SetField("SalesmanTF", salesman.name);
    SetField("SalesmanPhoneTF", salesman.phone);
    const QuotationConditions& conditions = DravikGetQuotationConditions();
    // The screen has delivery time above delivery condition while the record has them the other
    // way round, hence the table of names: record text 0 goes to DeliveryConditionsTF, text 1 to
    // DeliveryTimeTF.
    for (int32_t i = 0; i < kConditionTextCount; ++i)
        SetField(kConditionFields[i], conditions.text[i]);
    const QuotationCompany& company = DravikGetQuotationCompany();
    for (int32_t i = 0; i < kCompanyTextCount; ++i)
        SetField(kCompanyRows[i].field, company.text[i]);
}

// With none chosen and the user's own being "swedish", picking "swedish" stores nothing. Picking
// "german" stores it, and after that "swedish" is stored too, since a choice now exists.
void DravikSelectPrintLanguage(ZrWidget, const char*, const char* name)
{
    PkgObject* pkg = GetPkg(kPkg);
    // The language printed in already, while the user's own is followed, keeps following it.
    if (name && *name && pkg && (*PrintLanguage() || DravikPrintLanguageName(pkg) != name))
        PutStrProp(pkg, &cCurPkgSym::language, name);
    // Done whether or not a language was stored, so the selection FillLanguageList makes while
    // building also comes through here.
    InvalidatePrice();
    DravikUpdateListRows(1);
}

int DravikExecuteQuotationInfo(ZrWidget)
{
    // Keeps the choice, not the language in effect: while the user's own is followed, the
    // preference is written empty and goes on following it.
    PutPrefSTR(kPkg, "PrintLanguage", PrintLanguage());
    SavePrefs();
    QuotationCustomer customer;
    for (int32_t i = 0; i < kCustomerTextCount; ++i)
        customer.text[i] = FieldText(kCustomerRows[i].field);
    QuotationConditions conditions;
    for (int32_t i = 0; i < kConditionTextCount; ++i)
        conditions.text[i] = FieldText(kConditionFields[i]);
    // The customer and the conditions go with the drawing: a change is one to save, or the next
    // open or close would drop it without asking.
    const bool changed = !std::equal(std::begin(customer.text), std::end(customer.text),
                                     std::begin(DravikGetQuotationCustomer().text)) ||
                         !std::equal(std::begin(conditions.text), std::end(conditions.text),
                                     std::begin(DravikGetQuotationConditions().text));
    // Must come after the comparison: once the new records are set, the getters return them and no
    // change would be found.
    DravikSetQuotationCustomer(customer);
    DravikSetQuotationSalesman({FieldText("SalesmanTF"), FieldText("SalesmanPhoneTF")});
    DravikSetQuotationConditions(conditions);
    // The salesman and the company do not count here, because they live in the preferences and not
    // in the drawing.
    if (changed) SetDrawingModified(1);
    QuotationCompany company;
    for (int32_t i = 0; i < kCompanyTextCount; ++i)
        company.text[i] = FieldText(kCompanyRows[i].field);
    DravikSetQuotationCompany(company);
    return 1;
}

// Nothing needs undoing in the records, which only Execute writes. A language picked meanwhile is
// already on the package and stays.
int DravikCancelQuotationInfo(ZrWidget) { return 1; }

int DravikOpenCustomerDbFromInfo(ZrWidget)
{
    DravikOpenCustomerDbPopup();
    RunPopupCallback(kPkg, "CustomerDB");
    // 0 keeps this dialog open beside the customer database.
    return 0;
}
