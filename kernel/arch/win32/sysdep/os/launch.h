// Small system services with their own failure texts: starting programs and documents, free
// disk space, unique temporary files, folder listing and UUIDs. No Windows header here.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/sysdep.h"

// Programs and windows.
int ZrWinExec(const char* commandLine, int maximised);
int ZrShellOpen(const char* file, int* code);
const char* ZrShellExecuteErrorText(int code);
void ZrReportShellExecuteError(const char* text, int code);
void ZrShowMaximized(ZrWidget window);
int ZrIsMaximized(ZrWidget window);
int ZrIsMinimized(ZrWidget window);
void ZrRaiseException(uint32_t code);

// Disk space.
int64_t ZrGetFreeDiskSpace(const char* path);
int64_t ZrGetFreeDiskSpaceOld(const char* path);
void ZrBindDiskFreeSpaceEx();
void ZrUnbindDiskFreeSpaceEx();
int ZrCallDiskFreeSpaceEx(const char* folder, uint64_t* freeForCaller, uint64_t* total,
                          uint64_t* totalFree);

// Temporary files (buffers of at least 260 characters). When the system's temporary folder is
// unusable, the names go to <user data folder>/temp/; the folder module registers its answer.
void ZrSetUserDataDirFunction(const char* (*userDataDir)());
char* ZrMakeTempFile(char* buffer);
char* ZrTempFileName(char* buffer);
int ZrFileExistsQuiet(const char* path);
// Moves from over to in one step, replacing an existing to: the old file stays when it fails.
int ZrReplaceFile(const char* from, const char* to);

// Folder listing.
struct ZrDirRecord {
  void* handle;  // the platform's find handle
  char* name;  // current entry, owned
  int flags;  // ZrDirIsFolder, ZrDirFirstPending
};
enum { ZrDirIsFolder = 1, ZrDirFirstPending = 2 };
ZrDirRecord* ZrOpenDir(const char* folder);
int ZrReadDir(ZrDirRecord* record);
void ZrCloseDir(ZrDirRecord* record);
int ZrIsDirectory(const char* path);  // 1 folder, 0 other file, -1 nothing
int ZrMakeDir(const char* path);
int ZrCurrentDrive();  // letter of the current drive

// UUIDs: the platform GUID layout.
struct ZrUuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
ZrUuid* ZrNewUuid(int* localOnly);
ZrUuid* ZrUuidFromString(const char* text);
char* ZrUuidToString(const ZrUuid* uuid);  // owned copy (delete[]) or null
ZrUuid* ZrMakeUuid(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
ZrUuid* ZrCopyUuid(const ZrUuid* uuid);
