// Folder listing and folder tests.
#include "kernel/arch/win32/sysdep/os/folder.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <direct.h>
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"

// Lists folders through the platform's find calls and answers questions about paths, files and
// device names. Opening a folder already fetches its first entry; ZrReadDir hands that one out
// before it asks for more, and ZrCloseDir releases the find handle and the record together. The
// forming of paths is left to functions registered in a shared table.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char kDirSource[] = "kernel/arch/win32/sysdep/dir";

void SetDirEntry(ZrDirRecord* record, const WIN32_FIND_DATAA& data)
{
    // The old name is freed here, so a caller that needs it past the next read must copy it.
    delete[] record->name;
    size_t n = strlen(data.cFileName);
    record->name = new char[n + 1];
    memcpy(record->name, data.cFileName, n + 1);
    record->flags &= ~ZrDirIsFolder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) record->flags |= ZrDirIsFolder;
}

ZrPathFunctions gPath {};

}  // namespace

int ZrIsDeviceName(const char* name)
{
    if (!name) return 0;
    // Only the part before the first dot counts: "com1 .txt" gives "com1 ", loses the space and is
    // compared as "COM1".
    std::string stem(name, strcspn(name, "."));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = char(toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices)
        if (stem == d) return 1;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

ZrDirRecord* ZrOpenDir(const char* folder)
{
    if (folder == nullptr) return nullptr;
    char pattern[MAX_PATH];
    mSafeSPrintfAt(kDirSource, 33, pattern, sizeof pattern, "%s/*", folder);
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(ZrNormalisePath(pattern), &data);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // The null name lets SetDirEntry free the old name without a special case for the first entry.
    ZrDirRecord* record = new ZrDirRecord {handle, nullptr, ZrDirFirstPending};
    SetDirEntry(record, data);
    return record;
}

// Entries come unsorted, and "." and ".." are among them, so a caller that descends must pass over
// those two.
int ZrReadDir(ZrDirRecord* record)
{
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

void ZrCloseDir(ZrDirRecord* record)
{
    if (record == nullptr) return;
    FindClose(static_cast<HANDLE>(record->handle));
    delete[] record->name;
    delete record;
}

int ZrIsDirectory(const char* path)
{
    if (path == nullptr) return -1;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int ZrMakeDir(const char* path) { return path && CreateDirectoryA(path, nullptr) ? 1 : 0; }

// _getdrive counts from 1 for A, so 3 gives 'C'.
int ZrCurrentDrive() { return 'A' + _getdrive() - 1; }

int ZrGetFileStamp(const char* path, ZrFileStamp* out)
{
    *out = ZrFileStamp {};
    if (!path) return 0;
    // Asking for attributes only, and sharing everything, lets a file be stamped while another
    // program has it open.
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info {};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    // The handle is closed by now, so each way out leaves nothing open, and a folder answers 0
    // with a zeroed stamp.
    if (!ok || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    out->writeTime = int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
    out->size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // File indexes are unique only within a volume, so the volume's serial number is mixed into
    // the top bits.
    out->identity = ((uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow) ^
                    (uint64_t(info.dwVolumeSerialNumber) << 48);
    return 1;
}

void ZrSetPathFunctions(const ZrPathFunctions& functions) { gPath = functions; }

const char* ZrNormalisePath(const char* path)
{
    return gPath.normalise ? gPath.normalise(path) : path;
}

char* ZrModifyFileName(char* out, const char* path, const char* modifiers)
{
    if (gPath.modify) return gPath.modify(out, path, modifiers);
    if (out) std::snprintf(out, MAX_PATH, "%s", path ? path : "");
    return out;
}
