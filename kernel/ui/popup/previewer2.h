// The metafile previewer "Win32Previewer2": the pages of the print spool shown one at a time,
// each on a paper of its own proportions fitted to the screen, with Previous and Next and a line
// counting the spool's pages. It shows the current spool document while one is open, else the
// spool file metaprint.emf of the per-user data folder; a file that is not whole metafile pages
// is named damaged in the page line and nothing of it is shown.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

void OpenWin32Previewer2();
void PaintMetafilePaper(ZrWidget paper, RectValue area, int last);
void UpdateMetafilePageInfo(ZrWidget popup);
int MetafileNextPage(ZrWidget button);
int MetafilePrevPage(ZrWidget button);
// Sizes the paper to the shown page's proportions within the monitor's work area, then places
// the buttons and the paper in the window.
void FitWin32Previewer2();
void ReopenWin32Previewer2(double x, double y, float width, float height);

// The file the previewer reads, and what it found there: pages counted, page shown.
const char* MetafileSpoolFile();
int32_t GetMetafilePageCount();
int32_t GetMetafilePageIndex();
