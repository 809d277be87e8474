// The package base class's defaults that need the kernel's middle: the kernel's pages of the
// control panel, the main window title, the offered languages, the user's file locations and the
// drawing commands of the File menu (registered with the package layer, SetKernelPkgCommands).
#pragma once

#include <cstdint>

#include "kernel/pkg/basicpkg.h"

// Makes the package base class, made later or again, carry these defaults; call before
// InitBasicPkgClass.
void RegisterKernelPkgDefaults();

// The main window title: the text of ("ZR", "MainTitle") and the drawing-file version.
char* FormatMainTitle(char* buffer, int32_t size);
