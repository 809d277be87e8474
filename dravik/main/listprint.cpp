// The quotation list printout.
#include "dravik/main/listprint.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "dravik/main/adjust.h"
#include "dravik/main/listrow.h"
#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/quotation.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/file.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/listdata.h"

// Prints the quotation's article list by turning the rows of the list build into program text,
// operands first and then the word that uses them, and running it between page templates. The two
// print entry points share one path: they put the header and list variables, run list.pss, then
// write the row data to a temporary file and run that. The variables are shared state between this
// code and the templates, so they are put before the template runs. Rows, prices, discount and
// customer texts are read from the other quotation modules and are not changed here.
ZR_SOURCE_NAME("dravik/main/listprint");

namespace {

constexpr const char kMain[] = "DravikMain";
// Amounts, discounts and prices closer to zero than this count as zero, so that leftovers of
// floating-point arithmetic neither print a line nor make a price look negative.
constexpr double kTiny = 1e-10;

// One operand of a data line. The trailing space keeps it apart from the next operand or from the
// word that ends the line, so callers join operands without separators.
std::string Arg(const std::string& text) { return PssStringOperand(text) + " "; }

std::string Rs(const char* key) { return GetRs(kMain, key); }

std::string Money(double amount)
{
    char text[kMoneyTextMax + 1];
    SNPrintMoney(text, sizeof text, amount, 0, 1, 4);
    return text;
}

std::string Decimal(double value, int decimals)
{
    char text[128];
    SafeSPrintDecimal(text, sizeof text, value, 0, 1, decimals);
    return text;
}

// A text cut to its buffer as the stored formats keep it, with the report.
std::string Cut(std::string text, size_t size)
{
    if (text.size() + 1 > size) {
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char", static_cast<int>(size),
                 static_cast<int>(text.size() + 1));
        text.resize(size - 1);
    }
    return text;
}

// The article line of one row: amount, article, description, price, note and total, in this order,
// for offer-show. A plain list leaves the last three as empty texts rather than dropping them, so
// the word finds six operands for either list type.
std::string ArticleLine(const ListRow& row, int32_t listType)
{
    double amount = 0;
    // An amount entered for the row's key takes the place of the built one.
    if (!DravikGetAmountOverride(row.key.c_str(), &amount)) amount = row.amount;
    std::string price, note, total;
    if (listType == kDravikPricedList) {
        const double unit = DravikGetRowPrice(&row);
        // A negative unit price means that no price was found, as with the -1 of a standard
        // article without a row in the price list. Price and total then show dashes, while a price
        // of 0 is a real one and prints as money.
        if (unit < -kTiny) {
            price = total = "---";
        } else {
            // The line's price is amount times unit price to the cent: the quotation's rounding
            // rules are for its final price, and a rounded line would not add up.
            price = Money(RoundToCents(unit));
            total = Money(RoundToCents(DravikGetRowTotal(&row)));
        }
        DravikGetFreeText(row.key.c_str(), &note);
        note = Cut(note, 50);
    }
    return Arg(Decimal(amount, 0)) + Arg(row.article) + Arg(Cut(row.text + " " + row.note, 500)) +
           Arg(price) + Arg(note) + Arg(total) + "offer-show\n";
}

// The closing lines of a priced list: sum and discount when there is a discount, the rounding when
// it shows, and then the final price. The final price is taken from the quotation itself and not
// added up from the lines above it.
std::string Totals()
{
    std::string out = "prepare-total\ncheck-total-new-page\n";
    double discount = 0;
    DravikGetTotalDiscount(&discount);
    if (std::fabs(discount) >= kTiny) {
        const double sum = DravikGetListTotal();
        out += Arg(Rs("ListTotalSumLabel")) + Arg(Money(RoundToCents(sum))) + "total-sum-show\n";
        const std::string label =
            Cut(Rs("ListTotalDiscountLabel") + " " + Decimal(discount, 2) + "%", 500);
        // The discount is a percentage of the list sum: a sum of 2000 with a discount of 5 prints
        // an amount of 100.
        out += Arg(label) + Arg(Money(RoundToCents(sum * discount / 100))) + "total-sum-show\n";
    }
    // The lines are to the cent and the final price follows the price rules: what the rules add
    // shows on a line of its own, so that the printout adds up.
    const double rounding = DravikQuotationRounding();
    // Less than half a cent would print as zero, so 0.004 gets no line; a rounding of 0.40 gets
    // one, up or down.
    if (std::fabs(rounding) >= 0.005)
        out += Arg(Rs("ListTotalRoundingLabel")) + Arg(Money(rounding)) + "total-sum-show\n";
    out += Arg(Rs("ListTotalFinalPriceLabel")) + Arg(Money(DravikQuotationPrice())) +
           "total-final-price-show\n";
    return out;
}

std::string Template(const char* name)
{
    char path[260];
    std::string file = "$ZR_HOME/dravik/res/main/pss/";
    file += name;
    return ExpandPathVars(path, file.c_str());
}

// Writes the data file under a temporary name of this user's and runs it; 0 when it could not
// be written (told once).
int32_t RunData(const std::string& data)
{
    const std::string path = WriteListDataFile(data);
    if (path.empty()) {
        ZrDoErrorUnlessIgnoredF("ERROR", kZrSourceName, __LINE__, "can't open list file %s",
                                "in the temporary folder");
        return 0;
    }
    PssCompile(path.c_str());
    // The file is needed just for the run above, so it goes away as soon as PssCompile returns.
    // The 1 below says that the data was written and handed over, not how the run went.
    RemoveFile(path.c_str());
    return 1;
}

}  // namespace

namespace {

// Now in the language's time format; hours and minutes when the language has none loaded.
std::string TimeOfDay()
{
    // Starts empty so that a FormatTime that writes nothing can be told by the test below, which
    // then falls back to hours and minutes.
    char text[100] = "";
    const std::time_t now = std::time(nullptr);
    FormatTime(text, sizeof text, now);
    if (!*text) std::strftime(text, sizeof text, "%H:%M", std::localtime(&now));
    return text;
}

}  // namespace

// The logo for the company set in the preferences. The name may stand anywhere in the preference's
// value; an unset preference or another value gives the default logo. The path keeps its $ZR_HOME
// variable unexpanded, unlike the paths from Template.
std::string DravikCompanyLogoPath()
{
    const char* company = GetPrefSTR(kMain, "DravikCompany");
    return company && std::strstr(company, "DravikVNGroup")
               ? "$ZR_HOME/dravik/res/main/logos/vnlogo.bmp"
               : "$ZR_HOME/dravik/res/main/logos/draviklogo.bmp";
}

double DravikPrintConstant(const char* key)
{
    return GetTupleFLOAT(kMain, "print-constants", key, "value");
}

// The key is both the row in the print-constants table and the name of the variable put, so a name
// must be spelled the same in the table, here and where the variable is read.
void DravikPutPrintConstants(std::initializer_list<const char*> keys)
{
    for (const char* key : keys) ZrPssPutFloat(key, DravikPrintConstant(key));
}

// Puts the texts that do not depend on the list type: labels in the current language, customer,
// terms, salesman and company. They are read anew at each call, so a change of language or of the
// quotation's head shows in the next printout.
void DravikPutHeaderVariables()
{
    const QuotationCustomer& customer = DravikGetQuotationCustomer();
    const QuotationConditions& terms = DravikGetQuotationConditions();
    const QuotationSalesman& salesman = DravikGetQuotationSalesman();
    const QuotationCompany& company = DravikGetQuotationCompany();
    const struct {
        const char* name;
        std::string value;
    } values[] = {
        {"gDateLabel", Rs("Date")},
        {"gDate", PrintDateText()},
        {"gTimeLabel", Rs("Time")},
        {"gTime", TimeOfDay()},
        {"gSalesmanLabel", Rs("SalesmanLabel")},
        {"gSalesmanName", salesman.name},
        {"gSalesmanPhone", salesman.phone},
        {"gCompany", company.text[kCompanyName]},
        {"gCompanyAddress", company.text[kCompanyAddress]},
        {"gCompanyAreaCode", company.text[kCompanyAreaCode]},
        {"gCompanyPhone", company.text[kCompanyPhone]},
        {"gCompanyFax", company.text[kCompanyFax]},
        {"gCompanyMail", company.text[kCompanyMail]},
        {"gCompanyWWW", company.text[kCompanyWWW]},
        {"gCompanyAddressFooter", DravikCompanyFooter(company)},
        {"gDeliveryTime", terms.text[kDeliveryTime]},
        {"gDeliveryCond", terms.text[kDeliveryCondition]},
        {"gPaymentCond", terms.text[kPaymentCondition]},
        {"gPreFreeText1", terms.text[kFreeText1]},
        {"gPreFreeText2", terms.text[kFreeText2]},
        {"gPreFreeText3", terms.text[kFreeText3]},
        {"gCustomerName", customer.text[kCustomerName]},
        {"gCustomerPersonName", customer.text[kCustomerContact]},
        {"gCustomerAddress", customer.text[kCustomerAddress]},
        {"gCustomerAreaCode", customer.text[kCustomerAreaCode]},
        {"gCustomerTelephone", customer.text[kCustomerPhone]},
        {"gDeliveryNameLabel", Rs("DeliveryName")},
        {"gDeliveryName", customer.text[kCustomerDeliveryName]},
        {"gDeliveryAddressLabel", Rs("DeliveryAddress")},
        {"gDeliveryAddress", customer.text[kCustomerDeliveryAddress]},
        {"gDeliveryAreaCodeLabel", Rs("DeliveryAreaCode")},
        {"gDeliveryAreaCode", customer.text[kCustomerDeliveryAreaCode]},
        {"gTelephoneLabel", Rs("PhoneLabel")},
        {"gFaxLabel", Rs("FaxLabel2")},
        {"gEMailLabel", Rs("EMailLabel2")},
        {"gWWWLabel", Rs("WWWLabel2")},
        {"gCompanyLogoPath", DravikCompanyLogoPath()},
        {"gDeliveryTimeLabel", Rs("DeliveryTime")},
        {"gDeliveryCondLabel", Rs("DeliveryConditions")},
        {"gPaymentCondLabel", Rs("PaymentConditions")},
        {"gPlaceDateLabel", Rs("PlaceDateLabel")},
        {"gSignatureLabel", Rs("SignatureLabel")},
        {"gNoteLabel", Rs("ListFreeTextLabel")},
        {"gPageOfLabel", Rs("PageOf")},
        {"gVatIncludedLabel", Rs("ListVatIncluded")},
    };
    // The table owns its strings, so the pointers handed over here stay valid until the loop is
    // done.
    for (const auto& v : values) ZrPssPutStr(v.name, v.value.c_str());
}

std::string DravikCompanyFooter(const QuotationCompany& company)
{
    std::string out;
    for (int32_t i = 0; i < kCompanyTextCount; ++i) {
        // Empty texts are left out together with their separator: "A", an empty text and "B" give
        // "A  |  B", with no separator at either end.
        if (company.text[i].empty()) continue;
        if (!out.empty()) out += "  |  ";
        out += company.text[i];
    }
    return out;
}

// The sum line that closes a room's section. It takes the room's heading row, since
// DravikGetRoomTotal finds the room's total from that.
std::string DravikRoomSumLines(const ListRow& heading)
{
    return Arg(Rs("ListRoomSumLabel")) + Arg(Money(RoundToCents(DravikGetRoomTotal(&heading)))) +
           "room-sum-show\narticle-new-line\n";
}

// Goes through the rows once, in their order, and writes the line that fits each row type. A
// room's sum is due only after its last article, so the heading is remembered and the sum written
// when the next heading comes or the rows end: rooms A and B give heading A, articles, sum A,
// heading B, articles, sum B. Without room headings, as in article mode, there are no room sums;
// without any rows a priced list still gets its totals.
std::string DravikListData(int32_t listType)
{
    std::string out;
    // Points into the row list, which must not be rebuilt while the loop runs.
    const ListRow* room = nullptr;
    if (const std::vector<ListRow>* rows = DravikGetListRows())
        for (const ListRow& row : *rows) {
            if (row.rowType == kDravikRowRoom) {
                if (room) out += DravikRoomSumLines(*room);
                out += Arg(row.text) + "room-group-show\n";
                room = &row;
            } else if (row.rowType == kDravikRowGroup) {
                // Group headings are written as they come; the list build makes none for a group
                // without items.
                out += Arg(row.text) + "product-group-show\n";
            } else if (row.rowType == kDravikRowArticle && row.amount > kTiny) {
                out += ArticleLine(row, listType);
            }
        }
    // Articles outside every room get no sum of their own at the end.
    if (room && room->roomIndex != -1) out += DravikRoomSumLines(*room);
    if (listType == kDravikPricedList) out += Totals();
    return out;
}

// Puts the layout positions, titles and column labels of the list. Both titles and the labels of
// the priced columns are put for either list type, and gType tells which type is printed. A null
// pkg is allowed and gives a small text height of 0.
void DravikPutListVariables(PkgObject* pkg, int32_t pageCount, int32_t listType)
{
    DravikPutPrintConstants({"cListLeftMargin", "cListRightMargin", "cListUpMargin",
                             "cListDownMargin", "cListDrvLogoX", "cListDrvLogoY",
                             "cListDrvLogoScale", "cListOtherLogoX", "cListOtherLogoY"});
    ZrPssPutStr("cOtherLogoFileName",
                GetTupleSTR(kMain, "logos", "Ostravend", "cOtherLogoFileName"));
    ZrPssPutFloat("cListOtherLogoScale",
                  GetTupleFLOAT(kMain, "logos", "Ostravend", "cListOtherLogoScale"));
    DravikPutPrintConstants({"cListInfoX",
                             "cListInfoY",
                             "cListInfoDY",
                             "cListCompanyAddressY",
                             "cListCustomerX",
                             "cListCustomerY",
                             "cListCustomerDY",
                             "cListTitleX",
                             "cListTitleY",
                             "cListProductGroupX",
                             "cListMaterialArticleX",
                             "cListMaterialDescX",
                             "cListMaterialAmountX",
                             "cListOfferAmountX",
                             "cListOfferArticleX",
                             "cListOfferDescX",
                             "cListOfferPriceX",
                             "cListOfferDiscountX",
                             "cListOfferTotalX",
                             "cListExtraX"});
    ZrPssPutStr("gMaterialTitle", GetRs(kMain, "ListMaterialTitle"));
    ZrPssPutStr("gTitle", GetRs(kMain, "ListOfferTitle"));
    ZrPssPutStr("gPageLabel", GetRs(kMain, "Page"));
    ZrPssPutFloat("gPageCount", pageCount);
    ZrPssPutFloat("gType", listType);
    ZrPssPutFloat("gSmallListTextHeight",
                  pkg ? static_cast<double>(GetPropOrNil(pkg, &DravikProp::listTextHeight)) : 0);
    ZrPssPutStr("gArticleLabel", GetRs(kMain, "ListArticleLabel"));
    ZrPssPutStr("gDescriptionLabel", GetRs(kMain, "ListDescriptionLabel"));
    ZrPssPutStr("gAmountLabel", GetRs(kMain, "ListAmountLabel"));
    ZrPssPutStr("gAPriceLabel", GetRs(kMain, "ListAPriceLabel"));
    ZrPssPutStr("gDiscountLabel", "");
    DravikPutPrintConstants({"cListArticleInfoY", "cListArticleInfoPage1Y"});
    ZrPssPutFloat("gAnyDiscount", 1);
    ZrPssPutStr("gTotalLabel", GetRs(kMain, "ListTotalLabel"));
    DravikPutPrintConstants({"cListOtherLabelX", "cListOtherX", "cListTotalLabelX", "cListTotalX"});
    ZrPssPutStr("gRecommendedRetailPriceLabel", "");
    ZrPssPutFloat("gSumRows", 1);
    // Set again under a drawing once the template has run.
    ZrPssPutFloat("gY", 0);
}

// Prints the list on pages of its own and returns 0 when the row data could not be written.
// Without a window, or with a PDF open, no page is begun or ended here.
int32_t DravikPrintListPages(PkgObject* pkg, PixWindowRec* px, int32_t pageCount, int32_t listType)
{
    DravikPutHeaderVariables();
    DravikPutListVariables(pkg, pageCount, listType);
    // A PDF page is begun and ended by its caller.
    const bool ownPage = px && !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    DravikPutPrintConstants({"cDrwOtherLogoX", "cDrwOtherLogoY"});
    // The row data calls words such as offer-show, which must be known by the time it runs, so the
    // template goes first.
    PssCompile(Template("list.pss").c_str());
    const int32_t ran = RunData(DravikListData(listType));
    // Runs even when the row data failed, and the page is ended below all the same, so a begun
    // page never stays open.
    PssCompile(Template("delivery.pss").c_str());
    if (ownPage) ZrPssEndPage(px);
    return ran;
}

// Prints the plain list, without prices or totals, on the page the drawing is on. Beginning and
// ending that page is left to the caller.
int32_t DravikPrintListOnDrawingPage(PkgObject* pkg)
{
    DravikPutHeaderVariables();
    DravikPutListVariables(pkg, 1, kDravikPlainList);
    PssCompile(Template("list.pss").c_str());
    // The list starts at half the page height, for instance at 400 on a page 800 high. This has to
    // come after DravikPutListVariables, which sets gY to 0, and before the row data runs.
    ZrPssPutFloat("gY", ZrPssGetFloat("gPageHeight") / 2);
    // The footer word travels at the end of the row data, as delivery.pss is not run here.
    return RunData(DravikListData(kDravikPlainList) + "print-footer\n");
}
