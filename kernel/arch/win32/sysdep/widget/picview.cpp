// Picture views: the table of their names and transparent flags, creation on a canvas, painting
// the update rectangle from the stretched picture.
#include "kernel/arch/win32/sysdep/widget/picview.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/picview");

namespace {

struct PictureViewEntry {
    std::string name;
    int transparent = 0;
};

// Made by the first view.
std::unordered_map<HWND, PictureViewEntry>* gPictureViewTable;

PictureViewEntry* Find(ZrWidget view)
{
    if (!gPictureViewTable || !view) return nullptr;
    auto it = gPictureViewTable->find(ToHwnd(view));
    return it == gPictureViewTable->end() ? nullptr : &it->second;
}

void DrawUpdate(HWND hwnd, DibHandle picture, const RECT& update, int transparent)
{
    RECT client = {};
    RectValue size;
    GetClientRect(hwnd, &client);
    double cw = client.right, ch = client.bottom;
    if (cw <= 0 || ch <= 0 || !ZrGetDIBSize(picture, &size)) return;
    double dw = std::fabs(size.width), dh = std::fabs(size.height);
    double ux = update.left, uy = update.top;
    double uw = update.right - update.left, uh = update.bottom - update.top;
    // The picture covers the whole client area; y counts from the DIB's bottom row.
    double sw = dw * uw / cw, sh = dh * uh / ch;
    RectValue source = MakeRect(ux / cw * dw, dh - sh - uy / ch * dh, sw, sh);
    RectValue dest = MakeRect(ux, uy, uw, uh);
    ZrWidget view = ToWidget(hwnd);
    PixWindowRec* px = ZrGetPxWindow(view);
    bool own = px == nullptr;
    if (own) px = PixWindow(nullptr, view);
    if (!px) return;
    if (transparent)
        ZrDrawDIBTransparent(px, source, dest, picture);
    else
        ZrDrawDIBHalftone(px, source, dest, picture);
    if (own) ZrClearPixWindow(px);
}

}  // namespace

ZrWidget ZrCreatePictureView(ZrWidget parent, int x, int y, int width, int height,
                             DibHandle picture, const char* name, int border, int clientEdge,
                             ZrRepaintHandler paint, ZrEventHandler events, ZrSizeHandler size,
                             ZrDropHandler drop, ZrContextMenuHandler contextMenu)
{
    RectValue own;
    if ((width == 0 || height == 0) && ZrGetDIBSize(picture, &own)) {
        if (width == 0) width = int(std::fabs(own.width));
        if (height == 0) height = int(std::fabs(own.height));
        int edge = clientEdge ? 6 : 2;
        width += edge;
        height += edge;
    }
    if (width < 0) {
        width = -width;
        x -= width;
    }
    if (height < 0) {
        height = -height;
        y -= height;
    }
    ZrWidget view = ZrCreateCanvas(parent, x, y, width, height, nullptr, border, clientEdge, paint,
                                   size, drop, contextMenu, 0, 0);
    if (!view) return nullptr;
    if (events) PutEventHandler(view, events);
    if (!gPictureViewTable) gPictureViewTable = new std::unordered_map<HWND, PictureViewEntry>();
    (*gPictureViewTable)[ToHwnd(view)] = PictureViewEntry {name ? name : "", 0};
    return view;
}

ZrWidget ZrCreateBorderedPictureView(ZrWidget parent, int x, int y, int width, int height,
                                     DibHandle picture, const char* name, int clientEdge,
                                     ZrRepaintHandler paint, ZrEventHandler events,
                                     ZrSizeHandler size, ZrDropHandler drop,
                                     ZrContextMenuHandler contextMenu)
{
    return ZrCreatePictureView(parent, x, y, width, height, picture, name, 1, clientEdge, paint,
                               events, size, drop, contextMenu);
}

const char* ZrGetPictureViewName(ZrWidget view)
{
    PictureViewEntry* entry = Find(view);
    return entry ? entry->name.c_str() : nullptr;
}

int ZrReplacePictureViewName(ZrWidget view, const char* name, int force)
{
    PictureViewEntry* entry = Find(view);
    if (!entry) return 0;
    std::string fresh = name ? name : "";
    if (!force && entry->name == fresh) return 0;
    entry->name = fresh;
    InvalidateRect(ToHwnd(view), nullptr, TRUE);
    return 1;
}

int ZrSetPictureViewName(ZrWidget view, const char* name)
{
    return ZrReplacePictureViewName(view, name, 0);
}

void ZrSetPictureViewTransparent(ZrWidget view, int transparent)
{
    PictureViewEntry* entry = Find(view);
    if (!entry) return;
    entry->transparent = transparent;
    InvalidateRect(ToHwnd(view), nullptr, TRUE);
}

void ZrPaintPictureView(ZrWidget view, DibHandle picture, const RectValue* update)
{
    if (!view) {
        ZR_NIL_PTR("ZrPaintPictureView");
        return;
    }
    if (!ZrGetMainWindow() || !picture) return;
    PictureViewEntry* entry = Find(view);
    int transparent = entry ? entry->transparent : 0;
    HWND hwnd = ToHwnd(view);
    // Painted once: the view does not mark itself for painting again, which would repaint it
    // for as long as it is shown.
    if (update) {
        RECT r = {LONG(update->x), LONG(update->y), LONG(update->x + update->width),
                  LONG(update->y + update->height)};
        if (!IsRectEmpty(&r)) DrawUpdate(hwnd, picture, r, transparent);
        return;
    }
    RECT r;
    if (!GetUpdateRect(hwnd, &r, TRUE) || IsRectEmpty(&r)) return;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    DrawUpdate(hwnd, picture, r, transparent);
    EndPaint(hwnd, &ps);
}

void ZrFreePictureViews()
{
    delete gPictureViewTable;
    gPictureViewTable = nullptr;
}
