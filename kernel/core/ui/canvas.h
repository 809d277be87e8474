// Window classes and canvas windows. A canvas window is a widget on which the kernel draws objects
// and receives their mouse and key events: the drawing window, the toolbox window and the small
// pictures of dialogs. Its record binds a window class (34 method slots called by event kind), a
// pixel window, a view and the current drawing, and carries the window's interaction state: the
// object being inserted, the selection, the target under the mouse, panning and the camera.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"

struct PixWindowRec;
struct View;
struct Snapper;
struct Snap;
struct CurDrawing;
struct CanvasWindow;
struct HashTable;
struct pseq;

constexpr int32_t kWindowClassSlots = 34;

// A slot word; each slot is cast to its own signature at the call, the window first.
typedef void (*WindowMethod)();

enum WindowSlot : int32_t {
    kWinOnEnter = 0,
    kWinOnExit = 1,
    kWinOnMove = 2,
    kWinOnDrag = 3,
    kWinOnDragRelease = 4,
    kWinOnDragExit = 5,
    kWinOnPress = 6,
    kWinOnBeginCapture = 7,
    kWinOnCancelInsert = 8,
    kWinOnDoubleClick = 9,
    kWinOnClick = 10,
    kWinOnScaleChanged = 11,
    kWinOnKey = 12,
    kWinOnDoubleClickRelease = 13,
    kWinOnDoubleDragRelease = 14,
    kWinOnDoubleDrag = 15,
    kWinOnRedraw = 16,
    kWinDrawRect = 17,  // an unbuffered view's area to draw now
    kWinOnRightPress = 18,
    kWinOnRightRelease = 19,
    kWinOnContextMenu = 20,
    kWinOnToolTip = 21,
    kWinInvalidateRect = 22,
    kWinOnWheel = 23,
    kWinOnMiddlePress = 24,
    kWinOnMiddleRelease = 25,
    kWinOnMiddleDrag = 26,
    kWinOnMiddleDragRelease = 27,
    kWinOnMiddleDragExit = 28,
};

// Slot signatures.
typedef intptr_t (*WindowFn)(CanvasWindow* w);                                   // 7, 8, 16, 17
typedef intptr_t (*WindowPointFn)(CanvasWindow* w, PointValue p);                // most
typedef intptr_t (*WindowPointArgFn)(CanvasWindow* w, PointValue p, int32_t a);  // 0, 23
typedef intptr_t (*WindowArgPointFn)(CanvasWindow* w, int32_t a, PointValue p);  // 20
typedef intptr_t (*WindowKeyFn)(CanvasWindow* w, int32_t key, int32_t down, int32_t shift,
                                int32_t ctrl, int32_t alt);                  // 12
typedef intptr_t (*WindowScaleFn)(CanvasWindow* w, double n, int32_t zero);  // 11
typedef intptr_t (*WindowTipFn)(CanvasWindow* w, PointValue p, char* text);  // 21
typedef intptr_t (*WindowRectFn)(CanvasWindow* w, RectValue rect);           // 22

// class (null), props, then:
struct WindowClass : PropertyHolder {
    WindowMethod* methods;  // kWindowClassSlots, zero at creation
    char* name;             // owned
    int32_t value;
};

inline WindowMethod GetWindowSlot(const WindowClass* klass, int32_t slot)
{
    return klass && slot >= 0 && slot < kWindowClassSlots ? klass->methods[slot] : nullptr;
}
template <class Fn> void SetWindowSlot(WindowClass* klass, int32_t slot, Fn fn)
{
    klass->methods[slot] = reinterpret_cast<WindowMethod>(fn);
}

constexpr int32_t kTargetNone = 0;
constexpr int32_t kTargetObj = 1;
constexpr int32_t kTargetSnap = 2;

struct CanvasWindow {
    WindowClass* klass;
    PixWindowRec* pixWin;  // owned
    View* view;            // owned
    CurDrawing* drawing;
    Snapper* cursorObj;
    Snapper* selectObj;
    Snap* selectSnap;
    int32_t savedLayer;  // -1 at creation
    PointValue refPoint;
    int32_t targetKind;
    void* target;
    int32_t panning;
    PointValue panStart;
    Snapper* activeCamera;
};

// Classes.
WindowClass* NewWindowClass(const char* name, int32_t value);
void PutWindowClass(const char* name, WindowClass* klass);
WindowClass* FindWindowClass(const char* name);
// Copies every slot the class leaves empty from the parent.
void InheritWindowSlots(WindowClass* klass, const WindowClass* parent);
void FreeWindowClasses();
// The kernel's three window classes, registered empty where missing: "BasicWindowClass", and
// "DrawingWindowClass" and "ToolboxWindowClass" which take BasicWindowClass's slots they leave
// empty. The class layer fills their slots.
void InitKernelWindowClasses();

// Windows.
CanvasWindow* NewCanvasWindow(WindowClass* klass, CurDrawing* drawing, PixWindowRec* px);
CanvasWindow* NewDrawingWindow(CurDrawing* drawing, PixWindowRec* px);
CanvasWindow* NewToolboxWindow(CurDrawing* drawing, PixWindowRec* px, double toolboxZoom);
void DeleteCanvasWindow(CanvasWindow* w);
void RebindCanvasWindow(void* owner, CanvasWindow* w, ZrWidget widget);
// The toolbox view's scale is the toolbox zoom divided by the toolbox scale; again after every
// change of the toolbox scale.
void ApplyToolboxScale();

// Accessors.
CurDrawing* GetWindowDrawing(const CanvasWindow* w);
struct ViewEntry;
ViewEntry* GetViewObjects(const CanvasWindow* w);
int32_t HasLiveViewObjects(const CanvasWindow* w);
PixWindowRec* GetWindowPixWin(const CanvasWindow* w);
double GetWindowWidth(const CanvasWindow* w);
double GetWindowHeight(const CanvasWindow* w);
int32_t IsPanning(const CanvasWindow* w);
void SetPanning(CanvasWindow* w, int32_t flag);
// A wheel zoom pans after its step (the drawing window class sets it around that pan): the
// pending boxes are then drawn in the pan.
int32_t IsWheelZooming();
void SetWheelZooming(int32_t flag);
PointValue GetPanStart(const CanvasWindow* w);
void StartPan(CanvasWindow* w, PointValue p);
PointValue GetWindowRefPoint(const CanvasWindow* w);
PointValue GetViewWindowRefPoint(const View* view);
void PutWindowRefPoint(CanvasWindow* w, PointValue p);

// The target under the mouse.
int32_t GetTargetKind(const CanvasWindow* w);
void SetTargetObj(CanvasWindow* w, Snapper* obj);
void SetTargetSnap(CanvasWindow* w, Snap* snap);
void ClearTarget(CanvasWindow* w);
Snapper* GetTargetObj(CanvasWindow* w);
Snap* GetTargetSnap(CanvasWindow* w);
// The object leaves every role in the window; the window that shows old gives them to new.
void ForgetObjInWindow(CanvasWindow* w, Snapper* obj);
// An object being deleted leaves every role in the current window and in its own window; the
// classes hear nothing and nothing is pooled again.
void ForgetDeletedObj(Snapper* obj);
// 1 for a canvas window record that exists (made and not yet deleted).
int32_t IsCanvasWindow(const CanvasWindow* w);
// A snap being freed is no window's selected snap or target any more.
void ForgetSnapInWindows(Snap* snap);
void ReplaceObjInWindow(Snapper* old, Snapper* replacement);

// Window services.
intptr_t RefreshWindow(CanvasWindow* w);
void ClearWindowBackground(CanvasWindow* w);
void AcquireWindowDC(CanvasWindow* w);
void ReleaseWindowDC(CanvasWindow* w);
// Around an operation that draws on the view's window: the outline of the window's object being
// dragged (its cursor object, else its selected object) is taken off the screen before and put
// back after, so that the repaint neither wipes it while it counts as drawn nor leaves it behind.
// Pairs nest; the outermost pair does the work.
void HideDragFeedback(View* view);
void ShowDragFeedback(View* view);
// Output redirection with the view point and draw mode saved (printing, pictures).
void PushOutputPixWin(int32_t mode, PixWindowRec* px);
void PopOutputPixWinMode();
void PushWindowOutput();
int32_t IsClearingWindow();
void SetClearingWindow(int32_t flag);
void ClearWindow(CanvasWindow* w);
void RegridViewObjects(CanvasWindow* w);
// Fills the object model's slots for views, marks, redraw, the grid, groups, selection, edges
// and the 3D preview with this drawing window's functions (the drawing record does it when made).
void RegisterModelSlots();

// The camera that drives the 3D preview, and the preview's invalidation. The 3D preview and
// automatic insertion lie above; they register how the preview is marked and whether an
// insertion runs. Unset: nothing to mark, no insertion.
void PutActiveCamera(Snapper* obj);
Snapper* GetActiveCamera();
struct PreviewHooks {
    void (*invalidate)();                // mark the 3D preview for re-rendering
    int32_t (*isInvalid)();              // already marked
    int32_t (*showsIn3D)(Snapper* obj);  // the object shows in 3D in the drawing window
    void (*refresh)();                   // the update step refreshes the preview window
    void (*requestRebuild)();            // a full rebuild at the next refresh
};
void SetPreviewHooks(const PreviewHooks* hooks);  // null: none
const PreviewHooks& GetPreviewHooks();
void Invalidate3DView();
void Invalidate3DObj(Snapper* obj);
