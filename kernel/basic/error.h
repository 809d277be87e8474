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

#include "kernel/arch/win32/sysdep/os/report.h"

// ---- Reporting ----
// The report entries (ZrDoError and its forms, ZR_ERROR, the bounded formatting helpers) are in
// os/report.h so that the platform's lowest tier reports the same way; this reporter registers
// itself there and makes the log entry and the dialog.

// A fault in one of the installation's data files (a resource text file, say), not in the
// program: it goes into the error log as a report does, and shows once per file and run as a
// notice naming the file, the line and the fault, whose one button, Continue, goes on. The
// program never ends or unwinds for it.
void ReportFileFault(const char* message, const char* file, int32_t line);

// The source path a site reports: __FILE__ taken from the repository root, without the
// extension ("kernel/basic/error"). Paths given without a root marker pass unchanged.
const char* ZrSourceName(const char* file);

// Dialogs of the reporter (shown through the notice layer).
void ShowErrorDialog(const char* text, const char* kind);
void ShowIgnorableErrorDialog(const char* text, const char* kind, int32_t* once);
// 1 while one of the error dialogs is on screen.
int32_t IsErrorDialogShown();

// Rotates log.cfg to log2.cfg (the open log is closed) and opens a new log.cfg.
FILE* RotateErrorLog(const char* logPath, FILE* openLog);

// Where the log lives: the per-user data folder (GetUserDataDir). A test or a probe program may
// put another folder in its place; null or "" goes back to the per-user data folder.
void SetErrorLogDir(const char* folder);
const char* GetErrorLogDir();

// Sends a crash report (text and kind) when the user presses Send crash information; the
// diagnostics layer registers it. Without one the button only closes the dialog.
typedef void (*CrashReportFn)(const char* text, const char* kind);
void SetCrashReportComposer(CrashReportFn compose);

// The error dialogs are the notices the platform registers (kernel/basic/notice.h; a message box
// for a nested report). A test may put its own answerer in their place: it gets caption, text, icon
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
// Every other sink of report texts masks them too: ZrMaskSecrets and ErrorLogPrintf
// (os/report.h) pass through this reporter.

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
    ZrUnwind(int32_t status, const RecoveryPoint* target) : status_(status), target_(target) { }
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
    RecoveryScope() : saved_(GetRecoveryPoint())
    {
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

// What higher layers put right when an unwind has reached its recovery point (a state that only
// the normal end of an operation would have restored); run in the order added, once each.
void ZrAddRecoveryListener(void (*listener)());
void ZrNoteRecovered();

// Runs work under its own recovery point: no value when it finished normally, else the status
// it unwound with. The saved recovery point is current again in both cases.
template <class Work> std::optional<int32_t> WithRecoveryPoint(Work&& work)
{
    RecoveryScope scope;
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const ZrUnwind& unwind) {
        if (!scope.Owns(unwind)) throw;
        ZrNoteRecovered();
        return unwind.Status();
    }
}

// Win32 callback entries: an unwind that reaches a callback is kept and raised again by the
// kernel code that called into Windows, after Windows returned.
void ZrKeepPendingUnwind(const ZrUnwind& unwind);
int32_t HasPendingUnwind();
void ZrRethrowPendingUnwind();

// Runs a callback body; an unwind is kept for ZrRethrowPendingUnwind and fallback answered.
template <class Result, class Body> Result ZrGuardCallback(Result fallback, Body&& body)
{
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
