// Dates and times in the current language: the 49 texts of "time.res" (day and month names,
// before- and after-noon texts, formats) and the formatter of a moment through a format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

enum {
    kTimeSlots = 49,
    kTimeFormatSlot = 40,
    kPrintDateSlot = 43,
    kDateSlot = 44,
    kDateTimeSlot = 47
};

struct TimeSettings {
    char* texts[kTimeSlots];  // owned; empty until read
};

TimeSettings* NewTimeSettings();
void ReadTimeSettings(TimeSettings* settings, FILE* file);
int32_t LoadTimeSettings(const char* path);
int32_t LoadTimeSettingsAs(const char* path, const char* cacheKey);
int32_t LoadLangTimeSettings(const char* language);
void FreeTimeCache();
const TimeSettings* GetTimeSettings();  // the current record, null before the first load

// Writes the moment (seconds since 1970 UTC, shown in local time) through the format into the
// destination of size bytes, cutting the result there. Answers the destination.
char* TimeFormat(char* destination, int size, const char* format, time_t moment);
// The same over already broken-down local fields (tests, fixed moments).
char* TimeFormatTm(char* destination, int size, const char* format, const struct tm& fields);
char* FormatTime(char* destination, int size, time_t moment);
char* FormatPrintDate(char* destination, int size, time_t moment);
char* FormatDate(char* destination, int size, time_t moment);
char* FormatDateTime(char* destination, int size, time_t moment);
