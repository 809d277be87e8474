// The print preview: a popup that shows the pages of the current spool document, a tree of its
// jobs and pages whose tick boxes say which pages print, zoom, scrolling and page navigation.
// The model (views, layout, zoom, navigation, page cache) works without the window; the window
// functions do nothing until the window is built.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/print/emfprint.h"

// The job and page at the top left, the scroll offsets, and what the layout made of them.
struct EmfPreviewView {
    EmfSpoolJob* job;
    int32_t page;
    int32_t x;
    int32_t y;
    int32_t verticalStep;
    int32_t visibleHeight;
    int32_t horizontalStep;
    int32_t visibleWidth;
    int32_t pagesPerScreen;
};

// Pages read back from the spool, at most capacity of them; the oldest inserted goes first.
struct EmfPageCache {
    struct Key {
        EmfSpoolJob* job;
        int32_t page;
        bool operator==(const Key& other) const { return job == other.job && page == other.page; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return size_t(reinterpret_cast<uintptr_t>(k.job) ^ uintptr_t(uint32_t(k.page)));
        }
    };
    struct Entry {
        Key key;
        EmfSpoolPage* page;
    };
    int32_t capacity;
    EmfSpoolFile* spool;
    std::list<Entry> ring;  // newest first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> table;
};

struct PreviewState {
    EmfSpoolDoc* doc = nullptr;
    EmfPageCache* cache = nullptr;
    int32_t totalPages = 0;
    int32_t totalHeight = 0;
    EmfPreviewView* view = nullptr;
    int32_t active = 0;
    int32_t zoom = 100;
    int32_t zoomState = 0;
    int32_t resolutionX = 72, resolutionY = 72;
    double scaleX = 1.0, scaleY = 1.0;
    double anchorX = 0, anchorY = 0;
    int32_t canvasWidth = 0, canvasHeight = 0;  // client size of "Paper"
    int32_t dragging = 0;
};
PreviewState& Preview();

// ---- Page cache ----
EmfPageCache* NewEmfPageCache(EmfSpoolFile* spool, int capacity);
void DeleteEmfPageCache(EmfPageCache* cache);
EmfSpoolPage* GetCachedPage(EmfPageCache* cache, EmfSpoolDoc* doc, EmfSpoolJob* job, int page);

// ---- Views and layout ----
struct PreviewLayout {
    int32_t columns, rows, marginX, marginY;
    int32_t visibleHeight, verticalStep, visibleWidth, horizontalStep, pagesPerScreen;
};
EmfPreviewView* NewPreviewView(int globalY, int x);
int FindPreviewPosition(int globalY, EmfSpoolJob** job, int* page, int* y);
int PreviewGlobalY(EmfSpoolJob* job, int page, int y);
int PreviewDocumentHeight();
int LayoutPreview(EmfPreviewView* view, PreviewLayout* out);
// Pixels of the job's sheet and printable area at the current scale.
int PreviewSheetPixels(EmfSpoolJob* job, RectValue* sheet, RectValue* printable);
int PreviewPageHeight(EmfSpoolJob* job);
int PreviewPageWidth(EmfSpoolJob* job);
int PreviewIsTall(EmfSpoolJob* job);

// ---- Loading ----
// Takes the document (one reference) and makes the first view; 1 when it is active.
int LoadPreviewModel(EmfSpoolDoc* doc);
void ClosePreviewModel();
// The client size of "Paper" changed.
void PreviewPaperSized(int width, int height);

// ---- Zoom, scrolling and navigation ----
void SetPreviewZoom(int percent, int keepY);
void SetPreviewZoomState(int state);
void ApplyPreviewZoomState();
void PreviewZoomIn();
void PreviewZoomOut();
void PreviewActualSize();
void PreviewPageFit();
void PreviewWidthFit();
void PreviewZoomEntered(int percent);
int TryPreviewView(EmfPreviewView* view, int scroll, int select);
void PreviewGoToPage(EmfSpoolJob* job, int page, int x, int y, int select);
void PreviewFirstPage();
void PreviewPrevPage();
void PreviewNextPage();
void PreviewLastPage();
void PreviewRowStep(int n);
void PreviewScrollTo(int x, int y, int scroll);
void PreviewScrollVertically(int d);
void SetPreviewViewAtY(int globalY, int x);
void PreviewHorizontalScroll(int code, int position);
void PreviewVerticalScroll(int code, int position);
void PreviewWheel(int delta);
void PreviewDragBegin(double x, double y);
void PreviewDragTo(double x, double y);
void PreviewDragEnd();
// Answers 1 when the key was taken (so the tree does not act on it).
int PreviewKey(int code, int flags, int fromTree);
int PreviewAtStart();
int PreviewAtEnd();

// ---- Tree and page selection ----
// Item titles of the document's jobs: a title met once stands alone, repeated ones are numbered.
std::vector<std::string> PreviewJobTitles(EmfSpoolDoc* doc);
void PreviewJobPath(EmfSpoolJob* job, char* buffer, int size);
void PreviewPagePath(EmfSpoolJob* job, int page, char* buffer, int size);
// The path of the tree item that decides whether a page prints.
std::string PreviewCheckPath(EmfSpoolDoc* doc, EmfSpoolJob* job, int page);
int IsEmfPageChecked(EmfSpoolDoc* doc, EmfSpoolJob* job, int page);

// ---- The window ----
void OpenEmfPreviewer();
void ShowEmfPreviewer();
void BuildEmfPreviewer();
void ReopenEmfPreviewer(int x, int y);
void LoadEmfPreviewDoc();
void CloseEmfPreviewDoc();
int IsEmfPreviewerShown();
void BuildPreviewTree();
void SelectPreviewTreeItem();
void UpdatePreviewScrollBars();
void UpdatePreviewStatus();
void UpdatePreviewNavButtons();
void PreviewInvalidatePaper();
void PreviewScrollPaper(int dx, int dy);
void PreviewShowZoom();
void PreviewSelectPageSize(int state);
