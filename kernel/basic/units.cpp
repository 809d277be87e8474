// Length and area units: the default unit per language ("metrics.res"), the formatters and the
// reader of lengths.
#include "kernel/basic/units.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"

// Turns lengths and areas held in metres and square metres into text in the current unit, and
// typed lengths back into metres. The unit is a field of the current language's record in
// metricsCache, which the loaders fill and SetDistUnit changes in place. The length formatters end
// in SPrintDistKind, which picks the layout by unit kind. ParseDist goes the other way with two
// readers, one for metric numbers and one for feet and inches, and the unit decides which is tried
// first.
ZR_SOURCE_NAME("kernel/basic/units");

namespace {

const char* const kSource = "kernel/basic/res/metrics";

void FreeMetricsRecord(MetricsSettings* s) { delete s; }

LangSettingsCache<MetricsSettings, FreeMetricsRecord> metricsCache;

MetricsSettings* MakeMetricsRecord() { return NewMetricsSettings(); }

int32_t TryMetricsFile(const char* path, const char* cacheKey)
{
    return LoadMetricsSettingsAs(path, cacheKey);
}

int screenWidth = 0;  // 0: not asked yet

// floor(v + 0.5) without the overflow of a 32-bit integer for long lengths in small units.
// A half written in metres may come out a hair below it in the unit (0.5005 m is 500.49999999999994
// mm): within a few units of the last place it counts as the half, so that a length rounds alike
// however it was reached (a wider margin would round long lengths up by whole units).
double RoundHalfUp(double v)
{
    return std::floor(v + 0.5 + 8 * DBL_EPSILON * std::fmax(1, std::fabs(v)));
}

// A length closer to zero than 1e-10 m gets no minus, so the leftovers of a subtraction do not
// show as a negative zero.
const char* SignOf(double x) { return x < 0 && std::fabs(x) >= 1e-10 ? "-" : ""; }

void Append(char* destination, int size, const char* text)
{
    mSafeStrCatAt(kSource, __LINE__, destination, size_t(size), text);
}

// Decimal text with trailing zeros and a bare decimal character removed.
void PrintTrimmed(char* destination, int size, double value)
{
    SafeSPrintDecimal(destination, size, value, 0, 1, 3);
    size_t n = strlen(destination);
    while (n > 1 && destination[n - 1] == '0') destination[--n] = 0;
    if (n > 0 && destination[n - 1] == GetDecimalChar()) destination[--n] = 0;
}

void PrintWhole(char* destination, int size, double value)
{
    SafeSPrintDecimal(destination, size, value, 0, 1, 0);
}

// Sixteenths and other fractions of an inch, reduced; a rest that rounds to a whole inch
// carries over.
void SplitInches(double metres, long& whole, int& numerator, int& denominator)
{
    double inches = std::fabs(metres) / kInch;
    whole = long(std::floor(inches));
    numerator = int(RoundHalfUp(32 * (inches - double(whole))));
    denominator = 32;
    if (numerator != 0) {
        // 8/32 is halved to 4/16, 2/8 and 1/4. A rest of 0.99 inch is 31.68 thirty-seconds, rounds
        // to 32/32 and halves down to 1/1, which is the carry tested below.
        while (denominator > 0 && numerator % 2 == 0) {
            numerator /= 2;
            denominator /= 2;
        }
        if (numerator == denominator) {
            ++whole;
            denominator = 0;
        }
    }
}

// Number reader: a number in the current unit, or followed by a metric unit word.
bool ParseDistNumber(const char* text, double factor, double* metres)
{
    std::string standard(strlen(text) + 1, '\0');
    int consumed = 0;
    ToCNumberText(text, standard.data(), 0, &consumed);
    const char* start = standard.c_str();
    char* end = nullptr;
    double number = strtod(start, &end);
    // Text without a number is refused, and so are infinities, as from a number too large for a
    // double.
    if (end == start || !std::isfinite(number)) return false;
    const char* p = text + consumed;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (blank(*p)) ++p;
    std::string word;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) word += *p++;
    while (blank(*p)) ++p;
    // A bare number is in the current unit: 12 with a factor of 1000 is 0.012 m. Anything left
    // over after it refuses the text.
    if (word.empty()) {
        if (*p) return false;
        *metres = number / factor;
        return true;
    }
    // Accepts what SPrintDistKind writes for metres with feet and inches, such as 1.83m (6'0").
    // The metres count and the bracketed part is not read.
    if (word == "m" && *p == '(') {
        *metres = number;
        return true;
    }
    // Unit words must match in case and end the text: "5 mm" is read, "5 MM" and "5 mm x" are not.
    if (*p) return false;
    if (word == "m")
        *metres = number;
    else if (word == "dm")
        *metres = number / 10;
    else if (word == "cm")
        *metres = number / 100;
    else if (word == "mm")
        *metres = number / 1000;
    else if (word == "km")
        *metres = number * 1000;
    else
        return false;
    return true;
}

// Feet reader (a bare number is feet) and inch reader (a bare number is inches).
bool ParseImperial(const char* text, bool bareIsFeet, double* metres)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negate = false;
    // The minus is taken off first so that it covers the whole length. Read as part of the feet,
    // -1'6" would become minus one foot plus six inches.
    if (*p == '-') {
        negate = true;
        ++p;
    }
    int a = 0, b = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    int n = sscanf(p, " %d %c %d %c %c", &a, &c1, &b, &c2, &c3);
    double length = 0;
    bool ok = true;
    if (n == 1) {
        length = bareIsFeet ? a * kFoot : a * kInch;
    } else if (n == 2 && c1 == '\'') {
        length = a * kFoot;
    } else if (n == 2 && c1 == '"') {
        length = a * kInch;
    } else if ((n == 3 && c1 == '\'') || (n == 4 && c1 == '\'' && c2 == '"')) {
        length = a * kFoot + b * kInch;
    } else {
        // The preset of 32 stands when no denominator is typed: 6'2 3 is six feet and 2 3/32
        // inches.
        int feet = 0, inches = 0, numerator = 0, denominator = 32;
        char x = 0, y = 0, z = 0, w = 0;
        // Feet, inches and a fraction: 6'2 3/4" fills 6, 2, 3 and 4 and gives 6 feet 2.75 inches.
        if (n < 2 || c1 == '\'') {
            int items = sscanf(p, " %d %c %d %d %c %d %c %c", &feet, &x, &inches, &numerator, &y,
                               &denominator, &z, &w);
            // Feet alone are enough; the items not filled keep their zeros.
            ok = items >= 1;
        } else if (c1 == '/') {
            int items = sscanf(p, " %d %c %d %c %c", &numerator, &x, &denominator, &y, &z);
            ok = items >= 2;
        } else {
            // Whole inches and a fraction. In 5 3/8" the first scan took the 3 as its mark, since
            // %c accepts a digit, so the text is read anew with numbers in both places.
            int items = sscanf(p, " %d %d %c %d %c", &inches, &numerator, &x, &denominator, &y);
            // A number followed by a letter, such as 5m, fills just one item and is refused.
            ok = items >= 2;
        }
        // A typed zero denominator is no length at all.
        if (denominator == 0) return false;
        length = feet * kFoot + (double(numerator) / denominator + inches) * kInch;
    }
    if (!ok || !std::isfinite(length)) return false;
    *metres = negate ? -length : length;
    return true;
}

}  // namespace

MetricsSettings* NewMetricsSettings() { return new MetricsSettings {}; }

// The kind is stored as read, without a range check; formatters and reader treat a kind they have
// no case for as metres. The reserved numbers follow in the file and are read in order.
void ReadMetricsSettings(MetricsSettings* s, FILE* file)
{
    s->unitKind = ReadInt(file);
    for (int32_t& value : s->reserved) value = ReadInt(file);
}

int32_t LoadMetricsSettingsAs(const char* path, const char* cacheKey)
{
    return TryLangSettings(metricsCache, path, cacheKey, MakeMetricsRecord, ReadMetricsSettings);
}

int32_t LoadMetricsSettings(const char* path)
{
    char key[kLangPathSize];
    return LoadMetricsSettingsAs(path, LangKeyOfPath(key, path));
}

int32_t LoadLangMetricsSettings(const char* language)
{
    return LoadLangSettingsFile(language, "metrics.res", TryMetricsFile, kSource);
}

void FreeMetricsCache() { metricsCache.Clear(); }

// Before any language is loaded lengths are metres.
int32_t GetDistUnit() { return metricsCache.current ? metricsCache.current->unitKind : kUnitMetre; }

// Changes the current record itself, so the choice holds for that record and is ignored while none
// is loaded. Kinds outside 1 to 9 leave the unit as it was.
void SetDistUnit(int32_t kind)
{
    if (kind < 1 || kind > 9 || !metricsCache.current) return;
    metricsCache.current->unitKind = kind;
}

const char* GetDistUnitPrefName()
{
    // The text lives in a static buffer that the next call overwrites. MakeDistUnitPrefName has a
    // buffer of its own, so one result of each can be held together.
    static char name[50];
    mSafeSPrintf(name, "DistUnit-%s", GetRsLanguage());
    return name;
}

const char* MakeDistUnitPrefName(const char* text)
{
    static char name[50];
    mSafeSPrintf(name, "DistUnit-%s", text ? text : "");
    return name;
}

// withUnit matters to the metric kinds alone: the marks for feet and inches are part of the
// notation and are always written, as is the m of the kind that shows metres with feet and inches.
void SPrintDistKind(char* destination, int size, int kind, double x, int withUnit)
{
    if (!destination || size <= 0) return;
    destination[0] = 0;
    switch (kind) {
    case kUnitMillimetre:
    case kUnitCentimetre:
    case kUnitMicrometre: {
        double factor = kind == kUnitMillimetre ? 1000 : kind == kUnitCentimetre ? 100 : 1000000;
        // Rounded here, not left to the printing, so that lengths a hair below a half go up as
        // RoundHalfUp describes: 0.5005 m gives 501 mm.
        PrintWhole(destination, size, RoundHalfUp(x * factor));
        if (withUnit)
            Append(destination, size,
                   kind == kUnitMillimetre   ? " mm"
                   : kind == kUnitCentimetre ? " cm"
                                             : " \xB5m");
        return;
    }
    case kUnitFeetInch: {
        // Rounding to whole inches comes before the split into feet: 11.6 inches become 12 and
        // print as 1'0", never as 0'12". The magnitude is split and the sign put in front, because
        // / and % on a negative count would put a minus on both parts.
        long i = long(RoundHalfUp(std::fabs(x) / kInch));
        mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%s%ld'%ld\"", SignOf(x),
                            i / 12, i % 12);
        return;
    }
    case kUnitFeetInch32:
    case kUnitInch32: {
        long w;
        int f, d;
        SplitInches(x, w, f, d);
        const bool fraction = f != 0 && d != 0;
        if (kind == kUnitFeetInch32) {
            if (fraction)
                mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size),
                                    "%s%ld'%ld %d/%d\"", SignOf(x), w / 12, w % 12, f, d);
            else
                mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%s%ld'%ld\"",
                                    SignOf(x), w / 12, w % 12);
        } else if (!fraction) {
            // Also the way a zero length prints, as 0"; the next branch leaves out a zero whole
            // part, giving 3/4" instead of 0 3/4".
            mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%s%ld\"", SignOf(x),
                                w);
        } else if (w == 0) {
            mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%s%d/%d\"",
                                SignOf(x), f, d);
        } else {
            mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%s%ld %d/%d\"",
                                SignOf(x), w, f, d);
        }
        return;
    }
    case kUnitInch:
        // The signed value is rounded directly, so %ld writes the minus and SignOf is not needed.
        mSafeSPrintfSizedAt(kSource, __LINE__, destination, size_t(size), "%ld\"",
                            long(RoundHalfUp(x / kInch)));
        return;
    default:
        break;
    }
    PrintTrimmed(destination, size, x);
    if (kind == kUnitMetreFeetInch) {
        long i = long(RoundHalfUp(std::fabs(x) / kInch));
        // The bracketed part is written over the terminator of the metres, with just the remaining
        // bytes as its size.
        size_t used = strlen(destination);
        mSafeSPrintfSizedAt(kSource, __LINE__, destination + used, size_t(size) - used,
                            "m (%s%ld'%ld\")", SignOf(x), i / 12, i % 12);
    } else if (withUnit) {
        Append(destination, size, " m");
    }
}

void SPrintDistUnit(char* destination, int size, double metres, int withUnit)
{
    SPrintDistKind(destination, size, GetDistUnit(), metres, withUnit);
}

int32_t ShowsUnitSuffix()
{
    // The width is asked for once and kept. SetUnitScreenWidth can preset it, and setting 0 makes
    // the next call ask again.
    if (screenWidth == 0) screenWidth = ZrScreenWidth();
    // A width of exactly 800 still leaves the suffix out.
    return screenWidth > 800 ? 1 : 0;
}

void SetUnitScreenWidth(int width) { screenWidth = width; }

void SPrintDist(char* destination, int size, double metres)
{
    SPrintDistUnit(destination, size, metres, ShowsUnitSuffix());
}

char* FormatDist(char* destination, int size, double metres)
{
    SPrintDist(destination, size, metres);
    return destination;
}

char* FormatDistUnit(char* destination, int size, double metres, int withUnit)
{
    SPrintDistUnit(destination, size, metres, withUnit);
    return destination;
}

// Area factors are the squares of the length factors: a square metre is 1000 x 1000 square
// millimetres, so 2.5 gives 2500000. All kinds with feet or inches share square feet, including
// the one that shows lengths in metres first.
void SPrintArea(char* destination, int size, double a, int withUnit)
{
    if (!destination || size <= 0) return;
    const char* suffix;
    switch (GetDistUnit()) {
    case kUnitMillimetre:
        PrintWhole(destination, size, a * 1000000);
        suffix = " mm\xB2";
        break;
    case kUnitCentimetre:
        PrintWhole(destination, size, a * 10000);
        suffix = " cm\xB2";
        break;
    case kUnitMicrometre:
        PrintWhole(destination, size, a * 1000000000000.0);
        suffix = " \xB5m\xB2";
        break;
    case kUnitFeetInch:
    case kUnitMetreFeetInch:
    case kUnitFeetInch32:
    case kUnitInch:
    case kUnitInch32:
        PrintWhole(destination, size, a / (kFoot * kFoot));
        suffix = " sqr ft";
        break;
    default:
        PrintTrimmed(destination, size, a);
        suffix = " m\xB2";
        break;
    }
    if (withUnit) Append(destination, size, suffix);
}

char* FormatArea(char* destination, int size, double squareMetres)
{
    SPrintArea(destination, size, squareMetres, ShowsUnitSuffix());
    return destination;
}

int32_t ParseDist(const char* text, double* metres)
{
    if (!text || !metres) return 0;
    double value = 0;
    bool ok;
    // The order of the readers settles what a bare number means. With millimetres, 12 must reach
    // the number reader first, or it would be taken as 12 feet; with feet, 6 must reach the
    // imperial reader first, or it would be 6 metres. The second reader still lets a length be
    // typed in the other system.
    switch (GetDistUnit()) {
    case kUnitMillimetre:
        ok = ParseDistNumber(text, 1000, &value) || ParseImperial(text, true, &value);
        break;
    case kUnitCentimetre:
        ok = ParseDistNumber(text, 100, &value) || ParseImperial(text, true, &value);
        break;
    case kUnitMicrometre:
        ok = ParseDistNumber(text, 1000000, &value) || ParseImperial(text, true, &value);
        break;
    case kUnitFeetInch:
    case kUnitFeetInch32:
        ok = ParseImperial(text, true, &value) || ParseDistNumber(text, 1, &value);
        break;
    case kUnitInch:
    case kUnitInch32:
        ok = ParseImperial(text, false, &value) || ParseDistNumber(text, 1, &value);
        break;
    default:
        ok = ParseDistNumber(text, 1, &value) || ParseImperial(text, true, &value);
        break;
    }
    // On failure the caller's variable keeps its old value.
    if (!ok) return 0;
    *metres = value;
    return 1;
}

char* mSPrintDist0At(const char* sourceFile, int32_t line, char* buffer, int size, double m)
{
    // A size equal to that of a pointer usually means that sizeof was applied to a char* instead
    // of an array. The report carries the caller's file and line; an array of exactly that size is
    // reported too.
    if (size == int(sizeof(char*)))
        ZrDoErrorUnlessIgnored("mSPrintDist0: bufsize == sizeof(CHAR*)", "ERROR", sourceFile, line);
    return FormatDist(buffer, size, m);
}

void mSPrintDistAt(const char* sourceFile, int32_t line, char* buffer, int size, double m)
{
    if (size == int(sizeof(char*)))
        ZrDoErrorUnlessIgnored("mSPrintDist: bufsize == sizeof(CHAR*)", "ERROR", sourceFile, line);
    SPrintDist(buffer, size, m);
}
