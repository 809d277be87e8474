// The quotation's adjustment tables, their binary form and the totals over the rows.
#include "dravik/main/adjust.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "dravik/main/drawdata.h"
#include "dravik/main/listrow.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/iobuf.h"

// Holds the four adjustment tables in one file-level object, gTables, which the put, get and
// remove functions, the totals and the saving all share. A table is absent until its first entry,
// and the saved form keeps absent and empty apart. Reading fills a separate object, and gTables is
// replaced only after every table has been read, so a damaged section leaves the current values
// alone. The totals are worked out anew on each call from the list rows, with an override taking
// precedence over the row's own value.
ZR_SOURCE_NAME("dravik/main/adjust");

namespace {

// Totals this close to zero count as zero, so a rounding remainder such as -1e-12 does not make a
// row count as negative.
constexpr double kEpsilon = 1e-10;
constexpr int32_t kFreeTextVersion = 340;
constexpr const char kTotalDiscount[] = "TotalDiscount";
// The least a stored pair takes: an empty key (its tag and terminator) and 8 bytes.
constexpr long kLeastPairBytes = 10;

DravikAdjustments gTables;

// A null key becomes the empty key, so both reach the same entry.
std::string Key(const char* key) { return key ? key : ""; }

// Only writers come through here. Lookups use Find, which never creates a table, so asking for a
// value cannot turn an absent table into an empty one.
template <class Table> Table& Made(std::optional<Table>& table)
{
    if (!table) table.emplace();
    return *table;
}

// The free text's 8 bytes in the number's place, least significant byte first, written as the
// stream writes a number; the bytes never pass through a floating-point register, which could
// change a pattern that reads as a signalling NaN.
void PutTextBits(const std::string& text)
{
    // "AB" becomes 0x4241: a high word of 0 is written first, then a low word of 0x4241. The cast
    // through unsigned char keeps a byte such as 0xE9 from being sign-extended over the bytes
    // above it.
    uint64_t bits = 0;
    for (size_t i = 0; i < kDravikFreeTextSize && i < text.size(); ++i)
        bits |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    BinPutInt(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    BinPutInt(static_cast<int32_t>(static_cast<uint32_t>(bits)));
}

// Takes the words in the order PutTextBits writes them, high then low. A zero byte ends a short
// text; a text of full length has no terminator and ends with the loop. Read errors are not looked
// at here: LoadTable checks after the call.
std::string GetTextBits()
{
    const auto high = static_cast<uint32_t>(BinGetInt());
    const auto low = static_cast<uint32_t>(BinGetInt());
    const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
    std::string text;
    for (size_t i = 0; i < kDravikFreeTextSize; ++i) {
        const char c = static_cast<char>((bits >> (8 * i)) & 0xff);
        if (!c) break;
        text += c;
    }
    return text;
}

// The count -1 stands for an absent table and 0 for an empty one. The map is walked in key order,
// so equal tables give equal bytes. LoadTable must mirror this layout.
template <class Value> void SaveTable(const std::optional<std::map<std::string, Value>>& table)
{
    if (!table) {
        BinPutInt(-1);
        return;
    }
    BinPutInt(static_cast<int32_t>(table->size()));
    for (const auto& [key, value] : *table) {
        BinPutStr(key.c_str());
        if constexpr (std::is_same_v<Value, double>)
            BinPutReal(value);
        else
            PutTextBits(value);
    }
}

// Clears the target first, and on failure may leave it partly filled; DravikReadAdjustments
// therefore reads into a local object that it drops.
template <class Value> bool LoadTable(std::optional<std::map<std::string, Value>>* table)
{
    table->reset();
    const int32_t count = BinGetInt();
    if (BinLastError()) return false;
    if (count < 0) return true;
    const long left = BinFileLength() - BinTell();
    // With 100 bytes left, a count of 10 passes and 11 is refused before any row is read. Dividing
    // the bytes left, instead of multiplying the count, keeps a huge damaged count from
    // overflowing.
    if (count > left / kLeastPairBytes) {
        IOSignalException("bad discount table size", kZrSourceName, __LINE__);
        return false;
    }
    auto& rows = table->emplace();
    for (int32_t i = 0; i < count; ++i) {
        std::string key;
        if (!DravikGetWholeStr(&key)) return false;
        Value value {};
        if constexpr (std::is_same_v<Value, double>)
            value = BinGetReal();
        else
            value = GetTextBits();
        // Checked before storing, so a value cut off by the end of the file never enters the
        // table. Should a key occur twice, the later value wins.
        if (BinLastError()) return false;
        rows[key] = std::move(value);
    }
    return true;
}

// Leaves the output untouched when nothing is found; the callers give it a starting value.
template <class Value>
bool Find(const std::optional<std::map<std::string, Value>>& table, const char* key, Value* out)
{
    if (!table) return false;
    auto it = table->find(Key(key));
    if (it == table->end()) return false;
    *out = it->second;
    return true;
}

// A NaN fails both comparisons, so such a row is left out of the sums instead of spoiling them.
bool IsNotNegative(double total) { return total > 0 || std::fabs(total) < kEpsilon; }

}  // namespace

void DravikPutPriceOverride(const char* key, double price)
{
    Made(gTables.priceOverrides)[Key(key)] = price;
}

// An entered price of 0 and a missing entry both put 0 in the output; only the return value tells
// them apart. The output pointer may be null to ask merely whether an entry exists.
int32_t DravikGetPriceOverride(const char* key, double* price)
{
    double value = 0;
    const bool found = Find(gTables.priceOverrides, key, &value);
    if (price) *price = found ? value : 0.0;
    return found ? 1 : 0;
}

// Removing the last entry leaves an empty table, which is saved with count 0 and not -1.
void DravikRemovePriceOverride(const char* key)
{
    if (gTables.priceOverrides) gTables.priceOverrides->erase(Key(key));
}

int32_t DravikGetAmountOverride(const char* key, double* amount)
{
    double value = 0;
    const bool found = Find(gTables.amountOverrides, key, &value);
    if (amount) *amount = found ? value : 0.0;
    return found ? 1 : 0;
}

// A null text is stored as an empty entry, not removed, so DravikGetFreeText then answers 1. The
// cut counts bytes.
void DravikPutFreeText(const char* key, const char* text)
{
    std::string kept = text ? text : "";
    if (kept.size() > kDravikFreeTextSize) kept.resize(kDravikFreeTextSize);
    Made(gTables.freeTexts)[Key(key)] = std::move(kept);
}

int32_t DravikGetFreeText(const char* key, std::string* text)
{
    std::string value;
    const bool found = Find(gTables.freeTexts, key, &value);
    if (text) *text = found ? value : std::string();
    return found ? 1 : 0;
}

void DravikPutTotalDiscount(double percent) { Made(gTables.discounts)[kTotalDiscount] = percent; }

int32_t DravikGetTotalDiscount(double* percent)
{
    double value = 0;
    const bool found = Find(gTables.discounts, kTotalDiscount, &value);
    if (percent) *percent = found ? value : 0.0;
    return found ? 1 : 0;
}

double DravikGetRowPrice(const ListRow* row)
{
    if (!row) return -1;
    double price = 0;
    return DravikGetPriceOverride(row->key.c_str(), &price) ? price : row->price;
}

double DravikGetRowAmount(const ListRow* row)
{
    if (!row) return 0;
    double amount = 0;
    return DravikGetAmountOverride(row->key.c_str(), &amount) ? amount : row->amount;
}

// A price of -1 with amount 3 gives -3, which the sums skip. With amount 0 the product is zero and
// counts as such.
double DravikGetRowTotal(const ListRow* row)
{
    return DravikGetRowPrice(row) * DravikGetRowAmount(row);
}

double DravikGetListTotal()
{
    const std::vector<ListRow>* rows = DravikGetListRows();
    double total = 0;
    if (!rows) return total;
    for (const ListRow& row : *rows) {
        // Room headings sit in the same list as the articles and must not be added.
        if (row.rowType != kDravikRowArticle) continue;
        const double rowTotal = DravikGetRowTotal(&row);
        if (IsNotNegative(rowTotal)) total += rowTotal;
    }
    return total;
}

// A list total of 200 with a discount of 15 gives 170. Without a stored discount the getter
// supplies 0 and the list total comes back unchanged.
double DravikGetDiscountedTotal()
{
    double discount = 0;
    DravikGetTotalDiscount(&discount);
    return DravikGetListTotal() * (1 - discount / 100);
}

// Rows belong to the heading by their room index, not by their place below it in the list. The
// total discount is not applied here.
double DravikGetRoomTotal(const ListRow* heading)
{
    const std::vector<ListRow>* rows = DravikGetListRows();
    double total = 0;
    if (!rows || !heading || heading->rowType != kDravikRowRoom) return total;
    for (const ListRow& row : *rows) {
        if (row.rowType != kDravikRowArticle || row.roomIndex != heading->roomIndex) continue;
        const double rowTotal = DravikGetRowTotal(&row);
        if (IsNotNegative(rowTotal)) total += rowTotal;
    }
    return total;
}

void DravikClearAdjustments() { gTables = DravikAdjustments {}; }

// The order is part of the file format and must match DravikReadAdjustments. The free texts come
// last because sections before version 340 end without them.
void DravikSaveAdjustments()
{
    SaveTable(gTables.priceOverrides);
    SaveTable(gTables.amountOverrides);
    SaveTable(gTables.discounts);
    SaveTable(gTables.freeTexts);
}

// The || operators evaluate from left to right, so the tables are read in file order and reading
// stops at the first failure. A section of version 339 leaves the free texts absent. With a null
// output the tables are still read and checked.
int32_t DravikReadAdjustments(int32_t version, DravikAdjustments* out)
{
    DravikAdjustments read;
    if (!LoadTable(&read.priceOverrides) || !LoadTable(&read.amountOverrides) ||
        !LoadTable(&read.discounts))
        return 0;
    if (version >= kFreeTextVersion && !LoadTable(&read.freeTexts)) return 0;
    if (out) *out = std::move(read);
    return 1;
}

void DravikTakeAdjustments(DravikAdjustments&& read)
{
    gTables = std::move(read);
    // The discount has to be read even so, because the free texts follow it in the stream; it is
    // dropped only at this point.
    gTables.discounts.reset();
}

int32_t DravikLoadAdjustments(int32_t version)
{
    DravikAdjustments read;
    if (!DravikReadAdjustments(version, &read)) return 0;
    DravikTakeAdjustments(std::move(read));
    return 1;
}

// This refers to the live tables, so later changes show through it; copy them to keep a snapshot.
const DravikAdjustments& DravikCurrentAdjustments() { return gTables; }
