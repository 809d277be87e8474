// The crash report: what the error dialog's "Send crash info" button gathers. Composing clears the
// report, takes the error text and kind, and runs every registered callback, which set the
// recipient and attach files. Sending it is the mail layer's: it registers a sender; without
// one the report's files stay where the callbacks wrote them.
#pragma once

#include <set>
#include <string>

struct CrashReport {
    std::string to;
    std::string cc;
    std::string errorText;
    std::string kind;
    // Byte-wise path order, each path once.
    std::set<std::string> attachments;
};

typedef void (*CrashReportCallback)(CrashReport* report);
typedef void (*CrashReportSender)(const CrashReport& report);

// Null and a callback already registered are ignored.
void AddCrashReportCallback(CrashReportCallback callback);
void RemoveCrashReportCallback(CrashReportCallback callback);
void SetCrashReportRecipient(CrashReport* report, const char* address);
// 1 when the path was added: only a file that can be read, each path once.
int AddCrashReportAttachment(CrashReport* report, const char* path);
void SetCrashReportSender(CrashReportSender send);

// The error dialog's composer (SetCrashReportComposer). A callback that throws is skipped.
void ComposeCrashReport(const char* errorText, const char* kind);
// The report of the last composition.
const CrashReport& GetCrashReport();
