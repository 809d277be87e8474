// The error reporter: log entries, the error dialogs, silenced sites, recovery points, signal
// names and the bounded formatting helpers. Single-threaded: the re-entry mark only guards
// against reports raised from messages that the modal dialogs dispatch.
#include "kernel/basic/error.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/basic/error");

namespace {

constexpr long kLogRotateSize = 25000;
constexpr size_t kMessageLimit = 4000;

int32_t gReportInProgress = 0;
int32_t gDialogShown = 0;
RecoveryPoint* gRecoveryPoint = nullptr;
char gSignalName[60];
std::string gLogDirOverride;
CrashReportFn gCrashComposer = nullptr;
ErrorNoticeFn gNoticeOverride = nullptr;
std::map<const void*, std::string> gSecrets;
bool gHasPendingUnwind = false;
ZrUnwind gPendingUnwind(0, nullptr);

// The texts of the dialogs are resource strings of package "ZR".
const char* ZrText(const char* key) { return GetRs("ZR", key); }

// Secrets this short are masked only where they stand alone: inside a longer word or number
// they would star unrelated characters of every report.
constexpr size_t kShortSecret = 4;

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// No report carries the text of a registered password field.
std::string MaskSecrets(std::string text)
{
    for (const auto& entry : gSecrets) {
        const std::string& secret = entry.second;
        if (secret.empty()) continue;
        bool alone = secret.size() < kShortSecret;
        for (size_t at = text.find(secret); at != std::string::npos;) {
            size_t end = at + secret.size();
            if (alone && ((at > 0 && IsWordChar(text[at - 1])) ||
                          (end < text.size() && IsWordChar(text[end])))) {
                at = text.find(secret, at + 1);
                continue;
            }
            text.replace(at, secret.size(), "****");
            at = text.find(secret, at + 4);
        }
    }
    return text;
}

const char* LogFolder()
{
    if (!gLogDirOverride.empty()) return gLogDirOverride.c_str();
    return GetUserDataDir();
}

// The standard ctime form: "Wed Jun 30 21:49:08 1993\n", day padded with a blank.
std::string CtimeText(int32_t seconds)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = seconds;
    std::tm* local = std::localtime(&t);
    if (!local) return "??? ??? ?? ??:??:?? ????\n";
    return ZrFormat("%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[local->tm_wday % 7],
                    kMonths[local->tm_mon % 12], local->tm_mday, local->tm_hour, local->tm_min,
                    local->tm_sec, 1900 + local->tm_year);
}

const char* AskNotice(const char* caption, const char* text, int32_t icon, const char* label1,
                      const char* label2, const char* label3)
{
    if (gNoticeOverride)
        return gNoticeOverride("ZR", caption, text, icon, 1, label1, label2, label3);
    if (GetNoticeFunctions().error)
        return GetNoticeFunctions().error("ZR", caption, text, icon, 1, label1, label2, label3);
    return label1;
}

// The dialog-shown flag while one of the reporter's dialogs (or its Ignore warning) is on screen.
struct DialogShownMark {
    DialogShownMark() { gDialogShown = 1; }
    ~DialogShownMark() { gDialogShown = 0; }
};

const char* AskErrorDialog(const char* text, const char* label1, const char* label2,
                           const char* label3)
{
    DialogShownMark mark;
    return AskNotice(ZrText("OstravendError"), text, kNoticeIconStop, label1, label2, label3);
}

bool Same(const char* answer, const char* label)
{
    return answer && label && std::strcmp(answer, label) == 0;
}

// The warning after Ignore: true when the user confirmed it with Continue.
bool ConfirmIgnore()
{
    DialogShownMark mark;
    const char* cont = ZrText("Continue");
    const char* answer = AskNotice(ZrText("OstravendWarning"), ZrText("IgnoreZrErrorDisclaimer"),
                                   kNoticeIconWarning, cont, ZrText("Cancel"), nullptr);
    return Same(answer, cont);
}

void ComposeCrash(const char* text, const char* kind)
{
    if (gCrashComposer) gCrashComposer(text, kind);
}

// Clears the report-in-progress mark on every way out of a report.
struct ReportMark {
    ReportMark() { gReportInProgress = 1; }
    ~ReportMark() { gReportInProgress = 0; }
};

const char* const kSourceRoots[] = {"kernel/", "std/", "dravik/", "tests/"};

}  // namespace

// ---- Reporting ----

const char* ZrSourceName(const char* file)
{
    if (!file) return "";
    static std::map<std::string, std::string> names;
    auto known = names.find(file);
    if (known != names.end()) return known->second.c_str();

    std::string name = file;
    for (char& c : name)
        if (c == '\\') c = '/';
    size_t start = std::string::npos;
    for (const char* root : kSourceRoots) {
        std::string folder = root;
        if (name.compare(0, folder.size(), folder) == 0) {
            start = 0;
            break;
        }
        size_t at = name.find("/" + folder);
        if (at != std::string::npos && at + 1 < start) start = at + 1;
    }
    if (start == std::string::npos) {
        name = file;
    } else {
        name.erase(0, start);
        size_t slash = name.rfind('/');
        size_t dot = name.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            name.erase(dot);
    }
    return names.emplace(file, name).first->second.c_str();
}

static int32_t ReportError(const char* message, const char* kind, const char* sourceFile,
                           int32_t line, int32_t* once)
{
    if (gReportInProgress) {
        // A second report while one is on screen cannot be shown sensibly; the process ends
        // with a failure code rather than claiming success.
        if (gNoticeOverride)
            gNoticeOverride("ZR", "", "Unrecoverable error. ZrDoError() within a  ZrDoError()", 1,
                            1, "OK", nullptr, nullptr);
        else
            DoMessageBox("Unrecoverable error. ZrDoError() within a  ZrDoError()");
        ZrEndProcess(kNestedFailureExitCode);
    }
    std::string body;
    {
        ReportMark mark;
        if (!message) message = "";
        if (!kind) kind = "ERROR";
        if (!sourceFile) sourceFile = "";
        body = MaskSecrets(ZrFormat("%s: %s\n", kind, message));

        if (FILE* log = OpenErrorLog(sourceFile, line)) {
            std::fputs(body.c_str(), log);
            FClose(log);
        }
        std::string text =
            body + ZrFormat("File: \"%s\", ", sourceFile) + ZrFormat("Line: %d\n", line);

        if (once) {
            ShowIgnorableErrorDialog(text.c_str(), kind, once);
            if (*once) return 0;
        } else {
            ShowErrorDialog(text.c_str(), kind);
        }
        if (IsDeveloper() || IsDebugUser()) {
            // The halt is for the developer's debugger; without one there is nothing to halt in.
            if (ZrIsDebuggerAttached()) ZrBreakIntoDebugger();
            return 1;
        }
    }
    RecoverFromError(-1);
}

namespace {

// "%s" and "%d" of a resource text replaced in turn by the pieces, so that a translated text
// with its markers out of place cannot make a format read what is not there.
std::string FillMarkers(const char* form, const std::vector<std::string>& pieces)
{
    std::string out;
    size_t next = 0;
    for (const char* c = form; *c; ++c) {
        if (c[0] == '%' && (c[1] == 's' || c[1] == 'd') && next < pieces.size()) {
            out += pieces[next++];
            ++c;
            continue;
        }
        out += *c;
    }
    return out;
}

}  // namespace

void ReportFileFault(const char* message, const char* file, int32_t line)
{
    if (!message) message = "";
    if (!file) file = "";
    if (FILE* log = OpenErrorLog(file, line)) {
        std::fputs(ZrFormat("ERROR: %s\n", message).c_str(), log);
        FClose(log);
    }
    static std::set<std::string> told;
    if (gReportInProgress || !told.insert(file).second) return;
    ReportMark mark;
    // The resource texts may be the damaged ones: the English words stand in for them.
    auto textOr = [](const char* key, const char* english) {
        const char* text = ZrText(key);
        return text && *text && std::strcmp(text, key) != 0 ? text : english;
    };
    const char* form =
        textOr("FileFaultNotice",
               "The file %s is damaged at line %d: %s.\nThe program goes on; what follows that "
               "place in the file may be missing. Installing the program again mends the file.");
    const std::string text = FillMarkers(form, {file, std::to_string(line), message});
    DialogShownMark shown;
    AskNotice(textOr("OstravendWarning", "Warning"), MaskSecrets(text).c_str(), kNoticeIconWarning,
              textOr("Continue", "Continue"), nullptr, nullptr);
}

void ShowErrorDialog(const char* text, const char* kind)
{
    const char* send = ZrText("SendCrashInfoBtn");
    const char* answer = AskErrorDialog(text, ZrText("Quit"), send, nullptr);
    if (Same(answer, send)) ComposeCrash(text, kind);
}

void ShowIgnorableErrorDialog(const char* text, const char* kind, int32_t* once)
{
    const char* quit = ZrText("Quit");
    const char* ignore = ZrText("IgnoreZrErrorBtn");
    const char* send = ZrText("SendCrashInfoBtn");
    bool sent = false;
    for (;;) {
        const char* answer = AskErrorDialog(text, quit, ignore, sent ? nullptr : send);
        if (Same(answer, quit)) return;
        if (Same(answer, ignore)) {
            if (ConfirmIgnore()) {
                if (once) *once = 1;
                return;
            }
            continue;
        }
        if (!sent && Same(answer, send)) {
            ComposeCrash(text, kind);
            sent = true;
            continue;
        }
        sent = false;  // closed otherwise: the three-button dialog again
    }
}

int32_t IsErrorDialogShown() { return gDialogShown; }

static FILE* OpenLog(const char* sourceFile, int32_t line)
{
    const char* folder = LogFolder();
    if (!folder || !*folder) return nullptr;
    char path[260];
    mSafeSPrintfN(path, sizeof(path), "%s/log.cfg", folder);
    // Binary append: every entry is written byte for byte, line feeds included.
    FILE* log = FOpenStd(path, "ab+");
    if (!log) return nullptr;
    std::fputc('\n', log);
    std::fflush(log);
    std::fseek(log, 0, SEEK_END);
    if (std::ftell(log) > kLogRotateSize) {
        log = RotateErrorLog(path, log);
        if (!log) return nullptr;
    }
    std::fprintf(log, "\"%s\", line %d: Ostravend Error, ", sourceFile ? sourceFile : "", line);
    std::fputs(CtimeText(GetTime()).c_str(), log);
    std::fflush(log);
    return log;
}

FILE* RotateErrorLog(const char* logPath, FILE* openLog)
{
    if (openLog) FClose(openLog);
    char oldPath[200];
    mSafeSPrintfN(oldPath, sizeof(oldPath), "%s/log2.cfg", LogFolder());
    RenameFile(logPath, oldPath);
    return FOpenStd(logPath, "ab");
}

void SetErrorLogDir(const char* folder) { gLogDirOverride = folder ? folder : ""; }

const char* GetErrorLogDir() { return LogFolder(); }

void SetCrashReportComposer(CrashReportFn compose) { gCrashComposer = compose; }

void SetErrorNoticeFunction(ErrorNoticeFn notice) { gNoticeOverride = notice; }

void ZrEndProcess(int32_t code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

void ZrRegisterSecretText(const void* owner, const char* text)
{
    if (!owner) return;
    gSecrets[owner] = text ? text : "";
}

void ZrUnregisterSecretText(const void* owner) { gSecrets.erase(owner); }

static std::string MaskRegisteredSecrets(const std::string& text)
{
    return gSecrets.empty() ? text : MaskSecrets(text);
}

HashTable* MakeHashTable(int bucketCount) { return NewHash(bucketCount); }

// ---- Recovery points ----

RecoveryPoint* GetRecoveryPoint() { return gRecoveryPoint; }

RecoveryPoint* SetRecoveryPoint(RecoveryPoint* point)
{
    gRecoveryPoint = point;
    return point;
}

namespace {
constexpr int kMaxRecoveryListeners = 16;
void (*gRecoveryListeners[kMaxRecoveryListeners])() = {};
}  // namespace

void ZrAddRecoveryListener(void (*listener)())
{
    for (auto& slot : gRecoveryListeners) {
        if (slot == listener) return;
        if (!slot) {
            slot = listener;
            return;
        }
    }
}

void ZrNoteRecovered()
{
    for (auto* listener : gRecoveryListeners)
        if (listener) listener();
}

void RecoverFromError(int32_t status)
{
    if (gRecoveryPoint) throw ZrUnwind(status, gRecoveryPoint);
    zprintf("%s: %s\n", "error", SignalName(status));
    ZrEndProcess(status);
}

void ZrKeepPendingUnwind(const ZrUnwind& unwind)
{
    // The first unwind wins: later ones aim at the same or an inner point, which the first one
    // leaves anyway.
    if (gHasPendingUnwind) return;
    gPendingUnwind = unwind;
    gHasPendingUnwind = true;
}

int32_t HasPendingUnwind() { return gHasPendingUnwind ? 1 : 0; }

void ZrRethrowPendingUnwind()
{
    if (!gHasPendingUnwind) return;
    gHasPendingUnwind = false;
    throw gPendingUnwind;
}

// ---- Signals ----

const char* SignalName(int32_t number)
{
    switch (number) {
    case 1:
        return "abort";
    case 2:
        return "floating point exception";
    case 3:
        return "ill";
    case 4:
        return "interrupt";
    case 5:
        return "segmentation fault";
    case 6:
        return "term";
    case 7:
        return "break";
    default:
        std::snprintf(gSignalName, sizeof(gSignalName), "unknown signal %d", number);
        return gSignalName;
    }
}

void PrintSignal(int32_t number, const char* prefix)
{
    zprintf("%s: %s\n", prefix ? prefix : "", SignalName(number));
}

void ResetSignalHandlers()
{
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    std::signal(SIGILL, SIG_DFL);
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// The report entries of every layer reach this reporter from the program's start.
[[maybe_unused]] static const bool gReporterRegistered = [] {
    ZrSetReporter({&ReportError, &OpenLog, &MaskRegisteredSecrets});
    return true;
}();
