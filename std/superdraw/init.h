// The superdraw package StdCommonSuperDraw: precise 2D drawing, a child of the standard package.
// Its creator makes the package once; its registry names every superdraw class with the function
// that defines it on first lookup (a class not linked yet is left out quietly, its name falling
// back to the standard package); its page holds the drawing steps new shapes take and one entry
// per tool.
#pragma once

#include <cstdint>

#include "kernel/core/lazy.h"

struct PkgObject;

// Creates the package once (and the standard package first when it is missing).
void InitStdCommonSuperDraw();

// One row of the class registry: the name, its initialiser (null while no issue has linked it)
// and the issue that links it.
struct SpdClassRow {
    const char* name;
    LazyClassInitFn init;
    const char* issue;
};
const SpdClassRow* GetSpdClassRows(int32_t* count);
// The class exists in this program: its row has an initialiser.
int32_t IsSpdClassLinked(const char* name);

// The page's drawing steps, as the fields' accept callbacks take them.
void LineStepChanged(void* ignored, const double* metres);
void AngleStepChanged(void* ignored, const int32_t* degrees);
// The lock listener: the page is built again.
void SpdLockChanged(int32_t locked);

// The random test's step on the page: new drawing steps as a user types them, and the Defaults
// press when its dialog is registered.
void SpdRandomTestStep();
