// Money in the current language: the record of "money.res" (currency texts, separators,
// decimals, sign, the text written for whole amounts and the two layouts), the formatter of
// amounts in layouts 0-5, 8 and 9, and the reader of typed amounts.
#pragma once

#include <cstdint>
#include <cstdio>

struct MoneySettings {
    char* currencySymbol;
    char* currencyCode;  // at most 7 characters
    char decimalChar;
    char* groupSeparator;  // first character used; empty: no grouping
    char* negativeSign;
    int32_t decimals;
    char* zeroDecimals;  // written in place of the decimals of a whole amount
    int32_t codeLayout;
    int32_t symbolLayout;
};

enum {
    kMoneySymbol = 2,
    kMoneyCode = 3,
    kMoneyPlain = 4
};
enum {
    kMoneyTextMax = 99
};  // characters of an unpadded amount at most

MoneySettings* NewMoneySettings();
void ReadMoneySettings(MoneySettings* settings, FILE* file);
int32_t LoadMoneySettings(const char* path);
int32_t LoadMoneySettingsAs(const char* path, const char* cacheKey);
int32_t LoadLangMoneySettings(const char* language);
void FreeMoneyCache();
const MoneySettings* GetMoneySettings();  // the current record, null before the first load

// The caller gives room for max(width, kMoneyTextMax) characters and the terminator; a longer
// text (long currency texts of a language file) is cut there. Answers the length written.
int SPrintMoney(char* destination, double amount, int width, int rightAlign, int style);
// Bounded form: at most size - 1 characters; answers the length, negative when cut.
int SNPrintMoney(char* destination, int size, double amount, int width, int rightAlign, int style);
int32_t ParseMoney(const char* text, double* out, int strict);
long double Exp10(int n);
