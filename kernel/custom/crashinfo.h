// System information and the crash report's mail. The system-information table is a list of
// named groups of labelled values (program and library versions, system, processor, memory,
// free disk space), filled once at start-up and rendered on demand into systeminfo.txt or the
// About box. The crash report that the kernel's reporter gathers (kernel/basic/crashreport) is
// sent from here: an information notice, a fixed subject and body, the attachments, and Simple
// MAPI with the mail program's compose window, so nothing leaves without the user's own send.
#pragma once

#include <memory>
#include <vector>

#include "kernel/basic/cstr.h"

struct CrashReport;

typedef CStr (*CrashInfoValueFn)();

struct CrashInfoEntry {
    CStr label;  // resource key of package "ZR"
    CStr value;  // a text entry's value ("" for a callback entry)
    CrashInfoValueFn callback = nullptr;
};

struct CrashInfoGroup {
    std::vector<std::unique_ptr<CrashInfoEntry>> entries;
    CStr name;  // resource key of package "ZR"
};

struct CrashInfoTable {
    std::vector<std::unique_ptr<CrashInfoGroup>> groups;
};

const CrashInfoTable& GetCrashInfoTable();

void InitCrashInfo();
void ClearCrashInfo();
// Names and labels are compared as they are shown (translated).
CrashInfoGroup* FindOrAddCrashInfoGroup(const char* nameKey);
void AddCrashInfoText(CrashInfoGroup* group, const char* labelKey, const char* value);
void AddCrashInfoCallback(CrashInfoGroup* group, const char* labelKey, CrashInfoValueFn callback);
// Every group: its name, an empty line, "label<separator>value" lines, two empty lines.
CStr RenderCrashInfo(const char* separator);
CStr CrashInfoText();
int CrashInfoMaxLabelWidth();
// 1 when the table was written to the file; 0 when it renders empty or the file cannot be opened.
int WriteSystemInfo(const char* path);

// The libraries outside the kernel say their versions through these; the bindings register
// them. Unset: the DWG binding's text and the rendering kit's text are empty, the DWG library
// counts as not available and the rendering kit's library as not loaded.
struct CrashInfoSources {
    CStr (*dwgBindingVersion)();
    int (*dwgLibraryVersion)();  // -1 when the library is not available
    CStr (*renderKitVersion)();
    int (*renderKitLibraryVersion)();  // 0 when not loaded
};
void SetCrashInfoSources(const CrashInfoSources& sources);
const CrashInfoSources& GetCrashInfoSources();

// The mail of the last crash report: the body grows by one block per report of the run.
struct CrashMail {
    CStr subject;
    CStr body;
};
const CrashMail& GetCrashMail();
// One attempt to send the last composed report: 1 when finished (sent, cancelled by the user,
// or no mail system present), 0 when it failed.
int SendCrashReport();
// The kernel reporter's sender: the notice, subject and body, then sending until it is finished
// or the user gives up.
void SendCrashMail(const CrashReport& report);
// Crash-report callback: writes systeminfo.txt beside the error log and attaches it.
void AttachSystemInfo(CrashReport* report);
// Start-up: the sender and the system-information callback.
void RegisterCrashMail();
