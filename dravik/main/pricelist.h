// The price-list database zrdat/pricelists.db under the base folder: per price-list code the
// imported article prices with their currency, and one row of password and label. Stored
// scrambled ("Crypt"), which hides nothing from anyone who looks: a price list's password is a
// soft lock against a slip of the hand, not protection. Files we write hold a salted hash of the
// password (column passwordHash), never the password; the clear column of older files still
// reads. Nothing keeps the database open: every call reads the file afresh.
//
// Applying a list copies its prices into the catalogue's PriceList table (price.db in the
// package's resource folder, where the lookups read it). "ZeroPrice" is a lookup mode, not a
// rewrite: while it is current every catalogue price reads 0 and price.db stays as it is.
#pragma once

#include <cstdint>
#include <string>

struct DBMSTable;
struct strseq;

inline constexpr const char kZeroPriceList[] = "ZeroPrice";

// The files: pricelists.db under the base folder, price.db in the product's resource folder.
std::string DravikPriceListDbPath();
std::string DravikPriceDbPath();

// Creates an empty price-list database at the path (replacing a file there): 1 when written.
int32_t DravikCreatePriceListDb(const char* path);
// Adds the empty password table to the database at the path: 1 when written; 0 when the file
// cannot be read or written.
int32_t DravikAddPasswordTable(const char* path);
// Appends a password row; an empty code adds nothing. A non-empty password is kept only as its
// salted hash.
void DravikAddPriceListPassword(DBMSTable* table, const char* code, const char* password,
                                const char* label);
// Appends a price row when the article number is not empty and the price text reads as a number
// in the language's form (nothing after it): 1 when added, 0 when not.
int32_t DravikAddPriceListRow(DBMSTable* table, int32_t row, const char* article, const char* code,
                              const char* currency, const char* priceText);

double RoundToCents(double x);

// The codes and labels of the listed price lists, each code once with its first row's label (the
// resource text "Pricelist<code>Label" where that is empty): 1 when the password table was found.
int32_t DravikGetPriceLists(strseq* codes, strseq* labels);
// 1 when the code's first password row holds a password (hashed or clear).
int32_t DravikPriceListHasPassword(const char* code);
// 1 when typed is the code's password; a code without one takes only the empty text. The
// comparison takes the same time wherever the texts differ.
int32_t DravikCheckPriceListPassword(const char* code, const char* typed);
std::string DravikGetPriceListLabel(const char* code);
// The currency code of the list's first price row; "" when none.
std::string DravikGetPriceListCurrency(const char* code);

// Applies a price list: 1 when price.db was rewritten (or ZeroPrice made current), 0 when a file
// or table is missing or the write failed; then nothing changed.
int32_t DravikApplyPriceList(const char* code);
// Whether ZeroPrice is the current mode of the lookups; applying any other list ends it.
int32_t DravikIsZeroPrice();
void DravikSetZeroPrice(int32_t on);
