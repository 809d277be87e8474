// The head of the quotation: the customer and the terms, which travel with the drawing, and the
// salesman and the selling company, which belong to the user and live in the preferences. One
// current record of each kind for the whole program; a new drawing keeps them all. Also the price
// list a drawing was priced with, selected again when the drawing is opened.
#pragma once

#include <cstdint>
#include <string>

// Customer texts in record order (and in the drawing's order).
enum DravikCustomerText : int32_t {
    kCustomerName,
    kCustomerAddress,
    kCustomerAreaCode,
    kCustomerDeliveryName,
    kCustomerDeliveryAddress,
    kCustomerDeliveryAreaCode,
    kCustomerContact,
    kCustomerPhone,
    kCustomerTextCount
};
// Condition texts in record order; the drawing stores delivery time before delivery condition.
enum DravikConditionText : int32_t {
    kDeliveryCondition,
    kDeliveryTime,
    kPaymentCondition,
    kFreeText1,
    kFreeText2,
    kFreeText3,
    kConditionTextCount
};
enum DravikCompanyText : int32_t {
    kCompanyName,
    kCompanyAddress,
    kCompanyAreaCode,
    kCompanyPhone,
    kCompanyFax,
    kCompanyMail,
    kCompanyWWW,
    kCompanyTextCount
};

struct QuotationCustomer {
    std::string text[kCustomerTextCount];
};
struct QuotationConditions {
    std::string text[kConditionTextCount];
};
struct QuotationSalesman {
    std::string name, phone;
};
struct QuotationCompany {
    std::string text[kCompanyTextCount];
};

// A header text stored in a drawing keeps this many characters; the rest is read past.
constexpr size_t kDravikHeadTextMax = 199;
// A price-list name likewise.
constexpr size_t kDravikPriceListNameMax = 99;

// The current records. Customer and conditions are made on first use, with sample texts in
// developer mode; salesman and company from the preferences, read once.
const QuotationCustomer& DravikGetQuotationCustomer();
const QuotationConditions& DravikGetQuotationConditions();
const QuotationSalesman& DravikGetQuotationSalesman();
const QuotationCompany& DravikGetQuotationCompany();
// The current record without making one (null before the first use): a save before then writes
// empty texts, also in developer mode.
const QuotationCustomer* DravikCurrentQuotationCustomer();
const QuotationConditions* DravikCurrentQuotationConditions();
void DravikSetQuotationCustomer(const QuotationCustomer& customer);
void DravikSetQuotationConditions(const QuotationConditions& conditions);
// These two also store their texts as the package's preferences and write pref.dat: 1 when
// written.
int32_t DravikSetQuotationSalesman(const QuotationSalesman& salesman);
int32_t DravikSetQuotationCompany(const QuotationCompany& company);
// The preference names of the company texts, in record order.
const char* DravikCompanyPrefName(int32_t index);
// Forgets every current record (the next getter makes it anew); for a fresh start.
void DravikClearQuotationHead();

// The conditions in the drawing's order and back.
void DravikConditionsToStream(const QuotationConditions& conditions, std::string out[6]);
QuotationConditions DravikConditionsFromStream(const std::string in[6]);

// What opening a drawing did with its stored price list.
enum DravikPriceListLoad : int32_t {
    kPriceListKept,     // the same list, or none selected yet: nothing changed
    kPriceListApplied,  // the stored list is selected and applied
    kPriceListRefused,  // the stored list has a password: the current one stays (the user is told)
};
// The stored name against the selection (DravikMain:property(SelPricelist)).
int32_t DravikLoadCurrentPricelist(const char* stored);
