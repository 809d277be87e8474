// The quotation's head records: what a first use makes, the preferences behind the salesman and
// the company, and what opening a drawing does with the price list it was priced with.
#include "dravik/main/quotehead.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/main/pricelist.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/devmode.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/dbms.h"
#include "kernel/pkg/pkg.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace {

const char kCatalogue[] =
    "/DravikMain\n\n((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
    " (SIZE 2)\n (TUPLES\n  (\"401.200.15\" \"Gable\" 365)))\n";

class QuotationHead : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        DravikRegisterSymbols();
        main_ = NewPkg(NewPkgClass("DravikMain", nullptr));
        PutPkg("DravikMain", main_);
        DravikClearQuotationHead();
        developer_ = IsDeveloperMode();
    }
    void TearDown() override
    {
        DravikClearQuotationHead();
        SetDeveloperMode(developer_, 0);
        for (const char* name : {"Salesman", "SalesmanPhone", "Pricelist"})
            RemovePref("DravikMain", name);
        for (int32_t i = 0; i < kCompanyTextCount; ++i)
            RemovePref("DravikMain", DravikCompanyPrefName(i));
        FreePkgInfo();
        PriceListTest::TearDown();
    }
    // Lists A (no password, 10.00 for the gable) and B (password, 1.50).
    void MakeLists()
    {
        const std::string path = ListsFile().string();
        ASSERT_EQ(DravikCreatePriceListDb(path.c_str()), 1);
        {
            std::unique_ptr<DBMSDatabase, void (*)(DBMSDatabase*)> db(DBMSOpenDb(path.c_str()),
                                                                      &DBMSDeleteDb);
            DBMSTable* table = DBMSFindTable(db.get(), "DrvPricelists");
            ASSERT_EQ(DravikAddPriceListRow(table, 1, "401.200.15", "A", "18", "10"), 1);
            ASSERT_EQ(DravikAddPriceListRow(table, 2, "401.200.15", "B", "18", "1.5"), 1);
            ASSERT_EQ(DBMSWriteDb(db.get()), 1);
        }
        ASSERT_EQ(DravikAddPasswordTable(path.c_str()), 1);
        std::unique_ptr<DBMSDatabase, void (*)(DBMSDatabase*)> db(DBMSOpenDb(path.c_str()),
                                                                  &DBMSDeleteDb);
        DBMSTable* passwords = DBMSFindTable(db.get(), "DravikPricelistsPassword");
        DravikAddPriceListPassword(passwords, "A", "", "Retail");
        DravikAddPriceListPassword(passwords, "B", "s3cret", "Dealer");
        ASSERT_EQ(DBMSWriteDb(db.get()), 1);
        Write(ResFolder() / "price.db", kCatalogue);
    }
    static double GablePrice(const std::string& catalogue)
    {
        std::unique_ptr<DBMSDatabase, void (*)(DBMSDatabase*)> db(DBMSOpenDb(catalogue.c_str()),
                                                                  &DBMSDeleteDb);
        const DBMSTable* table = db ? DBMSFindTable(db.get(), "PriceList") : nullptr;
        double price = -1;
        if (table && !table->tuples.empty()) DBMSGetFloat(table, table->tuples[0], "price", &price);
        return price;
    }
    const char* Prop(EnumSym symbol)
    {
        return reinterpret_cast<const char*>(GetPropOrNil(main_, symbol));
    }

    PkgObject* main_ = nullptr;
    int32_t developer_ = 0;
};

TEST_F(QuotationHead, FirstUseMakesEmptyRecordsOrTheDevelopersSamples)
{
    SetDeveloperMode(0, 0);
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerContact], "");
    EXPECT_EQ(DravikGetQuotationConditions().text[kPaymentCondition], "");
    DravikClearQuotationHead();
    SetDeveloperMode(1, 0);
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerDeliveryAreaCode], "Delivery3");
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerPhone], "Contact Phone");
    EXPECT_EQ(DravikGetQuotationConditions().text[kDeliveryCondition], "Delivery Condition");
    EXPECT_EQ(DravikGetQuotationConditions().text[kFreeText3], "Free Text 3");
    // Before the first use nothing is current: a drawing saved then holds empty texts.
    DravikClearQuotationHead();
    EXPECT_EQ(DravikCurrentQuotationCustomer(), nullptr);
    EXPECT_EQ(DravikCurrentQuotationConditions(), nullptr);
    // A record once set stays, developer mode or not.
    QuotationCustomer customer;
    customer.text[kCustomerName] = "Lena Berg";
    DravikSetQuotationCustomer(customer);
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerName], "Lena Berg");
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerPhone], "");
}

TEST_F(QuotationHead, ConditionsKeepTheirPlacesThroughTheDrawingsOrder)
{
    QuotationConditions conditions;
    const char* const texts[] = {"free house", "in May", "30 days net", "one", "two", "three"};
    for (int32_t i = 0; i < kConditionTextCount; ++i) conditions.text[i] = texts[i];
    std::string stream[6];
    DravikConditionsToStream(conditions, stream);
    EXPECT_EQ(stream[0], "in May");
    EXPECT_EQ(stream[1], "free house");
    EXPECT_EQ(stream[2], "30 days net");
    EXPECT_EQ(stream[5], "three");
    const QuotationConditions back = DravikConditionsFromStream(stream);
    for (int32_t i = 0; i < kConditionTextCount; ++i) EXPECT_EQ(back.text[i], texts[i]);
}

TEST_F(QuotationHead, SalesmanAndCompanyLiveInThePreferences)
{
    PutPrefSTR("DravikMain", "Salesman", "Ola Nord");
    PutPrefSTR("DravikMain", "CompanyWWW", "www.example.com");
    EXPECT_EQ(DravikGetQuotationSalesman().name, "Ola Nord");
    EXPECT_EQ(DravikGetQuotationSalesman().phone, "");
    EXPECT_EQ(DravikGetQuotationCompany().text[kCompanyWWW], "www.example.com");
    // Read once: a later preference reaches them only through their setters.
    PutPrefSTR("DravikMain", "Salesman", "Someone else");
    EXPECT_EQ(DravikGetQuotationSalesman().name, "Ola Nord");

    EXPECT_EQ(DravikSetQuotationSalesman({"Mia Ek", "+46 8 555 0100"}), 1);
    QuotationCompany company;
    const char* const texts[] = {"Dravik Example AB", "Lagergatan 7",   "123 45 Exempelby",
                                 "+46 8 555 0100",    "+46 8 555 0101", "order@example.com",
                                 "www.example.com"};
    for (int32_t i = 0; i < kCompanyTextCount; ++i) company.text[i] = texts[i];
    EXPECT_EQ(DravikSetQuotationCompany(company), 1);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "SalesmanPhone"), "+46 8 555 0100");
    const char* const names[] = {"CompanyName",        "CompanyAddress",   "CompanyAreaCode",
                                 "CompanyPhoneNumber", "CompanyFaxNumber", "CompanyEMail",
                                 "CompanyWWW"};
    for (int32_t i = 0; i < kCompanyTextCount; ++i)
        EXPECT_STREQ(GetPrefSTR("DravikMain", names[i]), texts[i]) << names[i];
    // The next start reads them back.
    DravikClearQuotationHead();
    EXPECT_EQ(DravikGetQuotationSalesman().name, "Mia Ek");
    EXPECT_EQ(DravikGetQuotationCompany().text[kCompanyAreaCode], "123 45 Exempelby");
}

TEST_F(QuotationHead, ADrawingsPriceListIsSelectedUnlessLockedOrTheSame)
{
    MakeLists();
    const std::string catalogue = (ResFolder() / "price.db").string();
    const std::string untouched = Read(catalogue);
    struct Case {
        const char* selected;  // null: none selected since the start
        const char* stored;
        int32_t result;
        const char* selectedAfter;  // null: still none
        bool currencyCleared;
        double gablePrice;  // in the catalogue afterwards: 10 once A was applied
    };
    const Case cases[] = {
        // Nothing selected yet: a named list leaves the selection unset.
        {nullptr, "A", kPriceListKept, nullptr, false, 365},
        // ...and so does an empty name: no list to apply.
        {nullptr, "", kPriceListKept, nullptr, false, 365},
        {"A", "", kPriceListKept, "A", false, 365},
        // The same list is not applied again and keeps its currency symbol.
        {"A", "A", kPriceListKept, "A", false, 365},
        // Another list without a password is selected and applied.
        {"", "A", kPriceListApplied, "A", true, 10},
        // Names are compared by their bytes.
        {"a", "A", kPriceListApplied, "A", true, 10},
        // The zero prices the start's flag dialog leaves give way to the drawing's list.
        {"ZeroPrice", "A", kPriceListApplied, "A", true, 10},
        // A list with a password is not taken from a drawing.
        {"A", "B", kPriceListRefused, "A", false, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected ? c.selected : "(none)") + " -> " + c.stored);
        Write(catalogue, untouched);
        RemovePropIfAny(main_, &DravikProp::SelPricelist);
        if (c.selected) PutStrProp(main_, &DravikProp::SelPricelist, c.selected);
        PutStrProp(main_, &DravikProp::SelCurrencySymbol, "kr");
        const bool zero = c.selected && std::string(c.selected) == "ZeroPrice";
        DravikSetZeroPrice(zero ? 1 : 0);
        Reports().clear();
        EXPECT_EQ(DravikLoadCurrentPricelist(c.stored), c.result);
        // Prices are shown again once the drawing's list is applied.
        EXPECT_EQ(DravikIsZeroPrice(), zero && c.result != kPriceListApplied ? 1 : 0);
        if (c.selectedAfter)
            EXPECT_STREQ(Prop(&DravikProp::SelPricelist), c.selectedAfter);
        else
            EXPECT_EQ(Prop(&DravikProp::SelPricelist), nullptr);
        EXPECT_STREQ(Prop(&DravikProp::SelCurrencySymbol), c.currencyCleared ? "" : "kr");
        EXPECT_DOUBLE_EQ(GablePrice(catalogue), c.gablePrice);
        // The user is told when the drawing's list is not taken.
        EXPECT_EQ(Reported("Dealer"), c.result == kPriceListRefused);
    }
    DravikSetZeroPrice(0);
}

}  // namespace
