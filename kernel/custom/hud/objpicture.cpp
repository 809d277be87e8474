/*
 * Renders a set of objects to an enhanced metafile or a bitmap by moving the real objects, not
 * copies, into the view of a private window on that output, drawing them and moving them back.
 * Stage does the borrowing: the callers build it, test Ready, then call Scale, Take and Draw in
 * that order, and its destructor undoes the moves. The area of a whole set is measured before
 * Take, while the objects are still in their own window. The output has to outlive the Stage,
 * hence the inner blocks in the callers.
 */
#include "kernel/custom/hud/objpicture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"

namespace {

constexpr double kMargin = 0.01;

struct Member {
    Snapper* obj;
    View* home;
};

// The objects of the set that a view shows, each with the view it comes from, oldest first as
// their view lists them: each put in at the head, the picture lays them over each other as the
// view does, never in the order of where they lie in memory.
std::vector<Member> Members(HashSet* set)
{
    std::vector<View*> homes;
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next) {
            auto* obj = reinterpret_cast<Snapper*>(l->key);
            View* home = IsFullyAlive(obj) ? GetObjView(obj) : nullptr;
            if (home && std::find(homes.begin(), homes.end(), home) == homes.end())
                homes.push_back(home);
        }
    std::vector<Member> out;
    for (View* home : homes) {
        const std::vector<Snapper*> order = ViewOrder(home);
        for (auto o = order.rbegin(); o != order.rend(); ++o)
            if (IsInHashSet(set, reinterpret_cast<intptr_t>(*o)) && IsFullyAlive(*o) &&
                GetObjView(*o) == home)
                out.push_back({*o, home});
    }
    return out;
}

// Shown in the view at its own place, found by the view's grid; nothing is drawn now.
void PutInto(View* view, Snapper* obj)
{
    // Position and rotation are read while the object is still in its old view, then given to the
    // new link.
    PointValue p = GetObjPos(obj);
    double rot = GetObjRot(obj);
    if (GetObjView(obj)) RemoveFromView(obj, 0);
    ViewLink* link = InsertInView(view, obj, p, rot);
    RefreshLinkVisibility(link);
    if (view->grid) PutInGrid(obj);
}

// A private drawing window on the output for the objects, and everything it changed given
// back when it goes: the objects return to their views, the drawing window its selection and
// the printing flag its value.
class Stage {
public:
    Stage(PixWindowRec* px, bool printing) : printing_(printing)
    {
        // Noted before Take moves anything, for the destructor to put back.
        if (CanvasWindow* cur = GetCurWindow()) {
            selectObj_ = cur->selectObj;
            selectSnap_ = cur->selectSnap;
        }
        window_ = NewCanvasWindow(FindWindowClass("DrawingWindowClass"), GetCurDrawing(), px);
        // A failed window or view leaves Ready false. The callers then skip Take, so members_
        // stays empty and the destructor's loops do not touch a null window.
        if (!window_) return;
        window_->view = NewView(window_);
        if (window_->view) NewViewGrid(window_->view);
        wasPrinting_ = IsPrinting();
    }

    ~Stage()
    {
        // The members leave the private view before the first one goes home; objects that died
        // meanwhile are skipped.
        for (const Member& m : members_)
            if (IsFullyAlive(m.obj) && GetObjView(m.obj) == window_->view) RemoveFromView(m.obj, 0);
        ClearRedraw();
        for (const Member& m : members_)
            if (IsFullyAlive(m.obj)) PutInto(m.home, m.obj);
        // Each went back in at the head: the views' lists as they were, so that what lies on
        // top and the order a saved drawing lists its objects in stay the same.
        for (const auto& [home, order] : orders_) PutViewOrder(home, order);
        if (printing_) SetPrinting(wasPrinting_);
        if (window_) {
            // The caller frees the output itself.
            window_->pixWin = nullptr;
            DeleteCanvasWindow(window_);
        }
        // Selects again only when the window has no selection now and the object is alive and back
        // in it, so a selection that survived or was made since is kept.
        CanvasWindow* cur = GetCurWindow();
        if (cur && selectObj_ && IsFullyAlive(selectObj_) && !cur->selectObj &&
            GetObjWindow(selectObj_) == cur)
            SetWindowSelectObj(cur, selectObj_, selectSnap_);
    }

    // Has to be true before view, Scale, Take or Draw is called, since they use the window and its
    // view unchecked.
    bool Ready() const { return window_ && window_->view; }
    View* view() const { return window_->view; }

    void Scale(double n, PointValue origin)
    {
        ZoomViewScale(view(), n);
        PanView(view(), origin, 0);
    }

    void Take(const std::vector<Member>& members)
    {
        if (printing_) SetPrinting(1);
        members_ = members;
        // Each home view's order is recorded once, before the first object leaves; later the list
        // would already lack the moved objects.
        for (const Member& m : members_)
            if (std::none_of(orders_.begin(), orders_.end(),
                             [&](const auto& o) { return o.first == m.home; }))
                orders_.emplace_back(m.home, ViewOrder(m.home));
        for (const Member& m : members_) PutInto(view(), m.obj);
    }

    // The area drawn now, with the view's corner at corner.
    void Draw(RectValue area, PointValue corner)
    {
        PanView(view(), corner, 0);
        // The redraw is queued and flushed here because the callers read or close the output right
        // after Draw.
        QueueRedrawUnclipped(view(), area, 1);
        FlushRedraw(view());
    }

private:
    bool printing_;
    int wasPrinting_ = 0;
    CanvasWindow* window_ = nullptr;
    std::vector<Member> members_;
    std::vector<std::pair<View*, std::vector<Snapper*>>> orders_;
    Snapper* selectObj_ = nullptr;
    Snap* selectSnap_ = nullptr;
};

PixWindowRec* CurrentPixWin()
{
    View* view = GetCurView();
    return view ? GetViewPixWin(view) : nullptr;
}

// An inch is 0.0254 m, so 96 dpi gives about 3780 pixels per metre.
double PixelsPerMetre(int dpi) { return dpi / 0.0254; }

// The set of the current drawing window's objects that print.
HashSet* PrintableSet(const std::vector<Snapper*>& candidates)
{
    // The caller owns the new set; objects with a nonzero DTNotOnPrinter are left out.
    HashSet* set = NewHash(32);
    for (Snapper* obj : candidates)
        if (IsFullyAlive(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter))
            PutHashSet(set, reinterpret_cast<intptr_t>(obj));
    return set;
}

// Takes over the set and deletes it, drawn or not; an empty set gives null.
DibHandle RenderSet(HashSet* set, int32_t width, int32_t height)
{
    DibHandle dib = set->count > 0 ? RenderObjectsToDIB(set, width, height, 1) : nullptr;
    DeleteHash(set);
    return dib;
}

// Takes over the bitmap and frees it whatever the save returned. A null bitmap gives 0, so a
// render that produced nothing reaches the caller as 0 with no file written.
int32_t SaveDib(DibHandle dib, const char* path)
{
    if (!dib) return 0;
    int32_t result = ZrSaveDIB(dib, path);
    ZrFreeDIB(dib);
    return result;
}

}  // namespace

void ExportObjectsToEmf(const char* fileName, HashSet* set)
{
    PixWindowRec* reference = CurrentPixWin();
    if (!reference || !fileName) return;
    RectValue area = GrowRect(GetObjSetBox(GetCurWindow(), set), kMargin);
    PixWindowRec* px = NewEnhMetaFilePixWindow(reference, fileName, nullptr, nullptr);
    if (!px) return;
    {
        Stage stage(px, true);
        if (stage.Ready()) {
            stage.Scale(1, GetViewOrigin(GetCurView()));
            stage.Take(Members(set));
            stage.Draw(area, MakePoint(area.x, area.y));
        }
        // Runs also when the stage was not ready, and before the stage's destructor moves the
        // objects home, so that move adds nothing to the metafile.
        ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
    }
    ZrClearPixWindow(px);
}

int32_t ExportObjectsToEmfIfAny(const char* fileName, HashSet* set)
{
    if (!set || set->count == 0) return 0;
    ExportObjectsToEmf(fileName, set);
    return 1;
}

DibHandle RenderObjectsToDIB(HashSet* set, int32_t width, int32_t height, int32_t centre)
{
    PixWindowRec* reference = CurrentPixWin();
    if (!reference || width <= 0 || height <= 0) return nullptr;
    RectValue r = GrowRect(GetObjSetBox(GetCurWindow(), set), kMargin);
    PixWindowRec* mem = CreateCompatibleMemPx(reference, width, height);
    if (!mem) return nullptr;
    DibHandle dib = nullptr;
    {
        Stage stage(mem, true);
        if (stage.Ready()) {
            double px = PixelsPerMetre(PixWindowLogPixelsX(mem));
            double py = PixelsPerMetre(PixWindowLogPixelsY(mem));
            // The larger ratio makes both sides fit. At 96 dpi an area of 10 by 5 on 500 by 400
            // pixels gives 75.6 and 47.2, so n is 75.6 and the 400 pixels cover a height of 8. The
            // centring offset is then (5 - 8) / 2 = -1.5, which leaves half the spare height on
            // each side.
            double n = std::max(r.width * px / width, r.height * py / height);
            PointValue offset = MakePoint(0, 0);
            if (centre)
                offset =
                    MakePoint((r.width - width * n / px) / 2, (r.height - height * n / py) / 2);
            ScrnFillRect(mem, 0.0, 0.0, double(width), double(height), MakeRgb(255, 255, 255));
            stage.Scale(n, GetViewOrigin(GetCurView()));
            stage.Take(Members(set));
            stage.Draw(r, MakePoint(r.x + offset.x, r.y + offset.y));
            dib = ZrMemPxToDIB(mem);
        }
    }
    DeleteCompatibleMemPx(mem);
    return dib;
}

DibHandle RenderObjectsAtScale(HashSet* set, double originX, double originY, float width,
                               float height, double n)
{
    PixWindowRec* reference = CurrentPixWin();
    // Written as a negation so that a NaN scale is refused too.
    if (!reference || !(n > 0)) return nullptr;
    // Here the scale fixes the pixel size: a width of 10 at n = 100 and 96 dpi comes to 377.95 and
    // is cut to 377. An area that comes to less than one pixel either way gives null.
    int32_t w = int32_t(width * PixelsPerMetre(PixWindowLogPixelsX(reference)) / n);
    int32_t h = int32_t(height * PixelsPerMetre(PixWindowLogPixelsY(reference)) / n);
    if (w <= 0 || h <= 0) return nullptr;
    PixWindowRec* mem = CreateCompatibleMemPx(reference, w, h);
    if (!mem) return nullptr;
    DibHandle dib = nullptr;
    {
        Stage stage(mem, false);
        if (stage.Ready()) {
            ScrnFillRect(mem, 0.0, 0.0, double(w), double(h), MakeRgb(255, 255, 255));
            stage.Scale(n, GetViewOrigin(GetCurView()));
            stage.Take(Members(set));
            stage.Draw(MakeRect(originX, originY, width, height), MakePoint(originX, originY));
            dib = ZrMemPxToDIB(mem);
        }
    }
    DeleteCompatibleMemPx(mem);
    return dib;
}

DibHandle RenderDrawingToDIB(int32_t width, int32_t height)
{
    View* view = GetCurView();
    if (!view) return nullptr;
    std::vector<Snapper*> all;
    // Starts after the list's head entry. The objects are gathered first because rendering moves
    // them out of this list.
    for (ViewEntry* e = view->objects->next; e; e = e->next) all.push_back(e->link->obj);
    return RenderSet(PrintableSet(all), width, height);
}

int32_t SaveDrawingBitmap(const char* path, int32_t width, int32_t height)
{
    return SaveDib(RenderDrawingToDIB(width, height), path);
}

DibHandle RenderGroupToDIB(Snapper* obj, int32_t width, int32_t height)
{
    if (!obj || !IsFullyAlive(obj)) return nullptr;
    pseq* group = GetConnectedSet(obj, 1, 0, 1, 0);
    std::vector<Snapper*> members;
    // The pointers are copied out so that the sequence can go before the rendering starts; a null
    // group leaves members empty, which ends in a null bitmap.
    for (int i = group ? group->first : 0; group && i <= group->last; i++)
        members.push_back(static_cast<Snapper*>(group->cells[i]));
    DeleteSeq(group);
    return RenderSet(PrintableSet(members), width, height);
}

int32_t SaveGroupBitmap(const char* path, Snapper* obj, int32_t width, int32_t height)
{
    return SaveDib(RenderGroupToDIB(obj, width, height), path);
}
