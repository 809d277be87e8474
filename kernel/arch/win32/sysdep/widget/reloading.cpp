// The user-interface rebuild's depth, as the platform asks it.
#include "kernel/arch/win32/sysdep/widget/reloading.h"

namespace {
int32_t (*gDepth)() = nullptr;
}  // namespace

void ZrSetUIReloadingSource(int32_t (*depth)()) { gDepth = depth; }

int32_t IsUIReloading() { return gDepth ? gDepth() : 0; }
