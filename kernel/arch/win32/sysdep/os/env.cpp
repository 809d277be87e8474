// Command line, path variables of the App Paths entry, the program's registry flags and the
// user's special folders.
#include "kernel/arch/win32/sysdep/os/env.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <shlobj.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"

// Gathers what the program learns about its surroundings into one process-wide state, filled on
// first demand: the split command line, the names derived from argument 0, App Paths values, the
// user name and the program's folder. The names then steer the registry side, since the program
// name picks the App Paths key and the base name starts the path of each flag key. Flags are read
// from the user's and the machine's hive, and key write times settle a disagreement. Returned
// strings mostly point into the shared state, so a new split or ZrFreeEnv can end their life.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/env");

namespace {

const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\%s";
const char kOwnKey[] = "Software\\Ostravend\\%s";

struct EnvState {
    std::vector<std::string> arguments;
    // Set by the split itself, so a command line without arguments is not split again at each
    // query.
    bool split = false;
    std::string programName;
    std::string baseName;
    bool hasDocument = false;
    std::string document;
    // Values by name, as far as they have been asked for; an absent value is kept as an empty
    // string, so it is not read twice.
    std::map<std::string, std::string> pathVars;
    bool userNameRead = false;
    std::string userName;
    bool programDirRead = false;
    std::string programDir;
};

ZrModulePathFn gModulePath = nullptr;

EnvState& State()
{
    // Built on first use, so it is ready even for a caller that runs while other static objects
    // are still being set up.
    static EnvState state;
    return state;
}

bool EndsWithNoCase(const std::string& text, const char* tail)
{
    size_t n = strlen(tail);
    // The length test comes first: a text shorter than the tail would put the start of the
    // comparison before the text.
    return text.size() >= n && _stricmp(text.c_str() + text.size() - n, tail) == 0;
}

// ".zr~" or ".zrz~" followed by exactly one character: the numbered autosave copies.
bool EndsWithNumberedCopy(const std::string& text, const char* tail)
{
    size_t n = strlen(tail);
    // The comparison starts one character earlier than a plain ending would: in "plan.zr~3" it
    // starts at index 4, matches ".zr~" and leaves the 3 unchecked.
    return text.size() >= n + 1 && _strnicmp(text.c_str() + text.size() - n - 1, tail, n) == 0;
}

// Picks the drawing among the arguments, leaving out argument 0, the program. A plain .zr name is
// taken even over an earlier choice, so the last one wins; the other endings count only while
// nothing is chosen. With "a.zrz b.zr c.zr~" the first is taken, b.zr replaces it and c.zr~ is
// passed over. The length limits refuse a name that is nothing but its extension.
void ChooseDocument(EnvState& s)
{
    s.hasDocument = false;
    s.document.clear();
    for (size_t i = 1; i < s.arguments.size(); i++) {
        const std::string& a = s.arguments[i];
        size_t len = a.size();
        bool take = len > 3 && EndsWithNoCase(a, ".zr");
        if (!take && !s.hasDocument) {
            take = (len > 4 && (EndsWithNoCase(a, ".zr~") || EndsWithNoCase(a, ".zrz"))) ||
                   (len > 5 && (EndsWithNoCase(a, ".zrz~") || EndsWithNumberedCopy(a, ".zr~"))) ||
                   (len > 6 && EndsWithNumberedCopy(a, ".zrz~"));
        }
        if (take) {
            s.document = a;
            s.hasDocument = true;
        }
    }
}

// Cuts the folder off argument 0 and makes sure of an .exe ending, so "C:\Apps\zr" gives the
// program name "zr.exe" and the base name "zr". Without arguments both stay empty.
void DeriveProgramNames(EnvState& s)
{
    s.programName.clear();
    s.baseName.clear();
    if (s.arguments.empty()) return;
    const std::string& first = s.arguments[0];
    size_t slash = first.rfind('\\');
    char name[MAX_PATH];
    mSafeStrCpy(name, first.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    const char* dot = strrchr(name, '.');
    if (dot == nullptr || _stricmp(dot, ".exe") != 0) mSafeStrCat(name, ".exe");
    // A name with this word in it is replaced, so that the registry keys built from the name stay
    // those of zr.exe.
    s.programName = strstr(name, "Purify") ? "zr.exe" : name;
    s.baseName = s.programName;
    if (s.baseName.size() >= 4) {
        std::string tail = s.baseName.substr(s.baseName.size() - 4);
        if (tail == ".exe" || tail == ".EXE") s.baseName.resize(s.baseName.size() - 4);
    }
}

HKEY Hive(int perUser) { return perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The caller closes the key. Null stands for a missing key and for refused access alike.
HKEY OpenOwnKey(int perUser, const char* subkey, REGSAM access)
{
    char path[kRegPathSize];
    mSafeSPrintf(path, kOwnKey, subkey);
    HKEY key = nullptr;
    if (RegOpenKeyExA(Hive(perUser), path, 0, access, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// The flag key of the program: <base name>\<flag>.
void FlagKey(char* out, size_t size, const char* flag)
{
    // The base name "zr" and the flag "LazyStart" give "zr\LazyStart", which OpenOwnKey then
    // places under Software\Ostravend.
    mSafeSPrintfN(out, size, "%s\\%s", ZrGetProgramBaseName(), flag);
}

// 1 when both key times were read and the machine key was written later.
int MachineKeyIsNewer(const char* subkey, int* known)
{
    ZrFileTime user, machine;
    *known = ZrGetRegKeyTime(&user, 1, subkey) && ZrGetRegKeyTime(&machine, 0, subkey);
    if (!*known) return 0;
    FILETIME u = {user.low, user.high}, m = {machine.low, machine.high};
    // Equal times do not count as newer, so a tie leaves the user's value in force.
    return CompareFileTime(&m, &u) == 1;
}

// Reads a flag from both hives. With user 0 and machine 1 the answer is 1 if the machine key was
// written later, otherwise 0; when a key time can't be read, the user's value stands. A flag found
// in neither hive is 0.
int ReadNewestFlag(const char* flag, const char* valueName)
{
    char subkey[kRegPathSize];
    FlagKey(subkey, sizeof subkey, flag);
    int32_t user = 0, machine = 0;
    int hasUser = ZrGetRegDword(&user, 1, subkey, valueName);
    int hasMachine = ZrGetRegDword(&machine, 0, subkey, valueName);
    // Equal values need no judge, which saves opening both keys again for their times.
    if (hasUser && hasMachine && user != machine) {
        int known = 0;
        int machineNewer = MachineKeyIsNewer(subkey, &known);
        if (known) return machineNewer ? machine : user;
    }
    if (hasUser) return user;
    if (hasMachine) return machine;
    return 0;
}

}  // namespace

// Splits at spaces outside quotes; a quoted stretch becomes an argument without its quotes. In
// "C:\A B\zr.exe" x.zr, with the first path quoted, the closing quote stores the path and clears
// the open mark, so the space after it adds nothing, and x.zr is stored at the end. Two spaces in
// a row do store an empty argument, which counts in the indexes. Names and document are derived
// anew each time.
void ZrSplitCommandLineText(const char* commandLine)
{
    EnvState& s = State();
    s.arguments.clear();
    s.split = true;
    std::string text = commandLine ? commandLine : "";
    bool open = true, quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            if (quoted) {
                start = i + 1;
                open = true;
            } else {
                s.arguments.push_back(text.substr(start, i - start));
                open = false;
            }
        } else if (c == ' ' && !quoted) {
            if (open) s.arguments.push_back(text.substr(start, i - start));
            open = true;
            start = i + 1;
        }
    }
    // The test against the end keeps a trailing space from adding an empty argument.
    if (open && start < text.size()) s.arguments.push_back(text.substr(start));
    DeriveProgramNames(s);
    ChooseDocument(s);
}

void ZrSplitCommandLine() { ZrSplitCommandLineText(GetCommandLineA()); }

// Whatever depends on the command line asks for the state here, so it also works before the
// explicit split at start-up. The user name and the program's folder don't need the split and use
// State directly.
static EnvState& SplitState()
{
    EnvState& s = State();
    if (!s.split) ZrSplitCommandLine();
    return s;
}

const char* ZrGetProgramName() { return SplitState().programName.c_str(); }

const char* ZrGetProgramBaseName() { return SplitState().baseName.c_str(); }

const char* ZrGetDocumentName()
{
    EnvState& s = SplitState();
    return s.hasDocument ? s.document.c_str() : nullptr;
}

int ZrHasArgument(const char* text)
{
    if (text == nullptr) return 0;
    // The whole argument must match, case included, and argument 0 is compared too.
    for (const std::string& a : SplitState().arguments)
        if (a == text) return 1;
    return 0;
}

int ZrCountArguments() { return static_cast<int>(SplitState().arguments.size()); }

const char* ZrGetArgument(int index)
{
    EnvState& s = SplitState();
    if (index < 0 || index >= static_cast<int>(s.arguments.size())) return nullptr;
    return s.arguments[index].c_str();
}

// Takes effect only for a folder not yet read: once ZrGetProgramDir has cached its answer, the new
// source is not asked until ZrFreeEnv clears the cache.
void ZrSetModulePathSource(ZrModulePathFn source) { gModulePath = source; }

const char* ZrGetProgramDir()
{
    EnvState& s = State();
    if (!s.programDirRead) {
        // Room for long paths: a program in a folder of 260 characters or more must not lose
        // its folder.
        static char path[32768];
        DWORD n = gModulePath ? gModulePath(path, sizeof path)
                              : GetModuleFileNameA(nullptr, path, sizeof path);
        // A path that was cut is refused whole, because its last backslash might belong to a
        // folder further up. The folder is then empty, and stays so, since the read is marked as
        // done either way.
        if (n > 0 && n < sizeof path) {
            char* slash = strrchr(path, '\\');
            if (slash) *slash = '\0';
            s.programDir = path;
        }
        s.programDirRead = true;
    }
    return s.programDir.c_str();
}

namespace {

// Answers from the cache, or else reads the value from the machine's App Paths key. A missing key
// is not cached, so one created later is found at the next call.
const char* LookUpEnv(const char* name, bool report)
{
    if (name == nullptr) return nullptr;
    EnvState& s = SplitState();
    auto found = s.pathVars.find(name);
    if (found != s.pathVars.end()) return found->second.c_str();
    char path[kRegPathSize];
    mSafeSPrintf(path, kAppPathsKey, s.programName.c_str());
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        if (report) ZR_ERROR("ERROR", "Ostravend: Can't open registry %s!", path);
        return nullptr;
    }
    char value[kRegValueSize];
    // One byte is held back because a registry string may be stored without its ending zero, which
    // is added below. A value too long for the buffer fails to read and counts as empty.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    std::string text;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        value[size] = '\0';
        text = value;
    }
    RegCloseKey(key);
    // Map nodes don't move when others are added, so a pointer handed out here survives later
    // lookups.
    return s.pathVars.emplace(name, text).first->second.c_str();
}

}  // namespace

const char* ZrGetEnv(const char* name) { return LookUpEnv(name, true); }

const char* ZrFindEnv(const char* name) { return LookUpEnv(name, false); }

int ZrGetProcessEnv(const char* name, char* buffer, int size)
{
    if (name == nullptr || buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    DWORD n = GetEnvironmentVariableA(name, buffer, static_cast<DWORD>(size));
    // The system answers the length without the zero when the value fits, and the size needed with
    // the zero when it doesn't. With a buffer of 4, "abc" answers 3 and is kept, while "abcd"
    // answers 5 and is dropped rather than cut. An unset variable and an empty one both answer 0.
    if (n >= static_cast<DWORD>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(n);
}

const char* ZrGetUserName()
{
    EnvState& s = State();
    if (!s.userNameRead) {
        char name[MAX_PATH + 1] = "";
        DWORD size = sizeof name;
        if (GetUserNameA(name, &size)) s.userName = name;
        // Marked even after a failure, so the name then stays empty instead of being asked for
        // again.
        s.userNameRead = true;
    }
    return s.userName.c_str();
}

// The buffer must hold kRegValueSize bytes, as its size is not passed in. It is emptied first and
// again after a failed read, so a caller that ignores the null answer still finds a valid string.
// References such as %PATH% in an expandable string are left unexpanded.
static char* ReadRegString(char* out, int perUser, const char* subkey, const char* valueName)
{
    if (out == nullptr) return nullptr;
    out[0] = '\0';
    if (subkey == nullptr || valueName == nullptr) return nullptr;
    HKEY key = OpenOwnKey(perUser, subkey, KEY_READ);
    if (key == nullptr) return nullptr;
    DWORD size = kRegValueSize - 1;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        out[0] = '\0';
        return nullptr;
    }
    out[size] = '\0';
    return out;
}

char* ZrGetMachineRegString(char* out, const char* subkey, const char* valueName)
{
    return ReadRegString(out, 0, subkey, valueName);
}

char* ZrGetUserRegString(char* out, const char* subkey, const char* valueName)
{
    return ReadRegString(out, 1, subkey, valueName);
}

// Writes the output only on success, so a caller can set its default beforehand.
int ZrGetRegDword(int32_t* out, int perUser, const char* subkey, const char* valueName)
{
    if (out == nullptr || subkey == nullptr || valueName == nullptr) return 0;
    HKEY key = OpenOwnKey(perUser, subkey, KEY_READ);
    if (key == nullptr) return 0;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG rc =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || size != sizeof value) return 0;
    *out = static_cast<int32_t>(value);
    return 1;
}

// Answers the system's error code, so 0 means success here, unlike in the functions around it. An
// existing key is simply opened. The caller owns the key it receives; without a place to put it,
// the key is closed at once.
int ZrCreateRegKey(ZrRegKey* out, int perUser, const char* subkey)
{
    char path[kRegPathSize];
    mSafeSPrintf(path, kOwnKey, subkey ? subkey : "");
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExA(Hive(perUser), path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (out)
        *out = rc == ERROR_SUCCESS ? reinterpret_cast<ZrRegKey>(key) : nullptr;
    else if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    return static_cast<int>(rc);
}

void ZrCloseRegKey(ZrRegKey key)
{
    if (key) RegCloseKey(reinterpret_cast<HKEY>(key));
}

int ZrSetRegDword(int32_t value, int perUser, const char* subkey, const char* valueName)
{
    if (subkey == nullptr || valueName == nullptr) return 0;
    HKEY key = OpenOwnKey(perUser, subkey, KEY_ALL_ACCESS);
    // The key is created only when it can't be opened, so a first write needs no preparation by
    // the caller.
    if (key == nullptr) {
        ZrRegKey created = nullptr;
        if (ZrCreateRegKey(&created, perUser, subkey) != 0) return 0;
        key = reinterpret_cast<HKEY>(created);
    }
    DWORD v = static_cast<DWORD>(value);
    // Rewriting the same data may leave the key's write time alone (Wine does), yet the flags
    // compare write times: the value is written anew so that this write counts as the newest.
    RegDeleteValueA(key, valueName);
    LONG rc =
        RegSetValueExA(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

int ZrGetRegKeyTime(ZrFileTime* out, int perUser, const char* subkey)
{
    if (out == nullptr || subkey == nullptr) return 0;
    HKEY key = OpenOwnKey(perUser, subkey, KEY_READ);
    if (key == nullptr) return 0;
    FILETIME time;
    // The time belongs to the key as a whole, and a write to any of its values moves it. It can
    // stand for a flag's age because each flag has a key of its own.
    LONG rc = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, &time);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return 0;
    out->low = time.dwLowDateTime;
    out->high = time.dwHighDateTime;
    return 1;
}

// Request 0 answers 1 and stores 1 for the user, so the next start shows it too. Any other request
// follows the user's value, then the machine's, then 1. On a first start with nothing stored the
// answer is 1 and a user 0 is written; the next start finds that 0 and answers 0. A machine value
// of 1 written later brings back one more showing, after which the user's key is the newer one
// again.
int ZrGetShowAbout(int request)
{
    char subkey[kRegPathSize];
    FlagKey(subkey, sizeof subkey, "ShowAbout");
    int32_t user = 0, machine = 0;
    int hasUser = ZrGetRegDword(&user, 1, subkey, "Show");
    int hasMachine = ZrGetRegDword(&machine, 0, subkey, "Show");
    int answer = 1;
    if (request != 0) {
        answer = hasUser ? user : hasMachine ? machine : 1;
        if (hasUser && hasMachine && machine != 0 && user == 0) {
            int known = 0;
            int machineNewer = MachineKeyIsNewer(subkey, &known);
            if (known) answer = machineNewer;
        }
    }
    // The user has seen it: not again until a newer machine value asks for it.
    if (answer) ZrSetRegDword(request == 0 ? 1 : 0, 1, subkey, "Show");
    return answer;
}

int ZrGetLazyStart() { return ReadNewestFlag("LazyStart", "Lazy"); }

int ZrGetDebugMode() { return ReadNewestFlag("DebugMode", "Debug"); }

int ZrGetAutoSavePreview() { return ReadNewestFlag("AutoSave", "Preview"); }

void ZrFreeEnv()
{
    EnvState& s = State();
    // The document name stays for the life of the process.
    std::string document = s.document;
    bool hasDocument = s.hasDocument;
    // The reset also clears the split and read marks, so the next query gathers its part afresh.
    // The folders cached by ZrGetShellFolderPath are not part of this state and remain.
    s = EnvState();
    s.document = document;
    s.hasDocument = hasDocument;
}

char* ZrGetShellFolderPath(char* out, ZrWidget owner, int kind)
{
    if (out == nullptr) return nullptr;
    const bool desktop = kind == 2;
    // Each answer is several registry reads through the Wine server, asked at every expansion of
    // a path that names the folder: the user's folders are asked once a process.
    static std::string known[2];
    std::string& cached = known[desktop ? 1 : 0];
    // An empty entry means not yet asked or failed, so a failed query is tried again next time.
    if (!cached.empty()) {
        std::memcpy(out, cached.c_str(), cached.size() + 1);
        return out;
    }
    const int csidl = desktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_PERSONAL;
    // The system call writes up to MAX_PATH bytes, so the caller's buffer must hold that many.
    if (FAILED(SHGetFolderPathA(ToHwnd(owner), csidl, nullptr, SHGFP_TYPE_CURRENT, out)))
        out[0] = '\0';
    cached = out;
    return out;
}
