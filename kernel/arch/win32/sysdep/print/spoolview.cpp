// Viewing a spool file: the page last read is kept, so repainting a page reads nothing again.
#include "kernel/arch/win32/sysdep/print/spoolview.h"

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/basic/error.h"

// Opens a spool file, settles whether its pages can be shown, and then gives page sizes and
// playback from the view. Both of those go through ReadPage, which keeps one page in the view and
// goes back to the file only when another number is asked for. After opening, only a failed page
// read changes the state, from open to damaged.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/print/spoolview");

struct ZrSpoolView {
    EmfSpoolFile* spool = nullptr;
    ZrSpoolViewState state = kSpoolViewMissing;
    EmfSpoolPage* page = nullptr;  // the page last read
};

namespace {

// The view owns the answered page, which is valid only until a call for another page or
// ZrCloseSpoolView deletes it. Numbers start at 0: with 3 pages, 2 is the last and 3 gives null.
EmfSpoolPage* ReadPage(ZrSpoolView* view, int page)
{
    if (!view || view->state != kSpoolViewOpen || page < 0 || page >= SpoolFileCount(view->spool))
        return nullptr;
    if (view->page && view->page->page == page) return view->page;
    DeleteSpoolPage(view->page);
    view->page = SpoolFileGet(nullptr, view->spool, page);
    if (!view->page) {
        zprintf("spool view: page %d cannot be read\n", page);
        // One unreadable page shuts the whole view: later reads answer null and
        // ZrSpoolViewPageCount gives 0.
        view->state = kSpoolViewDamaged;
    }
    return view->page;
}

}  // namespace

ZrSpoolView* ZrOpenSpoolView(const char* fileName)
{
    auto* view = new ZrSpoolView;
    view->spool = NewSpoolFile();
    // The state is still kSpoolViewMissing here, and the caller has a view to close even so.
    if (!fileName || !SpoolFileOpen(view->spool, fileName, "rb")) return view;
    if (!SpoolFileReindex(view->spool))
        view->state = kSpoolViewDamaged;
    else
        view->state = SpoolFileCount(view->spool) > 0 ? kSpoolViewOpen : kSpoolViewEmpty;
    return view;
}

void ZrCloseSpoolView(ZrSpoolView* view)
{
    if (!view) return;
    DeleteSpoolPage(view->page);
    DeleteSpoolFile(view->spool);
    delete view;
}

ZrSpoolViewState ZrGetSpoolViewState(const ZrSpoolView* view)
{
    return view ? view->state : kSpoolViewMissing;
}

int ZrSpoolViewPageCount(const ZrSpoolView* view)
{
    return view && view->state == kSpoolViewOpen ? SpoolFileCount(view->spool) : 0;
}

int ZrSpoolViewPageSize(ZrSpoolView* view, int page, double* width, double* height)
{
    EmfSpoolPage* read = ReadPage(view, page);
    RectValue frame {};
    if (!read || !ZrGetEnhMetaFileFrame(read->metafile, &frame)) return 0;
    if (width) *width = frame.width;
    if (height) *height = frame.height;
    return 1;
}

int ZrPlaySpoolViewPage(ZrSpoolView* view, int page, PixWindowRec* px, const RectValue& rect)
{
    EmfSpoolPage* read = ReadPage(view, page);
    return read ? PlaySpoolPage(read, px, &rect) : 0;
}
