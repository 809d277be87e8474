// Folder listing, folder tests and making folders.
#pragma once

#include <cstdint>

// Folder listing.
struct ZrDirRecord {
    void* handle;  // the platform's find handle
    char* name;    // current entry, owned
    int flags;     // ZrDirIsFolder, ZrDirFirstPending
};
enum {
    ZrDirIsFolder = 1,
    ZrDirFirstPending = 2
};
ZrDirRecord* ZrOpenDir(const char* folder);
int ZrReadDir(ZrDirRecord* record);
void ZrCloseDir(ZrDirRecord* record);
int ZrIsDirectory(const char* path);  // 1 folder, 0 other file, -1 nothing
int ZrMakeDir(const char* path);
int ZrCurrentDrive();  // letter of the current drive
// 1 when the system takes the name as a device in every folder, whatever its extension ("con",
// "NUL.txt", "com1 "): a file or folder of that name opens the device.
int ZrIsDeviceName(const char* name);

// What tells one version of a file from the next: its last write (100 ns units), its size and
// the file's identity on its volume (a file renamed over it is another file).
struct ZrFileStamp {
    int64_t writeTime = 0;
    int64_t size = 0;
    uint64_t identity = 0;
    bool operator==(const ZrFileStamp& o) const = default;
};
// 1 with the stamp of an existing file, 0 when there is none.
int ZrGetFileStamp(const char* path, ZrFileStamp* out);

// Paths are formed by the kernel's file module (kernel/basic/file), which registers its
// normaliser and its file-name modifier here; without them a path passes as it is.
struct ZrPathFunctions {
    char* (*normalise)(const char* path);
    char* (*modify)(char* out, const char* path, const char* modifiers);  // out holds 260 bytes
};
void ZrSetPathFunctions(const ZrPathFunctions& functions);
const char* ZrNormalisePath(const char* path);
char* ZrModifyFileName(char* out, const char* path, const char* modifiers);
