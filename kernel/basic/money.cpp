// Money per language ("money.res"): the formatter of amounts by layout and the reader of typed
// amounts.
#include "kernel/basic/money.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/timer.h"

// Keeps one current money record, filled from a resource file through a cache, and uses it to turn
// amounts into text and typed text into amounts. The loaders meet in LoadMoneySettingsAs, which
// gives the cache a maker for a blank record and a reader to fill it. Formatting runs from
// SPrintMoney through SNPrintMoney to MoneyText, which picks the currency text and layout by style
// and lets Compose order the parts. Until a load has set the current record, formatting gives an
// empty text and ParseMoney answers 0.
ZR_SOURCE_NAME("kernel/basic/money");

namespace {

const char* const kSource = "kernel/basic/res/money";

// The texts come from strdup and go back through free, while the record comes from new and needs
// delete; the pairs must stay matched.
void FreeMoneyRecord(MoneySettings* s)
{
    free(s->currencySymbol);
    free(s->currencyCode);
    free(s->groupSeparator);
    free(s->negativeSign);
    free(s->zeroDecimals);
    delete s;
}

LangSettingsCache<MoneySettings, FreeMoneyRecord> moneyCache;

MoneySettings* MakeMoneyRecord() { return NewMoneySettings(); }

int32_t TryMoneyFile(const char* path, const char* cacheKey)
{
    return LoadMoneySettingsAs(path, cacheKey);
}

// A text value of the file; a missing one is empty.
void ReadText(FILE* file, char** field, size_t max)
{
    // ReadQuotedString's buffer is released with delete[], but the fields are released with free,
    // so the text is copied over instead of being stored directly.
    char* text = ReadQuotedString(file);
    std::string value = text ? text : "";
    delete[] text;
    if (value.size() > max) value.resize(max);
    // Needs a field that is null or holds a strdup text, which NewMoneySettings guarantees for a
    // fresh record.
    free(*field);
    *field = strdup(value.c_str());
}

void ReportImpossible(int32_t* once)
{
    // The flag belongs to the calling place, so each place that reports has its own.
    if (!*once)
        ZrDoErrorF("ERROR", kSource, __LINE__, once, "%s",
                   "Ostravend has produced an error that should be logically impossible");
}

// The amount composed by the layout; false for an invalid layout.
bool Compose(int layout, const std::string& sign, const std::string& currency,
             const std::string& number, std::string& prefix, std::string& body)
{
    prefix.clear();
    switch (layout) {
    case 0:
        body = sign + currency + number;
        return true;
    case 1:
        body = currency + sign + number;
        return true;
    case 2:
        body = currency + number + sign;
        return true;
    case 3:
        body = sign + number + currency;
        return true;
    case 4:
        body = number + currency + sign;
        return true;
    case 5:
        body = number + sign + currency;
        return true;
    // Layouts 8 and 9 hand the currency back apart from the body, so that the padding falls
    // between them: "SEK" and "5.00" right-aligned to width 10 leave room for 7, giving "SEK",
    // three spaces and "5.00".
    case 8:
        prefix = currency;
        body = sign + number;
        return true;
    case 9:
        prefix = currency;
        body = number + sign;
        return true;
    default:
        return false;
    }
}

// The formatted amount, padded, without bound; empty before money settings are loaded.
std::string MoneyText(double amount, int width, int rightAlign, int style)
{
    const MoneySettings* s = moneyCache.current;
    if (!s) return std::string();
    std::string currency;
    int layout = 0;
    switch (style) {
    case kMoneySymbol:
        currency = s->currencySymbol;
        layout = s->symbolLayout;
        break;
    case kMoneyCode:
        currency = s->currencyCode;
        layout = s->codeLayout;
        break;
    // Without a currency text the code layout still decides on which side of the number the sign
    // stands.
    case kMoneyPlain:
        layout = s->codeLayout;
        break;
    default: {
        static int32_t once = 0;
        ReportImpossible(&once);
        break;
    }
    }
    // The sign is taken off here because its place depends on the layout; Compose puts it back.
    const std::string sign = amount < 0 ? s->negativeSign : "";
    const double magnitude = std::fabs(amount);
    const char decimalChar = s->decimalChar ? s->decimalChar : '.';
    char number[100];
    FormatGroupedNumber(number, sizeof number, magnitude, s->decimals, decimalChar,
                        s->groupSeparator[0]);
    std::string numberText = number;
    // A fraction that rounds to nothing is written as zeroDecimals. With two decimals 12.004
    // leaves 0.4, which rounds to 0, so "12.00" becomes "12.-" when zeroDecimals is "-".
    if (s->decimals > 0 &&
        RoundToInt(double((magnitude - std::floor(magnitude)) * Exp10(s->decimals))) == 0) {
        // Searching from the end finds the decimal sign even if the group separator is the same
        // character.
        size_t at = numberText.rfind(decimalChar);
        if (at != std::string::npos) numberText = numberText.substr(0, at + 1) + s->zeroDecimals;
    }
    std::string prefix, body;
    if (!Compose(layout, sign, currency, numberText, prefix, body)) {
        static int32_t once = 0;
        ReportImpossible(&once);
        FormatGroupedNumber(number, sizeof number, magnitude, s->decimals, decimalChar, 0);
        prefix.clear();
        body = number;
    }
    char composed[100];
    mSafeSPrintf(composed, "%s", body.c_str());
    std::string result = composed;
    // The width counts the prefix too. It is a minimum: a longer text is not cut here, and a
    // prefix wider than the width just leaves no padding.
    int room = width - int(prefix.size());
    if (room < 0) room = 0;
    if (int(result.size()) < room) {
        std::string spaces(size_t(room) - result.size(), ' ');
        result = rightAlign ? spaces + result : result + spaces;
    }
    return prefix + result;
}

}  // namespace

MoneySettings* NewMoneySettings()
{
    // The braces zero the numbers, and each text gets an empty heap string, so the code can read
    // the first character or free a field without testing for null.
    auto* s = new MoneySettings {};
    s->currencySymbol = strdup("");
    s->currencyCode = strdup("");
    s->groupSeparator = strdup("");
    s->negativeSign = strdup("");
    s->zeroDecimals = strdup("");
    return s;
}

void ReadMoneySettings(MoneySettings* s, FILE* file)
{
    // Values are known only by their position in the file, so these calls must keep its order;
    // moving one would shift what the later ones read.
    const size_t unbounded = size_t(-1);
    ReadText(file, &s->currencySymbol, unbounded);
    ReadText(file, &s->currencyCode, 7);
    s->decimalChar = ReadQuotedChar(file);
    ReadText(file, &s->groupSeparator, unbounded);
    ReadText(file, &s->negativeSign, unbounded);
    s->decimals = ReadInt(file);
    // Keeps a negative count from reaching FormatGroupedNumber.
    if (s->decimals < 0) s->decimals = 0;
    ReadText(file, &s->zeroDecimals, unbounded);
    s->codeLayout = ReadInt(file);
    s->symbolLayout = ReadInt(file);
}

int32_t LoadMoneySettingsAs(const char* path, const char* cacheKey)
{
    return TryLangSettings(moneyCache, path, cacheKey, MakeMoneyRecord, ReadMoneySettings);
}

// Derives the cache key from the path, where LoadMoneySettingsAs lets the caller choose it.
int32_t LoadMoneySettings(const char* path)
{
    char key[kLangPathSize];
    return LoadMoneySettingsAs(path, LangKeyOfPath(key, path));
}

int32_t LoadLangMoneySettings(const char* language)
{
    return LoadLangSettingsFile(language, "money.res", TryMoneyFile, kSource);
}

void FreeMoneyCache() { moneyCache.Clear(); }

const MoneySettings* GetMoneySettings() { return moneyCache.current; }

int SPrintMoney(char* destination, double amount, int width, int rightAlign, int style)
{
    // Currency texts come from editable files: the result never grows past the documented room.
    const int room = (width > kMoneyTextMax ? width : kMoneyTextMax) + 1;
    int length = SNPrintMoney(destination, room, amount, width, rightAlign, style);
    // A cut text fills the whole room, so its length is room - 1: a width of 20 gives room 100 and
    // the answer 99.
    return length < 0 ? room - 1 : length;
}

int SNPrintMoney(char* destination, int size, double amount, int width, int rightAlign, int style)
{
    if (size <= 0) return -1;
    std::string text = MoneyText(amount, width, rightAlign, style);
    size_t room = size_t(size) - 1;
    size_t n = text.size() < room ? text.size() : room;
    memcpy(destination, text.data(), n);
    destination[n] = 0;
    // Even when the answer is -1, the destination holds the terminated beginning of the text.
    return text.size() > room ? -1 : int(n);
}

int32_t ParseMoney(const char* text, double* out, int strict)
{
    const MoneySettings* s = moneyCache.current;
    if (!s || !text) return 0;
    // Collects the amount in the form strtod reads: with ',' for groups and '.' for decimals,
    // "-1,234.50" becomes "-1234.50".
    std::string number;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-' || *p == '+') number += *p++;
    const char decimalChar = s->decimalChar ? s->decimalChar : '.';
    const char groupChar = s->groupSeparator[0];
    bool seenDecimal = false;
    for (; *p; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == decimalChar) {
            // "1.2.3" is refused when strict and otherwise read as 1.2.
            if (seenDecimal) {
                if (strict) return 0;
                break;
            }
            seenDecimal = true;
            // The text written for a whole amount is accepted back, so "12.-" reads as 12 when
            // zeroDecimals is "-".
            if (MatchFirstWord(p + 1, s->zeroDecimals)) break;
            number += '.';
        } else if (groupChar && c == groupChar) {
            continue;
        } else if (StartsWithCurrencyCode(p)) {
            // The whole code is passed over, so that "12 SEK" reads as strictly as "12".
            p += strlen(s->currencyCode) - 1;
        } else {
            if (strict) return 0;
            break;
        }
        // An overlong number is refused, since dropping digits would change its value.
        if (number.size() > 103) return 0;
    }
    if (number.empty()) return 0;
    char* end = nullptr;
    double value = strtod(number.c_str(), &end);
    // Catches input such as a lone "-", which is not empty but gives strtod nothing to convert.
    if (end == number.c_str() || *end) return 0;
    if (out) *out = value;
    return 1;
}

long double Exp10(int n)
{
    if (n < 0) {
        static int32_t once = 0;
        if (!once) ZrDoErrorF("ASSERT", kSource, __LINE__, &once, "%s", "Exp10 negative exponent");
        return 1;
    }
    long double value = 1;
    // Zero runs no step and gives 1.
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}
