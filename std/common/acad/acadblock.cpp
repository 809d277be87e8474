// The ACad3Block class, the split of an imported drawing into blocks and their explodes.
#include "std/common/acad/acadblock.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/ui/main/menus.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/drawing3.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/model.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/transform.h"
#include "std/common/classkit.h"
#include "std/common/colormenu.h"
#include "std/common/select/multisel.h"
#include "std/common/stdsyms.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Starts with no makers, and SetACad3ShapeMakers fills it. While the line maker is null, the
// shapes explode is greyed in the menus and ExplodeACad3BlockToShapes returns 0. A null arc maker
// only drops the arcs.
ACad3ShapeMakers gMakers {};

// Looks the class up by name on each call; callers test the result for null before they use it.
SnapperClass* BlockClass()
{
    return static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3Block"));
}

// Fetches the parent class's method for a slot. The overrides below test it for null and run it
// before their own work.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double Angle(double a)
{
    // fmod keeps the sign of its first argument, so a negative angle needs one more turn: -90
    // degrees stays -90 here and leaves as 270.
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// The angle a direction at angle t takes under the scales.
double ScaledAngle(double t, double sx, double sy)
{
    // Scales the unit direction and measures it again. With scales 2 and 1, 45 degrees becomes
    // about 26.6; with -1 and 1, 30 degrees becomes 150.
    return Angle(std::atan2(sy * std::sin(t), sx * std::cos(t)));
}

// Decides whether a block is worth keeping; UpdateStateChange removes it on false. An insert
// counts only if its definition has at least one entity that is not null. The look goes one level
// deep, so an inner insert counts without being opened.
bool HasContent(const ACad3Data* data)
{
    if (!data) return false;
    for (const auto& e : data->ents) {
        if (!e) continue;
        if (e->header.kind != kACad3Insert) return true;
        auto* block =
            e->payload ? GetItemAs<ACad3BlockRec>(e->payload->block, kACad3BlockItem) : nullptr;
        if (!block) continue;
        for (const auto& inner : block->ents)
            if (inner) return true;
    }
    return false;
}

Graph* BlockGraph(Snapper* obj)
{
    Graph* graph = NewGraph();
    ACad3Data* data = GetACad3Data(obj);
    if (!data) {
        // An object without data still gets a unit rectangle, so that its graph is not empty.
        AddGRect(graph, 0, 0, 1, 1, &gd::None);
        return graph;
    }
    AppendGraph(graph, MakeACad3DataGraph(data));
    return graph;
}

struct Bounds {
    double x = 0, y = 0, width = 0, height = 0;
};

// Measures a graph in its own coordinates, unrotated and at scale 1.
Bounds GraphBounds(const Graph* graph)
{
    BoundsBox box = MakeEmptyBox();
    if (graph) AddGraphBounds(graph, PointValue {0, 0}, 0, 1, &box);
    // A box that nothing was added to still has its huge starting corner. It is turned into a zero
    // extent, so that callers never calculate with that value.
    if (box.min.x == HugeCoord) return Bounds {};
    return Bounds {box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

// Serves both the class and single objects. Without an object or data the snap sits at 0, 0;
// otherwise it sits halfway up the right edge of the extent. An extent at 2, 1 of width 4 and
// height 2 puts it at 6, 2.
Snap* Snaps(Snap* previous, Snapper* obj)
{
    PointValue at {0, 0};
    const bool own = obj && GetACad3Data(obj);
    if (own) {
        const Bounds b = GraphBounds(GetObjGraph(obj));
        at = MakePoint(b.x + b.width, b.y + b.height / 2);
    }
    // An existing snap is opened for reshaping before NewSnapXY is called, and that same snap is
    // handed back at the end.
    if (previous) BeginSnapReshape(previous);
    SnapClass* klass =
        static_cast<SnapClass*>(GetClass("StdCommon", "StdCommonACad3BlockSnapClass"));
    // Falls back to the basic snap class if the block's own one is not registered yet.
    Snap* snap = NewSnapXY("StdCommon", klass ? klass : GetBasicSnapClass(), nullptr, at.x, at.y, 0,
                           nullptr, own ? &zn::right : &zn::none);
    return previous ? previous : snap;
}

// Rebuilds what is derived from the stored entities. The graph must be put first, because Snaps
// reads the object's graph to find its extent.
void Reshape(Snapper* obj)
{
    PutObjGraphs(obj, BlockGraph(obj), NewGraph());
    if (obj->snap) Snaps(obj->snap, obj);
    InvalidateBoundBox(obj);
}

// Puts a block with nothing left to show in the dead pool. The last test keeps a block that is
// already there from being put in twice.
void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    if (IsFullyAlive(obj) && !HasContent(GetACad3Data(obj)) && !IsInDeadpool(obj))
        PutInDeadpool(obj, 1);
}

// The graph is not taken from the load but rebuilt from the entities; the state check then drops a
// block that came in empty.
void Loaded(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    Reshape(obj);
    UpdateStateChange(obj);
}

void DrawingTypeChanged(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdDrawingTypeChanged)) parent(obj);
    Reshape(obj);
}

double StandOn3Dz(Snapper* obj) { return GetRealPropOrZero(obj, &zp::z); }

void Append(std::string& text, const char* piece)
{
    text += piece ? piece : "";
    // Leaves one byte for the closing zero in the 4000 that ToolTip writes. A null piece adds
    // nothing.
    if (text.size() > 3999) text.resize(3999);
}

// Writes a heading, then the layer and kind of the first entity, and for an insert the name of its
// block as well. The caller's buffer must hold 4000 bytes. The result is 0 in all cases; the text
// travels in the buffer.
intptr_t ToolTip(Snapper* obj, PointValue, char* buffer)
{
    if (!buffer) return 0;
    // Emptied before the data test, so that an object without data shows an empty text and not old
    // bytes.
    buffer[0] = 0;
    ACad3Data* data = GetACad3Data(obj);
    if (!data) return 0;
    std::string text;
    Append(text, GetRs("StdCommon", "ACad3TTACadBlock"));
    // Slots in the entity list can be null, so the first real entity is searched for instead of
    // taking index 0.
    const ACad3Ent* first = nullptr;
    for (const auto& e : data->ents)
        if (e && !first) first = e.get();
    if (first) {
        const ACad3LayerRec* layer = GetEntityLayer(first);
        Append(text, "\n  ");
        Append(text, GetRs("StdCommon", "ACad3TTLayer"));
        Append(text, ": ");
        Append(text, layer ? layer->name.c_str() : "");
        Append(text, "\n    ");
        Append(text, GetACad3EntName(first));
        if (first->header.kind == kACad3Insert && first->payload)
            if (auto* b = GetItemAs<ACad3BlockRec>(first->payload->block, kACad3BlockItem)) {
                Append(text, ": ");
                Append(text, b->header.name.c_str());
            }
    }
    std::snprintf(buffer, 4000, "%s", text.c_str());
    return 0;
}

// A position, rotation and uniform scale, applied as scale and turn first, then shift. At 10, 0
// with a quarter turn and scale 2, the point 1, 0 lands on 10, 2.
struct Place2 {
    PointValue at {0, 0};
    double rot = 0, scale = 1;
    PointValue Map(PointValue p) const
    {
        const double c = std::cos(rot), s = std::sin(rot);
        return {at.x + scale * (c * p.x - s * p.y), at.y + scale * (s * p.x + c * p.y)};
    }
};

// A filled band of the half width around a segment: lines are hit only near them.
void AddBand(Graph* out, PointValue a, PointValue b, double half)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // A segment without length has no direction to normalise. It takes the x direction, and its
    // band becomes a square with sides of twice the half width.
    if (len < 1e-12) {
        dx = 1;
        dy = 0;
    } else {
        dx /= len;
        dy /= len;
    }
    // The normal widens the band and the other pair lengthens it past both ends. From 0, 0 to 10,
    // 0 with half 0.5, it covers x from -0.5 to 10.5 and y from -0.5 to 0.5.
    const double nx = -dy * half, ny = dx * half, ex = dx * half, ey = dy * half;
    Graph* band = AddGPath(out, 0, 0, 1, &gd::None);
    GPathMoveToXY(band, a.x - ex + nx, a.y - ey + ny);
    GPathLineToXY(band, b.x + ex + nx, b.y + ey + ny);
    GPathLineToXY(band, b.x + ex - nx, b.y + ey - ny);
    GPathLineToXY(band, a.x - ex - nx, a.y - ey - ny);
    EndGPath(band, 1);
}

// The bands of the graph's lines and path edges; the count of them.
int32_t AddBands(Graph* out, const Graph* node, const Place2& place, double half)
{
    int32_t n = 0;
    for (; node; node = node->next) {
        if (node->kind == kGVector) {
            const auto* v = static_cast<const GVector*>(node);
            AddBand(out, place.Map(v->start), place.Map(v->end), half);
            n++;
        } else if (node->kind == kGPath) {
            const auto* p = static_cast<const GPath*>(node);
            PointValue prev = p->location;
            for (int i = 0; i < p->count; i++) {
                const GPathElem& e = p->elems[i];
                const PointValue end {p->location.x + e.end.x, p->location.y + e.end.y};
                // A move draws nothing and only carries the pen to its end. Element ends are
                // relative to the path's location, which is also where the pen starts.
                if (e.type != kGPathMove) {
                    AddBand(out, place.Map(prev), place.Map(end), half);
                    n++;
                }
                prev = end;
            }
        } else if (node->kind == kGCollection) {
            const auto* c = static_cast<const GCollection*>(node);
            // Composes the outer and inner placement: the position is mapped, rotations add and
            // scales multiply. Points at any depth then need a single Map call.
            Place2 inner;
            inner.at = place.Map(c->position);
            inner.rot = place.rot + c->rotation;
            inner.scale = place.scale * c->scale;
            n += AddBands(out, c->first, inner, half);
        }
    }
    return n;
}

bool HasLiveConnection(const Snapper* obj)
{
    // The walk begins at the second link of the list; the first is not looked at.
    for (Connect* c = obj && obj->connect ? obj->connect->next : nullptr; c; c = c->next)
        if (IsFullyAlive(GetConnectObj(c))) return true;
    return false;
}

// Hit near the lines it draws, within a few pixels; a part of texts or points only is hit on
// its extent.
Graph* PickGraph(Snapper* obj)
{
    Graph* out = NewGraph();
    // A part held in a group with others is caught by the group, unless it is selected.
    if (HasLiveConnection(obj) && !IsMarked(obj)) return out;
    ACad3Data* data = GetACad3Data(obj);
    ACad3DrawingRec* drawing = data ? GetACad3DataDrawing(data) : nullptr;
    // A drawing that is switched off leaves the pick graph empty, so its parts can't be hit.
    if (!drawing || !drawing->show) return out;
    Graph* content = MakeACad3DataGraph(data);
    const View* view = GetObjView(obj);
    // Three divided by the zoom keeps the catch width steady on the screen: at zoom 100 the half
    // width is 0.03. Without a usable view it is 0.02.
    const double half = view && view->zoom > 0 ? 3 / view->zoom : 0.02;
    // A count of zero means the content has no lines or paths. The extent, grown by the half width
    // on each side, is then the target, unless it has neither width nor height.
    if (!AddBands(out, content, Place2 {}, half)) {
        const Bounds b = GraphBounds(content);
        if (b.width > 0 || b.height > 0)
            AddGRect(out, b.x - half, b.y - half, b.width + 2 * half, b.height + 2 * half,
                     &gd::None);
    }
    // The content was built only to be measured here, so it is released; the bands in the result
    // are separate shapes.
    DeleteGraph(content);
    return out;
}

Graph* AnimateShape(Snapper* obj)
{
    const Bounds b = GraphBounds(GetObjGraph(obj));
    Graph* graph = NewGraph();
    // A level or upright line has an extent without height or width, and a rectangle of it would
    // be degenerate. It is shown as one wide line instead.
    if (b.width < 1e-10 || b.height < 1e-10) {
        Graph* line = AddGVector(graph, b.x, b.y, b.x + b.width, b.y + b.height, &gd::None);
        SetGraphLineColorIndex(line, 6);
        SetGraphLineWidth(line, 18);
    } else {
        SetGraphLineColorIndex(AddGRect(graph, b.x, b.y, b.width, b.height, &gd::None), 6);
    }
    return graph;
}

// Enables the menu entry for exploding inserts. Only the block's own entities are looked at, not
// those inside definitions.
bool HoldsInsert(const Snapper* obj)
{
    const ACad3Data* data = GetACad3Data(obj);
    if (data)
        for (const auto& e : data->ents)
            if (e && e->header.kind == kACad3Insert) return true;
    return false;
}

// The menu commands take no arguments, so each of them finds its object through the selection and
// gives up on null.
Snapper* SelectedBlock()
{
    Snapper* obj = GetSelectObj();
    return IsACad3Block(obj) && GetACad3Data(obj) ? obj : nullptr;
}

// ---- The graph as graph-definition text (developer mode) ----

struct Segment {
    double x0, y0, x1, y1;
    int next = -1;
    int links = 0;
};

// Collects the definition text and, beside it, the straight segments. TextOfNode fills both in one
// walk; Chain may run only afterwards, because it compares the whole list.
struct GraphText {
    std::string text;
    std::vector<Segment> segments;

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // One call prints at most 511 characters and the rest is cut, so long output has to be
        // split over several calls.
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    void Add(double x0, double y0, double x1, double y1)
    {
        // Pieces shorter than the matching tolerance on both axes are left out; their two ends
        // would count as the same point in Chain.
        if (std::fabs(x0 - x1) < 0.001 && std::fabs(y0 - y1) < 0.001) return;
        segments.push_back({x0, y0, x1, y1});
    }
    // Finishes the defline or defarc call that the caller has just left open, so it must follow
    // that print directly. Red is in the low byte: 0xFF8040 prints as 64, 128, 255.
    void Colour(rgb c)
    {
        Print("rgblcolor=RGBColor(%d, %d, %d));\n", int(c & 0xFF), int((c >> 8) & 0xFF),
              int((c >> 16) & 0xFF));
    }
    // The straight segments chained head to tail: a closed chain is one path.
    void Chain()
    {
        if (segments.empty()) return;
        auto same = [](double ax, double ay, double bx, double by) {
            return std::fabs(ax - bx) < 0.001 && std::fabs(ay - by) < 0.001;
        };
        // Compares every pair of segments, so the time grows with the square of their number. A
        // triangle stored as 0, 1, 2 in drawing order gets the followers 1, 2 and 0.
        const int n = static_cast<int>(segments.size());
        for (int q = 0; q < n; q++)
            for (int p = 0; p < n; p++) {
                if (p == q) continue;
                Segment &a = segments[q], &b = segments[p];
                if (same(b.x0, b.y0, a.x0, a.y0) || same(b.x0, b.y0, a.x1, a.y1)) {
                    a.next = p;
                    a.links++;
                }
            }
        // The chain counts as closed if some later segment leads back to segment 0, where the path
        // below starts.
        bool closed = false;
        for (int p = 1; p < n; p++) closed = closed || segments[p].next == 0;
        for (const Segment& g : segments)
            Print("    %g x %g  -  %g x %g\n", g.x0, g.y0, g.x1, g.y1);
        if (!closed) {
            Print("Failed to generate gpath!\n");
            return;
        }
        Print("defgpath(0, 0, id=GPath) {\n");
        Print("    moveto(%g, %g);\n", segments[0].x0, segments[0].y0);
        int at = 0;
        // The step limit ends a walk that falls into a loop which never returns to segment 0; a
        // missing follower ends it through the -1.
        for (int steps = 0; at >= 0 && steps < n; steps++) {
            Print("    point(%g, %g);\n", segments[at].x1, segments[at].y1);
            at = segments[at].next;
            if (at == 0) break;
        }
        Print("}\n");
    }
};

// Scales and turns p about zero by the angle r, then shifts it by o.
PointValue Turned(PointValue o, double r, double s, PointValue p)
{
    const double c = std::cos(r), n = std::sin(r);
    return {o.x + s * (c * p.x - n * p.y), o.y + s * (n * p.x + c * p.y)};
}

void TextOfNode(GraphText& out, const Graph* node, PointValue o, double r, double s)
{
    for (; node; node = node->next) {
        if (node->kind == kGCollection) {
            const auto* c = static_cast<const GCollection*>(node);
            TextOfNode(out, c->first, Turned(o, r, 1, c->position), r + c->rotation, s * c->scale);
        } else if (node->kind == kGPath) {
            const auto* path = static_cast<const GPath*>(node);
            const PointValue p0 = Turned(o, r, s, path->location);
            PointValue cur {0, 0};
            for (int i = 0; i < path->count; i++) {
                const GPathElem& e = path->elems[i];
                const PointValue end = Turned(p0, r, s, e.end);
                if (e.type == kGPathLine) {
                    out.Print("\tdefline(%f, %f, %f, %f,\n      \t        ", end.x, end.y, cur.x,
                              cur.y);
                    out.Colour(path->lineColor);
                    out.Add(cur.x, cur.y, end.x, end.y);
                } else if (e.type == kGPathArc) {
                    const double t = Angle(e.startDir + r);
                    PointValue centre {0, 0};
                    double radius = 0, a = 0, w = 0;
                    GetTangentArc(cur, end, t, &centre, &radius, &a, &w);
                    // A clockwise sweep is rewritten as a counter-clockwise one over the same arc.
                    // A start of 90 degrees with a sweep of -30 becomes a start of 60 with a sweep
                    // of 30.
                    if (w < 0 && std::fabs(w) >= 1e-10) {
                        w = -w;
                        a = a - w;
                    }
                    out.Print("\tdefarc(%f, %f, %f, %f, %f,\n    \t       ", centre.x, centre.y,
                              radius, a * 180 / kPi, (a + w) * 180 / kPi);
                    out.Colour(path->lineColor);
                }
                cur = end;
            }
        } else if (node->kind == kGVector) {
            const auto* v = static_cast<const GVector*>(node);
            const PointValue a = Turned(o, r, s, v->start), b = Turned(o, r, s, v->end);
            out.Add(a.x, a.y, b.x, b.y);
            out.Print("\tdefline(%f, %f, %f, %f,\n      \t\t", a.x, a.y, b.x, b.y);
            out.Colour(v->lineColor);
        }
    }
}

void GraphTextCmd()
{
    Snapper* obj = SelectedBlock();
    if (!obj) return;
    ZrPushCursor(ZR_CURSOR_WAIT);
    // The whole text is made before anything is printed, so the wait cursor covers only the
    // calculation.
    const std::string text = ACad3BlockGraphText(obj);
    ZrPopCursor();
    // Line by line: the console keeps its last lines.
    size_t from = 0;
    while (from < text.size()) {
        // Each piece keeps its newline; a last line without one runs to the end of the text.
        size_t to = text.find('\n', from);
        to = to == std::string::npos ? text.size() : to + 1;
        zprintf("%s", text.substr(from, to - from).c_str());
        from = to;
    }
}

void ExplodeInsertsCmd()
{
    Snapper* obj = SelectedBlock();
    if (!obj) return;
    // The removal of the block and the new parts belong to one undo step, so a single undo brings
    // the block back.
    BeginUndoStep();
    ExplodeACad3Inserts(obj);
    EndUndoStep();
    SetDrawingModified(1);
    if (View* view = GetCurView()) FlushRedraw(view);
}

void ExplodeShapesCmd()
{
    Snapper* obj = SelectedBlock();
    if (!obj) return;
    // The members are gathered before the first explode, because exploding removes blocks while
    // the list is still needed. Each is tested again for being alive just before its turn.
    std::vector<Snapper*> blocks;
    if (Snapper* multi = GetMultiSelectObj()) {
        for (Snapper* m : GetMultiSelectMembers(multi))
            if (IsACad3Block(m)) blocks.push_back(m);
    }
    // Without a multiple selection, or with no block in it, the selected block alone is exploded.
    if (blocks.empty()) blocks.push_back(obj);
    BeginUndoStep();
    for (Snapper* b : blocks)
        if (IsFullyAlive(b)) ExplodeACad3BlockToShapes(b);
    EndUndoStep();
    SetDrawingModified(1);
    if (View* view = GetCurView()) FlushRedraw(view);
}

ZrMenuItem* Item(const char* key, int enabled, ZrMenuEntryCB cb)
{
    // The key serves twice: as the entry's identifier and as the name of its text resource.
    return ZrNewMenuItem(nullptr, key, GetRs("StdCommon", key), "", "", enabled, 0, 0, cb, nullptr);
}
ZrMenuItem* Separator()
{
    return ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr, nullptr);
}

intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    if (!GetACad3Data(obj)) return 0;
    AppendPSeq(items, Separator());
    // The entry is always listed, but greyed when no insert is there to open.
    AppendPSeq(items,
               Item("ExplodeToEntitiesMenuItem", HoldsInsert(obj) ? 1 : 0, &ExplodeInsertsCmd));
    AppendPSeq(items, Item("ExplodeToSDrawMenuItem", gMakers.line ? 1 : 0, &ExplodeShapesCmd));
    if (IsDeveloperMode()) {
        AppendPSeq(items, Separator());
        AppendPSeq(items, Item("ACad3CreateGraphMenuItem", 1, &GraphTextCmd));
    }
    AppendPSeq(items, Item("ACad3DrawingButton", 1, &ShowDrawing3Dialog));
    AppendACad3ColorItem(obj, items);
    return 0;
}

// A new block of the entities, where the given object shows its content.
Snapper* NewBlock(ACad3Data* source, std::vector<ACad3EntPtr> ents, PointValue p, double rot,
                  int32_t layer)
{
    // Split and ExplodeACad3Inserts both make their parts here. The entities passed in are
    // consumed whatever the outcome, so callers hand over copies and must not use them afterwards.
    // A null result means that no object was made.
    SnapperClass* klass = BlockClass();
    Snapper* obj = klass ? NewSnapper(klass, layer) : nullptr;
    if (!obj) {
        for (auto& e : ents) ACad3EntDelete(std::move(e));
        return nullptr;
    }
    // A temporary record that only carries the entities to PutACad3Data. The object keeps its own
    // copy, which is why the entities are deleted again right after the call.
    ACad3Data data;
    data.loaded = 1;
    data.drawingptr = source->drawingptr;  // the stored copy shares it
    data.ents = std::move(ents);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    // The object needs its graph before it is inserted at its position; the shape is built once
    // more in the refresh afterwards.
    Reshape(obj);
    AutoInsertAtPos(obj, p, rot);
    PutProp(obj, &zcp::dropped, 1);
    RefreshObj(obj, [obj] { Reshape(obj); });
    return obj;
}

// Retires an exploded or split object, with the undo record made before it goes to the dead pool.
// The callers run this after their loops, since those still read the object's data.
void Gone(Snapper* obj)
{
    UndoDeleteObj(obj);
    PutInDeadpool(obj, 1);
}

// The catch size follows the zoom: a part's handle stays as large on the screen at any scale.
double SnapSize(Snap*)
{
    const View* view = GetCurView();
    // A view scale of 40 gives a size of 1. Without a current view, 50 stands in and gives 1.25.
    return (view ? GetViewScale(view) : 50) * 0.025;
}

// New parts come locked on the drawing as the user chose.
void FollowDrawingLock(int32_t locked)
{
    SnapperClass* klass = BlockClass();
    // Sets the property on the class and not on single blocks, and writes only if the value
    // differs.
    if (klass && GetPropOrNil(klass, &zp::LockedOnDrawing) != locked)
        PutProp(klass, &zp::LockedOnDrawing, locked);
}

// The main window's Edit menu: the drawing's set-up, or a part's explodes.
void MainMenuItems(const char*, const char* window, const char* menu, pseq* items)
{
    if (!window || !menu || !items || std::strcmp(window, "Main") != 0 ||
        std::strcmp(menu, "EditMenu") != 0)
        return;
    Snapper* obj = GetSelectObj();
    // Also covers an empty selection and objects of other kinds: without drawing data nothing is
    // added to the menu.
    if (!GetACad3Data(obj)) return;
    if (IsACad3Object(obj)) {
        AppendPSeq(items, Separator());
        AppendPSeq(items, Item("SetupMenuItem", 1, &OpenACad3Dialog));
    } else if (IsACad3Block(obj)) {
        AppendPSeq(items, Separator());
        AppendPSeq(items,
                   Item("ExplodeToEntitiesMenuItem", HoldsInsert(obj) ? 1 : 0, &ExplodeInsertsCmd));
        AppendPSeq(items, Item("ExplodeToSDrawMenuItem", gMakers.line ? 1 : 0, &ExplodeShapesCmd));
        if (IsDeveloperMode()) {
            AppendPSeq(items, Separator());
            AppendPSeq(items, Item("ACad3CreateGraphMenuItem", 1, &GraphTextCmd));
        }
    }
}

// Marks the layers whose colour the entities take, through inserted and dimension blocks at any
// depth. Each entity is resolved as at the top level, so layer "0" in a block stays "0"; a block
// is walked once, which also ends a block that inserts itself.
void MarkUsedLayers(const ACad3Ents& ents, const ACad3DrawingRec* drawing,
                    std::set<const ACad3BlockRec*>& walked)
{
    for (const auto& e : ents) {
        if (!e) continue;
        const int16_t kind = e->header.kind;
        if (kind == kACad3Insert || kind == kACad3Dimension) {
            auto* block =
                e->payload ? GetItemAs<ACad3BlockRec>(e->payload->block, kACad3BlockItem) : nullptr;
            // The insert into the set doubles as the test: it succeeds only on the first visit.
            // The inserts and dimensions themselves mark no layer, only the entities reached
            // through them.
            if (block && walked.insert(block).second) MarkUsedLayers(block->ents, drawing, walked);
            continue;
        }
        const ACad3LayerRec* layer = GetEntityLayer(e.get());
        const void* by = nullptr;
        // An entity with a colour from another source must not mark its layer. Otherwise the
        // object would get a surface that none of its entities takes its colour from.
        if (!layer || ResolveACad3EntColor(e.get(), layer, drawing, ACad3InsertContext {}, &by) !=
                          kACad3ColorFromLayer)
            continue;
        auto* from = static_cast<const ACad3LayerRec*>(by);
        if (from && from->own) from->own->mark = 1;
    }
}

}  // namespace

std::string ACad3BlockGraphText(Snapper* block)
{
    GraphText out;
    if (!IsACad3Block(block)) return out.text;
    out.Print(
        "\n\n/* Graph generated from AutoCad drawing */\nlocal GRAPH GeneratedGraph()\n{\n    "
        "defgraph() {\n");
    // Starts from the block's own position and rotation, so the printed coordinates are those on
    // the plan and not relative to the block.
    TextOfNode(out, GetObjGraph(block), block->p, block->rot, 1.0);
    out.Print("    } returngraph;\n");
    out.Print("}\n\n\n");
    // The segment list and the joined path come after the finished definition, since the list is
    // complete only once the graph has been walked.
    out.Chain();
    return out.text;
}

void InstallACad3MenuHooks()
{
    // Keeps the hook from being put twice, which would list the Edit menu entries twice.
    static bool put = false;
    if (put) return;
    put = true;
    PutMenuHook(&MainMenuItems, nullptr, "Main", "EditMenu");
}

void AppendACad3ColorItem(Snapper* obj, pseq* items)
{
    // With surfaces the selection's own colour entry is there (where the level offers it).
    if (HasProp(obj, &zcs::Surfaces) && OffersColorChange(obj, GetUserLevel())) return;
    AppendPSeq(items, Separator());
    AppendPSeq(items, Item("StdColorChangeMenuItem", 1, &ChangeACad3Color));
}

// Gives the object a surface for each named layer that its entities take their colour from. It
// clears the marks, lets MarkUsedLayers set them, then turns the marked layers into surfaces. The
// result is the number of surfaces, and 0 if the object already had some or nothing was marked.
int32_t FillACad3ObjSurfaces(Snapper* obj)
{
    ACad3Data* data = GetACad3Data(obj);
    ACad3Model* model = GetACad3Model();
    if (!data || !model || HasProp(obj, &zcs::Surfaces)) return 0;
    const std::vector<void*>& layers = ACad3Items(model, kACad3LayerItem);
    // The marks sit on layer records shared by the whole model, so those left by an earlier object
    // have to go first.
    for (void* l : layers)
        if (auto* own = static_cast<ACad3LayerRec*>(l)->own) own->mark = 0;
    std::set<const ACad3BlockRec*> walked;
    if (const ACad3DrawingRec* drawing = GetACad3DataDrawing(data))
        MarkUsedLayers(data->ents, drawing, walked);
    const SurfaceTable* source = GetACad3SurfaceTable();
    // Nothing marked leaves the object without a table, and so with its colour entry.
    for (void* l : layers) {
        auto* layer = static_cast<const ACad3LayerRec*>(l);
        if (layer->own && layer->own->mark == 1 && !layer->name.empty())
            PutACad3LayerSurface(obj, layer, source);
    }
    const SurfaceTable* table = GetOwnSurfaces(obj);
    return table ? CountSurfaces(table) : 0;
}

void ChangeACad3Color()
{
    Snapper* obj = GetSelectObj();
    if (!IsACad3Object(obj) && !IsACad3Block(obj)) return;
    // The surfaces must exist before the dialog opens. For an object that already has them the
    // call changes nothing.
    FillACad3ObjSurfaces(obj);
    OpenSurfaceDialog();
}

void SetACad3ShapeMakers(const ACad3ShapeMakers* makers)
{
    // The whole set is replaced by a copy, so the caller's structure need not live on. Null takes
    // all makers away.
    gMakers = makers ? *makers : ACad3ShapeMakers {};
}

// True only for a living instance; a null object or a class that is not registered gives 0.
int32_t IsACad3Block(const Snapper* obj)
{
    SnapperClass* klass = obj ? BlockClass() : nullptr;
    return klass && IsFullyAlive(obj) && IsInstanceOf(klass, obj) ? 1 : 0;
}

// Scales an entity in place about the origin of its coordinates. ExplodeACad3Inserts uses it on
// copies taken from a definition. A missing payload is passed over, and kinds not listed in the
// switch stay as they are.
void ScaleACad3Entity(ACad3Ent* ent, double sx, double sy, double sz)
{
    if (!ent || !ent->payload) return;
    ACad3Payload& p = *ent->payload;
    auto point = [&](ACad3Point& q) {
        q.x *= sx;
        q.y *= sy;
        q.z *= sz;
    };
    // Only one negative factor mirrors. Two negative ones make a half turn, which keeps the
    // direction of arcs and bulges.
    const bool mirror = sx * sy < 0;
    switch (ent->header.kind) {
    case kACad3Line:
        // Heights stay: the plan and the exports read them as the drawing gave them.
        for (int i = 0; i < 2; i++) {
            p.p[i].x *= sx;
            p.p[i].y *= sy;
        }
        break;
    case kACad3PointEnt:
        point(p.p[0]);
        break;
    case kACad3Circle:
        point(p.p[0]);
        // The radius follows the x factor alone, so a circle stays a circle under unequal factors.
        // The absolute value keeps it from turning negative.
        p.d[0] *= std::fabs(sx);
        break;
    case kACad3Text:
    case kACad3Attdef:
    case kACad3Attrib:
        point(p.p[0]);
        if (ent->header.kind == kACad3Text) p.attrs.height *= std::fabs(sy);
        break;
    case kACad3Arc: {
        point(p.p[0]);
        p.d[0] *= std::fabs(sx);
        // A mirrored arc runs the other way: its ends swap, so that it stays counter-clockwise.
        const double a = ScaledAngle(p.d[1], sx, sy), b = ScaledAngle(p.d[2], sx, sy);
        p.d[1] = mirror ? b : a;
        p.d[2] = mirror ? a : b;
        break;
    }
    case kACad3Insert:
        point(p.p[0]);
        // The insert's own factors keep their sign, unlike a radius, so a mirrored insert passes
        // the mirroring on to its content when it is exploded later.
        p.d[0] *= sx;
        p.d[1] *= sy;
        p.d[2] *= sz;
        // Mirroring reverses the turn: 30 degrees becomes 330.
        if (mirror) p.d[3] = Angle(-p.d[3]);
        for (auto& a : p.attribs) ScaleACad3Entity(a.get(), sx, sy, sz);
        break;
    case kACad3LwPoly:
        for (auto& v : p.lwVertices) {
            v.point.x *= sx;
            v.point.y *= sy;
            // The sign of a bulge tells to which side the arc bends, and a mirror changes that
            // side.
            if (mirror) v.bulge = -v.bulge;
        }
        p.d[0] *= sz;
        break;
    default:
        break;
    }
}

int32_t SplitACad3IntoBlocks(Snapper* acad3, int32_t select, int32_t mergeFaces)
{
    ACad3Data* data = GetACad3Data(acad3);
    // Everything is checked before the first change, so a refusal returns 0 and leaves the drawing
    // object whole.
    if (!IsACad3Object(acad3) || !data || !GetACad3DataDrawing(data) ||
        GetPropOrNil(acad3, &StdCommonProp::HasInvalidBBox))
        return 0;
    ZrPushCursor(ZR_CURSOR_WAIT);
    const PointValue at = acad3->p;
    const double rot = acad3->rot;
    std::vector<Snapper*> made;
    std::vector<ACad3EntPtr> faces;
    for (const auto& e : data->ents) {
        if (!e) continue;
        // With merging on, all 3D faces are gathered into one block, made after the loop on layer
        // 9; each other entity becomes a block of its own on layer 10.
        if (mergeFaces && e->header.kind == kACad3Face3D) {
            faces.push_back(CopyACad3Ent(e.get()));
            continue;
        }
        std::vector<ACad3EntPtr> one;
        one.push_back(CopyACad3Ent(e.get()));
        if (Snapper* b = NewBlock(data, std::move(one), at, rot, 10)) made.push_back(b);
    }
    if (!faces.empty())
        if (Snapper* b = NewBlock(data, std::move(faces), at, rot, 9)) made.push_back(b);
    // Comes after the last NewBlock, since data belongs to the object that is removed here.
    Gone(acad3);
    if (select) {
        // An existing multiple selection is dissolved first, so that the new one holds only the
        // parts. A part that went to the dead pool at once for want of content is left out, though
        // it still counts in the result.
        if (Snapper* multi = GetMultiSelectObj()) DissolveMultiSelect(multi);
        for (Snapper* b : made)
            if (IsFullyAlive(b) && !IsInDeadpool(b)) MultiSelectObj2(b);
    }
    ZrPopCursor();
    return static_cast<int32_t>(made.size());
}

// Opens each insert by one level: every entity of its definition becomes a block of its own,
// placed where the insert showed it. An insert inside the definition is copied as an insert and
// can be opened in a further pass. The result is the number of blocks made.
int32_t ExplodeACad3Inserts(Snapper* block)
{
    ACad3Data* data = GetACad3Data(block);
    ACad3DrawingRec* drawing = data ? GetACad3DataDrawing(data) : nullptr;
    if (!IsACad3Block(block) || !drawing) return 0;
    const double s = GetACad3GraphScale(drawing);
    int32_t count = 0;
    UndoChangeObj(block);
    for (const auto& e : data->ents) {
        if (!e || e->header.kind != kACad3Insert || !e->payload) continue;
        const ACad3Payload& p = *e->payload;
        auto* def = GetItemAs<ACad3BlockRec>(p.block, kACad3BlockItem);
        if (!def) continue;
        // The definition's base point lands on the insertion point.
        const double c = std::cos(p.d[3]), sn = std::sin(p.d[3]);
        const double bx = p.d[0] * def->base.x, by = p.d[1] * def->base.y;
        const double X = p.p[0].x - (c * bx - sn * by), Y = p.p[0].y - (sn * bx + c * by);
        // Drawing units become plan units through s, and y changes sign because it grows downward
        // on the plan.
        const PointValue place = TransformObjPos(block, MakePoint(X * s, -Y * s));
        // The flipped y also reverses the turn: an insert at 30 degrees in an unturned block gives
        // 330.
        const double rot = Angle(block->rot - p.d[3]);
        for (const auto& inner : def->ents) {
            // Definitions of attributes: the insert's own attributes stand for them, below.
            if (!inner || inner->header.kind == kACad3Attdef) continue;
            // A blank text has nothing to show: left out rather than copied half made.
            if (inner->header.kind == kACad3Text &&
                (!inner->payload ||
                 inner->payload->text.find_first_not_of(" \t") == std::string::npos))
                continue;
            // The definition is shared by all inserts of it, so the scaling and the changes to
            // layer and colour must act on a copy.
            ACad3EntPtr copy = CopyACad3Ent(inner.get());
            // Only the scale goes into the coordinates. The insert's rotation and position are
            // carried by the new block's own placement.
            ScaleACad3Entity(copy.get(), p.d[0], p.d[1], p.d[2]);
            // Layer "0" inside an insert takes the insert's layer.
            auto* layer = GetItemAs<ACad3LayerRec>(copy->header.layer, kACad3LayerItem);
            if (layer && layer->name == "0" && e->header.layer)
                copy->header.layer = ShareACad3Handle(e->header.layer);
            // Colour 0 takes the insert's colour, which has to be written in now, as the part no
            // longer has an insert around it.
            if (copy->header.color == 0) copy->header.color = e->header.color;
            std::vector<ACad3EntPtr> one;
            one.push_back(std::move(copy));
            if (NewBlock(data, std::move(one), place, rot, GetObjLayer(block))) count++;
        }
        // The insert's attributes stand where the drawing put them, as texts of their own.
        for (const auto& a : p.attribs) {
            if (!a || !a->payload || (a->payload->b[0] & 1)) continue;
            std::vector<ACad3EntPtr> one;
            one.push_back(CopyACad3Ent(a.get()));
            // Uses the exploded block's own position and rotation instead of the insert's:
            // attribute points are already in drawing coordinates and need neither the base point
            // nor the scale.
            if (NewBlock(data, std::move(one), block->p, block->rot, GetObjLayer(block))) count++;
        }
    }
    Gone(block);
    return count;
}

// Turns lines, arcs, circles and flat polylines into native shapes through the makers. The result
// counts the shapes that the makers reported as made. Other kinds are passed over here; inserts
// have their own explode.
int32_t ExplodeACad3BlockToShapes(Snapper* block)
{
    ACad3Data* data = GetACad3Data(block);
    ACad3DrawingRec* drawing = data ? GetACad3DataDrawing(data) : nullptr;
    if (!IsACad3Block(block) || !drawing || !gMakers.line) return 0;
    const double s = GetACad3GraphScale(drawing);
    auto plan = [&](double x, double y) {
        return TransformObjPos(block, MakePoint(x * s, -y * s));
    };
    int32_t count = 0;
    auto line = [&](PointValue a, PointValue b, rgb colour) {
        if (gMakers.line(a, b, colour)) count++;
    };
    // Drawing angles run counter-clockwise with y up; the plan's y grows downward.
    auto arc = [&](double cx, double cy, double r, double a, double b, rgb colour) {
        // With the flipped y the arc runs the other way, so its ends trade places as they are
        // negated. In an unturned block, 0 to 90 degrees becomes 270 to 0.
        if (!gMakers.arc) return;
        if (gMakers.arc(plan(cx, cy), r * s, Angle(block->rot - b), Angle(block->rot - a), colour))
            count++;
    };
    UndoChangeObj(block);
    ClearInsertTransforms();
    for (const auto& e : data->ents) {
        if (!e || !e->payload) continue;
        const ACad3LayerRec* layer = GetEntityLayer(e.get());
        // Entities that the drawing doesn't show make no shape.
        if (!IsACad3EntDrawn(e.get(), layer)) continue;
        const rgb colour = GetACad3EntRgb(e.get(), layer, drawing, ACad3InsertContext {});
        const ACad3Payload& p = *e->payload;
        switch (e->header.kind) {
        case kACad3Line:
            line(plan(p.p[0].x, p.p[0].y), plan(p.p[1].x, p.p[1].y), colour);
            break;
        case kACad3Arc:
            arc(p.p[0].x, p.p[0].y, std::fabs(p.d[0]), p.d[1], p.d[2], colour);
            break;
        case kACad3Circle:
            // A circle is made as two half arcs, since a full turn would start and end at the same
            // angle once Angle has reduced it. It therefore counts as two shapes.
            arc(p.p[0].x, p.p[0].y, p.d[0], 0, kPi, colour);
            arc(p.p[0].x, p.p[0].y, p.d[0], kPi, 2 * kPi, colour);
            break;
        case kACad3LwPoly: {
            const auto& v = p.lwVertices;
            if (v.size() < 2) break;
            // A closed polyline gets one more segment, from the last vertex back to the first:
            // four vertices give four segments instead of three. The remainder in the loop makes
            // that step.
            const bool closed = (p.i[1] & 1) || (p.i[1] & 512);
            const size_t n = closed ? v.size() : v.size() - 1;
            for (size_t i = 0; i < n; i++) {
                const ACad3LwVertex& a = v[i];
                const ACad3LwVertex& b = v[(i + 1) % v.size()];
                // A bulge this small is a straight piece. Taking it out here also keeps the
                // division by the bulge below away from zero.
                if (std::fabs(a.bulge) < 1e-12) {
                    line(plan(a.point.x, a.point.y), plan(b.point.x, b.point.y), colour);
                    continue;
                }
                // The arc through both ends whose sweep is four times the bulge's arc tangent.
                const double dx = b.point.x - a.point.x, dy = b.point.y - a.point.y;
                const double chord = std::hypot(dx, dy);
                // Two vertices on the same spot define no arc.
                if (chord < 1e-12) continue;
                const double sweep = 4 * std::atan(a.bulge);
                const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
                // The centre's distance from the middle of the chord, as a fraction of its length,
                // to the left of the direction of travel. From 0, 0 to 2, 0 with bulge 0.4142 the
                // sweep is 90 degrees, h is 0.5, the centre is 1, 1 and the radius 1.414. Bulge 1
                // gives h 0, a half circle about the middle.
                const double h = (1 - a.bulge * a.bulge) / (4 * a.bulge);
                const double cx = (a.point.x + b.point.x) / 2 - dy * h;
                const double cy = (a.point.y + b.point.y) / 2 + dx * h;
                const double t0 = std::atan2(a.point.y - cy, a.point.x - cx);
                const double t1 = std::atan2(b.point.y - cy, b.point.x - cx);
                // The helper expects counter-clockwise arcs, so a negative sweep is passed with
                // its ends exchanged.
                if (sweep > 0)
                    arc(cx, cy, r, t0, t1, colour);
                else
                    arc(cx, cy, r, t1, t0, colour);
            }
            break;
        }
        default:
            break;
        }
    }
    Gone(block);
    return count;
}

// Has to run before InitACad3BlockClass if the class's default snap is to use this class; Snaps
// takes the basic one when the lookup finds nothing.
void InitACad3BlockSnapClass()
{
    SnapClass* klass =
        NewSnapClass("StdCommon", "StdCommonACad3BlockSnapClass", GetBasicSnapClass());
    if (klass) SnapClassSlots(klass)[kSnapHandleScale] = reinterpret_cast<SnapMethod>(&SnapSize);
}

void InitACad3BlockClass()
{
    SnapperClass* parent = GetObjCursorClass();
    // Without the parent class nothing is registered, and BlockClass finds no class to make blocks
    // from.
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "ACad3Block", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    // These slots lead the program into the functions above. Those that extend the parent's
    // behaviour fetch its method through Cursor and call it themselves.
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kBasicToolTip, &ToolTip);
    SetStdSlot(klass, kSlotGet3D, &ACad3Get3D);
    SetStdSlot(klass, kSlotPickGraph, &PickGraph);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    PutProp(klass, &zp::NoParts, 1);
    // Takes the lock as it stands now; later changes arrive through FollowDrawingLock.
    PutProp(klass, &zp::LockedOnDrawing, IsSuperDrawLocked());
    // Keeps the listener single even if the class is set up again.
    static bool listening = false;
    if (!listening) AddSuperDrawLockListener(&FollowDrawingLock);
    listening = true;
    Graph* graph = NewGraph();
    // The class has no entities of its own, so its default graph is the same unit rectangle that
    // BlockGraph uses for an object without data.
    AddGRect(graph, 0, 0, 1, 1, &gd::None);
    PutClassGraphs(klass, graph, NewGraph());
    PutClassSnaps(klass, Snaps(nullptr, nullptr), 0.9, nullptr);
}
