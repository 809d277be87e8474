/*
 * Projects points of space onto the drawing plane and back through a linear map with an offset,
 * and rebuilds the entries of a toolbox page on request. RefreshToolbox takes the objects in the
 * page's table, while RefreshSelectsByFlags takes the classes registered for the page with
 * matching flags; both go through Rebuild, which leaves the real work to hooks set from outside.
 * When MustQueue answers true, only the page's name is queued. The projection, the look, the hooks
 * and the registry are state shared across the file.
 */
#include "kernel/core/select/select.h"

#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"

ZR_SOURCE_NAME("kernel/custom/select/select");

namespace {

ProjectionContext gContext = InitialProjectionContext();
int32_t gToolboxLook = 1;
SelectRefreshHooks gHooks {};

// hasPkg keeps a missing package apart from an empty one; without a package, the refresh passes
// the page's own name as the class package.
struct RefreshEntry {
    bool hasPkg;
    std::string classPkg;
    std::string className;
    int32_t flags;
};
struct RefreshPage {
    std::string page;
    std::vector<RefreshEntry> entries;
};
std::vector<RefreshPage>* gRegistry = nullptr;

const char* StrProp(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}

// Packages loading, the page not shown or a progress window up: the page's next show rebuilds.
bool MustQueue(const char* page)
{
    if (gHooks.isLoadingPackages && gHooks.isLoadingPackages()) return true;
    // Without this hook no page counts as shown, so every refresh is queued.
    const char* active = gHooks.activeToolboxPkg ? gHooks.activeToolboxPkg() : nullptr;
    if (!active || std::string(active) != page) return true;
    return gHooks.isProgressShown && gHooks.isProgressShown();
}

// The rebuilt entries are drawn at once: an entry that became unavailable shows it greyed while
// the page keeps the focus in the field that changed it, not at the next paint.
void ShowRebuiltEntries()
{
    if (View* view = GetCurToolboxView()) FlushRedraw(view);
}

void Rebuild(const char* page, Snapper* obj, const char* classPkg, const char* className,
             bool reshape)
{
    // Read first, because the rebuild may change or delete obj.
    bool size = HasProp(obj, &zsp::sizeSelect) != 0;
    RebuildToolboxEntry(page, obj, classPkg, className);
    if (!reshape || !IsFullyAlive(obj)) return;
    CallObjSlot(obj, kSlotReshape, 0);
    RedrawSnapper(obj, size ? 0 : 1);
}

}  // namespace

// ---- Projection ----

ProjectionContext InitialProjectionContext()
{
    ProjectionContext c {};
    // SetProjectionRotation folds ox and oy into the matrix, so they must be set before it.
    c.ox = c.oy = kProjectionOblique;
    SetProjectionRotation(&c, 0, 0, 0);
    return c;
}

ProjectionContext* GetProjectionContext() { return &gContext; }

// Each output row is a rotation row minus ox or oy times r2. With all angles 0, (x, y, z) lands at
// (x + ox*y, oy*y + z). x0 and y0 are left as they were, so an offset in use must be set again
// afterwards.
ProjectionContext* SetProjectionRotation(ProjectionContext* c, double a, double b, double cAngle)
{
    if (!c) return c;
    double sa, ca, sb, cb, sc, cc;
    SinCos(a, &sa, &ca);
    SinCos(b, &sb, &cb);
    SinCos(cAngle, &sc, &cc);
    const double r0[3] = {cb * cc, sa * sb * cc + ca * sc, ca * sb * cc + sa * sc};
    const double r1[3] = {-sb, sa * cb, ca * cb};
    const double r2[3] = {cb * sc, sa * sb * sc - ca * cc, ca * sb * sc + sa * cc};
    c->xx = r0[0] - c->ox * r2[0];
    c->xy = r0[1] - c->ox * r2[1];
    c->xz = r0[2] - c->ox * r2[2];
    c->yx = r1[0] - c->oy * r2[0];
    c->yy = r1[1] - c->oy * r2[1];
    c->yz = r1[2] - c->oy * r2[2];
    return c;
}

// Stores the image of the offset under the current matrix; ProjectPoint then acts as if the point
// had been shifted by it.
ProjectionContext* SetProjectionOffset(ProjectionContext* c, double x, double y, double z)
{
    if (!c) return c;
    c->x0 = x * c->xx + y * c->xy + z * c->xz;
    c->y0 = x * c->yx + y * c->yy + z * c->yz;
    return c;
}

PointValue* ProjectPoint(PointValue* out, double x, double y, double z, const ProjectionContext* c)
{
    if (!out || !c) return out;
    out->x = x * c->xx + c->x0 + y * c->xy + z * c->xz;
    out->y = x * c->yx + c->y0 + y * c->yy + z * c->yz;
    return out;
}

// Solves the projection for the point with z = 0. With xx 1, xy and yy 0.5 and the rest 0, (3, 1)
// gives det 0.5, y = 1 / 0.5 = 2 and x = 3 - 0.5 * 2 = 2.
PointValue* UnprojectPoint(PointValue* out, double u, double v, const ProjectionContext* c)
{
    if (!out || !c) return out;
    if (IsDeveloper()) {
        zprintf("pc->xx = %f\n", c->xx);
        zprintf("pc->yy = %f\n", c->yy);
        zprintf("pc->yx = %f\n", c->yx);
        zprintf("pc->xy = %f\n", c->xy);
    }
    double det = c->xx * c->yy - c->yx * c->xy;
    // A map that flattens the plane has no inverse: no point rather than infinities.
    if (det == 0 || c->xx == 0 || !std::isfinite(det)) {
        ZR_ERROR("ERROR", "UnprojectPoint: projection cannot be inverted (xx %g, det %g)", c->xx,
                 det);
        out->x = out->y = 0;
        return out;
    }
    double d = u - c->x0, e = v - c->y0;
    double y = (e * c->xx - d * c->yx) / det;
    out->x = (d - c->xy * y) / c->xx;
    out->y = y;
    return out;
}

// ---- Toolbox look ----

int32_t GetToolboxLook() { return gToolboxLook; }
int32_t GetToolboxFrameDefault() { return gToolboxLook == 0 ? 1 : 0; }

// The new value is stored before the hook runs, so code called from there already reads it.
void SetToolboxLook(int32_t flag)
{
    if (flag == gToolboxLook) return;
    gToolboxLook = flag;
    if (gHooks.refreshToolboxModel) gHooks.refreshToolboxModel();
}

void SetSelectRefreshHooks(const SelectRefreshHooks& hooks) { gHooks = hooks; }
SelectRefreshHooks GetSelectRefreshHooks() { return gHooks; }

// ---- Refresh ----

void RebuildToolboxEntry(const char* page, Snapper* obj, const char* classPkg,
                         const char* className)
{
    EnsureSelectSymbols();
    if (HasProp(obj, &zsp::sizeSelect)) {
        if (gHooks.rebuildSizeSelect) gHooks.rebuildSizeSelect(obj, classPkg, className);
    } else if (gHooks.rebuildSelectEntry) {
        gHooks.rebuildSelectEntry(page, classPkg, className);
    }
}

void RefreshToolbox(const char* page)
{
    if (!page) return;
    if (MustQueue(page)) {
        QueueToolboxRebuild(page);
        return;
    }
    // Rebuild uses zsp::sizeSelect before RebuildToolboxEntry makes its own call to this.
    EnsureSelectSymbols();
    StrHash* table = GetToolboxTable(&GetToolboxTables().objects, page, 0);
    if (!table) {
        ZR_ERROR("ERROR", "no such toolbox (%s)", page);
        return;
    }
    // The rebuild may change the table's values: walk a copy of its objects.
    std::vector<Snapper*> objects;
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            objects.push_back(reinterpret_cast<Snapper*>(e->value));
    for (Snapper* obj : objects)
        if (IsFullyAlive(obj))
            Rebuild(page, obj, StrProp(obj, &zsp::selectPkg), StrProp(obj, &zsp::selectClassName),
                    true);
    ShowRebuiltEntries();
}

// The toolbox window's class slot, if it has one, runs before the current window's cursor object
// is released; the release happens even without a toolbox.
void CancelSelect()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (toolbox)
        if (auto fn = reinterpret_cast<WindowFn>(GetWindowSlot(toolbox->klass, kWinOnCancelInsert)))
            fn(toolbox);
    ReleaseCursorObj(GetCurWindow());
}

// ---- Refresh registry ----

void RegisterSelectRefresh(const char* page, int32_t flags, const char* className,
                           const char* classPkg)
{
    if (!page || !className) return;
    if (!gRegistry) gRegistry = new std::vector<RefreshPage>;
    RefreshPage* list = nullptr;
    for (RefreshPage& p : *gRegistry)
        if (p.page == page) list = &p;
    if (!list) list = &gRegistry->emplace_back(RefreshPage {page, {}});
    // A class registered again with the same package keeps its first flags: 1 followed by 2 stays
    // 1.
    for (const RefreshEntry& e : list->entries)
        if (e.className == className && e.hasPkg == (classPkg != nullptr) &&
            (!classPkg || e.classPkg == classPkg))
            return;
    list->entries.push_back({classPkg != nullptr, classPkg ? classPkg : "", className, flags});
}

// One shared bit is enough: an entry with flags 6 is rebuilt for 2 but not for 1.
void RefreshSelectsByFlags(const char* page, int32_t flags)
{
    if (!gRegistry || !page) return;
    if (MustQueue(page)) {
        QueueToolboxRebuild(page);
        return;
    }
    EnsureSelectSymbols();
    // Entries are copied, so a registration made during a rebuild cannot invalidate the walk.
    std::vector<RefreshEntry> due;
    for (const RefreshPage& p : *gRegistry)
        if (p.page == page)
            for (const RefreshEntry& e : p.entries)
                if (e.flags & flags) due.push_back(e);
    for (const RefreshEntry& e : due) {
        // Class Foo is looked up as _FooSelect; an entry without a live object under that name is
        // skipped silently.
        std::string name = "_" + e.className + "Select";
        StrHash* table = GetToolboxTable(&GetToolboxTables().objects, page, 0);
        auto* obj = table ? reinterpret_cast<Snapper*>(GetStrHash(table, name.c_str())) : nullptr;
        if (!obj || !IsFullyAlive(obj)) continue;
        Rebuild(page, obj, e.hasPkg ? e.classPkg.c_str() : page, e.className.c_str(), false);
    }
    ShowRebuiltEntries();
}

int32_t CountSelectRefreshEntries()
{
    int32_t n = 0;
    if (gRegistry)
        for (const RefreshPage& p : *gRegistry) n += static_cast<int32_t>(p.entries.size());
    return n;
}

// A later registration starts a new, empty registry.
void DeleteSelectRefreshRegistry()
{
    delete gRegistry;
    gRegistry = nullptr;
}
