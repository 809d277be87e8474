// The preview's model: where the stacked pages of the document lie at the current zoom, the grid
// of pages the canvas shows, changes of the view tried before they are taken, and the cache of
// pages read back from the spool.
#include <algorithm>
#include <cstdio>
#include <map>

#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/basic/error.h"
#include "kernel/ui/preview/preview.h"

// Keeps one shared preview state and turns it into page positions, pixel sizes and view changes. A
// navigation, scroll or drag call copies the current view, edits and clamps the copy, and hands it
// to TryPreviewView, which deletes it or passes it to Commit to replace the current one. Zoom
// changes set the scale first, lay the current view out again in place and then scroll through the
// same path. A document must be loaded before there is a view to change, and closing it drops the
// view, the cache and the document reference together.
ZR_SOURCE_NAME("kernel/ui/preview/preview");

namespace {

constexpr double kMinSheet = 1e-10;

// The view and the cache in here are owned by the model. Commit replaces the view object, so a
// pointer taken from gState.view before a successful TryPreviewView must not be used after it.
PreviewState gState;

EmfSpoolDoc* Doc() { return gState.doc; }

// The sheet height is kept as a fraction of a pixel; callers decide when to cut it to whole
// pixels. A job without a sheet rectangle gives 0, which the layout and PreviewIsTall test before
// dividing.
double SheetHeightPx(EmfSpoolJob* job)
{
    RectValue sheet;
    return EmfJobSheetRect(job, &sheet) ? sheet.height * gState.scaleY : 0;
}

double SheetWidthPx(EmfSpoolJob* job)
{
    RectValue sheet;
    return EmfJobSheetRect(job, &sheet) ? sheet.width * gState.scaleX : 0;
}

// A job whose sheet is not a whole pixel high at this zoom takes no room in the stack: its
// pages cannot be found by position, so counting them would leave gaps no view can show.
bool Stacked(EmfSpoolJob* job)
{
    RectValue sheet;
    return EmfJobSheetRect(job, &sheet) && sheet.height >= kMinSheet && int(SheetHeightPx(job)) > 0;
}

// The page count is multiplied before the fraction is cut: 4 pages of 100.5 pixels make 402, while
// cutting each page first would make 400.
int JobHeight(EmfSpoolJob* job) { return int(EmfJobPageCount(job) * SheetHeightPx(job)); }

// A view that has not been laid out yet holds 0 here. Callers divide by the answer to find the
// start of a grid, so it must be at least 1.
int PagesPerScreen(const EmfPreviewView* view)
{
    return view->pagesPerScreen > 0 ? view->pagesPerScreen : 1;
}

// Clamps one offset of a copy: the answer is whether it changed.
bool ClampOffset(int32_t* value, int page, int visible)
{
    int before = *value;
    // The upper limit goes first and zero last, so zero wins when the page is smaller than the
    // visible area: page 300 and visible 500 give -200, which then becomes 0.
    if (page - visible < *value) *value = page - visible;
    if (*value < 0) *value = 0;
    return *value != before;
}

// Takes ownership of next and deletes the view it replaces. With scroll 0 nothing is repainted
// here, and the caller must do it, as SetPreviewZoom does.
void Commit(EmfPreviewView* next, int scroll, int select)
{
    EmfPreviewView* current = gState.view;
    // The differences are worked out before the old view is deleted, since the repaint and the
    // button updates below depend on them.
    bool moved = !current || current->job != next->job || current->page != next->page;
    bool jobChanged = !current || current->job != next->job;
    int dx = current ? current->x - next->x : 0, dy = current ? current->y - next->y : 0;
    delete current;
    gState.view = next;
    if (scroll) {
        if (moved) {
            // A new job can have another sheet size, so a fitted zoom is worked out again. This
            // can commit a further view and delete next, so next must not be touched from here on.
            if (jobChanged) ApplyPreviewZoomState();
            PreviewInvalidatePaper();
        } else {
            // On the same page the picture just shifts. The distance is old minus new: going from
            // y 100 to 150 moves the content by -50, which is up.
            PreviewScrollPaper(dx, dy);
        }
    }
    if (moved) {
        UpdatePreviewNavButtons();
        if (select) SelectPreviewTreeItem();
    }
}

EmfPreviewView* CopyView() { return gState.view ? new EmfPreviewView(*gState.view) : nullptr; }

}  // namespace

PreviewState& Preview() { return gState; }

// ---- Page cache ----

EmfPageCache* NewEmfPageCache(EmfSpoolFile* spool, int capacity)
{
    auto* cache = new EmfPageCache {};
    cache->capacity = capacity;
    cache->spool = spool;
    return cache;
}

void DeleteEmfPageCache(EmfPageCache* cache)
{
    if (!cache) return;
    // The cache owns the pages it read, but not the spool, which it merely points to.
    for (EmfPageCache::Entry& e : cache->ring) DeleteSpoolPage(e.page);
    delete cache;
}

// The returned page stays the property of the cache and lives until later reads push it out, so
// callers must neither delete it nor keep it across other lookups.
EmfSpoolPage* GetCachedPage(EmfPageCache* cache, EmfSpoolDoc* doc, EmfSpoolJob* job, int page)
{
    if (!cache) return nullptr;
    EmfPageCache::Key key {job, page};
    auto found = cache->table.find(key);
    // A hit does not move the entry to the front, so age counts from the read and not from the
    // last use.
    if (found != cache->table.end()) return found->second->page;
    EmfSpoolPage* read = EmfJobGetPage(job, doc, cache->spool, page);
    // A failed read leaves no entry behind, so the next request for that page tries the spool
    // again.
    if (!read) return nullptr;
    cache->ring.push_front({key, read});
    // The table stores list iterators. They stay valid while other entries are added or removed,
    // which is why the ring is a list.
    cache->table[key] = cache->ring.begin();
    if (int(cache->table.size()) > cache->capacity) {
        // The entry is copied out before it is popped, because its key and page are still needed
        // to clear the table and free the page. With capacity 10, the eleventh page read pushes
        // out the first.
        EmfPageCache::Entry oldest = cache->ring.back();
        cache->ring.pop_back();
        cache->table.erase(oldest.key);
        DeleteSpoolPage(oldest.page);
    }
    return read;
}

// ---- Views and layout ----

int PreviewSheetPixels(EmfSpoolJob* job, RectValue* sheet, RectValue* printable)
{
    RectValue s, p;
    // Both rectangles must be available even when the caller asks for one of them; otherwise
    // neither output is written.
    if (!EmfJobSheetRect(job, &s) || !EmfJobPrintableRect(job, &p)) return 0;
    if (sheet)
        *sheet = MakeRect(s.x * gState.scaleX, s.y * gState.scaleY, s.width * gState.scaleX,
                          s.height * gState.scaleY);
    if (printable)
        *printable = MakeRect(p.x * gState.scaleX, p.y * gState.scaleY, p.width * gState.scaleX,
                              p.height * gState.scaleY);
    return 1;
}

int PreviewPageHeight(EmfSpoolJob* job) { return int(SheetHeightPx(job)); }

int PreviewPageWidth(EmfSpoolJob* job) { return int(SheetWidthPx(job)); }

// Tall means that not even one whole sheet fits the canvas height: canvas 500 and sheet 600 give
// 0. Scrolling then moves inside the page instead of from page to page. The test for h comes first
// to keep zero out of the division.
int PreviewIsTall(EmfSpoolJob* job)
{
    double h = SheetHeightPx(job);
    return h <= 0 || int(gState.canvasHeight / h) == 0;
}

// Walks down the stack, taking off the height of the jobs passed, until the position falls inside
// one. The outputs are written just when the answer is 1, and any of them may be null.
int FindPreviewPosition(int globalY, EmfSpoolJob** job, int* page, int* y)
{
    int position = globalY;
    for (int i = 0; i < EmfDocJobCount(Doc()); ++i) {
        EmfSpoolJob* j = EmfDocGetJob(Doc(), i);
        if (!Stacked(j)) continue;
        // Stacked has made sure that this is at least 1, so it can be divided by.
        int pitch = int(SheetHeightPx(j));
        int p = position / pitch;
        // Whole pixels of pitch fall short of the job's height when its pages are a fraction
        // of a pixel more: the rest still belongs to its last page.
        if (p >= EmfJobPageCount(j) && position < JobHeight(j)) p = EmfJobPageCount(j) - 1;
        if (p < EmfJobPageCount(j)) {
            if (job) *job = j;
            if (page) *page = p;
            if (y) *y = int(position - double(pitch) * p);
            return 1;
        }
        position -= JobHeight(j);
    }
    return 0;
}

// The way back from job, page and offset to a position in the stack; -1 when the job is not in the
// document. Jobs that take no room are left out here as well, to agree with FindPreviewPosition.
int PreviewGlobalY(EmfSpoolJob* job, int page, int y)
{
    if (EmfDocFindJob(Doc(), job) < 0) return -1;
    int global = y;
    for (int i = 0; i < EmfDocJobCount(Doc()); ++i) {
        EmfSpoolJob* j = EmfDocGetJob(Doc(), i);
        if (j == job) break;
        if (Stacked(j)) global = int(global + EmfJobPageCount(j) * SheetHeightPx(j));
    }
    return int(global + page * SheetHeightPx(job));
}

int PreviewDocumentHeight()
{
    int total = 0;
    for (int i = 0; i < EmfDocJobCount(Doc()); ++i) {
        EmfSpoolJob* j = EmfDocGetJob(Doc(), i);
        if (Stacked(j)) total += JobHeight(j);
    }
    return total;
}

EmfPreviewView* NewPreviewView(int globalY, int x)
{
    EmfSpoolJob* job = nullptr;
    int page = 0, y = 0;
    // A negative position is refused here, because integer division would round a small one to
    // page 0.
    if (globalY < 0 || !FindPreviewPosition(globalY, &job, &page, &y)) return nullptr;
    // The layout fields start at 0 and mean nothing until LayoutPreview has filled them.
    return new EmfPreviewView {job, page, x, y, 0, 0, 0, 0, 0};
}

// Works out the grid for the view's job at the current zoom and writes the sizes into the view;
// the column, row and margin values go to out alone. On a 0 answer the view keeps its old values.
int LayoutPreview(EmfPreviewView* view, PreviewLayout* out)
{
    if (!view || !gState.cache || !view->job) return 0;
    double W = gState.canvasWidth, H = gState.canvasHeight;
    double w = SheetWidthPx(view->job), h = SheetHeightPx(view->job);
    int columns = w > 0 ? int(W / w) : 1, rows = h > 0 ? int(H / h) : 1;
    if (columns < 1) columns = 1;
    if (rows < 1) rows = 1;
    // The grid holds pages of a single job, so it shrinks near the end of that job. With 3 columns
    // and 2 rows, 4 pages left keep 3 columns and 2 rows, while 2 pages left make 2 columns and 1
    // row.
    int remaining = std::max(1, EmfJobPageCount(view->job) - view->page);
    int perScreen = columns * rows;
    int shown = std::min(perScreen, remaining);
    if (perScreen > remaining) {
        if (columns > remaining) {
            columns = remaining;
            rows = 1;
        } else {
            rows = (remaining + columns - 1) / columns;
        }
    }
    PreviewLayout l {};
    l.columns = columns;
    l.rows = rows;
    l.marginX = int((W - columns * w) / 2);
    l.marginY = int((H - rows * h) / 2);
    // A sheet larger than the canvas would get a negative margin. It starts at the edge instead
    // and scrolls in steps of 100 pixels.
    if (H < h) {
        l.visibleHeight = int(H);
        l.marginY = 0;
        l.verticalStep = 100;
    } else {
        l.visibleHeight = l.verticalStep = int(shown * h);
    }
    if (W < w) {
        l.visibleWidth = int(W);
        l.marginX = 0;
        l.horizontalStep = 100;
    } else {
        l.visibleWidth = l.horizontalStep = int(columns * w);
    }
    // The full grid is stored, not the shrunken one, so paging keeps the same stride near the end
    // of a job.
    l.pagesPerScreen = perScreen;
    view->visibleHeight = l.visibleHeight;
    view->verticalStep = l.verticalStep;
    view->visibleWidth = l.visibleWidth;
    view->horizontalStep = l.horizontalStep;
    view->pagesPerScreen = l.pagesPerScreen;
    if (out) *out = l;
    return 1;
}

// ---- Loading ----

int LoadPreviewModel(EmfSpoolDoc* doc)
{
    ClosePreviewModel();
    gState.totalPages = 0;
    // The scale must be set before the first view is made, since finding a position depends on
    // sheet heights in pixels. Closing has set the zoom state to 0, so this call also passes
    // through state 2 and updates the size selector.
    SetPreviewZoom(100, 0);
    gState.doc = doc;
    if (doc) {
        EmfDocAcquire(doc);
        if (doc->spool) {
            gState.cache = NewEmfPageCache(doc->spool, 10);
            gState.view = NewPreviewView(0, 0);
            if (gState.view) {
                gState.totalPages = SpoolFileCount(doc->spool);
                gState.totalHeight = PreviewDocumentHeight();
                gState.active = 1;
            }
        }
    }
    // Without a spool or a page that can be shown, closing also gives back the reference taken
    // above.
    if (!gState.active) ClosePreviewModel();
    return gState.active;
}

// Zoom, scale and canvas size stay as they are; the canvas size is still right for the next
// document.
void ClosePreviewModel()
{
    EmfDocRelease(gState.doc);
    DeleteEmfPageCache(gState.cache);
    delete gState.view;
    gState.cache = nullptr;
    gState.view = nullptr;
    gState.doc = nullptr;
    gState.totalPages = 0;
    gState.totalHeight = 0;
    gState.zoomState = 0;
    gState.active = 0;
    gState.dragging = 0;
}

void PreviewPaperSized(int width, int height)
{
    // The size is kept even with no document loaded, so that a later load can lay out against it.
    gState.canvasWidth = width;
    gState.canvasHeight = height;
    if (!gState.active) return;
    ApplyPreviewZoomState();
    UpdatePreviewScrollBars();
}

// ---- Zoom ----

void SetPreviewZoom(int percent, int keepY)
{
    // Reaching 100 by any route selects state 2. SetPreviewZoomState stores the state before it
    // calls back here, so the nested call does not enter this branch again.
    if (percent == 100 && gState.zoomState != 2) SetPreviewZoomState(2);
    percent = std::clamp(percent, 1, 999);
    int oldZoom = gState.zoom;
    gState.zoom = percent;
    // At resolution 72 and 100 percent the scale is about 2834.6, so a sheet 0.254 wide covers 720
    // pixels.
    gState.scaleX = gState.resolutionX / 0.0254 * percent / 100;
    gState.scaleY = gState.resolutionY / 0.0254 * percent / 100;
    gState.totalHeight = PreviewDocumentHeight();
    if (EmfPreviewView* view = gState.view) {
        int oldX = view->x, oldY = view->y;
        // The old sizes must be read before LayoutPreview overwrites them in the same view.
        int oldWidth = view->visibleWidth, oldHeight = view->visibleHeight;
        LayoutPreview(view, nullptr);
        int n = PagesPerScreen(view);
        int x = 0, y = 0;
        if (n == 1) {
            // The centre of what was seen stays in place.
            x = (oldWidth / 2 + oldX) * percent / oldZoom - view->visibleWidth / 2;
            y = keepY ? oldY : (oldHeight / 2 + oldY) * percent / oldZoom - view->visibleHeight / 2;
        }
        // The first page is moved back to the start of its grid: with 6 pages on the screen, page
        // 8 becomes page 6.
        view->page = view->page / n * n;
        // Scroll 0 keeps Commit from repainting and from applying the fitted zoom again, which
        // would lead back into this function.
        PreviewScrollTo(x, y, 0);
    }
    PreviewShowZoom();
    UpdatePreviewScrollBars();
    PreviewInvalidatePaper();
}

void SetPreviewZoomState(int state)
{
    if (state == gState.zoomState) return;
    gState.zoomState = state;
    PreviewSelectPageSize(state);
    if (state == 2)
        SetPreviewZoom(100, 0);
    else
        ApplyPreviewZoomState();
}

void ApplyPreviewZoomState()
{
    EmfPreviewView* view = gState.view;
    if (!view || !view->job) return;
    RectValue sheet;
    EmfJobSheetRect(view->job, &sheet);
    // Canvas pixels that one percent of zoom takes up. A sheet 0.254 wide at resolution 72 gives
    // 7.2, so a canvas 1080 wide fits it at 150 percent.
    double across = gState.resolutionX * sheet.width / 0.0254 / 100;
    double down = gState.resolutionY * sheet.height / 0.0254 / 100;
    if (across <= 0 || down <= 0) return;
    // State 3 takes the smaller ratio so that both directions fit; state 4 looks at the width
    // alone and keeps the vertical offset. Other states leave the zoom alone.
    if (gState.zoomState == 3)
        SetPreviewZoom(int(std::min(gState.canvasWidth / across, gState.canvasHeight / down)), 0);
    else if (gState.zoomState == 4)
        SetPreviewZoom(int(gState.canvasWidth / across), 1);
}

void PreviewZoomIn()
{
    if (!gState.active) return;
    // Leaving the fitted states first keeps a later resize from undoing the step. If the step
    // lands on 100, SetPreviewZoom turns state 1 into state 2.
    SetPreviewZoomState(1);
    SetPreviewZoom(gState.zoom + 10, 0);
}

void PreviewZoomOut()
{
    if (!gState.active) return;
    SetPreviewZoomState(1);
    SetPreviewZoom(gState.zoom - 10, 0);
}

void PreviewActualSize()
{
    if (!gState.active) return;
    SetPreviewZoomState(2);
    SetPreviewZoom(100, 1);
}

void PreviewPageFit()
{
    if (gState.active) SetPreviewZoomState(3);
}

void PreviewWidthFit()
{
    if (gState.active) SetPreviewZoomState(4);
}

void PreviewZoomEntered(int percent)
{
    if (!gState.active) return;
    SetPreviewZoomState(1);
    SetPreviewZoom(percent, 0);
}

// ---- Changes of the view ----

int TryPreviewView(EmfPreviewView* next, int scroll, int select)
{
    if (!next) return 0;
    LayoutPreview(next, nullptr);
    int y = next->y;
    int room = PreviewPageHeight(next->job) - next->visibleHeight;
    bool valid;
    // A page of 1000 pixels with 400 visible has room 600, and y may go up to that. When the page
    // fits, there is nothing to scroll: y up to half the visible height snaps to 0, and anything
    // further is refused.
    if (room >= 1) {
        valid = y <= room;
    } else {
        valid = y <= next->visibleHeight / 2;
        y = 0;
    }
    if (!valid) {
        delete next;
        return 0;
    }
    next->y = y;
    Commit(next, scroll, select);
    UpdatePreviewScrollBars();
    UpdatePreviewStatus();
    return 1;
}

void PreviewGoToPage(EmfSpoolJob* job, int page, int x, int y, int select)
{
    if (!gState.view) return;
    // A page outside the job leads to the neighbouring job, to its last or first page. The
    // overshoot is not carried over: 3 pages past the end still gives page 0 of the next job.
    if (page < 0) {
        job = EmfDocPrevJob(Doc(), job);
        page = EmfJobPageCount(job) - 1;
    } else if (page >= EmfJobPageCount(job)) {
        job = EmfDocNextJob(Doc(), job);
        page = 0;
    }
    if (!job) return;
    EmfPreviewView* next = CopyView();
    int n = PagesPerScreen(next);
    next->job = job;
    next->page = page / n * n;
    next->x = x;
    next->y = 0;
    LayoutPreview(next, nullptr);
    // A y of -1 asks for the bottom of the page, which is known only after the layout for the
    // target job has been made.
    if (y == -1) {
        int bottom = PreviewPageHeight(job) - next->visibleHeight;
        y = bottom > 0 ? bottom : 0;
    }
    int width = PreviewPageWidth(job);
    x = width > next->visibleWidth ? std::min(x, width - next->visibleWidth) : 0;
    next->x = x;
    next->y = y;
    TryPreviewView(next, 1, select);
}

void PreviewFirstPage()
{
    if (gState.active) PreviewGoToPage(EmfDocGetJob(Doc(), 0), 0, 0, 0, 1);
}

void PreviewLastPage()
{
    if (!gState.active) return;
    EmfSpoolJob* last = EmfDocGetJob(Doc(), EmfDocJobCount(Doc()) - 1);
    PreviewGoToPage(last, EmfJobPageCount(last) - 1, 0, -1, 1);
}

void PreviewPrevPage()
{
    if (!gState.active || !gState.view) return;
    EmfPreviewView* v = gState.view;
    PreviewGoToPage(v->job, v->page - PagesPerScreen(v), v->x, 0, 1);
}

void PreviewNextPage()
{
    if (!gState.active || !gState.view) return;
    EmfPreviewView* v = gState.view;
    PreviewGoToPage(v->job, v->page + PagesPerScreen(v), v->x, 0, 1);
}

void PreviewRowStep(int n)
{
    EmfPreviewView* v = gState.view;
    if (!v) return;
    // Stepping back lands at the bottom of the target page and stepping forward at its top, so
    // scrolling through tall pages reads on without a jump.
    PreviewGoToPage(v->job, v->page + n, v->x, n <= 0 ? -1 : 0, 1);
}

void PreviewScrollTo(int x, int y, int scroll)
{
    EmfPreviewView* next = CopyView();
    if (!next) return;
    LayoutPreview(next, nullptr);
    next->x = x;
    next->y = y;
    ClampOffset(&next->y, PreviewPageHeight(next->job), next->visibleHeight);
    ClampOffset(&next->x, PreviewPageWidth(next->job), next->visibleWidth);
    // An unchanged offset is dropped here, which saves the updates of scroll bars and status that
    // TryPreviewView would make.
    if (next->x != gState.view->x || next->y != gState.view->y)
        TryPreviewView(next, scroll, 1);
    else
        delete next;
}

void PreviewScrollVertically(int d)
{
    EmfPreviewView* v = gState.view;
    if (!v) return;
    LayoutPreview(v, nullptr);
    int room = PreviewPageHeight(v->job) - v->visibleHeight;
    // Scrolls inside the page unless it is already at the edge in the direction of d. With room
    // 600, y 550 and d 100, this call stops at 600 and the next one goes on to the following
    // pages.
    if ((v->y != 0 || d >= 0) && (v->y < room || d <= 0)) {
        EmfPreviewView* next = CopyView();
        next->y = v->y + d;
        ClampOffset(&next->y, PreviewPageHeight(next->job), next->visibleHeight);
        TryPreviewView(next, 1, 1);
    } else {
        int n = PagesPerScreen(v);
        PreviewRowStep(d < 0 ? -n : n);
    }
}

void SetPreviewViewAtY(int globalY, int x)
{
    EmfPreviewView* next = NewPreviewView(globalY, x);
    // A position outside the stack leaves the current view as it is.
    if (!next) return;
    LayoutPreview(next, nullptr);
    if (next->pagesPerScreen > 0)
        next->page =
            (next->page + next->pagesPerScreen - 1) / next->pagesPerScreen * next->pagesPerScreen;
    TryPreviewView(next, 1, 1);
}

void PreviewHorizontalScroll(int code, int position)
{
    EmfPreviewView* v = gState.view;
    if (!gState.active || !v) return;
    int x = v->x;
    switch (code) {
    case 2:
        x = 0;
        break;
    case 3:
        // This is negative when the page is narrower than the visible area; the clamp below turns
        // it into 0.
        x = PreviewPageWidth(v->job) - v->visibleWidth;
        break;
    case 4:
        x -= v->horizontalStep;
        break;
    case 5:
        x += v->horizontalStep;
        break;
    case 6:
        x -= v->visibleWidth;
        break;
    case 7:
        x += v->visibleWidth;
        break;
    case 8:
    case 9:
        x = position;
        break;
    default:
        return;
    }
    EmfPreviewView* next = CopyView();
    next->x = x;
    ClampOffset(&next->x, PreviewPageWidth(next->job), next->visibleWidth);
    TryPreviewView(next, 1, 1);
}

void PreviewVerticalScroll(int code, int position)
{
    EmfPreviewView* v = gState.view;
    if (!gState.active || !v) return;
    bool tall = PreviewIsTall(v->job);
    switch (code) {
    case 8:
    case 9:
        // The position is a pixel offset in the whole stack, not in the current page.
        SetPreviewViewAtY(position, v->x);
        break;
    case 10:
        PreviewLastPage();
        break;
    case 11:
        // Tall pages scroll by pixels, and the others move by a full grid.
        tall ? PreviewScrollVertically(v->verticalStep) : PreviewRowStep(PagesPerScreen(v));
        break;
    case 12:
        tall ? PreviewScrollVertically(-v->verticalStep) : PreviewRowStep(-PagesPerScreen(v));
        break;
    case 13:
        tall ? PreviewScrollVertically(v->visibleHeight) : PreviewNextPage();
        break;
    case 14:
        tall ? PreviewScrollVertically(-v->visibleHeight) : PreviewPrevPage();
        break;
    case 15:
        PreviewFirstPage();
        break;
    default:
        break;
    }
}

void PreviewWheel(int delta)
{
    EmfPreviewView* v = gState.view;
    if (!gState.active || !v) return;
    // The sign is turned because a positive delta scrolls up: -240 gives 2 steps down. Anything
    // smaller than 120 gives 0 and is ignored.
    int notches = -delta / 120;
    if (notches == 0) return;
    if (PreviewIsTall(v->job))
        PreviewScrollVertically(notches * v->verticalStep);
    else
        PreviewRowStep(notches * PagesPerScreen(v));
}

void PreviewDragBegin(double x, double y)
{
    gState.anchorX = x;
    gState.anchorY = y;
    gState.dragging = 1;
}

void PreviewDragTo(double x, double y)
{
    EmfPreviewView* v = gState.view;
    if (!gState.active || !v) return;
    // The offset moves against the pointer so that the paper follows it: 10 pixels to the right
    // lower x by 10.
    int dx = int(-(x - gState.anchorX)), dy = int(-(y - gState.anchorY));
    EmfPreviewView* next = CopyView();
    next->x = v->x + dx;
    next->y = v->y + dy;
    ClampOffset(&next->x, PreviewPageWidth(next->job), next->visibleWidth);
    ClampOffset(&next->y, PreviewPageHeight(next->job), next->visibleHeight);
    if (next->x != v->x || next->y != v->y)
        TryPreviewView(next, 1, 1);
    else
        delete next;
    // The anchor moves on even when the offset was clamped, so each call measures from the last
    // pointer position and turning back at an edge takes effect at once.
    gState.anchorX = x;
    gState.anchorY = y;
}

void PreviewDragEnd() { gState.dragging = 0; }

int PreviewKey(int code, int flags, int fromTree)
{
    // Without the lowest flag bit, or with no document active, the key is left to the caller.
    if (!(flags & 1) || !gState.active) return 0;
    bool handled = true;
    switch (code) {
    case 16:
        PrintEmfSpoolDoc();
        break;
    case 43:
        PreviewZoomIn();
        break;
    case 45:
        PreviewZoomOut();
        break;
    case 257:
    case 271:
        PreviewVerticalScroll(14, 0);
        break;
    case 263:
    case 272:
        PreviewVerticalScroll(13, 0);
        break;
    case 259:
        // These two codes are left to the tree when it has the focus.
        if (fromTree) return 0;
        PreviewHorizontalScroll(4, 0);
        break;
    case 261:
        if (fromTree) return 0;
        PreviewHorizontalScroll(5, 0);
        break;
    case 269:
        PreviewFirstPage();
        break;
    case 270:
        PreviewLastPage();
        break;
    default:
        handled = false;
    }
    // From the tree every key but Left and Right is the canvas's.
    return fromTree ? 1 : handled;
}

int PreviewAtStart()
{
    EmfPreviewView* v = gState.view;
    return v && v->job == EmfDocGetJob(Doc(), 0) && v->page <= 0;
}

int PreviewAtEnd()
{
    EmfPreviewView* v = gState.view;
    return v && v->job == EmfDocGetJob(Doc(), EmfDocJobCount(Doc()) - 1) &&
           v->page >= EmfJobPageCount(v->job) - 1;
}

// ---- Tree titles and page selection ----

std::vector<std::string> PreviewJobTitles(EmfSpoolDoc* doc)
{
    std::map<std::string, int> occurrences, counters;
    // Titles are counted in a first pass, because the first of several equal titles must already
    // carry a number. Titles A, B, A become "A 1", "B", "A 2".
    for (int i = 0; i < EmfDocJobCount(doc); ++i) occurrences[EmfDocGetJob(doc, i)->title]++;
    std::vector<std::string> titles;
    for (int i = 0; i < EmfDocJobCount(doc); ++i) {
        const char* title = EmfDocGetJob(doc, i)->title;
        char text[200];
        if (occurrences[title] == 1)
            mSafeSPrintf(text, "%s", title);
        else
            mSafeSPrintf(text, "%s %d", title, ++counters[title]);
        titles.push_back(text);
    }
    return titles;
}

void PreviewJobPath(EmfSpoolJob* job, char* buffer, int size)
{
    if (buffer && size > 0) mSafeSPrintfN(buffer, size_t(size), "/%d", EmfJobIndex(job));
}

void PreviewPagePath(EmfSpoolJob* job, int page, char* buffer, int size)
{
    if (!buffer || size <= 0) return;
    PreviewJobPath(job, buffer, size);
    char tail[16];
    mSafeSPrintf(tail, "/%d", page);
    mSafeStrCatN(buffer, size_t(size), tail);
}

std::string PreviewCheckPath(EmfSpoolDoc* doc, EmfSpoolJob* job, int page)
{
    char path[20];
    mSafeSPrintf(path, "/%d", EmfDocFindJob(doc, job));
    // A job with a single page is decided by its own item: job 2 gives "/2". With several pages
    // the page item decides, and page 1 of that job gives "/2/1".
    if (EmfJobPageCount(job) >= 2) {
        char tail[20];
        mSafeSPrintf(tail, "/%d", page);
        mSafeStrCat(path, tail);
    }
    return path;
}
