// The package base class's defaults that need the class layer's neighbours: the kernel's pages
// of the control panel, the main window title, the offered languages, the user's file locations
// and the drawing commands of the File menu.
#pragma once

#include <cstdint>

// The File menu's commands as the package slots run them; each module that owns one registers
// it (non-null fields replace the registered ones). A slot whose command is not registered does
// nothing and answers 0.
struct KernelPkgCommands {
    intptr_t (*open)();
    intptr_t (*save)();
    intptr_t (*saveAs)();
    intptr_t (*newDrawing)();
    intptr_t (*createArchive)();
    // 1 and the chosen folder in the buffer (260 bytes) when one was chosen.
    intptr_t (*chooseUnpackFolder)(char* folder);
    // The package part of the status bar.
    void (*setPackageStatusText)(const char* text);
};
void SetKernelPkgCommands(const KernelPkgCommands& commands);
void ClearKernelPkgCommands();

// Makes the package base class, made later or again, carry these defaults; call before
// InitBasicPkgClass.
void RegisterKernelPkgDefaults();

// The main window title: the text of ("ZR", "MainTitle") and the drawing-file version.
char* FormatMainTitle(char* buffer, int32_t size);
