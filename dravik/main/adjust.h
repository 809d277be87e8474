// The salesperson's changes to the quotation, kept apart from the drawing's objects: unit prices
// entered for articles, amounts that replace an article's (from older drawings only), a total
// discount in percent and a free text of up to 8 characters per article, all keyed by the
// article row's item key and saved in the product's section of the drawing. Also the price
// arithmetic over the rows: a row's unit price and total, the list total, the discounted total
// and a room's total.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct ListRow;

// A free text keeps this many characters: the drawing stores it in the 8 bytes of a number.
constexpr size_t kDravikFreeTextSize = 8;

struct DravikAdjustments {
    std::optional<std::map<std::string, double>> priceOverrides;
    std::optional<std::map<std::string, double>> amountOverrides;
    std::optional<std::map<std::string, double>> discounts;
    std::optional<std::map<std::string, std::string>> freeTexts;
};

void DravikPutPriceOverride(const char* key, double price);
// 1 with the price when present, else 0 and 0.
int32_t DravikGetPriceOverride(const char* key, double* price);
void DravikRemovePriceOverride(const char* key);
int32_t DravikGetAmountOverride(const char* key, double* amount);
// Stores the first 8 characters of the text.
void DravikPutFreeText(const char* key, const char* text);
// 1 with the text when present, else 0 and the empty text.
int32_t DravikGetFreeText(const char* key, std::string* text);
void DravikPutTotalDiscount(double percent);
int32_t DravikGetTotalDiscount(double* percent);

// The override when present, else the row's price (-1 without one).
double DravikGetRowPrice(const ListRow* row);
double DravikGetRowAmount(const ListRow* row);
// Unit price times amount; negative for a row without price.
double DravikGetRowTotal(const ListRow* row);
// The article rows' totals that are not negative.
double DravikGetListTotal();
double DravikGetDiscountedTotal();
// The total of a room heading's section; 0 for any other row.
double DravikGetRoomTotal(const ListRow* row);

// A new drawing has none.
void DravikClearAdjustments();
// The binary form: the four tables, each its count (-1 when absent) and its pairs of key and
// number; the free-text table only from section version 340 on.
void DravikSaveAdjustments();
// Reads the tables of a section of that version without touching the current ones; 0 when they
// do not read (damage: a count the rest of the file cannot hold, a text or number missing).
int32_t DravikReadAdjustments(int32_t version, DravikAdjustments* out);
// The tables read replace the current ones, without the total discount: a loaded drawing starts
// without one.
void DravikTakeAdjustments(DravikAdjustments&& read);
// Reads and takes them; 0 when they do not read (then the current ones stay).
int32_t DravikLoadAdjustments(int32_t version);
const DravikAdjustments& DravikCurrentAdjustments();
