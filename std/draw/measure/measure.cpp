// The measures: Measure builds its dimension line around its length written in the current unit;
// MeasureDist1 and MeasureDist2 are plain lines that are seen only while the user works with them.
#include "std/draw/measure/measure.h"
#include "kernel/class/classinit.h"
#include "kernel/core/connect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/printzoom.h"
#include "kernel/custom/select/single.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/measure/measure.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// 0.1 divided by the square root of 2, so a slash reaches 0.1 from its centre at 45 degrees, as
// far as the upright end ticks do.
constexpr double kSlash = 0.07071067811865475;
constexpr double kSmallest = 0.005;

// ---- MeasureDist1 and MeasureDist2 ----

intptr_t DistReshape(Snapper* obj)
{
    double length = GetRealProp(obj, &zcs::width);
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewLineGraph(length, a.lineType, a.lineColor), NewLineBandGraph(length));
    MakeLineSnaps(GetObjSnaps(obj), length);
    MakeLineAttaches(GetObjAttaches(obj), length);
    InvalidateBoundBox(obj);
    return 0;
}

// The line type is set to 0 only while the object is not yet dropped, and before Line's own drop
// runs. A later drop therefore keeps the line type the user has chosen since.
void DistDrop(Snapper* obj, PointValue p)
{
    if (!IsDropped(obj)) CallObjInt(obj, kDsSetLineType, 0);
    if (auto fn = ClassSlotOf<void (*)(Snapper*, PointValue)>(DrawClass("Line"), kDsDrop))
        fn(obj, p);
}

// Out of prints and exports, unless the user is working with it.
intptr_t DistDrawingTypeChanged(Snapper* obj)
{
    bool output = IsPrinting() || IsDwgExporting();
    // The condition groups as (not output, or own property) ? 1 : 0. On the screen the result is
    // 1; in a print it is 1 only if DrawPropsSave is on the object itself.
    PutZVisible(obj, !output || HasOwnProp(obj, &sdp::DrawPropsSave) ? 1 : 0);
    return 0;
}

// ---- Measure ----

bool ShowsUnit()
{
    // A preference that was never stored counts as on, so the unit is hidden only by a stored 0.
    return !HasPref("Std", "ShowMeasureUnit") || GetPrefINT("Std", "ShowMeasureUnit") != 0;
}

// Builds the graphs, snaps and attach of the measure for its text at its height and place.
void PutMeasureGraphs(Snapper* obj, const char* text, double length, PointValue at, double gap,
                      const DrawAttrs& a, double height, double angle)
{
    // The same gap goes to both sides because the text is centred on the middle of the line.
    PutObjGraphs(
        obj,
        NewMeasureGraph(text, length, at.x, at.y, gap, gap, a.lineType, a.lineColor, height, angle),
        NewMeasurePickGraph(length));
    MakeLineSnaps(GetObjSnaps(obj), length);
    MakeLineAttaches(GetObjAttaches(obj), length);
    InvalidateBoundBox(obj);
}

// The box of the measure's text at the height and angle in the view, in metres; measured on a
// text node of its own, so that the measure's graphs are built once, at the end.
void TextBox(View* view, const char* text, double height, double angle, double* width,
             double* boxHeight)
{
    *width = *boxHeight = 0;
    // Without a view there is no zoom to measure at, and the box stays 0 by 0.
    if (!view) return;
    // Measuring a text by the system's fonts is slow and a zoom step remeasures every measure in
    // view, mostly the same few texts: the box is kept by what it depends on (font, height,
    // zoom and text; the angle does not change it).
    using Key = std::tuple<FontWord, double, double, std::string>;
    // One cache serves all measures. Anything new that changes the size of the text must join the
    // key, or a measure would get the box of another.
    static std::map<Key, std::pair<double, double>> boxes;
    Graph* node = NewGRText(angle, height, text, 0, 0, 1, 0, 0, &gd::Text);
    const double zoom = GetViewZoom(view);
    // The font is read from the finished node, which is why the node is built even when the box
    // turns out to be known.
    Key key {static_cast<const GRText*>(node)->font, height, zoom, text};
    auto found = boxes.find(key);
    if (found == boxes.end()) {
        RectValue box = GetGraphRTextRect(MakePoint(0, 0), node, zoom);
        // The map is emptied before the new box goes in, so found always points at a live entry.
        if (boxes.size() >= 4096) boxes.clear();  // a bound, never a second measure
        found = boxes.emplace(std::move(key), std::make_pair(box.width, box.height)).first;
    }
    // The node belongs to this function and hangs in no graph, so it is freed whether or not the
    // box was found.
    DeleteGraph(node);
    *width = found->second.first;
    *boxHeight = found->second.second;
}

// Picks the text height from the scale, shrinks it until text and padding fit the line, then
// places the text and builds the graphs once. A new length, angle or scale needs another run,
// which is why the animate, rotate and scale handlers below all lead here.
intptr_t MeasureReshape(Snapper* obj)
{
    DrawAttrs a = GetDrawAttrs(obj);
    double angle = 0;
    // A measure outside a view keeps the graphs it has, since its text cannot be measured.
    if (!IsInView(obj)) return 0;
    View* view = GetObjView(obj);
    // Output uses the print zoom and the screen uses the scale of the current view. With no
    // current view, 50 is used, which gives the height 0.125.
    double n = IsPrinting() || IsDwgExporting() ? GetPrintZoom()
                                                : (GetCurView() ? GetViewScale(GetCurView()) : 50);
    double length = GetRealProp(obj, &zcs::width);
    char text[200];
    FormatDistUnit(text, sizeof text, length, ShowsUnit() ? 1 : 0);
    // The padding on each side of the text is a fifth of the length, at most 0.05: a line of 0.1
    // gets 0.02, and from 0.25 on it is 0.05.
    double pad = std::min(length / 5, 0.05);
    double height = MeasureTextHeight(n);
    // The turn depends on the object's rotation, so text that reads backwards along the line is
    // written from the other end.
    if (IsMeasureTextTurned(obj->rot)) angle = kPi;
    double tw = 0, th = 0;
    TextBox(view, text, height, 0, &tw, &th);
    double b = tw / 2;
    // A text wider than the line shrinks in steps down to the smallest height.
    while (length / 2 < b + pad && height > kSmallest) {
        if (std::fabs(height - kSmallest) < 1e-10) break;
        // The last step is cut to the smallest height: 0.125 goes to 0.075, 0.025 and then 0.005,
        // where the loop ends even if the text is still too wide.
        height = std::max(height - 0.05, kSmallest);
        TextBox(view, text, height, angle, &tw, &th);
        b = tw / 2;
    }
    // Turned half round, the text starts at its right end and runs back, so both offsets change
    // sign. With length 2, text width 0.4 and height 0.12, it starts at (0.8, 0.03), or turned at
    // (1.2, -0.03), and covers 0.8 to 1.2 either way.
    PointValue at =
        angle == 0 ? MakePoint(length / 2 - b, th / 4) : MakePoint(length / 2 + b, -th / 4);
    // The gap is counted from the middle of the line. In the same example with padding 0.05 it is
    // 0.25, so the line stops at 0.75 and goes on at 1.25.
    PutMeasureGraphs(obj, text, length, at, b + pad, a, height, angle);
    return 0;
}

// Unlike the plain line, this has no early return for an unchanged length: each call rebuilds the
// text.
void MeasureAnimateWidth(Snapper* obj, PointValue p, double length)
{
    AnimatePos(obj, p);
    PutRealProp(obj, &zcs::width, length);
    CallReshape(obj);
}

void MeasureDrop(Snapper* obj, PointValue p)
{
    if (auto fn = ClassSlotOf<void (*)(Snapper*, PointValue)>(DrawClass("BasicLine"), kDsDrop))
        fn(obj, p);
    // The state is read after the base handler has run, since the object may not have outlived its
    // drop.
    if (IsFullyAlive(obj) && !IsDropped(obj)) RedrawInPlace(obj);
}

// A rotation can carry the line across the limits of IsMeasureTextTurned, so the text has to be
// placed anew. During an animation the reshape is announced to it first; otherwise the object is
// redrawn where it stands.
void MeasureRotated(Snapper* obj)
{
    if (IsAnimating(obj)) {
        AnimateReshaped(obj);
        CallReshape(obj);
    } else {
        RedrawInPlace(obj);
    }
}

void MeasureScaled(Snapper* obj)
{
    if (auto fn = ClassSlotOf<void (*)(Snapper*)>(DrawClass("BasicLine"), kDsScaled)) fn(obj);
    // The text height and the measured box both depend on the scale, so the graphs are stale after
    // a zoom.
    CallReshape(obj);
}

void MeasureLoaded(Snapper* obj)
{
    if (auto fn = ClassSlotOf<void (*)(Snapper*)>(DrawClass("BasicLine"), kDsLoaded)) fn(obj);
    // Set on the loaded object itself, after the base handler, in addition to the class value from
    // InitMeasure.
    PutProp(obj, &zcs::NoSnapHUD, 1);
}

// The parent is found by name and must exist already. The result can be null, which each caller
// checks before it fills slots.
SnapperClass* MakeClass(const char* name, const char* parent, Graph* graph, Graph* graph2)
{
    SnapperClass* klass = NewSnapperClass(kDrawPkg, name, DrawClass(parent), graph, graph2);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

SnapperClass* DefMeasureEntry(const char* toolboxPkg, const char* className, int32_t kind,
                              int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, className, kind, antiAlias, forceFrame,
                                 DrawClass("MeasureSelectClass"));
}

}  // namespace

// A scale that equals a limit gets the larger height: 75 gives 0.225. The result is only a
// starting height, as MeasureReshape may shrink it.
double MeasureTextHeight(double n)
{
    if (n < 75) return 0.125;
    if (n < 150) return 0.225;
    if (n < 250) return 0.325;
    return 0.425;
}

bool IsMeasureTextTurned(double rot)
{
    // Two full turns are added because fmod keeps the sign of its input. -200 degrees becomes 520,
    // then 160, which is turned; -90 becomes 270, which is not. This holds for angles above minus
    // two turns.
    double r = std::fmod(rot + 2 * kTwoPi, kTwoPi);
    return IsAngleInArc(r, 1.2217304763960306, 4.1887902047863905) != 0;
}

Graph* NewMeasureGraph(const char* text, double length, double textX, double textY, double leftGap,
                       double rightGap, int32_t lt, int32_t lc, double textHeight, double textAngle)
{
    Graph* graph = NewGraph();
    // The text is drawn on the screen, in print and in export, in the line's colour.
    Graph* label =
        AddGRText(graph, textAngle, textHeight, text ? text : "", textX, textY, 1, 0, 0, &gd::Text);
    SetGraphLineColorIndex(label, lc);
    const double L = length;
    // Each row is x1, y1, x2, y2 in the line's own coordinates. The two halves run 0.1 past the
    // ends: with L = 2 and gaps of 0.25 they cover -0.1 to 0.75 and 1.25 to 2.1. Then come tick
    // and slash at the start, and tick and slash at the end.
    const double lines[][4] = {{-0.1, 0, L / 2 - leftGap, 0},
                               {L / 2 + rightGap, 0, L + 0.1, 0},
                               {0, -0.1, 0, 0.1},
                               {kSlash, -kSlash, -kSlash, kSlash},
                               {L, -0.1, L, 0.1},
                               {L + kSlash, -kSlash, L - kSlash, kSlash}};
    for (const auto& l : lines)
        PutLineAttrs(AddGVector(graph, l[0], l[1], l[2], l[3], &gd::None), lt, lc);
    return graph;
}

// The area takes in the 0.1 overshoot and the ticks. For length 0.5 the main box covers x from
// -0.1 to 0.6 and y from -0.1 to 0.1; the two end boxes cover only the half with negative y.
Graph* NewMeasurePickGraph(double length)
{
    Graph* graph = NewGraph();
    AddGRect(graph, -0.1, -0.1, length + 0.2, 0.2, &gd::None);
    AddGRect(graph, -0.1, -0.1, 0.2, 0.1, &gd::None);
    AddGRect(graph, length - 0.1, -0.1, 0.2, 0.1, &gd::None);
    return graph;
}

SnapperClass* DefMeasureSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefMeasureEntry(toolboxPkg, "Measure", 12, antiAlias, forceFrame);
}
SnapperClass* DefMeasureDist1Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefMeasureEntry(toolboxPkg, "MeasureDist1", 0, antiAlias, forceFrame);
}
SnapperClass* DefMeasureDist2Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefMeasureEntry(toolboxPkg, "MeasureDist2", 0, antiAlias, forceFrame);
}

// Line must be made first, as this class builds on it and replaces only the reshape, drop and
// drawing type handlers.
void InitMeasureDist1()
{
    SnapperClass* klass =
        MakeClass("MeasureDist1", "Line", NewLineGraph(0.3, 1, 1), NewLineBandGraph(0.3));
    if (!klass) return;
    SetSlot(klass, kDsReshape, &DistReshape);
    SetSlot(klass, kDsDrop, &DistDrop);
    SetSlot(klass, kDsDrawingTypeChanged, &DistDrawingTypeChanged);
    PutClassSnaps(klass, MakeLineSnaps(nullptr, 0.3), 0.9, MakeLineAttaches(nullptr, 0.3));
    PutRealProp(klass, &zcs::width, 0.3);
    PutRealProp(klass, &zcp::RotateStep, kPi / 4);
}

void InitMeasureDist2()
{
    SnapperClass* klass =
        MakeClass("MeasureDist2", "MeasureDist1", NewLineGraph(0.25, 1, 1), NewLineBandGraph(0.25));
    if (!klass) return;
    // The handles and the attach are made again for 0.25; those of the parent class sit at the
    // positions for 0.3.
    PutClassSnaps(klass, MakeLineSnaps(nullptr, 0.25), 0.9, MakeLineAttaches(nullptr, 0.25));
    PutRealProp(klass, &zcs::width, 0.25);
}

// Measure derives from BasicLine and not from Line, so the handlers it shares with Line have to be
// set here one by one.
void InitMeasure()
{
    // The class graph has an empty text and no gap; the real text comes with the first
    // MeasureReshape of an object.
    SnapperClass* klass =
        MakeClass("Measure", "BasicLine", NewMeasureGraph("", 0.5, 0, 0, 0, 0, 1, 1, 0.125, 0),
                  NewMeasurePickGraph(0.5));
    if (!klass) return;
    SetSlot(klass, kDsReshape, &MeasureReshape);
    SetSlot(klass, kDsAnimateWidth, &MeasureAnimateWidth);
    SetSlot(klass, kDsAnimatePrototype, &LineAnimatePrototype);
    SetSlot(klass, kDsUpdatePrototype, &LineUpdatePrototype);
    SetSlot(klass, kDsDrop, &MeasureDrop);
    SetSlot(klass, kDsRotated, &MeasureRotated);
    SetSlot(klass, kDsScaled, &MeasureScaled);
    SetSlot(klass, kDsLoaded, &MeasureLoaded);
    SetSlot(klass, kDsDrawingTypeChanged, &UpdateMeasureVisibility);
    SetSlot(klass, kDsFirstDropStretch, &LineFirstDropStretch);
    PutClassSnaps(klass, MakeLineSnaps(nullptr, 0.5), 0.9, MakeLineAttaches(nullptr, 0.5));
    PutProp(klass, &zcs::DontDisplayText, 1);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    // Its text follows the scale of each zoom.
    PutProp(klass, &zp::HasScaleDependentGraphs, 1);
    const struct {
        property* symbol;
        double value;
    } kDefaults[] = {{&zcs::width, 0.5},     {&zcs::depth, 0.15},    {&zcs::stepWidth, 0.05},
                     {&zcs::minWidth, 0.05}, {&zcs::maxWidth, 1000}, {&zcs::stepDepth, 0.05},
                     {&zcs::minDepth, 0},    {&zcs::maxDepth, 1000}, {&zcp::RotateStep, kPi / 4}};
    for (const auto& d : kDefaults) PutRealProp(klass, d.symbol, d.value);
}
