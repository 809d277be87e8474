// A spool file opened for viewing: its pages counted from the images' own sizes, each page's
// size read from its frame, and a page played into a rectangle of a pixel window. The file is
// only read; a file that is not whole metafile images end to end is refused as damaged, and a
// page whose records do not hold together is refused when it is first read.
#pragma once

#include "kernel/basic/geom.h"

struct PixWindowRec;
struct ZrSpoolView;

enum ZrSpoolViewState {
    kSpoolViewOpen = 0,
    kSpoolViewMissing = 1,  // no file, or it cannot be opened
    kSpoolViewDamaged = 2,  // not whole metafile images, or a page that cannot be read
    kSpoolViewEmpty = 3,    // a sound file without pages
};

// Never null; the state says whether the pages can be shown.
ZrSpoolView* ZrOpenSpoolView(const char* fileName);
void ZrCloseSpoolView(ZrSpoolView* view);
ZrSpoolViewState ZrGetSpoolViewState(const ZrSpoolView* view);
int ZrSpoolViewPageCount(const ZrSpoolView* view);
// The page's frame in metres; 0 (and the view damaged) when the page cannot be read.
int ZrSpoolViewPageSize(ZrSpoolView* view, int page, double* width, double* height);
// The page stretched over the rectangle; 0 when it cannot be read or played.
int ZrPlaySpoolViewPage(ZrSpoolView* view, int page, PixWindowRec* px, const RectValue& rect);
