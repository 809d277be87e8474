// The report entries: forms of one report, silenced sites, and the bounded formatting helpers,
// all passed on to the registered reporter.
#include "kernel/arch/win32/sysdep/os/report.h"

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr size_t kMessageLimit = 4000;

ZrReporter gReporter {};
std::set<std::string> gIgnoredSites;

}  // namespace

void ZrSetReporter(const ZrReporter& reporter) { gReporter = reporter; }

std::string ZrVFormat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format ? format : "", copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format ? format : "", args);
    text.resize(static_cast<size_t>(n));
    return text;
}

int32_t ZrDoError(const char* message, const char* kind, const char* sourceFile, int32_t line,
                  int32_t* once)
{
    if (gReporter.report) return gReporter.report(message, kind, sourceFile, line, once);
    std::fprintf(stderr, "%s: %s\nFile: \"%s\", Line: %d\n", kind ? kind : "ERROR",
                 message ? message : "", sourceFile ? sourceFile : "", static_cast<int>(line));
    return 1;
}

FILE* OpenErrorLog(const char* sourceFile, int32_t line)
{
    return gReporter.openLog ? gReporter.openLog(sourceFile, line) : nullptr;
}

std::string ZrMaskSecrets(const std::string& text)
{
    return gReporter.mask ? gReporter.mask(text) : text;
}

void ErrorLogPrintf(FILE* log, const char* format, ...)
{
    if (!log || !format) return;
    va_list args;
    va_start(args, format);
    std::string text = ZrVFormat(format, args);
    va_end(args);
    std::fputs(ZrMaskSecrets(text).c_str(), log);
}

void ZrLogLine(const char* sourceFile, int32_t line, const char* text)
{
    FILE* log = OpenErrorLog(sourceFile, line);
    if (log == nullptr) return;
    ErrorLogPrintf(log, "%s", text);
    std::fclose(log);
}

int32_t ZrDoErrorUnlessIgnored(const char* message, const char* kind, const char* sourceFile,
                               int32_t line)
{
    std::string key = ZrFormat("%s:%d", sourceFile ? sourceFile : "", line);
    if (gIgnoredSites.count(key)) return 0;
    int32_t flag = 0;
    ZrDoError(message, kind, sourceFile, line, &flag);
    if (flag) {
        gIgnoredSites.insert(key);
        return 0;
    }
    return 1;
}

void ZrDoErrorAt(const char* sourceFile, int32_t line, const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", sourceFile, line);
}

static std::string BoundedMessage(const char* format, va_list args)
{
    std::string message = ZrVFormat(format, args);
    if (message.size() > kMessageLimit) message.resize(kMessageLimit);
    return message;
}

int32_t ZrDoErrorF(const char* kind, const char* sourceFile, int32_t line, int32_t* once,
                   const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = BoundedMessage(format, args);
    va_end(args);
    return ZrDoError(message.c_str(), kind, sourceFile, line, once);
}

int32_t ZrDoErrorUnlessIgnoredF(const char* kind, const char* sourceFile, int32_t line,
                                const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = BoundedMessage(format, args);
    va_end(args);
    return ZrDoErrorUnlessIgnored(message.c_str(), kind, sourceFile, line);
}

// ---- Bounded formatting ----

namespace {

// Ends a cut text at the last byte of buffer[size] and reports it through the site.
int32_t ReportOverwrite(const char* name, const char* sourceFile, int32_t line, char* buffer,
                        size_t size)
{
    buffer[size - 1] = '\0';
    ZrDoErrorAt(
        sourceFile, line,
        ZrFormat("%s: buffer overwrite, size %d written '%s'", name, static_cast<int>(size), buffer)
            .c_str());
    return static_cast<int32_t>(size - 1);
}

// Puts text at buffer + at inside buffer[size]; a text too long is cut to fit and reported.
// Answers the length of the whole string.
int32_t PutBounded(const char* name, const char* sourceFile, int32_t line, char* buffer,
                   size_t size, size_t at, const char* text)
{
    size_t n = std::strlen(text);
    if (at + n > size - 1) {
        std::memmove(buffer + at, text, size - 1 - at);
        return ReportOverwrite(name, sourceFile, line, buffer, size);
    }
    std::memmove(buffer + at, text, n + 1);
    return static_cast<int32_t>(at + n);
}

// Formats into buffer[size]; reports a cut text through the site. The pointer-size check only
// where the size came from sizeof of the caller's buffer.
int32_t SafeFormat(const char* name, bool checkPointerSize, const char* sourceFile, int32_t line,
                   char* buffer, size_t size, const char* format, va_list args)
{
    if (!buffer || size == 0) return 0;
    if (checkPointerSize && size == sizeof(char*))
        ZrDoErrorAt(sourceFile, line, ZrFormat("%s: bufsize == sizeof(CHAR*)", name).c_str());
    int n = std::vsnprintf(buffer, size, format ? format : "", args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<size_t>(n) >= size)
        return ReportOverwrite(name, sourceFile, line, buffer, size);
    return n;
}

}  // namespace

int32_t mSafeVSPrintfAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                        const char* format, va_list args)
{
    return SafeFormat("mSafeSPrintf", true, sourceFile, line, buffer, size, format, args);
}

int32_t mSafeSPrintfAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                       const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t n = SafeFormat("mSafeSPrintf", true, sourceFile, line, buffer, size, format, args);
    va_end(args);
    return n;
}

int32_t mSafeSPrintfSizedAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                            const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t n = SafeFormat("mSafeSPrintf", false, sourceFile, line, buffer, size, format, args);
    va_end(args);
    return n;
}

int32_t mSafeStrCatAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                      const char* text)
{
    if (!buffer || size == 0) return 0;
    if (!text) text = "";
    size_t have = strnlen(buffer, size - 1);
    buffer[have] = '\0';
    return PutBounded("mSafeStrCat", sourceFile, line, buffer, size, have, text);
}

int32_t mSafeStrCpyAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                      const char* text)
{
    if (!buffer || size == 0) return 0;
    if (!text) text = "";
    return PutBounded("mSafeStrCpy", sourceFile, line, buffer, size, 0, text);
}

int32_t mSafeSPrintDecimalAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                             const char* text)
{
    if (!buffer || size == 0) return 0;
    if (size == sizeof(char*))
        ZrDoErrorAt(sourceFile, line, "mSafeSPrintDecimal: bufsize == sizeof(CHAR*)");
    if (!text) text = "";
    return PutBounded("mSafeSPrintDecimal", sourceFile, line, buffer, size, 0, text);
}

std::string ZrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ZrVFormat(format, args);
    va_end(args);
    return text;
}
