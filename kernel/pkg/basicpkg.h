// BasicPkgClass, the root of every package class: each slot gets the kernel's default, so a
// package only sets what it does differently. Defaults that need the drawing UI, the control
// panel, printing or the class layer are not set yet; their dispatchers skip an empty slot.
#pragma once

#include "kernel/pkg/pkg.h"

void InitBasicPkgClass();
PkgClass* GetBasicPkgClass();  // null before InitBasicPkgClass
