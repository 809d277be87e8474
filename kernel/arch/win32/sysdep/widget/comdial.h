// The platform's common dialogs: choosing a file to open (with an optional preview panel made by
// the caller) or to save, a folder and a colour
// (the user's documents and desktop folders are in os/env.h).
// Each answers null (the colour dialog its argument) when cancelled; during an automatic test
// the file dialogs answer null at once and the colour dialog a random colour.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

struct strpseq;

// Size of the path buffers the dialogs fill.
constexpr int kComDialPathSize = 260;

struct FileDialogHook {
    void (*attach)(FileDialogHook* hook, ZrWidget childDialog);
    void (*select)(FileDialogHook* hook, const char* path);
    void* data;
};

// The platform's filter text: each description and pattern ended by a zero byte, then one more.
std::string ZrFilterString(const strpseq* filters);

char* ZrChooseOpenFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* initialFolder, FileDialogHook* hook);
char* ZrChooseSaveFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* defaultExtension, const char* initialFolder);
char* ZrChooseWritableSaveFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                               const char* defaultExtension, const char* initialFolder, int warn);
char* ZrChooseFolder(char* path, ZrWidget owner, const char* title, const char* initialFolder);
rgb ZrChooseColor(ZrWidget owner, rgb colour);
// The custom colours the colour dialog keeps for the run (16).
const uint32_t* ZrGetCustomColors();
FileDialogHook* ZrNewFileDialogHook();
void ZrCallFileDialogAttach(FileDialogHook* hook, ZrWidget childDialog);
void ZrCallFileDialogSelect(FileDialogHook* hook, const char* path);
