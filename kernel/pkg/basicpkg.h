// BasicPkgClass, the root of every package class: each slot gets the kernel's default, so a
// package only sets what it does differently. The defaults that need the drawing UI, the control
// panel or printing belong to the class layer above, which registers them here; a slot that no
// layer filled stays empty and its dispatcher skips it.
#pragma once

#include "kernel/pkg/pkg.h"

// What the class layer adds: before runs ahead of the class's creation (the kernel's own pages of
// the control panel), fill sets the class's further slots. Null: nothing.
struct BasicPkgCompletion {
    void (*before)();
    void (*fill)(PkgClass* pkgClass);
};
void SetBasicPkgCompletion(const BasicPkgCompletion& completion);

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
const KernelPkgCommands& GetKernelPkgCommands();

void InitBasicPkgClass();
PkgClass* GetBasicPkgClass();  // null before InitBasicPkgClass
