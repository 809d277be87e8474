// The 3D model import object: its class, its model file, its plan graph and 3D body, and the
// ways of placing one.
#include "std/common/t3d/import/import3d.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/import/model.h"

// Turns a model file into two forms of one drawing object: plan lines drawn from a cached tree,
// and a polygon body made from the loaded meshes. A reshape runs through PlanGraph, which chooses
// between outline, icon and cross and, for the first two, stores width, depth and offset on the
// object. Frame, ring and snap are worked out from those properties, so they have to come after
// it. The 3D body subtracts the same offset and so stands where the plan is drawn. Models are
// shared by path, and one is released when its last user goes or changes file.
ZR_SOURCE_NAME("std/common/t3d/import/import3d");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180;

SnapperClass* Import3DClass()
{
    return static_cast<SnapperClass*>(GetClass("StdCommon", "3DImport"));
}

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double Width(const PropertyHolder* obj) { return GetRealPropOrZero(obj, &zcs::width); }
double Depth(const PropertyHolder* obj) { return GetRealPropOrZero(obj, &zcs::depth); }

CImport3DFile* FileOf(const Snapper* obj)
{
    // The property holds a pointer to the ClassPropValue base. The cast has to pass through that
    // same base before going down to CImport3DFile, or the address could be off.
    auto* value = obj ? reinterpret_cast<ClassPropValue*>(
                            GetObjPropOrNil(obj, &StdCommonProp::Import3DExternalFile))
                      : nullptr;
    return static_cast<CImport3DFile*>(value);
}

void StoreFile(Snapper* obj, const char* path)
{
    CImport3DFile file(path, obj);
    PutClassProp(obj, &StdCommonProp::Import3DExternalFile, &file);
}

Graph* Cross(Graph* graph, double w, double d)
{
    for (Graph* v :
         {AddGVector(graph, 0, 0, w, d, &gd::None), AddGVector(graph, 0, d, w, 0, &gd::None)}) {
        SetGraphLineColorIndex(v, 4);
        SetGraphLineWidth(v, 18);
    }
    return graph;
}

// The polygons drawn, every (k + 1)-th from the first: f(at, n) with the place of each in the
// index list and its count.
template <class Fn> void ForDrawnPolygons(const Viz3IMesh& m, int32_t k, Fn f)
{
    const int32_t np = m.np();
    size_t at = 0;  // the first index of polygon i
    // With k = 1 and counts 4, 3, 4 polygon 0 is drawn at place 0; the inner loop then steps over
    // both 0 and 1, so polygon 2 is drawn at place 7.
    for (int32_t i = 0; i < np;) {
        const int32_t n = m.counts[size_t(i)];
        // A polygon without corners, or one whose corners would run past the index list, is not
        // handed on, so f may read n indices starting at its place.
        if (n > 0 && at + size_t(n) <= m.indices.size()) f(at, n);
        // Polygons passed over still move the place in the index list.
        for (int32_t skip = 0; skip <= k && i < np; ++skip, ++i)
            at += size_t(std::max(0, m.counts[size_t(i)]));
    }
}

// The vectors of the drawn polygons' edges, corners outside the vertex list left out.
int64_t CountOutlineEdges(const Viz3IMesh& m, int32_t k)
{
    const size_t nv = m.vertices.size() / 3;
    int64_t edges = 0;
    ForDrawnPolygons(m, k, [&](size_t at, int32_t n) {
        // A negative index turns into a huge size_t and fails the same test as one that is too
        // large. A quad with one such corner counts 3, the number of corners Outline keeps for it.
        for (int32_t c = 0; c < n; ++c) edges += size_t(m.indices[at + size_t(c)]) < nv ? 1 : 0;
    });
    return edges;
}

// One vector per edge of each drawn polygon (corners outside the vertex list left out), in the
// vectors' own weight 18.
void Outline(const Viz3IMesh& m, int32_t k, double s, Graph* graph, PointValue* min,
             PointValue* max)
{
    const size_t nv = m.vertices.size() / 3;
    std::vector<PointValue> ring;
    ForDrawnPolygons(m, k, [&](size_t at, int32_t n) {
        ring.clear();
        for (int32_t c = 0; c < n; ++c) {
            const size_t v = size_t(m.indices[at + size_t(c)]);
            if (v >= nv) continue;
            // PlanModel mirrors 3DS and STL trees beforehand, so y keeps its sign here. min and
            // max only ever widen, so the caller has to start them out inverted.
            const PointValue p = MakePoint(s * m.vertices[v * 3], s * m.vertices[v * 3 + 1]);
            min->x = std::min(min->x, p.x);
            min->y = std::min(min->y, p.y);
            max->x = std::max(max->x, p.x);
            max->y = std::max(max->y, p.y);
            ring.push_back(p);
        }
        AddGVectorRing(graph, ring.data(), int(ring.size()), &gd::None);
    });
}

// The outline in a plan graph made before: the collection of reserved vectors in its placed
// part.
Graph* OldOutline(Graph* graph)
{
    // Two levels are searched because PlanGraph hangs the outline in a subgraph of the plan. A
    // plan showing the cross has no such subgraph; null then means there is no room to take over.
    if (!graph || graph->kind != kGCollection) return nullptr;
    for (Graph* part = static_cast<GCollection*>(graph)->first; part; part = part->next) {
        if (part->kind != kGCollection) continue;
        for (Graph* g = static_cast<GCollection*>(part)->first; g; g = g->next)
            if (g->kind == kGCollection && static_cast<GCollection*>(g)->vectors) return g;
    }
    return nullptr;
}

void ReportIncorrectBlock()
{
    static int32_t once = 0;
    if (once) return;
    once = 1;
    ZR_ERROR("ERROR", "mMapViz3IBlock: <Incorrect Block!>");
}

// Read once per path and run; a failed read leaves nothing, so the next rebuild tries again.
Viz3IEntity* PlanModel(const char* path)
{
    if (Viz3IEntity* cached = GetImport3DPlanModel(path)) return cached;
    Import3DModel* model = LoadImport3DModel(path);
    if (!model) return nullptr;
    Viz3IEntity* plan = nullptr;
    // A model of this kind brings its own tree, which the plan cache then shares with the loaded
    // model; for the other kinds a block is made from the meshes.
    if (model->kind == Import3DModel::kViz3I) {
        plan = model->tree;
    } else {
        plan = MeshesAsViz3IBlock(
            *model, model->kind == Import3DModel::k3DS ? "Exported from 3DS" : "Exported from STL",
            0);
        // Mirrored once, before the tree goes into the cache. Done again on a cached tree, it
        // would turn the plan back.
        MirrorViz3IBlockY(plan);
    }
    if (plan) PutImport3DPlanModel(path, plan);
    return plan;
}

Snap* Snaps(Snap* previous, const PropertyHolder* obj)
{
    // The snap sits halfway along the right side of the outer frame: a 2 by 1 object has the
    // margin 0.16 and gets it at (2.16, 0.5).
    const double w = Width(obj), d = Depth(obj), m = Import3DMargin(w, d);
    // After this call the snap made below goes into the one given, which is why the previous
    // pointer is the one returned.
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, w + m, d / 2, 0, nullptr, &zn::none);
    PutSnapShowSymbol(snap, 1);
    return previous ? previous : snap;
}

Graph* PlanGraph(PropertyHolder* obj, const char* path, int32_t bare, bool animating, Graph* old);

void Reshape(Snapper* obj)
{
    const int32_t bare = IsPrinting() || IsDwgExporting() ? 1 : 0;
    // The graph replaced lends its outline's memory to the new one.
    Graph* graph = PlanGraph(obj, GetImport3DFileName(obj).c_str(), bare, IsAnimating(obj) != 0,
                             GetObjGraph(obj));
    // The graph has to be made before this line: PlanGraph may write a new width and depth, and
    // the ring and the snap are worked out from them.
    PutObjGraphs(obj, graph, BuildImport3DRing(obj));
    if (obj->snap) Snaps(obj->snap, obj);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper*) { return PutGraphScale(BuildImport3DIcon(), 2); }
Graph* AnimateShape(Snapper* obj) { return BuildImport3DFrame(obj); }

// The inner box is the object's size, the outer one lies a margin further out on all sides: 20 by
// 10 has the margin 0.36, so the outer box starts at (-0.36, -0.36) and measures 20.72 by 10.72.
Graph* Frame(const PropertyHolder* obj, bool animating)
{
    const double w = Width(obj), d = Depth(obj), m = Import3DMargin(w, d);
    Graph* graph = NewGraph();
    SetGraphLineColorIndex(AddGRect(graph, 0, 0, w, d, &gd::None), 4);
    Graph* outer = AddGRect(graph, -m, -m, w + 2 * m, d + 2 * m, &gd::None);
    SetGraphLineColorIndex(outer, 4);
    SetGraphLineType(outer, animating ? 1 : 2);
    return graph;
}

Graph* Ring(const PropertyHolder* obj)
{
    const double w = Width(obj), d = Depth(obj), m = Import3DMargin(w, d);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    // One path around the band between the two boxes. It follows the inner box one way, crosses
    // from (w, 0) to (w + m, -m), goes round the outer box the other way and returns over the same
    // crossing, so the crossing encloses nothing and the middle stays out. The order of the points
    // carries this; moving one breaks the band.
    const double points[][2] = {{0, d},      {w, d},   {w, 0},      {w + m, -m}, {w + m, d + m},
                                {-m, d + m}, {-m, -m}, {w + m, -m}, {w, 0},      {0, 0}};
    GPathMoveToXY(path, points[0][0], points[0][1]);
    for (size_t i = 1; i < std::size(points); ++i) GPathLineToXY(path, points[i][0], points[i][1]);
    EndGPath(path, 0);
    return graph;
}

void Drop(Snapper* obj, PointValue p)
{
    // Read before the parent's drop runs, since that may mark the object as dropped and the first
    // drop could no longer be told from later ones.
    const bool first = !IsDropped(obj);
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    if (!IsFullyAlive(obj)) return;
    if (first && !IsAutoInsert()) OpenImport3DPopup();
    StandOnObjUnder(obj, p);
}

void Click2(Snapper*, PointValue) { OpenImport3DPopup(); }

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &OpenImport3DPopup, nullptr));
    return 0;
}

// Drawings of 550 and before kept the model's own origin at the object's place; older ones named
// the file in ImportFileName.
void Loaded(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    if (BinLoadVersion() <= 550) {
        // The reshape comes first because it is what stores the offset. The place is then moved by
        // it in the object's own axes: a lower corner at (2, 1) in an unturned object at (10, 5)
        // gives (12, 6), and the lines stay where the old drawing had them.
        Reshape(obj);
        const PointValue offset = GetPointPropOrZero(obj, &StdCommonProp::Import3DOffset);
        const PointValue at = TransformObjPos(obj, offset);
        SetObjPos(obj, at.x, at.y);
    }
    if (HasProp(obj, &StdCommonProp::ImportFileName)) {
        const char* name =
            reinterpret_cast<const char*>(GetPropOrNil(obj, &StdCommonProp::ImportFileName));
        // A file already stored wins over the old name. The name is read from the property, so it
        // is used before the property is removed, which happens in either case.
        if (!FileOf(obj) && name && *name) StoreFile(obj, name);
        RemovePropIfAny(obj, &StdCommonProp::ImportFileName);
    }
}

void InDeadPool(Snapper* obj)
{
    const std::string path = GetImport3DFileName(obj);
    // A count of 1 is taken as this object alone. Another object with the same path keeps the
    // model loaded, since both use the one copy.
    if (*path.c_str() && CountImport3DUses(path.c_str()) == 1) ReleaseImport3DModel(path.c_str());
}

// Overrides the inherited slot so that the object offers no feature snap shape.
intptr_t NoFeatureSnapShape(Snapper*) { return 0; }

void DrawingTypeChanged(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdDrawingTypeChanged)) parent(obj);
    Reshape(obj);
}

void InsertAt(Snapper* obj, PointValue point)
{
    // While auto-insert is on, Drop does not open the popup; callers that want it use
    // SelectAndOpen afterwards. The reset therefore has to come after DropObj.
    BeginAutoInsert();
    AutoInsertAtPos(obj, point, 0);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    DropObj(obj, obj->p);
    ResetAutoInsert();
}

void SelectAndOpen(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect))
        select(obj, MakePoint(0, 0));
    OpenImport3DPopup();
}

void Bounds(const Import3DModel& model, double scale, double lo[3], double hi[3])
{
    // Started inverted, so the first vertex sets both ends. With no vertex lo stays above hi,
    // which MeasureImport3DModel takes as an empty model.
    for (int c = 0; c < 3; ++c) {
        lo[c] = DBL_MAX;
        hi[c] = -DBL_MAX;
    }
    for (const ImportMesh& mesh : model.meshes)
        for (size_t v = 0; v + 2 < mesh.vertices.size(); v += 3) {
            // y is negated as in the plan, which swaps its ends: at scale 1 a range of -1 to 4 in
            // the file becomes -4 to 1.
            const double p[3] = {scale * mesh.vertices[v], -scale * mesh.vertices[v + 1],
                                 scale * mesh.vertices[v + 2]};
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], p[c]);
                hi[c] = std::max(hi[c], p[c]);
            }
        }
}

// old: the plan graph this one replaces, whose outline's room it takes.
Graph* PlanGraph(PropertyHolder* obj, const char* path, int32_t bare, bool animating, Graph* old)
{
    // obj is taken as a plain property holder because the class itself is drawn this way too, in
    // InitImport3DClass.
    Graph* graph = NewGraph();
    Graph* lines = nullptr;
    // Inverted bounds make dx negative when no corner is drawn, so an empty outline fails the
    // width test below.
    PointValue lo = MakePoint(DBL_MAX, DBL_MAX), hi = MakePoint(-DBL_MAX, -DBL_MAX);
    // The file is tested before the cache is asked: a deleted file shows its cross.
    if (*path && CanReadFile(path)) {
        if (Viz3IEntity* plan = PlanModel(path)) {
            // Both factors apply to the file's coordinates: scale 2 with unit 0.001 turns 1500
            // into 3.
            const double s = GetRealPropOrZero(obj, &StdCommonProp::ImportFileScale) *
                             GetRealPropOrZero(obj, &StdCommonProp::ImportFileModelUnit);
            const int32_t k =
                static_cast<int32_t>(GetPropOrNil(obj, &StdCommonProp::ImportFile2DPrecision));
            lines = BuildImport3DOutline(plan, std::max(0, k), s, &lo, &hi, OldOutline(old));
        }
    }
    const double dx = hi.x - lo.x, dy = hi.y - lo.y;
    // Only the width decides: an outline with no width falls through to the cross, one with no
    // depth is still drawn.
    if (lines && dx > 0 && dx >= 1e-10) {
        // With lo (-3, 2) and hi (5, 6) the size is 8 by 4 and the lines are shifted by (3, -2),
        // so the lower corner lands on the origin. The offset keeps (-3, 2) for the 3D body.
        PutRealProp(obj, &zcs::width, dx);
        PutRealProp(obj, &zcs::depth, dy);
        PutPointProp(obj, &StdCommonProp::Import3DOffset, lo.x, lo.y);
        Graph* sub = AddSubGraph(graph, -lo.x, -lo.y, 0, &gd::None);
        AppendGraph(sub, lines);
    } else if (!*path) {
        if (lines) DeleteGraph(lines);
        Graph* icon = BuildImport3DIcon();
        const RectValue b = GetGraphBounds(icon);
        // The box is half as large again as the icon, leaving a quarter of the icon's size on each
        // side: an icon 0.4 wide gets a box of 0.6 and stands 0.1 in.
        PutRealProp(obj, &zcs::width, 1.5 * b.width);
        PutRealProp(obj, &zcs::depth, 1.5 * b.height);
        PutPointProp(obj, &StdCommonProp::Import3DOffset, b.x, b.y);
        Graph* sub = AddSubGraph(graph, 0.25 * b.width - b.x, 0.25 * b.height - b.y, 0, &gd::None);
        AppendGraph(sub, icon);
    } else {
        if (lines) DeleteGraph(lines);
        // Drawn at the size last stored, which this branch does not change, so an object whose
        // file has gone missing keeps its extent.
        Cross(graph, Width(obj), Depth(obj));
    }
    if (!bare) AppendGraph(graph, Frame(obj, animating));
    return graph;
}

}  // namespace

// ---- The model file ----

void CImport3DFile::Delete(int32_t) { delete this; }
void CImport3DFile::Load(PropertyHolder* holder, int32_t) { LoadExternalFile(holder); }
void CImport3DFile::Save(PropertyHolder*, int32_t) { SaveExternalFile(); }

ClassPropValue* CImport3DFile::Clone(PropertyHolder* holder)
{
    auto* copy = new CImport3DFile(path, static_cast<Snapper*>(holder));
    // An undo snapshot's copy is no file of the drawing.
    if (!IsUndoSnapshotting()) RegisterExternalFile(copy);
    return copy;
}

CExternalFile* CImport3DFile::CloneExternalFile(void* owner)
{
    return static_cast<CImport3DFile*>(Clone(static_cast<Snapper*>(owner)));
}

void CImport3DFile::EditExternalFile()
{
    auto* obj = static_cast<Snapper*>(Owner());
    if (IsFullyAlive(obj)) SelectAndOpen(obj);
}

void RegisterImport3DFileFactory()
{
    PutPropNewMethod(&StdCommonProp::Import3DExternalFile, [] {
        // Stored through the ClassPropValue base, the same one FileOf reads it by.
        return reinterpret_cast<intptr_t>(static_cast<ClassPropValue*>(new CImport3DFile));
    });
}

// ---- Queries and changes ----

int32_t IsImport3D(const Snapper* obj)
{
    // Also 0 while the class does not exist and for an object no longer fully alive, so the file
    // queries built on this give such an object no path and do not count it.
    SnapperClass* klass = obj ? Import3DClass() : nullptr;
    return klass && IsFullyAlive(obj) && IsInstanceOf(klass, obj) ? 1 : 0;
}

std::string GetImport3DFileName(const Snapper* obj)
{
    CImport3DFile* file = IsImport3D(obj) ? FileOf(obj) : nullptr;
    const char* path = file ? static_cast<const char*>(file->path) : nullptr;
    return path ? path : "";
}

int32_t CountImport3DUses(const char* path)
{
    View* view = GetCurView();
    if (!view || !view->objects || !path) return 0;
    ViewLink* dragged = GetAnimation();
    int32_t count = 0;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        if (!e->link || e->link == dragged) continue;
        Snapper* obj = e->link->obj;
        if (IsImport3D(obj) && std::strcmp(GetImport3DFileName(obj).c_str(), path) == 0) ++count;
    }
    return count;
}

void SetImport3DFile(const char* path, Snapper* obj)
{
    if (!path || !*path || !IsImport3D(obj)) return;
    const std::string current = GetImport3DFileName(obj);
    // Letter case is ignored, so the present file under another spelling of its path releases and
    // stores nothing.
    if (_stricmp(current.c_str(), MakeAbsolutePath(path)) == 0) return;
    // Counted before the new path is stored, while this object still counts for the old one; 1
    // means no other object needs that model. No reshape is called here, so a caller that wants
    // the new plan has to ask for it.
    if (*current.c_str() && CountImport3DUses(current.c_str()) == 1)
        ReleaseImport3DModel(current.c_str());
    StoreFile(obj, path);
}

Snapper* InsertImport3D(PointValue point, int32_t open)
{
    SnapperClass* klass = Import3DClass();
    Snapper* obj = klass ? NewSnapper(klass, 0) : nullptr;
    if (!obj) return nullptr;
    InsertAt(obj, point);
    if (open) SelectAndOpen(obj);
    return obj;
}

Snapper* InsertImport3DFile(const char* path, PointValue point, int32_t open)
{
    if (!path || !*path) return nullptr;
    SnapperClass* klass = Import3DClass();
    Snapper* obj = klass ? NewSnapper(klass, 0) : nullptr;
    if (!obj) return nullptr;
    // The file has to be stored before the reshape, which reads it, and the size is then known
    // before the object is placed.
    StoreFile(obj, path);
    Reshape(obj);
    InsertAt(obj, point);
    if (open) SelectAndOpen(obj);
    return obj;
}

// ---- Graphs ----

double Import3DMargin(double width, double depth)
{
    const double m = 0.018 * std::max(width, depth);
    // Up to a longer side of about 8.89 the floor of 0.16 holds; a side of 20 gives 0.36.
    return m > 0.16 ? m : 0.16;
}

Graph* BuildImport3DOutline(const Viz3IEntity* entity, int32_t k, double s, PointValue* min,
                            PointValue* max, Graph* old)
{
    std::vector<const Viz3IMesh*> meshes;
    std::vector<const Viz3IEntity*> pending {entity};
    bool top = true;
    while (!pending.empty()) {
        const Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (const Viz3IBlock* b = GetViz3IBlock(e)) {
            // Pushed in reverse so they are popped in the tree's order: for children A, B the
            // stack gets B, then A, and A comes off first.
            for (auto it = b->children.rbegin(); it != b->children.rend(); ++it)
                pending.push_back(*it);
        } else if (const Viz3IMesh* m = GetViz3IMesh(e)) {
            meshes.push_back(m);
        } else if (top && e && e->kind != kViz3IMesh) {
            ReportIncorrectBlock();
        }
        top = false;
    }
    // The room of all vectors at once, as a model may have millions.
    int64_t edges = 0;
    // The count walks the same polygons by the same k as Outline does; the two must stay alike, or
    // the reserved room no longer fits the lines drawn.
    for (const Viz3IMesh* m : meshes) edges += CountOutlineEdges(*m, k);
    Graph* graph = NewGraph();
    ReserveGVectorsFrom(graph, static_cast<int>(std::min<int64_t>(edges, INT32_MAX)), old);
    for (const Viz3IMesh* m : meshes) Outline(*m, k, s, graph, min, max);
    return graph;
}

Graph* BuildImport3DGraph(Snapper* obj, int32_t bare)
{
    // No old graph is given, so the outline takes no room from the object's present graph. The
    // object's width, depth and offset may still be written.
    return PlanGraph(obj, GetImport3DFileName(obj).c_str(), bare, IsAnimating(obj) != 0, nullptr);
}

Graph* BuildImport3DFrame(const Snapper* obj) { return Frame(obj, IsAnimating(obj) != 0); }
Graph* BuildImport3DRing(const Snapper* obj) { return Ring(obj); }

Graph* BuildImport3DIcon()
{
    Graph* graph = NewGraph();
    // The same four strokes fourteen times, each copy 0.01 further along x and y than the one
    // before. Copies 0 to 2 take colour 13, 3 to 5 colour 2, 6 to 10 colour 14 and the last three
    // colour 1.
    for (int j = 0; j < 14; ++j) {
        const int colour = j <= 2 ? 13 : j <= 5 ? 2 : j <= 10 ? 14 : 1;
        const double o = 0.01 * j, x0 = 0.28;
        Graph* parts[] = {
            AddGArc(graph, o, 0.07 + o, 0.07, 225 * kDegree, 90 * kDegree, &gd::None),
            AddGArc(graph, o, 0.26 + o, 0.12, 270 * kDegree, 145 * kDegree, &gd::None),
            AddGVector(graph, x0 + o, o, x0 + o, 0.38 + o, &gd::None),
            AddGArc(graph, x0 + o, 0.19 + o, 0.19, 270 * kDegree, 90 * kDegree, &gd::None)};
        for (Graph* part : parts) {
            SetGraphLineType(part, 6);
            SetGraphLineColorIndex(part, colour);
        }
        SetGraphLineWidth(parts[2], 18);
    }
    return graph;
}

// ---- 3D ----

void MeasureImport3DModel(const Import3DModel& model, double scale, double* w, double* d, double* h)
{
    double lo[3], hi[3];
    Bounds(model, scale, lo, hi);
    const bool any = lo[0] <= hi[0];
    *w = any ? hi[0] - lo[0] : 0;
    *d = any ? hi[1] - lo[1] : 0;
    *h = any ? hi[2] - lo[2] : 0;
}

// The plan shows the model mirrored in y with its lower corner at the origin; in 3D the same
// points stand at the object's place and turn, the model's z up (the 3D kernel's z points down).
intptr_t GetImport3DBody(Snapper* obj, int32_t)
{
    const std::string path = GetImport3DFileName(obj);
    if (!*path.c_str() || !CanReadFile(path.c_str())) return 0;
    Import3DModel* model = LoadImport3DModel(path.c_str());
    if (!model) return 0;
    const double s = GetRealPropOrZero(obj, &StdCommonProp::ImportFileScale) *
                     GetRealPropOrZero(obj, &StdCommonProp::ImportFileModelUnit);
    // Written as a negated comparison so that a NaN is turned away as well as a scale near 0; a
    // negative scale passes.
    if (!(std::fabs(s) > 1e-12)) return 0;
    // Last stored by PlanGraph, so the body matches the plan only after a reshape with the present
    // file and scale.
    const PointValue offset = GetPointPropOrZero(obj, &StdCommonProp::Import3DOffset);
    const double c = std::cos(obj->rot), sn = std::sin(obj->rot);
    const double z0 = GetRealPropOrZero(obj, &zp::z);
    seq* primitives = NewSeq(static_cast<int32_t>(model->meshes.size()) + 1);
    TextureSpace* space = NewTextureSpace("local auto axis", 1);
    for (const ImportMesh& mesh : model->meshes) {
        const size_t nv = mesh.vertices.size() / 3;
        if (nv == 0 || mesh.counts.empty()) continue;
        std::vector<float> at(nv * 3), normals(nv * 3);
        // Normals are used only when there is exactly one per vertex; otherwise the mesh is made
        // without them.
        const bool hasNormals = mesh.normals.size() == nv * 3;
        for (size_t v = 0; v < nv; ++v) {
            // At s = 0.001, offset (3, 0), a quarter turn and the object at (10, 20), the vertex
            // (4000, -1000, 500) gives lx = 1 and ly = 1 and lands at (9, 21), with z 0.5 less
            // than z0. y and z both change sign, so for a positive scale the polygons keep their
            // winding.
            const double lx = s * mesh.vertices[v * 3] - offset.x;
            const double ly = -s * mesh.vertices[v * 3 + 1] - offset.y;
            at[v * 3] = static_cast<float>(obj->p.x + lx * c - ly * sn);
            at[v * 3 + 1] = static_cast<float>(obj->p.y + lx * sn + ly * c);
            at[v * 3 + 2] = static_cast<float>(z0 - s * mesh.vertices[v * 3 + 2]);
            if (hasNormals) {
                // A normal is a direction: it takes the sign changes and the turn, but not the
                // scale, the offset or the object's place.
                const double nx = mesh.normals[v * 3], ny = -mesh.normals[v * 3 + 1];
                normals[v * 3] = static_cast<float>(nx * c - ny * sn);
                normals[v * 3 + 1] = static_cast<float>(nx * sn + ny * c);
                normals[v * 3 + 2] = -mesh.normals[v * 3 + 2];
            }
        }
        const int32_t np = static_cast<int32_t>(mesh.counts.size());
        Obj3D prim = hasNormals
                         ? PolygonMeshNormals3D(np, mesh.counts.data(), mesh.indices.data(),
                                                at.data(), normals.data())
                         : PolygonMesh3D(np, mesh.counts.data(), mesh.indices.data(), at.data());
        if (!prim) continue;
        PutPrimSidedness3D(prim, 1);
        ApplySurface(obj, prim, mesh.material.c_str());
        ApplySurfaceTexture(obj, prim, mesh.material.c_str(), space);
        if (mesh.opacity < 1) PutPrimCoverage3D(prim, mesh.opacity);
        AppendSeq(primitives, static_cast<intptr_t>(prim));
    }
    DeleteTextureSpace(&space);
    Obj3D body = CountSeq(primitives) > 0 ? NewPrimListFromSeq3D(primitives) : 0;
    DeleteSeq(primitives);
    return static_cast<intptr_t>(body);
}

void PutImport3DSurfaces(Snapper* obj, const Import3DModel& model)
{
    SurfaceTable* held = GetHolderSurfaces(obj);
    SurfaceTable* table = held ? CopySurfaceTable(held) : NewSurfaceTable();
    std::set<std::string> names;
    for (const ImportMesh& mesh : model.meshes) {
        // The insert has to run before the lookup: names must hold each material of the model,
        // also those that have a surface already, or the stale test below would drop them. A
        // surface that is present is left as it was set.
        if (!names.insert(mesh.material).second || GetSurface(table, mesh.material.c_str()))
            continue;
        const char* name = mesh.material.c_str();
        SurfaceRecord* surface = nullptr;
        if (model.kind == Import3DModel::k3DS) {
            const float colours[9] = {0,
                                      0,
                                      0,
                                      mesh.diffuse[0],
                                      mesh.diffuse[1],
                                      mesh.diffuse[2],
                                      mesh.specular[0],
                                      mesh.specular[1],
                                      mesh.specular[2]};
            const rgb colour = GetPhongRGB3D(colours, mesh.specularFactor, mesh.shininess);
            surface = NewSurface(name, name, kSurfaceRgb, 0,
                                 NewSurfaceColor(colour, nullptr, nullptr, nullptr), nullptr,
                                 nullptr, NewTextureSpace("local auto axis", 0));
        } else {
            surface = NewSurface(name, name, kSurfaceState, 0, nullptr,
                                 NewSurfaceMaterialName("PastelBlue"), nullptr,
                                 NewTextureSpace("local auto axis", 0));
        }
        PutStdSurface(table, surface);
    }
    std::vector<std::string> stale;
    ForEachSurfaceEntry(table, [&](const char* name, SurfaceEntry*) {
        // Only collected here; the removal works on the object and has to wait until the table has
        // been put on it.
        if (!names.count(name)) stale.push_back(name);
    });
    PutStructProp(obj, &zcs::Surfaces, reinterpret_cast<intptr_t>(table));
    DeleteSurfaceTable(table);
    for (const std::string& name : stale) RemoveSurface(obj, name.c_str());
}

// ---- The class ----

void InitImport3DClass()
{
    SnapperClass* parent = GetObjCursorClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "3DImport", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    SetStdSlot(klass, kBasicFeatureSnapShape, &NoFeatureSnapShape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kSlotGet3D, &GetImport3DBody);
    // Scale and model unit are multiplied, so a 0 in either would leave neither outline nor body;
    // both start at 1.
    PutRealProp(klass, &StdCommonProp::ImportFileScale, 1.0);
    PutStrProp(klass, &StdCommonProp::ImportFileMaterial, "Aluminium");
    PutProp(klass, &StdCommonProp::ImportFile2DPrecision, 0);
    PutRealProp(klass, &StdCommonProp::ImportFileModelUnit, 1.0);
    PutRealProp(klass, &zcs::width, 1.0);
    PutRealProp(klass, &zcs::depth, 1.0);
    // The class has no file: its graph is the icon in its box, which sets its size.
    Graph* graph = PlanGraph(klass, "", 0, false, nullptr);
    // The ring and the snap are made after the graph, since PlanGraph has just replaced the width
    // and depth of 1 with those of the icon's box.
    PutClassGraphs(klass, graph, Ring(klass));
    PutClassSnaps(klass, Snaps(nullptr, klass), 0.9, nullptr);
}
