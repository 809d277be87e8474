// The drawing pages of the quotation printout.
#include "dravik/main/drawprint.h"

#include <algorithm>

#include "dravik/main/listprint.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/print/drawpage.h"
#include "std/common/room/room.h"

double DravikRoomFitZoom(double boxWidth, double boxHeight, double rectWidth, double rectHeight)
{
    const double w = rectWidth > 0 ? boxWidth / rectWidth : 0;
    const double h = rectHeight > 0 ? boxHeight / rectHeight : 0;
    return 1.1 * (w >= h ? w : h);
}

RectValue DravikRoomPrintBox(Snapper* room)
{
    RectValue box = GetObjBoundBox(room);
    for (Snapper* obj : GetSetMembers(GetRoomSet(room)))
        if (IsAlive(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter))
            ExtendRect(&box, GetConnectedBoundBox(obj));
    return box;
}

std::vector<Snapper*> DravikViewRooms()
{
    std::vector<Snapper*> rooms;
    View* view = GetCurView();
    if (!view || !view->objects) return rooms;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && IsAnyRoom(obj)) rooms.push_back(obj);
    }
    return rooms;
}

namespace {

int32_t PackageScale(PkgObject* pkg)
{
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, &cCurPkgSym::scale)) : 0;
}

}  // namespace

void DravikPrintDrawingPage(PkgObject* pkg, PixWindowRec* px, Snapper* area)
{
    if (!area || IsPrintOutFrame(area)) {
        PrintDrawingPage(pkg, px, area);
        return;
    }
    if (!IsAnyRoom(area)) {
        PrintDrawingPageWith(pkg, px, PackageScale(pkg), [] { });
        return;
    }
    // The title block keeps the package's scale; the room is drawn at its fit.
    PrintDrawingPageWith(pkg, px, PackageScale(pkg), [&] {
        double w = 0, h = 0;
        GetPrintPageSize(px, &w, &h);
        const RectValue box = DravikRoomPrintBox(area);
        const double zoom =
            DravikRoomFitZoom(box.width, box.height, w - kDrwLeftMargin - kDrwRightMargin,
                              h - kDrwUpMargin - kDrwDownMargin);
        if (zoom > 0) PrintDrawingBox(nullptr, px, zoom, box, MakePoint(0, 0), nullptr, nullptr);
    });
}

void DravikPrintDrawingAndListPage(PkgObject* pkg, PixWindowRec* px, Snapper* frame)
{
    const auto n = static_cast<int32_t>(GetRealPropOrZero(frame, &zcp::FrameScale));
    PrintDrawingPageWith(pkg, px, n, [&] {
        if (!IsPrintOutFrame(frame)) return;
        RectValue box;
        GetPrintFrameRect(&box, frame);
        box.height /= 2;
        PrintDrawingBox(nullptr, px, n, box, MakePoint(0, -box.height / 2), nullptr, nullptr);
        DravikPrintListOnDrawingPage(pkg);
    });
}
