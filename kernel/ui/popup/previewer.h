// The page previewer "Win32Previewer": the pages a printout draws into memory bitmaps when its
// output goes to the screen, shown one at a time on a paper of the page's proportions, with
// Previous and Next and a line giving the page number and the page count.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct PixWindowRec;

void OpenWin32Previewer();
// The pixel window a printout draws its pages into (title unused; page size in any one unit).
PixWindowRec* BeginWin32Preview(const char* title, double pageWidth, double pageHeight);
void EndWin32Preview(PixWindowRec* px);
void ShowPreviewPage();
void PaintPreviewPaper(ZrWidget paper, RectValue area, int last);
void UpdatePreviewPageInfo(ZrWidget popup);
int PreviewNextPage(ZrWidget button);
int PreviewPrevPage(ZrWidget button);
int FreePreviewPages(ZrWidget popup);
void ReopenWin32Previewer(double x, double y, float width, float height);

// The page set's state, for the previewer's tests and callers: pages finished, page shown.
int32_t GetPreviewPageCount();
int32_t GetPreviewPageIndex();
