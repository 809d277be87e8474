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

void InitBasicPkgClass();
PkgClass* GetBasicPkgClass();  // null before InitBasicPkgClass
