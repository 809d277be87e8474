// The ACad3 class: its graphs, slots and the objects' values.
#include "std/common/acad/acad3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/ui/main/drop.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/drawing3.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/storage.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Draws an imported DWG or DXF drawing in the plan and gives its class the slots through which the
// kernel reshapes, drags, drops and clicks it. BuildACad3Graph measures the drawing's content and
// writes width, depth and BoundBoxStartP into the object's properties; Ring and Snaps read these
// afterwards, so the graph has to be built first. The drawing itself lies in the object's
// ACad3Data property: the dialog replaces it through PutACad3Data and calls RebuildACad3Object to
// show it. InitACad3Class registers the class, and InstallACad3Joins connects the dialogs and the
// route for dropped files.
constexpr double kIconW = 0.5, kIconH = 0.4;

SnapperClass* ACad3Class() { return static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3")); }

// Fetches a slot of the parent class, so that an override here can run the inherited behaviour
// first. Callers test the result for null before they call it.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double W(const PropertyHolder* obj) { return GetRealPropOrZero(obj, &zcs::width); }
// The extent along the plan's y axis is kept in the depth property.
double H(const PropertyHolder* obj) { return GetRealPropOrZero(obj, &zcs::depth); }
PointValue Start(const PropertyHolder* obj)
{
    return GetPointPropOrZero(obj, &StdCommonProp::BoundBoxStartP);
}

Graph* Icon()
{
    Graph* icon = NewGraph();
    Graph* sheet = AddGPath(icon, 0, 0, 1, &gd::None);
    GPathMoveToXY(sheet, 0, 0);
    // The corner is cut by 0.1: the outline runs from (0.4, 0) to (0.5, 0.1).
    GPathLineToXY(sheet, kIconW - 0.1, 0);
    GPathLineToXY(sheet, kIconW, 0.1);
    GPathLineToXY(sheet, kIconW, kIconH);
    GPathLineToXY(sheet, 0, kIconH);
    EndGPath(sheet, 1);
    SetGraphFillColorIndex(sheet, 7);
    for (double y : {0.26, 0.31, 0.36}) {
        Graph* line = AddGVector(icon, 0.06, y, kIconW - 0.06, y, &gd::None);
        SetGraphLineColorIndex(line, 4);
    }
    Graph* text = AddGRText(icon, 0, 0.12, "DWG", 0.06, 0.19, 1, 1, 0, &gd::None);
    SetGraphLineColorIndex(text, 4);
    return icon;
}

// Four rectangles around the content that leave its inside free. For a content of 10 by 5 the
// margin is 0.18: the two horizontal bands are 10.36 long and cover the corners, the two vertical
// ones are 5 high and fit between them without overlapping.
Graph* Ring(const PropertyHolder* obj)
{
    const double w = W(obj), h = H(obj), m = ACad3FrameMargin(w, h);
    const PointValue s = Start(obj);
    Graph* graph = NewGraph();
    AddGRect(graph, s.x - m, s.y - m, w + 2 * m, m, &gd::None);
    AddGRect(graph, s.x - m, s.y, m, h, &gd::None);
    AddGRect(graph, s.x - m, s.y + h, w + 2 * m, m, &gd::None);
    AddGRect(graph, s.x + w, s.y, m, h, &gd::None);
    return graph;
}

// Serves both the class, which has no snaps yet, and an object being reshaped: with a previous
// snap the same pointer is returned, otherwise the new one. The snap sits in the middle of the
// right side: start (1, 2) and size 10 by 4 give (11, 4).
Snap* Snaps(Snap* previous, const PropertyHolder* obj)
{
    const PointValue s = Start(obj);
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, s.x + W(obj),
                           s.y + H(obj) / 2, 0, nullptr, &zn::right);
    return previous ? previous : snap;
}

void Reshape(Snapper* obj)
{
    // The graph first: it sets the size and start the frame's band is made of.
    Graph* graph = BuildACad3Graph(obj);
    PutObjGraphs(obj, graph, Ring(obj));
    // An object without snaps is skipped, because Snaps would then make a new one whose pointer is
    // not stored here.
    if (obj->snap) Snaps(obj->snap, obj);
    InvalidateBoundBox(obj);
}

void OpenSetup() { OpenACad3Dialog(); }

void Drop(Snapper* obj, PointValue p)
{
    // Read before the inherited drop, which may change this state. The dialog thus opens for the
    // first drop only, not each time the drawing is moved.
    const bool first = !IsDropped(obj);
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The inherited drop may have removed the object, so it must not be used further without this
    // test.
    if (!IsFullyAlive(obj)) return;
    if (first) OpenSetup();
    StandOnObjUnder(obj, p);
}

void Click2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) OpenSetup();
}

intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    if (!GetACad3Data(obj)) return 0;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &OpenACad3Dialog, nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "ACad3DrawingButton",
                                    GetRs("StdCommon", "ACad3DrawingButton"), "", "", 1, 0, 0,
                                    &ShowDrawing3Dialog, nullptr));
    AppendACad3ColorItem(obj, items);
    return 0;
}

Graph* ToolboxShape(Snapper*) { return PutGraphScale(Icon(), 2); }

// While the object is animated, BuildACad3Graph leaves the drawing out, so only the frame in its
// last size follows the pointer.
Graph* AnimateShape(Snapper* obj) { return BuildACad3Graph(obj); }

void DrawingTypeChanged(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdDrawingTypeChanged)) parent(obj);
    Reshape(obj);
}

// The values of the window's objects, for the model section of a save.
std::vector<const ACad3Data*> SavedValues()
{
    // The pointers are borrowed from the objects' properties and hold only until a value is
    // replaced or its object deleted.
    std::vector<const ACad3Data*> out;
    View* view = GetCurView();
    if (!view || !view->objects) return out;
    // The walk starts behind the list's first entry, which is not looked at itself.
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && (IsACad3Object(e->link->obj) || IsACad3Block(e->link->obj)))
            if (const ACad3Data* d = GetACad3Data(e->link->obj)) out.push_back(d);
    return out;
}

void Notice(const char* captionKey, const char* textKey)
{
    ShowACad3Notice(captionKey, GetRs("StdCommon", textKey), 3);
}

}  // namespace

// Up to a side of about 8.89 the minimum of 0.16 holds; a side of 100 gives 1.8.
double ACad3FrameMargin(double w, double h) { return std::max(0.16, 0.018 * std::max(w, h)); }

// One side is enough for a refusal: 40000 by 10 passes, 40000.001 by 10 does not.
int32_t IsACad3ExtentRefused(double w, double h)
{
    return w - kACad3MaxExtent >= 1e-10 || h - kACad3MaxExtent >= 1e-10 ? 1 : 0;
}

// Gives 0 as well for an object that is not fully alive and while the class is not registered, so
// callers need no test of their own for these.
int32_t IsACad3Object(const Snapper* obj)
{
    SnapperClass* klass = obj ? ACad3Class() : nullptr;
    return klass && IsFullyAlive(obj) && IsInstanceOf(klass, obj) ? 1 : 0;
}

ACad3Data* GetACad3Data(const Snapper* obj)
{
    return obj ? static_cast<ACad3Data*>(GetObjPropOrNil(obj, &zp::ACad3Data)) : nullptr;
}

void PutACad3Data(Snapper* obj, const ACad3Data* data)
{
    PutStructProp(obj, &zp::ACad3Data, reinterpret_cast<intptr_t>(data));
}

// The content is made first, since its bounds set the size the frame is drawn with. Every content
// graph ends up either deleted or appended to the result. In a drag, in the toolbox or with a
// hidden drawing no content is made.
Graph* BuildACad3Graph(Snapper* obj)
{
    Graph* graph = NewGraph();
    ACad3Data* data = GetACad3Data(obj);
    // A value that is there but not loaded counts as none, so the icon is shown.
    const bool present = data && data->loaded;
    const bool dragged = IsAnimating(obj) != 0;
    const bool toolbox = GetPropOrNil(obj, &zp::IsInToolbox) != 0;
    ACad3DrawingRec* drawing = present ? GetACad3DataDrawing(data) : nullptr;
    bool cross = false;
    // The drawing goes in last, over its frame: the frame's rectangle lies on its edge lines.
    Graph* shown = nullptr;
    if (drawing && !toolbox) {
        cross = drawing->linked && drawing->failed;
        if (!dragged && drawing->show) {
            Graph* content = MakeACad3DataGraph(data);
            // In doubles: the limit is told apart from a thousandth of a unit more.
            BoundsBox box = MakeEmptyBox();
            AddGraphBounds(content, PointValue {0, 0}, 0, 1, &box);
            struct {
                double x, y, width, height;
            } b {0, 0, 0, 0};
            // A min.x still at HugeCoord means that the content added no bounds; b then stays at
            // zeros and the content goes to the empty case below.
            if (box.min.x != HugeCoord)
                b = {box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
            if (IsACad3ExtentRefused(b.width, b.height)) {
                // The property makes the notice appear once, not at every reshape. It is removed
                // as soon as a drawing fits, so a later refusal is reported again.
                if (!GetPropOrNil(obj, &StdCommonProp::HasInvalidBBox))
                    Notice("OpenDWGInvalidBoundBoxNoticeTitle", "OpenDWGInvalidBoundBoxMsg");
                PutProp(obj, &StdCommonProp::HasInvalidBBox, 1);
                DeleteGraph(content);
            } else if (std::fabs(b.width) < 1e-10 && std::fabs(b.height) < 1e-10) {
                // Only content without extent in both directions is dropped; a single horizontal
                // line, 10 by 0, is still shown.
                DeleteGraph(content);
            } else {
                RemovePropIfAny(obj, &StdCommonProp::HasInvalidBBox);
                // After a refused or empty content these properties keep their earlier values, and
                // the frame is drawn with them.
                PutRealProp(obj, &zcs::width, b.width);
                PutRealProp(obj, &zcs::depth, b.height);
                PutPointProp(obj, &StdCommonProp::BoundBoxStartP, b.x, b.y);
                shown = content;
            }
        }
    }
    // An export gets the drawing alone, without icon and frame, but the size properties have been
    // updated by now.
    if (IsDwgExporting()) {
        if (shown) AppendGraph(graph, shown);
        return graph;
    }
    // The icon's size goes into the properties so that the frame below fits around it. An object
    // dragged without a value skips this and shows just the frame in its last size.
    if (toolbox || (!dragged && !present)) {
        PutRealProp(obj, &zcs::width, kIconW);
        PutRealProp(obj, &zcs::depth, kIconH);
        const PointValue s = Start(obj);
        Graph* sub = AddSubGraph(graph, s.x, s.y, 0, &gd::None);
        AppendGraph(sub, Icon());
    }
    // Read back from the properties, because the content, the icon or an earlier call may have set
    // them.
    const double w = W(obj), h = H(obj), m = ACad3FrameMargin(w, h);
    const PointValue s = Start(obj);
    if (cross) {
        SetGraphLineColorIndex(AddGRect(graph, s.x, s.y, w, h, &gd::None), 4);
        for (auto [x0, y0, x1, y1] : {std::array<double, 4> {s.x, s.y, s.x + w, s.y + h},
                                      std::array<double, 4> {s.x, s.y + h, s.x + w, s.y}}) {
            Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
            SetGraphLineColorIndex(line, 4);
            SetGraphLineWidth(line, 18);
        }
    } else {
        SetGraphLineColorIndex(AddGRect(graph, s.x, s.y, w, h, &gd::None), 6);
    }
    // This line follows the outer edge of Ring's band, so the two frame lines enclose the area
    // that clicks can hit.
    Graph* outer = AddGRect(graph, s.x - m, s.y - m, w + 2 * m, h + 2 * m, &gd::None);
    SetGraphLineColorIndex(outer, 6);
    SetGraphLineType(outer, 2);
    if (shown) AppendGraph(graph, shown);
    return graph;
}

void RebuildACad3Object(Snapper* obj)
{
    if (IsACad3Block(obj)) {
        RefreshObj(obj, [obj] { ReshapeObj(obj); });
        return;
    }
    if (!IsACad3Object(obj)) return;
    RefreshObj(obj, [obj] {
        // Has to be read before Reshape, which may overwrite BoundBoxStartP.
        const PointValue before = Start(obj);
        Reshape(obj);
        const PointValue after = Start(obj);
        // The content's start stays where it was in the plan.
        const PointValue origin = TransformObjPos(obj, MakePoint(0, 0));
        // The shift goes through the object's transform, and subtracting the transformed zero
        // point leaves the plain offset in the plan. With an unturned object at (10, 10) whose
        // start goes from (0, 0) to (3, 2), moved is (7, 8) and origin (10, 10): the object goes
        // to (7, 8) and its content still starts at (10, 10).
        const PointValue moved =
            TransformObjPos(obj, MakePoint(before.x - after.x, before.y - after.y));
        SetObjPos(obj, obj->p.x + moved.x - origin.x, obj->p.y + moved.y - origin.y);
    });
}

void InitACad3Class()
{
    SnapperClass* parent = GetObjCursorClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "ACad3", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kSlotGet3D, &ACad3Get3D);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    // The class's own size and start must be set before Ring and Snaps below, which read them from
    // the class.
    PutRealProp(klass, &zcs::width, kIconW);
    PutRealProp(klass, &zcs::depth, kIconH);
    PutPointProp(klass, &StdCommonProp::BoundBoxStartP, 0, 0);
    Graph* graph = NewGraph();
    AppendGraph(graph, Icon());
    PutClassGraphs(klass, graph, Ring(klass));
    PutClassSnaps(klass, Snaps(nullptr, klass), 0.9, nullptr);
    SetACad3DataSource(&SavedValues);
}

// Places the object by code along the path of a drop by hand: an animation is begun and DropObj
// ends it.
Snapper* InsertACad3At(PointValue point, const char* path)
{
    SnapperClass* klass = ACad3Class();
    Snapper* obj = klass ? NewSnapper(klass, 0) : nullptr;
    if (!obj) return nullptr;
    BeginAutoInsert();
    AutoInsertAtPos(obj, point, 0);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    DropObj(obj, obj->p);
    // Automatic insertion ends before the object is selected, because the dialog ignores selection
    // changes while it lasts.
    ResetAutoInsert();
    if (!IsFullyAlive(obj)) return nullptr;
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect))
        select(obj, MakePoint(0, 0));
    OpenACad3Dialog();
    // The dialog exists by now, so the path reaches its text field as well as the preference.
    if (path) SetACad3ImportFile(path);
    return obj;
}

namespace {

// A dropped DWG or DXF file on the toolkit route; the exchange route has no import yet.
int32_t DropAcad(const char* path, PointValue at)
{
    if (IsNewDwgRoute()) return 0;
    // The copy has to last through InsertACad3At, which opens the dialog before it uses the path.
    const std::string absolute = MakeAbsolutePath(path);  // its buffer is shared
    return InsertACad3At(at, absolute.c_str()) ? 1 : 0;
}

}  // namespace

void InstallACad3Joins()
{
    PutDropRoute(kDropAcad, &DropAcad);
    PutStdCommonDialog("ACad3", &ShowACad3Dialog);
    InstallSaveACad3Dialog();
    InstallZeroPointSettings();
    InstallDrawing3Dialogs();
    InstallACad3MenuHooks();
}
