// Free disk space.
#include "kernel/arch/win32/sysdep/os/diskspace.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/folder.h"

#include "kernel/arch/win32/sysdep/os/report.h"

// Answers how many bytes may still be written on a path's volume, asking GetDiskFreeSpaceExA first
// and counting free clusters when that call is unbound or fails. The entry point is resolved at
// run time into shared globals, so ZrBindDiskFreeSpaceEx has to run before the first way can work;
// before that, and after unbinding, a query takes the older way.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char kFileSource[] = "kernel/arch/win32/sysdep/file";

typedef BOOL(WINAPI* DiskFreeSpaceExFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
HMODULE gKernel32 = nullptr;
DiskFreeSpaceExFn gDiskFreeSpaceEx = nullptr;

}  // namespace

void ZrBindDiskFreeSpaceEx()
{
    if (gKernel32 == nullptr) gKernel32 = LoadLibraryA("kernel32.dll");
    if (gKernel32)
        gDiskFreeSpaceEx = reinterpret_cast<DiskFreeSpaceExFn>(
            reinterpret_cast<void*>(GetProcAddress(gKernel32, "GetDiskFreeSpaceExA")));
}

void ZrUnbindDiskFreeSpaceEx()
{
    // Both pointers are cleared with the library, so no call goes through a stale entry point and
    // a later bind loads it again.
    if (gKernel32) FreeLibrary(gKernel32);
    gKernel32 = nullptr;
    gDiskFreeSpaceEx = nullptr;
}

int ZrCallDiskFreeSpaceEx(const char* folder, uint64_t* freeForCaller, uint64_t* total,
                          uint64_t* totalFree)
{
    if (gDiskFreeSpaceEx == nullptr) return 0;
    ULARGE_INTEGER a {}, b {}, c {};
    BOOL ok = gDiskFreeSpaceEx(folder, &a, &b, &c);
    if (freeForCaller) *freeForCaller = a.QuadPart;
    if (total) *total = b.QuadPart;
    if (totalFree) *totalFree = c.QuadPart;
    return ok;
}

int64_t ZrGetFreeDiskSpace(const char* path)
{
    if (path == nullptr) return -1;
    char folder[MAX_PATH];
    ZrModifyFileName(folder, path, "h");
    uint64_t freeForCaller = 0;
    // The caller's figure honours a disk quota, so it can be smaller than the volume's free space.
    if (ZrCallDiskFreeSpaceEx(folder, &freeForCaller, nullptr, nullptr))
        return static_cast<int64_t>(freeForCaller);
    return ZrGetFreeDiskSpaceOld(path);
}

int64_t ZrGetFreeDiskSpaceOld(const char* path)
{
    if (path == nullptr) return -1;
    if (path[0] == '\\' && path[1] == '\\') {
        char line[MAX_PATH + 64];
        mSafeSPrintfN(line, sizeof line, "Can't get free disk space on UNC path %s\n", path);
        ZrLogLine(kFileSource, 55, line);
        return -1;
    }
    char root[MAX_PATH];
    ZrModifyFileName(root, path, "d");
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return -1;
    // The cast makes the whole product 64-bit: 8 sectors of 512 bytes times 2,000,000 clusters is
    // 8,192,000,000, more than 32 bits hold.
    return static_cast<int64_t>(sectorsPerCluster) * bytesPerSector * freeClusters;
}
