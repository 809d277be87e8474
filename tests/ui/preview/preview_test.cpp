// The preview's model without its window: the grid of pages on the canvas, positions in the
// stacked document, zoom limits and fits, navigation and scrolling rules, the page cache, the
// tree's titles and the paths that decide whether a page prints. The screen resolution is
// 254 pixels per inch, so a metre is 10,000 pixels at 100 %.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/ui/preview/preview.h"
#include "tests/support/report_capture.h"

namespace {

class NamedTarget : public EmfPrintTarget {
public:
    int SetCopies(int) override { return 0; }
    int GetCopies() override { return -1; }
    const char* PrinterName() override { return "Test printer"; }
    PixWindowRec* Open(const char*, int) override { return nullptr; }
};

char* Copy(const std::string& text)
{
    char* c = new char[text.size() + 1];
    std::memcpy(c, text.c_str(), text.size() + 1);
    return c;
}

HENHMETAFILE__* Recorded(int n)
{
    HDC reference = CreateCompatibleDC(nullptr);
    PixWindowRec* refPx = NewPixWindow(nullptr, nullptr, reference, nullptr, 0);
    RectValue frame = MakeRect(0, 0, 100, 140);
    PixWindowRec* px = NewEnhMetaFilePixWindow(refPx, nullptr, "preview test", &frame);
    for (int i = 0; i <= n; ++i) Rectangle(reinterpret_cast<HDC>(px->dc), i, i, 50 + i, 60 + i);
    HENHMETAFILE__* metafile = ZrCloseEnhMetaFile(px);
    ZrClearPixWindow(px);
    ZrClearPixWindow(refPx);
    DeleteDC(reference);
    return metafile;
}

class PreviewTest : public ReportCapture {
protected:
    PreviewTest() : ReportCapture("preview") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        std::string file = (dir() / "preview.spl").string();
        doc_ = NewEmfSpoolDoc(file.c_str());
        EmfDocAcquire(doc_);
        Preview().resolutionX = Preview().resolutionY = 254;
        Preview().zoom = 100;
        Preview().zoomState = 0;
    }

    void TearDown() override
    {
        ClosePreviewModel();
        EmfDocRelease(doc_);
        ReportCapture::TearDown();
    }

    // A job of pages sheets of width by height metres (printable area the same), its pages
    // appended to the spool as metafiles.
    EmfSpoolJob* AddJob(const char* title, int pages, double width, double height)
    {
        auto* job = new EmfSpoolJob {};
        job->target = new NamedTarget;
        job->title = Copy(title);
        job->pageCount = pages;
        job->firstPage = SpoolFileCount(doc_->spool);
        job->copies = 1;
        job->sheet = MakeRect(0, 0, width, height);
        job->printable = MakeRect(0, 0, width, height);
        job->index = EmfDocJobCount(doc_);
        for (int i = 0; i < pages; ++i) {
            HENHMETAFILE__* m = Recorded(job->firstPage + i);
            EXPECT_GE(SpoolFileAppend(doc_, doc_->spool, m), 0);
            ZrDeleteEnhMetaFile(m);
        }
        doc_->jobs->push_back(job);
        return job;
    }

    void Load(int canvasWidth, int canvasHeight)
    {
        Preview().canvasWidth = canvasWidth;
        Preview().canvasHeight = canvasHeight;
        ASSERT_EQ(LoadPreviewModel(doc_), 1);
    }

    EmfPreviewView* View() { return Preview().view; }

    EmfSpoolDoc* doc_ = nullptr;
};

TEST_F(PreviewTest, GridOfPagesOnTheCanvas)
{
    // Sheets of 625 by 1250 pixels (sizes a float holds exactly).
    EmfSpoolJob* job = AddJob("Drawing", 3, 0.0625, 0.125);
    struct Case {
        int width, height, page;
        int columns, rows, marginX, marginY, visibleHeight, verticalStep, visibleWidth,
            horizontalStep, perScreen;
    } cases[] = {
        // Two across, one down: pages 1 and 2 side by side, centred.
        {1400, 1400, 0, 2, 1, 75, 75, 2500, 2500, 1250, 1250, 2},
        // On page 3 one page alone, centred across.
        {1400, 1400, 2, 1, 1, 387, 75, 1250, 1250, 625, 625, 2},
        // Narrower than a sheet: no margin, the canvas width, steps of 100.
        {500, 1400, 0, 1, 1, 0, 75, 1250, 1250, 500, 100, 1},
        // Lower than a sheet.
        {1400, 1000, 0, 2, 1, 75, 0, 1000, 100, 1250, 1250, 2},
        // Room for four: the three pages in two rows of two.
        {1300, 2600, 0, 2, 2, 25, 50, 3750, 3750, 1250, 1250, 4},
    };
    for (const Case& c : cases) {
        Load(c.width, c.height);
        EmfPreviewView view = {job, c.page, 0, 0, 0, 0, 0, 0, 0};
        PreviewLayout l;
        ASSERT_EQ(LayoutPreview(&view, &l), 1);
        std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " page " +
                            std::to_string(c.page);
        EXPECT_EQ(l.columns, c.columns) << where;
        EXPECT_EQ(l.rows, c.rows) << where;
        EXPECT_EQ(l.marginX, c.marginX) << where;
        EXPECT_EQ(l.marginY, c.marginY) << where;
        EXPECT_EQ(view.visibleHeight, c.visibleHeight) << where;
        EXPECT_EQ(view.verticalStep, c.verticalStep) << where;
        EXPECT_EQ(view.visibleWidth, c.visibleWidth) << where;
        EXPECT_EQ(view.horizontalStep, c.horizontalStep) << where;
        EXPECT_EQ(view.pagesPerScreen, c.perScreen) << where;
    }
}

TEST_F(PreviewTest, PositionsInTheStackedDocument)
{
    // At 8 % a metre is 800 pixels: pages of 300 and 200 pixels.
    EmfSpoolJob* a = AddJob("A", 2, 0.25, 0.375);
    AddJob("Flat", 4, 0.25, 1e-7);  // under a pixel high: takes no room
    EmfSpoolJob* b = AddJob("B", 3, 0.25, 0.25);
    Load(500, 400);
    SetPreviewZoom(8, 0);
    EXPECT_EQ(Preview().totalHeight, 600 + 600);
    struct Case {
        int global;
        EmfSpoolJob* job;
        int page, y;
    } cases[] = {
        {0, a, 0, 0},   {299, a, 0, 299}, {300, a, 1, 0},    {599, a, 1, 299},
        {600, b, 0, 0}, {1050, b, 2, 50}, {1199, b, 2, 199}, {1200, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        EmfSpoolJob* job = nullptr;
        int page = -1, y = -1;
        int found = FindPreviewPosition(c.global, &job, &page, &y);
        EXPECT_EQ(found, c.job != nullptr) << c.global;
        if (!c.job) {
            EXPECT_EQ(NewPreviewView(c.global, 0), nullptr);
            continue;
        }
        EXPECT_EQ(job, c.job) << c.global;
        EXPECT_EQ(page, c.page) << c.global;
        EXPECT_EQ(y, c.y) << c.global;
        EXPECT_EQ(PreviewGlobalY(job, page, y), c.global);
    }
    EmfSpoolJob stranger = {};
    EXPECT_EQ(PreviewGlobalY(&stranger, 0, 0), -1);
}

// Pages of 6.25 pixels: four of them are 25 pixels high, but whole pixels of pitch reach only
// 24; the last pixel still belongs to the last page rather than to nothing.
TEST_F(PreviewTest, TheLastPixelOfAJobWithFractionalPagesIsItsLastPage)
{
    EmfSpoolJob* job = AddJob("Small", 4, 0.0078125, 0.0078125);
    Load(500, 400);
    SetPreviewZoom(8, 0);
    EXPECT_EQ(Preview().totalHeight, 25);
    EmfSpoolJob* found = nullptr;
    int page = -1, y = -1;
    ASSERT_EQ(FindPreviewPosition(24, &found, &page, &y), 1);
    EXPECT_EQ(found, job);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(FindPreviewPosition(25, &found, &page, &y), 0);
}

TEST_F(PreviewTest, ZoomStaysWithinItsLimitsAndFits)
{
    EmfSpoolJob* wide = AddJob("Wide", 2, 0.04, 0.03);  // 400 by 300 pixels at 100 %
    AddJob("Tall", 1, 0.02, 0.05);                      // 200 by 500
    Load(300, 450);
    SetPreviewZoomState(3);
    // Page fit: the smaller of 300 / 400 and 450 / 300, as a percentage.
    EXPECT_EQ(Preview().zoom, 75);
    PreviewZoomEntered(100);
    EXPECT_EQ(Preview().zoomState, 2);
    EXPECT_EQ(Preview().zoom, 100);
    PreviewZoomEntered(0);
    EXPECT_EQ(Preview().zoom, 1);
    EXPECT_EQ(Preview().zoomState, 1);
    PreviewZoomEntered(1500);
    EXPECT_EQ(Preview().zoom, 999);
    PreviewZoomEntered(995);
    PreviewZoomIn();
    EXPECT_EQ(Preview().zoom, 999);
    PreviewZoomEntered(5);
    PreviewZoomOut();
    EXPECT_EQ(Preview().zoom, 1);
    // Width fit, then the next job: the fit follows its sheet.
    PreviewWidthFit();
    EXPECT_EQ(Preview().zoom, 75);
    EXPECT_DOUBLE_EQ(Preview().scaleX, 254 / 0.0254 * 75 / 100);
    PreviewLastPage();
    ASSERT_NE(View()->job, wide);
    EXPECT_EQ(Preview().zoom, 150);
}

TEST_F(PreviewTest, SteppingThroughPagesAndJobs)
{
    EmfSpoolJob* a = AddJob("A", 2, 0.02, 0.03);
    EmfSpoolJob* b = AddJob("B", 3, 0.02, 0.03);
    Load(250, 350);  // one page per screen
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(PreviewAtStart());
    struct Step {
        void (*action)();
        EmfSpoolJob* job;
        int page;
    } steps[] = {
        {&PreviewNextPage, a, 1}, {&PreviewNextPage, b, 0}, {&PreviewLastPage, b, 2},
        {&PreviewNextPage, b, 2}, {&PreviewPrevPage, b, 1}, {&PreviewFirstPage, a, 0},
        {&PreviewPrevPage, a, 0},
    };
    for (const Step& s : steps) {
        s.action();
        EXPECT_EQ(View()->job, s.job);
        EXPECT_EQ(View()->page, s.page);
    }
    // Page up at the top of the first page and line down at the bottom of the last do nothing.
    PreviewVerticalScroll(14, 0);
    EXPECT_EQ(View()->job, a);
    EXPECT_EQ(View()->page, 0);
    PreviewLastPage();
    PreviewVerticalScroll(11, 0);
    EXPECT_EQ(View()->job, b);
    EXPECT_EQ(View()->page, 2);
    EXPECT_TRUE(PreviewAtEnd());
    // Keys: Home and End move the canvas; from the tree Left stays with the tree.
    EXPECT_EQ(PreviewKey(269, 1, 0), 1);
    EXPECT_EQ(View()->job, a);
    EXPECT_EQ(PreviewKey(259, 1, 1), 0);
    EXPECT_EQ(PreviewKey(257, 1, 1), 1);
    EXPECT_EQ(PreviewKey(270, 0, 0), 0);
    EXPECT_EQ(View()->job, a);
}

TEST_F(PreviewTest, ScrollingWithinPagesAndTheirEdges)
{
    AddJob("Fits", 1, 0.02, 0.03);
    EmfSpoolJob* tall = AddJob("Tall", 2, 0.015625, 0.0625);  // 625 pixels high
    Load(250, 400);
    // A page that fits: a y beyond half the visible height is refused, a smaller one becomes 0.
    EmfPreviewView* beyond = new EmfPreviewView(*View());
    beyond->y = 200;
    EXPECT_EQ(TryPreviewView(beyond, 0, 0), 0);
    EmfPreviewView* within = new EmfPreviewView(*View());
    within->y = 100;
    EXPECT_EQ(TryPreviewView(within, 0, 0), 1);
    EXPECT_EQ(View()->y, 0);
    // The tall page: line steps of 100 within it, then on to its next page at the top.
    PreviewGoToPage(tall, 0, 0, 0, 0);
    ASSERT_EQ(View()->job, tall);
    EXPECT_EQ(View()->visibleHeight, 400);
    PreviewVerticalScroll(11, 0);
    EXPECT_EQ(View()->y, 100);
    PreviewVerticalScroll(13, 0);
    EXPECT_EQ(View()->y, 225);  // clamped at page height - visible height
    PreviewVerticalScroll(11, 0);
    EXPECT_EQ(View()->page, 1);
    EXPECT_EQ(View()->y, 0);
    // Going up from the top of a page lands at the bottom of the one before.
    PreviewVerticalScroll(12, 0);
    EXPECT_EQ(View()->page, 0);
    EXPECT_EQ(View()->y, 225);
    // Dragging stops at the page's edges and never changes the page.
    PreviewDragBegin(50, 50);
    PreviewDragTo(50, -1000);
    EXPECT_EQ(View()->page, 0);
    EXPECT_EQ(View()->y, 225);
    PreviewDragTo(50, 5000);
    EXPECT_EQ(View()->page, 0);
    EXPECT_EQ(View()->y, 0);
    // The wheel: one notch down is one line.
    PreviewWheel(-120);
    EXPECT_EQ(View()->y, 100);
}

TEST_F(PreviewTest, TheCacheDropsTheOldestInsertedPage)
{
    EmfSpoolJob* job = AddJob("Many", 11, 0.02, 0.03);
    EmfPageCache* cache = NewEmfPageCache(doc_->spool, 10);
    EmfSpoolPage* first = GetCachedPage(cache, doc_, job, 0);
    ASSERT_NE(first, nullptr);
    for (int i = 1; i < 10; ++i) ASSERT_NE(GetCachedPage(cache, doc_, job, i), nullptr);
    // A hit hands out the same page and does not make it younger.
    EXPECT_EQ(GetCachedPage(cache, doc_, job, 0), first);
    EXPECT_EQ(cache->table.size(), 10u);
    ASSERT_NE(GetCachedPage(cache, doc_, job, 10), nullptr);
    EXPECT_EQ(cache->table.size(), 10u);
    EXPECT_EQ(cache->table.count({job, 0}), 0u);
    EXPECT_EQ(cache->table.count({job, 1}), 1u);
    EXPECT_EQ(GetCachedPage(cache, doc_, job, 11), nullptr);
    EXPECT_EQ(GetCachedPage(nullptr, doc_, job, 0), nullptr);
    DeleteEmfPageCache(cache);
}

TEST_F(PreviewTest, TreeTitlesAndThePathsThatDecidePrinting)
{
    EmfSpoolJob* one = AddJob("Drawing", 1, 0.02, 0.03);
    EmfSpoolJob* three = AddJob("Drawing", 3, 0.02, 0.03);
    AddJob("List", 2, 0.02, 0.03);
    AddJob("Drawing", 1, 0.02, 0.03);
    std::vector<std::string> expected = {"Drawing 1", "Drawing 2", "List", "Drawing 3"};
    EXPECT_EQ(PreviewJobTitles(doc_), expected);
    EXPECT_EQ(PreviewCheckPath(doc_, one, 0), "/0");
    EXPECT_EQ(PreviewCheckPath(doc_, three, 2), "/1/2");
    char path[20];
    PreviewPagePath(three, 1, path, sizeof path);
    EXPECT_STREQ(path, "/1/1");
    // Without the window every page prints.
    EXPECT_EQ(IsEmfPageChecked(doc_, three, 1), 1);
}

}  // namespace
