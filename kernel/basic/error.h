// The error reporter: the error log (log.cfg, rotated to log2.cfg), the error dialog with Quit,
// Ignore and Send crash information, once-flags per reporting site, the bounded formatting
// helpers, and the recovery points that protected operations set around their work.
//
// Unwinding: an unignored report in user mode throws ZrUnwind to the innermost recovery point.
// ZrUnwind must never cross a Win32 callback: every window procedure, timer and hook entry
// catches it (ZrGuardCallback) and the kernel code that called into Windows re-raises it
// (ZrRethrowPendingUnwind) once Windows has returned.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

// ---- Reporting ----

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

// The source path a site reports: __FILE__ taken from the repository root, without the
// extension ("kernel/basic/error"). Paths given without a root marker pass unchanged.
const char* ZrSourceName(const char* file);

// Report at this site, once per run unless the user quits the dialog:
//   ZR_ERROR("ERROR", "bad size %d", n);
// A static once-flag is made per site; the message is formatted printf-style.
#define ZR_ERROR(kind, ...)                                                                   \
    do {                                                                                      \
        static int32_t zrOnceFlag_ = 0;                                                       \
        if (zrOnceFlag_ == 0)                                                                 \
            ZrDoErrorF((kind), ZrSourceName(__FILE__), __LINE__, &zrOnceFlag_, __VA_ARGS__);  \
    } while (0)

// The nil-pointer report of the platform layer's public entries.
#define ZR_NIL_PTR(functionName) ZR_ERROR("ASSERT", "(sysdep) nil ptr in %s", (functionName))

// Dialogs of the reporter (shown through the notice layer).
void ShowErrorDialog(const char* text, const char* kind);
void ShowIgnorableErrorDialog(const char* text, const char* kind, int32_t* once);
// 1 while one of the error dialogs is on screen.
int32_t IsErrorDialogShown();

// The log: opens log.cfg for appending, rotates it past 25,000 bytes and writes the entry head;
// the caller writes its line and closes the file. Null when the log cannot be opened.
FILE* OpenErrorLog(const char* sourceFile, int32_t line);
FILE* RotateErrorLog(const char* logPath, FILE* openLog);

// Where the log lives: the per-user data folder (GetUserDataDir). A test or a probe program may
// put another folder in its place; null or "" goes back to the per-user data folder.
void SetErrorLogDir(const char* folder);
const char* GetErrorLogDir();

// Sends a crash report (text and kind) when the user presses Send crash information; the
// diagnostics layer registers it. Without one the button only closes the dialog.
typedef void (*CrashReportFn)(const char* text, const char* kind);
void SetCrashReportComposer(CrashReportFn compose);

// The error dialogs are notices of the platform layer (ZrDoNoticeCaption, and ZrMessageBox for
// a nested report). A test may put its own answerer in their place: it gets caption, text, icon
// kind, default button and up to three labels (null: no button) and answers the chosen label.
typedef const char* (*ErrorNoticeFn)(const char* package, const char* caption, const char* text,
                                     int32_t icon, int32_t defaultButton, const char* label1,
                                     const char* label2, const char* label3);
void SetErrorNoticeFunction(ErrorNoticeFn notice);  // null: the platform's notice again

// Exit code of the process when a report arrives while another is being made, or when the
// crash filter fails inside itself.
constexpr int32_t kNestedFailureExitCode = 3;
[[noreturn]] void ZrEndProcess(int32_t code);

// Password fields register their current text so that no report ever carries it: while
// registered, every occurrence of the text in a message, the log and the dialog is replaced by
// "****". The handle is the field's own identity; unregister when the field goes away.
// A text of fewer than four characters is masked only where it stands alone, not inside a
// longer word or number.
void ZrRegisterSecretText(const void* owner, const char* text);
void ZrUnregisterSecretText(const void* owner);
// The text with every registered secret masked: for every other sink of report texts (the
// console and its log file c.log).
std::string ZrMaskSecrets(const std::string& text);
// Writes to a log opened with OpenErrorLog; every direct writer of the log goes through here so
// that no secret reaches the file.
void ErrorLogPrintf(FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A new hash table (NewHash) for the drawing reader.
struct HashTable;
HashTable* MakeHashTable(int bucketCount);

// ---- Recovery points ----

// A recovery point: a place in a caller's frame that an unignored user-mode report unwinds to.
struct RecoveryPoint {
    int32_t depth = 0;  // nesting depth when it was set, for diagnostics
};

// The kernel's own exception: thrown by RecoverFromError to the innermost recovery point.
class ZrUnwind : public std::exception {
public:
    ZrUnwind(int32_t status, const RecoveryPoint* target) : status_(status), target_(target) {}
    int32_t Status() const { return status_; }
    const RecoveryPoint* Target() const { return target_; }
    const char* what() const noexcept override { return "ZrUnwind"; }

private:
    int32_t status_;
    const RecoveryPoint* target_;
};

RecoveryPoint* GetRecoveryPoint();
RecoveryPoint* SetRecoveryPoint(RecoveryPoint* point);

// Unwinds to the innermost recovery point with the status, or, when none is set, prints
// "error: <signal name>" to the debug console and ends the process with the status.
[[noreturn]] void RecoverFromError(int32_t status);

// Makes a recovery point current for its lifetime and restores the saved one on every way out.
class RecoveryScope {
public:
    RecoveryScope() : saved_(GetRecoveryPoint()) {
        point_.depth = saved_ ? saved_->depth + 1 : 1;
        SetRecoveryPoint(&point_);
    }
    ~RecoveryScope() { SetRecoveryPoint(saved_); }
    RecoveryScope(const RecoveryScope&) = delete;
    RecoveryScope& operator=(const RecoveryScope&) = delete;
    bool Owns(const ZrUnwind& unwind) const { return unwind.Target() == &point_; }

private:
    RecoveryPoint point_;
    RecoveryPoint* saved_;
};

// Runs work under its own recovery point: no value when it finished normally, else the status
// it unwound with. The saved recovery point is current again in both cases.
template <class Work>
std::optional<int32_t> WithRecoveryPoint(Work&& work) {
    RecoveryScope scope;
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const ZrUnwind& unwind) {
        if (!scope.Owns(unwind)) throw;
        return unwind.Status();
    }
}

// Win32 callback entries: an unwind that reaches a callback is kept and raised again by the
// kernel code that called into Windows, after Windows returned.
void ZrKeepPendingUnwind(const ZrUnwind& unwind);
int32_t HasPendingUnwind();
void ZrRethrowPendingUnwind();

// Runs a callback body; an unwind is kept for ZrRethrowPendingUnwind and fallback answered.
template <class Result, class Body>
Result ZrGuardCallback(Result fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const ZrUnwind& unwind) {
        ZrKeepPendingUnwind(unwind);
        return fallback;
    }
}

// ---- Signals ----

const char* SignalName(int32_t number);
void PrintSignal(int32_t number, const char* prefix);
void ResetSignalHandlers();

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
    mSafeSPrintfAt(ZrSourceName(__FILE__), __LINE__, (buffer), sizeof(buffer), __VA_ARGS__)
#define mSafeStrCat(buffer, text) \
    mSafeStrCatAt(ZrSourceName(__FILE__), __LINE__, (buffer), sizeof(buffer), (text))
#define mSafeStrCpy(buffer, text) \
    mSafeStrCpyAt(ZrSourceName(__FILE__), __LINE__, (buffer), sizeof(buffer), (text))
#define mSafeSPrintDecimal(buffer, text) \
    mSafeSPrintDecimalAt(ZrSourceName(__FILE__), __LINE__, (buffer), sizeof(buffer), (text))

// Same helpers for a buffer known by pointer and size (no pointer-size check: the size is given).
int32_t mSafeSPrintfSizedAt(const char* sourceFile, int32_t line, char* buffer, size_t size,
                            const char* format, ...) __attribute__((format(printf, 5, 6)));
#define mSafeSPrintfN(buffer, size, ...) \
    mSafeSPrintfSizedAt(ZrSourceName(__FILE__), __LINE__, (buffer), (size), __VA_ARGS__)
#define mSafeStrCatN(buffer, size, text) \
    mSafeStrCatAt(ZrSourceName(__FILE__), __LINE__, (buffer), (size), (text))
#define mSafeStrCpyN(buffer, size, text) \
    mSafeStrCpyAt(ZrSourceName(__FILE__), __LINE__, (buffer), (size), (text))
