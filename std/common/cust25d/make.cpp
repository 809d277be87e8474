// Making custom 2.5D boxes: from the selected object (its class and properties copied into a
// hidden source, its size measured through the 3D kernel), as the drawing window's new object;
// after each placement the next box of the same source follows the mouse until it leaves the
// drawing. Also the box's article lines and info text, which are the source's, and what a read
// drawing needs: the hidden source made again from the property object, the attach type found
// again from where the box sits.
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/window/drawing.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/ui/main/menus.h"
#include "std/common/classkit.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/cust25d/make");

namespace {

// The last source measured, with its box: a chain of boxes measures once.
Snapper* gMeasured = nullptr;
Cust25DBox gMeasuredBox {};
const SnapperClass* gMeasuredClass = nullptr;
// The source of the chain of insertions, until the mouse leaves the drawing window.
Snapper* gInsertSource = nullptr;

void ResetIn3D() { Reset3D(); }
intptr_t ShapeIn3D(Snapper* source)
{
    auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(source, kSlotGet3D);
    return get3D ? get3D(source, 0) : 0;
}
void BoundsIn3D(intptr_t shape, float* minimum, float* maximum)
{
    GetPrimBounds3D(static_cast<Obj3D>(shape), minimum, maximum);
}
void DestroyIn3D(intptr_t shape) { DestroyPrimNow3D(static_cast<Obj3D>(shape)); }

const Cust25DMeasureHooks kKernelMeasure = {&ResetIn3D, &ShapeIn3D, &BoundsIn3D, &DestroyIn3D};
Cust25DMeasureHooks gMeasure = kKernelMeasure;

bool IsOfClass(const Snapper* obj, const char* className)
{
    ClassRecord* klass = obj ? GetClass("StdCommon", className) : nullptr;
    return klass && IsInstanceOf(klass, obj);
}

// A snapper of the source's class with the source's own properties and surfaces.
Snapper* CopyOfSource(Snapper* source)
{
    const char* pkg = ObjClass(source)->pkgName;
    const char* name = ObjClass(source)->name;
    auto* klass = static_cast<SnapperClass*>(LookupClass(pkg ? pkg : "", name ? name : ""));
    if (!klass) return nullptr;
    Snapper* copy = NewSnapper(klass, GetObjLayer(source));
    CopyPropsChecked(copy, source);
    if (HasProp(source, &zcs::Surfaces))
        PutStructProp(copy, &zcs::Surfaces, GetProp(source, &zcs::Surfaces));
    return copy;
}

void PutSize(Snapper* box, const Cust25DBox& size)
{
    PutRealProp(box, &zcs::UpThick, size.Width() / 2);
    PutRealProp(box, &zcs::DownThick, size.Width() / 2);
    PutRealProp(box, &zcs::width, size.Width());
    PutRealProp(box, &zcs::depth, size.Depth());
    PutRealProp(box, &zcs::height, size.Height());
}

int32_t RunMakeCustom25D()
{
    MakeCustom25D();
    return 0;
}

int32_t SelectionAllowsCustom25D()
{
    Snapper* selected = GetSelectObj();
    return selected && GetPropOrNil(selected, &zp::AllowCopyTo25D) ? 1 : 0;
}

void OpenCustom25D() { MakeCustom25D(); }

// Quitting: the hidden sources of the current view's boxes go with the drawing.
void PoolHiddenSources()
{
    View* view = GetCurView();
    if (!view || !view->objects) return;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        Snapper* hidden = obj && IsFullyAlive(obj) ? GetCust25DHidden(obj) : nullptr;
        if (hidden && IsFullyAlive(hidden)) PutInDeadpool(hidden, 1);
    }
}

// A box read from a drawing takes the snap type of the attach point it sits on.
void RestoreAttachType(Snapper* obj, int32_t)
{
    if (!IsOfClass(obj, "Custom25D")) return;
    Snap* center = FindSnap(obj, &zn::center);
    Attach* attach = center ? FindMatchingAttach(obj, center) : nullptr;
    if (attach)
        PutProp(obj, &StdCommonProp::Cust25DAttachType, reinterpret_cast<intptr_t>(attach->type));
    ReshapeObj(obj);
}

}  // namespace

void SetCust25DMeasureHooks(const Cust25DMeasureHooks* hooks)
{
    gMeasure = hooks ? *hooks : kKernelMeasure;
    gMeasured = nullptr;
}

Cust25DBox MeasureCust25DSource(Snapper* source)
{
    gMeasure.reset();
    float minimum[3] = {1, 1, 1}, maximum[3] = {-1, -1, -1};
    if (intptr_t shape = gMeasure.shape(source)) {
        gMeasure.bounds(shape, minimum, maximum);
        gMeasure.destroy(shape);
    }
    gMeasure.reset();
    const double lo[3] = {minimum[0], minimum[1], minimum[2]};
    const double hi[3] = {maximum[0], maximum[1], maximum[2]};
    return Cust25DBoxOfBounds(lo, hi);
}

Snapper* NewCustom25DFrom(Snapper* source)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Custom25D"));
    if (!klass || !source || !IsFullyAlive(source) || IsOfClass(source, "Cust25DPropObj"))
        return nullptr;
    Snapper* copy = CopyOfSource(source);
    if (!copy) return nullptr;
    // Another object may since live where a deleted source was: its class tells them apart.
    if (source != gMeasured || ObjClass(source) != gMeasuredClass) {
        gMeasuredBox = MeasureCust25DSource(source);
        gMeasured = source;
        gMeasuredClass = ObjClass(source);
    }
    Snapper* box = NewSnapper(klass, 0);
    PutStrProp(box, &StdCommonProp::Cust25DName, ObjClass(source)->name);
    PutStrProp(box, &StdCommonProp::Cust25DPkg, ObjClass(source)->pkgName);
    PutObjProp(box, &StdCommonProp::Cust25DObj, copy);
    PutSize(box, gMeasuredBox);
    return box;
}

void MakeCustom25D()
{
    Snapper* source = GetSelectObj();
    gInsertSource = nullptr;
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    Snapper* box = NewCustom25DFrom(source);
    if (!box) return;
    gInsertSource = source;
    ReleaseCursorObj(w);
    PutProp(box, &zcp::dropped, 0);
    PutCursorObj(w, box);
    // The box shows at once where the mouse last was; the next move places it anyway.
    const PointValue at = GetLastDrawingPoint();
    if (auto enter = reinterpret_cast<WindowPointArgFn>(GetWindowSlot(w->klass, kWinOnEnter)))
        enter(w, ModelToScreen(GetWindowView(w), at), 0);
    if (GetCursorObj(w) != box || !IsFullyAlive(box)) return;
    PutSelectSnap(FindSnap(box, &zn::center));
    ReshapeObj(box);
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(box, kStdAnimate)) animate(box, at);
}

void ContinueCustom25DChain()
{
    Snapper* source = gInsertSource;
    if (!source || !IsFullyAlive(source)) {
        gInsertSource = nullptr;
        return;
    }
    SetSelectObj(source, nullptr);
    MakeCustom25D();
}

Snapper* GetCust25DInsertSource() { return gInsertSource; }
void ForgetCust25DInsertSource() { gInsertSource = nullptr; }

void ForgetCust25DSources()
{
    gInsertSource = nullptr;
    gMeasured = nullptr;
}

void Cust25DContextMenuHook(Snapper* obj, pseq* items, PointValue)
{
    if (!items || !obj || !GetPropOrNil(obj, &zp::AllowCopyTo25D)) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "Custom25DMenuItem", GetRs("ZRMain", "Custom25DMenuItem"), "",
                             "", 1, 0, 0, &OpenCustom25D, nullptr));
}

void RebuildCust25DObj(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return;
    const char* pkg = reinterpret_cast<const char*>(GetPropOrNil(obj, &StdCommonProp::Cust25DPkg));
    const char* name =
        reinterpret_cast<const char*>(GetPropOrNil(obj, &StdCommonProp::Cust25DName));
    if (!pkg || !name) return;
    InitPkg(pkg);
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, name));
    if (!klass) {
        // A drawing from an installation with other packages: the box stays, listing nothing.
        char line[600];
        mSafeSPrintf(line, "custom 2.5D object: no class %s of %s\n", name, pkg);
        ZrLogLine(kZrSourceName, __LINE__, line);
        return;
    }
    Snapper* copy = NewSnapper(klass, 0);
    Snapper* holder = GetCust25DPropObj(obj);
    if (!holder) {
        DeleteSnapper(copy);
        return;
    }
    CopyPropsChecked(copy, holder);
    PutObjProp(obj, &StdCommonProp::Cust25DObj, copy);
}

void ListCustom25DParts(Snapper* obj, Snapper*, ItemList* list)
{
    Snapper* hidden = GetCust25DHidden(obj);
    if (!hidden || !IsAlive(hidden)) return;
    if (Snapper* holder = GetCust25DPropObj(obj)) CopyPropsChecked(hidden, holder);
    if (auto getParts = ObjSlot<void (*)(Snapper*, ItemList*)>(hidden, kStdGetParts))
        getParts(hidden, list);
}

void InstallCustom25DHooks()
{
    PutAfterLoadHook(&RestoreAttachType);
    static bool once = false;
    if (once) return;
    once = true;
    PutQuitCallback(&PoolHiddenSources);
}

void InstallCustom25DMenuCommand()
{
    PutMenuCommand("Custom25DMenuItem", &RunMakeCustom25D, &SelectionAllowsCustom25D);
}
