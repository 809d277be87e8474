#include "kernel/custom/crashinfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/diskspace.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/crashreport.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/io.h"
#include "kernel/core/mail.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/custom/crashinfo");

namespace {

CrashInfoTable gTable;
CrashInfoSources gSources {};
CrashMail gMail;

const char kRule[] = "-------------------------------------------------------------";
// The exchange library version the program was built for.
constexpr int kDwgBuiltVersion = 521;

CStr Shown(const CStr& key) { return CStr(GetRs("ZR", key)); }

// The main package's title, or the kernel's own name without one.
CStr ProgramTitle()
{
    const char* pkg = GetMainPkgName();
    char buffer[1024] = "";
    const char* title = pkg && *pkg ? GetPkgTitle(pkg, buffer) : nullptr;
    return title && *title ? CStr(title) : CStr("Ostravend");
}

CStr KernelVersion() { return CStrFormat("%.2f", GetDrawingFileVersion() / 100.0); }

CStr Kilobytes(uint64_t bytes)
{
    CStr digits = CStrFormat("%llu", static_cast<unsigned long long>(bytes / 1024));
    return CStrFormat("%s kb", static_cast<const char*>(digits.GroupThousands()));
}

CStr TotalPhys()
{
    uint64_t v = 0;
    ZrGetMemoryStatus(&v, nullptr, nullptr, nullptr);
    return Kilobytes(v);
}
CStr AvailPhys()
{
    uint64_t v = 0;
    ZrGetMemoryStatus(nullptr, &v, nullptr, nullptr);
    return Kilobytes(v);
}
CStr TotalVirtual()
{
    uint64_t v = 0;
    ZrGetMemoryStatus(nullptr, nullptr, &v, nullptr);
    return Kilobytes(v);
}
CStr AvailVirtual()
{
    uint64_t v = 0;
    ZrGetMemoryStatus(nullptr, nullptr, nullptr, &v);
    return Kilobytes(v);
}

CStr FreeDiskSpace()
{
    const char* folder = GetPathVar();
    if (!folder || !*folder) return CStr("N/A");
    int64_t bytes = ZrGetFreeDiskSpace(folder);
    if (bytes < 0) return CStr("N/A");
    CStr digits = CStrFormat("%lld", static_cast<long long>(bytes / 1024 / 1024));
    return CStrFormat("%s Mb", static_cast<const char*>(digits.GroupThousands()));
}

CStr DwgBindingVersion() { return gSources.dwgBindingVersion ? gSources.dwgBindingVersion() : ""; }

CStr DwgLibraryVersion()
{
    int n = gSources.dwgLibraryVersion ? gSources.dwgLibraryVersion() : -1;
    return n < 0 ? CStr("") : CStrFormat("%d.%02d", n / 100, n % 100);
}

CStr RenderKitVersion()
{
    CStr text = gSources.renderKitVersion ? gSources.renderKitVersion() : "";
    return text.Length() > 499 ? text.Mid(0, 499) : text;
}

CStr RenderKitLibraryVersion()
{
    int n = gSources.renderKitLibraryVersion ? gSources.renderKitLibraryVersion() : 0;
    return CStrFormat("%.2f", n / 100.0);
}

CStr PdfLibraryVersion()
{
    char* version = ZrPdfLibraryVersion();
    CStr text = version ? version : "";
    std::free(version);
    return text;
}

CrashInfoEntry* FindEntry(CrashInfoGroup* group, const char* labelKey)
{
    CStr shown = Shown(labelKey);
    for (auto& entry : group->entries)
        if (Shown(entry->label) == shown) return entry.get();
    return nullptr;
}

CStr EntryValue(const CrashInfoEntry& entry)
{
    if (!entry.callback) return entry.value;
    try {
        return entry.callback();
    } catch (...) {
        return CStr("N/A due to illegal use of callback function");
    }
}

}  // namespace

const CrashInfoTable& GetCrashInfoTable() { return gTable; }

void SetCrashInfoSources(const CrashInfoSources& sources) { gSources = sources; }
const CrashInfoSources& GetCrashInfoSources() { return gSources; }

void ClearCrashInfo() { gTable.groups.clear(); }

void InitCrashInfo()
{
    ClearCrashInfo();
    CrashInfoGroup* g = FindOrAddCrashInfoGroup("OstravendInternalGroup");
    AddCrashInfoText(g, "ProductLabel", ProgramTitle());
    AddCrashInfoText(g, "KernelVersionLabel", KernelVersion());

    g = FindOrAddCrashInfoGroup("VelkDwgGroup");
    AddCrashInfoCallback(g, "VelkDwgVersionLabel", DwgBindingVersion);
    AddCrashInfoCallback(g, "VelkDwgDllVersionLabel", DwgLibraryVersion);
    AddCrashInfoText(g, "VelkDwgDTVersionLabel", CStrFormat("%.2f", kDwgBuiltVersion / 100.0));

    g = FindOrAddCrashInfoGroup("LightWorksGroup");
    AddCrashInfoCallback(g, "LightWorksVersionLabel", RenderKitVersion);
    AddCrashInfoCallback(g, "LadsDLLVersionLabel", RenderKitLibraryVersion);

    // Asked when the table is shown: reading it loads the PDF library, which a start needs not.
    g = FindOrAddCrashInfoGroup("PDFGroup");
    AddCrashInfoCallback(g, "PDFLibVersionLabel", PdfLibraryVersion);

    g = FindOrAddCrashInfoGroup("OSComputerGroup");
    char os[200];
    if (ZrGetOSName(os, sizeof os)) AddCrashInfoText(g, "OSVersionLabel", os);
    std::string cpu = ZrGetProcessorName();
    if (!cpu.empty()) AddCrashInfoText(g, "CPUNameLabel", cpu.c_str());

    g = FindOrAddCrashInfoGroup("MemoryStatusGroup");
    AddCrashInfoCallback(g, "TotalPhysLabel", TotalPhys);
    AddCrashInfoCallback(g, "AvailPhysLabel", AvailPhys);
    AddCrashInfoCallback(g, "TotalVirtualLabel", TotalVirtual);
    AddCrashInfoCallback(g, "AvailVirtualLabel", AvailVirtual);
    AddCrashInfoCallback(g, "FreeDiskSpaceLabel", FreeDiskSpace);
}

CrashInfoGroup* FindOrAddCrashInfoGroup(const char* nameKey)
{
    CStr shown = Shown(nameKey);
    for (auto& group : gTable.groups)
        if (Shown(group->name) == shown) return group.get();
    auto group = std::make_unique<CrashInfoGroup>();
    group->name = nameKey;
    gTable.groups.push_back(std::move(group));
    return gTable.groups.back().get();
}

void AddCrashInfoText(CrashInfoGroup* group, const char* labelKey, const char* value)
{
    if (!group || !labelKey || FindEntry(group, labelKey)) return;
    auto entry = std::make_unique<CrashInfoEntry>();
    entry->label = labelKey;
    entry->value = value;
    group->entries.push_back(std::move(entry));
}

void AddCrashInfoCallback(CrashInfoGroup* group, const char* labelKey, CrashInfoValueFn callback)
{
    if (!group || !labelKey || !callback || FindEntry(group, labelKey)) return;
    auto entry = std::make_unique<CrashInfoEntry>();
    entry->label = labelKey;
    entry->callback = callback;
    group->entries.push_back(std::move(entry));
}

CStr RenderCrashInfo(const char* separator)
{
    std::string text;
    for (auto& group : gTable.groups) {
        text += Shown(group->name);
        text += "\n\n";
        for (auto& entry : group->entries) {
            text += Shown(entry->label);
            text += separator ? separator : "";
            text += EntryValue(*entry);
            text += "\n";
        }
        text += "\n\n";
    }
    // A password typed somewhere in the program never reaches a file or a mail.
    return CStr(ZrMaskSecrets(text).c_str());
}

CStr CrashInfoText() { return RenderCrashInfo("\t"); }

int CrashInfoMaxLabelWidth()
{
    int width = 0;
    for (auto& group : gTable.groups)
        for (auto& entry : group->entries) {
            int length = Shown(entry->label).Length();
            if (length > width) width = length;
        }
    return width;
}

int WriteSystemInfo(const char* path)
{
    CStr text = RenderCrashInfo(": ");
    if (text.IsEmpty() || !path) return 0;
    FILE* file = FOpenStd(path, "w");
    if (!file) return 0;
    if (file == stdout || file == stderr)
        zprintf("%s", static_cast<const char*>(text));
    else
        fputs(text, file);
    return FClose(file) == 0 ? 1 : 0;
}

// ---- The crash report's mail ----

const CrashMail& GetCrashMail() { return gMail; }

int SendCrashReport()
{
    const CrashReport& report = GetCrashReport();
    MailMessageHandle mail;
    if (!CreateMailMessage(&mail)) return 1;
    if (!IsMailAvailable(&mail)) {
        ZrLogLine(kZrSourceName, __LINE__, "Simple MAPI is not installed on this computer\n");
        return 1;
    }
    if (!report.to.empty()) AddMailTo(&mail, report.to.c_str(), nullptr);
    if (!report.cc.empty()) AddMailCc(&mail, report.cc.c_str(), nullptr);
    SetMailSubject(&mail, gMail.subject);
    SetMailNote(&mail, gMail.body);
    for (const std::string& path : report.attachments)
        AddMailAttachment(&mail, path.c_str(), nullptr);
    ZrPushCursor(ZR_CURSOR_WAIT);
    // Always the mail program's compose window: the user sees what goes and sends it himself.
    int result = SendMail(&mail, 1);
    ZrPopCursor();
    return result == kMapiOk || result == kMapiCancelled ? 1 : 0;
}

void SendCrashMail(const CrashReport& report)
{
    DoNoticeRs("ZR", "ErrorReportInfo", kNoticeIconWarning, 1, "Ok", "_nil", "_nil");
    std::string body;
    body += "Please answer the questions below the following line:\n";
    body += kRule;
    body += "\n\n";
    body += GetRs("ZR", "ErrorReportQuestions");
    body += "\n\n";
    body += kRule;
    body += "\n\n";
    body += GetRs("ZR", "CrashInfoDefaultMessage");
    body += "\n";
    body += report.errorText;
    body += "\n";
    body += kRule;
    // A later report of the same run follows the earlier ones.
    gMail.body += ZrMaskSecrets(body).c_str();
    gMail.subject = CStrFormat("(%s) Product: %s Kernel: %s", report.kind.c_str(),
                               static_cast<const char*>(ProgramTitle()),
                               static_cast<const char*>(KernelVersion()));
    while (!SendCrashReport()) {
        const char* answer = DoNoticeRs("ZR", "CrashInfoErrorRetryMessage", kNoticeIconQuestion, 1,
                                        "Continue", "Cancel", "_nil");
        if (!answer || std::strcmp(answer, "Continue") != 0) break;
    }
}

void AttachSystemInfo(CrashReport* report)
{
    std::string path = std::string(GetErrorLogDir()) + "/systeminfo.txt";
    if (WriteSystemInfo(path.c_str())) AddCrashReportAttachment(report, path.c_str());
}

void RegisterCrashMail()
{
    SetCrashReportSender(SendCrashMail);
    AddCrashReportCallback(AttachSystemInfo);
}
