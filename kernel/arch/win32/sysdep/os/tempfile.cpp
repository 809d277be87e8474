// Temporary files.
#include "kernel/arch/win32/sysdep/os/tempfile.h"

#include "kernel/arch/win32/sysdep/win32.h"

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
    if (ZrMakeTempFile(buffer) == nullptr) return nullptr;
    DeleteFileA(buffer);
    return buffer;
}

int ZrFileExistsQuiet(const char* path)
{
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    int exists = path && _access(ZrNormalisePath(path), 0) == 0;
    SetErrorMode(previous);
    return exists;
}

int ZrReplaceFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) return 0;
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
