// Free disk space, through GetDiskFreeSpaceEx where the system has it.
#pragma once

#include <cstdint>

int64_t ZrGetFreeDiskSpace(const char* path);
int64_t ZrGetFreeDiskSpaceOld(const char* path);
void ZrBindDiskFreeSpaceEx();
void ZrUnbindDiskFreeSpaceEx();
int ZrCallDiskFreeSpaceEx(const char* folder, uint64_t* freeForCaller, uint64_t* total,
                          uint64_t* totalFree);
