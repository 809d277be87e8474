// Temporary files.
#include "kernel/arch/win32/sysdep/os/tempfile.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <io.h>

#include "kernel/arch/win32/sysdep/os/folder.h"

#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char* (*gUserDataDirFn)() = nullptr;

}  // namespace

void ZrSetUserDataDirFunction(const char* (*userDataDir)()) { gUserDataDirFn = userDataDir; }

char* ZrMakeTempFile(char* buffer)
{
    if (buffer == nullptr) return nullptr;
    char folder[MAX_PATH] = "";
    DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) folder[0] = '\0';
    if (folder[0] == '\0' || (ZrIsDirectory(folder) != 1 && !ZrMakeDir(folder))) {
        char fallback[MAX_PATH];
        const char* userData = gUserDataDirFn ? gUserDataDirFn() : "";
        mSafeSPrintfN(fallback, sizeof fallback, "%s/temp/", userData ? userData : "");
        mSafeStrCpyN(folder, sizeof folder, ZrNormalisePath(fallback));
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

char* ZrTempFileName(char* buffer)
{
    // A made and deleted file would free its name for the next process that asks, so the name
    // carries this process's id and a counter (buffers hold MAX_PATH characters).
    if (ZrMakeTempFile(buffer) == nullptr) return nullptr;
    DeleteFileA(buffer);
    const char* slash = strrchr(buffer, '\\');
    if (const char* other = strrchr(buffer, '/'); other && (!slash || other > slash)) slash = other;
    const size_t folder = slash ? static_cast<size_t>(slash - buffer) + 1 : 0;
    static LONG counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[48];
        mSafeSPrintfN(name, sizeof name, "%s%lx-%lx.tmp", TEMP_FILE_PREFIX,
                      static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(InterlockedIncrement(&counter)));
        if (folder + strlen(name) >= MAX_PATH) break;
        strcpy(buffer + folder, name);
        if (GetFileAttributesA(buffer) == INVALID_FILE_ATTRIBUTES) return buffer;
    }
    buffer[0] = '\0';
    return nullptr;
}

int ZrFileExistsQuiet(const char* path)
{
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    int exists = path && _access(ZrNormalisePath(path), 0) == 0;
    SetErrorMode(previous);
    return exists;
}

namespace {
// A file just written, or the one it replaces, is often opened for a moment by another program (a
// virus scanner, an indexer, a folder kept in sync): the move waits that moment out, and only a
// hold of some seconds refuses the save.
constexpr int kMoveAttempts = 60;  // 50 ms apart: a hold of 3 s
constexpr DWORD kMoveRetryMs = 50;

// Windows refuses to replace a write-protected file and Wine does not: both refuse here.
bool ReplaceAllowed(const char* to)
{
    const DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

int MoveOver(const char* from, const char* to, DWORD flags)
{
    const DWORD attributes = GetFileAttributesA(to);
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, flags | MOVEFILE_REPLACE_EXISTING)) return 1;
        error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && !folder);
        if (!held || attempt >= kMoveAttempts) break;
        // A target made write-protected meanwhile is not waited for.
        if (!ReplaceAllowed(to)) return 0;
        Sleep(kMoveRetryMs);
    }
    // A target another program holds open is refused as access denied too: it is in use when it
    // cannot be opened for deletion beside the holder, and the caller says so.
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && !folder) {
        HANDLE probe =
            CreateFileA(to, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_SHARING_VIOLATION) error = ERROR_SHARING_VIOLATION;
        } else {
            CloseHandle(probe);
        }
    }
    SetLastError(error);
    return 0;
}
}  // namespace

int ZrReplaceFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) return 0;
    if (!ReplaceAllowed(to)) return 0;
    // The new file's bytes reach the disk before it takes the old one's name: a power cut after
    // the move finds the whole file, not an empty one under the old name.
    HANDLE file = CreateFileA(from, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(file);
        CloseHandle(file);
    }
    return MoveOver(from, to, MOVEFILE_WRITE_THROUGH);
}

int ZrReplaceCopyFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr || !ReplaceAllowed(to)) return 0;
    return MoveOver(from, to, 0);
}

int ZrIsFileInUse(const char* path)
{
    if (path == nullptr) return 0;
    HANDLE file = CreateFileA(ZrNormalisePath(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 0;
}

void ZrPause(int32_t milliseconds)
{
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}
