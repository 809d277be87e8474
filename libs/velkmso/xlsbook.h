// The spreadsheet files our velkmso.dll reads: Excel 97-2003 workbooks (.xls), a BIFF8 record
// stream in an OLE2 compound file. The first worksheet's cell values are read: shared strings,
// labels, numbers, RK and MULRK numbers, booleans and the values that formulas last computed.
// Formats, styles, dates (they stay numbers), other sheets and older BIFF versions are not read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velkmso {

enum XlsStatus : int32_t {
    kXlsOk = 0,
    kXlsCannotOpen,   // the file cannot be opened or read
    kXlsNotCompound,  // no OLE2 compound file
    kXlsDamaged,      // its sectors, directory or records do not hold together
    kXlsNoWorkbook,   // no workbook stream
    kXlsNotBiff8,     // a workbook of an older Excel (BIFF5 and before)
    kXlsNoSheet,      // no worksheet
};

struct XlsCell {
    bool number = false;
    double value = 0;
    std::string text;  // Windows-1252; for numbers empty
};

struct XlsSheet {
    std::map<std::pair<uint32_t, uint32_t>, XlsCell> cells;  // (row, column), both from 0
};

XlsStatus ReadXlsFile(const char* path, XlsSheet* sheet);
XlsStatus ReadXlsBytes(const std::vector<uint8_t>& bytes, XlsSheet* sheet);
const char* XlsStatusText(XlsStatus status);

// A cell as the user sees it in the general format: numbers with up to 15 significant digits and
// the given decimal character.
std::string XlsCellText(const XlsCell& cell, char decimalChar);
std::string XlsNumberText(double value, char decimalChar);

// The column of letters "A" .. "IV" from 0; -1 for anything else.
int32_t XlsColumnIndex(const char* letters);

// The texts of one column from sheet row firstRow to lastRow (counted from 1), empty texts for
// empty cells; the list ends with the last row of the range that holds a value in the column.
std::vector<std::string> XlsReadColumn(const XlsSheet& sheet, int32_t column, int32_t firstRow,
                                       int32_t lastRow, char decimalChar);

}  // namespace velkmso
