// Numbers in the current language: the separators of "decimal.res" (one record per language,
// cached for the run), the number formatters with width and alignment, and the reader of typed
// numbers.
#pragma once

#include <cstdint>
#include <cstdio>

class CStr;

struct DecimalSettings {
    char decimalChar;      // written in place of '.', recognised in its place when reading
    char* groupSeparator;  // owned; empty: no grouping; its first character is used
};

DecimalSettings* NewDecimalSettings();
void ReadDecimalSettings(DecimalSettings* settings, FILE* file);
int32_t LoadDecimalSettings(const char* path);
int32_t LoadDecimalSettingsAs(const char* path, const char* cacheKey);
int32_t LoadLangDecimalSettings(const char* language);
void FreeDecimalCache();
char GetDecimalChar();
void GetGroupSeparator(CStr& out);
char GetGroupChar();           // the first character of the group separator, 0 for none
int32_t HasDecimalSettings();  // 1 once a record is current

// Number formatting: x with `decimals` decimals, grouped, padded to width (left when
// rightAlign is not 0). The unsized forms need room for max(width, 99) characters and the
// terminator: the grouped number is cut at 99.
char* SPrintDecimal(char* destination, double x, int width, int rightAlign, int decimals);
char* SPrintDecimalNoPad(char* destination, double x, int decimals);
// Bounded: characters written, or negative when the text was cut to size - 1 characters.
int SNPrintDecimal(char* destination, int size, double x, int width, int rightAlign, int decimals);
char* SafeSPrintDecimal(char* destination, int size, double x, int width, int rightAlign,
                        int decimals);

// Writes x with the given decimals and separators into out (size bytes), the digits grouped by
// the first character of group (none when 0). Answers the length, negative when cut.
int FormatGroupedNumber(char* out, int size, double x, int decimals, char decimalChar,
                        char groupChar);
// Pads text to width into out (size bytes); negative when cut.
int PadText(char* out, int size, const char* text, int width, int rightAlign);

int32_t ToCNumberText(const char* text, char* destination, int strict, int* consumed);
int32_t ParseDecimal(const char* text, double* out, int strict);
