// Dates and times per language ("time.res") and the formatter of moments.
#include "kernel/basic/timefmt.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/scan.h"

namespace {

// The record comes from new but its texts from strdup, so each text goes back through free and the
// record itself through delete. Mixing the two would hand memory to the wrong allocator.
void FreeTimeRecord(TimeSettings* s)
{
    for (char* text : s->texts) free(text);
    delete s;
}

LangSettingsCache<TimeSettings, FreeTimeRecord> timeCache;

TimeSettings* MakeTimeRecord() { return NewTimeSettings(); }

int32_t TryTimeFile(const char* path, const char* cacheKey)
{
    return LoadTimeSettingsAs(path, cacheKey);
}

// 0xA0 is the no-break space of Latin-1. Line ends count as blanks too, so the caller has to count
// the line before it skips one.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0; }

void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", ScanFileName(), ScanLine());
}

void ReportExpected(const char* item)
{
    char message[100];
    snprintf(message, sizeof message, "%s %s", item, "expected");
    Report(message);
}

// The next significant byte, consumed: blanks and "#" comments skipped.
int NextSignificant(FILE* file)
{
    for (;;) {
        int c = ScanGetc(file);
        if (c == '\n') ScanNewLine();
        if (c == '#') {
            while (c != '\n' && c != kScanEof) c = ScanGetc(file);
            if (c == '\n') ScanNewLine();
            continue;
        }
        if (c == kScanEof || !IsBlank(c)) return c;
    }
}

// The order in which the strings of the file fill the slots.
int SlotOfString(int index)
{
    if (index < 24) return 14 + index;  // month names, twice
    if (index < 38) return index - 24;  // weekday names, twice
    return index;                       // noon texts and formats
}

}  // namespace

// Each slot gets its own empty string rather than null, so that readers need no null check and
// every slot can be freed, whether or not the file fills it.
TimeSettings* NewTimeSettings()
{
    auto* s = new TimeSettings {};
    for (char*& text : s->texts) text = strdup("");
    return s;
}

void ReadTimeSettings(TimeSettings* s, FILE* file)
{
    int c = NextSignificant(file);
    // Preamble: character translations up to the first string.
    while (c != kScanEof && c != '"') {
        // A translation is a pair of quoted characters, such as 'a' 'b'. The opening quote is
        // consumed already when ScanCharLit is called, which is why the second one is looked for
        // separately.
        if (c == '\'') {
            char a = ScanCharLit(file, '\'');
            int d = NextSignificant(file);
            if (d == kScanEof) {
                Report("unexpected end of file");
                return;
            }
            if (d != '\'') ReportExpected("char");
            char b = ScanCharLit(file, '\'');
            // The casts keep characters above 127 from turning negative where char is signed.
            PutTranslation(uint8_t(a), uint8_t(b));
        } else {
            ReportExpected("string");
        }
        c = NextSignificant(file);
    }
    // The index moves on only when a string is stored, so a stray byte between strings is reported
    // without shifting later texts into wrong slots. If the file ends early, the remaining slots
    // stay empty.
    for (int index = 0; index < kTimeSlots && c != kScanEof; c = NextSignificant(file)) {
        if (c != '"') {
            ReportExpected("string");
            continue;
        }
        char* text = ScanStringTr(file, '"');
        char*& slot = s->texts[SlotOfString(index++)];
        // The slot's placeholder is released before it is replaced. The scanned text is then
        // copied, since it must be released with delete[] while the record frees its texts with
        // free.
        free(slot);
        slot = strdup(text ? text : "");
        delete[] text;
    }
}

int32_t LoadTimeSettingsAs(const char* path, const char* cacheKey)
{
    return TryLangSettings(timeCache, path, cacheKey, MakeTimeRecord, ReadTimeSettings);
}

int32_t LoadTimeSettings(const char* path)
{
    char key[kLangPathSize];
    return LoadTimeSettingsAs(path, LangKeyOfPath(key, path));
}

int32_t LoadLangTimeSettings(const char* language)
{
    return LoadLangSettingsFile(language, "time.res", TryTimeFile, "kernel/basic/res/time");
}

void FreeTimeCache() { timeCache.Clear(); }

const TimeSettings* GetTimeSettings() { return timeCache.current; }

// The whole result is built in a string first and cut once at the end, so no case has to watch the
// destination's size. A null format counts as an empty one.
char* TimeFormatTm(char* destination, int size, const char* format, const struct tm& t)
{
    if (!destination || size <= 0) return destination;
    const TimeSettings* s = timeCache.current;
    // Without a loaded record, or with a field that leads outside the slots, a name comes out
    // empty while the numbers are still written.
    auto slot = [s](int i) -> const char* {
        return s && i >= 0 && i < kTimeSlots ? s->texts[i] : "";
    };
    std::string out;
    char number[16];
    auto put = [&out, &number](const char* form, int value) {
        snprintf(number, sizeof number, form, value);
        out += number;
    };
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // A lone percent sign at the end of the format is dropped; stepping past it would read
        // beyond the terminator.
        if (!*++p) break;
        switch (*p) {
        case '%':
            out += '%';
            break;
        case 'a':
            out += slot(t.tm_wday);
            break;
        case 'A':
            out += slot(7 + t.tm_wday);
            break;
        case 'b':
        case 'h':
            out += slot(14 + t.tm_mon);
            break;
        case 'B':
            out += slot(26 + t.tm_mon);
            break;
        case 'd':
            put("%02d", t.tm_mday);
            break;
        case 'e':
            put("%d", t.tm_mday);
            break;
        case 'H':
            put("%02d", t.tm_hour);
            break;
        case 'I':
            put("%02d", hour12);
            break;
        case 'k':
            put("%d", t.tm_hour);
            break;
        case 'l':
            put("%d", hour12);
            break;
        case 'm':
            put("%02d", t.tm_mon + 1);
            break;
        // Here %n is the month without padding, not the line end it is in strftime. Likewise %e,
        // %k and %l are not padded with a space.
        case 'n':
            put("%d", t.tm_mon + 1);
            break;
        case 'M':
            put("%02d", t.tm_min);
            break;
        case 'S':
            put("%02d", t.tm_sec);
            break;
        case 'p':
            out += slot(t.tm_hour < 12 ? 38 : 39);
            break;
        case 'w':
            put("%d", t.tm_wday);
            break;
        case 'y':
            // tm_year counts from 1900, so 124 is 2024 and gives 24.
            put("%02d", (t.tm_year + 1900) % 100);
            break;
        case 'Y':
            put("%02d", t.tm_year + 1900);
            break;
        // An unknown letter vanishes together with its percent sign.
        default:
            break;
        }
    }
    // Names and formats come from editable files: the result is cut to the destination.
    size_t n = out.size() < size_t(size) - 1 ? out.size() : size_t(size) - 1;
    // One byte is kept for the terminator: a size of 1 gives an empty string.
    memcpy(destination, out.data(), n);
    destination[n] = 0;
    return destination;
}

char* TimeFormat(char* destination, int size, const char* format, time_t moment)
{
    // localtime answers a pointer to storage that later calls overwrite, so the fields are copied
    // before use. A moment it cannot convert gives an empty text.
    const struct tm* local = localtime(&moment);
    if (!local) {
        if (destination && size > 0) destination[0] = 0;
        return destination;
    }
    struct tm fields = *local;
    return TimeFormatTm(destination, size, format, fields);
}

namespace {
// Before the first load there is no format to use, and the destination is left exactly as it was,
// not emptied.
char* FormatBySlot(char* destination, int size, int slot, time_t moment)
{
    const TimeSettings* s = timeCache.current;
    if (!s) return destination;
    return TimeFormat(destination, size, s->texts[slot], moment);
}
}  // namespace

char* FormatTime(char* destination, int size, time_t moment)
{
    return FormatBySlot(destination, size, kTimeFormatSlot, moment);
}

char* FormatPrintDate(char* destination, int size, time_t moment)
{
    return FormatBySlot(destination, size, kPrintDateSlot, moment);
}

char* FormatDate(char* destination, int size, time_t moment)
{
    return FormatBySlot(destination, size, kDateSlot, moment);
}

char* FormatDateTime(char* destination, int size, time_t moment)
{
    return FormatBySlot(destination, size, kDateTimeSlot, moment);
}
