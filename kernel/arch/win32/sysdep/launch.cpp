// Starting programs and documents, free disk space, temporary files, folder listing and UUIDs.
// Failures that need no dialog go to the error log as one line.
#include "kernel/arch/win32/sysdep/launch.h"

#include "kernel/arch/win32/sysdep/win32.h"

#include <rpc.h>
#include <shellapi.h>

#include <cstring>
#include <direct.h>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

namespace {

const char kExecSource[] = "kernel/arch/win32/sysdep/exec";
const char kFileSource[] = "kernel/arch/win32/sysdep/file";
const char kDirSource[] = "kernel/arch/win32/sysdep/dir";
const char kUuidSource[] = "kernel/arch/win32/sysdep/uuid";

typedef BOOL(WINAPI* DiskFreeSpaceExFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
HMODULE gKernel32 = nullptr;
DiskFreeSpaceExFn gDiskFreeSpaceEx = nullptr;

const char* (*gUserDataDirFn)() = nullptr;

void LogLine(const char* source, int line, const char* text) {
    FILE* log = OpenErrorLog(source, line);
    if (log == nullptr) return;
    ErrorLogPrintf(log, "%s", text);
    FClose(log);
}

void SetDirEntry(ZrDirRecord* record, const WIN32_FIND_DATAA& data) {
    delete[] record->name;
    size_t n = strlen(data.cFileName);
    record->name = new char[n + 1];
    memcpy(record->name, data.cFileName, n + 1);
    record->flags &= ~ZrDirIsFolder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) record->flags |= ZrDirIsFolder;
}

}  // namespace

// ---- Programs and windows ----

int ZrWinExec(const char* commandLine, int maximised) {
    if (commandLine == nullptr) {
        ZR_NIL_PTR("ZrWinExec");
        return 0;
    }
    return WinExec(commandLine, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL) >= 32;
}

int ZrShellOpen(const char* file, int* code) {
    if (file == nullptr) {
        ZR_NIL_PTR("ZrShellOpen");
        return 0;
    }
    char folder[1024] = "";
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n >= sizeof folder) folder[0] = '\0';
    INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", file, nullptr, folder[0] ? folder : nullptr, SW_SHOWNORMAL));
    if (code) *code = static_cast<int>(result);
    return result > 32;
}

const char* ZrShellExecuteErrorText(int code) {
    switch (code) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file. ";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .exe file is invalid (non-Win32\xae .exe or error in .exe image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given file name extension. This "
               "error will also be returned if you attempt to print a file that is not "
               "printable.";
    case 32: return "The specified dynamic-link library was not found. ";
    default: return "N/A";
    }
}

void ZrReportShellExecuteError(const char* text, int code) {
    FILE* log = OpenErrorLog(kExecSource, 287);
    if (log == nullptr) return;
    ErrorLogPrintf(log, "%s. ShellExecute return value: code %d, %s\n", text ? text : "", code,
                   ZrShellExecuteErrorText(code));
    FClose(log);
}

void ZrShowMaximized(ZrWidget window) {
    if (window == nullptr) {
        ZR_NIL_PTR("ZrShowMaximized");
        return;
    }
    ShowWindow(ToHwnd(window), SW_SHOWMAXIMIZED);
}

int ZrIsMaximized(ZrWidget window) {
    if (window == nullptr) {
        ZR_NIL_PTR("ZrIsMaximized");
        return 0;
    }
    return IsZoomed(ToHwnd(window)) != 0;
}

int ZrIsMinimized(ZrWidget window) {
    if (window == nullptr) {
        ZR_NIL_PTR("ZrIsMinimized");
        return 0;
    }
    return IsIconic(ToHwnd(window)) != 0;
}

void ZrRaiseException(uint32_t code) { RaiseException(code, 0, 0, nullptr); }

// ---- Disk space ----

void ZrBindDiskFreeSpaceEx() {
    if (gKernel32 == nullptr) gKernel32 = LoadLibraryA("kernel32.dll");
    if (gKernel32)
        gDiskFreeSpaceEx = reinterpret_cast<DiskFreeSpaceExFn>(
            reinterpret_cast<void*>(GetProcAddress(gKernel32, "GetDiskFreeSpaceExA")));
}

void ZrUnbindDiskFreeSpaceEx() {
    if (gKernel32) FreeLibrary(gKernel32);
    gKernel32 = nullptr;
    gDiskFreeSpaceEx = nullptr;
}

int ZrCallDiskFreeSpaceEx(const char* folder, uint64_t* freeForCaller, uint64_t* total,
                          uint64_t* totalFree) {
    if (gDiskFreeSpaceEx == nullptr) return 0;
    ULARGE_INTEGER a{}, b{}, c{};
    BOOL ok = gDiskFreeSpaceEx(folder, &a, &b, &c);
    if (freeForCaller) *freeForCaller = a.QuadPart;
    if (total) *total = b.QuadPart;
    if (totalFree) *totalFree = c.QuadPart;
    return ok;
}

int64_t ZrGetFreeDiskSpace(const char* path) {
    if (path == nullptr) return -1;
    char folder[kPathBufSize];
    ModifyFileName(folder, path, "h");
    uint64_t freeForCaller = 0;
    if (ZrCallDiskFreeSpaceEx(folder, &freeForCaller, nullptr, nullptr))
        return static_cast<int64_t>(freeForCaller);
    return ZrGetFreeDiskSpaceOld(path);
}

int64_t ZrGetFreeDiskSpaceOld(const char* path) {
    if (path == nullptr) return -1;
    if (path[0] == '\\' && path[1] == '\\') {
        char line[kPathBufSize + 64];
        mSafeSPrintfN(line, sizeof line, "Can't get free disk space on UNC path %s\n", path);
        LogLine(kFileSource, 55, line);
        return -1;
    }
    char root[kPathBufSize];
    ModifyFileName(root, path, "d");
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return -1;
    return static_cast<int64_t>(sectorsPerCluster) * bytesPerSector * freeClusters;
}

// ---- Temporary files ----

void ZrSetUserDataDirFunction(const char* (*userDataDir)()) { gUserDataDirFn = userDataDir; }

char* ZrMakeTempFile(char* buffer) {
    if (buffer == nullptr) return nullptr;
    char folder[kPathBufSize] = "";
    DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) folder[0] = '\0';
    if (folder[0] == '\0' || (ZrIsDirectory(folder) != 1 && !ZrMakeDir(folder))) {
        char fallback[kPathBufSize];
        const char* userData = gUserDataDirFn ? gUserDataDirFn() : "";
        mSafeSPrintfN(fallback, sizeof fallback, "%s/temp/", userData ? userData : "");
        mSafeStrCpyN(folder, sizeof folder, MakeAbsolutePath(fallback));
        size_t len = strlen(folder);
        if (len == 0 || (folder[len - 1] != '\\' && folder[len - 1] != '/'))
            mSafeStrCatN(folder, sizeof folder, "\\");
    }
    if (GetTempFileNameA(folder, TEMP_FILE_PREFIX, 0, buffer) == 0) {
        buffer[0] = '\0';
        return nullptr;
    }
    return buffer;
}

char* ZrTempFileName(char* buffer) {
    if (ZrMakeTempFile(buffer) == nullptr) return nullptr;
    DeleteFileA(buffer);
    return buffer;
}

int ZrFileExistsQuiet(const char* path) {
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    int exists = FileExists(path);
    SetErrorMode(previous);
    return exists;
}

int ZrReplaceFile(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return 0;
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// ---- Folders ----

ZrDirRecord* ZrOpenDir(const char* folder) {
    if (folder == nullptr) return nullptr;
    char pattern[kPathBufSize];
    mSafeSPrintfAt(kDirSource, 33, pattern, sizeof pattern, "%s/*", folder);
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(MakeAbsolutePath(pattern), &data);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    ZrDirRecord* record = new ZrDirRecord{handle, nullptr, ZrDirFirstPending};
    SetDirEntry(record, data);
    return record;
}

int ZrReadDir(ZrDirRecord* record) {
    if (record == nullptr) return 0;
    if (record->flags & ZrDirFirstPending) {
        record->flags &= ~ZrDirFirstPending;
        return 1;
    }
    WIN32_FIND_DATAA data;
    while (FindNextFileA(static_cast<HANDLE>(record->handle), &data)) {
        if (data.dwFileAttributes == FILE_ATTRIBUTE_HIDDEN) continue;
        SetDirEntry(record, data);
        return 1;
    }
    return 0;
}

void ZrCloseDir(ZrDirRecord* record) {
    if (record == nullptr) return;
    FindClose(static_cast<HANDLE>(record->handle));
    delete[] record->name;
    delete record;
}

int ZrIsDirectory(const char* path) {
    if (path == nullptr) return -1;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int ZrMakeDir(const char* path) { return path && CreateDirectoryA(path, nullptr) ? 1 : 0; }

int ZrCurrentDrive() { return 'A' + _getdrive() - 1; }

// ---- UUIDs ----

ZrUuid* ZrNewUuid(int* localOnly) {
    UUID id;
    RPC_STATUS status = UuidCreate(&id);
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) {
        LogLine(kUuidSource, 53, "UuidCreate failed\n");
        return nullptr;
    }
    if (localOnly) *localOnly = status == RPC_S_UUID_LOCAL_ONLY;
    ZrUuid* uuid = new ZrUuid{};
    memcpy(uuid, &id, sizeof *uuid);
    return uuid;
}

ZrUuid* ZrUuidFromString(const char* text) {
    UUID id;
    if (text == nullptr ||
        UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)), &id) != RPC_S_OK) {
        LogLine(kUuidSource, 107, "UuidFromString failed\n");
        return nullptr;
    }
    ZrUuid* uuid = new ZrUuid{};
    memcpy(uuid, &id, sizeof *uuid);
    return uuid;
}

char* ZrUuidToString(const ZrUuid* uuid) {
    RPC_CSTR text = nullptr;
    UUID id;
    if (uuid) memcpy(&id, uuid, sizeof id);
    if (uuid == nullptr || UuidToStringA(&id, &text) != RPC_S_OK) {
        LogLine(kUuidSource, 146, "UuidToString failed\n");
        return nullptr;
    }
    size_t n = strlen(reinterpret_cast<char*>(text));
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    RpcStringFreeA(&text);
    return copy;
}

ZrUuid* ZrMakeUuid(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    ZrUuid* uuid = new ZrUuid{};
    uint32_t words[4] = {w0, w1, w2, w3};
    static_assert(sizeof(ZrUuid) == sizeof words, "a UUID is four 32-bit words");
    memcpy(uuid, words, sizeof words);
    return uuid;
}

ZrUuid* ZrCopyUuid(const ZrUuid* uuid) { return uuid ? new ZrUuid(*uuid) : nullptr; }
