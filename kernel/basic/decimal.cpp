// Number separators per language ("decimal.res") and the number formatters and reader.
#include "kernel/basic/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"

ZR_SOURCE_NAME("kernel/basic/decimal");

namespace {

void FreeDecimalRecord(DecimalSettings* record)
{
    // The separator comes from strdup and the record from new, so each needs its own release.
    free(record->groupSeparator);
    delete record;
}

LangSettingsCache<DecimalSettings, FreeDecimalRecord> decimalCache;

DecimalSettings* MakeDecimalRecord() { return NewDecimalSettings(); }

int32_t TryDecimalFile(const char* path, const char* cacheKey)
{
    return LoadDecimalSettingsAs(path, cacheKey);
}

}  // namespace

DecimalSettings* NewDecimalSettings()
{
    // The zeroed decimalChar makes GetDecimalChar answer '.', and the separator is never left
    // null, because GetGroupChar reads its first byte unchecked.
    auto* s = new DecimalSettings {};
    s->groupSeparator = strdup("");
    return s;
}

void ReadDecimalSettings(DecimalSettings* settings, FILE* file)
{
    // The file holds the decimal character first and the group separator second; swapping the two
    // reads would swap their meaning.
    settings->decimalChar = ReadQuotedChar(file);
    char* group = ReadQuotedString(file);
    free(settings->groupSeparator);
    // The text read is released with delete[] while the record's separator is released with free,
    // so it is copied rather than kept. A null text becomes the empty separator.
    settings->groupSeparator = strdup(group ? group : "");
    delete[] group;
}

int32_t LoadDecimalSettingsAs(const char* path, const char* cacheKey)
{
    return TryLangSettings(decimalCache, path, cacheKey, MakeDecimalRecord, ReadDecimalSettings);
}

int32_t LoadDecimalSettings(const char* path)
{
    // Files the record under the current resource language; LoadDecimalSettingsAs lets the caller
    // choose another key.
    return LoadDecimalSettingsAs(path, GetRsLanguage());
}

int32_t LoadLangDecimalSettings(const char* language)
{
    return LoadLangSettingsFile(language, "decimal.res", TryDecimalFile,
                                "kernel/basic/res/decimal");
}

void FreeDecimalCache() { decimalCache.Clear(); }

int32_t HasDecimalSettings() { return decimalCache.current ? 1 : 0; }

// Before any language is loaded numbers read and write with a plain point and no grouping.
char GetDecimalChar()
{
    const DecimalSettings* s = decimalCache.current;
    return s && s->decimalChar ? s->decimalChar : '.';
}

char GetGroupChar()
{
    const DecimalSettings* s = decimalCache.current;
    // Gives only the first byte of the separator, while GetGroupSeparator gives all of it. An
    // empty separator yields 0, which the formatter and the reader take as no grouping.
    return s ? s->groupSeparator[0] : 0;
}

void GetGroupSeparator(CStr& out)
{
    const DecimalSettings* s = decimalCache.current;
    out = s ? s->groupSeparator : "";
}

namespace {

// The fixed-point text of x, as "%.*f" gives it, cut to the buffer as snprintf cuts it. Finite
// values go through to_chars, which rounds as printf does and costs a fraction of it.
void FixedText(char* plain, size_t size, double x, int decimals)
{
    if (std::isfinite(x)) {
        // to_chars writes no terminator, so one byte is held back for it. A value too long for the
        // buffer, such as 1e200, fails here and is cut by snprintf below, which also handles
        // infinities and NaN.
        const std::to_chars_result r =
            std::to_chars(plain, plain + size - 1, x, std::chars_format::fixed, decimals);
        if (r.ec == std::errc()) {
            *r.ptr = 0;
            return;
        }
    }
    snprintf(plain, size, "%.*f", decimals, x);
}

}  // namespace

int FormatGroupedNumber(char* out, int size, double x, int decimals, char decimalChar,
                        char groupChar)
{
    // printf would take a negative precision as missing and write six decimals.
    if (decimals < 0) decimals = 0;
    char plain[100];
    FixedText(plain, sizeof plain, x, decimals);
    // Walk backwards from the terminator, putting a separator before every third digit of
    // the integer part.
    char reversed[2 * sizeof plain];
    size_t length = 0;
    // The counter must stand at 0 on the last integer digit. Without decimals the terminator is
    // counted too, hence the start one lower. For 1234567.89 the digits 7, 6, 5 count 0, 1, 2, and
    // the 4 reaches 3 and gets a separator first, which leads to 1,234,567.89 with ',' and '.'.
    int counter = decimals == 0 ? -2 : -1;
    bool integerPart = decimals == 0;
    for (int i = int(strlen(plain)); i >= 0; --i) {
        char ch = plain[i];
        if (integerPart) {
            ++counter;
            // The digit test keeps a separator from following the sign: in -123 the minus reaches
            // 3 as well.
            if (counter > 0 && counter % 3 == 0 && ch >= '0' && ch <= '9' && groupChar)
                reversed[length++] = groupChar;
        }
        if (ch == '.') {
            integerPart = true;
            ch = decimalChar;
        }
        if (ch) reversed[length++] = ch;
    }
    if (size <= 0) return -1;
    const size_t room = size_t(size) - 1;
    const size_t n = length < room ? length : room;
    // Reading the reversed text from its end restores the order, so a short buffer keeps the
    // leading characters, and the result is -1 instead of the length.
    for (size_t k = 0; k < n; ++k) out[k] = reversed[length - 1 - k];
    out[n] = 0;
    return length > room ? -1 : int(n);
}

int PadText(char* out, int size, const char* text, int width, int rightAlign)
{
    if (size <= 0) return -1;
    const size_t length = strlen(text);
    // A width below the text length does not cut the text.
    const size_t padded = int(length) < width ? size_t(width) : length;
    const size_t spaces = padded - length;
    const size_t room = size_t(size) - 1;
    const size_t n = padded < room ? padded : room;
    // The text may lie in the output itself: moved first, then the spaces written round it.
    const size_t lead = rightAlign ? (spaces < n ? spaces : n) : 0;
    // The leading spaces take their room first. "42" right-aligned to width 5 needs 6 bytes; with
    // size 5 there is room for 4 characters, three spaces and the "4", and -1 is returned.
    const size_t shown = length < n - lead ? length : n - lead;
    memmove(out + lead, text, shown);
    memset(out, ' ', lead);
    memset(out + lead + shown, ' ', n - lead - shown);
    out[n] = 0;
    return padded > room ? -1 : int(n);
}

int SNPrintDecimal(char* destination, int size, double x, int width, int rightAlign, int decimals)
{
    char grouped[100];
    FormatGroupedNumber(grouped, sizeof grouped, x, decimals, GetDecimalChar(), GetGroupChar());
    // Padding is a separate step on the finished text, so the width counts separators and sign as
    // well.
    return PadText(destination, size, grouped, width, rightAlign);
}

char* SPrintDecimal(char* destination, double x, int width, int rightAlign, int decimals)
{
    char grouped[100];
    FormatGroupedNumber(grouped, sizeof grouped, x, decimals, GetDecimalChar(), GetGroupChar());
    int length = int(strlen(grouped));
    // No size is passed in, so destination must hold the larger of width and text length, plus a
    // terminator. PadText is told exactly that size and therefore cuts nothing.
    int total = width > length ? width : length;
    PadText(destination, total + 1, grouped, width, rightAlign);
    return destination;
}

char* SPrintDecimalNoPad(char* destination, double x, int decimals)
{
    // With width 0 there are no spaces to place, so the alignment has no effect.
    return SPrintDecimal(destination, x, 0, 1, decimals);
}

char* SafeSPrintDecimal(char* destination, int size, double x, int width, int rightAlign,
                        int decimals)
{
    // A negative result means the text was cut to size; the caller still gets the shortened text
    // back.
    if (SNPrintDecimal(destination, size, x, width, rightAlign, decimals) < 0) {
        static int32_t once = 0;
        if (!once)
            ZrDoErrorF("ERROR", "kernel/basic/res/decimal", __LINE__, &once,
                       "SafeSPrintDecimal: buffer overwrite, size %d written '%s'", size,
                       destination);
    }
    return destination;
}

int32_t ToCNumberText(const char* text, char* destination, int strict, int* consumed)
{
    const char* p = text ? text : "";
    // Each byte written uses up at least one byte of text, so destination needs the text length
    // plus one.
    char* out = destination;
    const char decimalChar = GetDecimalChar();
    const char groupChar = GetGroupChar();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-' || *p == '+') *out++ = *p++;
    bool seenDecimal = false;
    int32_t ok = 1;
    for (; *p; ++p) {
        char c = *p;
        // The decimal character is tested before the group character and wins if both are the
        // same. With ',' as decimal and '.' as group character, "1.234,5" becomes "1234.5". Group
        // characters are dropped wherever they stand among the digits.
        if (c >= '0' && c <= '9') {
            *out++ = c;
        } else if (c == decimalChar) {
            if (seenDecimal) {
                if (strict) ok = 0;
                break;
            }
            seenDecimal = true;
            *out++ = '.';
        } else if (groupChar && c == groupChar) {
            continue;
        } else {
            // An unexpected character, even a trailing blank or an exponent letter, ends the
            // number. Strict mode then returns 0; otherwise the part read so far counts.
            if (strict) ok = 0;
            break;
        }
    }
    *out = 0;
    // Counts skipped blanks and group characters too: "  12x" gives 4.
    if (consumed) *consumed = int(p - (text ? text : ""));
    return ok;
}

int32_t ParseDecimal(const char* text, double* out, int strict)
{
    std::string standard(text ? strlen(text) + 1 : 1, '\0');
    if (!ToCNumberText(text, standard.data(), strict, nullptr)) return 0;
    const char* start = standard.c_str();
    if (!*start) return 0;
    char* end = nullptr;
    double value = strtod(start, &end);
    // Catches texts without a digit, such as a lone sign or decimal point, where strtod does not
    // move. On every failure out keeps its old value.
    if (end == start || *end) return 0;
    if (out) *out = value;
    return 1;
}
