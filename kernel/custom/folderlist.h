// Listing a folder's files, optionally with its subfolders, and counting its drawing files.
#pragma once

#include <cstdint>

struct strseq;

int32_t IsListableName(const char* name);
void ListFolderFiles(strseq* paths, const char* folder, int32_t recursive);
int32_t CountDrawingFiles(const char* folder, int32_t recursive);
