// The camera paste object.
#include "std/common/t3d/camera/paste/class.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/paste/popup.h"

// Keeps a line picture as a resizable drawing object that can show a thinned copy in place of its
// full lines. NewCameraPaste wraps the lines in a frame and stores their base size.
// UpdateCameraPaste derives scale, handles, frame and label from the object's properties, so it
// runs after they change. The full picture is either the shown graph or parked in
// CameraPasteGraph; during printing or DWG export the thinned one waits in CameraPasteGraphSave.
// TakeGraph, SwapObjGraph and PutGraph move graphs between these places so that each keeps a
// single holder. InitCameraPasteClass must have registered the class before a paste can be made.
ZR_SOURCE_NAME("std/common/t3d/camera/paste/class");

namespace {

constexpr double kPi = 3.141592653589793;
// Margin between the lines' box and the frame on each side, also stored with the object as
// frameDistance.
constexpr double kFrame = 0.05;
// Applied to the full lines and to the thinned ones alike; with two different values the thinned
// copy would no longer fit the box measured from the full lines.
constexpr double kLineScale = 4;
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

namespace sp = StdCommonProp;

// Offset of the next paste from its start point in the view. It is shared by all views and lives
// only as long as the program runs.
double gOffsetX = 0, gOffsetY = 0;
int32_t gImpossibleOnce = 0;

// The slot is looked up on ObjCursorClass by name, not on the paste's own class, where a handler
// would find itself and recurse. The callers here test the result for null before they call it.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
bool Flag(const Snapper* obj, EnumSym symbol) { return GetPropOrNil(obj, symbol) != 0; }

// Only a property held by the object itself counts, so a graph found further up, on the class, is
// never swapped or deleted as if it were the paste's.
Graph* OwnGraph(const Snapper* obj, EnumSym symbol)
{
    return HasOwnProp(obj, symbol) ? static_cast<Graph*>(GetObjPropOrNil(obj, symbol)) : nullptr;
}

// The graph property let go without freeing what it held.
Graph* TakeGraph(Snapper* obj, EnumSym symbol)
{
    Graph* graph = OwnGraph(obj, symbol);
    if (HasOwnProp(obj, symbol)) {
        // The pointer is cleared before the property goes, so the removal no longer finds the
        // graph that the caller is about to use elsewhere.
        PutObjProp(obj, symbol, nullptr);
        RemoveProp(obj, symbol);
    }
    return graph;
}

// Takes over the graph and deletes the one held before. Putting the same graph again is allowed
// and deletes nothing.
void PutGraph(Snapper* obj, EnumSym symbol, Graph* graph)
{
    if (Graph* old = OwnGraph(obj, symbol); old && old != graph) DeleteGraph(old);
    PutObjProp(obj, symbol, graph);
}

// The line node of a picture graph (its sub-graph's), and its point count.
Graph* LineNode(const Graph* graph, int32_t* count)
{
    // A node with the right id but of another kind is refused too: the result is null and the
    // count 0, so callers need to test only the node.
    Graph* node = graph ? FindGraphById(const_cast<Graph*>(graph), &gd::Polygon) : nullptr;
    *count = node && node->kind == kGCpline ? GetGCplineCount(node) : 0;
    return node && node->kind == kGCpline ? node : nullptr;
}

// The box of the lines as measured in NewCameraPaste. Resizing leaves it alone, so a thinned copy
// can be rebuilt at base size at any time and scaled afterwards.
RectValue Bounds(const Snapper* paste)
{
    return GetRectPropOrZero(paste, &sp::CameraPasteBoundBox);
}

// Label, frame and rectangle before the lines, the lines' box moved to (0, 0).
Graph* PictureGraph(const RectValue& b, double labelY, int32_t frameType, int32_t rectType,
                    Graph* lines)
{
    Graph* graph = NewGraph();
    PutGraphId(graph, &gd::Graph);
    Graph* text = NewGText(MakePoint(-kFrame, labelY), 0.1, MakeFont(1, 0, 0), "");
    PutGraphId(text, &gd::Text);
    AppendGraph(graph, text);
    Graph* frame =
        NewGRect(-kFrame, -kFrame, b.width + 2 * kFrame, b.height + 2 * kFrame, &gd::Frame);
    SetGraphLineType(frame, frameType);
    AppendGraph(graph, frame);
    Graph* rect = NewGRect(0, 0, b.width, b.height, &gd::Rect);
    SetGraphLineType(rect, rectType);
    AppendGraph(graph, rect);
    // With a box at (2, 3) of 4 x 2, the lines are shifted by (-2, -3), the rectangle runs from
    // (0, 0) to (4, 2), and the frame starts at (-0.05, -0.05) and measures 4.1 x 2.1.
    Graph* sub = AddSubGraph(graph, -b.x, -b.y, 0, &gd::None);
    AppendGraph(sub, lines);
    return graph;
}

// The second graph of a paste: the bare outline, which AnimateShape copies for dragging so that
// the many line points need not be copied.
Graph* DragShape(const RectValue& b)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, NewGRect(0, 0, b.width, b.height, &gd::Rect));
    return graph;
}

// Serves two callers: with null it makes the class's handles and returns the first of them, with
// an object's list it reshapes that list and returns it. The symbols up and right are the names by
// which UpdateCameraPaste finds the handles again.
Snap* Handles(Snap* list)
{
    if (list) BeginSnapReshape(list);
    Snap* up =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, 3 * kPi / 2, nullptr, &zn::up);
    PutSnapShowSymbol(up, 1);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    Snap* right = NewSnapXY("StdCommon", stretch, up, 0, 0, 0, nullptr, &zn::right);
    PutSnapShowSymbol(right, 1);
    return list ? list : up;
}

void SetRectType(Graph* graph, int32_t type) { SetGraphLineTypeById(graph, &gd::Rect, type); }

void Selected(Snapper* paste, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdSelected)) parent(paste, other);
    // Rectangle type 2 marks the selected paste and 0 the others. BuildCameraPasteGraph follows
    // the same rule, so a copy made while the paste is marked keeps its rectangle.
    SetRectType(GetObjGraph(paste), 2);
    EnableCameraPasteDialog(paste);
}

void Deselected(Snapper* paste, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdDeselected)) parent(paste, other);
    SetRectType(GetObjGraph(paste), 0);
    DisableCameraPasteDialog();
}

// The clicked object is not passed on; the dialog works on the current selection.
void Click2(Snapper*, PointValue) { OpenCameraPasteDialog(); }

void Loaded(Snapper* paste)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(paste);
    UpdateCameraPaste(paste);
}

void AnimateWidth(Snapper* paste, PointValue at, double width)
{
    const double base = Real(paste, &sp::baseWidth);
    // Keeps the proportions of the base size: a 4 x 2 picture pulled to width 6 gets depth 3.
    // Without a base width the depth simply equals the width, which avoids a division by zero.
    const double depth = base > 0 ? width * Real(paste, &sp::baseHeight) / base : width;
    AnimatePos(paste, at);
    PutRealProp(paste, &zcs::width, width);
    PutRealProp(paste, &zcs::depth, depth);
    UpdateCameraPaste(paste);
    InvalidateBoundBox(paste);
}

Graph* AnimateShape(Snapper* paste) { return CopyGraph(GetObjGraph2(paste)); }

void LimitWidth(Snapper*, double* width) { *width = std::max(*width, 0.4); }

int32_t VerifyLoad(Snapper* paste)
{
    // The parent runs for its effects only; its answer is dropped, and a paste counts as valid
    // when its shown graph is not empty.
    if (auto parent = Parent<int32_t (*)(Snapper*)>(kStdVerifyLoad)) parent(paste);
    return !IsEmptyGraph(GetObjGraph(paste)) ? 1 : 0;
}

void Reshape(Snapper* paste) { UpdateCameraPaste(paste); }

intptr_t DrawingTypeChanged(Snapper* paste)
{
    if (IsPrinting() || IsDwgExporting()) {
        // At detail Low or Medium the full picture comes out of its property and the thinned one
        // is set aside. At Full nothing is parked, so only the label is emptied below. A second
        // call during the same print finds the property gone and does not swap again.
        if (Graph* full = TakeGraph(paste, &sp::CameraPasteGraph)) {
            Graph* thinned = SwapObjGraph(paste, full);
            PutGraph(paste, &sp::CameraPasteGraphSave, thinned);
            UpdateCameraPasteLabel(paste, full);
            return 0;
        }
    } else if (Graph* saved = OwnGraph(paste, &sp::CameraPasteGraphSave);
               saved && !IsEmptyGraph(saved)) {
        // The thinned graph leaves its property before it is shown again; otherwise two holders
        // would share it, and a later PutGraph could delete the graph on screen.
        TakeGraph(paste, &sp::CameraPasteGraphSave);
        Graph* full = SwapObjGraph(paste, saved);
        PutGraph(paste, &sp::CameraPasteGraph, full);
        UpdateCameraPaste(paste);
        return 0;
    }
    UpdateCameraPasteLabel(paste, GetObjGraph(paste));
    return 0;
}

void SetupCommand() { OpenCameraPasteDialog(); }

void AddMenuItems(Snapper* paste, pseq* items, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, pseq*, PointValue)>(kStdGetContextMenu))
        parent(paste, items, p);
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &SetupCommand, nullptr));
}

}  // namespace

int32_t GetCameraPasteDetailPref()
{
    const int32_t detail = GetPrefINT("StdCommon", "CameraPastePolyLineDetail");
    // Another value would leave a paste without graphs, lost when the drawing reopens.
    return detail >= 0 && detail <= 2 ? detail : 0;
}

void ResetCameraPastePlacement() { gOffsetX = gOffsetY = 0; }

int32_t IsCameraPaste(const Snapper* obj)
{
    // Looked up each time (the registry keeps its answer): a record kept here would outlive a
    // class table emptied and filled again.
    if (!obj) return 0;
    auto* paste = static_cast<SnapperClass*>(GetClass("StdCommon", "CameraPasteClass"));
    return paste && IsInstanceOf(paste, obj) ? 1 : 0;
}

Snapper* NewCameraPaste(Graph* lines, View* view)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "CameraPasteClass"));
    if (!klass || !lines || !view) return nullptr;
    int32_t count = 0;
    Graph* node = LineNode(lines, &count);
    if (!node) return nullptr;
    // The checks above and this one come before the lines are touched, so a null result leaves the
    // caller's graph as it was.
    Snapper* paste = NewSnapper(klass, 1);
    if (!paste) return nullptr;
    PutGraphScale(lines, kLineScale);
    // Measured after the scale is set, so the box, the base size and the frame all refer to the
    // scaled lines.
    const RectValue b = GetGraphBounds(lines);
    PutRectProp(paste, &sp::CameraPasteBoundBox, b);
    const int32_t frameOn = GetPrefINT("StdCommon", "CameraPasteFrameOn") ? 1 : 0;
    PutProp(paste, &sp::frameOn, frameOn);
    Graph* full = PictureGraph(b, -0.054, frameOn ? 1 : 0, 0, lines);
    // The places of successive pastes step across a 5 x 5 grid of half metres.
    const RectValue r = GetViewModelRect(view);
    const PointValue at = MakePoint(r.x + r.width / 4 + gOffsetX, r.y + r.height / 2 + gOffsetY);
    // The x offset runs 0, 0.5, 1, 1.5, 2; the next step gives 2.5 and wraps to 0 with y raised by
    // 0.5. After 25 pastes both are 0 again and places repeat.
    gOffsetX += 0.5;
    if (gOffsetX > 2) {
        gOffsetX = 0;
        gOffsetY += 0.5;
        if (gOffsetY > 2) gOffsetY = 0;
    }
    const int32_t detail = GetCameraPasteDetailPref();
    PutProp(paste, &sp::CameraPasteDetail, detail);
    PutRealProp(paste, &zcs::width, b.width);
    PutRealProp(paste, &sp::baseWidth, b.width);
    PutRealProp(paste, &zcs::depth, b.height);
    PutRealProp(paste, &sp::baseHeight, b.height);
    PutRealProp(paste, &sp::frameDistance, kFrame);
    // At detail 2 the full picture is shown and no second one is kept. Otherwise it is parked
    // first, and the thinned copy is read from node, which still lies inside it.
    if (detail == 2) {
        PutObjGraphs(paste, full, DragShape(b));
    } else {
        PutGraph(paste, &sp::CameraPasteGraph, full);
        PutObjGraphs(paste, BuildCameraPasteGraph(paste, node, count), DragShape(b));
    }
    Handles(paste->snap);
    UpdateCameraPaste(paste);
    InvalidateBoundBox(paste);
    AutoInsertAtPos(paste, at, 0);
    PutProp(paste, &zcp::dropped, 1);
    return paste;
}

Graph* ReduceCameraPasteLines(const Graph* lines, int32_t count)
{
    Graph* graph = NewGraph();
    const int32_t divisor = GetGCplineDivisor(lines);
    // At least 1 is asked for, because count / 4 is 0 for fewer than four points.
    Graph* reduced = NewGCpline(std::max(count / 4, 1), divisor, &gd::Polygon);
    AppendGraph(graph, reduced);
    const uint32_t* words = nullptr;
    int points = 0;
    GetGCplinePoints(lines, &words, &points);
    points = std::min(points, count);
    const int32_t detail = GetCameraPasteDetailPref();
    auto raw = [&](int j, int* x, int* y) {
        // Points are decoded with divisor 1 and added to a line that has the source's divisor, so
        // the stored integers pass through without rounding.
        const PointValue p = DecodeCplinePoint(words[j], 1);
        *x = static_cast<int>(p.x);
        *y = static_cast<int>(p.y);
    };
    // The lowest bit of a stored word marks a move; when it is clear, a line is drawn from the
    // previous point to this one.
    auto drawn = [&](int j) { return (words[j] & 1u) == 0; };
    if (detail == 2) {
        for (int j = 0; j < points; j++) {
            int x, y;
            raw(j, &x, &y);
            AddGCplinePoint(reduced, x, y, drawn(j) ? 1 : 0);
        }
        return graph;
    }
    // The step grows with the picture: 200000 points give 200 at detail 0, about 1000 segments,
    // and 66 at detail 1, about 3000. For 2000 points the minimums 5 and 3 apply.
    const int32_t k = detail == 0 ? std::max(5, count / 1000) : std::max(3, count / 3000);
    bool armed = false;
    for (int j = 0; j < points; j++) {
        // Each step arms one segment, which the next drawn point uses up. With k = 5 and points 1
        // and 6 drawn, segments 0-1 and 5-6 are kept; if 6 is a move and 7 is drawn, 6-7 is taken
        // instead. Steps without a drawn point do not add up.
        if (j % k == 1) armed = true;
        if (armed && j > 0 && drawn(j)) {
            int x, y;
            raw(j - 1, &x, &y);
            AddGCplinePoint(reduced, x, y, 0);
            raw(j, &x, &y);
            AddGCplinePoint(reduced, x, y, 1);
            armed = false;
        }
    }
    return graph;
}

Graph* BuildCameraPasteGraph(Snapper* paste, const Graph* lines, int32_t count)
{
    Graph* reduced = ReduceCameraPasteLines(lines, count);
    PutGraphScale(reduced, kLineScale);
    // The frame is built switched off; UpdateCameraPaste, which the callers here run afterwards,
    // sets it from frameOn.
    return PictureGraph(Bounds(paste), -0.056, 0, IsMarked(paste) ? 2 : 0, reduced);
}

void UpdateCameraPasteLabel(Snapper* paste, Graph* graph)
{
    Graph* text = graph ? FindGraphById(graph, &gd::Text) : nullptr;
    if (!text) return;
    // The label is a screen aid: it is emptied for paper and DWG, and comes back when
    // DrawingTypeChanged runs after the output.
    if (IsPrinting() || IsDwgExporting() || !Flag(paste, &sp::labelOn)) {
        PutGTextString(text, "");
        return;
    }
    static const char* const kLevels[] = {"Low", "Medium", "Full"};
    const intptr_t detail = GetPropOrNil(paste, &sp::CameraPasteDetail);
    if (detail < 0 || detail > 2) {
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gImpossibleOnce);
        return;
    }
    char label[200];
    mSafeSPrintf(label, "%s %s", GetRs("StdCommon", "CameraPasteDetailLabel"),
                 GetRs("StdCommon", kLevels[detail]));
    PutGTextString(text, label);
}

void UpdateCameraPaste(Snapper* paste)
{
    const double base = Real(paste, &sp::baseWidth);
    // A base width of 4 and a width of 6 give scale 1.5. A missing base width gives 1, so the
    // picture keeps its size.
    const double scale = base > 0 ? Real(paste, &zcs::width) / base : 1;
    const int32_t frame = Flag(paste, &sp::frameOn) ? 1 : 0;
    Graph* shown = GetObjGraph(paste);
    if (shown && IsGraphCollection(shown)) {
        PutGraphScale(shown, scale);
        if (Graph* second = GetObjGraph2(paste); second && IsGraphCollection(second))
            PutGraphScale(second, scale);
        PutSnapPos2X(paste, &zn::up, Real(paste, &zcs::width) / 2);
        PutSnapPos2(paste, &zn::right,
                    MakePoint(Real(paste, &zcs::width), Real(paste, &zcs::depth) / 2));
        SetGraphLineTypeById(shown, &gd::Frame, frame);
        UpdateCameraPasteLabel(paste, shown);
    }
    // The parked picture follows frame and scale as well, so that it fits when printing swaps it
    // in.
    if (Graph* full = OwnGraph(paste, &sp::CameraPasteGraph)) {
        SetGraphLineTypeById(full, &gd::Frame, frame);
        PutGraphScale(full, scale);
    }
    // A drag image is a copy made earlier, so it has to be fetched again after the scale changed.
    if (IsAnimating(paste)) ReloadAnimateShape(paste);
}

void ApplyCameraPasteDetail(Snapper* paste)
{
    RedrawSnapper(paste, 0);
    const int32_t detail = GetCameraPasteDetailPref();
    PutProp(paste, &sp::CameraPasteDetail, detail);
    Graph* kept = OwnGraph(paste, &sp::CameraPasteGraph);
    if (detail == 0 || detail == 1) {
        Graph* full = kept ? kept : GetObjGraph(paste);
        // The full picture is about to be parked, or already is; without its selection rectangle
        // it can be printed later without showing it.
        SetRectType(full, 0);
        int32_t count = 0;
        Graph* node = LineNode(full, &count);
        if (node) {
            Graph* thinned = BuildCameraPasteGraph(paste, node, count);
            Graph* replaced = SwapObjGraph(paste, thinned);
            if (replaced) PutGraphScale(thinned, GetGraphScale(replaced));
            // If a full picture was already parked, the replaced graph is just an older thinned
            // copy and is deleted. If not, it is the full picture itself and must be parked, since
            // thinning cannot be undone.
            if (kept)
                DeleteGraph(replaced);
            else
                PutGraph(paste, &sp::CameraPasteGraph, replaced);
        }
    } else if (kept) {
        // Going to Full: the parked picture leaves its property before it is shown, and the
        // thinned copy is deleted.
        TakeGraph(paste, &sp::CameraPasteGraph);
        DeleteGraph(SwapObjGraph(paste, kept));
    }
    UpdateCameraPaste(paste);
    InvalidateBoundBox(paste);
}

void InitCameraPasteClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "CameraPasteClass", parent, NewGraph(), NewGraph());
    SetClassOwnGraphs(klass);
    SetClassSaveGraphs(klass);
    PutClassSelectLayer(klass, 0);
    PutClassSnaps(klass, Handles(nullptr), 0.9, nullptr);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    // Set on the class; no code here puts it on a single paste.
    PutProp(klass, &sp::labelOn, 1);
    // Handlers that still need the parent's work call it themselves through Parent; the others,
    // such as Click2 and AnimateWidth, replace it.
    SetStdSlot(klass, kStdSelected, &Selected);
    SetStdSlot(klass, kStdDeselected, &Deselected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdGetContextMenu, &AddMenuItems);
}
