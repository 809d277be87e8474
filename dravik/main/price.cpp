// Price lookup in the catalogue's price tables and rounding by the product's rounding rules.
#include "dravik/main/price.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dravik/main/pricelist.h"
#include "dravik/main/series.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"

// Looks up article prices, rounds amounts by the rows of a rounding table, and changes single
// attributes of those rows in the database file. Lookup and rounding read the loaded package
// tables, whereas the writers open the file themselves, save it and have it loaded again, so that
// later roundings see the new rule. The integer powers at the end stand apart from the tables.
ZR_SOURCE_NAME("dravik/main/price");

namespace {

constexpr double kEpsilon = 1e-10;
constexpr const char kRounding[] = "PriceRoundingTable";

// With r = 0.5, 12.3 becomes 12.5 by "up" and 12.0 by "down". A step of practically zero returns
// the amount unchanged, which also keeps the divisions below from dividing by zero.
double RoundBy(double x, const std::string& rule, double r)
{
    if (std::fabs(r) < kEpsilon) return x;
    if (rule == "up") return r * std::ceil(x / r);
    if (rule == "down") return r * std::floor(x / r);
    if (rule == "normal") {
        double m = std::fmod(x, r);
        // A remainder of exactly half a step, or within 1e-10 of it, rounds down: with r = 1, 12.5
        // gives 12 and 12.6 gives 13.
        bool above = m > r / 2 && std::fabs(m - r / 2) >= kEpsilon;
        return r * (above ? std::ceil(x / r) : std::floor(x / r));
    }
    if (rule != "noRound")
        zprintf("mArticlePriceRoundOff: No such round rule > round = %s\n", rule.c_str());
    return x;
}

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};

int32_t WriteRounding(const char* rule, const char* attribute,
                      bool (*put)(DBMSTable*, DBMSTuple*, const char*, const void*),
                      const void* value)
{
    char path[260];
    mSafeSPrintfN(path, sizeof path, "%s/dravik/res/main/main.db", GetHomeDir());
    std::unique_ptr<DBMSDatabase, DbFree> database(DBMSOpenDb(path));
    DBMSTable* table = DBMSFindTable(database.get(), kRounding);
    DBMSTuple* tuple = table && rule ? DBMSFindTupleByKey(table, rule) : nullptr;
    // The put function also tests the attribute; when it refuses, nothing is saved and the file
    // stays as it was.
    if (!tuple || !attribute || !put(table, tuple, attribute, value)) return 0;
    // The save reloads the package's databases and marks the price stale; the file is read
    // again as well, so that the rule holds even where no package reloads it.
    if (!DBMSSaveDb(database.get())) return 0;
    RemoveCompiledDb(path);
    OpenDataBase(path);
    return 1;
}

}  // namespace

double mArticlePriceRoundOff(double x)
{
    for (const std::string& key : DravikSortedTupleKeys("DravikMain", kRounding)) {
        double b = GetTupleFLOAT("DravikMain", kRounding, key.c_str(), "breakValue");
        // An amount equal to the break value, or less than 1e-10 below it, moves on to the next
        // row: with a break at 100, 99.99 takes this rule and 100 does not. The row order
        // therefore decides the result, and an amount no row catches is returned unrounded.
        if (!(x < b && std::fabs(x - b) >= kEpsilon)) continue;
        const char* rule = GetTupleSTR("DravikMain", kRounding, key.c_str(), "round");
        double r = GetTupleFLOAT("DravikMain", kRounding, key.c_str(), "roundTo");
        return RoundBy(x, rule ? rule : "", r);
    }
    return x;
}

double DravikGetArticlePrice(const char* article, const char* kind)
{
    const char* table = kind && !std::strcmp(kind, "VN") ? "VN_PriceList" : "PriceList";
    if (article && FindTuplePkg("DravikMain", table, article)) {
        double price = GetTupleFLOAT("DravikMain", table, article, "price");
        // The article must be listed before the zero price applies, so an unknown one still gives
        // -1.
        return DravikIsZeroPrice() ? 0.0 : price;
    }
    zprintf("   No such article in pricelist %s\n", article ? article : "");
    return -1;
}

int32_t DravikWriteRoundingText(const char* rule, const char* attribute, const char* text)
{
    return WriteRounding(
        rule, attribute,
        [](DBMSTable* table, DBMSTuple* tuple, const char* name, const void* value) {
            // The value read is thrown away; the read only tells whether the attribute can be had
            // as a text, before anything is put.
            const char* ignored = nullptr;
            if (!DBMSGetStr(table, tuple, name, &ignored)) return false;
            DBMSPutStr(table, tuple, name, static_cast<const char*>(value));
            return true;
        },
        text ? text : "");
}

int32_t DravikWriteRoundingNumber(const char* rule, const char* attribute, double number)
{
    return WriteRounding(
        rule, attribute,
        [](DBMSTable* table, DBMSTuple* tuple, const char* name, const void* value) {
            double ignored = 0;
            if (!DBMSGetFloat(table, tuple, name, &ignored)) return false;
            DBMSPutFloat(table, tuple, name, *static_cast<const double*>(value));
            return true;
        },
        &number);
}

// Squares and multiplies along the bits of n: for 10 to the 5th, bits 1 and 4 give 10 * 10000. The
// exponent is widened to 64 bits because negating the lowest int32_t would overflow.
double PowReal(double x, int32_t n)
{
    int64_t e = n < 0 ? -static_cast<int64_t>(n) : n;
    double result = 1, square = x;
    for (; e; e >>= 1, square *= square)
        if (e & 1) result *= square;
    return n < 0 ? 1 / result : result;
}

int32_t PowInt(int32_t a, int32_t n)
{
    int64_t e = n < 0 ? -static_cast<int64_t>(n) : n;
    // Unsigned arithmetic makes an overflow wrap modulo 2^32 instead of being undefined:
    // PowInt(10, 10) gives 1410065408.
    uint32_t result = 1, square = static_cast<uint32_t>(a);
    for (; e; e >>= 1, square *= square)
        if (e & 1) result *= square;
    if (n >= 0) return static_cast<int32_t>(result);
    // A negative exponent divides as integers, so PowInt(2, -3) is 1 / 8 = 0 and PowInt(-1, -3) is
    // -1. A zero result is caught before the division.
    return result == 0 ? 0 : 1 / static_cast<int32_t>(result);
}

double PowRealOf(double x, int32_t n) { return PowReal(x, n); }
double PowIntAsReal(int32_t a, int32_t n) { return PowInt(a, n); }
