#include "kernel/custom/printzoom.h"

#include <vector>

#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"

namespace {

double gPrintZoom = 1.0;
std::vector<PrintScaleListener> gListeners;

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
