// The material list's data file.
#include "std/common/print/listdata.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "std/common/calc/list.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/t3d/mtrlist.h"

namespace {

// Columns of the settings record.
enum : int32_t {
    // The values are indexes into the settings record's shown array, so their order must follow
    // that record and not the printed column order; kDescription, for one, reads shown[3].
    kSupplier,
    kCategory,
    kReference,
    kDescription,
    kQuantity,
    kAPrice,
    kDiscount,
    kPrice,
    kTotalPrice,
    kTotalDiscount,
    kInstallation,
    kDelivery,
    kPriceExcVAT,
    kVAT,
    kFinalPrice
};

std::string Str(const std::string& text) { return PssStringOperand(text); }

std::string Label(const char* key) { return Str(GetRs("StdCommon", key)); }

std::string Flag(const MaterialListSettings* settings, int32_t column)
{
    return settings && settings->shown[column] ? "1" : "0";
}

std::string Decimal(double value, int decimals)
{
    char text[128];
    SafeSPrintDecimal(text, sizeof text, value, 0, 1, decimals);
    return text;
}

std::string Cut(std::string text, size_t limit)
{
    // Callers cut before escaping. Cutting escaped text could split an escape pair and leave a
    // lone backslash in front of the closing parenthesis.
    if (text.size() > limit) text.resize(limit);
    return text;
}

// Pairs of a label (or value) and a flag, then the operator.
std::string Pairs(const std::string* operands, const int32_t* columns, int count,
                  const MaterialListSettings* settings, const char* op)
{
    // Operands and columns run in parallel. A hidden column is still pushed, with flag 0, so the
    // operator finds the same number of operands whatever the settings: "(Description) 1
    // (Category) 0 ... set-header".
    std::string line;
    for (int i = 0; i < count; ++i) line += operands[i] + " " + Flag(settings, columns[i]) + " ";
    return line + op + "\n";
}

}  // namespace

std::string PssStringOperand(const std::string& text)
{
    // The escaped copy belongs to this function and is freed after it has been appended; a null
    // result gives the empty operand "()".
    char* escaped = PssEscapeString(text.c_str());
    std::string out = "(";
    out += escaped ? escaped : "";
    out += ")";
    std::free(escaped);
    return out;
}

std::string MakeListHeaderLine(const MaterialListSettings* settings)
{
    // Labels and columns must keep the same order, entry by entry, and that order must match the
    // operands of each component-show line.
    const std::string labels[] = {
        Label("Description"),      Label("Category"), Label("Amount"),        Label("Supplier"),
        Label("ProductReference"), Label("aPrice"),   Label("DiscountShort"), Label("Price")};
    const int32_t columns[] = {kDescription, kCategory, kQuantity, kSupplier,
                               kReference,   kAPrice,   kDiscount, kPrice};
    return Pairs(labels, columns, 8, settings, "set-header");
}

std::string MakeListRowLines()
{
    std::string out;
    // Reads the calculation list as it stands, so the caller must have gathered it first. No flags
    // are written per row; they are given once, by set-header.
    const int32_t count = CountCalcRows();
    for (int32_t i = 0; i < count; ++i) {
        const CalcRow* row = GetCalcRow(i);
        if (!row) continue;
        // 1049 and 49 characters are what the buffers of 1050 and 50 in listtext.cpp hold, so both
        // outputs cut long texts at the same place.
        const std::string description = Cut(GetCalcRowDescription(row) + " " + row->note, 1049);
        const std::string amount = Cut(Decimal(row->quantity, 1) + " " + row->unit, 49);
        out += Str(description) + " " + Str(GetCalcRowCategory(row)) + " " + Str(amount) + " " +
               Str(GetCalcRowSupplier(row)) + " " + Str(GetCalcRowReference(row)) + " " +
               Str(Decimal(GetCalcRowPrice(row), 2)) + " " +
               Str(Decimal(GetCalcRowDiscount(row), 1)) + " " +
               Str(Decimal(GetCalcRowTotal(row), 2)) + " component-show\n";
    }
    // The table may be null, which simply adds no lines. Its names are resource keys and are
    // translated before printing.
    if (const ShelfMeterTable* meters = GetShelfMeters())
        for (const auto& [name, millimetres] : *meters) {
            char text[600];
            std::snprintf(text, sizeof text, "%s = %d mm", GetRs("StdCommon", name.c_str()),
                          millimetres);
            out += Str(text) + " shelf-meter-show\n";
        }
    return out;
}

std::string MakeListTotalLines(const MaterialListSettings* settings)
{
    // One column array serves both lines, so each value carries the same flag as its label.
    // Labels, values and columns must be reordered together.
    const int32_t columns[] = {kTotalPrice,  kTotalDiscount, kInstallation, kDelivery,
                               kPriceExcVAT, kVAT,           kFinalPrice};
    const std::string labels[] = {Label("TotalPriceLabel"),   Label("DiscountShortLabel"),
                                  Label("InstallationLabel"), Label("DeliveryLabel"),
                                  Label("PriceExcVATLabel"),  Label("VAT"),
                                  Label("FinalPriceLabel")};
    const std::string values[] = {
        Str(Decimal(GetCalcSum(), 2)),           Str(Decimal(GetTotalDiscount(), 1)),
        Str(Decimal(GetTotalInstallation(), 2)), Str(Decimal(GetTotalDelivery(), 2)),
        Str(Decimal(GetCalcPriceExclVAT(), 2)),  Str(Decimal(GetTotalVAT(), 1)),
        Str(Decimal(GetCalcFinalPrice(), 2))};
    return Pairs(labels, columns, 7, settings, "PrintTotalHeader") +
           Pairs(values, columns, 7, settings, "total-show");
}

std::string MakeListData(const MaterialListSettings* settings)
{
    // The text order is fixed, but C++ may call the three functions in any order, so none of them
    // may rely on a side effect of another.
    return MakeListHeaderLine(settings) + MakeListRowLines() + MakeListTotalLines(settings);
}

std::string WriteListDataFile(const std::string& data)
{
    char path[260];
    if (!ZrMakeTempFile(path)) return "";
    FILE* file = FOpen(path, "wb", "rw-");
    if (!file) {
        RemoveFile(path);
        return "";
    }
    // The result is taken before the file is closed. A short write alone would not catch a full
    // disk, because buffered data may fail only at the close.
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // FClose stands first so that it runs whatever the write gave; the file has to be closed
    // before it is removed.
    if (FClose(file) != 0 || !written) {
        RemoveFile(path);
        return "";
    }
    return path;
}
