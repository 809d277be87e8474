#include "kernel/custom/printzoom.h"

#include <vector>

#include "kernel/arch/win32/sysdep/draw/devmap.h"
#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"

namespace {

double gPrintZoom = 1.0;
std::vector<PrintScaleListener> gListeners;

// The area queued whole and drawn into the current output now. A page is blank paper: its
// area is cleared only when the printout asks for a filled background, so that nothing drawn
// before the drawing (a template's frame and title block) is painted over.
void DrawArea(View* view, RectValue area)
{
    QueueRedrawUnclipped(view, area, GetOutputFillBg() ? 1 : 0);
    FlushRedraw(view);
}

// The print run around the drawing of the output: print mode, redirection, the device's
// mapping, and everything given back afterwards. draw does the drawing itself.
template <class Draw>
void RunPrint(Snapper* obj, PixWindowRec* px, double zoom, PrintStepFn before, PrintStepFn after,
              Draw draw)
{
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    if (!w || !view || !px) {
        // Nothing can be drawn; the steps are still told once each.
        if (before) before(obj);
        if (after) after(obj);
        return;
    }
    if (auto cancel = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert)))
        cancel(w);
    FlushUpdates();
    int wasPrinting = IsPrinting();
    SetPrinting(1);
    SetPrintZoom(zoom);
    NotifyDrawingTypeChanged(view);
    SetOutputFillBg(obj && GetPropOrNil(obj, &cCurPkgSym::fillBg) ? 1 : 0);
    // The objects hidden on paper, and the step before as it fits the texts to the page, ask for
    // redraws while the view still has the screen's zoom: flushed into the page, they drew pieces
    // of the plan at their screen places, outside the area printed. Dropped: the area is drawn
    // whole.
    ClearRedraw();
    PushOutputPixWin(0, px);
    BeginOutput(px);
    HoldObjRedraws();
    if (before) before(obj);
    ReleaseObjRedraws();
    ClearRedraw();
    ZrDeviceMapping mapping;
    ZrSaveDeviceMapping(px, &mapping);
    ZrSetFloatControlWord();
    NotifyPrintScale(zoom);
    // The program runs on the Windows NT family only, where the output's pixel scale is 1.
    draw(w, zoom);
    EndOutput();
    ZrRestoreDeviceMapping(px, &mapping);
    PopOutputPixWinMode();
    SetPrinting(wasPrinting);
    SetOutputFillBg(0);
    NotifyDrawingTypeChanged(view);
    if (after) after(obj);
}

}  // namespace

void SetPrintZoom(double zoom) { gPrintZoom = zoom; }

double GetPrintZoom() { return gPrintZoom; }

void AddPrintScaleListener(PrintScaleListener listener)
{
    if (!listener) return;
    if (gListeners.empty()) gListeners.reserve(4);
    gListeners.push_back(listener);
}

void FreePrintScaleListeners() { std::vector<PrintScaleListener>().swap(gListeners); }

void NotifyPrintScale(double zoom)
{
    if (gListeners.empty()) return;
    View* view = ViewHooks().drawingView ? ViewHooks().drawingView() : nullptr;
    if (!view) return;
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        for (PrintScaleListener listener : gListeners) listener(e->link->obj, zoom);
}

void DrawObjOutput(Snapper* obj, CanvasWindow* w, PointValue origin, double scale,
                   const RectValue* within)
{
    View* view = w ? w->view : nullptr;
    if (!view) return;
    auto* frame = obj && GetPropOrNil(obj, &cCurPkgSym::printOutFrame)
                      ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &cCurPkgSym::frameObj))
                      : nullptr;
    if (frame && IsFullyAlive(frame)) {
        RectValue box = GetObjBoundBox(frame);
        ZoomViewToRect(view, box, scale, origin, 0);
        DrawArea(view, box);
    } else {
        ZoomToFitAll(view, origin, scale, 0);
        RectValue page = GetViewModelRect(view);
        // The redraw clips to the area it is given.
        if (within)
            page = MakeRect(page.x + within->x * page.width, page.y + within->y * page.height,
                            within->width * page.width, within->height * page.height);
        DrawArea(view, page);
    }
}

void PrintDrawing(Snapper* obj, PixWindowRec* px, double zoom, PointValue origin,
                  PrintStepFn before, PrintStepFn after)
{
    RunPrint(obj, px, zoom, before, after,
             [&](CanvasWindow* w, double scale) { DrawObjOutput(obj, w, origin, scale); });
}

void PrintDrawingWithin(Snapper* obj, PixWindowRec* px, double zoom, PointValue origin,
                        RectValue within, PrintStepFn before, PrintStepFn after)
{
    RunPrint(obj, px, zoom, before, after,
             [&](CanvasWindow* w, double scale) { DrawObjOutput(obj, w, origin, scale, &within); });
}

void PrintDrawingBox(Snapper* obj, PixWindowRec* px, double zoom, RectValue box, PointValue origin,
                     PrintStepFn before, PrintStepFn after)
{
    RunPrint(obj, px, zoom, before, after, [&](CanvasWindow* w, double scale) {
        ZoomViewToRect(w->view, box, scale, origin, 0);
        DrawArea(w->view, box);
    });
}
