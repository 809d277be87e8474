// The logo object and its drawing: the emblem (a disc with three shelves cut into it) and the
// nine letters of OSTRAVEND, every outline one closed figure of line and arc elements, each
// element given by its start direction and its length or its sweep and radius.
#include "std/common/background/logo.h"

#include <cmath>
#include <vector>

#include "kernel/class/cursor/objcursor.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 0, kS = kPi / 2, kW = kPi, kN = 3 * kPi / 2;  // y runs down the screen
constexpr double kNaturalWidth = 5.4;
constexpr double kFrameRatio = 0.24074074074074073;  // 1.3 / 5.4
// The letters' shared metrics: straight strokes, and a straight letter's height from its top.
constexpr double kStroke = 0.135, kHeight = 0.635, kTop = -0.3475;

// ---- Outlines ----

// Builds one closed figure of a path from its start, element by element.
class Outline {
public:
    Outline(Graph* path, double x, double y) : path_(path), at_ {x, y} { GPathMoveTo(path_, at_); }
    Outline& Line(double dir, double length)
    {
        ResetGPathAttr();
        PutGPathAttrStartDir(dir);
        PutGPathAttrLength(length);
        AddGPathLine(path_);
        at_ = {at_.x + length * std::cos(dir), at_.y + length * std::sin(dir)};
        return *this;
    }
    Outline& To(double x, double y)
    {
        return Line(std::atan2(y - at_.y, x - at_.x), std::hypot(x - at_.x, y - at_.y));
    }
    // The centre lies the radius away to the left of the start direction for a positive sweep,
    // to the right for a negative one.
    Outline& Arc(double dir, double sweep, double radius)
    {
        ResetGPathAttr();
        PutGPathAttrSweep(sweep);
        PutGPathAttrStartDir(dir);
        PutGPathAttrRadius(radius);
        AddGPathArc(path_);
        const double side = sweep > 0 ? 1 : -1;
        const PointValue c {at_.x + radius * std::cos(dir + side * kPi / 2),
                            at_.y + radius * std::sin(dir + side * kPi / 2)};
        const double end = dir - side * kPi / 2 + sweep;
        at_ = {c.x + radius * std::cos(end), c.y + radius * std::sin(end)};
        return *this;
    }

private:
    Graph* path_;
    PointValue at_;
};

// One element of a stroke's centre line: a line (sweep 0) or an arc.
struct Element {
    double dir, length, sweep, radius;
};

// The outline of a stroke of the given width along a centre line with butt ends: one side
// forward, across the end, the other side back, across the start.
void Stroke(Graph* path, PointValue start, const std::vector<Element>& line, double width)
{
    const double h = width / 2, d0 = line.front().dir;
    Outline o(path, start.x + h * std::cos(d0 + kPi / 2), start.y + h * std::sin(d0 + kPi / 2));
    double end = d0;
    for (const Element& e : line) {
        if (e.sweep == 0)
            o.Line(e.dir, e.length);
        else
            o.Arc(e.dir, e.sweep, e.sweep > 0 ? e.radius - h : e.radius + h);
        end = e.dir + e.sweep;
    }
    o.Line(end - kPi / 2, width);
    for (auto e = line.rbegin(); e != line.rend(); ++e) {
        if (e->sweep == 0)
            o.Line(e->dir + kPi, e->length);
        else
            o.Arc(e->dir + e->sweep + kPi, -e->sweep, e->sweep > 0 ? e->radius + h : e->radius - h);
    }
    o.Line(d0 + kPi / 2, width);
}

// A letter's own coordinates: x from its left edge, y down from its top. A counter (the hole of
// O, R, A and D) is reached from the outer edge by a cut through the stroke and run the other
// way round: the figure stays one closed outline, and the cut lies inside the stroke.
struct Letter {
    Graph* path;
    double x0;
    Outline At(double x, double y) const { return Outline(path, x0 + x, kTop + y); }
    Outline& To(Outline& o, double x, double y) const { return o.To(x0 + x, kTop + y); }
    void Polygon(std::initializer_list<PointValue> points) const
    {
        const PointValue* p = points.begin();
        Outline o = At(p->x, p->y);
        for (++p; p != points.end(); ++p) To(o, p->x, p->y);
        To(o, points.begin()->x, points.begin()->y);
    }
};

constexpr double t = kStroke, H = kHeight;

void LetterO(const Letter& l, double w)
{
    const double r = w / 2, ri = w / 2 - t, bar = 0.11, top = bar + ri, bottom = H - bar - ri;
    Outline o = l.At(0, r);
    o.Arc(kN, kPi, r).Line(kS, H - 2 * r).Arc(kS, kPi, r).Line(kN, H - 2 * r);
    o.Line(kE, t)
        .Line(kS, bottom - r)
        .Arc(kS, -kPi, ri)
        .Line(kN, bottom - top)
        .Arc(kN, -kPi, ri)
        .Line(kS, r - top)
        .Line(kW, t);
}

void LetterS(const Letter& l, double w)
{
    const double r = 0.08, v = (H - t) / 2 - 2 * r, left = t / 2 + r, right = w - t / 2 - r;
    Stroke(l.path, PointValue {l.x0 + w, kTop + t / 2},
           {{kW, w - left, 0, 0},
            {kW, 0, -kPi / 2, r},
            {kS, v, 0, 0},
            {kS, 0, -kPi / 2, r},
            {kE, right - left, 0, 0},
            {kE, 0, kPi / 2, r},
            {kS, v, 0, 0},
            {kS, 0, kPi / 2, r},
            {kW, right, 0, 0}},
           t);
}

void LetterT(const Letter& l, double w)
{
    const double arm = (w - t) / 2;
    l.At(0, 0)
        .Line(kE, w)
        .Line(kS, t)
        .Line(kW, arm)
        .Line(kS, H - t)
        .Line(kW, t)
        .Line(kN, H - t)
        .Line(kW, arm)
        .Line(kN, t);
}

void LetterR(const Letter& l, double w)
{
    const double r = 0.17, straight = w - 0.02 - r, bowl = 2 * r, ri = r - t;
    // The leg runs from the bowl's bottom to the right foot; its inner edge meets the stem.
    const double dx = w - straight, dy = H - bowl, foot = w - t;
    const double meet = H - (foot - t) * dy / dx;
    Outline o = l.At(0, H);
    o.Line(kN, H).Line(kE, straight).Arc(kE, kPi, r);
    l.To(o, w, H).Line(kW, t);
    l.To(o, t, meet).Line(kS, H - meet).Line(kW, t);
    // The bowl's counter, through the stem.
    l.To(o, t, t)
        .Line(kS, bowl - 2 * t)
        .Line(kE, straight - t)
        .Arc(kE, -kPi, ri)
        .Line(kW, straight - t);
    l.To(o, 0, H);
}

void LetterA(const Letter& l, double w)
{
    const double flat = 0.06, lean = w / 2 - flat, barBottom = H - 0.13, barTop = barBottom - 0.1;
    auto inner = [&](double y) { return t + lean * (H - y) / H; };
    const double apex = H - H * (w / 2 - t) / lean;
    const PointValue cut {lean * (H - barTop) / H, barTop};  // the left edge at the bar's top
    Outline o = l.At(cut.x, cut.y);
    for (PointValue p :
         {PointValue {w / 2 - flat, 0}, PointValue {w / 2 + flat, 0}, PointValue {w, H},
          PointValue {w - t, H}, PointValue {w - inner(barBottom), barBottom},
          PointValue {inner(barBottom), barBottom}, PointValue {t, H}, PointValue {0, H}, cut})
        l.To(o, p.x, p.y);
    // The counter above the bar, through the left leg.
    for (PointValue p : {PointValue {inner(barTop), barTop}, PointValue {w - inner(barTop), barTop},
                         PointValue {w / 2, apex}, PointValue {inner(barTop), barTop}, cut})
        l.To(o, p.x, p.y);
}

void LetterV(const Letter& l, double w)
{
    const double flat = 0.06, lean = w / 2 - flat;
    const double vertex = (w / 2 - t) * H / lean;
    l.Polygon({{0, 0},
               {t, 0},
               {w / 2, vertex},
               {w - t, 0},
               {w, 0},
               {w / 2 + flat, H},
               {w / 2 - flat, H}});
}

void LetterE(const Letter& l, double w)
{
    const double gap = (H - 3 * t) / 2, middle = 0.85 * w;
    l.At(0, 0)
        .Line(kE, w)
        .Line(kS, t)
        .Line(kW, w - t)
        .Line(kS, gap)
        .Line(kE, middle - t)
        .Line(kS, t)
        .Line(kW, middle - t)
        .Line(kS, gap)
        .Line(kE, w - t)
        .Line(kS, t)
        .Line(kW, w)
        .Line(kN, H);
}

void LetterN(const Letter& l, double w)
{
    const double slant = 0.06, a = 0.2;
    l.Polygon({{0, 0},
               {t + slant, 0},
               {w - t, H - a},
               {w - t, 0},
               {w, 0},
               {w, H},
               {w - t - slant, H},
               {t, a},
               {t, H},
               {0, H}});
}

void LetterD(const Letter& l, double w)
{
    const double r = 0.25, straight = w - r, side = H - 2 * r, ri = r - t;
    Outline o = l.At(0, H);
    o.Line(kN, H)
        .Line(kE, straight)
        .Arc(kE, kPi / 2, r)
        .Line(kS, side)
        .Arc(kS, kPi / 2, r)
        .Line(kW, straight);
    // The counter, through the stem.
    l.To(o, t, t)
        .Line(kS, H - 2 * t)
        .Line(kE, straight - t)
        .Arc(kE, -kPi / 2, ri)
        .Line(kN, side)
        .Arc(kN, -kPi / 2, ri)
        .Line(kW, straight - t);
    l.To(o, 0, H);
}

struct LetterPlace {
    void (*draw)(const Letter&, double width);
    double x;      // the path's place in the word
    double slot;   // the room up to the next letter
    double width;  // the letter's own
    gid* id;
};

const LetterPlace kLetters[] = {
    {&LetterO, -1.1, 0.37, 0.34, &StdCommonGid::GPathO},
    {&LetterS, -0.73, 0.335, 0.3, &StdCommonGid::GPathS},
    {&LetterT, -0.395, 0.52, 0.42, &StdCommonGid::GPathT},
    {&LetterR, 0.125, 0.375, 0.33, &StdCommonGid::GPathR},
    {&LetterA, 0.5, 0.455, 0.41, &StdCommonGid::GPathA},
    {&LetterV, 0.955, 0.33, 0.32, &StdCommonGid::GPathV},
    {&LetterE, 1.285, 0.508, 0.31, &StdCommonGid::GPathE},
    {&LetterN, 1.793, 0.512, 0.42, &StdCommonGid::GPathN},
    {&LetterD, 2.305, 0.455, 0.39, &StdCommonGid::GPathD},
};

// A disc with three shelves cut into it from its right side, one outline clockwise on the
// screen: over the top to the first shelf, into each shelf and out again, round the bottom.
void Emblem(Graph* path)
{
    constexpr double r = 0.58, half = 0.06;
    struct Shelf {
        double y, left;  // its middle, its rounded end
    };
    const Shelf shelves[] = {{-0.26, -0.2}, {0, -0.38}, {0.26, -0.2}};
    // The point of the circle at height y on its right, and its angle from the centre.
    auto right = [&](double y) { return PointValue {std::sqrt(r * r - y * y), y}; };
    auto angle = [&](double y) {
        return std::fmod(std::atan2(y, std::sqrt(r * r - y * y)) + 2 * kPi, 2 * kPi);
    };
    Outline o(path, -r, 0);
    double from = kPi;
    for (const Shelf& shelf : shelves) {
        const double top = shelf.y - half, bottom = shelf.y + half;
        const double to = angle(top);
        o.Arc(from + kPi / 2, std::fmod(to - from + 2 * kPi, 2 * kPi), r);
        o.Line(kW, right(top).x - (shelf.left + half))
            .Arc(kW, -kPi, half)
            .Line(kE, right(bottom).x - (shelf.left + half));
        from = angle(bottom);
    }
    o.Arc(from + kPi / 2, kPi - from, r);
}

void Fill(Graph* path, int32_t colour, int32_t inverted)
{
    SetGraphFillColorIndex(path, inverted ? 0 : colour);
    SetGraphLineType(path, inverted ? 0 : 1);
}

// ---- Slots ----

template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

int32_t Flag(const Snapper* obj, property* symbol) { return GetPropOrNil(obj, symbol) ? 1 : 0; }

intptr_t Reshape(Snapper* obj)
{
    const double w = GetRealPropOrZero(obj, &zcs::width);
    const int32_t a = Flag(obj, &StdCommonProp::OstravendLogoActive);
    const int32_t v = Flag(obj, &StdCommonProp::OstravendLogoVertical);
    PutObjGraphs(obj, BuildLogoGraph(w, a, v), BuildLogoFrame(w, a, v));
    MakeLogoSnaps(obj->snap, w);
    MakeLogoAttaches(obj->attach, w);
    InvalidateBoundBox(obj);
    return 0;
}

void Redraw(Snapper* obj, property* symbol, int32_t value)
{
    RefreshObj(obj, [&] {
        PutProp(obj, symbol, value);
        ReshapeObj(obj);
    });
}

void StateChange(Snapper* obj)
{
    if (auto parent = Rect<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

void Select(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    if (IsFullyAlive(obj)) Redraw(obj, &StdCommonProp::OstravendLogoActive, 1);
}

void Deselect(Snapper* obj, Snapper* other)
{
    if (auto parent = Rect<void (*)(Snapper*, Snapper*)>(kStdDeselect)) parent(obj, other);
    if (IsFullyAlive(obj)) Redraw(obj, &StdCommonProp::OstravendLogoActive, 0);
}

void Click2(Snapper* obj, PointValue p)
{
    UndoChangeObj(obj);
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
    if (!IsFullyAlive(obj)) return;
    Redraw(obj, &StdCommonProp::OstravendLogoVertical,
           Flag(obj, &StdCommonProp::OstravendLogoVertical) ? 0 : 1);
    Invalidate3DObj(obj);
    EndUndoStep();
}

void DontSnap(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

void Drag(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrag)) parent(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    if (IsFullyAlive(obj)) StandOnObjUnder(obj, p);
}

double StandOn3Dz(Snapper* obj, PointValue)
{
    return HasProp(obj, &zp::z) ? GetRealPropOrZero(obj, &zp::z) : 0;
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* graph = GetObjGraph(obj);
    return graph ? PutGraphScale(CopyGraph(graph), 0.2) : nullptr;
}

// The selection frame belongs to the moment: a drawing saved while the logo was selected opens
// with it unselected.
void Loaded(Snapper* obj)
{
    if (auto parent = Rect<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    if (HasOwnProp(obj, &StdCommonProp::OstravendLogoActive))
        PutProp(obj, &StdCommonProp::OstravendLogoActive, 0);
    ReshapeObj(obj);
}

}  // namespace

Graph* BuildLogoGraphic(int32_t inverted)
{
    Graph* graph = NewGraph();
    Graph* emblem = AddSubGraphScaled(graph, -2.11, 0, 0, 1, &gd::None);
    Graph* mark = AddGPath(emblem, 0, 0, 1, &gd::GPath);
    // A counter's cut passes the figure's start: the figure goes on there, one outline.
    PutGPathDetectClose(mark, 0);
    Emblem(mark);
    EndGPath(mark, 1);
    Fill(mark, 4, inverted);
    Graph* word = AddSubGraphScaled(graph, -0.06, 0, 0, 1, &gd::None);
    for (const LetterPlace& place : kLetters) {
        Graph* path = AddGPath(word, place.x, 0.0305, 1, place.id);
        PutGPathDetectClose(path, 0);
        place.draw(Letter {path, (place.slot - place.width) / 2}, place.width);
        EndGPath(path, 1);
        Fill(path, 1, inverted);
    }
    return graph;
}

Graph* BuildLogoGraph(double w, int32_t active, int32_t vertical)
{
    const double s = w / kNaturalWidth;
    Graph* graph = NewGraph();
    AppendGraph(AddSubGraphScaled(graph, w / 2, 0, 0, s, &gd::None), BuildLogoGraphic(vertical));
    if (vertical) {
        const double c = 0.1 * s;
        AddGRect(graph, 0, -c, w, 0.2 * s, &gd::None);
        SetGraphFillColorIndex(AddGRect(graph, 0, -c / 2, 1.2 * s, c, &gd::None), 4);
        Graph* bars = AddSubGraphScaled(graph, 0, 0, 0, s, &gd::None);
        for (auto [x, width] :
             {std::pair {1.265, 0.356}, std::pair {1.645, 0.54}, std::pair {2.245, 0.455},
              std::pair {2.765, 0.336}, std::pair {3.165, 0.125}, std::pair {3.312, 0.558},
              std::pair {3.938, 0.452}, std::pair {4.444, 0.45}, std::pair {4.955, 0.445}})
            SetGraphFillColor(AddGRect(bars, x, -0.05, width, 0.1, &gd::None), MakeRgb(0, 0, 0));
    } else if (active) {
        AddGRect(graph, 0, -w * kFrameRatio / 2, w, w * kFrameRatio, &gd::None);
    }
    return graph;
}

Graph* BuildLogoFrame(double w, int32_t, int32_t vertical)
{
    Graph* graph = NewGraph();
    if (vertical)
        AddGRect(graph, 0, -0.05, w, 0.2, &gd::None);
    else
        AddGRect(graph, 0, -w * kFrameRatio / 2, w, w * kFrameRatio, &gd::None);
    return graph;
}

Snap* MakeLogoSnaps(Snap* existing, double w)
{
    auto* stretch = static_cast<SnapClass*>(GetClass("StdCommon", "WidthDepthStretchClass"));
    if (existing) BeginSnapReshape(existing);
    Snap* right = NewSnapXY("StdCommon", stretch, nullptr, w, 0, 0, nullptr, &zn::right);
    NewSnapXY("StdCommon", stretch, right, 0, 0, kPi, nullptr, &zn::left);
    if (existing) BeginSnapReshape(nullptr);
    return existing ? existing : right;
}

Attach* MakeLogoAttaches(Attach* existing, double w)
{
    BeginAttachReshape(existing);
    Attach* centre = AttachPointXY(nullptr, &zn::DrawCenter, w / 2, 0, &zt::Draw);
    if (centre) {
        PutAttachZGroup(centre, &zg::DrawCenter);
        PutAttachCarry(centre);
    }
    EndAttachReshape();
    return existing ? existing : centre;
}

void InitLogoClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    if (!parent) return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "OstravendLogo", parent, BuildLogoGraph(kNaturalWidth, 0, 0),
                        BuildLogoFrame(kNaturalWidth, 0, 0));
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLogoSnaps(nullptr, kNaturalWidth), 0.9,
                  MakeLogoAttaches(nullptr, kNaturalWidth));
    for (auto [symbol, value] : {std::pair<property*, double> {&zcs::width, kNaturalWidth},
                                 {&zcs::depth, kNaturalWidth},
                                 {&zcs::minWidth, 0.1},
                                 {&zcs::maxWidth, 50},
                                 {&zcs::stepWidth, 0.1},
                                 {&zcs::minDepth, 0.1},
                                 {&zcs::maxDepth, 50},
                                 {&zcs::stepDepth, 0.1}})
        PutRealProp(klass, symbol, value);
    PutProp(klass, &StdCommonProp::OstravendLogoActive, 0);
    PutProp(klass, &StdCommonProp::OstravendLogoVertical, 0);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChange);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdDeselect, &Deselect);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDrag, &Drag);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
}
