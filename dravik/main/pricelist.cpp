// The price-list database: its file and tables, listing, passwords, labels, currency, and
// applying a list to the catalogue's prices.
#include "dravik/main/pricelist.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "dravik/main/price.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/price.h"
#include "kernel/dbms/dbms.h"
#include "kernel/ui/dbedit/adminpass.h"

// Keeps price lists in a database file of their own and copies a chosen list into the catalogue's
// price table. The file is built in steps: the database with its price table is created first, the
// password table is then added to the saved file, and rows go into tables that the caller holds
// open. The queries open the file anew on each call and hand back copies, so no table or tuple
// outlives its call. The one state kept in memory is the zero-price flag, which applying a list
// sets or clears and the article price lookup reads.
ZR_SOURCE_NAME("dravik/main/pricelist");

namespace {

constexpr const char kPackage[] = "DravikMainPricelist";
constexpr const char kPrices[] = "DrvPricelists";
constexpr const char kPasswords[] = "DravikPricelistsPassword";

// Holds only 0 or 1 and is not written to a file; DravikSetZeroPrice is the one place that changes
// it.
int32_t gZeroPrice = 0;

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

// The returned pointer owns the database. Tables and tuples found in it are valid only while it
// lives, so callers keep it in a local variable for as long as they read.
DbPtr OpenPriceLists() { return DbPtr(DBMSOpenDb(DravikPriceListDbPath().c_str())); }

// A column that cannot be read and a null text both give an empty string, so callers need no
// separate test. The result is a copy and may outlive the database.
std::string Str(const DBMSTable* table, const DBMSTuple* tuple, const char* column)
{
    const char* text = nullptr;
    return DBMSGetStr(table, tuple, column, &text) && text ? text : "";
}

// The first password row of the code, or none.
const DBMSTuple* PasswordRow(const DBMSTable* table, const char* code)
{
    if (!table || !code) return nullptr;
    // When a code has several rows the first one counts, for its password as for its label; this
    // agrees with DravikGetPriceLists, which lists the first row of a code and skips the later
    // ones.
    for (const DBMSTuple* tuple : table->tuples)
        if (Str(table, tuple, "pricelist") == code) return tuple;
    return nullptr;
}

std::string ResourceLabel(const char* code)
{
    // The code "A" asks for the resource "PricelistALabel".
    char key[64];
    mSafeSPrintfN(key, sizeof key, "Pricelist%sLabel", code ? code : "");
    return GetRs("DravikMain", key);
}

// A catalogue article compared without its blanks: "402 060 21" takes the price of "40206021".
std::string Compact(const std::string& article)
{
    std::string out;
    for (char c : article)
        if (c != ' ') out += c;
    return out;
}

// A price as the language writes it; a text with the group separator is refused rather than
// read with the separator dropped (a sheet written with another decimal character would else
// give prices a hundred times too high).
int32_t ReadPriceText(const char* text, double* value)
{
    // With "." as group separator, "12.50" is refused here, while "12,50" goes on to the parser. A
    // language without a separator gives 0 and skips the test.
    char group = GetGroupChar();
    if (!text || (group && std::strchr(text, group))) return 0;
    return ParseDecimal(text, value, 1);
}

}  // namespace

std::string DravikPriceListDbPath()
{
    char path[260];
    mSafeSPrintfN(path, sizeof path, "%s/%s", GetBaseDir(), "zrdat/pricelists.db");
    return path;
}

std::string DravikPriceDbPath()
{
    char path[260];
    mSafeSPrintfN(path, sizeof path, "%s/%s", GetHomeDir(), "dravik/res/main/price.db");
    return path;
}

int32_t DravikCreatePriceListDb(const char* path)
{
    DbPtr database(DBMSNewDb(kPackage, path));
    DBMSPutDbAttribute(database.get(), "Crypt", "true");
    DBMSTable* table = DBMSNewTable(database.get(), kPrices, 0);
    for (const char* column : {"key", "artNo", "pricelist", "currencyCode"})
        DBMSNewAttribute(table, "STR", column);
    DBMSNewAttribute(table, "FLOAT", "price");
    return DBMSSaveDb(database.get());
}

int32_t DravikAddPasswordTable(const char* path)
{
    // The database must already have been saved under this path, since it is opened here and not
    // created.
    DbPtr database(DBMSOpenDb(path));
    if (!database) return 0;
    DBMSTable* table = DBMSNewTable(database.get(), kPasswords, 0);
    for (const char* column : {"pricelist", "password", "label", "passwordHash"})
        DBMSNewAttribute(table, "STR", column);
    return DBMSSaveAndReopenDb(database.get());
}

void DravikAddPriceListPassword(DBMSTable* table, const char* code, const char* password,
                                const char* label)
{
    if (!table || !code || !*code) return;
    DBMSTuple* tuple = DBMSAppendTuple(table);
    DBMSPutStr(table, tuple, "pricelist", code);
    // The clear column stays empty and the password is kept only as its hash line. A null or empty
    // password leaves both columns empty, which DravikPriceListHasPassword reports as no password.
    DBMSPutStr(table, tuple, "password", "");
    DBMSPutStr(table, tuple, "label", label ? label : "");
    DBMSPutStr(table, tuple, "passwordHash",
               password && *password ? MakeAdminPassLine(password).c_str() : "");
}

int32_t DravikAddPriceListRow(DBMSTable* table, int32_t row, const char* article, const char* code,
                              const char* currency, const char* priceText)
{
    if (!table || !article || !*article) return 0;
    double price = 0;
    // The price is read before the tuple is appended, so a refused text leaves no half-filled row
    // behind. Saving is left to the caller.
    if (!ReadPriceText(priceText, &price)) return 0;
    char key[25];
    mSafeSPrintfN(key, sizeof key, "%d", row);
    DBMSTuple* tuple = DBMSAppendTuple(table);
    DBMSPutStr(table, tuple, "key", key);
    DBMSPutStr(table, tuple, "artNo", article);
    DBMSPutStr(table, tuple, "pricelist", code ? code : "");
    DBMSPutStr(table, tuple, "currencyCode", currency ? currency : "");
    DBMSPutFloat(table, tuple, "price", RoundToCents(price));
    return 1;
}

// Adding 0.5 before the floor rounds to the nearest cent: 12.346 becomes 1234.6, then 1235.1, then
// 1235, and so 12.35. A half goes upwards for negative amounts too: -0.125 gives -0.12.
double RoundToCents(double x) { return std::floor(x * PowInt(10, 2) + 0.5) / PowReal(10, 2); }

int32_t DravikGetPriceLists(strseq* codes, strseq* labels)
{
    DbPtr database = OpenPriceLists();
    const DBMSTable* table = DBMSFindTable(database.get(), kPasswords);
    if (!table) return 0;
    bool hasLabel = DBMSHasAttribute(table, "label");
    for (const DBMSTuple* tuple : table->tuples) {
        std::string code = Str(table, tuple, "pricelist");
        bool listed = false;
        // Codes the caller's sequence already holds count as listed as well. Code and label are
        // appended together, so what one call adds to the two sequences stays in step.
        for (int i = 0; i < CountSeq(codes) && !listed; ++i) listed = code == GetStrSeq(codes, i);
        if (listed) continue;
        std::string label = hasLabel ? Str(table, tuple, "label") : "";
        if (label.empty()) label = ResourceLabel(code.c_str());
        AppendStrSeq(codes, code.c_str());
        AppendStrSeq(labels, label.c_str());
    }
    return 1;
}

int32_t DravikPriceListHasPassword(const char* code)
{
    DbPtr database = OpenPriceLists();
    const DBMSTable* table = DBMSFindTable(database.get(), kPasswords);
    const DBMSTuple* row = PasswordRow(table, code);
    // Either column is enough, so a row holding only a clear password is reported as protected
    // too.
    return row && (!Str(table, row, "passwordHash").empty() || !Str(table, row, "password").empty())
               ? 1
               : 0;
}

int32_t DravikCheckPriceListPassword(const char* code, const char* typed)
{
    const std::string given = typed ? typed : "";
    DbPtr database = OpenPriceLists();
    const DBMSTable* table = DBMSFindTable(database.get(), kPasswords);
    const DBMSTuple* row = PasswordRow(table, code);
    std::string hashLine = row ? Str(table, row, "passwordHash") : "";
    // A hash line, where there is one, decides alone; the clear column is read only for a row
    // without it.
    if (!hashLine.empty()) return CheckAdminPassRecord(ParseAdminPassLine(hashLine), given.c_str());
    // A clear password of an older file, compared by hash so that the time tells no length.
    const std::string clear = row ? Str(table, row, "password") : "";
    return ConstantTimeEqual(Sha256(given), Sha256(clear));
}

std::string DravikGetPriceListLabel(const char* code)
{
    std::string label = ResourceLabel(code);
    DbPtr database = OpenPriceLists();
    const DBMSTable* table = DBMSFindTable(database.get(), kPasswords);
    const DBMSTuple* row = PasswordRow(table, code);
    // The label stored in the row replaces the resource text, which serves a code without a row or
    // a table without a label column.
    if (row && DBMSHasAttribute(table, "label")) label = Str(table, row, "label");
    return label;
}

std::string DravikGetPriceListCurrency(const char* code)
{
    DbPtr database = OpenPriceLists();
    const DBMSTable* table = DBMSFindTable(database.get(), kPrices);
    if (!table || !code) return "";
    // The currency is taken from the first price row of the code, so the rows of one list are
    // expected to share it. A list without rows has no currency and gives an empty text.
    for (const DBMSTuple* tuple : table->tuples)
        if (Str(table, tuple, "pricelist") == code) return Str(table, tuple, "currencyCode");
    return "";
}

int32_t DravikApplyPriceList(const char* code)
{
    if (!code) return 0;
    if (!std::strcmp(code, kZeroPriceList)) {
        zprintf(" -> ZeroPrice\n");
        // The zero list leaves the files alone: the flag makes the lookup answer 0, and the
        // catalogue keeps the prices it had.
        DravikSetZeroPrice(1);
        return 1;
    }
    DbPtr lists = OpenPriceLists();
    DbPtr catalogue(DBMSOpenDb(DravikPriceDbPath().c_str()));
    const DBMSTable* prices = DBMSFindTable(lists.get(), kPrices);
    DBMSTable* priceList = DBMSFindTable(catalogue.get(), "PriceList");
    if (!prices || !priceList) return 0;
    // The first catalogue row of each article without its blanks, as a scan in row order finds it.
    std::unordered_map<std::string, DBMSTuple*> rows;
    rows.reserve(priceList->tuples.size());
    // Emplace keeps the entry already there, so of two catalogue rows that differ only in blanks
    // the first one gets the price. The map holds tuple pointers, not positions, and rows appended
    // later do not shift them.
    for (DBMSTuple* tuple : priceList->tuples)
        rows.emplace(Compact(Str(priceList, tuple, "article")), tuple);
    for (const DBMSTuple* tuple : prices->tuples) {
        // Catalogue articles that the list does not name keep their price, so lists applied one
        // after the other add up. An article named twice in the list ends with the later price.
        if (Str(prices, tuple, "pricelist") != code) continue;
        std::string article = Str(prices, tuple, "artNo");
        double price = 0;
        DBMSGetFloat(prices, tuple, "price", &price);
        price = RoundToCents(price);
        // Only the catalogue side had its blanks removed; the list's article number is looked up
        // as it is written.
        auto found = rows.find(article);
        if (found != rows.end()) {
            DBMSPutFloat(priceList, found->second, "price", price);
            continue;
        }
        DBMSTuple* added = DBMSAppendTuple(priceList);
        DBMSPutStr(priceList, added, "article", article.c_str());
        DBMSPutStr(priceList, added, "comment", "");
        DBMSPutFloat(priceList, added, "price", price);
        // A later list row with the same article number, written without blanks, then updates this
        // tuple instead of adding another.
        rows.emplace(Compact(article), added);
    }
    // The flag is cleared only after the save, so a failed save leaves zero prices in force if
    // they were on.
    if (!DBMSSaveDb(catalogue.get())) return 0;
    DravikSetZeroPrice(0);
    return 1;
}

int32_t DravikIsZeroPrice() { return gZeroPrice; }

void DravikSetZeroPrice(int32_t on)
{
    // Both sides are reduced to 0 or 1, so passing 5 while the flag is 1 changes nothing. The
    // price is invalidated only on a real change, after the flag has its new value.
    if (gZeroPrice == (on ? 1 : 0)) return;
    gZeroPrice = on ? 1 : 0;
    InvalidatePrice();
}
