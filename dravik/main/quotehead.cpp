// The quotation's head records and the price list a drawing brings along.
#include "dravik/main/quotehead.h"

#include <optional>

#include "dravik/main/pricelist.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/pkg/pkg.h"

// Keeps the quotation's four head records in memory, each made when first asked for, and decides
// whether a drawing's price list replaces the current one. Salesman and company are read from the
// preferences and written back by their setters; customer and conditions live only in these
// records. The two stream functions convert the conditions between record order and stored order.
// DravikClearQuotationHead drops all four records, so the next getter starts afresh.
ZR_SOURCE_NAME("dravik/main/quotehead");

namespace {

constexpr const char kMain[] = "DravikMain";

// The position here is the index into the company record's text, for reading and for saving;
// reordering one without the other would put texts under the wrong preference.
const char* const kCompanyPrefs[kCompanyTextCount] = {
    "CompanyName",      "CompanyAddress", "CompanyAreaCode", "CompanyPhoneNumber",
    "CompanyFaxNumber", "CompanyEMail",   "CompanyWWW"};

// An empty optional means not made yet, which differs from a record whose texts are blank.
std::optional<QuotationCustomer> gCustomer;
std::optional<QuotationConditions> gConditions;
std::optional<QuotationSalesman> gSalesman;
std::optional<QuotationCompany> gCompany;

// Null means no package or no value set; callers can tell that from an empty text.
const char* Text(PkgObject* pkg, EnumSym symbol)
{
    const auto* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text;
}

}  // namespace

const QuotationCustomer& DravikGetQuotationCustomer()
{
    if (!gCustomer) {
        gCustomer.emplace();
        if (IsDeveloperMode()) {
            // The loop runs to kCustomerTextCount, so a larger count needs more samples here.
            const char* const samples[] = {"Customer1", "Customer2", "Customer3", "Delivery1",
                                           "Delivery2", "Delivery3", "Contact",   "Contact Phone"};
            for (int32_t i = 0; i < kCustomerTextCount; ++i) gCustomer->text[i] = samples[i];
        }
    }
    return *gCustomer;
}

const QuotationConditions& DravikGetQuotationConditions()
{
    if (!gConditions) {
        gConditions.emplace();
        if (IsDeveloperMode()) {
            const char* const samples[] = {"Delivery Condition", "Delivery Time",
                                           "Payment Condition",  "Free Text 1",
                                           "Free Text 2",        "Free Text 3"};
            for (int32_t i = 0; i < kConditionTextCount; ++i) gConditions->text[i] = samples[i];
        }
    }
    return *gConditions;
}

const QuotationSalesman& DravikGetQuotationSalesman()
{
    // The preferences are read once; a change made to them elsewhere shows only after the record
    // is cleared.
    if (!gSalesman)
        gSalesman =
            QuotationSalesman {GetPrefSTR(kMain, "Salesman"), GetPrefSTR(kMain, "SalesmanPhone")};
    return *gSalesman;
}

const QuotationCompany& DravikGetQuotationCompany()
{
    if (!gCompany) {
        gCompany.emplace();
        for (int32_t i = 0; i < kCompanyTextCount; ++i)
            gCompany->text[i] = GetPrefSTR(kMain, kCompanyPrefs[i]);
    }
    return *gCompany;
}

// Unlike the getter, this does not create the record: null tells the caller that there is none
// yet. The pointer holds only until the records are cleared.
const QuotationCustomer* DravikCurrentQuotationCustomer()
{
    return gCustomer ? &*gCustomer : nullptr;
}

const QuotationConditions* DravikCurrentQuotationConditions()
{
    return gConditions ? &*gConditions : nullptr;
}

void DravikSetQuotationCustomer(const QuotationCustomer& customer) { gCustomer = customer; }

void DravikSetQuotationConditions(const QuotationConditions& conditions)
{
    gConditions = conditions;
}

int32_t DravikSetQuotationSalesman(const QuotationSalesman& salesman)
{
    // The record changes before the preferences are saved, so the new salesman stays in use even
    // when saving fails and 0 is returned.
    gSalesman = salesman;
    PutPrefSTR(kMain, "Salesman", salesman.name.c_str());
    PutPrefSTR(kMain, "SalesmanPhone", salesman.phone.c_str());
    return SavePrefs() == 0 ? 1 : 0;
}

int32_t DravikSetQuotationCompany(const QuotationCompany& company)
{
    gCompany = company;
    for (int32_t i = 0; i < kCompanyTextCount; ++i)
        PutPrefSTR(kMain, kCompanyPrefs[i], company.text[i].c_str());
    return SavePrefs() == 0 ? 1 : 0;
}

const char* DravikCompanyPrefName(int32_t index)
{
    return index >= 0 && index < kCompanyTextCount ? kCompanyPrefs[index] : nullptr;
}

// Afterwards salesman and company are read from the preferences again, while entered customer and
// condition texts are gone. References and pointers handed out earlier become invalid.
void DravikClearQuotationHead()
{
    gCustomer.reset();
    gConditions.reset();
    gSalesman.reset();
    gCompany.reset();
}

// The stream holds the delivery time at 0 and the delivery condition at 1. These two are placed by
// name, the others keep their index from 2 on. DravikConditionsFromStream must mirror this, or a
// saved quotation would come back with its texts exchanged.
void DravikConditionsToStream(const QuotationConditions& conditions, std::string out[6])
{
    out[0] = conditions.text[kDeliveryTime];
    out[1] = conditions.text[kDeliveryCondition];
    for (int32_t i = 2; i < kConditionTextCount; ++i) out[i] = conditions.text[i];
}

QuotationConditions DravikConditionsFromStream(const std::string in[6])
{
    QuotationConditions conditions;
    conditions.text[kDeliveryTime] = in[0];
    conditions.text[kDeliveryCondition] = in[1];
    for (int32_t i = 2; i < kConditionTextCount; ++i) conditions.text[i] = in[i];
    return conditions;
}

// The checks run from harmless to refusing, and the catalogue is touched only after all have
// passed. A null name is treated like an empty one.
int32_t DravikLoadCurrentPricelist(const char* stored)
{
    PkgObject* pkg = GetPkg(kMain);
    if (!pkg) return kPriceListKept;
    const std::string fresh = stored ? stored : "";
    const char* old = Text(pkg, &DravikProp::SelPricelist);
    // With no current list, the drawing's list is not applied, whatever its name.
    if (!old && !fresh.empty()) {
        zprintf("DravikLoadCurrentPricelist old = %x, new = %s\n", 0, fresh.c_str());
        zprintf("This is probobly the first time, dont load a new pricelist\n");
        return kPriceListKept;
    }
    if (old) zprintf("DravikLoadCurrentPricelist old = %s, new = %s\n", old, fresh.c_str());
    // Comes before the password check, so a drawing that names the locked list already in use is
    // kept without a warning.
    if (old && fresh == old) return kPriceListKept;
    // A drawing that names no list (one saved before any was chosen) keeps the current one:
    // applying the empty name would rewrite the catalogue's prices from no list at all.
    if (fresh.empty()) return kPriceListKept;
    // A locked list is not taken on the word of a drawing file: applying it would rewrite the
    // installation's prices without its password.
    if (!fresh.empty() && DravikPriceListHasPassword(fresh.c_str())) {
        ZR_ERROR("WARNING", "%s %s", GetRs(kMain, "DrawingPricelistLocked"),
                 DravikGetPriceListLabel(fresh.c_str()).c_str());
        return kPriceListRefused;
    }
    DravikSelectPriceList(fresh.c_str());
    DravikApplyPriceList(fresh.c_str());
    return kPriceListApplied;
}
