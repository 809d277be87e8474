// Starting programs and documents.
#include "kernel/arch/win32/sysdep/os/program.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <shellapi.h>

#include <cctype>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/helpview.h"
#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char kExecSource[] = "kernel/arch/win32/sysdep/exec";
// The rule for opens came with the hyperlinks; its reports keep that name.
const char kLinkSource[] = "kernel/arch/win32/sysdep/hyperlink";

ZrShellOpenHooks gHooks;

std::string Lower(std::string s)
{
    for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Extensions the system runs rather than shows.
const char* const kRunnable[] = {
    "exe", "com", "bat", "cmd",         "pif",    "scr",       "msi",
    "msp", "cpl", "hta", "js",          "jse",    "vbs",       "vbe",
    "wsf", "wsh", "ps1", "jar",         "lnk",    "reg",       "inf",
    "url", "scf", "msc", "application", "gadget", "appref-ms", "settingcontent-ms"};

std::string Extension(const char* target)
{
    std::string path = target;
    // The system drops trailing dots and blanks from file names: "a.exe. " runs a.exe.
    while (!path.empty() && (path.back() == '.' || path.back() == ' ')) path.pop_back();
    size_t slash = path.find_last_of("\\/");
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(path.substr(dot + 1));
}

// The question and the refusal belong to whatever window the user works in.
int AskByMessageBox(const char* target)
{
    std::string text = std::string("Start the program\n\n") + target + "\n\n?";
    return MessageBoxA(GetActiveWindow(), text.c_str(), "Open link",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// A link from a drawing or a table is data: refusing it is no fault of the program, so the user
// is told and the log keeps it, and the work goes on.
void TellRefused(const char* target)
{
    std::string text = std::string("This link is neither a document nor a web or mail address and "
                                   "is not opened:\n\n") +
                       target;
    ZrLogLine(kLinkSource, __LINE__, ("shell open refused: " + std::string(target)).c_str());
    MessageBoxA(GetActiveWindow(), text.c_str(), "Open link", MB_OK | MB_ICONINFORMATION);
}

int ShellExecuteHere(const char* file)
{
    char folder[1024] = "";
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n >= sizeof folder) folder[0] = '\0';
    return static_cast<int>(reinterpret_cast<INT_PTR>(ShellExecuteA(
        nullptr, "open", file, nullptr, folder[0] ? folder : nullptr, SW_SHOWNORMAL)));
}

// The one way a process is started: the application named apart from its command line, which
// begins with the quoted path, so that no blank in the path picks another program.
int StartProcess(const char* path, const std::string& arguments, int show)
{
    std::string commandLine = std::string("\"") + path + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

}  // namespace

ZrShellTargetKind ZrClassifyShellTarget(const char* target)
{
    if (!target) return kShellRefuse;
    while (*target == ' ' || *target == '\t') target++;
    if (!*target) return kShellRefuse;
    for (const char* p = target; *p; p++)
        if (static_cast<unsigned char>(*p) < 32) return kShellRefuse;
    // A scheme is two or more letters before a colon; one letter is a drive.
    size_t n = 0;
    while (isalpha(static_cast<unsigned char>(target[n])) ||
           (n && strchr("+-.", target[n]) && target[n]))
        n++;
    if (target[n] == ':' && n >= 2) {
        std::string scheme = Lower(std::string(target, n));
        if (scheme == "http" || scheme == "https" || scheme == "mailto") return kShellOpen;
        return kShellRefuse;
    }
    // A colon after the drive names a stream or a device: nothing a document link needs.
    const char* rest = (n == 1 && target[1] == ':') ? target + 2 : target;
    if (strchr(rest, ':')) return kShellRefuse;
    std::string ext = Extension(target);
    for (const char* runnable : kRunnable)
        if (ext == runnable) return kShellAskFirst;
    return kShellOpen;
}

int ZrIsProgramTarget(const char* target)
{
    // "https://shop.example.com" ends in ".com" too, and is no program.
    if (ZrClassifyShellTarget(target) != kShellAskFirst) return 0;
    std::string ext = Extension(target);
    return ext == "exe" || ext == "com";
}

void ZrSetShellOpenHooks(const ZrShellOpenHooks& hooks) { gHooks = hooks; }

int ZrOpenShellTarget(const char* target)
{
    // No target in the data is a link to refuse, not a fault of the program.
    if (!target) {
        (gHooks.refused ? gHooks.refused : &TellRefused)("");
        return 0;
    }
    int code = 0;
    return ZrShellOpen(target, &code);
}

int ZrStartProgram(const char* path)
{
    if (!path) {
        ZR_NIL_PTR_AS(kLinkSource, "ZrStartProgram");
        return 0;
    }
    return StartProcess(path, "", SW_SHOWNORMAL);
}

int ZrOpenInTextViewer(const char* file)
{
    if (!file || !*file) {
        ZR_NIL_PTR("ZrOpenInTextViewer");
        return 0;
    }
    // Only the system's own folders: a notepad.exe beside a drawing is not asked.
    char folder[MAX_PATH];
    for (UINT(WINAPI * where)(LPSTR, UINT) : {&GetSystemDirectoryA, &GetWindowsDirectoryA}) {
        const UINT n = where(folder, sizeof folder);
        if (n == 0 || n >= sizeof folder) continue;
        const std::string viewer = std::string(folder) + "\\notepad.exe";
        if (GetFileAttributesA(viewer.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        return StartProcess(viewer.c_str(), ZrQuoteArgument(file), SW_SHOWNORMAL);
    }
    return 0;
}

int ZrWinExec(const char* commandLine, int maximised)
{
    if (commandLine == nullptr) {
        ZR_NIL_PTR("ZrWinExec");
        return 0;
    }
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t') p++;
    std::string program;
    if (*p == '"') {
        const char* close = strchr(p + 1, '"');
        if (!close) return 0;
        program.assign(p + 1, close);
        p = close + 1;
    } else {
        const char* end = p + strcspn(p, " \t");
        program.assign(p, end);
        p = end;
    }
    while (*p == ' ' || *p == '\t') p++;
    if (program.empty()) return 0;
    // The system's own search for a bare name, never the ambiguous guesses of an unquoted path.
    char found[MAX_PATH];
    DWORD n = SearchPathA(nullptr, program.c_str(), ".exe", sizeof found, found, nullptr);
    if (n == 0 || n >= sizeof found) return 0;
    return StartProcess(found, p, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

int ZrShellOpen(const char* file, int* code)
{
    if (file == nullptr) {
        ZR_NIL_PTR("ZrShellOpen");
        if (code) *code = SE_ERR_ACCESSDENIED;
        return 0;
    }
    int answer = SE_ERR_ACCESSDENIED;
    switch (ZrClassifyShellTarget(file)) {
    case kShellRefuse:
        (gHooks.refused ? gHooks.refused : &TellRefused)(file);
        if (code) *code = answer;
        return 0;
    case kShellAskFirst:
        if (!(gHooks.ask ? gHooks.ask : &AskByMessageBox)(file)) {
            if (code) *code = answer;
            return 0;
        }
        break;
    case kShellOpen:
        break;
    }
    int program = ZrIsProgramTarget(file);
    if (gHooks.open) {
        int opened = gHooks.open(file, program);
        if (code) *code = opened ? 33 : SE_ERR_FNF;
        return opened ? 1 : 0;
    }
    if (program) {
        int started = ZrStartProgram(file);
        if (code) *code = started ? 33 : SE_ERR_FNF;
        return started;
    }
    // Compiled help shows in the system's viewer owned by our window, where the shell would start
    // a viewer process whose window goes behind ours at the next click.
    if (Extension(file) == "chm" && ZrShowCompiledHelp(file)) {
        if (code) *code = 33;
        return 1;
    }
    answer = ShellExecuteHere(file);
    if (code) *code = answer;
    return answer > 32;
}

const char* ZrShellExecuteErrorText(int code)
{
    switch (code) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file. ";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .exe file is invalid (non-Win32\xae .exe or error in .exe image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The file name association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given file name extension. This "
               "error will also be returned if you attempt to print a file that is not "
               "printable.";
    case 32:
        return "The specified dynamic-link library was not found. ";
    default:
        return "N/A";
    }
}

void ZrReportShellExecuteError(const char* text, int code)
{
    FILE* log = OpenErrorLog(kExecSource, 287);
    if (log == nullptr) return;
    ErrorLogPrintf(log, "%s. ShellExecute return value: code %d, %s\n", text ? text : "", code,
                   ZrShellExecuteErrorText(code));
    std::fclose(log);
}

void ZrRaiseException(uint32_t code) { RaiseException(code, 0, 0, nullptr); }

// ---- Programs we run and wait for ----

namespace {

bool IsFile(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string ZrFindOwnProgram(const char* name)
{
    if (!name || !*name || strpbrk(name, "\\/:\"")) return "";
    std::string file = name;
    if (!strchr(name, '.')) file += ".exe";
    std::vector<std::string> folders;
    char own[MAX_PATH] = "";
    const DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string folder(own, n);
        const size_t cut = folder.find_last_of("\\/");
        if (cut != std::string::npos) folders.push_back(folder.substr(0, cut));
    }
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size > 0) {
        std::string path(size, '\0');
        path.resize(GetEnvironmentVariableA("PATH", path.data(), size));
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(';', start);
            if (end == std::string::npos) end = path.size();
            std::string folder = path.substr(start, end - start);
            if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
                folder = folder.substr(1, folder.size() - 2);
            // A relative entry ("." among them) would be the current folder again.
            const bool absolute = (folder.size() >= 3 && folder[1] == ':' &&
                                   (folder[2] == '\\' || folder[2] == '/')) ||
                                  folder.rfind("\\\\", 0) == 0;
            if (absolute) folders.push_back(folder);
            start = end + 1;
        }
    }
    for (std::string folder : folders) {
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
        if (IsFile(folder + file)) return folder + file;
    }
    return "";
}

std::string ZrQuoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    // Backslashes are taken literally except before a quote, where each one is doubled.
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + '"';
}

ZrRunResult ZrRunProgramAndWait(const char* name, const std::vector<std::string>& arguments,
                                uint32_t timeoutMs, uint32_t* exitCode)
{
    if (exitCode) *exitCode = 0;
    const std::string program = ZrFindOwnProgram(name);
    if (program.empty()) return kRunNotFound;
    std::string line = ZrQuoteArgument(program);
    for (const std::string& a : arguments) line += " " + ZrQuoteArgument(a);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi))
        return kRunNotStarted;
    CloseHandle(pi.hThread);
    ZrRunResult result = kRunFinished;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        // Its files are ours to remove afterwards: it is ended before we do.
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
        result = kRunTimedOut;
    }
    DWORD code = 0;
    if (GetExitCodeProcess(pi.hProcess, &code) && exitCode) *exitCode = code;
    CloseHandle(pi.hProcess);
    return result;
}
