// Whether the user interface is being rebuilt in place: the rebuild (kernel/core/ui/reload)
// registers its depth here, and the platform's exit functions, the quit and the slider's painting
// ask it so that the tables and the main loop survive the replaced main window.
#pragma once

#include <cstdint>

// The rebuild's depth; null: no rebuild is ever running.
void ZrSetUIReloadingSource(int32_t (*depth)());
// Above 0 while a rebuild runs.
int32_t IsUIReloading();
