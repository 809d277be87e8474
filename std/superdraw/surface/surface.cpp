#include "std/superdraw/surface/surface.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/ui/popup/surface.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/surface/make.h"

ZR_SOURCE_NAME("std/superdraw/surface/surface");

namespace {

enum : int32_t {
    kSlotAnimateShape = 56,
    kSlotRotateBase = 150,
    kSlotShowsRotateBase = 152,
};

SnapperClass* gSurface = nullptr;
// Cursors a surface pushed and has not popped yet.
std::unordered_map<const Snapper*, int32_t> gPushed;

SnapperClass* Cls() { return gSurface ? gSurface : SpdClass("Surface"); }
template <class Fn> Fn Up(int32_t slot) { return SpdParentSlot<Fn>(Cls(), slot); }

Graph* PathProp(const Snapper* s, EnumSym sym)
{
    return HasProp(s, sym) ? reinterpret_cast<Graph*>(GetProp(s, sym)) : nullptr;
}

double PrefReal(const char* name, double dflt)
{
    return HasPref(kSpdPkg, name) ? GetPrefREAL(kSpdPkg, name) : dflt;
}
int32_t PrefInt(const char* name, int32_t dflt)
{
    return HasPref(kSpdPkg, name) ? GetPrefINT(kSpdPkg, name) : dflt;
}

// A refused push is matched by no pop.
void PushCursor(const Snapper* s, CursorKind kind)
{
    if (ZrPushCursor(kind)) gPushed[s]++;
}

// Only what this surface pushed.
void PopCursor(const Snapper* s)
{
    auto it = gPushed.find(s);
    if (it == gPushed.end()) return;
    ZrPopCursor();
    if (--it->second <= 0) gPushed.erase(it);
}

class WaitCursor {
public:
    WaitCursor() : pushed_(ZrPushCursor(ZR_CURSOR_WAIT) != 0) { }
    ~WaitCursor()
    {
        if (pushed_) ZrPopCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool pushed_;
};

// ---- Graphs ----

Graph* BuildSurfaceGraph(Graph* area, Graph* outline, int32_t lineType, rgb line, rgb fill)
{
    Graph* g = NewGraph();
    if (!area) return g;
    SetGraphLineType(area, 0);
    SetGraphFillColor(area, fill);
    AppendGraph(g, CopyGraph(area));
    if (outline) {
        SetGraphLineType(outline, lineType);
        SetGraphLineColor(outline, line);
        AppendGraph(g, CopyGraph(outline));
    }
    return g;
}

Graph* BuildSurfaceGraph2(const Graph* area)
{
    Graph* g = NewGraph();
    if (area)
        AppendGraph(g, CopyGraph(area));
    else
        AddGCircle(g, 0, 0, 0.08, &gd::None);
    return g;
}

Snap* BuildSurfaceSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    return NewSnapXY(kSpdPkg, SpdSnapClass("SurfaceSnapClass"), nullptr, 0, 0, 0, nullptr,
                     &zn::center);
}

void UpdateSurfaceLayer2(Snapper* s)
{
    const double h = GetRealPropOrZero(s, &zcs::height), e = GetRealPropOrZero(s, &spd::Elevation);
    PutObjLayer2(s, RoundToInt((h + e) * 100) + 10000);
}

// ---- Slots ----

intptr_t Reshape(Snapper* s)
{
    Graph* area = PathProp(s, &spd::SpdGPath);
    Graph* outline = PathProp(s, &spd::SpdOutline);
    const auto type = static_cast<int32_t>(GetPropOrNil(s, &spd::SpdLineType));
    Graph* second = BuildSurfaceGraph2(area);
    Graph* graph = BuildSurfaceGraph(area, outline, type, GetSurfaceRGB(s, "LineFace"),
                                     GetSurfaceRGB(s, "TopFace"));
    PutObjGraphs(s, graph, second);
    BuildSurfaceSnaps(GetObjSnaps(s));
    InvalidateBoundBox(s);
    return 1;
}

void Select(Snapper* s, PointValue p)
{
    if (IsDropped(s)) {
        PutClassDragFill(Cls(), 0);
        if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdSelect)) fn(s, p);
    } else {
        SetShapeState(s, kSpdWaiting);
    }
    PopCursor(s);
}

intptr_t Click2(Snapper* s, PointValue p)
{
    intptr_t r = 0;
    if (auto fn = Up<intptr_t (*)(Snapper*, PointValue)>(kSpdClick2)) r = fn(s, p);
    if (IsDeveloper())
        if (const Graph* area = PathProp(s, &spd::SpdGPath)) PrintGPath(area);
    return r;
}

intptr_t Enter(Snapper* s, PointValue p, int32_t flag)
{
    if (SurfaceTable* table = GetHolderSurfaces(s)) PutSurfacesCopy(s, table);
    intptr_t r = 0;
    if (auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter)) r = fn(s, p, flag);
    PutProp(s, &spd::SpdLineType, PrefInt("DefaultSurfaceLineType", 1));
    PutProp(s, &spd::SpdLineWidth, PrefInt("DefaultSurfaceLineWidth", 18));
    PutRealProp(s, &spd::Elevation, PrefReal("DefaultSurfaceElevation", 0.0));
    PutRealProp(s, &zcs::height, PrefReal("DefaultSurfaceHeight", 0.0));
    PutClassDragFill(Cls(), 1);
    PushCursor(s, ZR_CURSOR_FILL);
    return r;
}

void Exit(Snapper* s, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdExit)) fn(s, p);
    PopCursor(s);
}

void ClearTypedValues()
{
    if (SpdInputPanel* panel = GetSpdInputPanel())
        for (double& v : panel->values) v = 0;
}

void Drop(Snapper* s, PointValue p)
{
    if (!IsDropped(s)) {
        UpdateSurfaceLayer2(s);
        WaitCursor wait;
        Graph* outline = nullptr;
        if (Graph* area = MakeSurfaceOutline(s, &outline, 1)) {
            PutRealProp(s, &spd::Area, GetGPathArea(area));
            FlushGridObj(s);
            PutObjProp(s, &spd::SpdGPath, area);
            PutObjProp(s, &spd::SpdOutline, outline);
            Reshape(s);
            PutInGrid(s);
        }
    }
    ClearTypedValues();
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdDrop)) fn(s, p);
    if (IsFullyAlive(s) && !HasProp(s, &spd::SpdGPath)) DeleteSpdObject(s);
    PutClassDragFill(Cls(), 0);
}

Graph* ToolboxShape(Snapper* s)
{
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, 0, 0, 0.75, 0.5, &gd::None);
    SetGraphLineType(r, 2);
    SetGraphLineColor(r, GetSurfaceRGB(s, "LineFace"));
    SetGraphFillColor(r, GetSurfaceRGB(s, "TopFace"));
    return g;
}

Graph* AnimateShape(Snapper* s)
{
    Graph* g = NewGraph();
    if (const Graph* outline = PathProp(s, &spd::SpdOutline)) {
        Graph* copy = CopyGraph(outline);
        SetGraphLineType(copy, 4);
        AppendGraph(g, copy);
    }
    return g;
}

void ShowMessage(Snapper* s)
{
    char text[200];
    FormatSurfaceStatus(s, text, sizeof text);
    PutStatusText(text);
}

intptr_t DrawingTypeChanged(Snapper* s)
{
    PutZVisible(s, GetLineDrawingPartsVisible() ? 1 : 0);
    return Reshape(s);
}

void UpdateStateChange(Snapper* s)
{
    UpdateSurfaceLayer2(s);
    if (auto fn = Up<void (*)(Snapper*)>(kSpdUpdateStateChange)) fn(s);
}

double StandOn3Dz(Snapper* s, PointValue)
{
    return -GetRealPropOrZero(s, &spd::Elevation) - GetRealPropOrZero(s, &zcs::height);
}

PointValue RotateBase(Snapper* s, PointValue)
{
    PointValue base;
    if (HasProp(s, &spd::SpdDRotPoint)) {
        base = GetPointProp(s, &spd::SpdDRotPoint);
    } else {
        const RectValue box = GetObjGraphLocalBox(s, 1);
        base = MakePoint(box.x, 0.0);
        PutPointProp(s, &spd::SpdDRotPoint, base.x, base.y);
    }
    return TransformObjPos(s, base);
}

intptr_t ShowsRotateBase(Snapper*) { return 1; }

intptr_t ToolboxSelectActive(Snapper* s, char* reason)
{
    auto fn = Up<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return (fn ? fn(s, reason) : 1) && GetLineDrawingPartsVisible() ? 1 : 0;
}

// ---- 3D ----

void AddLoopPoints(const Curve* c, std::vector<PointValue>* out)
{
    for (int i = 0; i < CurvePointCount(c); i++) {
        const CurvePoint* q = GetCurvePoint(c, i);
        out->push_back(MakePoint(q->x, q->y));
    }
    // A closed loop repeats its first point last.
    if (out->size() > 1 && IsNearPoint(out->front(), out->back(), 1e-9)) out->pop_back();
}

Obj3D FlatFace(const std::vector<PointValue>& ring, double z, bool reverse)
{
    std::vector<float> v;
    v.reserve(ring.size() * 3);
    for (size_t i = 0; i < ring.size(); i++) {
        const PointValue& q = ring[reverse ? ring.size() - 1 - i : i];
        v.insert(v.end(),
                 {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(z)});
    }
    return Polygon3D(v.data(), static_cast<int32_t>(ring.size()));
}

// The slab of the region from its elevation up by its thickness (the kit's z points down); a
// surface without thickness is one face at its elevation.
intptr_t Get3D(Snapper* s, int32_t)
{
    const Graph* area = PathProp(s, &spd::SpdGPath);
    if (!area) return 0;
    const double bottom = -GetRealPropOrZero(s, &spd::Elevation);
    const double top = bottom - GetRealPropOrZero(s, &zcs::height);
    pseq* curves = SplitGraphGPathIntoCurves(area, MakePoint(0, 0), 0, 1, 0.01);
    std::vector<PointValue> ring;
    for (int i = curves ? curves->first : 0; curves && i <= curves->last; i++)
        AddLoopPoints(static_cast<const Curve*>(curves->cells[i]), &ring);
    DeleteCurveSeq(curves);
    if (ring.size() < 3) return 0;
    std::vector<Obj3D> faces;
    if (Obj3D f = FlatFace(ring, top, false)) faces.push_back(f);
    if (std::fabs(top - bottom) > 1e-10) {
        if (Obj3D f = FlatFace(ring, bottom, true)) faces.push_back(f);
        // The sides along the outline, over which the bridges to the holes are not drawn.
        if (const Graph* outline = PathProp(s, &spd::SpdOutline)) {
            pseq* loops = SplitGraphGPathIntoCurves(outline, MakePoint(0, 0), 0, 1, 0.01);
            std::vector<float> pos;
            std::vector<int32_t> sizes, idx;
            for (int i = loops ? loops->first : 0; loops && i <= loops->last; i++) {
                const auto* c = static_cast<const Curve*>(loops->cells[i]);
                for (int k = 1; k < CurvePointCount(c); k++) {
                    const CurvePoint* a = GetCurvePoint(c, k - 1);
                    const CurvePoint* b = GetCurvePoint(c, k);
                    if (std::hypot(b->x - a->x, b->y - a->y) < 1e-10) continue;
                    const int32_t base = static_cast<int32_t>(pos.size() / 3);
                    for (const auto& [x, y, z] :
                         {std::tuple {a->x, a->y, bottom}, std::tuple {b->x, b->y, bottom},
                          std::tuple {b->x, b->y, top}, std::tuple {a->x, a->y, top}})
                        pos.insert(pos.end(), {static_cast<float>(x), static_cast<float>(y),
                                               static_cast<float>(z)});
                    sizes.push_back(4);
                    for (int32_t j = 0; j < 4; j++) idx.push_back(base + j);
                }
            }
            DeleteCurveSeq(loops);
            if (!sizes.empty())
                if (Obj3D m = PolygonMesh3D(static_cast<int32_t>(sizes.size()), sizes.data(),
                                            idx.data(), pos.data()))
                    faces.push_back(m);
        }
    }
    if (faces.empty()) return 0;
    for (Obj3D f : faces) ApplySurface(s, static_cast<SurfacePrim>(f), "TopFace");
    Obj3D body = NewPrimList3D(static_cast<int32_t>(faces.size()), faces.data());
    if (body) PlacePrim3D(body, s->p.x, s->p.y, 0, s->rot);
    return static_cast<intptr_t>(body);
}

// ---- The snap class ----

double SurfaceHandleScale(Snap* snap)
{
    auto parent =
        reinterpret_cast<double (*)(Snap*)>(SnapClassSlots(GetBasicSnapClass())[kSnapHandleScale]);
    const double size = parent ? parent(snap) : GetSnapSizeFactor();
    View* view = GetCurView();
    return view ? size * GetViewScale(view) / 50 : size;
}

// ---- Defaults ----

void ReportDefaultsOnce(const char* what)
{
    static bool reported = false;
    if (reported) return;
    reported = true;
    zprintf("The surface defaults file %s/stdsurfacedefault could not be %s; the factory colours "
            "are used\n",
            GetUserDataDir(), what);
}

void RefreshSurfaceToolbox()
{
    RefreshToolbox("StdCommonSuperDraw2");
    if (View* view = GetCurToolboxView()) FlushRedraw(view);
}

void PutDefaultsHook(const SurfaceTable* table) { PutSurfaceDefaults(table); }

double SurfaceBelowHook(Snapper* obj, PointValue p) { return StandOnSuperDrawSurface(obj, p); }

[[maybe_unused]] const bool gHooksRegistered = [] {
    SetSurfaceTemplateHooks({&PutDefaultsHook, &RefreshSurfaceToolbox});
    SetSurfaceBelowHooks({&SurfaceBelowHook});
    return true;
}();

void ForgetSurfaceClass(ClassRecord*)
{
    gSurface = nullptr;
    gPushed.clear();
}

}  // namespace

SurfaceTable* NewFactorySurfaceTable()
{
    SurfaceTable* table = NewSurfaceTable();
    PutStdSurface(table, NewSurface("TopFace", "SrfTopFace", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName("Grey"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table, NewSurface("LineFace", "SrfLineFace", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName("Black"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    return table;
}

SurfaceTable* LoadSurfaceDefaults()
{
    char path[1040];
    mSafeSPrintf(path, "%s/%s", GetUserDataDir(), "stdsurfacedefault");
    return LoadSurfaceDefaultsFile(path);
}

SurfaceTable* LoadSurfaceDefaultsFile(const char* path)
{
    if (!FileExists(path)) return nullptr;
    FILE* file = FOpenStd(path, "rb");
    if (!file) return nullptr;
    SurfaceTable* factory = NewFactorySurfaceTable();
    SurfaceTable* table = nullptr;
    const int mode = GetBinFileMode();
    SetBinFileMode(1);
    PushBinFile(file);
    ClearBinError();
    const int errors = BinErrorCount();
    const auto unwound = WithRecoveryPoint([&] { table = BinLoadSurfaceTable(factory); });
    // A cut or damaged file counts as missing: the factory colours are used and written again.
    if (unwound || (table && (BinEof() || BinLastError() || BinErrorCount() != errors))) {
        if (table) DeleteSurfaceTable(table);
        table = nullptr;
    }
    ClearBinError();
    PopBinFile();
    SetBinFileMode(mode);
    FClose(file);
    DeleteSurfaceTable(factory);
    if (table && (!GetSurface(table, "TopFace") || !GetSurface(table, "LineFace"))) {
        DeleteSurfaceTable(table);
        table = nullptr;
    }
    return table;
}

int32_t SaveSurfaceDefaults(const SurfaceTable* table)
{
    return table ? SaveSuperDrawSurfaceDefaults(table) : 0;
}

void PutSurfaceDefaults(const SurfaceTable* table)
{
    SnapperClass* klass = Cls();
    if (!klass || !table) return;
    PutSurfacesCopy(klass, const_cast<SurfaceTable*>(table));
}

const SurfaceTable* GetSurfaceDefaults()
{
    SnapperClass* klass = Cls();
    return klass ? GetHolderSurfaces(klass) : nullptr;
}

void ResetSurfaceDefaults()
{
    SurfaceTable* table = NewFactorySurfaceTable();
    PutSurfaceDefaults(table);
    if (!SaveSurfaceDefaults(table)) ReportDefaultsOnce("written");
    DeleteSurfaceTable(table);
    RefreshSurfaceToolbox();
}

void EditSurfaceDefaults()
{
    const SurfaceTable* table = GetSurfaceDefaults();
    if (!table) return;
    SetSurfaceDialogTemplate(table);
    OpenSurfaceDialog();
}

void FormatSurfaceStatus(Snapper* s, char* buffer, int32_t size)
{
    double length = 0;
    if (const Graph* outline = PathProp(s, &spd::SpdOutline)) {
        pseq* curves = SplitGraphGPathIntoCurves(outline, MakePoint(0, 0), 0, 1, 0.01);
        for (int i = curves ? curves->first : 0; curves && i <= curves->last; i++)
            length += GetCurveLength(static_cast<const Curve*>(curves->cells[i]));
        DeleteCurveSeq(curves);
    }
    char elevation[30], height[30], edge[30], area[30];
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(s, &spd::Elevation));
    FormatDist(height, sizeof height, GetRealPropOrZero(s, &zcs::height));
    FormatDist(edge, sizeof edge, length);
    FormatArea(area, sizeof area, GetRealPropOrZero(s, &spd::Area));
    mSafeSPrintfN(buffer, static_cast<size_t>(size), "%s %s  %s: %s  %s: %s %s: %s",
                  SpdText("SurfaceArea"), area, SpdText("SurfaceEdgeLength"), edge,
                  SpdText("Thickness"), height, SpdText("Elevation"), elevation);
}

double StandOnSuperDrawSurface(Snapper* obj, PointValue p)
{
    View* view = GetCurView();
    SnapperClass* klass = gSurface;
    if (!view || !klass) return 0;
    HashSet* set = NewHash(8);
    GetGridObjsInRect(view, set, MakeRect(p.x - 1e-6, p.y - 1e-6, 2e-6, 2e-6));
    double best = 0;
    bool found = false;
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* s = reinterpret_cast<Snapper*>(e->key);
            if (s == obj || !IsFullyAlive(s) || !IsInstanceOf(klass, s)) continue;
            const Graph* area = PathProp(s, &spd::SpdGPath);
            if (!area || !IsPointInGPath(InverseTransformObjPos(s, p), area, MakePoint(0, 0), 0, 1))
                continue;
            const double z = StandOn3Dz(s, p);
            if (!found || z < best) best = z;
            found = true;
        }
    DeleteHash(set);
    return found ? best : 0;
}

void superdraw::InitSurfaceSnapClass()
{
    SnapClass* klass = NewSnapClass(kSpdPkg, "SurfaceSnapClass", GetBasicSnapClass());
    if (!klass) return;
    SnapClassSlots(klass)[kSnapHandleScale] = reinterpret_cast<SnapMethod>(&SurfaceHandleScale);
}

void superdraw::InitSurface()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Surface", SpdClass("SpdBasic"), nullptr, nullptr);
    if (!klass) return;
    gSurface = klass;
    klass->destroy = &ForgetSurfaceClass;
    SetClassOwnGraphs(klass);
    SetClassDragFill(klass);
    // A surface lies under what stands on it also while chosen: lifted to the selection's layer
    // its fill would cover the doors, windows and measures drawn over it.
    PutClassSelectLayer(klass, 0);
    SpdSetSlot(klass, kSpdSelect, &Select);
    SpdSetSlot(klass, kSpdClick2, &Click2);
    SpdSetSlot(klass, kSpdEnter, &Enter);
    SpdSetSlot(klass, kSpdExit, &Exit);
    SpdSetSlot(klass, kSpdDrop, &Drop);
    SpdSetSlot(klass, kSpdToolboxShape, &ToolboxShape);
    SpdSetSlot(klass, kSlotAnimateShape, &AnimateShape);
    SpdSetSlot(klass, kSpdShowMessage, &ShowMessage);
    SpdSetSlot(klass, kSpdReshape, &Reshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &DrawingTypeChanged);
    SpdSetSlot(klass, kSpdUpdateStateChange, &UpdateStateChange);
    SpdSetSlot(klass, kSpdStandOn3Dz, &StandOn3Dz);
    SpdSetSlot(klass, kSlotRotateBase, &RotateBase);
    SpdSetSlot(klass, kSlotShowsRotateBase, &ShowsRotateBase);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &ToolboxSelectActive);
    SpdSetSlot(klass, kSpdGet3D, &Get3D);
    // The defaults: the file's, else the factory's, written again; a file that cannot be written
    // or read leaves the factory table in memory.
    SurfaceTable* table = LoadSurfaceDefaults();
    if (!table) {
        table = NewFactorySurfaceTable();
        if (!SaveSurfaceDefaults(table)) ReportDefaultsOnce("written");
    }
    PutSurfacesCopy(klass, table);
    DeleteSurfaceTable(table);
    PutClassGraphs(klass,
                   BuildSurfaceGraph(nullptr, nullptr, 1, GetSurfaceRGB(klass, "LineFace"),
                                     GetSurfaceRGB(klass, "TopFace")),
                   BuildSurfaceGraph2(nullptr));
    PutClassSnaps(klass, BuildSurfaceSnaps(nullptr), 0.9, nullptr);
    PutRealProp(klass, &spd::Area, 0.0);
}
