// The test classes.
#include "std/common/testclasses.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/colour.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"

namespace {

// Builds two text snappers on the object cursor class and measures text at the current view's
// zoom. Upright reads the box of a temporary text node, MeasureTest1Text turns that box, and the
// graphs and the handle of Test1 are laid out from the result. Both classes are made by
// NewTestClass; the reshape slots set afterwards call the same builders again for each object.
constexpr double kPi = 3.141592653589793;
constexpr double kHeight = 0.2;
constexpr const char* kRText = "Just RText gM";
constexpr const char* kText = "Just Text gM";

SnapperClass* Parent() { return GetObjCursorClass(); }

template <class Fn> Fn ParentSlot(int32_t slot)
{
    // Parent() must not be null here; the Init functions register nothing without it. Fn has to
    // match the slot's signature, as the cast checks nothing.
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

double Zoom()
{
    const View* view = GetCurView();
    // Without a view the text is measured as on a screen at 1:50.
    return view ? GetViewZoom(view) : GetGraphTextScreenPixelsPerMeter() / 50;
}

// The upright box of the text and its descent.
RectValue Upright(double* descent)
{
    // The node serves the measuring alone and is deleted before the return; box and descent are
    // values and outlive it.
    Graph* node = NewGText(MakePoint(0, 0), kHeight, MakeFont(1, 0, 0), kRText);
    const double zoom = Zoom();
    const RectValue box = GetGraphTextRect(MakePoint(0, 0), node, zoom);
    if (descent) GetGraphTextMetrics(node, zoom, nullptr, descent);
    DeleteGraph(node);
    return box;
}

RectValue Frame(const RectValue& box)
{
    // Centred on the origin wherever the box itself lies: a box 1.0 wide and 0.2 high gives a
    // frame from (-0.55, -0.125), 1.1 wide and 0.25 high.
    return MakeRect(-(box.width + 0.1) / 2, -(box.height + 0.05) / 2, box.width + 0.1,
                    box.height + 0.05);
}

void AddRect(Graph* graph, const RectValue& r, int colour)
{
    SetGraphLineColorIndex(AddGRect(graph, r.x, r.y, r.width, r.height, &gd::None), colour);
}

Graph* HiddenRText(Graph* graph, const char* text, double x, double y)
{
    Graph* node = AddGRText(graph, 0, kHeight, text, x, y, 1, 0, 0, &gd::Text);
    SetGraphVisible(node, 0);
    PutGRTextJustified(node, 1);
    return node;
}

Graph* MakeTest1Graph(const Snapper* obj)
{
    Graph* graph = NewGraph();
    // Without an object this is the class picture: the text node alone, with no measuring.
    if (!obj) {
        HiddenRText(graph, kRText, 0, 0);
        return graph;
    }
    double descent = 0;
    Upright(&descent);
    const RectValue box = MeasureTest1Text(obj->rot);
    AddRect(graph, box, 4);
    AddRect(graph, Frame(box), 6);
    // The descent is that of the upright text, the box that of the turned one. With a box 1.0 by
    // 0.24 and a descent of 0.04 either way, the text goes to (-0.5, -0.08).
    HiddenRText(graph, kRText, -box.width / 2, std::fabs(descent) - box.height / 2);
    return graph;
}

Graph* MakeTest1Frame(const Snapper*)
{
    Graph* graph = NewGraph();
    AddRect(graph, Frame(Upright(nullptr)), 6);
    return graph;
}

Snap* MakeSnaps(Snap* previous, double x)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, x, 0, kPi, nullptr, &zn::none);
    PutSnapShowSymbol(snap, 1);
    return previous ? previous : snap;
}

double Test1SnapX(const Snapper* obj)
{
    // The left edge of the frame round the turned text: a width of 1.0 gives -0.55.
    return -(MeasureTest1Text(obj ? obj->rot : 0).width + 0.1) / 2;
}

void ReshapeTest1(Snapper* obj)
{
    PutObjGraphs(obj, MakeTest1Graph(obj), MakeTest1Frame(obj));
    // The test matters: MakeSnaps takes null as an order for a new handle, and its result is not
    // kept here.
    if (obj->snap) MakeSnaps(obj->snap, Test1SnapX(obj));
    InvalidateBoundBox(obj);
}

void SelectTest1(Snapper* obj, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(obj, p);
    // Measured again on selecting, so the boxes follow the zoom of that moment.
    ReshapeTest1(obj);
}

Graph* MakeTest2Graph()
{
    Graph* graph = NewGraph();
    AddGText(graph, kHeight, kText, 0, 0, 1, 0, 0, &gd::Text);
    return graph;
}

void ReshapeTest2(Snapper* obj)
{
    PutObjGraphs(obj, MakeTest2Graph(), MakeTest2Graph());
    if (obj->snap) MakeSnaps(obj->snap, 0);
    InvalidateBoundBox(obj);
}

SnapperClass* NewTestClass(const char* name, Graph* graph, Graph* graph2, double snapX)
{
    SnapperClass* klass = NewSnapperClass("StdCommon", name, Parent(), graph, graph2);
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    PutClassSnaps(klass, MakeSnaps(nullptr, snapX), 1.5, nullptr);
    return klass;
}

}  // namespace

RectValue MeasureTest1Text(double angle)
{
    const RectValue r = Upright(nullptr);
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The first corner sets all four limits. Starting from the zeros would pull the origin into a
    // box that lies away from it.
    bool first = true;
    for (PointValue p :
         {MakePoint(r.x, r.y), MakePoint(r.x + r.width, r.y), MakePoint(r.x, r.y + r.height),
          MakePoint(r.x + r.width, r.y + r.height)}) {
        // A box from (0, 0), 2 wide and 1 high, turned by pi/2 has its corners at (0, 0), (0, 2),
        // (-1, 0) and (-1, 2), so the result starts at (-1, 0) and is 1 wide and 2 high.
        const double x = c * p.x - s * p.y, y = s * p.x + c * p.y;
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    return MakeRect(minX, minY, maxX - minX, maxY - minY);
}

void InitTest1Class()
{
    if (!Parent()) return;
    SnapperClass* klass = NewTestClass("Test1", MakeTest1Graph(nullptr), MakeTest1Frame(nullptr),
                                       Test1SnapX(nullptr));
    SetStdSlot(klass, kStdReshape, &ReshapeTest1);
    SetStdSlot(klass, kStdSelect, &SelectTest1);
}

void InitTest2Class()
{
    if (!Parent()) return;
    SnapperClass* klass = NewTestClass("Test2", MakeTest2Graph(), MakeTest2Graph(), 0);
    SetStdSlot(klass, kStdReshape, &ReshapeTest2);
}
