// Views: what a canvas window shows. The objects inserted in it (newest first), the marked ones,
// an optional spatial grid for fast picking and redraw, and the mapping between model metres and
// the window's pixels: an origin (the model point at the top-left pixel) and a zoom (pixels per
// metre). A view without a grid is unbuffered: its objects are drawn and erased at once.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct CanvasWindow;
struct PixWindowRec;
struct Snapper;
struct SnapperClass;
struct Snap;
struct Graph;
struct Grid;
struct ViewLink;
struct View;
struct HashTable;

// A node of the view's object list; prev is the address of the previous node's next field or of
// the head's.
struct ViewEntry {
    ViewEntry* next;
    ViewEntry** prev;
    View* view;
    ViewLink* link;
    uint64_t age;  // larger lies further up the list; see GetViewAge
};

// A node of the view's mark list; the head is a node of the same layout.
struct MarkNode {
    MarkNode* next;
    MarkNode* prev;
    View* view;
    ViewLink* link;
};

struct ViewPoint {
    double originX, originY, zoom;
};
constexpr int32_t kMaxViewPoints = 8;

struct View {
    CanvasWindow* window;
    ViewEntry* objects;  // head; objects->next is the newest
    MarkNode* marks;     // head; marks->next is the most recently marked
    Grid* grid;          // null: unbuffered
    double originX, originY;
    double zoom;
    ViewPoint viewPoints[kMaxViewPoints];
    int32_t depth;
    uint64_t ages;      // the last age given
    int32_t agesStale;  // the list was reordered: the ages are counted again when next asked
};

// What a view needs of its window and of the drawing window around it; the drawing window
// registers them. Unset entries: no pixel window, nothing to refresh or forget, not panning, no
// drawing or toolbox view, not printing, no toolbox, no selected snap, no drag shape.
struct ViewWindowHooks {
    PixWindowRec* (*pixWindow)(CanvasWindow* w);
    // The window's size in pixels; unset: the size of its pixel window.
    void (*pixelSize)(CanvasWindow* w, double* width, double* height);
    void (*refresh)(CanvasWindow* w);                                  // the whole window
    void (*redrawRect)(CanvasWindow* w, RectValue box, int32_t mode);  // unbuffered area
    void (*afterRedrawBox)(CanvasWindow* w, RectValue box);  // after a queued box is drawn
    void (*forgetObj)(CanvasWindow* w, Snapper* obj);
    int32_t (*isPanning)(CanvasWindow* w);
    int32_t (*isPanRedraw)(CanvasWindow* w);       // a pan step is being redrawn
    int32_t (*isMovingOrSizing)(CanvasWindow* w);  // the user moves or sizes the window
    View* (*drawingView)();
    View* (*toolboxView)();
    int32_t (*isPrinting)();
    double (*toolboxRightEdge)();  // pixels
    Snap* (*currentSelectSnap)();  // the current window's selected snap
    void (*hideDragShape)(View* view);
    void (*showDragShape)(View* view);
};
void SetViewWindowHooks(const ViewWindowHooks* hooks);  // null: none
const ViewWindowHooks& ViewHooks();

// Creation.
View* NewView(CanvasWindow* w);
Grid* NewViewGrid(View* view);
Grid* NewViewGridSized(View* view, int32_t cells, int32_t big);
int32_t HasViewGrid(const View* view);
void DeleteView(View* view);
View* GetWindowView(CanvasWindow* w);

// Objects in a view.
ViewLink* InsertInView(View* view, Snapper* obj, PointValue p, double rot);
ViewLink* InsertAndShow(View* view, Snapper* obj, PointValue p, double rot);
void RemoveFromView(Snapper* obj, int32_t erase);
void RemoveFromViewErase(Snapper* obj);
void RemoveFromAllViews(Snapper* obj);
void RemoveObjFromViews(Snapper* obj);
void UnlinkFromView(Snapper* obj);
void UnlinkFromViewForget(Snapper* obj);
// The view's objects as it lists them, newest first.
std::vector<Snapper*> ViewOrder(const View* view);
// Puts the view's list back in that order: objects that came in since stay in front of them,
// objects that left are skipped. What lies on top and the order of a saved drawing depend on it.
void PutViewOrder(View* view, const std::vector<Snapper*>& newestFirst);
int32_t IsInViewOf(const View* view, const Snapper* obj);
// The object's place in the view's list as a number that grows towards the newest: of two objects
// of one layer the younger is drawn over the older and picked first. 0 when not in the view.
uint64_t GetViewAge(View* view, const Snapper* obj);
View* GetObjView(const Snapper* obj);
// Moves obj's entry in its view's object list to just before old's, both in the same view: an
// object made anew for an old one takes its place in the drawing order.
void TakeViewPlaceOf(Snapper* obj, const Snapper* old);
CanvasWindow* GetObjWindow(const Snapper* obj);
View* GetLinkView(const ViewLink* link);
void RefreshLinkVisibility(ViewLink* link);
void NotifyDrawingTypeChanged(View* view);
int32_t CountViewObjects(const View* view);

// Drawing into a view; nothing while screen updates are blocked or without a pixel window.
void DrawGraphInView(View* view, const Graph* graph, PointValue p, double rot, int32_t mode);
void DrawGraphInViewFlags(View* view, const Graph* graph, PointValue p, double rot, int32_t mode,
                          int32_t flags);
void DrawGraphInViewOutline(View* view, const Graph* graph, PointValue p, double rot, int32_t mode);
void ResetViewClip(View* view);
PixWindowRec* GetViewPixWin(const View* view);
RectValue GetGraphScreenBounds(const View* view, const Graph* graph, PointValue p, double rot);
int32_t IsGraphHitInView(const View* view, const Graph* graph, PointValue p, PointValue pick,
                         double rot);

// The redirection of output to another pixel window (printing, pictures).
void InitOutputStack();
void PushOutputPixWin(PixWindowRec* px);
void PopOutputPixWin();
int32_t GetOutputDepth();
void FreeOutputStack();
// The screen's pixels per metre, or 1440 per inch while output is redirected.
double GetDevicePixelsPerMeter();

// Coordinates.
PointValue ScreenToModel(const View* view, PointValue sp);
double ScreenToModelDist(const View* view, double d);
PointValue ModelToScreen(const View* view, PointValue p);
double ModelToScreenDist(const View* view, double d);
double DeviceLengthToModel(double x);
RectValue ScreenRectToModel(const View* view, PointValue sp, double w, double h);
RectValue ModelRectToScreen(const View* view, PointValue p, double w, double h);
RectValue ModelToDeviceBox(const View* view, RectValue box);
RectValue GetViewModelRect(const View* view);
PointValue GetViewHalfExtent(const View* view);
PointValue GetViewOrigin(const View* view);
double GetViewZoom(const View* view);
double GetViewScale(const View* view);
double GetViewPixelWidth(const View* view);
double GetViewPixelHeight(const View* view);

// Boxes of view contents.
void ExtendRectIgnoringEmpty(RectValue* rect, RectValue box);
RectValue GetObjSetBox(CanvasWindow* w, HashTable* set);
RectValue GetViewObjectsBox(CanvasWindow* w);
RectValue GetViewObjectsBoxMode(CanvasWindow* w, int32_t mode);

// Origin, zoom and scale.
void SetViewOrigin(View* view, double x, double y);
void PanView(View* view, PointValue p, int32_t redraw);
void MoveViewOrigin(View* view, PointValue d);
void PanViewBy(View* view, PointValue d, int32_t redraw);
void SetViewZoom(View* view, double zoom);
void ZoomViewScale(View* view, double n);
void SetViewScale(View* view, double n, int32_t redraw);
void ZoomViewToRect(View* view, RectValue rect, double n, PointValue offset, int32_t redraw);
void ZoomToObject(Snapper* obj, double n, int32_t redraw);
void ZoomToFitAll(View* view, PointValue offset, double n, int32_t redraw);
void PushViewPoint(View* view);
void PopViewPoint(View* view, int32_t redraw);
void RefreshViewWindow(View* view);

// Picking at a screen point of the window, or at a model point of the view.
void PickInWindow(CanvasWindow* w, PointValue sp, Snapper** obj, Snap** snap);
void PickInWindowAlt(CanvasWindow* w, PointValue sp, Snapper** obj, Snap** snap);
void PickAtModelPoint(View* view, PointValue p, Snapper** obj, Snap** snap);
void PickAtModelPointAlt(View* view, PointValue p, Snapper** obj, Snap** snap);
