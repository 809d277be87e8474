// The mapping of a device while the drawing is redirected to it: the kernel measures redirected
// output in 1440 logical units per inch whatever the device's own resolution, so a printer,
// metafile or bitmap is set to that mapping for the time of the output and given back its own
// afterwards. Also whether the output fills cleared areas with white (a printout's background)
// and the nesting of outputs.
#pragma once

#include "kernel/arch/win32/sysdep/draw/pixwin.h"

struct ZrDeviceMapping {
    int32_t saved;  // 0: nothing to restore
    int32_t mode;
    int32_t windowExt[2];
    int32_t viewportExt[2];
    int32_t windowOrg[2];
    int32_t viewportOrg[2];
};

// 0 (and nothing changed) for a pixel window without a device context.
int ZrSaveDeviceMapping(PixWindowRec* px, ZrDeviceMapping* saved);
void ZrRestoreDeviceMapping(PixWindowRec* px, const ZrDeviceMapping* saved);

// While set, areas cleared on a pixel window without a background of its own are filled white.
void SetOutputFillBg(int flag);
int GetOutputFillBg();
// Counted: the outermost EndOutput gives every pixel window its own background again.
void BeginOutput(PixWindowRec* px);
void EndOutput();
int GetOutputNesting();
