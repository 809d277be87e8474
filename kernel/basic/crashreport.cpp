// The crash report: the registered callbacks fill it when the user asks to send crash
// information; the mail layer, when there is one, sends it.
#include "kernel/basic/crashreport.h"

#include <algorithm>
#include <vector>

#include "kernel/basic/file.h"

namespace {

std::vector<CrashReportCallback> gCallbacks;
CrashReportSender gSender;
CrashReport gReport;

}  // namespace

void AddCrashReportCallback(CrashReportCallback callback)
{
    if (callback && std::find(gCallbacks.begin(), gCallbacks.end(), callback) == gCallbacks.end())
        gCallbacks.push_back(callback);
}

void RemoveCrashReportCallback(CrashReportCallback callback)
{
    gCallbacks.erase(std::remove(gCallbacks.begin(), gCallbacks.end(), callback), gCallbacks.end());
}

void SetCrashReportRecipient(CrashReport* report, const char* address)
{
    report->to = address ? address : "";
}

int AddCrashReportAttachment(CrashReport* report, const char* path)
{
    if (!path || !CanReadFile(path)) return 0;
    return report->attachments.insert(path).second ? 1 : 0;
}

void SetCrashReportSender(CrashReportSender send) { gSender = send; }

void ComposeCrashReport(const char* errorText, const char* kind)
{
    gReport.errorText = errorText && *errorText ? errorText : "Unknown Error";
    gReport.kind = kind ? kind : "";
    gReport.attachments.clear();
    gReport.to.clear();
    gReport.cc.clear();
    for (CrashReportCallback callback : gCallbacks) {
        // One failing callback must not cost the report what the others attach.
        try {
            callback(&gReport);
        } catch (...) {
            // Skipped: the report goes out with what the others attached.
        }
    }
    if (gSender) gSender(gReport);
}

const CrashReport& GetCrashReport() { return gReport; }
