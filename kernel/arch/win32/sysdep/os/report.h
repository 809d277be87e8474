// Report entries of every layer: a report names its kind, source and line and goes to the
// error reporter (kernel/basic/error), which registers itself here when the program starts and
// writes the log entry and shows the dialog. The platform's lowest tier sits below the reporter,
// so the entries live here and every layer above reaches them through kernel/basic/error.h.
// Until a reporter is registered a report goes to the standard error stream.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Reports a failed check: appends an entry to the error log, shows the error dialog and then
// returns (developer or debug-user mode, or the user ignored the site) or unwinds to the
// innermost recovery point (user mode). kind is "ERROR", "ASSERT" or "CRASH". once points to
// the site's once-flag (null: the dialog offers no Ignore). Answers 0 when the site is or
// became silenced, 1 otherwise.
int32_t ZrDoError(const char* message, const char* kind, const char* sourceFile, int32_t line,
                  int32_t* once);

// As ZrDoError, the site remembered by its "%s:%d" key instead of a static flag.
// 0 when the site is silenced (before or by this report), 1 when it was reported.
int32_t ZrDoErrorUnlessIgnored(const char* message, const char* kind, const char* sourceFile,
                               int32_t line);

// The report path of the bounded-buffer helpers: kind "ERROR" through ZrDoErrorUnlessIgnored.
void ZrDoErrorAt(const char* sourceFile, int32_t line, const char* message);

// printf-style forms of the above; the formatted message is bounded (cut at 4,000 bytes).
int32_t ZrDoErrorF(const char* kind, const char* sourceFile, int32_t line, int32_t* once,
                   const char* format, ...) __attribute__((format(printf, 5, 6)));
int32_t ZrDoErrorUnlessIgnoredF(const char* kind, const char* sourceFile, int32_t line,
                                const char* format, ...) __attribute__((format(printf, 4, 5)));

// The log: opens log.cfg for appending, rotates it past 25,000 bytes and writes the entry head;
// the caller writes its line and closes the file. Null when the log cannot be opened.
FILE* OpenErrorLog(const char* sourceFile, int32_t line);
// The text with every registered secret masked: for every sink of report texts besides the
// reporter's own (the console and c.log, direct writers of the log).
std::string ZrMaskSecrets(const std::string& text);
// Writes to a log opened with OpenErrorLog; every direct writer of the log goes through here so
// that no secret reaches the file.
void ErrorLogPrintf(FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// printf-style formatting into a string of any length.
std::string ZrVFormat(const char* format, va_list args);
std::string ZrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line in the error log under the site, for failures that need no dialog.
void ZrLogLine(const char* sourceFile, int32_t line, const char* text);

// The reporter: makes one report (answers as ZrDoError) and opens the log for an entry.
struct ZrReporter {
    int32_t (*report)(const char* message, const char* kind, const char* sourceFile, int32_t line,
                      int32_t* once);
    FILE* (*openLog)(const char* sourceFile, int32_t line);
    // The text with every registered secret (password field) masked.
    std::string (*mask)(const std::string& text);
};
void ZrSetReporter(const ZrReporter& reporter);

// Every source file that reports names itself once, after its includes, by the name its reports
// carry (the path from the repository root without extension; it stays when a file moves):
//   ZR_SOURCE_NAME("kernel/basic/error");
#define ZR_SOURCE_NAME(name) [[maybe_unused]] static constexpr char kZrSourceName[] = name

// Report at this site under the given source name, once per run unless the user quits the
// dialog; the message is formatted printf-style. The one report-once form; the others below
// fill in its arguments.
#define ZR_ERROR_AS(source, kind, ...)                                                           \
    do {                                                                                         \
        static int32_t zrOnceFlag_ = 0;                                                          \
        if (zrOnceFlag_ == 0) ZrDoErrorF((kind), (source), __LINE__, &zrOnceFlag_, __VA_ARGS__); \
    } while (0)
// The same under this file's name:  ZR_ERROR("ERROR", "bad size %d", n);
#define ZR_ERROR(kind, ...) ZR_ERROR_AS(kZrSourceName, kind, __VA_ARGS__)

// The nil-pointer report of the platform layer's public entries.
#define ZR_NIL_PTR_AS(source, functionName) \
    ZR_ERROR_AS(source, "ASSERT", "(sysdep) nil ptr in %s", (functionName))
#define ZR_NIL_PTR(functionName) ZR_NIL_PTR_AS(kZrSourceName, functionName)
// The report of a state the code cannot reach.
#define ZR_IMPOSSIBLE_AS(source)       \
    ZR_ERROR_AS(source, "ERROR", "%s", \
                "Ostravend has produced an error that should be logically impossible")

// ---- Bounded formatting into fixed buffers ----
// Each helper cuts the text to the buffer and reports the overrun through ZrDoErrorAt with the
// caller's site, so an ignored site stays silent. They answer the number of characters in the
// buffer afterwards.

int32_t mSafeSPrintfAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                       const char* format, ...) __attribute__((format(printf, 5, 6)));
int32_t mSafeVSPrintfAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                        const char* format, va_list args);
int32_t mSafeStrCatAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                      const char* text);
int32_t mSafeStrCpyAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                      const char* text);
// The decimal write: text is the decimal value already formatted by its owner.
int32_t mSafeSPrintDecimalAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                             const char* text);

// Call forms with the site filled in. buffer must be an array (sizeof gives its size).
#define mSafeSPrintf(buffer, ...) \
    mSafeSPrintfAt(kZrSourceName, __LINE__, (buffer), sizeof(buffer), __VA_ARGS__)
#define mSafeStrCat(buffer, text) \
    mSafeStrCatAt(kZrSourceName, __LINE__, (buffer), sizeof(buffer), (text))
#define mSafeStrCpy(buffer, text) \
    mSafeStrCpyAt(kZrSourceName, __LINE__, (buffer), sizeof(buffer), (text))
#define mSafeSPrintDecimal(buffer, text) \
    mSafeSPrintDecimalAt(kZrSourceName, __LINE__, (buffer), sizeof(buffer), (text))

// Same helpers for a buffer known by pointer and size (no pointer-size check: the size is given).
int32_t mSafeSPrintfSizedAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                            const char* format, ...) __attribute__((format(printf, 5, 6)));
#define mSafeSPrintfN(buffer, size, ...) \
    mSafeSPrintfSizedAt(kZrSourceName, __LINE__, (buffer), (size), __VA_ARGS__)
#define mSafeStrCatN(buffer, size, text) \
    mSafeStrCatAt(kZrSourceName, __LINE__, (buffer), (size), (text))
#define mSafeStrCpyN(buffer, size, text) \
    mSafeStrCpyAt(kZrSourceName, __LINE__, (buffer), (size), (text))
