// The material list's data file: a small PSS program that the list template runs after it has
// defined the operators. Each line pushes its operands and names one operator: "set-header"
// (eight column labels with their show flags), "component-show" (one row of the calculation
// list), "shelf-meter-show" (one shelf-meter total), "PrintTotalHeader" (seven total labels with
// their flags) and "total-show" (the seven totals with their flags). Every string operand,
// resource labels included, goes through the print language's string escape, so that no name
// can end a string early or add code of its own.
#pragma once

#include <cstdint>
#include <string>

struct MaterialListSettings;

// A string operand of a data file: the text between parentheses, every backslash and parenthesis
// escaped, so that no text can end the string early or add code of its own.
std::string PssStringOperand(const std::string& text);

// The header line of the column labels and flags (a null record shows no column).
std::string MakeListHeaderLine(const MaterialListSettings* settings);
// A line per row of the current calculation list, then a line per shelf-meter total.
std::string MakeListRowLines();
// The totals header and the totals line.
std::string MakeListTotalLines(const MaterialListSettings* settings);
// The whole file: header, rows, totals.
std::string MakeListData(const MaterialListSettings* settings);

// A new file of its own in the user's temporary folder (named with this process's id), holding
// the data; its path, or the empty text when it could not be made or written whole (nothing is
// left behind then). The caller removes it after the run.
std::string WriteListDataFile(const std::string& data);
